// A sweep run as the real program on 1, 2 and 7 threads writes the same
// bytes: standard output in every format, the exit status and standard
// error, the spreadsheet and the printable report. The workbook and the PDF
// are compared whole but for the moment they were made; the PDF with Qt's
// hash seed fixed, which otherwise orders its embedded fonts anew each run.

#include "buscalc_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using tablerows::operator<<;

struct JobsCase {
    const char* name;
    std::vector<std::string> args;   // after --batch
    std::vector<std::string> files;  // written into the working folder
    bool town;                       // the shipped town.fig and mars.dat there
    int status;
};

// A workbook's parts, each named, in order; docProps/core.xml holds the
// moment it was made and is left out.
std::string WorkbookParts(const fs::path& path)
{
    const ProgramRun run = runProgram("/usr/bin/python3",
        {"-c",
            "import sys, zipfile\n"
            "book = zipfile.ZipFile(sys.argv[1])\n"
            "for name in book.namelist():\n"
            "    if name != 'docProps/core.xml':\n"
            "        sys.stdout.buffer.write(name.encode() + b'\\n' + book.read(name))\n",
            path.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// A PDF's bytes with the moment it was made blanked.
std::string PdfWithoutItsMoment(const fs::path& path)
{
    static const std::regex moment(R"(/CreationDate \(D:[0-9]+Z\))");
    const std::string pdf = readText(path);
    EXPECT_TRUE(std::regex_search(pdf, moment)) << path;
    return std::regex_replace(pdf, moment, "/CreationDate ()");
}

// What one run left: status, standard output and error, and its files.
struct RunOutcome {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> files;

    bool operator==(const RunOutcome&) const = default;
};

RunOutcome RunWithJobs(const JobsCase& c, int jobs)
{
    ScratchFolder scratch;
    scratch.enter();
    if (c.town)
        for (const char* name : {"town.fig", "mars.dat"})
            fs::copy_file(fs::path(BUSES_DATA_DIR) / name, scratch.file(name));
    std::vector<std::string> args {"QT_HASH_SEED=0", BUSCALC_PATH, "--batch"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--jobs", std::to_string(jobs)});
    const ProgramRun run = runProgram("/usr/bin/env", args);
    RunOutcome outcome {run.status, run.out, run.err, {}};
    for (const std::string& name : c.files) {
        const fs::path path = scratch.path() / name;
        outcome.files.push_back(
            path.extension() == ".pdf" ? PdfWithoutItsMoment(path) : WorkbookParts(path));
        EXPECT_FALSE(outcome.files.back().empty()) << name;
    }
    return outcome;
}

class SweepOnThreads : public testing::TestWithParam<JobsCase> {};

TEST_P(SweepOnThreads, SameBytesWhateverTheThreads)
{
    const JobsCase& c = GetParam();
    const RunOutcome alone = RunWithJobs(c, 1);
    EXPECT_EQ(alone.status, c.status) << alone.err;
    EXPECT_FALSE(alone.out.empty());
    for (const int jobs : {2, 7}) {
        const RunOutcome threads = RunWithJobs(c, jobs);
        EXPECT_EQ(threads.status, alone.status) << jobs << " threads";
        EXPECT_EQ(threads.err, alone.err) << jobs << " threads";
        EXPECT_TRUE(threads.out == alone.out) << jobs << " threads: standard output differs";
        ASSERT_EQ(threads.files.size(), alone.files.size());
        for (std::size_t k = 0; k < c.files.size(); ++k)
            EXPECT_TRUE(threads.files[k] == alone.files[k])
                << jobs << " threads: " << c.files[k] << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SweepOnThreads,
    testing::Values(JobsCase {"TableOfManyBlocks", {"--sweep", "students=1..2500"}, {}, false, 0},
        JobsCase {"CsvOfTwoFields",
            {"--csv", "--sweep", "students=440..470", "--sweep", "fuel-price=10..11/0,1"}, {},
            false, 0},
        JobsCase {"JsonLinesNotDone",
            {"--json", "--sweep", "work-days=-3..40", "--sweep", "depreciation=0,5..1,5"}, {},
            false, 1},
        JobsCase {"OneScenario", {"--json", "--sweep", "students=450..450"}, {}, false, 0},
        JobsCase {"BusCountSwept", {"--csv", "--students", "500", "--sweep", "bus-count=1..60"}, {},
            false, 0},
        JobsCase {"SpreadsheetAndReport",
            {"--sweep", "fuel-price=10..19,99/0,01", "--xlsx", "s.xlsx", "--report", "r.pdf"},
            {"s.xlsx", "r.pdf"}, false, 0},
        JobsCase {"SpreadsheetNotDone",
            {"--csv", "--sweep", "work-days=-2..30", "--sweep", "students=1..40", "--xlsx",
                "s.xlsx"},
            {"s.xlsx"}, false, 1},
        // Each student count proposes its own bus count; the chart follows them.
        JobsCase {"ReportOfProposedBusCounts",
            {"--json", "--sweep", "students=300..700", "--report", "r.pdf"}, {"r.pdf"}, false, 0},
        // Every JSON line carries the routes' members.
        JobsCase {"RouteBuses",
            {"--json", "--route-buses", "2,2,2,1,1,1", "--sweep", "students=400..500"}, {}, true,
            0}),
    rowName);

}  // namespace
