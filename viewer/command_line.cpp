// routemap's modes and their options, one table row each.

#include "command_line.h"

#include "file_suffix.h"
#include "output_file.h"
#include "road_export.h"
#include "route_table.h"
#include "town_scene.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <vector>

namespace {

// Because parseCommandLine looks for this word before it walks the others, "--help" anywhere on a
// mode's command line wins over every other word, even over a word that would be refused later.
constexpr std::string_view helpWord = "--help";

using OptionSetter = bool (*)(RunRequest& request, std::string_view value);

// An option a mode takes; `operand` is null for a switch, `rule` says
// what its operand must be beyond its shape.
struct OptionRow {
    const char* word;
    const char* operand;
    const char* meaning;
    // Called with an empty view for a switch, since a switch has no operand to take; a false
    // return makes parseCommandLine refuse the option and quote its rule.
    OptionSetter apply;
    // Null for a switch; it is only called after apply has returned false.
    std::string (*rule)();
};

// Switch setters ignore the value and always succeed, so a switch can never reach the refusal
// message that quotes an operand.
bool setNumbers(RunRequest& request, std::string_view)
{
    request.numbers = true;
    return true;
}

bool setLight(RunRequest& request, std::string_view)
{
    request.light = true;
    return true;
}

bool readSide(std::string_view text, int& side)
{
    // The number must fill the whole text, so "640px" fails on `end`; a "-5" parses but fails the
    // range 1 to largestPictureSide; a value beyond int sets `error`. `side` may be written before
    // the range test fails, but a false return discards the whole request.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    return error == std::errc {} && end == text.data() + text.size() && !text.empty()
        && text[0] != '+' && side >= 1 && side <= largestPictureSide;
}

bool setSize(RunRequest& request, std::string_view value)
{
    // Splits at the first 'x': "800x600" gives "800" and "600", while "800x600x2" leaves "600x2"
    // as the height, which is not whole, and "x600" leaves an empty width.
    const std::size_t times = value.find('x');
    if (times == std::string_view::npos)
        return false;
    // The width is stored before the height is checked; on a false return parseCommandLine
    // discards the request, so a half-set size is never used.
    return readSide(value.substr(0, times), request.width)
        && readSide(value.substr(times + 1), request.height);
}

// Quoted after a refused --size and in the usage text, for example "each side 1 to 8192".
std::string sizeRule()
{
    return "each side 1 to " + std::to_string(largestPictureSide);
}

// A whole number from `least` to `most`, written plainly.
bool readCount(std::string_view text, int least, int most, int& count)
{
    // Works like readSide with the bounds passed in: whole text, no '+', and from `least` to
    // `most`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    return error == std::errc {} && end == text.data() + text.size() && !text.empty()
        && text[0] != '+' && count >= least && count <= most;
}

bool setBusCapacity(RunRequest& request, std::string_view value)
{
    return readCount(value, 1, largestBusCapacity, request.busCapacity);
}

bool setFleet(RunRequest& request, std::string_view value)
{
    // Read into a local so that `fleet`, left empty to mean any number of buses, is set only by a
    // value that passes.
    int fleet = 0;
    if (!readCount(value, 1, largestFleet, fleet))
        return false;
    request.fleet = fleet;
    return true;
}

bool setTimeLimit(RunRequest& request, std::string_view value)
{
    double seconds = 0;
    // from_chars for a double also takes forms such as "1e3" (1000 seconds) and "inf" or "nan";
    // the test below refuses NaN, zero and negatives through !(seconds > 0), and infinity through
    // the upper bound.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (error != std::errc {} || end != value.data() + value.size() || !(seconds > 0)
        || seconds > largestTimeLimitSeconds)
        return false;
    request.timeLimitSeconds = seconds;
    return true;
}

bool setWrite(RunRequest& request, std::string_view)
{
    request.write = true;
    return true;
}

std::string busCapacityRule()
{
    return "1 to " + std::to_string(largestBusCapacity);
}

