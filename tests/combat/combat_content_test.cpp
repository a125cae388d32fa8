// The shipped combat content: the arrow kinds in the catalogue, the figures'
// bows and shoves, the creatures' records.

#include <gtest/gtest.h>

#include "combat/Melee.h"
#include "CombatWorld.h"
#include "platform/anim/Animator.h"
#include "platform/view/MeshRenderer.h"
#include "wildlife/Bear.h"

namespace isle::test {
namespace {

// Walks the kinds from Wood to Diamond, keeping the last speed and force, so each kind has to beat
// the one before it and the first has to beat zero. Equal values fail too. The tuning itself can
// change freely as long as this order holds.
TEST(CombatContent, ArrowKindsFlyFasterAndPushHarderWithTheirMaterial) {
    CombatWorld w;
    // The world leaves this null when the catalogue's template cannot be loaded, and everything
    // below reads through it.
    ASSERT_NE(w.data, nullptr);
    ASSERT_EQ(w.data->ArrowDic().size(), 4u);
    float speed = 0, force = 0;
    for (ArrowType kind : {ArrowType::Wood, ArrowType::Stone, ArrowType::Gold, ArrowType::Diamond}) {
        SCOPED_TRACE(int(kind));
        const ArrowData* record = w.data->Arrow(kind);
        ASSERT_TRUE(record && record->template_ && record->sprite);
        // The template is read in place, with no copy made and no frame run on it, so these are
        // the shipped settings before any shot changes them.
        GameObject& tpl = *record->template_;
        const Arrow* arrow = tpl.GetComponent<Arrow>();
        ASSERT_NE(arrow, nullptr) << "on the template's root";
        EXPECT_GT(arrow->speed, speed);
        EXPECT_GT(arrow->force, force);
        speed = arrow->speed;
        force = arrow->force;
        EXPECT_EQ(arrow->lifeTime, 6);
        const Rigidbody* body = tpl.GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->useGravity);
        const Collider* collider = tpl.GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger);
        EXPECT_FALSE(tpl.GetComponentsInChildren<MeshRenderer>(true).empty()) << "a visible model";
        ASSERT_TRUE(arrow->collisionBonus && arrow->followTrail && arrow->fxHit);
        // Both extras ship switched off. A shot by the player switches the wider catch on for its
        // own arrow, so a template with it on would give it to everyone.
        EXPECT_FALSE(arrow->collisionBonus->activeSelf());
        EXPECT_FALSE(arrow->followTrail->activeSelf());
        EXPECT_EQ(arrow->invincible, kind == ArrowType::Diamond) << "only diamond goes through breakables";
    }
}

TEST(CombatContent, EveryFigureHasABowAndShoves) {
    CombatWorld w;
    ASSERT_GE(w.data->characterTemplates.size(), 4u);
    // A failed ASSERT leaves the whole test, not just this turn of the loop, so later figures go
    // unchecked until the named one is mended.
    for (auto& figure : w.data->characterTemplates) {
        SCOPED_TRACE(figure->name());
        const BowController* bow = figure->GetComponent<BowController>();
        ASSERT_NE(bow, nullptr);
        ASSERT_TRUE(bow->spawn && bow->bowModel);
        EXPECT_TRUE(bow->spawn->transform().IsChildOf(figure->transform()));
        // The local position is measured ahead of the figure whichever way it is turned. An arrow
        // spawned within 0.35 would begin inside the figure's own capsule.
        EXPECT_GT(bow->spawn->transform().localPosition().z, 0.35f) << "ahead of the capsule";
        EXPECT_FALSE(bow->bowModel->activeSelf()) << "the axe is in hand at first";
        const Melee* melee = figure->GetComponent<Melee>();
        ASSERT_NE(melee, nullptr);
        EXPECT_TRUE(melee->fxHit);
    }
}

TEST(CombatContent, TheCreaturesHaveRecords) {
    CombatWorld w;
    for (EntityType kind : {EntityType::Chicken, EntityType::Bear}) {
        // Looked up with find, so a missing kind is reported as missing. The bear is indexed
        // directly further down, which relies on this loop having found it.
        auto it = w.data->EntityDic().find(kind);
        ASSERT_NE(it, w.data->EntityDic().end()) << int(kind);
        EXPECT_TRUE(it->second->sprite);
        EXPECT_TRUE(it->second->template_);
    }
    GameObject& bear = *w.data->EntityDic()[EntityType::Bear]->template_;
    EXPECT_NE(bear.GetComponent<Bear>(), nullptr);
    ASSERT_NE(bear.GetComponent<Animator>(), nullptr);
    EXPECT_EQ(bear.GetComponent<Animator>()->controllerName, "Bear");
}

}  // namespace
}  // namespace isle::test
