// routemap's command line: which words choose which mode.

#include "command_line.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Fields are aggregate-initialised in order, so rows that need numbers, errorPart or light must
// spell out file, width and height first.
struct CommandLineCase {
    const char* name;
    std::vector<const char*> words;  // after the program name
    RunMode mode;
    // Checked only when the mode is not usageError.
    std::string file = {};
    int width = defaultPictureWidth;
    int height = defaultPictureHeight;
    bool numbers = false;
    std::string errorPart = {};  // for usageError: a part of the message
    bool light = false;
};

using tablerows::operator<<;

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, ChoosesTheMode)
{
    const CommandLineCase& row = GetParam();
    // argv starts with a program name, as main receives it.
    std::vector<const char*> argv {"routemap"};
    argv.insert(argv.end(), row.words.begin(), row.words.end());
    const RunRequest request = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(request.mode, row.mode) << request.error;
    // For usage errors only the message is checked; the other fields are left unexamined.
    if (row.mode == RunMode::usageError) {
        EXPECT_FALSE(request.error.empty());
        // A row without errorPart searches for the empty string, which find reports at 0, so such
        // a row only requires the message to be non-empty.
        EXPECT_NE(request.error.find(row.errorPart), std::string::npos) << request.error;
        return;
    }
    EXPECT_EQ(request.file, row.file);
    EXPECT_EQ(request.width, row.width);
    EXPECT_EQ(request.height, row.height);
    EXPECT_EQ(request.numbers, row.numbers);
    EXPECT_EQ(request.light, row.light);
}

