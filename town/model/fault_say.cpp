// The arguments of a fault being said, and the text said so far.

#include "fault_say.h"

#include <cstdarg>
#include <cstdio>

// Builds the text of one fault. A language's row calls the object printf-style to append pieces,
// reading the fault's numbers and tokens through accessors that give 0 or an empty token past the
// end. Quoted tokens are kept so the pointers they return stay valid while the text is built.
FaultSay::FaultSay(
    const TownFault& fault, std::string_view name, const char* open, const char* close)
    : fault(fault)
    , name_(name)
    , open_(open)
    , close_(close)
{
}

void FaultSay::operator()(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    // The sizing pass uses up `arguments`, so a copy is kept for the pass that writes.
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (length > 0) {
        const std::size_t start = text_.size();
        // One extra byte gives room for vsnprintf's terminating null, which is trimmed off again
        // below.
        text_.resize(start + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text_.data() + start, static_cast<std::size_t>(length) + 1, format, again);
        text_.resize(start + static_cast<std::size_t>(length));
    }
    va_end(again);
}

long long FaultSay::whole(std::size_t k) const
{
    return static_cast<long long>(number(k));
}

double FaultSay::number(std::size_t k) const
{
    return k < fault.numbers.size() ? fault.numbers[k] : 0;
}

const char* FaultSay::token(std::size_t k)
{
    const std::string_view token
        = k < fault.tokens.size() ? std::string_view(fault.tokens[k]) : std::string_view();
    std::string text = open_;
    for (const char c : token.substr(0, longestQuotedToken)) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            text += c;
        } else {
            char escaped[8];
            // For example, a newline byte 0x0a is written as \x0a.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    if (token.size() > longestQuotedToken)
        text += "...";
    text += close_;
    // A deque does not move earlier elements when a new one is added, so pointers from earlier
    // calls stay valid.
    return kept_.emplace_back(std::move(text)).c_str();
}
