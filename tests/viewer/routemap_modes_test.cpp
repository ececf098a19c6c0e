// `routemap --picture`, `--svg`, `--check` and usage errors, run as processes
// in scratch folders. None needs a display.

#include "town_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path dataDir = BUSES_DATA_DIR;
const fs::path checkTownDir = CHECK_TOWN_DIR;
const std::string townBox = "680.00 8520.00 680.00 8520.00\n";
const std::vector<std::string> shippedAndExport {"len.txt", "mars.dat", "mat.csv", "town.fig"};

using tablerows::operator<<;

// Runs routemap with `words` split at spaces.
ProgramRun routemap(const std::string& words)
{
    std::vector<std::string> args;
    std::istringstream in(words);
    for (std::string word; in >> word;)
        args.push_back(word);
    return runProgram(ROUTEMAP_PROGRAM, args);
}

// Runs routemap with `words`, its standard output a full disk (/dev/full).
ProgramRun routemapToFullDisk(const std::string& words)
{
    return runProgram("/bin/sh", {"-c", "exec \"$0\" " + words + " >/dev/full", ROUTEMAP_PROGRAM});
}

// What a checking tool says, errors included: nothing when it is content.
std::string toolSays(const std::string& program, const std::vector<std::string>& args)
{
    const ProgramRun run = runProgram(program, args);
    return run.out + run.err
        + (run.status == 0 ? "" : "exit status " + std::to_string(run.status) + "\n");
}

// Width and height from a PNG file's header, or 0 x 0 when it is no PNG.
std::pair<unsigned, unsigned> pngSize(const fs::path& path)
{
    const std::string bytes = readText(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0
        || bytes.compare(12, 4, "IHDR") != 0)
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
    ShippedTownFolder folder;
    const ProgramRun picture = routemap("--picture map.png --size 320x200");
    EXPECT_EQ(picture.status, 0);
    // The bounding box belongs to the window's set-up, not to a picture.
    EXPECT_EQ(picture.out, "");
    EXPECT_EQ(pngSize("map.png"), std::make_pair(320u, 200u));
    const std::string lengths = readText("len.txt");
    const std::string matrix = readText("mat.csv");
    fs::remove("len.txt");
    fs::remove("mat.csv");
    ASSERT_EQ(routemap("--export").status, 0);
    EXPECT_EQ(lengths, readText("len.txt"));
    EXPECT_EQ(matrix, readText("mat.csv"));
}

struct ShortestCase {
    const char* name;
    void (*prepare)();
    int status;
    std::string out;
};

class RoutemapShortest : public ::testing::TestWithParam<ShortestCase> {};

// The planner's shortest way from outside, and nothing written.
TEST_P(RoutemapShortest, PrintsTheWayAndWritesNothing)
{
    ShippedTownFolder folder;
    GetParam().prepare();
    const std::vector<std::string> before = folder.names();
    const ProgramRun run = routemap("--shortest");
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder.names(), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, RoutemapShortest,
    ::testing::Values(
        // Route 1 of the shipped routes, and its line of len.txt.
        ShortestCase {"ShippedTown", [] {}, 0, "10 0 2 3 10 17 23 31 38 53 63\n8499.998832\n"},
        ShortestCase {"WithoutRoutes", [] { fs::remove("mars.dat"); }, 0,
            "10 0 2 3 10 17 23 31 38 53 63\n8499.998832\n"},
        ShortestCase {
            "WithoutATown", [] { fs::remove("town.fig"); }, 1, "file not found town.fig\n"},
        // The university moved onto road 72, moved away from every other.
        ShortestCase {"NoWay",
            [] {
                std::string town = readText("town.fig");
                const auto swap = [&town](const std::string& from, const std::string& to) {
                    town.replace(town.find(from), from.size(), to);
                };
                swap("7800 7000 90 90 7800 7000 7890 7000",
                    "20000 20000 90 90 20000 20000 20090 20000");
                swap("\t 7800 8600 8600 8600", "\t 20000 20000 20100 20000");
                writeText("town.fig", town);
            },
            1, "no way leads from the depot to the university\n"}),
    rowName);

