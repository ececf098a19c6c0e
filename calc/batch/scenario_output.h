#pragma once
// A sweep's scenarios as they are computed, written one line each: CSV
// (RFC 4180), JSON Lines, or an aligned text table. Nothing is kept but
// the line being written.

#include "route_buses.h"
#include "sweep.h"

#include <cstdio>
#include <string>
#include <vector>

enum class SweepFormat { Table, Csv, JsonLines };

struct ScenarioWriter {
    SweepFormat Format = SweepFormat::Table;
    std::vector<const InputField*> Swept;
    bool Named = false;               // rows of variants: the name first, no swept texts
    std::vector<std::size_t> Widths;  // the table's columns, in characters
    std::string Line;                 // reused for every row
    std::string Scratch;              // reused for a computed cell
    RememberedNumberTexts Numbers;    // the CSV's and JSON Lines' numbers
    // The routes that gave every scenario its mileage, if they did: each
    // JSON line carries them, with each route's timetable for that
    // scenario's inputs, as the single run's object does.
    const RoutePlan* Routes = nullptr;
};

// Prepares the writer for the grid's swept fields and writes the header
// (none for JSON Lines).
ScenarioWriter StartScenarioOutput(const SweepGrid& grid, SweepFormat format, std::FILE* out);

// The same for rows of variants with these names: the name's column
// ("variant") first; a JSON line is the single run's object with the name
// added as its last member, "Variant".
ScenarioWriter StartVariantOutput(
    const std::vector<std::string>& names, SweepFormat format, std::FILE* out);

void WriteScenario(ScenarioWriter& writer, const Scenario& scenario, std::FILE* out);

// The scenario's line appended to the writer's Line, for a writer that
// gathers a block of lines before they are written.
void AppendScenario(ScenarioWriter& writer, const Scenario& scenario);
