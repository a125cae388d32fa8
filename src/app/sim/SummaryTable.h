#pragma once
// The summary of a simulation as a table of sections, kept apart from how it
// is shown, so that the plain-text table on stdout and the HTML page show the
// very same figures.

#include <string>
#include <vector>

#include "app/sim/SimulationTotals.h"

namespace isle::sim {

struct TableSection {
    std::string title;
    std::vector<std::string> header;             // empty: rows without column names
    std::vector<std::vector<std::string>> rows;  // the first cell names the row
    std::vector<std::string> notes;              // sentences under the rows
};

std::vector<TableSection> SummaryTable(const SimulationTotals& totals);

// "62.5" (one decimal), or "-" when there is nothing to divide by.
std::string Percent(double part, double whole);

}  // namespace isle::sim
