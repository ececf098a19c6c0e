// libFuzzer target: the drawing and route checks of `routemap --check`. The
// input is the drawing, a NUL byte, then the route file. Whatever the check
// passes as clean, the viewer's own readers must read, and its export must
// say what the drawing says.

#include "export_property.h"
#include "fuzz_support.h"
#include "messages.h"
#include "town_check.h"

#include <cstdint>
#include <string_view>

namespace {

template <class Record>
bool viewerReads(std::string_view text, bool (*reader)(std::FILE*, const char*, Record&))
{
    bool read = false;
    readAndUse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), reader, "fuzz input",
        [&read](const Record&) { read = true; });
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view drawing = input.substr(0, split);
    const std::string_view routes
        = split == std::string_view::npos ? std::string_view {} : input.substr(split + 1);
    if (!checkTown(drawing, routes).clean)
        return 0;

    static std::FILE* const nowhere = std::fopen("/dev/null", "w");
    std::FILE* const previous = setMessageSink(nowhere);
    const bool read = viewerReads(drawing, readDrawing) && viewerReads(routes, readRoutes);
    setMessageSink(previous);
    if (!read)
        __builtin_trap();  // the check passed what the viewer cannot read
    const std::string breach = exportproperty::breach(drawing, routes);
    if (!breach.empty()) {
        std::fprintf(stderr, "export property: %s\n", breach.c_str());
        __builtin_trap();  // the check passed what the viewer misreads
    }
    return 0;
}