std::string fleetRule()
{
    return "1 to " + std::to_string(largestFleet);
}

std::string timeLimitRule()
{
    return "more than 0, at most " + std::to_string(largestTimeLimitSeconds);
}

// The rows are constexpr objects, so their addresses serve as identities: modes list them by
// pointer, and duplicate and fit checks compare pointers, not words.
constexpr OptionRow sizeOption {"--size", "WxH", "the picture's size in pixels", setSize, sizeRule};
constexpr OptionRow numbersOption {
    "--numbers", nullptr, "print each road's segment number beside it", setNumbers, nullptr};
constexpr OptionRow lightOption {
    "--light", nullptr, "for print: white paper, dark roads and routes", setLight, nullptr};
constexpr OptionRow busCapacityOption {
    "--bus-capacity", "N", "seats of one bus", setBusCapacity, busCapacityRule};
constexpr OptionRow fleetOption {
    "--buses", "N", "the fleet: at most N buses (default: any)", setFleet, fleetRule};
constexpr OptionRow timeLimitOption {"--time-limit", "S",
    "seconds to search before the best found is given", setTimeLimit, timeLimitRule};
constexpr OptionRow writeOption {
    "--write", nullptr, "also write the proposed routes into mars.dat", setWrite, nullptr};
// Only words listed here are recognised as options, whichever modes list them.
constexpr std::array<const OptionRow*, 7> optionRows {&sizeOption, &numbersOption, &lightOption,
    &busCapacityOption, &fleetOption, &timeLimitOption, &writeOption};

struct ModeRow {
    const char* word;
    RunMode mode;
    const char* operand;                      // null: the mode takes no file
    const char* suffix;                       // the operand's, in any letter case
    // Unused places are null; takesOption never matches a null because `given` only ever holds
    // found rows.
    std::array<const OptionRow*, 4> options;  // null: none
    const char* meaning;
    bool otherWordsOpenWindow;  // kept from the program's first command line
    // Aggregate initialisation leaves this false where a row omits it; only --propose and
    // --cvrplib set it, and their files skip the suffix and own-file checks.
    bool readsOperand = false;  // the file is read, not written
};

// The rows' order is the order of the usage lines. The output modes, --picture and --svg, are the
// only ones that reach outputNameFault, and both have a suffix.
constexpr std::array<ModeRow, 7> modeRows {{
    {"--export", RunMode::exportFiles, nullptr, nullptr, {},
        "write len.txt and mat.csv without a window", true},
    {"--picture", RunMode::picture, "FILE.png", ".png", {&sizeOption, nullptr},
        "the window's first frame as a PNG file, without a display", false},
    {"--svg", RunMode::svgMap, "FILE.svg", ".svg", {&numbersOption, &lightOption},
        "a top view of the town as an SVG drawing", false},
    {"--check", RunMode::check, nullptr, nullptr, {},
        "check town.fig and mars.dat against the drawing rules; change nothing", false},
    {"--shortest", RunMode::shortest, nullptr, nullptr, {},
        "print the shortest way from the depot to the university as a line of mars.dat, then its "
        "length in metres",
        false},
    {"--propose", RunMode::propose, "STOPS.csv", nullptr,
        {&busCapacityOption, &fleetOption, &timeLimitOption, &writeOption},
        "propose routes for the stops: the fewest buses, then the fewest bus-km", false, true},
    {"--cvrplib", RunMode::cvrplib, "FILE.vrp", nullptr, {&timeLimitOption},
        "solve a CVRPLIB instance and print the solution in its format", false, true},
}};

// The files the viewer reads and writes in the working folder, which no
// output of a mode may replace.
constexpr std::array<std::pair<const char*, const char*>, 4> ownFiles {{
    {drawingFileName, "reads"},
    {routeFileName, "reads"},
    {lengthsFileName, "writes"},
    {matrixFileName, "writes"},
}};