// A first word that is not a routemap option, such as EXECUTING_FROM_SHELL, -display or
// --frobnicate, keeps the window whatever follows, and so does --export with another word after
// it, whereas --check with one is a usage error. A mode's options may come before or after it, and
// --help wins over them. Sizes must be unsigned digits WxH with each side 1 to 8192, given once.
// Output names must end in the mode's suffix, in any case, with something before it, and must not
// begin with '-'.
INSTANTIATE_TEST_SUITE_P(Modes, CommandLine,
    ::testing::Values(
        // Whatever opened the window before still does.
        CommandLineCase {"NoWords", {}, RunMode::window},
        CommandLineCase {
            "CalculatorWords", {"EXECUTING_FROM_SHELL", "VERDO_VAROV!"}, RunMode::window},
        CommandLineCase {"GlutOption", {"-display", ":1"}, RunMode::window},
        CommandLineCase {"UnknownDoubleDash", {"--frobnicate"}, RunMode::window},
        CommandLineCase {"ModeWordNotFirst", {"EXECUTING_FROM_SHELL", "--check"}, RunMode::window},
        CommandLineCase {"ExportWithMoreWords", {"--export", "VERDO_VAROV!"}, RunMode::window},
        CommandLineCase {"Export", {"--export"}, RunMode::exportFiles},
        CommandLineCase {"Check", {"--check"}, RunMode::check},
        CommandLineCase {"Picture", {"--picture", "map.png"}, RunMode::picture, "map.png"},
        CommandLineCase {"PictureSized", {"--picture", "map.png", "--size", "1024x768"},
            RunMode::picture, "map.png", 1024, 768},
        CommandLineCase {"PictureOfOnePixel", {"--picture", "p.png", "--size", "1x1"},
            RunMode::picture, "p.png", 1, 1},
        CommandLineCase {"Svg", {"--svg", "map.svg"}, RunMode::svgMap, "map.svg"},
        CommandLineCase {"SvgNumbered", {"--svg", "map.svg", "--numbers"}, RunMode::svgMap,
            "map.svg", 640, 480, true},
        // A mode's own words are strict.
        CommandLineCase {"PictureWithoutFile", {"--picture"}, RunMode::usageError},
        CommandLineCase {"PictureEmptyFile", {"--picture", ""}, RunMode::usageError},
        CommandLineCase {"SizeWithoutValue", {"--picture", "p.png", "--size"}, RunMode::usageError},
        CommandLineCase {
            "SizeNotWxH", {"--picture", "p.png", "--size", "800"}, RunMode::usageError},
        CommandLineCase {
            "SizeZero", {"--picture", "p.png", "--size", "0x480"}, RunMode::usageError},
        CommandLineCase {
            "SizeTooLarge", {"--picture", "p.png", "--size", "8193x10"}, RunMode::usageError},
        CommandLineCase {
            "SizeSigned", {"--picture", "p.png", "--size", "+640x480"}, RunMode::usageError},
        CommandLineCase {
            "SizeTrailing", {"--picture", "p.png", "--size", "640x480px"}, RunMode::usageError},
        CommandLineCase {"SizeTwice", {"--picture", "p.png", "--size", "2x2", "--size", "3x3"},
            RunMode::usageError},
        CommandLineCase {
            "NumbersOnPicture", {"--picture", "p.png", "--numbers"}, RunMode::usageError},
        CommandLineCase {"SvgWithoutFile", {"--svg"}, RunMode::usageError},
        CommandLineCase {"SizeOnSvg", {"--svg", "m.svg", "--size", "2x2"}, RunMode::usageError},
        CommandLineCase {"CheckWithAWord", {"--check", "town.fig"}, RunMode::usageError},
        // Help, and a mode's words in any order.
        CommandLineCase {"Help", {"--help"}, RunMode::help},
        CommandLineCase {"HelpAmongAModesWords", {"--svg", "m.svg", "--help"}, RunMode::help},
        CommandLineCase {"SizeBeforePicture", {"--size", "10x10", "--picture", "y.png"},
            RunMode::picture, "y.png", 10, 10},
        CommandLineCase {"NumbersBeforeSvg", {"--numbers", "--svg", "q.svg"}, RunMode::svgMap,
            "q.svg", 640, 480, true},
        CommandLineCase {"SvgLight", {"--light", "--svg", "q.svg", "--numbers"}, RunMode::svgMap,
            "q.svg", 640, 480, true, "", true},
        CommandLineCase {"SuffixInCapitals", {"--picture", "MAP.PNG"}, RunMode::picture, "MAP.PNG"},
        CommandLineCase {"OptionWithoutMode", {"--size", "2x2"}, RunMode::usageError, "", 640, 480,
            false, "--size needs a mode"},
        CommandLineCase {"TwoModes", {"--svg", "m.svg", "--picture", "p.png"}, RunMode::usageError,
            "", 640, 480, false, "two modes"},
        CommandLineCase {"OptionOfAnotherMode", {"--numbers", "--picture", "p.png"},
            RunMode::usageError, "", 640, 480, false, "--numbers does not go with --picture"},
        CommandLineCase {"LightOnPicture", {"--picture", "p.png", "--light"}, RunMode::usageError,
            "", 640, 480, false, "--light does not go with --picture"},
        CommandLineCase {"ExportAfterAnOption", {"--light", "--export"}, RunMode::usageError, "",
            640, 480, false, "--light does not go with --export"},
        CommandLineCase {"SizeLimitNamed", {"--picture", "p.png", "--size", "100000x100000"},
            RunMode::usageError, "", 640, 480, false, "(each side 1 to 8192), not '100000x100000'"},
        // Output names that would destroy an input or take an option word.
        CommandLineCase {"SvgNamedLikeAnOption", {"--svg", "--numbers"}, RunMode::usageError, "",
            640, 480, false, "not '--numbers': a file name may not begin with '-'"},
        CommandLineCase {"PictureNamedLikeAnOption", {"--picture", "--size"}, RunMode::usageError,
            "", 640, 480, false, "not '--size': a file name may not begin with '-'"},
        CommandLineCase {"PictureNamedWithADash", {"--picture", "-p.png"}, RunMode::usageError, "",
            640, 480, false, "may not begin with '-'"},
        CommandLineCase {"SvgOverTheDrawing", {"--svg", "town.fig"}, RunMode::usageError, "", 640,
            480, false, "--svg wants FILE.svg, not 'town.fig'"},
        CommandLineCase {"PictureOverTheRoutes", {"--picture", "mars.dat"}, RunMode::usageError, "",
            640, 480, false, "--picture wants FILE.png, not 'mars.dat'"},
        CommandLineCase {"PictureAsJpeg", {"--picture", "x.jpg"}, RunMode::usageError, "", 640, 480,
            false, "not 'x.jpg'"},
        CommandLineCase {"SvgAsPng", {"--svg", "x.png"}, RunMode::usageError, "", 640, 480, false,
            "not 'x.png'"},
        CommandLineCase {"SuffixAlone", {"--picture", ".png"}, RunMode::usageError, "", 640, 480,
            false, "not '.png'"}),
    rowName);