TEST(RoutemapPicture, IsSixHundredFortyByFourHundredEightyUnlessSized)
{
    ShippedTownFolder folder;
    EXPECT_EQ(routemap("--picture map.png").status, 0);
    EXPECT_EQ(pngSize("map.png"), std::make_pair(640u, 480u));
}

struct UnwritableCase {
    const char* name;
    const char* target;
    const char* message;
    const char* directory;  // made before the run
};

class UnwritableFile : public ::testing::TestWithParam<UnwritableCase> {};

// The target cannot be written: one line, exit status 1, and since the
// run's files are written together or not at all, nothing is written.
TEST_P(UnwritableFile, LeavesNoPartialFile)
{
    ShippedTownFolder folder;
    fs::create_directory(GetParam().directory);
    const ProgramRun result = routemap(std::string(GetParam().name).starts_with("Picture")
            ? std::string("--picture ") + GetParam().target
            : std::string("--svg ") + GetParam().target);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, std::string(GetParam().message) + "\n");
    std::vector<std::string> names {GetParam().directory, "mars.dat", "town.fig"};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(folder.names(), names);
    EXPECT_TRUE(fs::is_empty(GetParam().directory));
}

INSTANTIATE_TEST_SUITE_P(Modes, UnwritableFile,
    ::testing::Values(UnwritableCase {"PictureInAMissingFolder", "missing/map.png",
                          "cannot write missing/map.png: No such file or directory", "folder"},
        UnwritableCase {"PictureOverAFolder", "folder.png",
            "cannot write folder.png: it is a folder", "folder.png"},
        UnwritableCase {"SvgInAMissingFolder", "missing/map.svg",
            "cannot write missing/map.svg: No such file or directory", "folder"},
        UnwritableCase {"SvgOverAFolder", "folder.svg", "cannot write folder.svg: it is a folder",
            "folder.svg"}),
    rowName);

TEST(RoutemapSvg, IsValidSvg11AndTitlesEveryRoad)
{
    ShippedTownFolder folder;
    const ProgramRun svg = routemap("--svg map.svg");
    EXPECT_EQ(svg.status, 0);
    EXPECT_EQ(svg.out, "");
    EXPECT_EQ(toolSays("xmllint", {"--noout", "map.svg"}), "");
    EXPECT_EQ(toolSays("xmllint", {"--noout", "--dtdvalid", SVG11_DTD, "map.svg"}), "");
    EXPECT_EQ(toolSays("rsvg-convert", {"map.svg", "-o", "map.png"}), "");
    EXPECT_EQ(folder.names(),
        (std::vector<std::string> {
            "len.txt", "map.png", "map.svg", "mars.dat", "mat.csv", "town.fig"}));

    const std::string text = readText("map.svg");
    for (int k = 0; k < 73; ++k)
        EXPECT_EQ(count(text, "<title>road segment " + std::to_string(k) + "</title>"), 1u) << k;
    EXPECT_EQ(count(text, "<polygon "), 27u);
    EXPECT_EQ(count(text, "<circle "), 2u);
    EXPECT_EQ(count(text, "id=\"road-numbers\""), 0u);
}

TEST(RoutemapSvg, StacksRoutesAsTheWindowAndMarkersAboveThem)
{
    ShippedTownFolder folder;
    ASSERT_EQ(routemap("--svg map.svg").status, 0);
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
    ShippedTownFolder folder;
    // The same run writes len.txt, as the window's set-up does.
    ASSERT_EQ(routemap("--svg map.svg").status, 0);
    const std::string text = readText("map.svg");
    const std::vector<std::string> lengths = lines(readText("len.txt"));
    ASSERT_EQ(lengths.size(), 6u);
    const std::regex line("length of (\\d) = (\\S+)");
    for (const std::string& written : lengths) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(written, match, line)) << written;
        // The entry reads in km to the hundredth; its title keeps the metres.
        const std::string route = "route " + match[1].str() + ": ";
        char kilometres[32];
        std::snprintf(kilometres, sizeof kilometres, "%.2f km", std::stod(match[2].str()) / 1000);
        const std::size_t title = text.find("<title>" + route + match[2].str() + " m</title>");
        ASSERT_NE(title, std::string::npos) << written;
        const std::size_t entryEnd = text.find("</g>", title);
        EXPECT_NE(text.substr(title, entryEnd - title).find(">" + route + kilometres + "</text>"),
            std::string::npos)
            << written;
    }
    // 8499.998832 m of route 0 reads 8.50 km.
    EXPECT_EQ(count(text, ">route 0: 8.50 km</text>"), 1u);
}

