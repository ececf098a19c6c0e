// The calculator's inputs document, table by table: the bus count proposed
// or given as fields are typed, the same rule for a computation, the
// planner's mileage carried in, and the guard told where the mileage came
// from. The form starts at 450 students and 50 seats: 9 buses.

#include "calculator_inputs.h"
#include "model_messages.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tablerows::operator<<;

using Field = std::string CostInputs::*;

// One thing done to the document.
struct Step {
    enum Kind { type, routes, whole, calculate } kind;
    Field field = nullptr;  // type
    // type: the field's text; routes: the mileage; whole: the bus count
    const char* text = "";
    int64_t busCount = 0;  // routes: the buses on the routes
    bool given = false;    // whole: the bus count is given
};

Step Typed(Field field, const char* text)
{
    return {Step::type, field, text};
}

Step FromRoutes(const char* mileage, int64_t busCount)
{
    return {Step::routes, nullptr, mileage, busCount};
}

// Every input at once (a variant into the form): the inputs as they stand
// with the bus count `busCount`.
Step Whole(const char* busCount, bool given)
{
    return {Step::whole, nullptr, busCount, 0, given};
}

const Step kCalculated {Step::calculate};

// The last step's error, if it is a typing that gives one.
std::string RunSteps(CalculatorInputs& inputs, const std::vector<Step>& steps)
{
    std::string error;
    for (const Step& step : steps) {
        error.clear();
        switch (step.kind) {
        case Step::type:
            error = inputs.Type(step.field, step.text);
            break;
        case Step::routes:
            inputs.PutRouteMileage(step.text, step.busCount);
            break;
        case Step::whole: {
            CostInputs whole = inputs.Inputs();
            whole.BusCount = step.text;
            inputs.PutInputs(whole, step.given);
            break;
        }
        case Step::calculate:
            EXPECT_EQ(inputs.Calculate().Outcome, CalcOutcome::Done);
            break;
        }
    }
    return error;
}

// --- Proposed or given, as the form's fields are typed. ---

struct TypingRow {
    const char* name;
    std::vector<Step> steps;
    const char* busCount;
    bool given;
    std::string error;  // of the last step
};

const TypingRow kTypingRows[] = {
    {"TheFormAsItOpens", {}, "9", false, ""},
    {"StudentsPropose", {Typed(&CostInputs::Students, "476")}, "10", false, ""},
    {"ACountTypedIsGiven", {Typed(&CostInputs::BusCount, "7")}, "7", true, ""},
    {"StudentsOverATypedCountProposeAnew",
        {Typed(&CostInputs::BusCount, "7"), Typed(&CostInputs::Students, "500")}, "10", false, ""},
    {"SeatsOverATypedCountProposeAnew",
        {Typed(&CostInputs::BusCount, "7"), Typed(&CostInputs::BusCapacity, "45")}, "10", false,
        ""},
    {"AnotherFieldKeepsATypedCount",
        {Typed(&CostInputs::BusCount, "7"), Typed(&CostInputs::FuelPrice, "30")}, "7", true, ""},
    {"AnotherFieldKeepsTheProposal",
        {Typed(&CostInputs::Students, "476"), Typed(&CostInputs::FuelPrice, "30")}, "10", false,
        ""},
    {"NoStudentsNoCount", {Typed(&CostInputs::Students, "")}, "-", false, ""},
    {"StudentsThatDoNotReadKeepTheCount", {Typed(&CostInputs::Students, "45x")}, "9", false,
        NotValidIntegerMessage("45x")},
    {"SeatsBeyond32BitsKeepTheCount", {Typed(&CostInputs::BusCapacity, "2147483648")}, "9", false,
        NotValidIntegerMessage("2147483648")},
    // The form writes the proposal into the count's field: that is no typing.
    {"TheTextTheCountHasAlready", {Typed(&CostInputs::BusCount, "9")}, "9", false, ""},
    {"TheRoutesCountIsGiven", {FromRoutes("80,5", 11)}, "11", true, ""},
    {"AWholeSetWithAGivenCount", {Whole("12", true)}, "12", true, ""},
    {"AWholeSetWithAProposalOverAGivenCount",
        {Typed(&CostInputs::BusCount, "7"), Whole("9", false)}, "9", false, ""},
};

class TypingTest : public testing::TestWithParam<TypingRow> {};

TEST_P(TypingTest, ProposesOrKeepsTheBusCount)
{
    const TypingRow& row = GetParam();
    CalculatorInputs inputs;
    EXPECT_EQ(RunSteps(inputs, row.steps), row.error);
    EXPECT_EQ(inputs.Inputs().BusCount, row.busCount);
    EXPECT_EQ(inputs.BusCountGiven(), row.given);
}

INSTANTIATE_TEST_SUITE_P(Form, TypingTest, testing::ValuesIn(kTypingRows), rowName);

// --- The same rule for a computation (a sweep's, a variant's). ---

struct InUseRow {
    const char* name;
    const char* students;
    bool given;
    const char* busCount;
    std::string error;
};

const InUseRow kInUseRows[] = {
    {"GivenAsItStands", "476", true, "7", ""},
    {"Proposed", "476", false, "10", ""},
    {"AGivenCountIsNotReadHere", "476", true, "x", ""},
    {"AProposalThatFailsKeepsTheText", "2147483648", false, "7",
        NotValidIntegerMessage("2147483648")},
};

