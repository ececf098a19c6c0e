// Saves two variants to the file named on the command line through the
// variants window's own writer, so that the output hazard table can aim
// that save at links, devices and protected files like the programs'
// outputs. The town's files count as read, as in the window, whose
// variants of routes read them.
// With --large the first variant's name is long enough that the file is
// written in one piece larger than the output file's buffer (64 KiB).
// Usage: save_variants FILE [--large]   (exit 0 saved, 1 not saved: one line says why)

#include "output_file.h"
#include "standard_output.h"
#include "variants_file.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kLargeNameBytes = 96 * 1024;

}  // namespace

int main(int argc, char** argv)
{
    SettleStandardDescriptors("save_variants");
    const bool large = argc == 3 && std::string_view(argv[2]) == "--large";
    if (argc != 2 && !large) {
        std::fprintf(stderr, "usage: save_variants FILE [--large]\n");
        return 2;
    }
    std::vector<Variant> variants(2);
    variants[0].Name = large ? std::string(kLargeNameBytes, 'v') : "Как в форме";
    variants[1].Name = "10 автобусов";
    variants[1].Inputs.BusCount = "10";
    variants[1].BusCountGiven = true;
    variants[1].RouteBuses = "2,2,2,1,1,1";
    const auto fault = SaveVariantsFile(argv[1], variants, {"town.fig", "mars.dat"});
    if (!fault)
        return 0;
    std::fprintf(stderr, "save_variants: %s: %s\n", argv[1], OutputReason(*fault).c_str());
    return 1;
}