struct ProposeCase {
    const char* name;
    std::vector<const char*> words;  // after the program name
    RunMode mode;
    std::string file = {};
    int busCapacity = defaultBusCapacity;
    // Left empty unless --buses is given.
    std::optional<int> fleet = {};
    double timeLimitSeconds = defaultProposalSeconds;
    bool write = false;
    std::string errorPart = {};  // for usageError: a part of the message
};

class ProposeCommandLine : public ::testing::TestWithParam<ProposeCase> {};

TEST_P(ProposeCommandLine, ReadsTheProposalsWords)
{
    const ProposeCase& row = GetParam();
    std::vector<const char*> argv {"routemap"};
    argv.insert(argv.end(), row.words.begin(), row.words.end());
    const RunRequest request = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(request.mode, row.mode) << request.error;
    // As in CommandLine, a row with no errorPart matches any message; unlike there, an empty
    // message is not caught.
    if (row.mode == RunMode::usageError) {
        EXPECT_NE(request.error.find(row.errorPart), std::string::npos) << request.error;
        return;
    }
    EXPECT_EQ(request.file, row.file);
    EXPECT_EQ(request.busCapacity, row.busCapacity);
    EXPECT_EQ(request.fleet, row.fleet);
    // An exact double comparison, which works because 2.5, 60 and the defaults are compared as
    // parsed from the same decimal text.
    EXPECT_EQ(request.timeLimitSeconds, row.timeLimitSeconds);
    EXPECT_EQ(request.write, row.write);
}

// Options may come before or after --propose. --cvrplib takes --time-limit but not --write, and
// --shortest takes no --buses. The bus capacity runs from 1 to 1000 and the fleet from 1 to 10000,
// and a time limit of 0 is refused.
INSTANTIATE_TEST_SUITE_P(Modes, ProposeCommandLine,
    ::testing::Values(
        ProposeCase {"Propose", {"--propose", "stops.csv"}, RunMode::propose, "stops.csv"},
        ProposeCase {"ProposeWithEveryOption",
            {"--buses", "7", "--propose", "s.csv", "--write", "--time-limit", "2.5",
                "--bus-capacity", "40"},
            RunMode::propose, "s.csv", 40, 7, 2.5, true},
        // The stops are read, so any name that is no option word will do.
        ProposeCase {"StopsOfAnyName", {"--propose", "mat.csv"}, RunMode::propose, "mat.csv"},
        ProposeCase {"Cvrplib", {"--cvrplib", "A-n32-k5.vrp", "--time-limit", "60"},
            RunMode::cvrplib, "A-n32-k5.vrp", defaultBusCapacity, std::nullopt, 60},
        ProposeCase {"StopsNamedLikeAnOption", {"--propose", "--write"}, RunMode::usageError, "",
            defaultBusCapacity, std::nullopt, defaultProposalSeconds, false,
            "a file name may not begin with '-'"},
        ProposeCase {"CapacityZero", {"--propose", "s.csv", "--bus-capacity", "0"},
            RunMode::usageError, "", defaultBusCapacity, std::nullopt, defaultProposalSeconds,
            false, "--bus-capacity wants N (1 to 1000), not '0'"},
        ProposeCase {"FleetNotANumber", {"--propose", "s.csv", "--buses", "many"},
            RunMode::usageError, "", defaultBusCapacity, std::nullopt, defaultProposalSeconds,
            false, "--buses wants N (1 to 10000), not 'many'"},
        ProposeCase {"TimeLimitZero", {"--propose", "s.csv", "--time-limit", "0"},
            RunMode::usageError, "", defaultBusCapacity, std::nullopt, defaultProposalSeconds,
            false, "--time-limit wants S"},
        ProposeCase {"WriteOnCvrplib", {"--cvrplib", "a.vrp", "--write"}, RunMode::usageError, "",
            defaultBusCapacity, std::nullopt, defaultProposalSeconds, false,
            "--write does not go with --cvrplib"},
        ProposeCase {"FleetOnShortest", {"--shortest", "--buses", "3"}, RunMode::usageError, "",
            defaultBusCapacity, std::nullopt, defaultProposalSeconds, false,
            "--buses does not go with --shortest"}),
    rowName);