struct MarkerPlaceCase {
    const char* name;
    int marker;
    const char* centre;  // the circle's cx and cy
};

class SvgMarkerPlace : public ::testing::TestWithParam<MarkerPlaceCase> {};

// The map keeps the drawing's orientation: the depot, drawn at the top left
// of the town (600, 600, XFig's y growing downward), is the map's top left
// corner; the university (7800, 7000) lies near the bottom right. A map
// mirrored top to bottom or left to right moves them.
TEST_P(SvgMarkerPlace, LandsWhereTheDrawingPutsIt)
{
    ShippedTownFolder folder;
    ASSERT_EQ(routemap("--svg map.svg").status, 0);
    const std::string text = readText("map.svg");
    const std::string circle = std::string("<circle ") + GetParam().centre
        + " r=\"5\" fill=\"#ffffff\"><title>marker " + std::to_string(GetParam().marker)
        + "</title>";
    EXPECT_EQ(count(text, circle), 1u) << text.substr(text.find("id=\"markers\""), 300);
}

// Frame: the drawing from 600 to 8600 across 800 units, 24 from the edge.
INSTANTIATE_TEST_SUITE_P(Markers, SvgMarkerPlace,
    ::testing::Values(MarkerPlaceCase {"Depot", 0, "cx=\"24.00\" cy=\"24.00\""},
        MarkerPlaceCase {"University", 1, "cx=\"744.00\" cy=\"664.00\""}),
    rowName);

struct StyleColourCase {
    const char* name;
    const char* element;  // the text just before the colour
    const char* dark;
    const char* light;
};

class SvgStyleColour : public ::testing::TestWithParam<StyleColourCase> {};

// --light prints on white paper: what the window draws too light for white
// turns dark, the reds and dark roads stay, and the rest is unchanged.
TEST_P(SvgStyleColour, DarkAsTheWindowAndLightForPrint)
{
    ShippedTownFolder folder;
    ASSERT_EQ(routemap("--svg dark.svg --numbers").status, 0);
    ASSERT_EQ(routemap("--svg light.svg --numbers --light").status, 0);
    const std::string element = GetParam().element;
    EXPECT_EQ(count(readText("dark.svg"), element + GetParam().dark + "\""), 1u) << element;
    EXPECT_EQ(count(readText("light.svg"), element + GetParam().light + "\""), 1u) << element;
    EXPECT_EQ(toolSays("xmllint", {"--noout", "--dtdvalid", SVG11_DTD, "light.svg"}), "");
}

INSTANTIATE_TEST_SUITE_P(Elements, SvgStyleColour,
    ::testing::Values(StyleColourCase {"Paper", "height=\"100%\" fill=\"", "#000000", "#ffffff"},
        StyleColourCase {"RedRoute", "id=\"route-0\" stroke=\"", "#ff0000", "#ff0000"},
        StyleColourCase {"WhiteRoute", "id=\"route-3\" stroke=\"", "#ffffff", "#000000"},
        StyleColourCase {"PaleRoute", "id=\"route-5\" stroke=\"", "#ffccff", "#003300"},
        StyleColourCase {"Labels", "id=\"labels\" fill=\"", "#ffff00", "#0000ff"},
        StyleColourCase {"MarkerRings", "id=\"markers\" stroke=\"", "#000000", "#ffffff"},
        StyleColourCase {"RoadNumbers", "<g fill=\"", "#a0ffa0", "#5f005f"},
        StyleColourCase {"LegendText", "font-size=\"13\" fill=\"", "#ffffff", "#000000"},
        StyleColourCase {"FirstRoad", "<line stroke=\"",
            "#004d00\" x1=\"24.00\" y1=\"24.00\" x2=\"184.00",
            "#004d00\" x1=\"24.00\" y1=\"24.00\" x2=\"184.00"}),
    rowName);

