// `routemap --picture`, `--svg`, `--check` and usage errors, run as processes
// in scratch folders. None needs a display.

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path dataDir = BUSES_DATA_DIR;
const fs::path checkTownDir = CHECK_TOWN_DIR;
const std::string townBox = "680.00 8520.00 680.00 8520.00\n";
const std::vector<std::string> shippedAndExport{"len.txt", "mars.dat", "mat.csv", "town.fig"};

using tablerows::operator<<;

ProgramRun routemap(const std::string& words)
{
    return runProgram("\"" ROUTEMAP_PROGRAM "\" " + words);
}

// Width and height from a PNG file's header, or 0 x 0 when it is no PNG.
std::pair<unsigned, unsigned> pngSize(const fs::path& path)
{
    const std::string bytes = readText(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto big = [&](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {big(16), big(20)};
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(RoutemapPicture, WritesThePictureAndTheFilesTheWindowWrites)
{
    ScratchFolder folder;
    folder.copyShipped({"town.fig", "mars.dat"});
    const ProgramRun picture = routemap("--picture map.png --size 320x200");
    EXPECT_EQ(picture.exitCode, 0);
    EXPECT_EQ(picture.output, townBox);
    EXPECT_EQ(pngSize("map.png"), std::make_pair(320u, 200u));
    const std::string lengths = readText("len.txt");
    const std::string matrix = readText("mat.csv");
    fs::remove("len.txt");
    fs::remove("mat.csv");
    ASSERT_EQ(routemap("--export").exitCode, 0);
    EXPECT_EQ(lengths, readText("len.txt"));
    EXPECT_EQ(matrix, readText("mat.csv"));
}

TEST(RoutemapPicture, IsSixHundredFortyByFourHundredEightyUnlessSized)
{
    ScratchFolder folder;
    folder.copyShipped({"town.fig", "mars.dat"});
    EXPECT_EQ(routemap("--picture map.png").exitCode, 0);
    EXPECT_EQ(pngSize("map.png"), std::make_pair(640u, 480u));
}

struct UnwritableCase {
    const char* name;
    const char* target;
    const char* message;
};

class UnwritableFile : public ::testing::TestWithParam<UnwritableCase> {};

// The target cannot be written: one line, exit status 1, nothing left behind.
TEST_P(UnwritableFile, LeavesNoPartialFile)
{
    ScratchFolder folder;
    folder.copyShipped({"town.fig", "mars.dat"});
    fs::create_directory("folder");
    const ProgramRun result = routemap(std::string(GetParam().name).starts_with("Picture")
                                           ? std::string("--picture ") + GetParam().target
                                           : std::string("--svg ") + GetParam().target);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.ends_with(std::string(GetParam().message) + "\n")) << result.output;
    // The set-up's own files are written all the same.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"folder", "len.txt", "mars.dat", "mat.csv", "town.fig"}));
    EXPECT_TRUE(fs::is_empty("folder"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, UnwritableFile,
    ::testing::Values(
        UnwritableCase{"PictureInAMissingFolder", "missing/map.png", "cannot write missing/map.png: No such file or directory"},
        UnwritableCase{"PictureOverAFolder", "folder", "cannot write folder: Is a directory"},
        UnwritableCase{"SvgInAMissingFolder", "missing/map.svg", "cannot write missing/map.svg: No such file or directory"},
        UnwritableCase{"SvgOverAFolder", "folder", "cannot write folder: Is a directory"}),
    rowName);

TEST(RoutemapSvg, IsValidSvg11AndTitlesEveryRoad)
{
    ScratchFolder folder;
    folder.copyShipped({"town.fig", "mars.dat"});
    const ProgramRun svg = routemap("--svg map.svg");
    EXPECT_EQ(svg.exitCode, 0);
    EXPECT_EQ(svg.output, townBox);
    EXPECT_EQ(runProgram("xmllint --noout map.svg 2>&1").output, "");
    EXPECT_EQ(runProgram("xmllint --noout --dtdvalid " SVG11_DTD " map.svg 2>&1").output, "");
    EXPECT_EQ(runProgram("rsvg-convert map.svg -o map.png 2>&1; echo $?").output, "0\n");
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"len.txt", "map.png", "map.svg", "mars.dat", "mat.csv", "town.fig"}));

    const std::string text = readText("map.svg");
    for (int k = 0; k < 73; ++k)
        EXPECT_EQ(count(text, "<title>road segment " + std::to_string(k) + "</title>"), 1u) << k;
    EXPECT_EQ(count(text, "<polygon "), 27u);
    EXPECT_EQ(count(text, "<circle "), 2u);
    EXPECT_EQ(count(text, "id=\"road-numbers\""), 0u);
}

TEST(RoutemapSvg, StacksRoutesAsTheWindowAndMarkersAboveThem)
{
    ScratchFolder folder;
    folder.copyShipped({"town.fig", "mars.dat"});
    ASSERT_EQ(routemap("--svg map.svg").exitCode, 0);
    const std::string text = readText("map.svg");
    // Later in the file is drawn on top: route 3 farthest, route 2 nearest.
    std::vector<std::size_t> at;
    for (const int route : {3, 4, 5, 0, 1, 2})
        at.push_back(text.find("id=\"route-" + std::to_string(route) + "\""));
    at.push_back(text.find("id=\"markers\""));
    for (std::size_t i = 0; i < at.size(); ++i)
        ASSERT_NE(at[i], std::string::npos) << i;
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_LT(text.find("id=\"roads\""), at.front());
}

TEST(RoutemapSvg, LegendGivesTheLengthsOfLenTxt)
{
    ScratchFolder folder;
    folder.copyShipped({"town.fig", "mars.dat"});
    // The same run writes len.txt, as the window's set-up does.
    ASSERT_EQ(routemap("--svg map.svg").exitCode, 0);
    const std::string text = readText("map.svg");
    const std::vector<std::string> lengths = lines(readText("len.txt"));
    ASSERT_EQ(lengths.size(), 6u);
    const std::regex line("length of (\\d) = (\\S+)");
    for (const std::string& written : lengths) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(written, match, line)) << written;
        EXPECT_EQ(count(text, ">route " + match[1].str() + ": " + match[2].str() + " m</text>"), 1u) << written;
    }
}

