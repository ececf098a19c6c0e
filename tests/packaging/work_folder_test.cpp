// The menu entry's working folder: where it is, first use, the user's own
// files (never replaced, also not when they appear during the copy), and the
// launcher's start of the calculator in that folder.

#include "menu_start.h"
#include "test_support.h"
#include "work_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Distinct contents let each test tell a shipped copy from the user's own file.
const std::string kShippedTown = "# the shipped town\n";
const std::string kShippedRoutes = "6\n1 2 3\n";
const std::string kUsersTown = "# a town the user drew\n";

// The names are sorted because directory_iterator yields entries in no fixed order.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A scratch root with the shipped files in root/shipped and the user's
// working folder at root/home/.local/share/kelvara-buses (not yet created).
class WorkFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own scratch root. The working folder under it is left uncreated, so
        // Prepare meets a first use.
        root = scratch.path();
        shipped = root / "shipped";
        folder = root / "home/.local/share/kelvara-buses";
        fs::create_directories(shipped);
        writeText(shipped / "town.fig", kShippedTown);
        writeText(shipped / "mars.dat", kShippedRoutes);
    }

    std::vector<std::string> Prepare() const
    {
        // PrepareWorkFolder returns one message per problem and an empty list when it has none.
        return PrepareWorkFolder(folder.string(), shipped.string(), kShippedTownFiles);
    }

    // Owns the scratch root; the paths below are set in SetUp from its path.
    ScratchFolder scratch;
    fs::path root, shipped, folder;
};

}  // namespace

// A null pointer means the variable is unset; an empty string is a set but empty variable.
struct FolderCase {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    const char* folder;
};

class MenuWorkFolderTable : public testing::TestWithParam<FolderCase> {};

TEST_P(MenuWorkFolderTable, FollowsTheBaseDirectoryRules)
{
    const FolderCase& c = GetParam();
    // MenuWorkFolder takes the app name under an absolute XDG_DATA_HOME, otherwise under
    // HOME/.local/share when HOME is absolute, and gives an empty path when neither qualifies. For
    // example, an unset XDG_DATA_HOME with HOME "/home/u" gives /home/u/.local/share plus the
    // name.
    EXPECT_EQ(MenuWorkFolder(c.xdgDataHome, c.home, "kelvara-buses"), c.folder);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuWorkFolderTable,
    testing::Values(FolderCase {"xdg_data_home", "/data", "/home/u", "/data/kelvara-buses"},
        FolderCase {"no_xdg_data_home", nullptr, "/home/u", "/home/u/.local/share/kelvara-buses"},
        FolderCase {"empty_xdg_data_home", "", "/home/u", "/home/u/.local/share/kelvara-buses"},
        // Relative entries are invalid and ignored: they would name a folder
        // that depends on where the menu happens to start programs.
        FolderCase {
            "relative_xdg_data_home", "data", "/home/u", "/home/u/.local/share/kelvara-buses"},
        FolderCase {"relative_home", nullptr, "home/u", ""},
        FolderCase {"neither", nullptr, nullptr, ""}),
    rowName);

TEST_F(WorkFolderTest, FirstUseCreatesThePrivateFolderWithTheShippedTown)
{
    // First use reports no problems and creates the folder holding both shipped files.
    EXPECT_EQ(Prepare(), std::vector<std::string> {});
    EXPECT_EQ(Names(folder), (std::vector<std::string> {"mars.dat", "town.fig"}));
    EXPECT_EQ(readText(folder / "town.fig"), kShippedTown);
    EXPECT_EQ(readText(folder / "mars.dat"), kShippedRoutes);
    // The folder is open to its owner only (0700), and the copied file is 0644.
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "town.fig").permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
            | fs::perms::others_read);
}

// Whatever the user has under a shipped name stays exactly as it is.
struct OwnFileCase {
    const char* name;
    std::function<void(const fs::path& town)> make;
    std::function<void(const fs::path& town)> check;
};

class UsersOwnTown : public WorkFolderTest, public testing::WithParamInterface<OwnFileCase> {};

TEST_P(UsersOwnTown, StaysAndTheMissingRoutesAreCopied)
{
    // The folder already exists with the user's entry under the town's name; Prepare must leave
    // that entry alone and still copy the routes file.
    fs::create_directories(folder);
    GetParam().make(folder / "town.fig");
    EXPECT_EQ(Prepare(), std::vector<std::string> {});
    GetParam().check(folder / "town.fig");
    EXPECT_EQ(readText(folder / "mars.dat"), kShippedRoutes);
    EXPECT_EQ(Names(folder), (std::vector<std::string> {"mars.dat", "town.fig"}));
}

