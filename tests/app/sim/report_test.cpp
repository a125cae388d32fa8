/*
 * Checks the simulation's report from its numbers to its page. RoundLengthBars sorts round
 * durations into bins, TraceRoundMap turns one round's event lines into ground cells and figure
 * paths, and HtmlReport puts charts, table and map into one text. The page is checked by searching
 * for pieces of markup, so a change to its class names or headings has to be made here too.
 */
#include <gtest/gtest.h>

#include <regex>

#include "EventLines.h"
#include "app/sim/HtmlReport.h"

namespace isle::sim::test {
namespace {

// Counts matches that do not overlap, since each search starts after the end of the match before.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(RoundLengthBars, BinsEndedRoundsUpToTheLimitAndMarksTimeoutsApart) {
    SimulationTotals t;
    t.setup.timeLimit = 180;
    // The limit of 180 in steps of 10 gives 18 bins, and the timeout bar makes 19. 5 and 9.99 fall
    // in the first, 10 opens the second, and 179.5 and 180 share the last.
    t.endedDurations = {5, 9.99, 10, 179.5, 180};
    // The timeout bar takes its 4 from here; those rounds have no entry among the ended durations.
    t.results = {{"win", 2}, {"lose", 3}, {"timeout", 4}};
    const RoundLengths lengths = RoundLengthBars(t);
    EXPECT_DOUBLE_EQ(lengths.binSeconds, 10);
    ASSERT_EQ(lengths.bars.size(), 19u);
    EXPECT_EQ(lengths.bars[0].value, 2);
    EXPECT_EQ(lengths.bars[1].value, 1);
    EXPECT_EQ(lengths.bars[17].value, 2) << "a round ending right at the limit is in the last bin";
    EXPECT_EQ(lengths.bars.back().label, "timeout");
    EXPECT_EQ(lengths.bars.back().value, 4);
    EXPECT_NE(lengths.bars.back().colour, lengths.bars[0].colour);

    // A short limit gets narrower bins: 15 of one second each, plus the timeout bar.
    t.setup.timeLimit = 15;
    t.endedDurations = {14.2};
    EXPECT_DOUBLE_EQ(RoundLengthBars(t).binSeconds, 1);
    EXPECT_EQ(RoundLengthBars(t).bars.size(), 16u);
}

// Two figures; one falls, and its later trace entries (none are written,
// but a stray one must not stretch its path) are left off.
const char* kMapRound = R"(
    {"t":1.0,"event":"state","state":"Playing"}
    {"t":1.0,"event":"island","cells":[[0,0],[1,0],[0,1]],"map":"Map2"}
    {"t":1.0,"event":"spawn","name":"Player","position":[0,0,0],"strategy":"Player"}
    {"t":1.0,"event":"spawn","name":"<b>&Co","position":[1,0,0],"strategy":"Fighter"}
    {"t":2.0,"event":"figures","figures":[{"name":"Player","strategy":"Player","position":[0,0,0.5]},{"name":"<b>&Co","strategy":"Fighter","position":[1.5,0,0]}]}
    {"t":2.5,"event":"fall","by":null,"by_strategy":null,"cause":"none","name":"<b>&Co","remaining":1,"strategy":"Fighter"}
    {"t":3.0,"event":"figures","figures":[{"name":"Player","strategy":"Player","position":[0,0,1]},{"name":"<b>&Co","strategy":"Fighter","position":[9,0,9]}]}
    {"t":3.0,"event":"round_end","duration":2.0,"map":"Map2","result":"win"}
    {"t":9.0,"event":"figures","figures":[{"name":"Player","strategy":"Player","position":[5,0,5]}]}
)";

TEST(RoundMap, TracesEachFigureFromItsSpawnToItsFall) {
    const RoundMap map = TraceRoundMap(Lines(kMapRound));
    EXPECT_EQ(map.map, "Map2");
    EXPECT_EQ(map.cells.size(), 3u);
    ASSERT_EQ(map.figures.size(), 2u);
    EXPECT_EQ(map.figures[0].name, "Player");
    EXPECT_EQ(map.figures[0].path.size(), 3u) << "spawn, 2 s, 3 s; the line after round_end is the next round's";
    EXPECT_FALSE(map.figures[0].fellAt.has_value());
    EXPECT_EQ(map.figures[1].strategy, "Fighter");
    // The spawn and the entry at 2 s. The one at 3 s comes after the fall at 2.5 s, so the leap to
    // [9,0,9] is left out.
    EXPECT_EQ(map.figures[1].path.size(), 2u);
    EXPECT_DOUBLE_EQ(map.figures[1].fellAt.value_or(0), 2.5);
}

TEST(HtmlReport, IsOnePageWithItsChartsTableAndMapAndNothingToFetch) {
    SimulationTotals t;
    t.setup = SimulationSetup{2, 1, 1, 180};
    t.rounds = 2;
    t.results = {{"win", 1}, {"lose", 0}, {"timeout", 1}};
    t.durations = {30, 180};
    t.endedDurations = {30};
    t.falls = 3;
    t.fallsByCause = {{"shove", 2}, {"bee", 1}};
    t.fallsByStrategy = {{"Camper", 3}};
    t.pushes = {{{"Fighter", "Camper"}, 2}};
    t.pushesByStrategy = {{"Fighter", 2}};
    const std::string html = HtmlReport(t, MapOfRound{1, 2, TraceRoundMap(Lines(kMapRound))});

    // rfind with position 0 can only match at the very start, so nothing may stand before the
    // doctype.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("</html>"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_FALSE(std::regex_search(html, std::regex(R"((src|href)\s*=)"))) << "no file or address to load";
    // One chart each for round lengths, falls by cause, falls by victim and pushes by pusher.
    EXPECT_EQ(Count(html, "<svg class=\"chart\""), 4u);
    EXPECT_EQ(Count(html, "<svg class=\"map\""), 1u);
    EXPECT_NE(html.find("Round lengths"), std::string::npos);
    EXPECT_NE(html.find("Falls by cause"), std::string::npos);
    EXPECT_NE(html.find("Falls by victim strategy"), std::string::npos);
    EXPECT_NE(html.find("Pushes by pusher strategy"), std::string::npos);
    EXPECT_NE(html.find("Who pushed whom"), std::string::npos) << "the summary table is in the page too";
    // The map: three ground cells, a path per figure, one fall marked, and
    // names as text, never as markup.
    const size_t cells = html.find("<g class=\"cells\"");
    // Must hold before the next line, where substr would throw if given npos.
    ASSERT_NE(cells, std::string::npos);
    // Counts only inside the group of cells, so rectangles drawn elsewhere in the page do not
    // matter.
    EXPECT_EQ(Count(html.substr(cells, html.find("</g>", cells) - cells), "<rect"), 3u);
    EXPECT_EQ(Count(html, "<polyline"), 2u);
    // The figure's name holds markup characters on purpose: it must appear escaped, and its raw
    // form nowhere in the page.
    EXPECT_NE(html.find("&lt;b&gt;&amp;Co (Fighter)"), std::string::npos);
    EXPECT_EQ(html.find("<b>&Co"), std::string::npos);
    EXPECT_NE(html.find("fell at 2.5 s"), std::string::npos);

    // Without a round to show, the map is left out and the four charts stay.
    const std::string without = HtmlReport(t, std::nullopt);
    EXPECT_EQ(Count(without, "<svg class=\"map\""), 0u);
    EXPECT_EQ(Count(without, "<svg class=\"chart\""), 4u);
}

}  // namespace
}  // namespace isle::sim::test