TEST(RoutemapSvg, NumbersPrintsEachSegmentNumberOnce)
{
    ScratchFolder folder;
    folder.copyShipped({"town.fig", "mars.dat"});
    ASSERT_EQ(routemap("--svg map.svg --numbers").exitCode, 0);
    EXPECT_EQ(runProgram("xmllint --noout --dtdvalid " SVG11_DTD " map.svg 2>&1").output, "");
    const std::string text = readText("map.svg");
    const std::string numbers = text.substr(text.find("id=\"road-numbers\""));
    // Drawn twice, a dark halo and the figure on it.
    for (int k = 0; k < 73; ++k)
        EXPECT_EQ(count(numbers, ">" + std::to_string(k) + "</text>"), 2u) << k;
}

TEST(RoutemapSvg, WithoutADrawingWritesNothing)
{
    ScratchFolder folder;
    folder.copyShipped({"mars.dat"});
    const ProgramRun svg = routemap("--svg map.svg");
    EXPECT_EQ(svg.exitCode, 1);
    EXPECT_TRUE(svg.output.starts_with("file not found town.fig\n")) << svg.output;
    EXPECT_TRUE(svg.output.ends_with("no drawing is loaded: map.svg is not written\n")) << svg.output;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"mars.dat"});
}

struct CheckRunCase {
    const char* name;
    fs::path from;
    int exitCode;
    std::string output;
};

class RoutemapCheck : public ::testing::TestWithParam<CheckRunCase> {};

TEST_P(RoutemapCheck, PrintsTheFaultsAndChangesNothing)
{
    ScratchFolder folder;
    fs::copy_file(GetParam().from / "town.fig", folder.path() / "town.fig");
    fs::copy_file(GetParam().from / "mars.dat", folder.path() / "mars.dat");
    const std::string drawing = readText("town.fig");
    const std::string routes = readText("mars.dat");
    const ProgramRun check = routemap("--check");
    EXPECT_EQ(check.exitCode, GetParam().exitCode);
    EXPECT_EQ(check.output, GetParam().output);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"mars.dat", "town.fig"}));
    EXPECT_EQ(readText("town.fig"), drawing);
    EXPECT_EQ(readText("mars.dat"), routes);
}

INSTANTIATE_TEST_SUITE_P(
    Towns, RoutemapCheck,
    ::testing::Values(
        CheckRunCase{"ShippedTown", dataDir, 0, ""},
        // Drawn with XFig's own structure: a figure comment, a colour
        // object, comments, a compound, an open block, an arrow line, and a
        // route with a gap; each fault has its line.
        CheckRunCase{"SmallTownOfOnesOwn", checkTownDir, 1, readText(checkTownDir / "expected.txt")}),
    rowName);

TEST(RoutemapCheck, MissingFilesAreNamed)
{
    ScratchFolder folder;
    const ProgramRun check = routemap("--check");
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.output, "file not found town.fig\nfile not found mars.dat\n");
    EXPECT_TRUE(folder.names().empty());
}

// Standard output that cannot be written (a full disk) is one line and
// status 1 in every mode that writes to it; the files the mode writes are
// still complete.
struct FullOutputCase {
    const char* name;
    std::string words;
    std::vector<std::string> left;  // the folder's files afterwards
};

class RoutemapFullOutput : public ::testing::TestWithParam<FullOutputCase> {};

TEST_P(RoutemapFullOutput, ExitsOneWithOneLine)
{
    ScratchFolder folder;
    folder.copyShipped({"town.fig", "mars.dat"});
    const ProgramRun run = routemap(GetParam().words + " >/dev/full 2>err.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(readText("err.txt"), "routemap: cannot write to standard output\n");
    fs::remove("err.txt");
    EXPECT_EQ(folder.names(), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RoutemapFullOutput,
    ::testing::Values(FullOutputCase{"Export", "--export", shippedAndExport},
                      FullOutputCase{"Picture", "--picture map.png --size 32x20",
                                     {"len.txt", "map.png", "mars.dat", "mat.csv", "town.fig"}},
                      FullOutputCase{"Version", "--version", {"mars.dat", "town.fig"}}),
    rowName);

TEST(RoutemapUsage, ModeWithBadWordsExitsTwoWithTheUsage)
{
    ScratchFolder folder;
    const ProgramRun result = routemap("--picture --size 2x2 2>err.txt");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.output, "");
    const std::string error = readText("err.txt");
    EXPECT_TRUE(error.starts_with("routemap: unexpected word '2x2' after --picture\nUsage: routemap")) << error;
    EXPECT_NE(error.find("--svg FILE.svg [--numbers]"), std::string::npos) << error;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"err.txt"});
}

} // namespace
