#pragma once
// The summary sections as plain text for a terminal or a log: a title, then
// the rows in aligned columns (names left, figures right), then the notes.

#include <string>
#include <vector>

#include "app/sim/SummaryTable.h"

namespace isle::sim {

std::string TextTable(const std::vector<TableSection>& sections);

}  // namespace isle::sim