INSTANTIATE_TEST_SUITE_P(Table, UsersOwnTown,
    testing::Values(
        OwnFileCase {"edited_file", [](const fs::path& town) { writeText(town, kUsersTown); },
            [](const fs::path& town) { EXPECT_EQ(readText(town), kUsersTown); }},
        OwnFileCase {"emptied_file", [](const fs::path& town) { writeText(town, ""); },
            [](const fs::path& town) { EXPECT_EQ(fs::file_size(town), 0u); }},
        // A copy through the link would create the file it points to.
        OwnFileCase {"dangling_link",
            [](const fs::path& town) { fs::create_symlink("../elsewhere.fig", town); },
            [](const fs::path& town) {
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(town)));
                // The link's target resolves in the working folder's parent, and it must not have
                // been created.
                EXPECT_FALSE(fs::exists(town.parent_path().parent_path() / "elsewhere.fig"));
            }},
        OwnFileCase {"folder", [](const fs::path& town) { fs::create_directory(town); },
            [](const fs::path& town) { EXPECT_TRUE(fs::is_directory(town)); }}),
    rowName);

TEST_F(WorkFolderTest, AMissingShippedFileIsReportedAndTheOtherStillCopied)
{
    // With the shipped town gone, one problem names the unreadable source with the system's error
    // text, and the routes file is copied anyway.
    fs::remove(shipped / "town.fig");
    const std::vector<std::string> problems = Prepare();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0],
        "cannot read " + (shipped / "town.fig").string() + ": No such file or directory");
    EXPECT_EQ(Names(folder), std::vector<std::string> {"mars.dat"});
}

TEST_F(WorkFolderTest, AFileWhereTheFolderShouldBeIsReported)
{
    fs::create_directories(folder.parent_path());
    // A regular file occupies the folder's path; Prepare reports it and leaves the file's content
    // unchanged.
    writeText(folder, kUsersTown);
    const std::vector<std::string> problems = Prepare();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "cannot use folder " + folder.string() + ": Not a directory");
    EXPECT_EQ(readText(folder), kUsersTown);
}

// Several first starts at once, while the user saves a town of their own
// (create-only, as an editor's "save as" would): whoever creates the file
// first keeps it, the file is always complete, no temporary file stays.
TEST_F(WorkFolderTest, ACopyRacingTheUsersOwnFileNeverReplacesIt)
{
    // Many rounds raise the chance that the threads interleave differently from round to round.
    constexpr int kRounds = 150;
    constexpr int kStarts = 3;
    for (int round = 0; round < kRounds; ++round) {
        fs::remove_all(folder);
        // The latch counts the three preparing threads and the user's thread, releasing all four
        // together.
        std::latch go(kStarts + 1);
        bool usersFileCreated = false;
        std::vector<std::thread> threads;
        for (int i = 0; i < kStarts; ++i)
            threads.emplace_back([&] {
                go.arrive_and_wait();
                EXPECT_EQ(Prepare(), std::vector<std::string> {});
            });
        threads.emplace_back([&] {
            go.arrive_and_wait();
            fs::create_directories(folder);
            // O_CREAT with O_EXCL succeeds only if no town.fig exists yet, so the user's save wins
            // exactly when no copy came first.
            const int fd = ::open((folder / "town.fig").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd >= 0) {
                usersFileCreated = true;
                EXPECT_EQ(::write(fd, kUsersTown.data(), kUsersTown.size()),
                    static_cast<ssize_t>(kUsersTown.size()));
                ::close(fd);
            }
        });
        // Joining every thread before the checks means usersFileCreated is read only after the
        // thread that sets it has finished.
        for (std::thread& thread : threads)
            thread.join();
        // Whoever created town.fig keeps it: the user's text if the exclusive create succeeded,
        // otherwise the complete shipped text.
        ASSERT_EQ(readText(folder / "town.fig"), usersFileCreated ? kUsersTown : kShippedTown)
            << "round " << round;
        ASSERT_EQ(readText(folder / "mars.dat"), kShippedRoutes) << "round " << round;
        // Exactly two names, so no temporary file from a copy is left behind.
        ASSERT_EQ(Names(folder), (std::vector<std::string> {"mars.dat", "town.fig"}))
            << "round " << round;
    }
}

