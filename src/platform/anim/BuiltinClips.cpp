// Poses for our blocky figures. Conventions: a limb hangs along -y from its
// pivot, so a negative rotation about x swings it forward (+z); a negative
// rotation about x of the body lifts its front. Amplitudes are in degrees and
// metres and were tuned by eye on the unit-block figures.

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationClip.h"

namespace isle {

namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kPi = 3.14159265359f;

float Wave(float t, float cycles = 1, float phase = 0) { return std::sin(kTau * (t * cycles + phase)); }
// 0 at both ends, 1 in the middle: the shape of a one-shot gesture.
float Arc(float t) { return std::sin(kPi * std::clamp(t, 0.0f, 1.0f)); }
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

ClipPtr Make(std::string name, float length, std::function<void(float, Pose&)> sample,
             std::vector<AnimationEventDef> events = {}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->sample = std::move(sample);
    clip->events = std::move(events);
    return clip;
}

using P = AnimPart;

// --- figures -----------------------------------------------------------------

void FigureIdle(float t, Pose& p) {
    p.Move(P::Body, {0, 0.015f * Wave(t), 0});
    p.Rotate(P::Head, {2.0f * Wave(t, 1, 0.15f), 0, 0});
    p.Rotate(P::ArmL, {0, 0, -2.0f - 1.5f * Wave(t)});
    p.Rotate(P::ArmR, {0, 0, 2.0f + 1.5f * Wave(t)});
}

// Two steps a cycle: the left foot is furthest forward at 0.25, the right
// one at 0.75, which is where the footstep events sit.
void FigureWalk(float t, Pose& p) {
    float s = Wave(t);
    p.Rotate(P::LegL, {-30 * s, 0, 0});
    p.Rotate(P::LegR, {30 * s, 0, 0});
    p.Rotate(P::ArmL, {25 * s, 0, 0});
    p.Rotate(P::ArmR, {-25 * s, 0, 0});
    p.Move(P::Body, {0, 0.035f * std::abs(std::cos(kTau * t)), 0});
    p.Rotate(P::Body, {0, 4 * s, 0});
}

// Raise the tool behind the head, strike down quickly, recover.
void FigureMine(float t, Pose& p) {
    float angle;
    if (t < 0.45f)
        angle = -160 * Smooth(t / 0.45f);
    else if (t < 0.6f)
        angle = -160 + 130 * Smooth((t - 0.45f) / 0.15f);
    else
        angle = -30 * (1 - Smooth((t - 0.6f) / 0.4f));
    p.Rotate(P::ArmR, {angle, 0, 0});
    float lean = t < 0.45f ? -4 * Smooth(t / 0.45f) : 8 * Arc((t - 0.45f) / 0.55f);
    p.Rotate(P::Body, {lean, 0, 0});
}

// Reach forward and down to set a block.
void FigureBuild(float t, Pose& p) {
    float a = Arc(t);
    p.Rotate(P::ArmR, {-75 * a, 0, 0});
    p.Rotate(P::ArmL, {-30 * a, 0, 0});
    p.Rotate(P::Body, {6 * a, 0, 0});
}

// The bow held out in front, drawn: both arms forward, the drawing arm
// turned in. Held for as long as the state lasts.
void BowHold(Pose& p, float breathe) {
    p.Rotate(P::ArmL, {-90, 0, 0});
    p.Rotate(P::ArmR, {-90, -25, 0});
    p.Rotate(P::Bow, {0, 0, breathe});
}

void FigureBowAim(float t, Pose& p) {
    BowHold(p, 1.5f * Wave(t));
    p.Move(P::Body, {0, 0.01f * Wave(t), 0});
}

// Release: the drawing arm and the body kick back, then settle.
void FigureBowShot(float t, Pose& p) {
    float kick = t < 0.15f ? Smooth(t / 0.15f) : 1 - Smooth((t - 0.15f) / 0.85f);
    BowHold(p, 0);
    p.Rotate(P::ArmR, {-20 * kick, 30 * kick, 0});
    p.Rotate(P::Body, {-6 * kick, 0, 0});
    p.Move(P::Bow, {0, 0, -0.06f * kick});
}

// --- bears -------------------------------------------------------------------

void BearIdle(float t, Pose& p) {
    p.Move(P::Body, {0, 0.01f * Wave(t), 0});
    p.Rotate(P::Head, {3 * Wave(t, 1, 0.2f), 6 * Wave(t, 0.5f), 0});
}

// A walk on diagonal pairs.
void BearWalk(float t, Pose& p) {
    float s = Wave(t);
    p.Rotate(P::LegFL, {-22 * s, 0, 0});
    p.Rotate(P::LegBR, {-22 * s, 0, 0});
    p.Rotate(P::LegFR, {22 * s, 0, 0});
    p.Rotate(P::LegBL, {22 * s, 0, 0});
    p.Move(P::Body, {0, 0.02f * std::abs(std::cos(kTau * t)), 0});
    p.Rotate(P::Head, {4 * Wave(t, 2), 0, 0});
}

// Rears up on the hind legs, paws in the air, roars, drops back.
void BearAngry(float t, Pose& p) {
    float up = t < 0.35f ? Smooth(t / 0.35f) : 1 - Smooth((t - 0.65f) / 0.35f);
    if (t >= 0.35f && t < 0.65f) up = 1;
    p.Rotate(P::Body, {-35 * up, 0, 0});
    p.Move(P::Body, {0, 0.25f * up, 0});
    float paw = up * (0.8f + 0.2f * Wave(t, 3));
    p.Rotate(P::LegFL, {-45 * paw, 0, 0});
    p.Rotate(P::LegFR, {-45 * paw, 0, 0});
    p.Rotate(P::Head, {-20 * up, 0, 0});
}

// A gallop: the front legs together, then the hind legs.
void BearCharge(float t, Pose& p) {
    float s = Wave(t);
    p.Rotate(P::LegFL, {-35 * s, 0, 0});
    p.Rotate(P::LegFR, {-35 * s, 0, 0});
    p.Rotate(P::LegBL, {35 * s, 0, 0});
    p.Rotate(P::LegBR, {35 * s, 0, 0});
    p.Rotate(P::Body, {5 * Wave(t, 1, 0.25f), 0, 0});
    p.Move(P::Body, {0, 0.04f * std::abs(s), 0});
}

void BearHit(float t, Pose& p) {
    float a = Arc(t) * (1 - 0.5f * t);
    p.Move(P::Body, {0, 0, -0.12f * a});
    p.Rotate(P::Body, {-10 * a, 0, 0});
    p.Rotate(P::Head, {-25 * a, 0, 0});
}

// Shakes its head, settles down.
void BearCalm(float t, Pose& p) {
    p.Rotate(P::Head, {6 * Arc(t), 25 * Wave(t, 2) * (1 - t), 0});
    p.Move(P::Body, {0, -0.03f * Arc(t), 0});
}

// --- birds -------------------------------------------------------------------

void BirdPerched(float t, Pose& p) {
    // Quick glances left and right, with still spells between them.
    float glance = t < 0.2f ? Smooth(t / 0.2f) : t < 0.5f ? 1 : t < 0.7f ? 1 - 2 * Smooth((t - 0.5f) / 0.2f) : -1;
    if (t >= 0.9f) glance = -1 + Smooth((t - 0.9f) / 0.1f);
    p.Rotate(P::Head, {0, 30 * glance, 0});
    p.Move(P::Body, {0, 0.005f * Wave(t, 2), 0});
    p.Rotate(P::Tail, {5 * Wave(t, 2), 0, 0});
}

void BirdFly(float t, Pose& p) {
    float s = Wave(t);
    p.Rotate(P::WingL, {0, 0, 55 * s});
    p.Rotate(P::WingR, {0, 0, -55 * s});
    p.Move(P::Body, {0, -0.03f * s, 0});
    p.Rotate(P::Tail, {-10 + 5 * s, 0, 0});
}

}  // namespace

std::vector<ClipPtr> BuiltinClips() {
    return {
        Make("Figure.Idle", 2.4f, FigureIdle),
        Make("Figure.Walk", 0.6f, FigureWalk, {{0.25f, "Footstep"}, {0.75f, "Footstep"}}),
        Make("Figure.Mine", 0.5f, FigureMine),
        Make("Figure.Build", 0.4f, FigureBuild),
        Make("Figure.BowAim", 1.6f, FigureBowAim),
        Make("Figure.BowShot", 0.35f, FigureBowShot),
        Make("Bear.Idle", 3.0f, BearIdle),
        Make("Bear.Walk", 1.0f, BearWalk),
        Make("Bear.Angry", 1.0f, BearAngry),
        Make("Bear.Charge", 0.5f, BearCharge),
        Make("Bear.Hit", 0.4f, BearHit),
        Make("Bear.Calm", 1.0f, BearCalm),
        Make("Bird.Perched", 2.0f, BirdPerched),
        Make("Bird.Fly", 0.25f, BirdFly),
    };
}

}  // namespace isle
