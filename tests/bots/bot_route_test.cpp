// The way round walls: the search over unit cells finds a way through the
// one opening, never cuts a corner between two walls (but passes corners
// over the open sea, as a bridge at a slant joins), prefers ground to
// cells that must be built, gives up on a goal that is cut off (and says
// when it has seen all the ground there is), and, among several goals,
// finds the nearest by the walk.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bots/BotRoute.h"

namespace isle::test {
namespace {

// A map drawn in rows of text, z = 0 the first row, x = 0 the first column:
// '#' a wall, '~' sea that must be built, anything else ground; outside the
// drawing is sea.
struct Sketch {
    std::vector<std::string> rows;
    int Cost(glm::ivec2 c) const {
        if (c.y < 0 || c.y >= int(rows.size()) || c.x < 0 || c.x >= int(rows[size_t(c.y)].size()))
            return BotRoute::BLOCKED;
        const char cell = rows[size_t(c.y)][size_t(c.x)];
        return cell == '#' ? BotRoute::BLOCKED : cell == '~' ? 4 : 1;
    }
    char At(glm::vec2 p) const { return rows[size_t(p.y)][size_t(p.x)]; }
};

std::optional<std::vector<glm::vec2>> Route(const Sketch& s, glm::vec2 from, glm::vec2 to, int budget = 500) {
    return BotRoute::Find(from, to, 1.5f, [&](glm::ivec2 c) { return s.Cost(c); }, budget);
}

TEST(BotRoute, FindsTheOpeningInAWallAndEndsBesideTheGoal) {
    const Sketch s{{
        "..........",
        "..........",
        "#########.",
        "..........",
        "....G.....",
    }};
    const auto way = Route(s, {4, 0}, {4, 4});
    ASSERT_TRUE(way.has_value());
    EXPECT_LE(glm::distance(way->back(), glm::vec2(4, 4)), 1.5f);
    bool throughOpening = false;
    for (glm::vec2 p : *way) {
        EXPECT_NE(s.At(p), '#') << "walks through a wall at " << p.x << "," << p.y;
        throughOpening = throughOpening || p == glm::vec2(9, 2);
    }
    EXPECT_TRUE(throughOpening);
    // Each step goes to a neighbouring cell.
    glm::vec2 last{4, 0};
    for (glm::vec2 p : *way) {
        EXPECT_LE(glm::distance(p, last), 1.5f);
        last = p;
    }
}

TEST(BotRoute, NeverCutsTheCornerBetweenTwoWalls) {
    // The only diagonal way from the top left to the bottom right squeezes
    // between two walls touching at a corner: a figure cannot pass there.
    const Sketch s{{
        ".#",
        "#.",
    }};
    EXPECT_FALSE(Route(s, {0, 0}, {1, 1}, 50).has_value());
}

TEST(BotRoute, AWalkerGoesCornerToCornerOverTheSeaButNeverPastAWall) {
    // A bridge laid at a slant: its blocks touch only at their corners. A
    // walker's sea cannot be entered, but nothing stands there, so the way
    // passes the corners; with a wall on one side of a corner it does not.
    const auto walker = [](const Sketch& s) {
        return [&s](glm::ivec2 c) { return s.Cost(c) == 1 ? 1 : s.Cost(c) == 4 ? BotRoute::OPEN : BotRoute::BLOCKED; };
    };
    const Sketch slant{{
        ".~~~",
        "~.~~",
        "~~.~",
        "~~~.",
    }};
    const auto way = BotRoute::Find({0, 0}, {3, 3}, 0.5f, walker(slant), 50);
    ASSERT_TRUE(way.has_value());
    // Each cell, and before it the corner it is entered by.
    ASSERT_EQ(way->size(), 6u);
    for (size_t k = 0; k < way->size(); ++k) {
        const glm::vec2 p = (*way)[k];
        EXPECT_EQ(BotRoute::IsCorner(p), k % 2 == 0) << k;
        if (!BotRoute::IsCorner(p)) EXPECT_EQ(slant.At(p), '.') << "steps into the sea at " << p.x << "," << p.y;
        else EXPECT_EQ(p, glm::vec2(k / 2 + 0.5f)) << k;
    }
    const Sketch walled{{
        ".~~~",
        "#.~~",
        "~~.~",
        "~~~.",
    }};
    EXPECT_FALSE(BotRoute::Find({0, 0}, {3, 3}, 0.5f, walker(walled), 50).has_value());
}

TEST(BotRoute, PrefersGroundToBuildingAndBuildsWhenThereIsNoOtherWay) {
    const auto crossesSea = [](const Sketch& s, const std::vector<glm::vec2>& way) {
        for (glm::vec2 p : way)
            if (s.At(p) == '~') return true;
        return false;
    };
    // Straight down costs a built cell; two steps aside there is a ford.
    const Sketch ford{{
        ".....",
        "~~.~~",
        ".....",
        ".....",
    }};
    const auto round = Route(ford, {0, 0}, {0, 3});
    ASSERT_TRUE(round.has_value());
    EXPECT_FALSE(crossesSea(ford, *round));
    const Sketch across{{
        "....",
        "~~~~",
        "....",
        "....",
    }};
    const auto built = Route(across, {0, 0}, {0, 3});
    ASSERT_TRUE(built.has_value()) << "bridges when there is no ground way";
    EXPECT_TRUE(crossesSea(across, *built));
}

TEST(BotRoute, GivesUpOnAGoalWalledOffOrOutOfBudget) {
    const Sketch penned{{
        "..........",
        "...###....",
        "...#.#....",
        "...###....",
    }};
    EXPECT_FALSE(Route(penned, {0, 0}, {4, 2}, 2000).has_value()) << "the goal's ring holds";
    const Sketch open{{std::string(60, '.')}};
    EXPECT_FALSE(Route(open, {0, 0}, {59, 0}, 20).has_value()) << "the budget ends the search";
    EXPECT_TRUE(Route(open, {0, 0}, {59, 0}, 200).has_value());
}

TEST(BotRoute, AWideSearchAsksEachCellOnceAndFindsTheShortestWay) {
    // An 80 x 80 field with a wall across it but for a gap at its far end:
    // the searches see thousands of cells, and each cell's cost is asked
    // once however many of its neighbours are looked at.
    Sketch field;
    for (int z = 0; z < 80; ++z) field.rows.push_back(std::string(80, '.'));
    field.rows[40] = std::string(79, '#') + ".";
    std::map<std::pair<int, int>, int> asked;
    const auto cost = [&](glm::ivec2 c) {
        ++asked[{c.x, c.y}];
        return field.Cost(c);
    };
    const auto way = BotRoute::Find({0, 0}, {0, 79}, 0.5f, cost, 10000);
    ASSERT_TRUE(way.has_value());
    for (const auto& [cell, times] : asked) EXPECT_EQ(times, 1) << cell.first << "," << cell.second;
    // Through the gap at x = 79: 79 steps to the cell before it, the gap
    // itself and the cell past it (the wall's end is a corner not to cut),
    // then 79 steps back.
    EXPECT_EQ(way->back(), glm::vec2(0, 79));
    bool throughGap = false;
    for (glm::vec2 p : *way) throughGap = throughGap || p == glm::vec2(79, 40);
    EXPECT_TRUE(throughGap);
    EXPECT_EQ(way->size(), 160u);

    // Looking everywhere for what is not there: every cell of the field and
    // the ring of sea round it, each once, and then it says so.
    asked.clear();
    bool enclosed = false;
    EXPECT_FALSE(BotRoute::FindNearest({0, 0}, [](glm::ivec2) { return false; }, cost, 10000, &enclosed));
    EXPECT_TRUE(enclosed);
    EXPECT_EQ(asked.size(), size_t(80 * 80 + 4 * 80 + 4));
    for (const auto& [cell, times] : asked) EXPECT_EQ(times, 1) << cell.first << "," << cell.second;
}

TEST(BotRoute, TheNearestGoalIsTheNearestByTheWalkNotByTheStraightLine) {
    // 'A' lies two cells from the start, across the sea ('~', taken here as
    // cells that cannot be built), nine cells' walk away round it; 'B' lies
    // six cells off, all on ground.
    const Sketch s{{
        "S~A.",
        ".~..",
        ".~..",
        ".~..",
        "....",
        "....",
        "B...",
    }};
    const auto ground = [&](glm::ivec2 c) { return s.Cost(c) == 1 ? 1 : BotRoute::BLOCKED; };
    const auto goal = [&](glm::ivec2 c) { return s.At(glm::vec2(c)) == 'A' || s.At(glm::vec2(c)) == 'B'; };
    const auto way = BotRoute::FindNearest({0, 0}, goal, ground, 200);
    ASSERT_TRUE(way.has_value());
    EXPECT_EQ(s.At(way->back()), 'B');
    EXPECT_EQ(way->size(), 6u);
    const Sketch cutOff{{
        "S.....",
        "~~~~~~",
        "A.....",
    }};
    // Cut off: all the ground on this side is seen and nothing found, which
    // a budget too small to see it all does not claim.
    for (int budget : {200, 3}) {
        bool enclosed = budget != 200;
        EXPECT_FALSE(BotRoute::FindNearest({0, 0}, [&](glm::ivec2 c) { return cutOff.At(glm::vec2(c)) == 'A'; },
                                           [&](glm::ivec2 c) { return cutOff.Cost(c) == 1 ? 1 : BotRoute::BLOCKED; },
                                           budget, &enclosed)
                         .has_value());
        EXPECT_EQ(enclosed, budget == 200) << "budget " << budget;
    }
}

}  // namespace
}  // namespace isle::test
