#pragma once
// The world's input: the current touches with their phases, the keyboard's
// keys, and the screen size. One per world (Input::Of), sampled once a frame
// in BeforeFrame, so every component sees the same touches for the whole
// frame, from its FixedUpdate to its LateUpdate.
//
// Phases, per finger: Began in the first frame it is seen, then Moved (it
// moved since the last frame) or Stationary, then Ended or Canceled in the
// frame it lifts, and gone the frame after. A press and release that arrive
// within one frame still give a Began frame and then an Ended frame: events
// that would skip a phase wait for the next sample.
//
// Touches are listed in the order their fingers went down (the platform's
// order). Positions are screen pixels, origin lower-left, y up (Touch.h).
//
// A lost focus (RawInputEvent::FocusLost) cancels every finger held, in the
// same sample (a finger still in its Began frame the sample after), and
// releases every key. The platform's later moves and lifts of those fingers
// are dropped without a word until each lifts or goes down anew.
//
// Bad input from a platform (a move or lift of an unknown finger, a second
// down for a held one, a non-finite position) never throws: each kind gives a
// warning (at most one line per kind every few seconds) and is ignored, or,
// for a second down, read as a move.

#include <memory>
#include <set>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/World.h"
#include "platform/input/LogThrottle.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchSource.h"

namespace isle {

class Input final : public WorldSystem {
public:
    explicit Input(World& world) : world_(world) {}
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The world's input system, made on first use.
    static Input& Of(World& world) { return world.GetOrCreateSystem<Input>(); }

    // Installs the source to drain from now on (owned by Input). Fingers held
    // on the previous source are canceled at the next sample and held keys
    // are released. With no source there is never a touch.
    template <class S, class... Args>
    S& EmplaceSource(Args&&... args) {
        auto owned = std::make_unique<S>(std::forward<Args>(args)...);
        S& s = *owned;
        ReplaceSource(std::move(owned));
        return s;
    }
    void ClearSource() { ReplaceSource(nullptr); }
    TouchSource* source() const { return source_.get(); }

    // This frame's touches (valid until the next sample).
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }
    const Touch* FindTouch(int id) const;

    // Held during this frame (pressed this frame counts, even if already released).
    bool GetKey(Key key) const;
    // Pressed this frame.
    bool GetKeyDown(Key key) const;

    // Pixels of the screen the world draws to (World::screen()).
    glm::vec2 screenSize() const { return {float(world_.screen().width), float(world_.screen().height)}; }

    // Drains the source and advances the phases. Runs at most once per world
    // frame, so systems that need fresh touches in their own BeforeFrame may
    // call it first, whatever order the systems were added in.
    void Sample();
    void BeforeFrame() override { Sample(); }

private:
    struct Slot {
        Touch touch;
        glm::vec2 frameStart{0.0f};  // where it was when this frame's sample began
    };
    void ReplaceSource(std::unique_ptr<TouchSource> source);
    // False when the event must wait for the next sample.
    bool Apply(const RawInputEvent& e);
    // Applies `e` now or queues it behind the waiting events of its finger.
    void ApplyOrWait(const RawInputEvent& e, std::set<int>& waiting);
    Slot* FindSlot(int id);
    void Complain(const char* kind, const std::string& text);

    World& world_;
    std::unique_ptr<TouchSource> source_;
    std::vector<Slot> slots_;
    std::vector<Touch> touches_;
    std::vector<RawInputEvent> pending_;  // deferred to the next sample, in order
    std::set<int> rejected_;              // fingers whose down was unusable: dropped until they lift
    std::set<int> abandoned_;             // fingers canceled by a lost focus: their later events are dropped
    std::set<int> keysHeld_;
    std::set<int> keysDown_;
    int64_t sampledFrame_ = -1;
    LogThrottle complaints_;
};

}  // namespace isle
