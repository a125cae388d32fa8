#pragma once
// A way round what stands between a bot and its goal: a search over the
// island's unit cells (cell (x, z) is centred on the integer point), so
// that a rock face, a grove or a bend of the shore is walked round instead
// of into. The search knows nothing of physics: the caller says what each
// cell costs to cross.

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace isle {

class BotRoute {
public:
    // What crossing a cell costs: BLOCKED for a cell that cannot be entered
    // at all, 1 for plain ground, more for a cell that must first be built.
    // OPEN cannot be entered either, but nothing stands in it (the sea, for
    // a walker that cannot build): a diagonal step may pass its corner.
    using CellCost = std::function<int(glm::ivec2 cell)>;
    static constexpr int BLOCKED = 0;
    static constexpr int OPEN = -1;

    // The cell centres to walk through, from the first one after `from`'s
    // cell to one within `reach` of `to`, or nothing when no way is found
    // within `budget` cells looked at (a goal cut off, or too far round).
    // Corners are never cut: a diagonal step needs both cells beside it,
    // except between two OPEN cells, where it goes from corner to corner
    // as a bridge laid at a slant joins its blocks; the way then holds the
    // corner point too (see IsCorner).
    static std::optional<std::vector<glm::vec2>> Find(glm::vec2 from, glm::vec2 to, float reach,
                                                      const CellCost& cost, int budget);
    // The way to the nearest cell, by the length of the walk, that `arrived`
    // accepts (the start's own cell aside): for a goal that is any of several,
    // or one whose straight bearing leads the wrong way round the water.
    // When nothing is found, `enclosed` (if given) tells whether every cell
    // that can be entered from `from` was looked at, so that nothing is
    // there at all, rather than the budget running out first.
    // Whether a point of a way is a corner passed between two OPEN cells,
    // which the walk must come right up to, rather than a cell centre.
    static bool IsCorner(glm::vec2 point) { return point.x != std::round(point.x); }
    static std::optional<std::vector<glm::vec2>> FindNearest(glm::vec2 from,
                                                             const std::function<bool(glm::ivec2 cell)>& arrived,
                                                             const CellCost& cost, int budget,
                                                             bool* enclosed = nullptr);
};

}  // namespace isle
