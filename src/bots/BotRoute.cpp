#include "bots/BotRoute.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <unordered_map>

namespace isle {

namespace {

std::uint64_t Key(glm::ivec2 c) {
    return (std::uint64_t(std::uint32_t(c.x)) << 32) | std::uint32_t(c.y);
}

// Steps are scored in tenths: 10 straight, 14 diagonal.
int Octile(glm::ivec2 a, glm::ivec2 b) {
    const int dx = std::abs(a.x - b.x), dz = std::abs(a.y - b.y);
    return 10 * std::max(dx, dz) + 4 * std::min(dx, dz);
}

struct Node {
    int cost = 0;          // from the start, in tenths
    glm::ivec2 parent{0};
    bool closed = false;
};

// A best-first search from `from`'s cell until a cell `arrived` accepts;
// `estimate` is what the rest of the way is thought to cost (0 searches
// outward evenly, nearest first).
std::optional<std::vector<glm::vec2>> Search(glm::vec2 from, const std::function<bool(glm::ivec2)>& arrived,
                                             const std::function<int(glm::ivec2)>& estimate,
                                             const BotRoute::CellCost& cost, int budget, bool* enclosed) {
    if (enclosed) *enclosed = false;
    const glm::ivec2 start{int(std::lround(from.x)), int(std::lround(from.y))};
    constexpr int BLOCKED = BotRoute::BLOCKED;

    // Each cell's cost is asked once: the caller's test is a physics query.
    std::unordered_map<std::uint64_t, int> costs;
    const auto cellCost = [&](glm::ivec2 c) {
        auto [it, fresh] = costs.try_emplace(Key(c), 0);
        if (fresh) it->second = cost(c);
        return it->second;
    };

    std::unordered_map<std::uint64_t, Node> nodes;
    using Open = std::pair<int, glm::ivec2>;  // (cost + estimate, cell)
    const auto later = [](const Open& a, const Open& b) { return a.first > b.first; };
    std::priority_queue<Open, std::vector<Open>, decltype(later)> open(later);
    nodes[Key(start)] = Node{0, start, false};
    open.push({estimate(start), start});

    int looked = 0;
    while (!open.empty() && looked < budget) {
        const glm::ivec2 at = open.top().second;
        open.pop();
        Node& here = nodes[Key(at)];
        if (here.closed) continue;
        here.closed = true;
        ++looked;
        if (at != start && arrived(at)) {
            std::vector<glm::vec2> way;
            for (glm::ivec2 c = at; c != start; c = nodes[Key(c)].parent) {
                way.emplace_back(c);
                // Corner to corner, the walk must pass the corner itself:
                // a way that cuts it a little goes over the sea.
                const glm::ivec2 from = nodes[Key(c)].parent, d = c - from;
                if (d.x != 0 && d.y != 0 && cellCost(from + glm::ivec2(d.x, 0)) == BotRoute::OPEN)
                    way.push_back((glm::vec2(from) + glm::vec2(c)) * 0.5f);
            }
            std::reverse(way.begin(), way.end());
            return way;
        }
        const int base = here.cost;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dz = -1; dz <= 1; ++dz) {
                if (dx == 0 && dz == 0) continue;
                const glm::ivec2 next = at + glm::ivec2(dx, dz);
                const int step = cellCost(next);
                if (step == BLOCKED || step == BotRoute::OPEN) continue;
                if (dx != 0 && dz != 0) {
                    // Past a corner of the sea with ground on the other
                    // side, the way round by that ground keeps the feet off
                    // the corner; only where both sides are sea is there no
                    // other way than corner to corner.
                    const int sideX = cellCost(at + glm::ivec2(dx, 0)), sideZ = cellCost(at + glm::ivec2(0, dz));
                    if (sideX == BLOCKED || sideZ == BLOCKED) continue;
                    if ((sideX == BotRoute::OPEN) != (sideZ == BotRoute::OPEN)) continue;
                }
                const int total = base + step * (dx != 0 && dz != 0 ? 14 : 10);
                auto [it, fresh] = nodes.try_emplace(Key(next), Node{total, at, false});
                if (!fresh) {
                    if (it->second.closed || it->second.cost <= total) continue;
                    it->second.cost = total;
                    it->second.parent = at;
                }
                open.push({total + estimate(next), next});
            }
        }
    }
    if (enclosed) *enclosed = open.empty();
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<glm::vec2>> BotRoute::Find(glm::vec2 from, glm::vec2 to, float reach, const CellCost& cost,
                                                     int budget) {
    const glm::ivec2 goal{int(std::lround(to.x)), int(std::lround(to.y))};
    return Search(
        from, [&](glm::ivec2 c) { return glm::distance(glm::vec2(c), to) <= reach; },
        [&](glm::ivec2 c) { return Octile(c, goal); }, cost, budget, nullptr);
}

std::optional<std::vector<glm::vec2>> BotRoute::FindNearest(glm::vec2 from,
                                                            const std::function<bool(glm::ivec2)>& arrived,
                                                            const CellCost& cost, int budget, bool* enclosed) {
    return Search(from, arrived, [](glm::ivec2) { return 0; }, cost, budget, enclosed);
}

}  // namespace isle
