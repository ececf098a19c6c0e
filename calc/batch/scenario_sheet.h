#pragma once
// The scenarios as an Excel workbook (.xlsx), for the people who receive the
// figures: a sheet of scenarios under the forms' captions, money and clock
// cells formatted as such, and a sheet of the inputs with the month's cost by
// part. Plain C++ over libxlsxwriter, so the batch layer stays free of Qt.

#include "report_data.h"
#include "sweep.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view XlsxSuffix = ".xlsx";

// A sheet holds this many rows, the header's included.
inline constexpr int64_t MaxSheetScenarios = 1'048'575;

// The file that a write to `path` replaces: a symbolic link followed to its
// end, so that the link stays and its target is written.
std::string ResolvedOutputPath(const std::string& path);

// What the inputs sheet shows besides the scenarios: every input as given
// (a swept field's text is its sweep), and the cost by part of the inputs
// as given when that calculation is done.
struct SheetInputs {
    std::vector<ReportInputLine> Inputs;
    std::vector<std::string> SweepTexts;  // per axis: "FROM..TO[/STEP]"
    const CostReport* Base = nullptr;     // nullptr: not done
};

// A workbook being written. Rows go out as they come, so memory stays flat
// whatever the sweep's size; the file appears only when Finish succeeds.
class ScenarioWorkbook {
public:
    ~ScenarioWorkbook();
    ScenarioWorkbook(const ScenarioWorkbook&) = delete;
    ScenarioWorkbook& operator=(const ScenarioWorkbook&) = delete;

    // Starts the workbook for the grid's swept fields; nullptr with `error`
    // set to one line when the file cannot be written.
    static std::unique_ptr<ScenarioWorkbook> Start(
        const std::string& path, const SweepGrid& grid, std::string& error);

    void Add(const Scenario& scenario);

    // Writes the inputs sheet and the file. Returns an empty string on
    // success, or one line that says what failed; then no file is left and
    // any earlier file of that name stays as it was.
    std::string Finish(const SheetInputs& inputs);

private:
    struct State;
    explicit ScenarioWorkbook(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
