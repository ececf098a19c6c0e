// The town's inputs read within their bounds: each file of at most its
// bound is read, one byte more is refused, and a device or a folder is no
// town file. The FIFO with no writer, and every mode of both programs, are
// rows of the reader's table for inputs (tests/common/input_readers.py).

#include "drawing_layout.h"
#include "input_file.h"
#include "route_table.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tablerows::operator<<;

// A file of `bytes` bytes (all zero, and sparse: no disk is spent on it).
std::string sizedFile(const ScratchFolder& folder, const char* name, long long bytes)
{
    writeText(folder.path() / name, "");
    fs::resize_file(folder.path() / name, static_cast<std::uintmax_t>(bytes));
    return folder.file(name);
}

struct InputCase {
    const char* name;
    FaultFile file;
    std::function<std::string(const ScratchFolder&)> make;  // the path to read
    std::optional<long long> readBytes;                     // read whole, this long
    std::string said;  // otherwise the English line, the path written as PATH
};

class TownInputs : public testing::TestWithParam<InputCase> {};

TEST_P(TownInputs, AreReadWithinTheirBoundOrRefused)
{
    const InputCase& row = GetParam();
    const ScratchFolder folder;
    const std::string path = row.make(folder);
    std::vector<TownFault> faults;
    const std::optional<std::string> text = readFileText(path, row.file, faults);
    if (row.readBytes) {
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(static_cast<long long>(text->size()), *row.readBytes);
        EXPECT_TRUE(faults.empty());
        return;
    }
    EXPECT_FALSE(text.has_value());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].file, row.file);
    std::string said = row.said;
    said.replace(said.find("PATH"), 4, path);
    EXPECT_EQ(englishLine(faults[0], path), said);
}

INSTANTIATE_TEST_SUITE_P(Table, TownInputs,
    testing::Values(
        InputCase {"DrawingAtItsBound", FaultFile::drawing,
            [](const ScratchFolder& f) { return sizedFile(f, "town.fig", largestDrawingBytes); },
            largestDrawingBytes, ""},
        InputCase {"DrawingPastItsBound", FaultFile::drawing,
            [](const ScratchFolder& f) {
                return sizedFile(f, "town.fig", largestDrawingBytes + 1);
            },
            std::nullopt,
            "cannot read PATH: it is larger than 1635840 bytes, more than a town file holds"},
        InputCase {"RoutesAtTheirBound", FaultFile::routes,
            [](const ScratchFolder& f) { return sizedFile(f, "mars.dat", largestRouteFileBytes); },
            largestRouteFileBytes, ""},
        InputCase {"RoutesPastTheirBound", FaultFile::routes,
            [](const ScratchFolder& f) {
                return sizedFile(f, "mars.dat", largestRouteFileBytes + 1);
            },
            std::nullopt,
            "cannot read PATH: it is larger than 338688 bytes, more than a town file holds"},
        InputCase {"AnEmptyFile", FaultFile::routes,
            [](const ScratchFolder& f) { return sizedFile(f, "mars.dat", 0); }, 0, ""},
        // Read, /dev/null would be an empty file; /dev/zero never ends.
        InputCase {"ADeviceThatIsEmpty", FaultFile::drawing,
            [](const ScratchFolder&) { return std::string("/dev/null"); }, std::nullopt,
            "cannot read PATH: it is not a regular file"},
        InputCase {"AnEndlessDeviceByALink", FaultFile::routes,
            [](const ScratchFolder& f) {
                fs::create_symlink("/dev/zero", f.path() / "mars.dat");
                return f.file("mars.dat");
            },
            std::nullopt, "cannot read PATH: it is not a regular file"},
        // As the viewer has always said of them.
        InputCase {"AFolder", FaultFile::drawing,
            [](const ScratchFolder& f) {
                fs::create_directory(f.path() / "town.fig");
                return f.file("town.fig");
            },
            std::nullopt, "file not found PATH"},
        InputCase {"Missing", FaultFile::routes,
            [](const ScratchFolder& f) { return f.file("mars.dat"); }, std::nullopt,
            "file not found PATH"}),
    rowName);

// The viewer's reader says the one line and keeps the routes it had, as
// for a missing file.
TEST(ViewerReader, KeepsWhatItHadForARefusedFile)
{
    resetRecords();
    ScratchFolder folder;
    folder.enter();
    writeText("mars.dat", "1 5\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(messagesOf([&] { loadRoutes(); }), "");
    sizedFile(folder, "mars.dat", largestRouteFileBytes + 1);
    EXPECT_EQ(messagesOf([&] { EXPECT_FALSE(loadRoutes()); }),
        "cannot read mars.dat: it is larger than 338688 bytes, more than a town file holds\n");
    EXPECT_EQ(routeTable.routeSegments[0], std::vector<int32_t> {5});
    resetRecords();
}

}  // namespace
