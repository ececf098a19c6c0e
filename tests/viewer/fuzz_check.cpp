// libFuzzer target: the drawing and route checks of `routemap --check`. The
// input is the drawing, a NUL byte, then the route file.

#include "town_check.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view drawing = input.substr(0, split);
    const std::string_view routes = split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
    townCheckLines(drawing, routes);
    return 0;
}
