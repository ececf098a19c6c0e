// `routemap --propose` and `routemap --cvrplib`, run as processes in
// scratch folders holding the shipped town.

#include "town_check.h"
#include "town_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tablerows::operator<<;

// Stops on road ends of the shipped town that routes can serve: 70
// students, two buses of 50 seats.
const std::string shippedStops = "node;students\n12;30\n20;25\n# a third\n33;15\n";

// Hands the words to runProgram with the routemap binary built as ROUTEMAP_PROGRAM, so every test
// here gets the exit status, standard output and standard error of one whole process run in the
// current folder.
ProgramRun routemap(const std::vector<std::string>& words)
{
    return runProgram(ROUTEMAP_PROGRAM, words);
}

// Six lines of mars.dat, a line per route, and how proven it is.
const std::regex proposalOutput(
    "((\\d+)( \\d+)*\n){6}(route [0-5]: \\d+ buses, \\d+ students, \\d+\\.\\d{3} km\n)+"
    "(optimal|best found, gap \\d+\\.\\d\\d %)\n");

// Runs a proposal without --write. It checks, in order: exit 0 with nothing on standard error, the
// output's shape, a proof of optimality, the bus and student totals, an unchanged folder and
// mars.dat, and that the printed route lines pass the town checker against town.fig.
TEST(RoutemapPropose, PrintsRoutesThatCheckCleanAndWritesNothing)
{
    ShippedTownFolder folder;
    writeText("stops.csv", shippedStops);
    const std::vector<std::string> before = folder.names();
    const std::string routesBefore = readText("mars.dat");
    const ProgramRun run = routemap({"--propose", "stops.csv"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(std::regex_match(run.out, proposalOutput)) << run.out;
    // Only the "optimal" form of the last line is accepted here, not the "best found, gap" form
    // that proposalOutput also allows.
    EXPECT_NE(run.out.find("optimal\n"), std::string::npos) << run.out;
    // Every student on a bus, and no more buses than 70 students need.
    int buses = 0;
    int students = 0;
    // Captures each route line's bus and student counts so they can be summed. With shippedStops
    // the line starting with '#' must be skipped: 30 + 25 + 15 = 70 students, and 70 students at
    // 50 seats a bus need ceil(70 / 50) = 2 buses.
    const std::regex routeLine("route \\d: (\\d+) buses, (\\d+) students");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), routeLine);
         it != std::sregex_iterator(); ++it) {
        buses += std::stoi((*it)[1]);
        students += std::stoi((*it)[2]);
    }
    EXPECT_EQ(buses, 2);
    EXPECT_EQ(students, 70);
    // Both are compared with what was taken before the run: without --write the program may
    // create, remove or change nothing in the folder.
    EXPECT_EQ(folder.names(), before);
    EXPECT_EQ(readText("mars.dat"), routesBefore);
    // The six printed lines as the route file pass the checker.
    const std::vector<std::string> printed = lines(run.out);
    std::string routes;
    // By proposalOutput, the first six output lines are the route file itself, one node list per
    // line, and the route summaries follow them.
    for (std::size_t i = 0; i < 6; ++i)
        routes += printed[i] + "\n";
    const TownCheckReport report = checkTown(readText("town.fig"), routes);
    EXPECT_TRUE(report.clean) << testing::PrintToString(report.lines);
}

TEST(RoutemapPropose, WriteWritesThePrintedRoutes)
{
    ShippedTownFolder folder;
    writeText("stops.csv", shippedStops);
    // With --write, mars.dat must afterwards hold exactly the six printed lines. A smaller
    // --bus-capacity of 30 changes the problem, so this is not simply the first test's file
    // written out.
    const ProgramRun run = routemap({"--propose", "stops.csv", "--write", "--bus-capacity", "30"});
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> printed = lines(run.out);
    std::string routes;
    for (std::size_t i = 0; i < 6; ++i)
        routes += printed[i] + "\n";
    EXPECT_EQ(readText("mars.dat"), routes);
    // A separate --check run in the same folder must exit 0 on the file that was just written.
    EXPECT_EQ(runProgram(ROUTEMAP_PROGRAM, {"--check"}).status, 0);
}

