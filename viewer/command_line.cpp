// routemap's modes and their options, one table row each.

#include "command_line.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

using OptionSetter = bool (*)(RunRequest& request, std::string_view value);

// An option a mode takes after its operand; `operand` is null for a switch.
struct OptionRow {
    const char* word;
    const char* operand;
    const char* meaning;
    OptionSetter apply;
};

bool setNumbers(RunRequest& request, std::string_view)
{
    request.numbers = true;
    return true;
}

bool readSide(std::string_view text, int& side)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty() && text[0] != '+'
        && side >= 1 && side <= largestPictureSide;
}

bool setSize(RunRequest& request, std::string_view value)
{
    const std::size_t times = value.find('x');
    if (times == std::string_view::npos)
        return false;
    return readSide(value.substr(0, times), request.width) && readSide(value.substr(times + 1), request.height);
}

constexpr OptionRow sizeOption{"--size", "WxH", "the picture's size in pixels", setSize};
constexpr OptionRow numbersOption{"--numbers", nullptr, "print each road's segment number beside it", setNumbers};

struct ModeRow {
    const char* word;
    RunMode mode;
    const char* operand; // null: the mode takes no file
    const OptionRow* option; // null: no option
    const char* meaning;
    bool otherWordsOpenWindow; // kept from the program's first command line
};

constexpr std::array<ModeRow, 4> modeRows{{
    {"--export", RunMode::exportFiles, nullptr, nullptr,
     "write len.txt and mat.csv without a window", true},
    {"--picture", RunMode::picture, "FILE.png", &sizeOption,
     "the window's first frame as a PNG file, without a display", false},
    {"--svg", RunMode::svgMap, "FILE.svg", &numbersOption,
     "a top view of the town as an SVG drawing", false},
    {"--check", RunMode::check, nullptr, nullptr,
     "check town.fig and mars.dat against the drawing rules; change nothing", false},
}};

RunRequest usageError(std::string error)
{
    RunRequest request;
    request.mode = RunMode::usageError;
    request.error = std::move(error);
    return request;
}

RunRequest parseMode(const ModeRow& row, int argc, const char* const* argv)
{
    RunRequest request;
    request.mode = row.mode;
    int next = 2;
    if (row.operand) {
        if (next >= argc || std::string_view(argv[next]).empty())
            return usageError(std::string(row.word) + " needs " + row.operand);
        request.file = argv[next++];
    }
    bool optionSeen = false;
    for (; next < argc; ++next) {
        const std::string_view word = argv[next];
        const OptionRow* option = row.option;
        if (!option || word != option->word)
            return usageError("unexpected word '" + std::string(word) + "' after " + row.word);
        if (optionSeen)
            return usageError(std::string(option->word) + " given twice");
        optionSeen = true;
        std::string_view value;
        if (option->operand) {
            if (next + 1 >= argc)
                return usageError(std::string(option->word) + " needs " + option->operand);
            value = argv[++next];
        }
        if (!option->apply(request, value))
            return usageError(std::string(option->word) + " wants " + option->operand + ", not '" + std::string(value) + "'");
    }
    return request;
}

} // namespace

RunRequest parseCommandLine(int argc, const char* const* argv)
{
    if (argc < 2)
        return {};
    const std::string_view first = argv[1];
    for (const ModeRow& row : modeRows) {
        if (first != row.word)
            continue;
        if (row.otherWordsOpenWindow && argc > 2)
            return {};
        return parseMode(row, argc, argv);
    }
    return {};
}

void printUsage(std::FILE* out)
{
    std::fprintf(out, "Usage: routemap %-32s %s\n", "", "open the viewer window");
    for (const ModeRow& row : modeRows) {
        std::string words = row.word;
        if (row.operand)
            words = words + " " + row.operand;
        if (row.option)
            words = words + " [" + row.option->word + (row.option->operand ? std::string(" ") + row.option->operand : "") + "]";
        std::fprintf(out, "       routemap %-32s %s\n", words.c_str(), row.meaning);
        if (row.option)
            std::fprintf(out, "%18s%-30s %s\n", "", row.option->word, row.option->meaning);
    }
    std::fprintf(out, "       routemap %-32s %s\n", "--version", "print the version");
    std::fprintf(out, "A picture is %dx%d pixels unless --size says otherwise (1 to %d a side).\n",
                 defaultPictureWidth, defaultPictureHeight, largestPictureSide);
    std::fputs("Files are read from and written to the working folder.\n"
               "Exit status: 0 done (--check: the town checks clean), 1 a file could not be\n"
               "read or written (--check: faults were found), 2 usage error.\n",
               out);
}
