#pragma once
// Every text the cost model hands to the user, in one place, so the windows
// and the batch command line say exactly the same thing.

#include <string>
#include <string_view>

// Shown when a field fails validation.
inline constexpr std::string_view InvalidInputMessage =
    "Пожалуйста, проверьте данные в полях ввода!";

// Shown once when the bus count differs from the last accepted one.
inline constexpr std::string_view BusCountChangedMessage =
    "Изменилось количество автобусов. Не забудьте пересчитать их общий путь, "
    "иначе полученные данные могут быть некорректными!";

// A result that does not fit its integer type (fare, pass price, drive time,
// departure time).
inline constexpr std::string_view InvalidFloatOperationMessage =
    "Invalid floating point operation";

// A value beyond the range of double at the moment it is stored.
inline constexpr std::string_view FloatOverflowMessage = "Floating point overflow";

// A field text that should hold an integer and does not.
inline std::string NotValidIntegerMessage(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid integer value.";
}

// A field text that should hold a decimal number and does not.
inline std::string NotValidFloatMessage(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid floating point value.";
}
