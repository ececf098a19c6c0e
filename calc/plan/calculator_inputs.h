#pragma once
// The calculator's inputs as one document, without a window: the field
// texts and check states of the input form (by the field table), whether
// the bus count is the program's proposal or given, where the mileage came
// from, and the bus-count guard of "Рассчитать". The input form shows it
// and the side windows change it through it.

#include "cost_model.h"

#include <cstdint>
#include <string>

// --- The proposed-or-given rule of the bus count. ---

// Students and seats propose the bus count anew when either is typed.
bool ProposesBusCount(std::string CostInputs::*typed);

// Whether the bus count is given after field `typed` is typed: students or
// seats make it the proposal again, a count typed is given, and any other
// field leaves it as it was (`givenBefore`).
bool BusCountGivenAfter(std::string CostInputs::*typed, bool givenBefore);

// Puts the bus count in use into `inputs`: the text as it stands when
// given, else the count proposed from students and seats. Returns the
// proposal's conversion error, the count left as it was; empty otherwise.
std::string PutBusCountInUse(CostInputs& inputs, bool busCountGiven);

// --- Where the mileage came from. ---

enum class MileageSource {
    Typed,   // typed into the form, or its default text
    Routes,  // worked out from the routes with MileageOrigin::BusCount buses
};

struct MileageOrigin {
    MileageSource Source = MileageSource::Typed;
    int64_t BusCount = 0;  // for Routes: the buses on the routes it was worked out for
};

// Whether the mileage of `origin` was worked out for the bus count text
// `busCount`: then a changed bus count leaves nothing to redo.
bool MileageFitsBusCount(const MileageOrigin& origin, const std::string& busCount);

// --- The document. ---

class CalculatorInputs {
public:
    // The form as it opens: the default texts and check states, the bus
    // count proposed from them, the mileage typed.
    CalculatorInputs();

    const CostInputs& Inputs() const { return Inputs_; }
    bool BusCountGiven() const { return BusCountGiven_; }
    const MileageOrigin& Mileage() const { return Mileage_; }
    const BusCountGuard& Guard() const { return Guard_; }

    // A field's text as the user types it. A text equal to the field's
    // changes nothing. Students or seats propose the bus count anew; a
    // typed mileage is typed. Returns the proposal's conversion error (the
    // count stays as it was); empty otherwise.
    std::string Type(std::string CostInputs::*member, const std::string& text);
    void Check(bool CostInputs::*member, bool checked);

    // The bus count proposed from students and seats as they stand, as on
    // opening the form; the error as Type's.
    std::string ProposeBusCount();

    // The mileage and bus count worked out from the routes (the route
    // planner's "В форму"): the mileage's text, and the count's unless its
    // text already reads as `busCount`.
    void PutRouteMileage(const std::string& mileageText, int64_t busCount);

    // Every text and check state at once (the variants window's "В форму"):
    // the bus count given or the proposal as `busCountGiven` says, the
    // mileage typed.
    void PutInputs(const CostInputs& inputs, bool busCountGiven);

    // Sets the guard from the bus count as it stands (InitGuard): the
    // conversion error, or empty.
    std::string InitGuard();

    // "Рассчитать": the model on the inputs with the guard, which warns of
    // a changed bus count once, except when the mileage was worked out from
    // the routes for the count in use.
    CalcResult Calculate();

private:
    CostInputs Inputs_;
    bool BusCountGiven_ = false;
    MileageOrigin Mileage_;
    // One guard for the program's lifetime, kept with the inputs it guards.
    BusCountGuard Guard_;
};
