// routemap's command line: which words choose which mode.

#include "command_line.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CommandLineCase {
    const char* name;
    std::vector<const char*> words; // after the program name
    RunMode mode;
    std::string file = {};
    int width = defaultPictureWidth;
    int height = defaultPictureHeight;
    bool numbers = false;
};

using tablerows::operator<<;

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, ChoosesTheMode)
{
    const CommandLineCase& row = GetParam();
    std::vector<const char*> argv{"routemap"};
    argv.insert(argv.end(), row.words.begin(), row.words.end());
    const RunRequest request = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(request.mode, row.mode) << request.error;
    if (row.mode == RunMode::usageError) {
        EXPECT_FALSE(request.error.empty());
        return;
    }
    EXPECT_EQ(request.file, row.file);
    EXPECT_EQ(request.width, row.width);
    EXPECT_EQ(request.height, row.height);
    EXPECT_EQ(request.numbers, row.numbers);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CommandLine,
    ::testing::Values(
        // Whatever opened the window before still does.
        CommandLineCase{"NoWords", {}, RunMode::window},
        CommandLineCase{"CalculatorWords", {"EXECUTING_FROM_SHELL", "VERDO_VAROV!"}, RunMode::window},
        CommandLineCase{"GlutOption", {"-display", ":1"}, RunMode::window},
        CommandLineCase{"UnknownDoubleDash", {"--help"}, RunMode::window},
        CommandLineCase{"ModeWordNotFirst", {"EXECUTING_FROM_SHELL", "--check"}, RunMode::window},
        CommandLineCase{"ExportWithMoreWords", {"--export", "VERDO_VAROV!"}, RunMode::window},
        CommandLineCase{"Export", {"--export"}, RunMode::exportFiles},
        CommandLineCase{"Check", {"--check"}, RunMode::check},
        CommandLineCase{"Picture", {"--picture", "map.png"}, RunMode::picture, "map.png"},
        CommandLineCase{"PictureSized", {"--picture", "map.png", "--size", "1024x768"}, RunMode::picture, "map.png",
                        1024, 768},
        CommandLineCase{"PictureOfOnePixel", {"--picture", "p.png", "--size", "1x1"}, RunMode::picture, "p.png", 1, 1},
        CommandLineCase{"Svg", {"--svg", "map.svg"}, RunMode::svgMap, "map.svg"},
        CommandLineCase{"SvgNumbered", {"--svg", "map.svg", "--numbers"}, RunMode::svgMap, "map.svg", 640, 480, true},
        // A mode's own words are strict.
        CommandLineCase{"PictureWithoutFile", {"--picture"}, RunMode::usageError},
        CommandLineCase{"PictureEmptyFile", {"--picture", ""}, RunMode::usageError},
        CommandLineCase{"SizeWithoutValue", {"--picture", "p.png", "--size"}, RunMode::usageError},
        CommandLineCase{"SizeNotWxH", {"--picture", "p.png", "--size", "800"}, RunMode::usageError},
        CommandLineCase{"SizeZero", {"--picture", "p.png", "--size", "0x480"}, RunMode::usageError},
        CommandLineCase{"SizeTooLarge", {"--picture", "p.png", "--size", "8193x10"}, RunMode::usageError},
        CommandLineCase{"SizeSigned", {"--picture", "p.png", "--size", "+640x480"}, RunMode::usageError},
        CommandLineCase{"SizeTrailing", {"--picture", "p.png", "--size", "640x480px"}, RunMode::usageError},
        CommandLineCase{"SizeTwice", {"--picture", "p.png", "--size", "2x2", "--size", "3x3"}, RunMode::usageError},
        CommandLineCase{"NumbersOnPicture", {"--picture", "p.png", "--numbers"}, RunMode::usageError},
        CommandLineCase{"SvgWithoutFile", {"--svg"}, RunMode::usageError},
        CommandLineCase{"SizeOnSvg", {"--svg", "m.svg", "--size", "2x2"}, RunMode::usageError},
        CommandLineCase{"CheckWithAWord", {"--check", "town.fig"}, RunMode::usageError}),
    rowName);

} // namespace
