#pragma once
// What the English and the Russian table of fault texts share: one fault
// being said, its arguments, and the text said so far.

#include "town_fault.h"

#include <deque>
#include <string>
#include <string_view>

class FaultSay {
public:
    // Quotes tokens between `open` and `close`.
    FaultSay(const TownFault& fault, std::string_view name, const char* open, const char* close);

    const TownFault& fault;

    // Adds to the text, printf-style.
    void operator()(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // numbers[k] of the fault (0 when it has none), as a whole number or as it is.
    long long whole(std::size_t k) const;
    double number(std::size_t k) const;
    // tokens[k] quoted, with every byte that is not printable ASCII as \xNN.
    const char* token(std::size_t k);
    const char* name() const { return name_.c_str(); }

    int object() const { return fault.object.value_or(0); }
    int marker() const { return fault.marker.value_or(0); }
    int block() const { return fault.block.value_or(0); }
    int road() const { return fault.road.value_or(0); }
    int route() const { return fault.route.value_or(0); }

    const std::string& text() const { return text_; }

private:
    std::string name_;
    const char* open_;
    const char* close_;
    std::string text_;
    std::deque<std::string> kept_;  // quoted tokens, alive while the text is said
};

// One row of a language's table: how it says one kind.
using SayFault = void (*)(FaultSay&);
