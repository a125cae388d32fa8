/*
 * Builds a whole HTML page as one string from the totals of a simulation. HtmlReport writes the
 * head with its inline style, then the bar charts, the map and the summary tables, in that order.
 * The bar builders turn counts by name into labelled, coloured bars for SvgBarChart, while
 * HtmlTable turns the sections from SummaryTable into markup. RoundLengthBars sorts durations into
 * bins and returns the bin width along with the bars. No state is kept between calls.
 */
#include "app/sim/HtmlReport.h"

#include <algorithm>
#include <cmath>

#include "app/sim/Strategies.h"
#include "app/sim/SummaryTable.h"
#include "app/sim/Svg.h"

namespace isle::sim {
namespace {

// One colour per strategy and per cause throughout the page.
std::string StrategyColour(const std::string& s) {
    if (s == "Challenger") return "#e15759";
    if (s == "Camper") return "#76b7b2";
    if (s == "Farmer") return "#59a14f";
    if (s == "Fighter") return "#f28e2b";
    if (s == kPlayerStrategy) return "#4e79a7";
    // A strategy not named above gets this grey, so two such bars differ by their labels alone.
    return "#8c8c8c";
}

std::string CauseColour(const std::string& c) {
    if (c == "shove") return "#f28e2b";
    if (c == "arrow") return "#b07aa1";
    if (c == "bee") return "#edc948";
    if (c == "bear") return "#9c755f";
    // Taken by "none" and by a cause not listed above.
    return "#bab0ac";
}

// Names come from the counts and from kKnownStrategies, so a known strategy that nobody counted
// still gets a bar of height 0. A strategy found in both is pushed twice, and one bar per strategy
// therefore rests on SortStrategies dropping repeats.
std::vector<Bar> StrategyBars(const std::map<std::string, int>& counts) {
    std::vector<std::string> order;
    for (const auto& [s, n] : counts) order.push_back(s);
    for (auto s : kKnownStrategies) order.emplace_back(s);
    SortStrategies(order);
    std::vector<Bar> bars;
    for (const std::string& s : order) {
        auto it = counts.find(s);
        bars.push_back({s, double(it != counts.end() ? it->second : 0), StrategyColour(s)});
    }
    return bars;
}

// The five usual causes come first in a fixed order, with 0 where nothing was counted, so that
// charts of different simulations line up. Other causes follow in the alphabetical order of the
// map.
std::vector<Bar> CauseBars(const std::map<std::string, int>& counts) {
    std::vector<std::string> order = {"shove", "arrow", "bee", "bear", "none"};
    for (const auto& [c, n] : counts)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    std::vector<Bar> bars;
    for (const std::string& c : order) {
        auto it = counts.find(c);
        bars.push_back({c, double(it != counts.end() ? it->second : 0), CauseColour(c)});
    }
    return bars;
}

// The text of titles, cells and notes goes through Escape, because a "<" or "&" in it would
// otherwise be read as markup. New text added here needs the same.
std::string HtmlTable(const TableSection& section) {
    std::string html = "<section class=\"table\"><h3>" + Escape(section.title) + "</h3>\n";
    // A section with neither header nor rows keeps its title and notes but gets no empty table
    // element.
    if (!section.header.empty() || !section.rows.empty()) {
        html += "<table>\n";
        if (!section.header.empty()) {
            html += "<tr>";
            for (const std::string& cell : section.header) html += "<th>" + Escape(cell) + "</th>";
            html += "</tr>\n";
        }
        for (const auto& row : section.rows) {
            html += "<tr>";
            // The first cell of a row names it, so it becomes a row header, which the style sheet
            // aligns left; the others are plain cells aligned right.
            for (size_t c = 0; c < row.size(); ++c)
                html += (c == 0 ? "<th scope=\"row\">" : "<td>") + Escape(row[c]) + (c == 0 ? "</th>" : "</td>");
            html += "</tr>\n";
        }
        html += "</table>\n";
    }
    for (const std::string& note : section.notes) html += "<p>" + Escape(note) + "</p>\n";
    return html + "</section>\n";
}

// These rules match class names written elsewhere, such as "tables" in HtmlReport and "legend
// note" in SvgRoundMap, so a class must be renamed in both places. The .note rule has to stay
// after .legend: both match the map's note with equal weight, and the later one sets it to 11px
// rather than 12px.
constexpr const char* kStyle = R"(
body { font-family: system-ui, sans-serif; color: #222; background: #fafafa; margin: 24px; max-width: 1240px; }
h1 { font-size: 22px; margin: 0 0 4px; }
h2 { font-size: 18px; margin: 28px 0 8px; border-bottom: 1px solid #ddd; padding-bottom: 4px; }
h3 { font-size: 14px; margin: 0 0 6px; }
.tables { display: flex; flex-wrap: wrap; gap: 16px; }
section.table { background: #fff; border: 1px solid #e3e3e3; border-radius: 6px; padding: 10px 14px; }
table { border-collapse: collapse; font-size: 13px; }
th, td { padding: 2px 10px 2px 0; text-align: right; font-variant-numeric: tabular-nums; }
th[scope=row], tr:first-child th:first-child { text-align: left; font-weight: normal; }
tr:first-child th { border-bottom: 1px solid #ccc; }
p { font-size: 13px; margin: 6px 0 0; color: #555; }
.charts { display: flex; flex-wrap: wrap; gap: 16px; }
svg { background: #fff; border: 1px solid #e3e3e3; border-radius: 6px; }
svg text { font-family: system-ui, sans-serif; fill: #333; }
svg .title { font-size: 14px; font-weight: 600; }
svg .tick, svg .label { font-size: 11px; }
svg .small { font-size: 9px; }
svg .value { font-size: 11px; fill: #555; }
svg .axis-title { font-size: 12px; fill: #555; }
svg .grid { stroke: #eee; }
svg .axis { stroke: #888; }
svg .legend { font-size: 12px; }
svg .note { fill: #666; font-size: 11px; }
)";

}  // namespace

RoundLengths RoundLengthBars(const SimulationTotals& t) {
    const double limit = t.setup.timeLimit;
    // 1, 2, 5, 10, 20, 50, ... until at most 20 bins fill the limit.
    double step = 1;
    // Each group of three values of i gives 2, 5 and 10 times a power of ten. A limit of 300 tries
    // 1, 2, 5 and 10 (still 30 bins) and stops at 20, which gives 15 bins.
    for (int i = 0; limit / step > 20; ++i)
        step = std::pow(10.0, i / 3 + 1) * (i % 3 == 0 ? 0.2 : i % 3 == 1 ? 0.5 : 1.0);
    // The small subtraction keeps a rounding error in the division from adding an empty bin. At
    // least one bin remains even for a limit of 0, which the clamp below relies on.
    const int bins = std::max(1, int(std::ceil(limit / step - 1e-9)));
    std::vector<Bar> bars;
    // The last label is cut at the limit: a limit of 25 has a step of 2 and 13 bins, the last one
    // reading 24 to 25.
    for (int i = 0; i < bins; ++i)
        bars.push_back({Num(i * step) + "\u2013" + Num(std::min(limit, (i + 1) * step)), 0, "#4e79a7"});
    for (double d : t.endedDurations) {
        // A round ending exactly at the limit still goes into the last bin.
        const int bin = std::clamp(int(std::floor(d / step)), 0, bins - 1);
        bars[size_t(bin)].value += 1;
    }
    // Timeouts come from the results, not from endedDurations, and must be added after the
    // binning, since the bins are addressed by their position in the vector. The totals are const,
    // hence count and at instead of the inserting [] operator.
    bars.push_back({"timeout", double(t.results.count(kTimeout) ? t.results.at(kTimeout) : 0), "#e15759"});
    return {step, bars};
}

std::string HtmlReport(const SimulationTotals& t, const std::optional<MapOfRound>& map) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Islefall simulation: " +
                       std::to_string(t.setup.rounds) + " rounds on level " + std::to_string(t.setup.level) +
                       "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
    html += "<h1>Islefall simulation: " + std::to_string(t.setup.rounds) + " rounds on level " +
            std::to_string(t.setup.level) + "</h1>\n";

    html += "<h2>Charts</h2>\n<div class=\"charts\">\n";
    const RoundLengths lengths = RoundLengthBars(t);
    html += SvgBarChart(lengths.bars, {"Round lengths",
                                       "seconds of play (red: no end within the limit)",
                                       "rounds"});
    html += SvgBarChart(CauseBars(t.fallsByCause), {"Falls by cause", "cause", "falls"});
    html += SvgBarChart(StrategyBars(t.fallsByStrategy), {"Falls by victim strategy", "strategy of the one who fell",
                                                          "falls"});
    html += SvgBarChart(StrategyBars(t.pushesByStrategy),
                        {"Pushes by pusher strategy", "strategy of the one to blame (shove or arrow)",
                         "figures pushed off"});
    html += "</div>\n";

    // An absent map means that the chosen round gave nothing to trace; a map that is present but
    // empty is a round whose lines held no cells or figures. The page says which of the two it
    // was.
    if (map) {
        html += "<h2>Round " + std::to_string(map->round) + " from above (seed " + std::to_string(map->seed) +
                (map->map.map.empty() ? std::string() : ", " + Escape(map->map.map)) + ")</h2>\n";
        if (map->map.cells.empty() && map->map.figures.empty())
            html += "<p>The round's lines had no island or figures to draw.</p>\n";
        else
            html += SvgRoundMap(map->map);
    } else {
        html += "<h2>Map</h2>\n<p>The round chosen for the map failed or never ran, so there is none.</p>\n";
    }

    html += "<h2>Summary</h2>\n<div class=\"tables\">\n";
    for (const TableSection& section : SummaryTable(t)) html += HtmlTable(section);
    html += "</div>\n</body>\n</html>\n";
    return html;
}

}  // namespace isle::sim
