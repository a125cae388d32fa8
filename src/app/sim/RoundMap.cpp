/*
 * Traces one round's event lines into a RoundMap and draws that as an SVG. TraceRoundMap goes
 * through the lines in order, finding or adding each figure's track by name through TrackOf.
 * SvgRoundMap then fits a frame around the island, using Bounds, and draws cells, paths and a
 * legend in it. A figure's index in the figures vector ties the two halves together, as it picks
 * both its colour and its place in the legend.
 */
#include "app/sim/RoundMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "app/sim/EventLine.h"
#include "app/sim/Svg.h"

namespace isle::sim {
namespace {

using nlohmann::json;

// The index holds positions rather than pointers, because push_back may move the tracks. For the
// same reason the returned reference is good only until the next new name is added.
FigureTrack& TrackOf(RoundMap& map, std::map<std::string, size_t>& index, const std::string& name) {
    auto it = index.find(name);
    if (it != index.end()) return map.figures[it->second];
    index[name] = map.figures.size();
    map.figures.push_back(FigureTrack{name, "", {}, std::nullopt});
    return map.figures.back();
}

// Distinct colours that stay apart on a light ground; the player's figure
// is drawn in black so that it is found at once.
constexpr std::array<const char*, 10> kPalette = {"#e15759", "#4e79a7", "#f28e2b", "#59a14f", "#b07aa1",
                                                  "#76b7b2", "#edc948", "#9c755f", "#ff9da7", "#8c8c8c"};

// Starts inside out, with each minimum above its maximum, so the first Add sets all four sides and
// Empty can tell that nothing was added. The Z members copy the X ones and must be declared after
// them.
struct Bounds {
    double minX = std::numeric_limits<double>::max(), maxX = std::numeric_limits<double>::lowest();
    double minZ = minX, maxZ = maxX;
    void Add(double x, double z) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
    }
    bool Empty() const { return minX > maxX; }
};

}  // namespace

RoundMap TraceRoundMap(const std::vector<std::string>& lines) {
    RoundMap map;
    std::map<std::string, size_t> index;
    for (const std::string& line : lines) {
        const auto parsed = ParseEventLine(line);
        if (!parsed) continue;
        const json& e = *parsed;
        const std::string event = EventName(e);
        if (event == "round_end") break;
        if (event == "island") {
            if (const auto name = TextField(e, "map")) map.map = *name;
            // A later island line replaces the cells instead of adding to them; the old map name
            // stays if the new line has none.
            map.cells.clear();
            if (auto cells = e.find("cells"); cells != e.end() && cells->is_array())
                for (const json& c : *cells)
                    if (c.is_array() && c.size() >= 2 && c[0].is_number() && c[1].is_number())
                        map.cells.push_back({c[0].get<int>(), c[1].get<int>()});
        } else if (event == "spawn" || event == "figures") {
            // A spawn line describes one figure itself, so it is wrapped in an array and shares
            // the loop with the figures list. A missing list reads as empty, but a field of
            // another type comes back as it is, hence the check below.
            json list = event == "spawn" ? json::array({e}) : e.value("figures", json::array());
            if (!list.is_array()) continue;
            for (const json& f : list) {
                const auto name = f.is_object() ? TextField(f, "name") : std::nullopt;
                if (!name) continue;
                FigureTrack& track = TrackOf(map, index, *name);
                if (const auto strategy = TextField(f, "strategy")) track.strategy = *strategy;
                // Positions after the fall are dropped, so the path ends at the last one seen
                // before it.
                if (track.fellAt) continue;
                // Positions are [x, y, z]; the height in the middle is left out.
                if (const auto p = NumbersField<3>(f, "position")) track.path.push_back({(*p)[0], (*p)[2]});
            }
        } else if (event == "fall") {
            // A fall without a time counts as 0, so the figure is still marked as fallen. A name
            // first met here gets a track with no path, which shows in the legend only.
            if (const auto name = TextField(e, "name"))
                TrackOf(map, index, *name).fellAt = NumberField(e, "t").value_or(0);
        }
    }
    return map;
}