TEST(RoutemapSvg, NumbersPrintsEachSegmentNumberOnce)
{
    ShippedTownFolder folder;
    ASSERT_EQ(routemap("--svg map.svg --numbers").status, 0);
    EXPECT_EQ(toolSays("xmllint", {"--noout", "--dtdvalid", SVG11_DTD, "map.svg"}), "");
    const std::string text = readText("map.svg");
    const std::string numbers = text.substr(text.find("id=\"road-numbers\""));
    // Drawn twice, a dark halo and the figure on it.
    for (int k = 0; k < 73; ++k)
        EXPECT_EQ(count(numbers, ">" + std::to_string(k) + "</text>"), 2u) << k;
}

TEST(RoutemapSvg, WithoutADrawingWritesNothing)
{
    ScratchFolder folder;
    folder.enter();
    copyShipped(folder, {"mars.dat"});
    const ProgramRun svg = routemap("--svg map.svg");
    EXPECT_EQ(svg.status, 1);
    EXPECT_TRUE(svg.out.starts_with("file not found town.fig\n")) << svg.out;
    EXPECT_TRUE(svg.out.ends_with("no drawing is loaded: map.svg is not written\n")) << svg.out;
    EXPECT_EQ(folder.names(), std::vector<std::string> {"mars.dat"});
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
    folder.enter();
    fs::copy_file(GetParam().from / "town.fig", folder.path() / "town.fig");
    fs::copy_file(GetParam().from / "mars.dat", folder.path() / "mars.dat");
    const std::string drawing = readText("town.fig");
    const std::string routes = readText("mars.dat");
    const ProgramRun check = routemap("--check");
    EXPECT_EQ(check.status, GetParam().exitCode);
    EXPECT_EQ(check.out, GetParam().output);
    EXPECT_EQ(folder.names(), (std::vector<std::string> {"mars.dat", "town.fig"}));
    EXPECT_EQ(readText("town.fig"), drawing);
    EXPECT_EQ(readText("mars.dat"), routes);
}

INSTANTIATE_TEST_SUITE_P(Towns, RoutemapCheck,
    ::testing::Values(CheckRunCase {"ShippedTown", dataDir, 0, ""},
        // Drawn with XFig's own structure: a figure comment, a colour
        // object, comments, a compound, an open block, an arrow line, and a
        // route with a gap; each fault has its line.
        CheckRunCase {
            "SmallTownOfOnesOwn", checkTownDir, 1, readText(checkTownDir / "expected.txt")}),
    rowName);

TEST(RoutemapCheck, MissingFilesAreNamed)
{
    ScratchFolder folder;
    folder.enter();
    const ProgramRun check = routemap("--check");
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "file not found town.fig\nfile not found mars.dat\n");
    EXPECT_TRUE(folder.names().empty());
}

// What a run did to one file of the folder.
enum class Fate {
    written,  // new content (a file there before held "old\n")
    kept,     // as it was before the run, or still absent
    absent,
};

struct FileFate {
    std::string path;
    Fate fate;
};

struct OutputCase {
    const char* name;
    void (*prepare)();  // after the shipped town is copied
    std::string words;
    int exitCode;
    std::string output;          // standard output, exactly
    std::string errorFirstLine;  // standard error's first line ("" when none)
    std::vector<FileFate> files;
    std::vector<std::string> links = {};  // still symbolic links after the run
};

void noPreparation()
{
}

