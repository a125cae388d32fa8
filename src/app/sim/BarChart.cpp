/*
 * Turns a list of labelled values into one self-contained SVG string. The highest value fixes the
 * tick step, the step fixes the top of the axis, and from that one scale come the grid lines, the
 * bar heights and the numbers above the bars. Elements are appended in painting order, so the bars
 * cover the grid. Caller text passes through Escape before it enters the markup.
 */
#include "app/sim/BarChart.h"

#include <algorithm>
#include <cmath>

#include "app/sim/Svg.h"

namespace isle::sim {

// Scales the raw step down to its power of ten and takes the first round multiple that is not
// smaller. For a top of 60 and 5 ticks, raw is 12 and power 10, so 1 x 10 is too small and 2 x 10
// gives 20. An empty chart (top 0) gets 1, which also keeps log10 away from zero.
double NiceStep(double top, int ticks) {
    if (top <= 0 || ticks < 1) return 1;
    const double raw = top / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return std::max(1.0, m * power);
    return std::max(1.0, 10 * power);
}

std::string SvgBarChart(const std::vector<Bar>& bars, const BarChartText& text, int width, int height) {
    // Narrow slots (a histogram's bins) get small labels, turned so that
    // they do not run into each other.
    const double slotGuess = (width - 72.0) / double(std::max<size_t>(1, bars.size()));
    // The 72 above is the left and right margins together. At the default width of 560 that leaves
    // 488, so labels turn from 15 bars on (32.5 each); 14 bars still get 34.9.
    const bool turned = slotGuess < 34;
    const double left = 56, right = 16, top = 34, bottom = turned ? 84 : 58;
    const double plotW = width - left - right, plotH = height - top - bottom;
    double highest = 0;
    for (const Bar& b : bars) highest = std::max(highest, b.value);
    const double step = NiceStep(highest, 5);
    // Rounds the highest value up to a whole step: 37 with step 10 gives 40. When all values are 0
    // it is one step, so y() never divides by zero.
    const double axisTop = std::max(step, std::ceil(highest / step) * step);
    // SVG's y grows downwards, so 0 maps to the bottom of the plot and axisTop to `top`.
    auto y = [&](double v) { return top + plotH - plotH * v / axisTop; };

    std::string svg = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      std::to_string(width) + " " + std::to_string(height) + "\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" role=\"img\" aria-label=\"" + Escape(text.title) +
                      "\">\n";
    svg += "<text x=\"" + Num(width / 2.0) + "\" y=\"20\" text-anchor=\"middle\" class=\"title\">" +
           Escape(text.title) + "</text>\n";
    // The small tolerance keeps the topmost grid line if repeated adding lands just above axisTop.
    for (double v = 0; v <= axisTop + 1e-9; v += step) {
        svg += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(left + plotW) + "\" y1=\"" + Num(y(v)) + "\" y2=\"" +
               Num(y(v)) + "\" class=\"grid\"/>";
        svg += "<text x=\"" + Num(left - 6) + "\" y=\"" + Num(y(v) + 4) + "\" text-anchor=\"end\" class=\"tick\">" +
               Num(v) + "</text>\n";
    }
    svg += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(left) + "\" y1=\"" + Num(top) + "\" y2=\"" +
           Num(top + plotH) + "\" class=\"axis\"/>";
    svg += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(left + plotW) + "\" y1=\"" + Num(top + plotH) + "\" y2=\"" +
           Num(top + plotH) + "\" class=\"axis\"/>\n";

    const double slot = bars.empty() ? plotW : plotW / double(bars.size());
    const double barW = std::max(1.0, slot * 0.78);
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        const double x = left + slot * double(i) + (slot - barW) / 2, cx = left + slot * (double(i) + 0.5);
        const std::string colour = b.colour.empty() ? "#4e79a7" : b.colour;
        svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y(b.value)) + "\" width=\"" + Num(barW) + "\" height=\"" +
               Num(top + plotH - y(b.value)) + "\" fill=\"" + Escape(colour) + "\"><title>" + Escape(b.label) +
               ": " + Num(b.value) + "</title></rect>";
        // A bar of 0 has no height and gets no number, but keeps its label and its hover title.
        if (b.value > 0)
            svg += "<text x=\"" + Num(cx) + "\" y=\"" + Num(y(b.value) - 4) + "\" text-anchor=\"middle\" class=\"" +
                   (turned ? "value small" : "value") + "\">" + Num(b.value) + "</text>";
        if (turned)
            svg += "<text transform=\"translate(" + Num(cx + 3) + " " + Num(top + plotH + 10) +
                   ") rotate(-45)\" text-anchor=\"end\" class=\"label small\">" + Escape(b.label) + "</text>\n";
        else
            svg += "<text x=\"" + Num(cx) + "\" y=\"" + Num(top + plotH + 15) +
                   "\" text-anchor=\"middle\" class=\"label\">" + Escape(b.label) + "</text>\n";
    }
    svg += "<text x=\"" + Num(left + plotW / 2) + "\" y=\"" + Num(height - 10.0) +
           "\" text-anchor=\"middle\" class=\"axis-title\">" + Escape(text.xTitle) + "</text>\n";
    svg += "<text transform=\"translate(14 " + Num(top + plotH / 2) +
           ") rotate(-90)\" text-anchor=\"middle\" class=\"axis-title\">" + Escape(text.yTitle) + "</text>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace isle::sim
