/*
 * Boils the event lines of one round down to a RoundSummary and writes such a summary as JSON.
 * SummariseRound goes through the lines in order and collects names, strategies, gathered counts
 * and position samples in a Figures, which ReadFigures fills and ReadFall consults for strategies.
 * Order matters, since a fall can only look up what earlier lines have told. The gathered total
 * and the longest still stretch are worked out after the last line, when the samples are complete.
 */
#include "app/sim/RoundSummary.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/sim/EventLine.h"
#include "app/sim/StillStretch.h"
#include "app/sim/Strategies.h"

namespace isle::sim {
namespace {

using nlohmann::json;

// Figures in the order they first appear, so that ties are broken the same
// way every time (the spawn order).
struct Figures {
    std::vector<std::string> order;
    std::map<std::string, std::string> strategy;
    std::map<std::string, int> gathered;
    std::map<std::string, std::vector<FigureSample>> samples;

    // A strategy given later replaces the earlier one, while a line without one leaves it alone.
    // The order must be extended first, because the second statement makes the name known.
    void Note(const std::string& name, const std::optional<std::string>& s) {
        if (!strategy.count(name)) order.push_back(name);
        if (s || !strategy.count(name)) strategy[name] = s.value_or(std::string(kUnknownStrategy));
    }
    std::string StrategyOf(const std::optional<std::string>& name) const {
        if (!name) return std::string(kUnknownStrategy);
        auto it = strategy.find(*name);
        return it != strategy.end() ? it->second : std::string(kUnknownStrategy);
    }
};

void ReadFigures(const json& event, Figures& figures) {
    const auto t = NumberField(event, "t");
    auto list = event.find("figures");
    // Samples are useless without a time, so a line that lacks one is skipped whole.
    if (!t || list == event.end() || !list->is_array()) return;
    for (const json& f : *list) {
        if (!f.is_object()) continue;
        const auto name = TextField(f, "name");
        if (!name) continue;
        figures.Note(*name, TextField(f, "strategy"));
        // Overwrites rather than adds: each line is taken to carry the figure's running count, so
        // 3, then 5, then 5 means 5 gathered, not 13.
        if (const auto g = NumberField(f, "gathered")) figures.gathered[*name] = int(*g);
        const auto position = NumbersField<3>(f, "position");
        // A figure without a position has still been noted and its gathered count kept; it only
        // yields no sample.
        if (!position) continue;
        FigureSample sample;
        sample.t = *t;
        sample.position = *position;
        if (auto stock = f.find("stock"); stock != f.end() && stock->is_object())
            for (auto it = stock->begin(); it != stock->end(); ++it)
                if (it->is_number()) sample.stock[it.key()] = it->get<int>();
        sample.arrows = int(NumberField(f, "arrows").value_or(0));
        figures.samples[*name].push_back(std::move(sample));
    }
}

void ReadFall(const json& event, const Figures& figures, RoundSummary& s) {
    ++s.falls;
    ++s.fallsByCause[TextField(event, "cause").value_or("none")];
    const auto victim = TextField(event, "name");
    // The line's own strategy comes first, then the one noted for that name, then
    // kUnknownStrategy.
    const std::string victimStrategy = TextField(event, "strategy").value_or(figures.StrategyOf(victim));
    ++s.fallsByStrategy[victimStrategy];
    const auto by = TextField(event, "by");
    // The pusher's strategy at the time is in the line; the spawn lines are
    // the fallback for a line that leaves it out.
    const std::string pusherStrategy = by ? TextField(event, "by_strategy").value_or(figures.StrategyOf(by)) : "";
    // Keyed by pusher and victim strategy. A fall that names nobody in "by" counts as a fall but
    // not as a push.
    if (by) ++s.pushes[{pusherStrategy, victimStrategy}];
    if (victimStrategy == kPlayerStrategy) {
        s.playerOut = true;
        if (by) s.playerPushedBy = pusherStrategy;
    }
}

// Dividing by the power of ten (rather than multiplying by a step) lands on the
// double nearest the decimal, so 74.2 prints as 74.2.
double Rounded(double v, double scale) { return std::round(v * scale) / scale; }

}  // namespace

RoundSummary SummariseRound(const RoundSetup& setup, const std::vector<std::string>& lines) {
    RoundSummary s;
    s.setup = setup;
    // Stands unless a round_end line replaces it, so a round cut off by the limit counts at full
    // length.
    s.duration = setup.timeLimit;
    Figures figures;
    for (const std::string& line : lines) {
        const auto parsed = ParseEventLine(line);
        if (!parsed) continue;
        const json& e = *parsed;
        const std::string event = EventName(e);
        if (event == "spawn") {
            if (const auto name = TextField(e, "name")) figures.Note(*name, TextField(e, "strategy"));
        } else if (event == "island") {
            // The first island line that names a map wins here, though a name in the round_end
            // line overrides it.
            if (s.map.empty()) s.map = TextField(e, "map").value_or("");
        } else if (event == "figures") {
            ReadFigures(e, figures);
        } else if (event == "fall") {
            ReadFall(e, figures, s);
        } else if (event == "build") {
            ++s.built;
        } else if (event == "craft") {
            ++s.crafted;
        } else if (event == "shot") {
            ++s.shot;
        } else if (event == "round_end") {
            s.result = TextField(e, "result").value_or("unknown");
            // Without a duration the event's own time stands in, and 0 when that is missing too.
            s.duration = NumberField(e, "duration").value_or(NumberField(e, "t").value_or(0));
            if (const auto map = TextField(e, "map")) s.map = *map;
            // Lines after the first round_end are not counted.
            break;
        }
    }
    // Summed only now, when the map holds the last count seen for each figure.
    for (const auto& [name, count] : figures.gathered) s.gathered += count;
    for (const std::string& name : figures.order) {
        const std::string& strategy = figures.strategy[name];
        auto samples = figures.samples.find(name);
        // The player's figure is left out, as are figures without a single sample.
        if (strategy == kPlayerStrategy || samples == figures.samples.end()) continue;
        const double seconds = LongestStillStretch(samples->second);
        // The strict comparison gives a tie to the figure that appeared first.
        if (!s.longestStill || seconds > s.longestStill->seconds) s.longestStill = StillBot{name, strategy, seconds};
    }
    return s;
}

std::string RoundSummaryJson(const RoundSummary& s) {
    // The ordered type writes the keys in the order they are set below, not alphabetically.
    nlohmann::ordered_json j;
    j["round"] = s.setup.round;
    j["seed"] = s.setup.seed;
    j["level"] = s.setup.level;
    // An unknown map is written as null, not as an empty string.
    j["map"] = s.map.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(s.map);
    j["result"] = s.result;
    j["duration"] = Rounded(s.duration, 100);
    j["falls"] = s.falls;
    j["falls_by_cause"] = s.fallsByCause;
    j["falls_by_strategy"] = s.fallsByStrategy;
    j["player_out"] = s.playerOut;
    j["player_pushed_by"] = s.playerPushedBy ? nlohmann::ordered_json(*s.playerPushedBy) : nlohmann::ordered_json();
    nlohmann::ordered_json pushes = nlohmann::ordered_json::object();
    // JSON keys are plain strings, so the pair is joined: three Campers pushed off by Fighters
    // read "Fighter>Camper": 3.
    for (const auto& [who, count] : s.pushes) pushes[who.first + ">" + who.second] = count;
    j["pushes"] = pushes;
    j["built"] = s.built;
    j["crafted"] = s.crafted;
    j["shot"] = s.shot;
    j["gathered"] = s.gathered;
    if (s.longestStill)
        j["longest_still"] = {{"name", s.longestStill->name},
                              {"strategy", s.longestStill->strategy},
                              {"seconds", Rounded(s.longestStill->seconds, 10)}};
    else
        j["longest_still"] = nullptr;
    // An indent of -1 keeps the object on one line. Invalid UTF-8 in a name is replaced, where the
    // default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace isle::sim
