// The spreadsheet option's edges, run as the real program: each row sets up
// a folder, runs one command line and checks the exit status, the first
// line on standard error and the files left behind. What the workbook holds
// is read back by xlsx_check.py.

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The text of an earlier file that a case leaves in place. OldFileKept compares the file with it
// after the run, so any change, partial write or truncation shows.
constexpr char OldContent[] = "an earlier file";

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// An xlsx workbook is a zip archive, and a zip archive starts with the bytes "PK". Only these two
// bytes are checked here; a missing or empty file yields no "PK" and so fails the check.
bool IsWorkbook(const fs::path& path)
{
    return readText(path.string()).substr(0, 2) == "PK";
}

// Lists only the folder's direct entries, each by its name. A symbolic link counts under its own
// name even when its target does not exist, so a case's `left` set names links and their targets
// alike.
std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

struct XlsxCase {
    const char* name;
    std::function<void(const fs::path& folder)> setUp;
    std::vector<std::string> args;  // "@" stands for the folder
    int status;
    // An empty value matches any first line, since it compares a prefix of length zero.
    std::string errorStart;  // the first line on standard error starts so
    // The exact set of names the folder must hold after the run. An empty set means nothing may be
    // left behind, not even a temporary file.
    std::set<std::string> left;
    std::function<void(const fs::path& folder)> check;  // the files' state
    // When set, the program runs through /bin/sh under a file size limit. A `check` that is null,
    // like a null `setUp`, is skipped.
    bool limitFileSize = false;
};

class XlsxEdges : public testing::TestWithParam<XlsxCase> {};

TEST_P(XlsxEdges, StatusLineAndFiles)
{
    const XlsxCase& c = GetParam();
    const ScratchFolder scratch;
    const fs::path folder = scratch.path();
    if (c.setUp)
        c.setUp(folder);
    // Only the first "@" in each argument is replaced. For example, "--xlsx=@/A.XLSX" becomes
    // "--xlsx=" followed by the scratch folder's path and "/A.XLSX".
    std::vector<std::string> args {"--batch"};
    for (std::string arg : c.args) {
        if (const std::size_t at = arg.find('@'); at != std::string::npos)
            arg.replace(at, 1, folder.string());
        args.push_back(arg);
    }
    // Under a file size limit the signal is ignored, so that the write fails
    // instead of ending the process.
    std::vector<std::string> limited {
        "-c", "trap '' XFSZ; ulimit -f 8; exec \"$0\" \"$@\" >/dev/null", BUSCALC_PATH};
    // In the shell, "$0" is the program's path and "$@" its arguments. Standard output goes to
    // /dev/null, so a sweep's CSV rows do not hit the limit; only files the program writes itself
    // can.
    limited.insert(limited.end(), args.begin(), args.end());
    const ProgramRun run
        = c.limitFileSize ? runProgram("/bin/sh", limited) : runProgram(BUSCALC_PATH, args);
    EXPECT_EQ(run.status, c.status) << run.err;
    // When standard error holds no line break, find returns npos and the whole text is taken.
    const std::string firstLine = run.err.substr(0, run.err.find('\n'));
    EXPECT_EQ(firstLine.substr(0, c.errorStart.size()), c.errorStart) << run.err;
    // A refusal of the program's own must be its only line. Cases with an empty errorStart, or
    // with the model's message, do not need this.
    if (c.status == 1 && c.errorStart.starts_with("buscalc: ")) {
        EXPECT_EQ(run.err, firstLine + "\n") << "one line";
    }
    // Set equality: a stray temporary file or a missing link fails the case as surely as a missing
    // workbook.
    EXPECT_EQ(Entries(folder), c.left);
    if (c.check)
        c.check(folder);
}

// The options of one plain run; each case adds its own switches through With.
const std::vector<std::string> TheRun = {"--students", "450"};

