// The calculator's inputs: the proposed-or-given rule, the mileage's
// origin and the guard told of it.

#include "calculator_inputs.h"

#include "number_text.h"

bool ProposesBusCount(std::string CostInputs::*typed)
{
    return typed == &CostInputs::Students || typed == &CostInputs::BusCapacity;
}

bool BusCountGivenAfter(std::string CostInputs::*typed, bool givenBefore)
{
    if (typed == &CostInputs::BusCount)
        return true;
    return ProposesBusCount(typed) ? false : givenBefore;
}

std::string PutBusCountInUse(CostInputs& inputs, bool busCountGiven)
{
    if (busCountGiven)
        return {};
    TextResult proposal = ::ProposeBusCount(inputs.Students, inputs.BusCapacity);
    if (!proposal.Ok())
        return std::move(proposal.Error);
    inputs.BusCount = std::move(proposal.Text);
    return {};
}

bool MileageFitsBusCount(const MileageOrigin& origin, const std::string& busCount)
{
    if (origin.Source != MileageSource::Routes)
        return false;
    const Reading<int32_t> count = ReadInteger(busCount);
    return count.Ok() && count.Value == origin.BusCount;
}

CalculatorInputs::CalculatorInputs()
{
    // The field table's students and seats always propose a count.
    PutBusCountInUse(Inputs_, BusCountGiven_);
}

std::string CalculatorInputs::Type(std::string CostInputs::*member, const std::string& text)
{
    if (Inputs_.*member == text)
        return {};
    Inputs_.*member = text;
    if (member == &CostInputs::MileageAll)
        Mileage_ = {};
    BusCountGiven_ = BusCountGivenAfter(member, BusCountGiven_);
    return ProposesBusCount(member) ? PutBusCountInUse(Inputs_, BusCountGiven_) : std::string();
}

void CalculatorInputs::Check(bool CostInputs::*member, bool checked)
{
    Inputs_.*member = checked;
}

std::string CalculatorInputs::ProposeBusCount()
{
    BusCountGiven_ = false;
    return PutBusCountInUse(Inputs_, BusCountGiven_);
}

void CalculatorInputs::PutRouteMileage(const std::string& mileageText, int64_t busCount)
{
    Inputs_.MileageAll = mileageText;
    // A count that reads as the routes' keeps its own text ("09" stays).
    const Reading<int32_t> count = ReadInteger(Inputs_.BusCount);
    if (!count.Ok() || count.Value != busCount) {
        Inputs_.BusCount = std::to_string(busCount);
        BusCountGiven_ = true;
    }
    Mileage_ = {MileageSource::Routes, busCount};
}

void CalculatorInputs::PutInputs(const CostInputs& inputs, bool busCountGiven)
{
    Inputs_ = inputs;
    BusCountGiven_ = busCountGiven;
    Mileage_ = {};
}

std::string CalculatorInputs::InitGuard()
{
    return ::InitGuard(Guard_, Inputs_.BusCount);
}

CalcResult CalculatorInputs::Calculate()
{
    // The guard asks the user to redo the mileage for a changed count; one
    // just worked out from the routes for this count needs no redoing.
    if (MileageFitsBusCount(Mileage_, Inputs_.BusCount))
        Guard_.LastBusCount = ReadInteger(Inputs_.BusCount).Value;
    return ::Calculate(Inputs_, Guard_);
}
