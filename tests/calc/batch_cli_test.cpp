// The batch command line run as the real program, with no display: exit
// status, JSON report (parsed), plain report and usage errors.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The process environment, copied into the child's environment with the display variables left
// out.
extern char** environ;

namespace {

// Outcome of one child run; status stays -1 when the scratch folder cannot be made, the spawn
// fails, or the child ends by a signal instead of an exit.
struct ProcessRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so a failed
// run shows up as empty output rather than a crash.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs buscalc with the arguments, no display and no standard input.
ProcessRun RunBuscalc(const std::vector<std::string>& args)
{
    // mkdtemp replaces the trailing X's in place, which is why the name is a writable array; a
    // fresh folder per run keeps the capture files of concurrent tests apart.
    char dir[] = "/tmp/buscalc-batch-XXXXXX";
    if (mkdtemp(dir) == nullptr)
        return {};
    // Standard output and standard error go to separate files so each can be compared on its own
    // once the child has exited.
    const std::string outPath = std::string(dir) + "/out", errPath = std::string(dir) + "/err";

    // argv[0] is the built program's path; the const_casts only fit posix_spawn's signature, and
    // the pointers stay valid because `args` outlives the spawn.
    std::vector<char*> argv{const_cast<char*>(BUSCALC_PATH)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // The child inherits every variable except DISPLAY and WAYLAND_DISPLAY, so anything that tried
    // to open a window would find no display to reach.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // rfind from position 0 matches only at the start, so this is a prefix test: "DISPLAY=:0"
        // is dropped, while a variable merely containing that text is kept.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0)
            envp.push_back(*e);
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input reads /dev/null, so a program that waits for input sees end of file at once
    // instead of hanging the test.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC makes each capture start empty; mode 0600 applies only when the file is created.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ProcessRun run;
    // When the spawn fails, status stays -1 and the capture files are still read below, normally
    // giving empty text.
    if (posix_spawn(&pid, BUSCALC_PATH, &actions, nullptr, argv.data(), envp.data()) == 0) {
        int wstatus = 0;
        // waitpid blocks until the child ends; a normal exit keeps its code from 0 to 255, and
        // death by a signal is recorded as -1.
        waitpid(pid, &wstatus, 0);
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The captures are read before cleanup; rmdir can only remove the folder after both files
    // inside it are unlinked.
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    rmdir(dir);
    return run;
}

// Just enough JSON for the report: objects, arrays, strings, numbers (kept
// as their text, so the shortest round-trip form can be checked) and
// literals. A parse fault leaves `ok` false.
struct Json {
    // Kind tells which field matters: text for Literal, Number and String, items for Array,
    // members for Object; Null is the default and is also what a missing key yields.
    enum Kind { Null, Literal, Number, String, Array, Object } kind = Null;
    std::string text;  // number or literal as written, or the decoded string
    std::vector<Json> items;
    std::map<std::string, Json> members;

    // Any key that is absent, on an object or any other kind, gives one shared empty Null value,
    // so chains such as report["Payment"]["value"] never throw and simply fail to match.
    const Json& operator[](const std::string& key) const
    {
        static const Json missing;
        const auto it = members.find(key);
        return it == members.end() ? missing : it->second;
    }
};

// Recursive descent over borrowed text with a single cursor pos_; each fault goes through Fail,
// which clears ok_ and moves the cursor to the end so every loop stops.
class JsonParser {
public:
    // Keeps a reference to `text`, so that string must outlive the parser.
    explicit JsonParser(const std::string& text) : s_(text) {}

    // True only when one value parsed without fault and nothing but blanks follows it; "{} x"
    // parses the object but stops at 'x', so the result is false.
    bool Parse(Json& value)
    {
        ok_ = true;
        value = ParseValue();
        SkipBlanks();
        return ok_ && pos_ == s_.size();
    }

private:
    // Only the four JSON whitespace characters are skipped.
    void SkipBlanks()
    {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\t' || s_[pos_] == '\r'))
            ++pos_;
    }
    // Skips blanks before testing, so callers match punctuation without handling spacing; on a
    // mismatch nothing is consumed.
    bool Eat(char c)
    {
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Moving the cursor to the end makes every later Eat and loop test fail, so nested calls
    // unwind without parsing further.
    void Fail() { ok_ = false; pos_ = s_.size(); }

    // Encodes a code point below 0x10000, the most four hex digits hold, in one to three bytes;
    // 0xE9 is below 0x800, so 0xC0|(0xE9>>6) gives 0xC3 and 0x80|(0xE9&0x3F) gives 0xA9.
    static void AppendUtf8(std::string& out, unsigned cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Returns the decoded text; on a fault it returns whatever was decoded so far, with ok_
    // cleared.
    std::string ParseString()
    {
        std::string out;
        if (!Eat('"')) {
            Fail();
            return out;
        }
        // Escapes are decoded inside the loop, so an escaped quote does not end the string.
        while (pos_ < s_.size() && s_[pos_] != '"') {
            const unsigned char c = static_cast<unsigned char>(s_[pos_++]);
            // Raw characters below 0x20 are not allowed in JSON strings, so a report that printed
            // a newline or \x01 unescaped fails to parse; the MessageNeedsEscapes case relies on
            // this.
            if (c < 0x20) {
                Fail();
                return out;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            // A backslash as the last character leaves the loop, and the missing closing quote
            // then fails below.
            if (pos_ >= s_.size()) break;
            const char e = s_[pos_++];
            switch (e) {
            case '"': case '\\': case '/': out += e; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u':
                // Four hex digits must still remain after the 'u'.
                if (pos_ + 4 > s_.size()) { Fail(); return out; }
                AppendUtf8(out, static_cast<unsigned>(std::stoul(s_.substr(pos_, 4), nullptr, 16)));
                pos_ += 4;
                break;
            default: Fail(); return out;
            }
        }
        // Reached at the closing quote or at the end of the text; with no quote left, the string
        // is a fault.
        if (!Eat('"'))
            Fail();
        return out;
    }

    // Chooses the kind from the first non-blank character.
    Json ParseValue()
    {
        Json v;
        SkipBlanks();
        if (pos_ >= s_.size()) {
            Fail();
            return v;
        }
        const char c = s_[pos_];
        if (c == '{') {
            v.kind = Json::Object;
            ++pos_;
            // "{}", with or without blanks inside, is an empty object; otherwise key, colon and
            // value repeat, separated by commas.
            if (Eat('}'))
                return v;
            do {
                std::string key = ParseString();
                if (!Eat(':')) { Fail(); return v; }
                // A repeated key keeps its last value, because the map assignment overwrites the
                // earlier one.
                v.members[key] = ParseValue();
            } while (ok_ && Eat(','));
            if (!Eat('}')) Fail();
        } else if (c == '[') {
            v.kind = Json::Array;
            ++pos_;
            if (Eat(']'))
                return v;
            do {
                v.items.push_back(ParseValue());
            } while (ok_ && Eat(','));
            if (!Eat(']')) Fail();
        } else if (c == '"') {
            v.kind = Json::String;
            v.text = ParseString();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind = Json::Number;
            const std::size_t start = pos_;
            while (pos_ < s_.size() && std::string_view("+-0123456789.eE").find(s_[pos_]) != std::string_view::npos)
                ++pos_;
            v.text = s_.substr(start, pos_ - start);
        } else {
            v.kind = Json::Literal;
            // Only true, false or null may start here; anything else is a fault.
            for (const char* word : {"true", "false", "null"})
                if (s_.compare(pos_, std::strlen(word), word) == 0) {
                    v.text = word;
                    pos_ += v.text.size();
                    return v;
                }
            Fail();
        }
        return v;
    }

    const std::string& s_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// A parse fault is recorded as a test failure that shows the whole output, yet the partial value
// is still returned, so the later checks report which fields are missing.
Json ParseJson(const std::string& text)
{
    Json value;
    EXPECT_TRUE(JsonParser(text).Parse(value)) << "not one JSON value: " << text;
    return value;
}

TEST(BatchJson, DefaultReport)
{
    // No field options are given, so the program's default inputs drive every expected figure
    // below.
    const ProcessRun run = RunBuscalc({"--batch", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json report = ParseJson(run.out);
    EXPECT_EQ(report["outcome"].text, "Done");

    struct Amount {
        const char* name;
        const char* value;
        const char* text;
    };
    // Values in shortest round-trip form; the month is the extended result
    // stored as double, just below 63025.44.
    const Amount amounts[] = {
        {"Payment", "5.835688888888889", "5,836 руб"},
        {"PaymentRecommendedA", "6", "6 руб"},
        {"PaymentRecommendedC", "5.5", "5,5 руб"},
        {"TicketPrice", "140", "140 руб"},
        {"MoneyDay", "2626.06", "2626,06 руб"},
        {"MoneyMonth", "63025.439999999995", "63025,44 руб"},
    };
    // Each amount is an object holding a number and its display text; the kind check shows the
    // value is written as a bare JSON number, not a quoted string.
    for (const Amount& a : amounts) {
        EXPECT_EQ(report[a.name]["value"].kind, Json::Number) << a.name;
        EXPECT_EQ(report[a.name]["value"].text, a.value) << a.name;
        EXPECT_EQ(report[a.name]["text"].text, a.text) << a.name;
    }

    const Json& schedule = report["Schedule"];
    // ASSERT stops the test before the rows are indexed when the count is wrong.
    ASSERT_EQ(schedule.items.size(), 4u);
    const char* speeds[] = {"20", "30", "40", "50"};
    const char* departures[] = {"414", "438", "450", "457"};
    const char* departureTexts[] = {"6:54", "7:18", "7:30", "7:37"};
    // The numbers match the texts as minutes after midnight: 414 = 6×60+54 gives "6:54" and 485 =
    // 8×60+5 gives "8:5", with the minutes left unpadded.
    for (std::size_t k = 0; k < 4; ++k) {
        const Json& row = schedule.items[k];
        EXPECT_EQ(row["SpeedKmh"].text, speeds[k]);
        EXPECT_EQ(row["Departure"].text, departures[k]);
        EXPECT_EQ(row["Arrival"].text, "485");
        EXPECT_EQ(row["DepartureText"].text, departureTexts[k]);
        EXPECT_EQ(row["ArrivalText"].text, "8:5");
    }
}

// One run: args come after --batch --json, and the last field holds the expected Payment text when
// outcome is "Done", otherwise the expected message.
struct BatchCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string outcome;
    std::string paymentTextOrMessage;
};

class BatchJsonOutcomes : public testing::TestWithParam<BatchCase> {};

TEST_P(BatchJsonOutcomes, ExitStatusAndObject)
{
    std::vector<std::string> args{"--batch", "--json"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ProcessRun run = RunBuscalc(args);
    // In the table, "Done" pairs with exit 0 and both failure outcomes pair with exit 1; standard
    // error is shown when the status is wrong.
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    // Output must be one JSON value even when the run fails.
    const Json result = ParseJson(run.out);
    EXPECT_EQ(result["outcome"].text, GetParam().outcome);
    if (GetParam().outcome == "Done")
        EXPECT_EQ(result["Payment"]["text"].text, GetParam().paymentTextOrMessage);
    else
        EXPECT_EQ(result["message"].text, GetParam().paymentTextOrMessage);
}

// Mixes the "--name value" and "--name=value" spellings, so one case shows that both are read
// alike.
const std::vector<std::string> TieOptions{
    "--students", "80", "--bus-count", "1", "--mileage-all", "50", "--mileage-to-parking=50",
    "--fuel-rate", "1", "--fuel-price=1", "--driver-salary", "4", "--no-conductor",
    "--no-depreciation", "--work-days", "1"};

// Each generated test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Table, BatchJsonOutcomes,
    testing::Values(
        BatchCase{"BothBoxesCleared", {"--no-conductor", "--no-depreciation"}, 0, "Done",
                  "4,169 руб"},
        BatchCase{"DecimalTieBothOptionForms", TieOptions, 0, "Done", "0,063 руб"},
        // Not the form's start proposal, yet batch gives no warning.
        BatchCase{"ProposalOfOtherStudents", {"--students=476"}, 0, "Done", "5,989 руб"},
        BatchCase{"GivenBusCount", {"--bus-count", "12"}, 0, "Done", "7,335 руб"},
        BatchCase{"LastValueWins", {"--students", "1", "--students", "450"}, 0, "Done",
                  "5,836 руб"},
        BatchCase{"BusCountDash", {"--bus-count", "-"}, 1, "InvalidInput",
                  "Пожалуйста, проверьте данные в полях ввода!"},
        BatchCase{"ShortClassStart", {"--class-start=8:15"}, 1, "InvalidInput",
                  "Пожалуйста, проверьте данные в полях ввода!"},
        BatchCase{"EmptyDriverSalary", {"--driver-salary="}, 1, "Error",
                  "'' is not a valid floating point value."},
        BatchCase{"StudentsNoNumber", {"--students", "abc"}, 1, "Error",
                  "'abc' is not a valid integer value."},
        BatchCase{"OverflowingProposal", {"--students", "-2147483648", "--bus-capacity", "-1"}, 1,
                  "Error", "'2147483648' is not a valid integer value."},
        BatchCase{"RangeFault", {"--mileage-all", "1" + std::string(400, '0')}, 1, "Error",
                  "Floating point overflow"},
        // Pasted quotes, control characters and broken UTF-8 still give JSON.
        BatchCase{"MessageNeedsEscapes", {"--fuel-rate", "a\"b\\c\n\x01"}, 1, "Error",
                  "'a\"b\\c\n\x01' is not a valid floating point value."},
        BatchCase{"MessageWithBrokenUtf8", {"--fuel-rate", "x\xff"}, 1, "Error",
                  "'x\xef\xbf\xbd' is not a valid floating point value."}),
    [](const testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

TEST(BatchText, CaptionsAndTimetable)
{
    // Without --json the report is plain text, with captions and values separated by tabs.
    const ProcessRun run = RunBuscalc({"--batch"});
    ASSERT_EQ(run.status, 0) << run.err;
    const char* lines[] = {
        "Себестоимость проезда одного студента:\t5,836 руб\n",
        "Рекомендованная стоимость проезда одного студента из Автозаводского района\t6 руб\n",
        "Рекомендованная стоимость проезда одного студента из Центрального района\t5,5 руб\n",
        "Рекомендованная стоимость единого проездного билета на один месяц\t140 руб\n",
        "Общие минимальные затраты университета, рублей в день, включая зарплату персонала\t2626,06 руб\n",
        "Общие минимальные затраты университета, рублей в месяц, включая зарплату персонала\t63025,44 руб\n",
        "Примерное расписание движение автобусов\n",
        "\tВремя отъезда с депо\tВремя приезда в университет\n",
        "При средней скорости 20 км/ч\t6:54\t8:5\n",
        "При средней скорости 30 км/ч\t7:18\t8:5\n",
        "При средней скорости 40 км/ч\t7:30\t8:5\n",
        "При средней скорости 50 км/ч\t7:37\t8:5\n",
    };
    // Each search starts where the previous line was found, so the lines must appear in this
    // order; a missing line leaves `from` unchanged, so the lines after it are still checked.
    std::size_t from = 0;
    for (const char* line : lines) {
        const std::size_t at = run.out.find(line, from);
        EXPECT_NE(at, std::string::npos) << "missing or out of order: " << line;
        if (at != std::string::npos)
            from = at;
    }
    // A successful run writes nothing to standard error.
    EXPECT_EQ(run.err, "");
}

TEST(BatchText, FailureGoesToStandardError)
{
    // Zero work days is invalid input: the message goes to standard error alone, and nothing is
    // written to standard output.
    const ProcessRun run = RunBuscalc({"--batch", "--work-days", "0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Пожалуйста, проверьте данные в полях ввода!\n");
}

struct UsageCase {
    std::vector<std::string> args;
    std::string firstLine;
};

class BatchUsageErrors : public testing::TestWithParam<UsageCase> {};

// Usage errors exit with 2, write nothing to standard output, and put the fault on the first line
// of standard error, followed by the usage text.
TEST_P(BatchUsageErrors, ExitTwoNamingTheFaultThenUsage)
{
    const ProcessRun run = RunBuscalc(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // With no newline, find gives npos and substr takes the whole text.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), GetParam().firstLine);
    EXPECT_NE(run.err.find("Usage: buscalc --batch"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BatchUsageErrors,
    testing::Values(
        UsageCase{{"--batch", "--frobnicate"}, "buscalc: unknown option '--frobnicate'"},
        UsageCase{{"--batch", "--json", "--students"}, "buscalc: option '--students' needs a value"},
        UsageCase{{"--batch", "--json=yes"}, "buscalc: option '--json' takes no value"},
        // A mistyped batch switch is a usage error too, not a window.
        UsageCase{{"--batch=yes", "--json"}, "buscalc: option '--batch' takes no value"},
        UsageCase{{"--help=all"}, "buscalc: option '--help' takes no value"},
        UsageCase{{"--batch", "450"}, "buscalc: unexpected argument '450'"}));

// --help alone succeeds and prints the usage to standard output.
TEST(BatchHelp, ListsEveryOption)
{
    const ProcessRun run = RunBuscalc({"--help"});
    EXPECT_EQ(run.status, 0);
    // rfind at position 0 requires the usage line to start at the very first character.
    EXPECT_EQ(run.out.rfind("Usage: buscalc --batch", 0), 0u) << run.out;
    // Each option only has to appear somewhere in the help text.
    for (const char* option :
         {"--students", "--bus-capacity", "--bus-count", "--mileage-all", "--mileage-to-parking",
          "--fuel-rate", "--fuel-price", "--driver-salary", "--conductor-salary", "--depreciation",
          "--work-days", "--class-start", "--no-conductor", "--no-depreciation", "--json"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