// Exact, case-sensitive match; null when no mode has the word.
const ModeRow* findMode(std::string_view word)
{
    const auto row = std::find_if(
        modeRows.begin(), modeRows.end(), [&](const ModeRow& r) { return word == r.word; });
    return row == modeRows.end() ? nullptr : &*row;
}

const OptionRow* findOption(std::string_view word)
{
    const auto row = std::find_if(
        optionRows.begin(), optionRows.end(), [&](const OptionRow* r) { return word == r->word; });
    return row == optionRows.end() ? nullptr : *row;
}

bool takesOption(const ModeRow& mode, const OptionRow* option)
{
    return std::find(mode.options.begin(), mode.options.end(), option) != mode.options.end();
}

// Every refusal is built here, so a usageError request carries only its mode and message beside
// the defaults.
RunRequest usageError(std::string error)
{
    RunRequest request;
    request.mode = RunMode::usageError;
    request.error = std::move(error);
    return request;
}

// What is wrong with `file` as the output of `mode`, or nothing.
std::string outputNameFault(const ModeRow& mode, const std::string& file)
{
    // The shared prefix of the messages, for example "--svg wants FILE.svg, not 'map.png'".
    const std::string wants
        = std::string(mode.word) + " wants " + mode.operand + ", not '" + file + "'";
    // Tested before the suffix so that "-map.svg" is refused with the reason rather than the bare
    // prefix.
    if (file.starts_with('-'))
        return wants + ": a file name may not begin with '-'";
    if (!NamesFileWithSuffix(file, mode.suffix))
        return wants;
    // The message says whether routemap reads or writes the file that would be replaced.
    for (const auto& [own, use] : ownFiles) {
        if (LeadsToSameFile(file, own))
            return "'" + file + "' would replace " + own + ", which routemap " + use;
    }
    return {};
}

}  // namespace

RunRequest parseCommandLine(int argc, const char* const* argv)
{
    // No words at all: the default request, which opens the window.
    if (argc < 2)
        return {};
    const std::string_view first = argv[1];
    const ModeRow* firstMode = findMode(first);
    // "--export" followed by anything opens the window, so "routemap --export x" still starts the
    // viewer.
    if (firstMode && firstMode->otherWordsOpenWindow && argc > 2)
        return {};
    // A first word that is no mode, option or "--help", such as a GLUT option, opens the window
    // without the rest being looked at.
    if (!firstMode && !findOption(first) && first != helpWord)
        return {};
    // "routemap --svg --help" prints the usage without needing FILE, since this comes before any
    // word is checked.
    if (std::find(argv + 1, argv + argc, helpWord) != argv + argc) {
        RunRequest help;
        help.mode = RunMode::help;
        return help;
    }

    RunRequest request;
    const ModeRow* mode = nullptr;
    std::vector<const OptionRow*> given;
    // Modes and options may come in any order; only a file operand is bound to the word right
    // before it.
    for (int next = 1; next < argc; ++next) {
        const std::string_view word = argv[next];
        if (const ModeRow* row = findMode(word)) {
            if (mode)
                return usageError(std::string("two modes: ") + mode->word + " and " + row->word);
            mode = row;
            request.mode = row->mode;
            if (!row->operand)
                continue;
            // A missing or empty operand is refused here. A following option word is taken as the
            // file, so "--svg --numbers" fails later on the leading '-'.
            if (next + 1 >= argc || std::string_view(argv[next + 1]).empty())
                return usageError(std::string(row->word) + " needs " + row->operand);
            request.file = argv[++next];
            // Input files are only refused for a leading '-'; their suffix is not checked.
            if (row->readsOperand) {
                if (request.file.starts_with('-'))
                    return usageError(std::string(row->word) + " wants " + row->operand + ", not '"
                        + request.file + "': a file name may not begin with '-'");
                continue;
            }
            if (std::string fault = outputNameFault(*row, request.file); !fault.empty())
                return usageError(std::move(fault));
            continue;
        }
        const OptionRow* option = findOption(word);
        if (!option)
            return usageError("unexpected word '" + std::string(word) + "'"
                + (mode ? std::string(" after ") + mode->word : std::string()));
        // Duplicates are found by row pointer, so "--light --light" is refused.
        if (std::find(given.begin(), given.end(), option) != given.end())
            return usageError(std::string(option->word) + " given twice");
        given.push_back(option);
        std::string_view value;
        // Unlike a mode's file, an option's value may be empty or look like an option; "--size
        // --svg" hands "--svg" to setSize, which refuses it.
        if (option->operand) {
            if (next + 1 >= argc)
                return usageError(std::string(option->word) + " needs " + option->operand);
            value = argv[++next];
        }
        // Only options with an operand can fail here, since switch setters always succeed.
        if (!option->apply(request, value))
            return usageError(std::string(option->word) + " wants " + option->operand
                + (option->rule ? " (" + option->rule() + ")" : std::string()) + ", not '"
                + std::string(value) + "'");
    }
    // `given` cannot be empty here: the first word passed the test above, and with no mode and
    // "--help" already handled it must have been an option.
    if (!mode)
        return usageError(std::string(given.front()->word) + " needs a mode that takes it");
    // Checked only after all words are read, so "--size 800x600 --picture a.png" is accepted.
    for (const OptionRow* option : given) {
        if (!takesOption(*mode, option))
            return usageError(std::string(option->word) + " does not go with " + mode->word);
    }
    return request;
}

