// The world's roster of breakables against the physics' overlap query it
// stands in for in a bot's search: the same breakables and colliders in the
// same order, through creation, breaking, disabling and destruction.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GatherFixture.h"
#include "gathering/Breakable.h"
#include "gathering/BreakableRoster.h"

namespace isle::test {
namespace {

using Listing = std::vector<std::pair<const Breakable*, const Collider*>>;

// What a bot's search used to take: the overlap's colliders whose own object
// is a breakable, in the query's order.
Listing ByOverlap(World& world, glm::vec3 center, float radius) {
    Listing out;
    for (Collider* c : PhysicsScene::Of(world).OverlapSphere(center, radius))
        if (const Breakable* b = c->gameObject().GetComponent<Breakable>()) out.emplace_back(b, c);
    return out;
}

Listing ByRoster(World& world, glm::vec3 center, float radius) {
    std::vector<BreakableRoster::Found> found;
    BreakableRoster::Of(world).Within(center, radius, found);
    Listing out;
    for (const auto& f : found) out.emplace_back(f.breakable, f.collider);
    return out;
}

std::vector<std::string> Names(const Listing& listing) {
    std::vector<std::string> names;
    for (const auto& [b, c] : listing) names.push_back(b->gameObject().name());
    return names;
}

constexpr glm::vec3 kCenter{0, 0.5f, 0};
constexpr float kRadius = 5;

// Equal to the overlap's listing, and naming `expected` in that order.
void ExpectListing(GatherWorld& w, const std::vector<std::string>& expected) {
    const Listing roster = ByRoster(w.world, kCenter, kRadius);
    EXPECT_EQ(roster, ByOverlap(w.world, kCenter, kRadius));
    EXPECT_EQ(Names(roster), expected);
}

struct Scene {
    GatherWorld w;
    GameObject* east = nullptr;
    GameObject* west = nullptr;
    GameObject* crate = nullptr;
    Scene() {
        w.Ground(-7, 7, -7, 7);
        // East and west lie at the same distance from the centre; the edge
        // blocks' centres are both beyond the radius, but the near one's face
        // reaches 0.1 into it.
        const std::pair<const char*, glm::vec3> kStones[] = {
            {"east", {3, 0.5f, 0}}, {"west", {-3, 0.5f, 0}}, {"edge-in", {0, 0.5f, -5.4f}}, {"edge-out", {0, 0.5f, -5.6f}}};
        for (const auto& [name, at] : kStones) {
            GameObject* o = w.Spawn("Breakables/Stone", at);
            if (o) o->SetName(name);
        }
        crate = w.Spawn("Breakables/Crate", {0, 0, 3});
        if (crate) crate->SetName("crate");
        east = Find("east");
        west = Find("west");
        w.Frames(1);
    }
    GameObject* Find(const std::string& name) {
        for (Transform* t : w.map->transform().children())
            if (t->gameObject().name() == name) return &t->gameObject();
        return nullptr;
    }
};

TEST(BreakableRoster, GivesTheOverlapsBreakablesThroughBreakingDisablingAndDestruction) {
    Scene s;
    ASSERT_TRUE(s.east && s.west && s.crate);
    const size_t listed = BreakableRoster::Of(s.w.world).size();
    EXPECT_EQ(listed, 5u);
    // Ground blocks (no Breakable) and the far edge stay out; creation order.
    ExpectListing(s.w, {"east", "west", "edge-in", "crate"});

    // Broken, a block's object goes inactive, and comes back after 20 s.
    Breakable* east = s.east->GetComponent<Breakable>();
    for (int blow = 0; blow < 3; ++blow) east->Damage(1);
    ASSERT_TRUE(east->_isDead);
    s.w.Frames(1);
    ExpectListing(s.w, {"west", "edge-in", "crate"});
    s.w.Seconds(20.1f);
    ASSERT_FALSE(east->_isDead);
    ExpectListing(s.w, {"east", "west", "edge-in", "crate"});

    // A disabled collider, then an inactive object, and both undone.
    Collider* westCollider = s.west->GetComponent<Collider>();
    westCollider->SetEnabled(false);
    s.w.Frames(1);
    ExpectListing(s.w, {"east", "edge-in", "crate"});
    westCollider->SetEnabled(true);
    s.west->SetActive(false);
    s.w.Frames(1);
    ExpectListing(s.w, {"east", "edge-in", "crate"});
    s.west->SetActive(true);
    s.w.Frames(1);
    ExpectListing(s.w, {"east", "west", "edge-in", "crate"});

    // Destroyed: out of the listing and off the roster.
    s.w.world.Destroy(s.crate);
    s.w.Frames(1);
    ExpectListing(s.w, {"east", "west", "edge-in"});
    EXPECT_EQ(BreakableRoster::Of(s.w.world).size(), listed - 1);
}

// The roster lists east before west; a collider made anew on east comes
// after west's in creation order, and so in the query's listing: the roster
// follows the new collider and lists as the query does, so that equal
// distances keep the order they had.
TEST(BreakableRoster, ListsInTheQuerysOrderWhenAColliderIsMadeAnew) {
    Scene s;
    ASSERT_TRUE(s.east && s.west);
    s.w.world.Destroy(s.east->GetComponent<Collider>());
    s.w.Frames(1);
    ExpectListing(s.w, {"west", "edge-in", "crate"});
    s.east->AddComponent<BoxCollider>();
    s.w.Frames(1);
    ExpectListing(s.w, {"west", "edge-in", "crate", "east"});
}

}  // namespace
}  // namespace isle::test
