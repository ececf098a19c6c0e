#pragma once
// The scenarios as an Excel workbook (.xlsx), for the people who receive the
// figures: a sheet of scenarios under the forms' captions, money and clock
// cells formatted as such, and a sheet of the inputs with the month's cost by
// part. Plain C++ over libxlsxwriter, so the batch layer stays free of Qt.

#include "output_file.h"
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

// The one line of a spreadsheet that cannot be written.
std::string SheetWriteFault(const std::string& path, const std::string& reason);

// What the inputs sheet shows besides the scenarios: every input as given
// (a swept field's text is its sweep), and the cost by part of the inputs
// as given when that calculation is done.
struct SheetInputs {
    std::vector<ReportInputLine> Inputs;
    std::vector<std::string> SweepTexts;  // per axis: "FROM..TO[/STEP]"
    std::string MileageFormula;           // as ReportData's, under the mileage
    const CostReport* Base = nullptr;     // nullptr: not done
    // Each route's timetable on a sheet of its own, when the routes gave
    // the mileage; empty: no such sheet.
    std::vector<RouteTimetable> RouteTimetables;
};

// One variant's inputs as given, a column of the inputs sheet of a set of
// variants.
struct SheetVariant {
    std::string Name;
    std::vector<ReportInputLine> Inputs;  // in the field table's order
    std::string MileageFormula;           // when its routes gave the mileage
};

// A workbook being written into an output of the batch's run. Rows go out
// as they come, so memory stays flat whatever the sweep's size; the run
// commits the file.
class ScenarioWorkbook {
public:
    ~ScenarioWorkbook();
    ScenarioWorkbook(const ScenarioWorkbook&) = delete;
    ScenarioWorkbook& operator=(const ScenarioWorkbook&) = delete;

    // Starts the workbook for the grid's swept fields in `file`, which is
    // open; nullptr with `error` set to one line when it cannot be.
    static std::unique_ptr<ScenarioWorkbook> Start(
        OutputFile& file, const SweepGrid& grid, std::string& error);
    // The same for rows of variants: the variant's name first.
    static std::unique_ptr<ScenarioWorkbook> StartVariants(OutputFile& file, std::string& error);

    void Add(const Scenario& scenario);

    // Writes the inputs sheet and the workbook into its file. Returns an
    // empty string on success, or one line that says what failed; then the
    // file has failed and is not committed.
    std::string Finish(const SheetInputs& inputs);
    // The same for a set of variants: the inputs sheet holds a column of
    // texts for each variant.
    std::string FinishVariants(const std::vector<SheetVariant>& variants);

private:
    static std::unique_ptr<ScenarioWorkbook> StartWith(OutputFile& file,
        const std::vector<const InputField*>& swept, bool named, std::string& error);
    std::string Failed(const std::string& reason);
    struct State;
    explicit ScenarioWorkbook(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