std::string SvgRoundMap(const RoundMap& map, int width) {
    // The island decides the frame; paths that fly far off it (a figure's
    // last seconds in the air) are cut at a margin around it rather than
    // shrinking the island to a speck.
    Bounds island, all;
    for (const auto& c : map.cells) {
        // A cell is one unit wide and centred on its whole-number coordinates.
        island.Add(c[0] - 0.5, c[1] - 0.5);
        island.Add(c[0] + 0.5, c[1] + 0.5);
    }
    for (const FigureTrack& f : map.figures)
        for (const auto& p : f.path) all.Add(p[0], p[1]);
    Bounds frame = island.Empty() ? all : island;
    if (!island.Empty() && !all.Empty()) {
        const double margin = 6;
        // With an island from 0 to 20, a path out to 60 stretches the frame to 26 only. A path
        // that stays inside the island leaves the frame as it is.
        frame.Add(std::clamp(all.minX, island.minX - margin, island.maxX),
                  std::clamp(all.minZ, island.minZ - margin, island.maxZ));
        frame.Add(std::clamp(all.maxX, island.minX, island.maxX + margin),
                  std::clamp(all.maxZ, island.minZ, island.maxZ + margin));
    }
    if (frame.Empty()) frame.Add(0, 0);
    // The border also keeps both spans at 4 or more, so the divisions for the scale cannot meet a
    // zero.
    frame.minX -= 2, frame.maxX += 2, frame.minZ -= 2, frame.maxZ += 2;

    const double spanX = frame.maxX - frame.minX, spanZ = frame.maxZ - frame.minZ;
    // As wide as the page allows, unless a long island would then be too tall.
    const double tallest = 720;
    // For a width of 640, a frame of 40 by 60 could take a scale of 16 across but only 12 down. It
    // gets 12, is 720 tall, and is centred with 80 left free on either side.
    const double scale = std::min(width / spanX, tallest / spanZ);
    const double mapH = spanZ * scale, offsetX = (width - spanX * scale) / 2;
    const double legendRow = 20, legendTop = mapH + 14;
    // The legend has two columns, so 5 figures need 3 rows.
    const int height = int(std::ceil(legendTop + legendRow * double((map.figures.size() + 1) / 2) + 24));
    // Seen from above with +z up, as on a map.
    auto px = [&](double x) { return offsetX + (x - frame.minX) * scale; };
    // SVG counts y downwards, so z is measured from the top edge of the frame.
    auto py = [&](double z) { return (frame.maxZ - z) * scale; };

    std::string svg = "<svg class=\"map\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      std::to_string(width) + " " + std::to_string(height) + "\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" role=\"img\" aria-label=\"map of the round\">\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(width) + "\" height=\"" + Num(mapH) +
           "\" fill=\"#cfe3f0\"/>\n<g class=\"cells\" fill=\"#efe6c8\" stroke=\"#cbbd93\" stroke-width=\"0.5\">";
    // A rect is placed by its top left corner, which is the low x and, with z flipped, the high z
    // of the cell.
    for (const auto& c : map.cells)
        svg += "<rect x=\"" + Num(px(c[0] - 0.5)) + "\" y=\"" + Num(py(c[1] + 0.5)) + "\" width=\"" + Num(scale) +
               "\" height=\"" + Num(scale) + "\"/>";
    // The nested svg clips paths that run past the frame, which would otherwise cross the legend;
    // it must be closed before the legend is drawn.
    svg += "</g>\n<svg x=\"0\" y=\"0\" width=\"" + std::to_string(width) + "\" height=\"" + Num(mapH) + "\">\n";
    for (size_t i = 0; i < map.figures.size(); ++i) {
        const FigureTrack& f = map.figures[i];
        // The palette repeats after ten figures, so the eleventh shares the first one's colour.
        // The legend loop repeats this choice, and the two must stay the same.
        const std::string colour = f.strategy == "Player" ? "#111111" : kPalette[i % kPalette.size()];
        if (f.path.empty()) continue;
        std::string points;
        for (const auto& p : f.path) points += Num(px(p[0])) + "," + Num(py(p[1])) + " ";
        svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
               "\" stroke-width=\"2\" stroke-linejoin=\"round\" opacity=\"0.85\"><title>" + Escape(f.name) +
               "</title></polyline>";
        svg += "<circle cx=\"" + Num(px(f.path.front()[0])) + "\" cy=\"" + Num(py(f.path.front()[1])) +
               "\" r=\"3.5\" fill=\"" + colour + "\"/>";
        if (f.fellAt) {
            const double x = px(f.path.back()[0]), y = py(f.path.back()[1]), r = 6;
            svg += "<path d=\"M" + Num(x - r) + " " + Num(y - r) + "L" + Num(x + r) + " " + Num(y + r) + "M" +
                   Num(x - r) + " " + Num(y + r) + "L" + Num(x + r) + " " + Num(y - r) + "\" stroke=\"" + colour +
                   "\" stroke-width=\"3\"><title>" + Escape(f.name) + " fell at " + Num(*f.fellAt) +
                   " s</title></path>";
        }
        svg += "\n";
    }
    svg += "</svg>\n";
    for (size_t i = 0; i < map.figures.size(); ++i) {
        const FigureTrack& f = map.figures[i];
        const std::string colour = f.strategy == "Player" ? "#111111" : kPalette[i % kPalette.size()];
        // Even indexes go left and odd ones right: at a width of 640 figure 3 sits at x 328 in the
        // second row.
        const double x = 8 + double(i % 2) * (width / 2.0), y = legendTop + legendRow * double(i / 2);
        svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"14\" height=\"14\" fill=\"" + colour + "\"/>";
        svg += "<text x=\"" + Num(x + 20) + "\" y=\"" + Num(y + 12) + "\" class=\"legend\">" + Escape(f.name) + " (" +
               Escape(f.strategy.empty() ? "?" : f.strategy) + ")" +
               (f.fellAt ? " &#215; fell at " + Num(std::round(*f.fellAt)) + " s" : std::string()) + "</text>\n";
    }
    svg += "<text x=\"8\" y=\"" + Num(height - 8.0) +
           "\" class=\"legend note\">dot: where a figure began; &#215;: where it was last seen before it fell; "
           "light squares: the ground</text>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace isle::sim
