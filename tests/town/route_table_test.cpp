// The route file reader and the report of route entries the drawing lacks.

#include "town_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using tablerows::operator<<;

using Routes = std::array<std::vector<int32_t>, routeCountInTable>;

// Writes the text as mars.dat in the current folder, which is the name loadRoutes reads, and
// returns everything loadRoutes printed while reading it.
std::string loadRoutesFrom(const std::string& text)
{
    writeText("mars.dat", text);
    return messagesOf([&] { loadRoutes(); });
}

// Checks every route in the shared routeTable: its numbers, and that its count equals their
// number. expectRoutes({}) therefore demands six empty routes with count 0.
void expectRoutes(const Routes& expected)
{
    for (int r = 0; r < routeCountInTable; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(routeTable.routeSegments[r], expected[r]);
        EXPECT_EQ(routeTable.routeCounts[r], static_cast<int32_t>(expected[r].size()));
    }
}

struct RouteFile {
    const char* name;
    std::string text;
    Routes routes;
};

class ReadableRouteFiles : public WithEmptyRecords<::testing::TestWithParam<RouteFile>> {};

TEST_P(ReadableRouteFiles, GiveTheirRoutes)
{
    EXPECT_EQ(loadRoutesFrom(GetParam().text), "");
    expectRoutes(GetParam().routes);
}

// A count of 0 or below reads no numbers: "-3 1 2 0 0 0 0" gives route 1 {2}. Numbers follow C
// prefixes: 010 is 8, 0x1A and 0X1a are 26, +07 is 7, -0x1 is -1. Tabs and carriage returns
// separate numbers, and text after the sixth route is ignored. -2147483647 - 1 is written that way
// because the literal 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(TownModel, ReadableRouteFiles,
    ::testing::Values(RouteFile {"OneGroupPerLine", "2 10 11\n1 0\n3 72 71 70\n1 5\n1 6\n2 7 8\n",
                          {{{10, 11}, {0}, {72, 71, 70}, {5}, {6}, {7, 8}}}},
        RouteFile {
            "LoneZeroIsAnEmptyRoute", "0\n2 10 11\n0 0 0 1 3\n", {{{}, {10, 11}, {}, {}, {}, {3}}}},
        RouteFile {"OctalAndHexadecimal", "3 010 0x1A 0X1a\n1 +07\n1 -0x1\n0 0 0\n",
            {{{8, 26, 26}, {7}, {-1}, {}, {}, {}}}},
        RouteFile {"AnyWhiteSpaceAndTrailingText",
            "\t1\r\n4 0 0 0 0 1 2 garbage after the sixth group", {{{4}, {}, {}, {}, {}, {2}}}},
        RouteFile {"NegativeCountIsAnEmptyRoute", "-3 1 2 0 0 0 0\n", {{{}, {2}, {}, {}, {}, {}}}},
        RouteFile {"Int32Limits", "2 2147483647 -2147483648 0 0 0 0 0",
            {{{2147483647, -2147483647 - 1}, {}, {}, {}, {}, {}}}}),
    rowName);

struct BrokenRouteFile {
    const char* name;
    std::string text;
    std::string message;
};

class BrokenRouteFiles : public WithEmptyRecords<::testing::TestWithParam<BrokenRouteFile>> {};

TEST_P(BrokenRouteFiles, AreReportedAndLeaveNoRoutes)
{
    // First a good file, one road per route, so a broken file read afterwards must clear routes
    // that were already there.
    loadRoutesFrom("1 1 1 2 1 3 1 4 1 5 1 6");
    ASSERT_EQ(routeTable.routeCounts[5], 1);

    EXPECT_EQ(loadRoutesFrom(GetParam().text), GetParam().message);
    expectRoutes({});
}

// Each message names the route and what was being read. "1 1.5 ..." reads 1 as the count and 1 as
// route 0's number, stopping at the dot, so ".5" fails as the count of route 1. A huge count is
// accepted and fails only when the numbers run out.
INSTANTIATE_TEST_SUITE_P(TownModel, BrokenRouteFiles,
    ::testing::Values(BrokenRouteFile {"EmptyFile", "",
                          "mars.dat: file ends early while reading the count of route 0\n"},
        BrokenRouteFile {"FewerThanSixRoutes", "1 1\n2 3 4\n0\n",
            "mars.dat: file ends early while reading the count of route 3\n"},
        BrokenRouteFile {"RouteEndsEarly", "1 1\n3 3 4",
            "mars.dat: file ends early while reading number 3 of 3 of route 1\n"},
        BrokenRouteFile {"HugeCountWithoutNumbers", "2147483647 1 2",
            "mars.dat: file ends early while reading number 3 of 2147483647 of route 0\n"},
        BrokenRouteFile {"WordForANumber", "2 1 two",
            "mars.dat: not a number while reading number 2 of 2 of route 0\n"},
        BrokenRouteFile {"DecimalFraction", "1 1.5 0 0 0 0 0",
            "mars.dat: not a number while reading the count of route 1\n"},
        BrokenRouteFile {"BeyondInt32", "1 4294967301 0 0 0 0 0",
            "mars.dat: number out of range while reading number 1 of 1 of route 0\n"}),
    rowName);

TEST(RouteReader, MissingFileIsReportedAndLeavesNoRoutes)
{
    resetRecords();
    ScratchFolder folder;
    folder.enter();
    // The scratch folder is fresh and holds no mars.dat.
    EXPECT_EQ(messagesOf([&] { loadRoutes(); }), "file not found mars.dat\n");
    expectRoutes({});

    // A folder of that name cannot be opened as the route file either.
    std::filesystem::create_directory("mars.dat");
    EXPECT_EQ(messagesOf([&] { loadRoutes(); }), "file not found mars.dat\n");
    expectRoutes({});
}

// Valid numbers are 0 to 72. A bad number is reported once per route: route 0's second 73 adds
// nothing, but route 2 reports 73 again. The order follows the routes and then first appearance.
TEST(RouteReader, EntriesNamingNoSegmentAreReportedOnceEach)
{
    TownScene scene;
    scene.segments.resize(73);
    scene.segmentCount = 73;
    RouteTable routes;
    routes.routeSegments[0] = {0, 72, 73, -1, 73, 5};
    routes.routeSegments[2] = {73, 100000};
    routes.routeSegments[5] = {1, 2, 3};
    // Counts are set to match the lists, as the reader leaves them.
    for (int r = 0; r < routeCountInTable; ++r)
        routes.routeCounts[r] = static_cast<int32_t>(routes.routeSegments[r].size());

    EXPECT_EQ(messagesOf([&] { reportInvalidRouteSegments(scene, routes); }),
        "route 0 names road segment 73, which the drawing does not have: it is left out\n"
        "route 0 names road segment -1, which the drawing does not have: it is left out\n"
        "route 2 names road segment 73, which the drawing does not have: it is left out\n"
        "route 2 names road segment 100000, which the drawing does not have: it is left out\n");
}

TEST(RouteReader, WithoutADrawingEveryEntryIsReported)
{
    RouteTable routes;
    routes.routeSegments[3] = {0, 1};
    routes.routeCounts[3] = 2;
    // An empty scene has no roads, so even 0 is reported.
    EXPECT_EQ(messagesOf([&] { reportInvalidRouteSegments(TownScene {}, routes); }),
        "route 3 names road segment 0, which the drawing does not have: it is left out\n"
        "route 3 names road segment 1, which the drawing does not have: it is left out\n");
}

}  // namespace
