#pragma once
// Whether an output's name carries the suffix of its format: the one rule
// both programs use for the files they are asked to write (".pdf", ".png",
// ".svg"), in any letter case.

#include <cstddef>
#include <string_view>

inline bool EndsWithSuffix(std::string_view path, std::string_view suffix)
{
    if (path.size() < suffix.size())
        return false;
    const std::string_view end = path.substr(path.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = end[i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != suffix[i])
            return false;
    }
    return true;
}

// The suffix and a name before it: ".png" alone names no file.
inline bool NamesFileWithSuffix(std::string_view path, std::string_view suffix)
{
    return path.size() > suffix.size() && EndsWithSuffix(path, suffix);
}