void printUsage(std::FILE* out)
{
    // The operand column is 36 wide, so the meanings line up under each other.
    std::fprintf(out, "Usage: routemap %-36s %s\n", "", "open the viewer window");
    for (const ModeRow& row : modeRows) {
        std::string words = row.word;
        if (row.operand)
            words = words + " " + row.operand;
        // The words of a mode's line: its word, its operand, then each option in brackets, e.g.
        // "--svg FILE.svg [--numbers] [--light]".
        for (const OptionRow* option : row.options) {
            if (option)
                words = words + " [" + option->word
                    + (option->operand ? std::string(" ") + option->operand : "") + "]";
        }
        std::fprintf(out, "       routemap %-36s %s\n", words.c_str(), row.meaning);
        for (const OptionRow* option : row.options) {
            if (option)
                std::fprintf(out, "%18s%-34s %s\n", "", option->word, option->meaning);
        }
    }
    std::fprintf(out, "       routemap %-36s %s\n", "--help", "print this text");
    std::fprintf(out, "       routemap %-36s %s\n", "--version", "print the version");
    // The size text is built by sizeRule, the same text a refused --size quotes.
    std::fprintf(out, "A picture is %dx%d pixels unless --size says otherwise (%s).\n",
        defaultPictureWidth, defaultPictureHeight, sizeRule().c_str());
    std::fprintf(out,
        "Files are read from and written to the working folder: --export writes %s and %s,\n"
        "--picture and --svg write their FILE and these two, --check and --shortest write\n"
        "nothing.\n"
        "A mode's words may come in any order. FILE may not begin with '-' nor be\n"
        "%s, %s, %s or %s; a write-protected FILE is left as it is.\n",
        lengthsFileName, matrixFileName, drawingFileName, routeFileName, lengthsFileName,
        matrixFileName);
    std::fprintf(out,
        "STOPS.csv holds a line NODE;STUDENTS for each stop, NODE a road end numbered as\n"
        "in %s; a first line node;students and comments after '#' may be given.\n"
        "A bus has %d seats unless --bus-capacity says otherwise; the search gives its\n"
        "best after %g s unless --time-limit says otherwise. --propose writes %s only\n"
        "with --write; --cvrplib writes nothing.\n",
        matrixFileName, defaultBusCapacity, defaultProposalSeconds, routeFileName);
    std::fputs("Exit status: 0 done (--check: the town checks clean), 1 a file could not be\n"
               "read or written (--check: faults were found; --propose: a stop cannot be\n"
               "served or the fleet is too small), 2 usage error (also a fault of STOPS.csv or\n"
               "FILE.vrp).\n",
        out);
}
