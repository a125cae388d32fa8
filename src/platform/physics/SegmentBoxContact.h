#pragma once
// The contact between a rounded segment (a capsule; a sphere when both ends
// are one point) and a box, worked out exactly in the box's frame. Figures
// are capsules standing on a grid of box blocks, so this pair is most of
// what the narrow phase sees; the general convex test iterates towards the
// same answer, and once the capsule's core enters a box it runs a
// penetration search that costs many times more.

#include <optional>

#include <glm/vec3.hpp>

namespace isle::physics {

struct SegmentBoxContact {
    glm::vec3 pointOnBox{0.0f};  // on the box's surface
    glm::vec3 normal{0.0f};      // unit, out of the box towards the segment
    // From the box's surface to the rounded segment's, along `normal`:
    // negative while they overlap.
    float distance = 0.0f;
};

// The box is centred at the origin of its own frame with half extents `half`;
// the segment runs from `a` to `b` in that frame with radius `radius`. Returns
// the contact when the surfaces are at most `maxDistance` apart.
//
// Apart, the contact joins the segment's point nearest the box to the box's
// point nearest it. When the segment reaches the box, the contact is the way
// out of it that is shortest: the face whose plane the rounded segment is
// least far behind, with the point of the segment deepest behind that face.
// Where several points of the segment are equally near (a segment lying
// parallel to a face), the middle of them is taken, so the answer does not
// hang on which end the segment was given from.
std::optional<SegmentBoxContact> ContactSegmentBox(glm::vec3 a, glm::vec3 b, float radius, glm::vec3 half,
                                                   float maxDistance);

}  // namespace isle::physics
