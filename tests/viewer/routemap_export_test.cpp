// `routemap --export` run as a process in a scratch folder.

#include "town_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tablerows::operator<<;

// Each caller enters a scratch folder first, because the run reads town.fig and mars.dat and
// writes len.txt and mat.csv under those relative names.
ProgramRun runExport()
{
    return runProgram(ROUTEMAP_PROGRAM, {"--export"});
}

// This is the line that a successful export prints on standard output, so every case expects
// either exactly this or this followed by its error lines.
const std::string townBox = "680.00 8520.00 680.00 8520.00\n";

// namesAfter lists the folder's entries in sorted order and is compared whole, so a stray or
// missing file fails the case.
struct ExportCase {
    const char* name;
    std::vector<std::string> shippedFiles;  // copied into the folder
    bool lengthsAreAFolder;
    int status;
    std::string out;
    std::vector<std::string> namesAfter;
};

class RoutemapExport : public ::testing::TestWithParam<ExportCase> {};

TEST_P(RoutemapExport, PrintsWhatSetUpPrintsAndExits)
{
    ScratchFolder folder;
    folder.enter();
    copyShipped(folder, GetParam().shippedFiles);
    // A folder named len.txt blocks the file write; the expected listing then has no mat.csv
    // beside it.
    if (GetParam().lengthsAreAFolder)
        std::filesystem::create_directory("len.txt");

    const ProgramRun run = runExport();
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(folder.names(), GetParam().namesAfter);
}

INSTANTIATE_TEST_SUITE_P(TownModel, RoutemapExport,
    ::testing::Values(ExportCase {"ShippedTown", {"town.fig", "mars.dat"}, false, 0, townBox,
                          {"len.txt", "mars.dat", "mat.csv", "town.fig"}},
        ExportCase {"EmptyFolder", {}, false, 1,
            "file not found mars.dat\nfile not found town.fig\n"
            "no road network is loaded: len.txt and mat.csv are not written\n",
            {}},
        // Written as ever, but a missing file is no success.
        ExportCase {"DrawingWithoutRoutes", {"town.fig"}, false, 1,
            "file not found mars.dat\n" + townBox, {"len.txt", "mat.csv", "town.fig"}},
        ExportCase {"LengthsCannotBeWritten", {"town.fig", "mars.dat"}, true, 1,
            townBox + "cannot write len.txt: it is a folder\n",
            {"len.txt", "mars.dat", "town.fig"}}),
    rowName);

TEST(RoutemapExportFiles, OfTheShippedTownFollowTheFormats)
{
    ShippedTownFolder folder;
    ASSERT_EQ(runExport().status, 0);

    // Six routes of shortest streets through their waypoints, in metres.
    const std::vector<double> expectedLengths {8500, 8500, 8500, 8500, 9500, 10500};
    const std::vector<std::string> lengths = lines(readText("len.txt"));
    ASSERT_EQ(lengths.size(), 6u);
    for (int r = 0; r < 6; ++r) {
        int route = -1;
        double metres = 0;
        char end = 0;
        // The trailing %c makes sscanf return 3 if anything follows the number, so a result of 2
        // proves the line ends right after it.
        ASSERT_EQ(std::sscanf(lengths[r].c_str(), "length of %d = %lf%c", &route, &metres, &end), 2)
            << lengths[r];
        EXPECT_EQ(route, r);
        EXPECT_NEAR(metres, expectedLengths[r], 0.01);
        // Cutting the line at its first '.' leaves the dot and the decimals, as in ".000000",
        // which has 7 characters for six digits.
        EXPECT_EQ(lengths[r].substr(lengths[r].find('.')).size(), 7u) << "six decimals";
    }

    // Depot at node 0, university at node 43; 47 distinct road ends.
    const std::vector<std::string> matrix = lines(readText("mat.csv"));
    // The count is two header lines, one column-index row and one row for each of the 47 road
    // ends.
    ASSERT_EQ(matrix.size(), 2u + 1u + 47u);
    EXPECT_EQ(matrix[0], "0;43");
    EXPECT_EQ(matrix[1], "");
    EXPECT_EQ(matrix[2].substr(0, 5), ";0;1;");
    EXPECT_EQ(matrix[2].substr(matrix[2].size() - 3), ";46");
    // Each of the 53 roads that are not excluded fills one cell with its
    // length: 500, 1000 or 1500 m.
    int filled = 0;
    for (int r = 0; r < 47; ++r) {
        const std::string& row = matrix[3 + r];
        ASSERT_EQ(row.substr(0, row.find(';')), std::to_string(r));
        // Row 0, for example, is "0", one ';' and 47 fixed 21-character cells, which gives 1 + 1 +
        // 987 = 989 characters.
        ASSERT_EQ(row.size(), std::to_string(r).size() + 1 + 47 * 21);
        for (int c = 0; c < 47; ++c) {
            const std::string cell = row.substr(row.find(';') + 1 + c * 21, 21);
            ASSERT_EQ(cell.back(), ';');
            const double metres = std::stod(cell);
            // A cell of 100000 counts as having no road and is not counted as filled.
            if (metres == 100000.0)
                continue;
            ++filled;
            // Adding 1 before fmod accepts lengths just below a multiple of 500: 499.999 becomes
            // 500.999, whose remainder 0.999 is within 0.01 of 1.
            EXPECT_NEAR(std::fmod(metres + 1, 500.0), 1.0, 0.01) << cell;
        }
    }
    EXPECT_EQ(filled, 53);
}

}  // namespace