// The launcher itself, with a shell standing in for the calculator: it shows
// the folder it was started in and the arguments it got.
struct LaunchRun {
    // Stays -1 until waitpid fills in the raw wait status.
    int status = -1;
    std::string out, err;
};

class MenuStartTest : public WorkFolderTest {
protected:
    LaunchRun Launch(const char* xdgDataHome, const char* home, const std::string& program)
    {
        // The child starts in root/start, so a launch that stays in the current folder prints that
        // path.
        const fs::path startFolder = root / "start";
        fs::create_directories(startFolder);
        const MenuStart start {xdgDataHome, home, "kelvara-buses", shipped.string(), program};
        // argv[0] is the launcher's name and the rest are the menu's arguments, passed on to
        // program. With /bin/sh, "-c" runs the script, "sh" becomes $0, and "--batch" and "two
        // words" become $1 and $2, each printed on its own line after the physical working folder
        // from pwd -P.
        std::vector<std::string> words {
            "buscalc-menu", "-c", "pwd -P; printf '%s\\n' \"$@\"", "sh", "--batch", "two words"};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        // The launcher runs in a forked child, so its change of folder and the program it starts
        // leave the test process alone.
        const pid_t child = ::fork();
        if (child == 0) {
            // The child's output goes to files under root, which the parent reads after the child
            // ends.
            const int out = ::open((root / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open((root / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Any setup failure ends the child with 126 before the launcher runs; _exit skips the
            // exit handlers the child inherited with the fork.
            if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0
                || ::chdir(startFolder.c_str()) != 0)
                ::_exit(126);
            ::_exit(RunMenuStart(start, static_cast<int>(words.size()), argv.data()));
        }
        LaunchRun run;
        ::waitpid(child, &run.status, 0);
        // The files are read only after waitpid has returned, once the child has ended.
        run.out = readText(root / "out");
        run.err = readText(root / "err");
        return run;
    }
};

TEST_F(MenuStartTest, StartsTheProgramInThePreparedFolderWithTheMenusArguments)
{
    const fs::path data = root / "data";
    // root/data does not exist yet; the launcher creates the working folder under it and copies
    // the shipped town there.
    const LaunchRun run = Launch(data.c_str(), (root / "home").c_str(), "/bin/sh");
    EXPECT_EQ(run.status, 0);
    // pwd -P prints the physical path, so the expected path is made canonical too.
    EXPECT_EQ(run.out, fs::canonical(data / "kelvara-buses").string() + "\n--batch\ntwo words\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readText(data / "kelvara-buses/town.fig"), kShippedTown);
}

TEST_F(MenuStartTest, WithoutAHomeTheProgramStartsInTheCurrentFolder)
{
    // With neither variable set, the launcher warns on stderr and starts the program in the folder
    // it was started from, still with status 0.
    const LaunchRun run = Launch(nullptr, nullptr, "/bin/sh");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, fs::canonical(root / "start").string() + "\n--batch\ntwo words\n");
    EXPECT_EQ(run.err,
        "buscalc-menu: neither XDG_DATA_HOME nor HOME names an absolute folder; "
        "starting in the current folder\n");
}

TEST_F(MenuStartTest, AnUnusableFolderIsReportedAndTheProgramStillStarts)
{
    // A file named data makes the folder impossible to create. The launcher reports both the
    // failed create and the failed change of folder, then starts the program in the current
    // folder.
    writeText(root / "data", "not a folder");
    const LaunchRun run = Launch((root / "data").c_str(), nullptr, "/bin/sh");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, fs::canonical(root / "start").string() + "\n--batch\ntwo words\n");
    const std::string folder = (root / "data/kelvara-buses").string();
    EXPECT_EQ(run.err,
        "buscalc-menu: cannot create folder " + folder
            + ": Not a directory\n"
              "buscalc-menu: cannot enter "
            + folder
            + ": Not a directory; "
              "starting in the current folder\n");
}

TEST_F(MenuStartTest, AMissingProgramEndsWithStatus127)
{
    const std::string missing = (root / "no-such-buscalc").string();
    // The program path names nothing, so the launcher reports that it cannot start it and ends
    // with 127.
    const LaunchRun run = Launch((root / "data").c_str(), nullptr, missing);
    // A normal exit is checked before its exit status is read.
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 127);
    EXPECT_EQ(run.err, "buscalc-menu: cannot start " + missing + ": No such file or directory\n");
}