class InUseTest : public testing::TestWithParam<InUseRow> {};

TEST_P(InUseTest, PutsTheCountInUse)
{
    const InUseRow& row = GetParam();
    CostInputs inputs;
    inputs.Students = row.students;
    inputs.BusCount = row.given ? row.busCount : "7";
    EXPECT_EQ(PutBusCountInUse(inputs, row.given), row.error);
    EXPECT_EQ(inputs.BusCount, row.busCount);
}

INSTANTIATE_TEST_SUITE_P(Computation, InUseTest, testing::ValuesIn(kInUseRows), rowName);

// --- The planner's "В форму": its mileage and count into the fields. ---

struct RouteMileageRow {
    const char* name;
    const char* countBefore;
    int64_t routesCount;
    const char* countAfter;
};

const RouteMileageRow kRouteMileageRows[] = {
    {"TheRoutesCountReplacesAnother", "9", 11, "11"},
    {"ACountThatReadsAsTheRoutesKeepsItsText", "09", 9, "09"},
    {"ACountThatDoesNotReadIsReplaced", "-", 3, "3"},
};

class RouteMileageTest : public testing::TestWithParam<RouteMileageRow> {};

TEST_P(RouteMileageTest, FillsMileageAndCount)
{
    const RouteMileageRow& row = GetParam();
    CalculatorInputs inputs;
    inputs.Type(&CostInputs::BusCount, row.countBefore);
    inputs.PutRouteMileage("80,5", row.routesCount);
    EXPECT_EQ(inputs.Inputs().MileageAll, "80,5");
    EXPECT_EQ(inputs.Inputs().BusCount, row.countAfter);
    EXPECT_EQ(inputs.Mileage().Source, MileageSource::Routes);
    EXPECT_EQ(inputs.Mileage().BusCount, row.routesCount);
}

INSTANTIATE_TEST_SUITE_P(Planner, RouteMileageTest, testing::ValuesIn(kRouteMileageRows), rowName);

// --- The guard, told where the mileage came from: "Рассчитать" after the
// steps, the guard set as the form sets it on opening (9 buses). ---

struct GuardRow {
    const char* name;
    std::vector<Step> steps;
    CalcOutcome outcome;
};

const GuardRow kGuardRows[] = {
    {"TheCountAsItWas", {}, CalcOutcome::Done},
    {"ACountTypedBesideATypedMileage", {Typed(&CostInputs::BusCount, "10")},
        CalcOutcome::BusCountChanged},
    {"PlannersMileageForItsOwnCount", {FromRoutes("80,5", 10)}, CalcOutcome::Done},
    {"PlannersMileageForTheCountAsItWas", {FromRoutes("80,5", 9)}, CalcOutcome::Done},
    {"PlannersMileageACountTypedAfter",
        {FromRoutes("80,5", 10), Typed(&CostInputs::BusCount, "11")}, CalcOutcome::BusCountChanged},
    {"PlannersMileageTheCountTypedBackToTheRoutes",
        {FromRoutes("80,5", 10), Typed(&CostInputs::BusCount, "11"),
            Typed(&CostInputs::BusCount, "10")},
        CalcOutcome::Done},
    {"PlannersMileageAMileageTypedAfter",
        {FromRoutes("80,5", 10), Typed(&CostInputs::MileageAll, "90")},
        CalcOutcome::BusCountChanged},
    // A variant put in brings its mileage as typed, then the routes' own.
    {"PlannersMileageUnderAWholeSet", {FromRoutes("80,5", 10), Whole("10", true)},
        CalcOutcome::BusCountChanged},
    {"AWholeSetThenItsRoutesMileage", {Whole("10", true), FromRoutes("80,5", 10)},
        CalcOutcome::Done},
    {"PlannersMileageStudentsProposeAnotherCount",
        {FromRoutes("80,5", 10), Typed(&CostInputs::Students, "600")},
        CalcOutcome::BusCountChanged},
    // Once computed, the count is the guard's: changing it warns again.
    {"PlannersMileageComputedThenACountTyped",
        {FromRoutes("80,5", 10), kCalculated, Typed(&CostInputs::BusCount, "11")},
        CalcOutcome::BusCountChanged},
};

class GuardTest : public testing::TestWithParam<GuardRow> {};

TEST_P(GuardTest, WarnsOnlyOfAMileageForAnotherCount)
{
    const GuardRow& row = GetParam();
    CalculatorInputs inputs;
    ASSERT_EQ(inputs.InitGuard(), "");
    RunSteps(inputs, row.steps);
    const CalcResult result = inputs.Calculate();
    EXPECT_EQ(result.Outcome, row.outcome) << result.Message;
    if (row.outcome == CalcOutcome::BusCountChanged) {
        EXPECT_EQ(result.Message, kBusCountChangedMessage);
        // Warned once: the next press computes.
        EXPECT_EQ(inputs.Calculate().Outcome, CalcOutcome::Done);
    }
}

INSTANTIATE_TEST_SUITE_P(Form, GuardTest, testing::ValuesIn(kGuardRows), rowName);

}  // namespace
