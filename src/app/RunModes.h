#pragma once
// The three ways the program runs a world once its scene is built: headless
// at a fixed frame step, in a window with the real clock, or off-screen for
// one screenshot. Each returns the program's exit status. `stop` says when a
// signal asked the program to end.

#include <functional>

#include "app/CommandLine.h"

namespace isle {

class World;
class GameDisplay;
class AudioOutput;
class Recorder;

using StopRequested = std::function<bool()>;

// `recorder` (--record; may be null) hears of every frame and input event.

// 1/60 s frames until --seconds of game time, a quit request or a stop.
int RunHeadless(World& world, const Options& options, const StopRequested& stop, Recorder* recorder);
// Real-time frames until the window closes; input from the window, sound
// updated once a frame. Long frames (a debugger stop, a dragged window) are
// clamped, so the game slows down rather than leaping ahead.
int RunWindowed(World& world, GameDisplay& display, AudioOutput& audio, const Options& options,
                const StopRequested& stop, Recorder* recorder);
// --seconds of game time at 1/60 s, drawing only the last frame, then the PNG.
int RunScreenshot(World& world, GameDisplay& display, const Options& options);

}  // namespace isle
