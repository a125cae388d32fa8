#include "bots/BotRoute.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>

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

// Cells by key, open addressing in one array: a search touches a few
// thousand cells, and a node allocated for each of them cost more than the
// search itself. Entries move when it grows, so a reference lasts only
// until the next insertion.
template <class V>
class CellTable {
public:
    explicit CellTable(size_t expected) {
        size_t n = 16;
        while (n < expected * 2) n *= 2;
        slots_.resize(n);
    }
    // The entry for `c`, made with `init` if it was not there (`fresh`).
    V& Get(glm::ivec2 c, const V& init, bool& fresh) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        Slot& s = Find(slots_, Key(c));
        fresh = !s.used;
        if (fresh) {
            s = Slot{Key(c), init, true};
            ++count_;
        }
        return s.value;
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        V value{};
        bool used = false;
    };
    static Slot& Find(std::vector<Slot>& slots, std::uint64_t key) {
        const size_t mask = slots.size() - 1;
        // A multiplicative mix, read from its top bits (the only ones that
        // both halves of the key reach): neighbouring cells' keys differ in
        // a few bits, which the mask alone would pile into one run.
        const std::uint64_t mixed = key * 0x9E3779B97F4A7C15ull;
        size_t i = size_t(mixed >> 40) & mask;
        while (slots[i].used && slots[i].key != key) i = (i + 1) & mask;
        return slots[i];
    }
    void Grow() {
        std::vector<Slot> bigger(slots_.size() * 2);
        for (const Slot& s : slots_)
            if (s.used) Find(bigger, s.key) = s;
        slots_.swap(bigger);
    }
    std::vector<Slot> slots_;
    size_t count_ = 0;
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
    // A search looks at up to `budget` cells and asks about their neighbours.
    const size_t expected = size_t(std::clamp(budget, 16, 4096));
    CellTable<int> costs(expected);
    const auto cellCost = [&](glm::ivec2 c) {
        bool fresh = false;
        int& known = costs.Get(c, 0, fresh);
        if (fresh) known = cost(c);
        return known;
    };
    const auto node = [](CellTable<Node>& table, glm::ivec2 c) -> Node& {
        bool fresh = false;
        return table.Get(c, Node{}, fresh);
    };

    CellTable<Node> nodes(expected);
    using Open = std::pair<int, glm::ivec2>;  // (cost + estimate, cell)
    const auto later = [](const Open& a, const Open& b) { return a.first > b.first; };
    std::priority_queue<Open, std::vector<Open>, decltype(later)> open(later);
    node(nodes, start) = Node{0, start, false};
    open.push({estimate(start), start});

    int looked = 0;
    while (!open.empty() && looked < budget) {
        const glm::ivec2 at = open.top().second;
        open.pop();
        Node& here = node(nodes, at);
        if (here.closed) continue;
        here.closed = true;
        ++looked;
        if (at != start && arrived(at)) {
            std::vector<glm::vec2> way;
            for (glm::ivec2 c = at; c != start; c = node(nodes, c).parent) {
                way.emplace_back(c);
                // Corner to corner, the walk must pass the corner itself:
                // a way that cuts it a little goes over the sea.
                const glm::ivec2 from = node(nodes, c).parent, d = c - from;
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
                bool fresh = false;
                Node& seen = nodes.Get(next, Node{total, at, false}, fresh);
                if (!fresh) {
                    if (seen.closed || seen.cost <= total) continue;
                    seen.cost = total;
                    seen.parent = at;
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