struct OwnFileCase {
    const char* name;
    const char* output;  // the mode's file operand
    const char* linkTo;  // what `output` is made a link to (symbolic unless `hard`)
    bool hard;
    const char* error;  // a part of the message; "" when the name is accepted
};

// The scratch folder is the working folder, so the links and the viewer's own file names are
// relative to it.
class OutputOverOwnFile : public WithEmptyRecords<::testing::TestWithParam<OwnFileCase>> {};

// Names are compared as resolved paths: a link to one of the viewer's own
// files is that file.
TEST_P(OutputOverOwnFile, IsRefusedByItsResolvedPath)
{
    const OwnFileCase& row = GetParam();
    // The viewer's own inputs are present here; len.txt and mat.csv appear in the messages as
    // files routemap writes.
    copyShipped(folder, {"town.fig", "mars.dat"});
    writeText("len.txt", "lengths\n");
    // A town.fig in another folder, which must not count as the viewer's own.
    std::filesystem::create_directory("other");
    writeText("other/town.fig", "another town\n");
    // chain.svg is a link to town.fig, the middle step for ChainOfLinks.
    std::filesystem::create_symlink("town.fig", "chain.svg");
    if (row.hard)
        std::filesystem::create_hard_link(row.linkTo, row.output);
    else
        std::filesystem::create_symlink(row.linkTo, row.output);
    // The suffix chooses the mode, so each name passes its mode's suffix check and reaches the
    // check against the viewer's own files.
    const bool picture = std::string_view(row.output).ends_with(".png");
    std::vector<const char*> argv {"routemap", picture ? "--picture" : "--svg", row.output};
    const RunRequest request = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    // An empty error means the name must be accepted.
    if (*row.error == '\0') {
        EXPECT_EQ(request.mode, picture ? RunMode::picture : RunMode::svgMap) << request.error;
        return;
    }
    EXPECT_EQ(request.mode, RunMode::usageError);
    EXPECT_NE(request.error.find(row.error), std::string::npos) << request.error;
}

INSTANTIATE_TEST_SUITE_P(Links, OutputOverOwnFile,
    ::testing::Values(OwnFileCase {"LinkToTheDrawing", "t.svg", "town.fig", false,
                          "'t.svg' would replace town.fig, which routemap reads"},
        OwnFileCase {"LinkToTheRoutes", "r.png", "./mars.dat", false,
            "'r.png' would replace mars.dat, which routemap reads"},
        OwnFileCase {"HardLinkToTheLengths", "l.svg", "len.txt", true,
            "'l.svg' would replace len.txt, which routemap writes"},
        OwnFileCase {"LinkToTheMatrixNotYetWritten", "m.png", "mat.csv", false,
            "'m.png' would replace mat.csv, which routemap writes"},
        OwnFileCase {"ChainOfLinks", "c.svg", "chain.svg", false, "would replace town.fig"},
        OwnFileCase {"LinkToAnotherFoldersDrawing", "o.svg", "other/town.fig", false, ""}),
    rowName);

}  // namespace