void protectFile(const char* name)
{
    writeText(name, "old\n");
    fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

const std::string usageOut;  // a refused command line writes nothing on standard output

class RoutemapOutput : public ::testing::TestWithParam<OutputCase> {};

// Every mode's outputs: the exit status, the lines, and for each file of the
// folder whether it was written, kept as it was, or never made.
TEST_P(RoutemapOutput, WritesExactlyWhatItSays)
{
    const OutputCase& row = GetParam();
    ShippedTownFolder folder;
    row.prepare();
    std::vector<std::optional<std::string>> before;
    for (const FileFate& file : row.files)
        before.push_back(fs::exists(file.path) ? std::optional(readText(file.path)) : std::nullopt);

    const ProgramRun run = routemap(row.words);
    // A read-only working folder is made writable again for the checks.
    fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::add);
    const std::string& error = run.err;
    EXPECT_EQ(run.status, row.exitCode);
    EXPECT_EQ(run.out, row.output);
    EXPECT_EQ(error.substr(0, error.find('\n')), row.errorFirstLine);
    if (!row.errorFirstLine.empty()) {
        EXPECT_NE(error.find("\nUsage: routemap"), std::string::npos) << error;
    }
    for (std::size_t i = 0; i < row.files.size(); ++i) {
        const FileFate& file = row.files[i];
        const bool exists = fs::exists(file.path);
        switch (file.fate) {
        case Fate::written:
            EXPECT_TRUE(exists && readText(file.path) != before[i].value_or(""))
                << file.path << " is not written";
            break;
        case Fate::kept:
            EXPECT_EQ(exists ? std::optional(readText(file.path)) : std::nullopt, before[i])
                << file.path << " changed";
            break;
        case Fate::absent:
            EXPECT_FALSE(exists) << file.path << " is there";
            break;
        }
    }
    for (const std::string& link : row.links)
        EXPECT_TRUE(fs::is_symlink(link)) << link << " is no longer a link";
    // No temporary file is left behind anywhere.
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
}

const FileFate drawingKept {"town.fig", Fate::kept};
const FileFate routesKept {"mars.dat", Fate::kept};
const FileFate lengthsWritten {"len.txt", Fate::written};
const FileFate matrixWritten {"mat.csv", Fate::written};
const FileFate lengthsAbsent {"len.txt", Fate::absent};
const FileFate matrixAbsent {"mat.csv", Fate::absent};
const std::string noRoutes = "file not found mars.dat\n";
const std::string routesEndInAGroup
    = "mars.dat: not a number while reading number 3 of 3 of route 0\n";
const std::string routesEndEarly
    = "mars.dat: file ends early while reading number 3 of 3 of route 0\n";
const std::string brokenTown
    = "file not found mars.dat\ntown.fig: file ends early while reading header line 2\n"
      "no road network is loaded: len.txt and mat.csv are not written\n";

