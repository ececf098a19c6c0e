#pragma once
// Every text the cost model hands to the user, in one place, so the windows
// and the batch command line say exactly the same thing.

#include <string>
#include <string_view>

// Shown when a field fails validation.
inline constexpr std::string_view kInvalidInputMessage
    = "Пожалуйста, проверьте данные в полях ввода!";

// Shown once when the bus count differs from the last accepted one.
inline constexpr std::string_view kBusCountChangedMessage
    = "Изменилось количество автобусов. Не забудьте пересчитать их общий путь, "
      "иначе полученные данные могут быть некорректными!";

// A result that does not fit its integer type (fare, pass price, drive time,
// departure time).
inline constexpr std::string_view kInvalidFloatOperationMessage
    = "Invalid floating point operation";

// A value beyond the range of double at the moment it is stored.
inline constexpr std::string_view kFloatOverflowMessage = "Floating point overflow";

// The offending text in single quotes, then what it failed to be. Built by
// appending: g++ 12 gives a false -Wrestrict warning for "literal" + string.
inline std::string QuotedTextMessage(std::string_view text, std::string_view failure)
{
    std::string message;
    message.reserve(text.size() + failure.size() + 2);
    message.append("'").append(text).append("'").append(failure);
    return message;
}

// A field text that should hold an integer and does not.
inline std::string NotValidIntegerMessage(std::string_view text)
{
    return QuotedTextMessage(text, " is not a valid integer value.");
}

// A field text that should hold a decimal number and does not.
inline std::string NotValidFloatMessage(std::string_view text)
{
    return QuotedTextMessage(text, " is not a valid floating point value.");
}
