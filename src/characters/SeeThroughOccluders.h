#pragma once
// Keeps the player's figure in sight during a round: the blocks that stand
// between the camera and the figure (a tree, a rock, an ore vein) turn
// see-through, the whole object they belong to at once, and come back as
// they were a moment after they stop standing in the way. Only blocks
// standing on the island count: the ground under the figure never fades.
// On the camera's object; reads the camera and the figure through CAM and
// PLAYER.

#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/QVBehaviour.h"
#include "platform/view/Material.h"

namespace isle {

class BlockRenderer;
class ViewRegistry;

class SeeThroughOccluders : public QVBehaviour {
    ISLE_COMPONENT(SeeThroughOccluders)
    glm::vec4 color{1, 1, 1, 0.3f};  // the see-through tint; its alpha is the opacity
    float holdTime = 0.3f;           // seconds an object stays see-through once out of the way
    // An object with more blocks than this (a whole hillside) fades only
    // where the sight lines cross it.
    static constexpr size_t MAX_GROUP = 160;

    void VisitFields(FieldVisitor& v) override;
    void LateUpdate() override;
    void OnDisable() override { RestoreAll(); }

    // The standing blocks that the sight lines from `eye` to a figure whose
    // feet are at `feet` pass through (each once, nearest the eye first).
    static std::vector<BlockRenderer*> Occluders(const ViewRegistry& cells, glm::vec3 eye, glm::vec3 feet);
    // Puts every faded block back as it was.
    void RestoreAll();
    size_t fadedCount() const;

private:
    struct Faded {
        Ref<BlockRenderer> block;
        std::vector<Material> original;
    };
    struct Group {
        std::vector<Faded> blocks;
        double lastSeen = 0;
    };
    void Fade(BlockRenderer& hit, double now);
    static void Restore(Group& group);
    // Keyed by the object the blocks belong to (or the lone block's own).
    std::unordered_map<const GameObject*, Group> groups_;
    std::unordered_map<const BlockRenderer*, const GameObject*> groupOf_;
};

}  // namespace isle