INSTANTIATE_TEST_SUITE_P(Modes, RoutemapOutput,
    ::testing::Values(
        // Names that would destroy an input, or are option words.
        OutputCase {"SvgOverTheDrawing", noPreparation, "--svg town.fig", 2, usageOut,
            "routemap: --svg wants FILE.svg, not 'town.fig'",
            {drawingKept, lengthsAbsent, matrixAbsent}},
        OutputCase {"PictureOverTheRoutes", noPreparation, "--picture mars.dat", 2, usageOut,
            "routemap: --picture wants FILE.png, not 'mars.dat'", {routesKept, lengthsAbsent}},
        OutputCase {"SvgNamedLikeAnOption", noPreparation, "--svg --numbers", 2, usageOut,
            "routemap: --svg wants FILE.svg, not '--numbers': a file name may not begin with '-'",
            {{"--numbers", Fate::absent}, lengthsAbsent}},
        OutputCase {"PictureNamedLikeAnOption", noPreparation, "--picture --size", 2, usageOut,
            "routemap: --picture wants FILE.png, not '--size': a file name may not begin with '-'",
            {{"--size", Fate::absent}, lengthsAbsent}},
        OutputCase {"PictureThroughALinkToTheDrawing",
            [] { fs::create_symlink("town.fig", "t.png"); }, "--picture t.png", 2, usageOut,
            "routemap: 't.png' would replace town.fig, which routemap reads",
            {drawingKept, lengthsAbsent}, {"t.png"}},
        OutputCase {"SvgThroughALinkToTheLengths",
            [] {
                writeText("len.txt", "old\n");
                fs::create_symlink("len.txt", "l.svg");
            },
            "--svg l.svg", 2, usageOut,
            "routemap: 'l.svg' would replace len.txt, which routemap writes",
            {{"len.txt", Fate::kept}, matrixAbsent}, {"l.svg"}},
        OutputCase {"PictureAsJpeg", noPreparation, "--picture x.jpg", 2, usageOut,
            "routemap: --picture wants FILE.png, not 'x.jpg'",
            {{"x.jpg", Fate::absent}, lengthsAbsent}},
        // Write-protected files and folders, as cp refuses them.
        OutputCase {"PictureOverAProtectedFile", [] { protectFile("mine.png"); },
            "--picture mine.png", 1,
            "cannot write mine.png: the file is protected against writing\n", "",
            {{"mine.png", Fate::kept}, lengthsAbsent, matrixAbsent}},
        OutputCase {"SvgOverAProtectedFile", [] { protectFile("mine.svg"); }, "--svg mine.svg", 1,
            "cannot write mine.svg: the file is protected against writing\n", "",
            {{"mine.svg", Fate::kept}, lengthsAbsent, matrixAbsent}},
        OutputCase {"SvgInAProtectedFolder",
            [] {
                fs::create_directory("out");
                fs::permissions("out", fs::perms::owner_read | fs::perms::owner_exec);
            },
            "--svg out/m.svg", 1,
            "cannot write out/m.svg: the folder is protected against writing\n", "",
            {{"out/m.svg", Fate::absent}, lengthsAbsent, matrixAbsent}},
        OutputCase {"ExportOverProtectedLengths", [] { protectFile("len.txt"); }, "--export", 1,
            townBox + "cannot write len.txt: the file is protected against writing\n", "",
            {{"len.txt", Fate::kept}, matrixAbsent}},
        OutputCase {"PictureInAReadOnlyWorkingFolder",
            [] {
                fs::create_directory("rw");
                fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
            },
            "--picture rw/b.png", 1,
            "cannot write len.txt: the folder is protected against writing\n", "",
            {{"rw/b.png", Fate::absent}, lengthsAbsent, matrixAbsent}},
        // Symbolic links are written through and kept.
        OutputCase {"PictureThroughALink",
            [] {
                fs::create_directory("out");
                writeText("out/real.png", "old\n");
                fs::create_symlink("out/real.png", "link.png");
            },
            "--picture link.png", 0, "", "", {{"out/real.png", Fate::written}, lengthsWritten},
            {"link.png"}},
        OutputCase {"SvgThroughADanglingLink",
            [] {
                fs::create_directory("out");
                fs::create_symlink("out/new.svg", "link.svg");
            },
            "--svg link.svg", 0, "", "", {{"out/new.svg", Fate::written}, lengthsWritten},
            {"link.svg"}},
        OutputCase {"ExportThroughALink",
            [] {
                fs::create_directory("out");
                writeText("out/lengths.txt", "old\n");
                fs::create_symlink("out/lengths.txt", "len.txt");
            },
            "--export", 0, townBox, "", {{"out/lengths.txt", Fate::written}, matrixWritten},
            {"len.txt"}},
        OutputCase {"ExportThroughALinkToTheDrawing",
            [] { fs::create_symlink("town.fig", "len.txt"); }, "--export", 1,
            townBox + "cannot write len.txt: it leads to town.fig, which is read\n", "",
            {drawingKept, matrixAbsent}, {"len.txt"}},
        OutputCase {"SvgWithTheMatrixLinkedToTheRoutes",
            [] { fs::create_symlink("mars.dat", "mat.csv"); }, "--svg m.svg", 1,
            "cannot write mat.csv: it leads to mars.dat, which is read\n", "",
            {routesKept, {"m.svg", Fate::absent}, lengthsAbsent}, {"mat.csv"}},
        // A route file that is missing or cannot be read whole: the files
        // are written as the window writes them, and the status says so.
        OutputCase {"ExportWithoutRoutes", [] { fs::remove("mars.dat"); }, "--export", 1,
            noRoutes + townBox, "", {lengthsWritten, matrixWritten}},
        OutputCase {"PictureWithoutRoutes", [] { fs::remove("mars.dat"); }, "--picture p.png", 1,
            noRoutes, "", {{"p.png", Fate::written}, lengthsWritten, matrixWritten}},
        OutputCase {"SvgWithoutRoutes", [] { fs::remove("mars.dat"); }, "--svg m.svg", 1, noRoutes,
            "", {{"m.svg", Fate::written}, lengthsWritten, matrixWritten}},
        OutputCase {"ExportWithRoutesEndingInAGroup", [] { writeText("mars.dat", "3 0 2 x"); },
            "--export", 1, routesEndInAGroup + townBox, "", {lengthsWritten, matrixWritten}},
        OutputCase {"PictureWithRoutesEndingEarly", [] { writeText("mars.dat", "3 0 2"); },
            "--picture p.png", 1, routesEndEarly, "",
            {{"p.png", Fate::written}, lengthsWritten, matrixWritten}},
        OutputCase {"SvgWithRoutesEndingInAGroup", [] { writeText("mars.dat", "3 0 2 x"); },
            "--svg m.svg", 1, routesEndInAGroup, "",
            {{"m.svg", Fate::written}, lengthsWritten, matrixWritten}},
        // A town that cannot be read: no picture, no map.
        OutputCase {"PictureOfABrokenTown",
            [] {
                fs::remove("mars.dat");
                writeText("town.fig", "#FIG 3.2\n");
            },
            "--picture p.png", 1, brokenTown + "no drawing is loaded: p.png is not written\n", "",
            {{"p.png", Fate::absent}, lengthsAbsent, matrixAbsent}},
        OutputCase {"SvgOfABrokenTown",
            [] {
                fs::remove("mars.dat");
                writeText("town.fig", "#FIG 3.2\n");
            },
            "--svg m.svg", 1, brokenTown + "no drawing is loaded: m.svg is not written\n", "",
            {{"m.svg", Fate::absent}, lengthsAbsent, matrixAbsent}},
        // A mode's words in any order; no bounding box but in --export.
        OutputCase {"SizeBeforePicture", noPreparation, "--size 10x10 --picture y.png", 0, "", "",
            {{"y.png", Fate::written}, lengthsWritten, matrixWritten}},
        OutputCase {"NumbersBeforeSvg", noPreparation, "--numbers --svg q.svg", 0, "", "",
            {{"q.svg", Fate::written}, lengthsWritten, matrixWritten}},
        OutputCase {"SizeBeyondTheLimit", noPreparation, "--picture p.png --size 100000x100000", 2,
            usageOut, "routemap: --size wants WxH (each side 1 to 8192), not '100000x100000'",
            {{"p.png", Fate::absent}, lengthsAbsent}}),
    rowName);

