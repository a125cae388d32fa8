#pragma once
// A tutorial hint on the game menu. The tutorial only ever switches hints on,
// and each one stays up until the game menu hides them all when it is shown
// again; so the hints that are up share one place instead of covering each
// other. The newest takes the top (where the hint was laid out) at full
// size; the earlier ones follow below it in rows of two, newest first, each
// shrunk to `olderScale`, `gap` reference units apart (a row's lone hint is
// centred). Small, they leave the middle of the screen to the figure.

#include <cstdint>

#include <glm/vec2.hpp>

#include "foundation/QVBehaviour.h"

namespace isle {

class RectTransform;

class TutoHint : public QVBehaviour {
    ISLE_COMPONENT(TutoHint)
    static constexpr float MOVE_DURATION = 0.25f;  // seconds for an earlier hint to make room

    static constexpr int PER_ROW = 2;

    float olderScale = 0.45f;
    float gap = 8;  // reference units between two hints

    void VisitFields(FieldVisitor& v) override;
    // Records the column's top: the place the layout gave the hint.
    void Awake() override;
    // Takes the top and moves the other hints that are up down the column.
    void OnEnable() override;

private:
    void MoveTo(RectTransform& rect, glm::vec2 position, float scale);

    glm::vec2 _top{0.0f};
    uint64_t _shownAs = 0;  // when it last came up, in the order of all showings
};

}  // namespace isle
