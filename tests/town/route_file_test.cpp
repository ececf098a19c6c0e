// Writing the routes as the route file: its text, the round trip through the
// viewer's reader, and every edge of replacing the file.

#include "planning_town.h"
#include "route_file.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using tablerows::operator<<;

// routesOf is another name for routeTableOf from the support header, which each call here gives
// six lists of road numbers, one list per route.
constexpr auto routesOf = routeTableOf;

// Each route becomes one line: its road count, then its numbers, each after a single space, and an
// empty route is a lone "0". Traced: {0, 8, 10} gives "3 0 8 10", {} gives "0" and {1, 2} gives "2
// 1 2".
TEST(RouteFileText, SixLinesOfDecimalNumbers)
{
    // 8 and 10 stay decimal: "010" would be read back as 8.
    EXPECT_EQ(routeFileText(routesOf({std::vector<int32_t> {0, 8, 10}, {}, {72}, {}, {}, {1, 2}})),
        "3 0 8 10\n0\n1 72\n0\n0\n2 1 2\n");
}

// What the viewer's reader makes of a text.
RouteTable readBack(const std::string& text)
{
    // The text goes through a real file because readRoutes reads from a FILE*, as the viewer does.
    writeText("back.dat", text);
    std::FILE* file = std::fopen("back.dat", "r");
    RouteTable table;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void, and this helper returns the table.
    EXPECT_TRUE(readRoutes(file, "back.dat", table));
    std::fclose(file);
    return table;
}

TEST(RouteFileText, ShippedRoutesReadBackUnchanged)
{
    // The folder object must live for the whole test: loadPlanningTown reads from "." and the last
    // check reads "mars.dat" by a relative name.
    ShippedTownFolder folder;
    const PlanningTown town = loadPlanningTown(".");
    // ASSERT stops here, since comparing against a table that was not read would say nothing.
    ASSERT_TRUE(town.routesRead);
    const RouteTable back = readBack(routeFileText(town.routes));
    EXPECT_EQ(back.routeCounts, town.routes.routeCounts);
    EXPECT_EQ(back.routeSegments, town.routes.routeSegments);
    // The shipped file is written in this very form.
    EXPECT_EQ(routeFileText(town.routes), readText("mars.dat"));
}

// newRoutes and newText are the same routes as a table and as text, so every successful write can
// be checked against newText. oldText is not in route form, so it can never be mistaken for
// something writeRouteFile produced.
const RouteTable newRoutes = routesOf({std::vector<int32_t> {0, 2}, {}, {}, {}, {}, {5}});
const std::string newText = "2 0 2\n0\n0\n0\n0\n1 5\n";
const std::string oldText = "old routes\n";

// One edge of writing: what is there before, where the routes are written,
// and what must hold after.
struct WriteCase {
    const char* name;
    // Runs inside the scratch folder before the write and builds what is already on disk.
    std::function<void()> prepare;
    const char* path;
    const char* message;  // "" for success
    // Runs after the write, whatever it returned, and inspects what is on disk.
    std::function<void()> check;
};

class RouteFileWrites : public testing::TestWithParam<WriteCase> {};

TEST_P(RouteFileWrites, AsAWholeOrNotAtAll)
{
    ScratchFolder folder;
    // Entering the folder makes every relative path in prepare, path and check resolve inside it.
    folder.enter();
    GetParam().prepare();
    // writeRouteFile reports by returning its message, so one comparison checks both whether it
    // failed and its exact wording.
    EXPECT_EQ(writeRouteFile(GetParam().path, newRoutes), GetParam().message);
    // check also runs after a refusal, so refused rows confirm that the old content survived
    // untouched.
    GetParam().check();
    // No temporary file is left behind, whatever happened.
    for (const std::string& name : folder.names())
        EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

// Each row fixes what was on disk, the path written and the outcome. On success the file reached
// through the path holds newText. On refusal the old file, folder or absence stays as it was.
INSTANTIATE_TEST_SUITE_P(Edges, RouteFileWrites,
    testing::Values(WriteCase {"NewFile", [] {}, "mars.dat", "",
                        [] { EXPECT_EQ(readText("mars.dat"), newText); }},
        WriteCase {"ReplacesTheOldFile", [] { writeText("mars.dat", oldText); }, "mars.dat", "",
            [] { EXPECT_EQ(readText("mars.dat"), newText); }},
        WriteCase {"KeepsThePermissions",
            [] {
                writeText("mars.dat", oldText);
                // 0640 is read and write for the owner and read for the group. The check expects
                // exactly these bits after the file is replaced.
                chmod("mars.dat", 0640);
            },
            "mars.dat", "",
            [] {
                EXPECT_EQ(fs::status("mars.dat").permissions(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
            }},
        WriteCase {"ThroughASymbolicLink",
            [] {
                fs::create_directory("shared");
                writeText("shared/routes.dat", oldText);
                // The link's relative target resolves against the link's own folder, here the
                // scratch folder, so it reaches shared/routes.dat.
                fs::create_symlink("shared/routes.dat", "mars.dat");
            },
            "mars.dat", "",
            [] {
                // The link itself must still stand after the write. The new text lands in the file
                // it points at.
                EXPECT_TRUE(fs::is_symlink("mars.dat"));
                EXPECT_EQ(readText("shared/routes.dat"), newText);
            }},
        WriteCase {"ThroughADanglingLink", [] { fs::create_symlink("target.dat", "mars.dat"); },
            "mars.dat", "",
            [] {
                // The target did not exist before, so the write creates it through the link rather
                // than putting a plain file in the link's place.
                EXPECT_TRUE(fs::is_symlink("mars.dat"));
                EXPECT_EQ(readText("target.dat"), newText);
            }},
        WriteCase {"ProtectedFileIsRefused",
            [] {
                writeText("mars.dat", oldText);
                // 0444 leaves only read bits for everyone, and the write must be refused with the
                // old text kept.
                chmod("mars.dat", 0444);
            },
            "mars.dat", "cannot write mars.dat: the file is protected against writing",
            [] { EXPECT_EQ(readText("mars.dat"), oldText); }},
        WriteCase {"ProtectedTargetOfALink",
            [] {
                writeText("target.dat", oldText);
                chmod("target.dat", 0444);
                // Here only the link's target is read-only. The message still names mars.dat, the
                // path that was given.
                fs::create_symlink("target.dat", "mars.dat");
            },
            "mars.dat", "cannot write mars.dat: the file is protected against writing",
            [] { EXPECT_EQ(readText("target.dat"), oldText); }},
        WriteCase {"AFolderIsRefused", [] { fs::create_directory("mars.dat"); }, "mars.dat",
            "cannot write mars.dat: it is a folder",
            [] { EXPECT_TRUE(fs::is_directory("mars.dat")); }},
        WriteCase {"MissingFolder", [] {}, "missing/mars.dat",
            "cannot write missing/mars.dat: No such file or directory",
            [] { EXPECT_FALSE(fs::exists("missing")); }},
        WriteCase {"OptionWordIsNoName", [] {}, "--mars.dat",
            "'--mars.dat' is no name for the route file",
            [] { EXPECT_FALSE(fs::exists("--mars.dat")); }}),
    rowName);

}  // namespace
