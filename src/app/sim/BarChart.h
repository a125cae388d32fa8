#pragma once
// A bar chart as inline SVG: one bar per category, its count above it, a
// y axis with round ticks, titles on both axes. The report draws all its
// counts with it, the histogram of round lengths included (one bar per bin).

#include <string>
#include <vector>

namespace isle::sim {

struct Bar {
    std::string label;
    double value = 0;
    std::string colour;  // CSS colour; empty: the chart's own
};

struct BarChartText {
    std::string title;
    std::string xTitle, yTitle;
};

std::string SvgBarChart(const std::vector<Bar>& bars, const BarChartText& text, int width = 560, int height = 300);

// A round step for about `ticks` intervals up to `top`: 1, 2 or 5 times a
// power of ten, and never below 1 (the charts count things).
double NiceStep(double top, int ticks);

}  // namespace isle::sim
