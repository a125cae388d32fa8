#pragma once
// A small read-only window into the running game for the page and its
// browser tests: JavaScript calls `Module.ccall('isle_query', 'string',
// ['string'], [what])` and gets JSON back. Queries:
//   "state"          the game's state name
//   "button:Play"    the home menu's Play button, in CSS pixels from the
//                    canvas's top-left: {"x","y","w","h"}
//   "player"         the player's figure's world position {"x","y","z"}
//   "frames"         the game's own work per frame (see FrameTimes) over the
//                    last 600 frames: {"count","meanMs","p95Ms"}
//   "frames:clear"   starts those figures afresh (a measurement's start)
//   "frames:steady"  from now on each frame advances the game 1/60 s, however
//                    fast the browser calls it, and the figures start afresh:
//                    the work per frame of a phone that holds 60 Hz, even in
//                    a browser that draws far slower (software GL)
//   "saved"          the saved-data file's text
//   "audio"          the sound's state: "running", "suspended" or "none"
// Unknown queries answer {"error": "..."}; nothing else here changes the game.

#include <vector>

namespace isle {

class World;
class GameDisplay;

// Milliseconds of work per frame (input, game, drawing), for the figures a
// person reads; the game never looks at them.
class FrameTimes {
public:
    void Add(double ms);
    int count() const { return count_; }
    double MeanMs() const;
    double Percentile95Ms() const;
    void Clear();
    // Game seconds each frame advances, or 0 for the real time since the last.
    double steadyStep = 0.0;

private:
    static constexpr int kKept = 600;
    std::vector<double> recent_;  // the last kKept frames, as a ring
    int next_ = 0;
    int count_ = 0;
};

// Registers what isle_query reads. All three outlive the page's frames.
void InstallInspector(World& world, GameDisplay& display, FrameTimes& times);

}  // namespace isle