// The extra switches come after the student count, so they see it already set.
std::vector<std::string> With(std::vector<std::string> extra)
{
    std::vector<std::string> args = TheRun;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

void OldFile(const fs::path& folder)
{
    WriteText(folder / "a.xlsx", OldContent);
}

void OldFileKept(const fs::path& folder)
{
    EXPECT_EQ(readText((folder / "a.xlsx").string()), OldContent);
}

INSTANTIATE_TEST_SUITE_P(Table, XlsxEdges,
    testing::Values(XlsxCase {"NewFile", nullptr, With({"--xlsx", "@/a.xlsx"}), 0, "", {"a.xlsx"},
                        [](const fs::path& f) { EXPECT_TRUE(IsWorkbook(f / "a.xlsx")); }},
        XlsxCase {
            "SuffixInCapitals", nullptr, With({"--xlsx=@/A.XLSX"}), 0, "", {"A.XLSX"}, nullptr},
        // A sweep with rows that are not done still writes them all.
        XlsxCase {"SweepNotAllDone", nullptr,
            With({"--sweep", "work-days=0..1", "--xlsx", "@/a.xlsx"}), 1, "", {"a.xlsx"}, nullptr},
        // Like the CSV, a run that is not done is a row with its message.
        XlsxCase {"SingleRunNotDone", nullptr, With({"--work-days", "0", "--xlsx", "@/a.xlsx"}), 1,
            "Пожалуйста, проверьте данные в полях ввода!", {"a.xlsx"}, nullptr},
        XlsxCase {"ReplacesKeepingPermissions",
            [](const fs::path& f) {
                OldFile(f);
                // The mode is set after the file is written, so the check after the run shows
                // whether replacing the file carried these bits over.
                fs::permissions(f / "a.xlsx", fs::perms(0640));
            },
            With({"--xlsx", "@/a.xlsx"}), 0, "", {"a.xlsx"},
            [](const fs::path& f) {
                EXPECT_TRUE(IsWorkbook(f / "a.xlsx"));
                EXPECT_EQ(fs::status(f / "a.xlsx").permissions(), fs::perms(0640));
            }},
        XlsxCase {"ThroughSymbolicLink",
            [](const fs::path& f) {
                OldFile(f);
                // The link's target is relative, so it resolves against the link's own folder, the
                // scratch folder, and not against the current directory.
                fs::create_symlink("a.xlsx", f / "link.xlsx");
            },
            With({"--xlsx", "@/link.xlsx"}), 0, "", {"a.xlsx", "link.xlsx"},
            [](const fs::path& f) {
                EXPECT_TRUE(fs::is_symlink(f / "link.xlsx"));
                EXPECT_TRUE(IsWorkbook(f / "a.xlsx"));
            }},
        XlsxCase {"ThroughLinkToNoFileYet",
            [](const fs::path& f) { fs::create_symlink("new.xlsx", f / "link.xlsx"); },
            With({"--xlsx", "@/link.xlsx"}), 0, "", {"link.xlsx", "new.xlsx"},
            [](const fs::path& f) {
                EXPECT_TRUE(fs::is_symlink(f / "link.xlsx"));
                EXPECT_TRUE(IsWorkbook(f / "new.xlsx"));
            }},
        // Checked by its bits: the tests may run as root, who could write it.
        XlsxCase {"ProtectedFile",
            [](const fs::path& f) {
                OldFile(f);
                // Read-only for owner, group and others, with no write bit set for anyone.
                fs::permissions(f / "a.xlsx", fs::perms(0444));
            },
            With({"--xlsx", "@/a.xlsx"}), 1, "buscalc: cannot write the spreadsheet '", {"a.xlsx"},
            OldFileKept},
        XlsxCase {"FolderMissing", nullptr, With({"--xlsx", "@/missing/a.xlsx"}), 1,
            "buscalc: cannot write the spreadsheet '", {}, nullptr},
        XlsxCase {"FolderInItsPlace", [](const fs::path& f) { fs::create_directory(f / "a.xlsx"); },
            With({"--xlsx", "@/a.xlsx"}), 1, "buscalc: cannot write the spreadsheet '", {"a.xlsx"},
            nullptr},
        // The disk fills: no partial file, the earlier one kept.
        XlsxCase {"WriteFailsOnTheWay", OldFile,
            With({"--sweep", "students=1..3000", "--csv", "--xlsx", "@/a.xlsx"}), 1,
            "buscalc: cannot write the spreadsheet '", {"a.xlsx"}, OldFileKept, true},
        XlsxCase {"NameWithoutSuffix", nullptr, With({"--xlsx", "@/a.csv"}), 2,
            "buscalc: the spreadsheet '", {}, nullptr},
        XlsxCase {"SuffixAlone", nullptr, With({"--xlsx", ".xlsx"}), 2,
            "buscalc: the spreadsheet '.xlsx' must be named FILE.xlsx", {}, nullptr},
        XlsxCase {"OptionWordAsName", nullptr, With({"--xlsx", "--json.xlsx"}), 2,
            "buscalc: the spreadsheet '--json.xlsx' looks like an option", {}, nullptr},
        XlsxCase {"GivenTwice", nullptr, With({"--xlsx", "@/a.xlsx", "--xlsx", "@/b.xlsx"}), 2,
            "buscalc: option '--xlsx' is given more than once", {}, nullptr},
        XlsxCase {"TheReportsOwnFile",
            [](const fs::path& f) { fs::create_symlink("a.xlsx", f / "r.pdf"); },
            With({"--xlsx", "@/a.xlsx", "--report", "@/r.pdf"}), 2,
            "buscalc: cannot write the spreadsheet '", {"r.pdf"}, nullptr},
        XlsxCase {"MoreRowsThanASheet", nullptr,
            With({"--sweep", "students=1..1048576", "--xlsx", "@/a.xlsx"}), 2,
            "buscalc: --xlsx holds at most 1048575 scenarios", {}, nullptr}),
    rowName);

}  // namespace
