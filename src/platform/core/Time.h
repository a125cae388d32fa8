#pragma once
// Clock state of one world. The caller owns time: the main loop hands each
// frame its real duration (a real clock with a window, a fixed step headless)
// and nothing inside the engine or the game reads a system clock.

#include <cstdint>

namespace isle {

struct Time {
    // Game time: follows timeScale. Waits, delays and tweens count this.
    double time = 0;
    // Frame duration in game seconds; reads as fixedDeltaTime during physics steps.
    float deltaTime = 0;
    // Real time since the world started, unaffected by timeScale.
    double realtime = 0;
    float unscaledDeltaTime = 0;

    float timeScale = 1;
    // Physics runs in fixed steps of game time.
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    // A long frame (a breakpoint, a slow device) is clamped to this much game
    // time, and at most maxStepsPerFrame physics steps run, so the world
    // never spirals into ever longer frames.
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxStepsPerFrame = 8;

    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace isle