TEST(RoutemapUsage, HelpPrintsTheUsageOnStandardOutputAndExitsZero)
{
    ScratchFolder folder;
    folder.enter();
    const ProgramRun help = routemap("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // The same text that follows a usage error's first line.
    const std::string usage = routemap("--check extra").err;
    EXPECT_EQ(help.out, usage.substr(usage.find('\n') + 1));
    EXPECT_TRUE(help.out.starts_with("Usage: routemap")) << help.out;
    EXPECT_EQ(routemapToFullDisk("--help").status, 1);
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
    ShippedTownFolder folder;
    const ProgramRun run = routemapToFullDisk(GetParam().words);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "routemap: cannot write to standard output\n");
    EXPECT_EQ(folder.names(), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Modes, RoutemapFullOutput,
    ::testing::Values(FullOutputCase {"Export", "--export", shippedAndExport},
        FullOutputCase {"Help", "--help", {"mars.dat", "town.fig"}},
        FullOutputCase {"Version", "--version", {"mars.dat", "town.fig"}}),
    rowName);

TEST(RoutemapUsage, ModeWithBadWordsExitsTwoWithTheUsage)
{
    ScratchFolder folder;
    folder.enter();
    const ProgramRun result = routemap("--picture p.png 2x2");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    const std::string error = result.err;
    EXPECT_TRUE(
        error.starts_with("routemap: unexpected word '2x2' after --picture\nUsage: routemap"))
        << error;
    EXPECT_NE(error.find("--svg FILE.svg [--numbers]"), std::string::npos) << error;
    EXPECT_EQ(folder.names(), std::vector<std::string> {});
}

}  // namespace