// One refusal: name becomes the test's name through rowName; stops is written to stops.csv;
// options are added after --propose stops.csv --write; status and out are the exact exit code and
// standard output expected.
struct RefusalCase {
    const char* name;
    std::string stops;
    std::vector<std::string> options;
    int status;
    std::string out;
};

class RoutemapProposeRefuses : public testing::TestWithParam<RefusalCase> {};

// Each case passes --write, so the test shows that a refusal writes nothing even when writing was
// asked for.
TEST_P(RoutemapProposeRefuses, WithOneLineEachAndWritesNothing)
{
    ShippedTownFolder folder;
    writeText("stops.csv", GetParam().stops);
    const std::vector<std::string> before = folder.names();
    const std::string routesBefore = readText("mars.dat");
    std::vector<std::string> words {"--propose", "stops.csv", "--write"};
    words.insert(words.end(), GetParam().options.begin(), GetParam().options.end());
    const ProgramRun run = routemap(words);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(folder.names(), before);
    EXPECT_EQ(readText("mars.dat"), routesBefore);
}

// Status 2 is for faults in the stops file, one line each with file and line, and every fault is
// listed. Status 1 is for a fleet that cannot carry the stops. FleetTooSmall: 70 students need 2
// buses of 50 seats and the fleet has 1. StopOverFleet: 120 students at one stop exceed 2 × 50 =
// 100 seats.
INSTANTIATE_TEST_SUITE_P(Cases, RoutemapProposeRefuses,
    testing::Values(RefusalCase {"FaultsOfTheStopsFile", "12;30\n12;5\nx;1\n", {}, 2,
                        "stops.csv:2: node 12 was given on line 1 already\n"
                        "stops.csv:3: node 'x' is not a whole number\n"},
        RefusalCase {"FleetTooSmall", shippedStops, {"--buses", "1"}, 1,
            "the stops need 2 buses of 50 seats; the fleet has 1\n"},
        RefusalCase {"StopOverFleet", "12;30\n20;120\n", {"--buses", "2"}, 1,
            "stop 20 has 120 students, more than the fleet of 2 buses of 50 seats holds\n"}),
    rowName);

// A stops file that cannot be opened gives status 1 and one line naming the file with the system's
// error text.
TEST(RoutemapPropose, MissingStopsFileIsNamed)
{
    ShippedTownFolder folder;
    const ProgramRun run = routemap({"--propose", "none.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "cannot read none.csv: No such file or directory\n");
}

// Four customers on the corners of a square, two a vehicle: two tours.
const std::string squareInstance = "NAME : square\nTYPE : CVRP\nDIMENSION : 5\n"
                                   "EDGE_WEIGHT_TYPE : EUC_2D\nCAPACITY : 2\n"
                                   "NODE_COORD_SECTION\n1 0 0\n2 0 30\n3 40 30\n4 40 0\n5 0 -30\n"
                                   "DEMAND_SECTION\n1 0\n2 1\n3 1\n4 1\n5 1\n"
                                   "DEPOT_SECTION\n1\n-1\nEOF\n";

// Uses a plain scratch folder without the town, so it shows that --cvrplib needs no town files.
// The depot is node 1 at (0, 0) and four customers have demand 1 each against a capacity of 2, so
// two tours are needed. The folder must hold only the instance afterwards.
TEST(RoutemapCvrplib, PrintsTheSolutionInCvrplibsFormat)
{
    ScratchFolder folder;
    folder.enter();
    writeText("square.vrp", squareInstance);
    const ProgramRun run = routemap({"--cvrplib", "square.vrp"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::regex_match(
        run.out, std::regex("Route #1: \\d( \\d)*\nRoute #2: \\d( \\d)*\nCost \\d+\noptimal\n")))
        << run.out;
    EXPECT_EQ(folder.names(), std::vector<std::string> {"square.vrp"});
}

// Only TYPE CVRP is accepted. A TSP instance gives exit 2 and a fault naming the file and the line
// of the TYPE entry.
TEST(RoutemapCvrplib, FaultOfTheFileExitsTwo)
{
    ScratchFolder folder;
    folder.enter();
    writeText("bad.vrp", "NAME : bad\nTYPE : TSP\n");
    const ProgramRun run = routemap({"--cvrplib", "bad.vrp"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "bad.vrp:2: TYPE TSP is not CVRP\n");
}

}  // namespace
