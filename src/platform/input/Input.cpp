/*
 * Turns raw pointer and key events into one stable set of touches and keys per frame. Sample
 * drives it: it drops the fingers that lifted last frame, resets the rest, joins the events held
 * back earlier with the source's new ones and passes them one by one through ApplyOrWait to Apply.
 * Apply changes the slots and key sets, or refuses an event that would hide a phase, and
 * ApplyOrWait then queues that event in pending_ for the next frame. The slots are the working
 * state; touches_ is the copy readers see, rebuilt at the end of Sample.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace isle {
namespace {

using T = RawInputEvent::Type;

// A runaway source (a driver stuck repeating one event) must not grow memory
// without bound while its events wait their turn.
constexpr size_t kMaxPending = 1024;

bool Finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool IsPointer(T t) { return t == T::PointerDown || t == T::PointerMove || t == T::PointerUp || t == T::PointerCancel; }
bool Lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

const Touch* Input::FindTouch(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

// keysDown_ is consulted too, because a press and release within one sample has already left
// keysHeld_ by the time a caller asks.
bool Input::GetKey(Key key) const { return keysHeld_.count(int(key)) > 0 || keysDown_.count(int(key)) > 0; }
bool Input::GetKeyDown(Key key) const { return keysDown_.count(int(key)) > 0; }

Input::Slot* Input::FindSlot(int id) {
    for (Slot& s : slots_)
        if (s.touch.id == id) return &s;
    return nullptr;
}

void Input::Complain(const char* kind, const std::string& text) {
    complaints_.Warn(kind, world_.time().frameCount, "Input: " + text);
}

void Input::ReplaceSource(std::unique_ptr<TouchSource> source) {
    source_ = std::move(source);
    // Fingers of the old source will never lift: end them cleanly, so that a
    // widget holding one sees its pointer go up.
    pending_.clear();
    // Queued rather than applied, so the next Sample handles these cancels ahead of anything the
    // new source delivers.
    for (const Slot& s : slots_)
        if (!Lifted(s.touch.phase)) pending_.push_back(RawInputEvent::PointerHere(T::PointerCancel, s.touch.id));
    rejected_.clear();
    abandoned_.clear();
    keysHeld_.clear();
}

void Input::Sample() {
    const int64_t frame = world_.time().frameCount;
    if (frame == sampledFrame_) return;
    sampledFrame_ = frame;

    // Must come before the reset below: a lifted slot set to Stationary would turn back into a
    // held finger.
    std::erase_if(slots_, [](const Slot& s) { return Lifted(s.touch.phase); });
    for (Slot& s : slots_) {
        s.frameStart = s.touch.position;
        s.touch.phase = TouchPhase::Stationary;
    }
    keysDown_.clear();

    std::vector<RawInputEvent> events;
    // The swap leaves pending_ empty to collect whatever has to wait again. The source then
    // appends behind the older events, which keeps them first.
    events.swap(pending_);
    if (source_) source_->TakeEvents(events);
    // Once one event of a finger waits, the later ones of that finger wait
    // behind it, so each finger's events keep their order.
    std::set<int> waiting;
    for (const RawInputEvent& e : events) {
        if (e.type != T::FocusLost) {
            ApplyOrWait(e, waiting);
            continue;
        }
        // keysDown_ is left alone, so a key pressed earlier in this sample still counts as pressed
        // this frame.
        keysHeld_.clear();
        // Every finger known now, held or with events still waiting, is let go.
        std::set<int> fingers(waiting);
        for (const Slot& s : slots_)
            if (!Lifted(s.touch.phase)) fingers.insert(s.touch.id);
        for (int id : fingers) {
            abandoned_.insert(id);
            // Taking the same path as a platform event lets the cancel queue behind a down that is
            // still waiting, or behind the finger's Began frame.
            ApplyOrWait(RawInputEvent::PointerHere(T::PointerCancel, id), waiting);
        }
    }

    touches_.clear();
    for (Slot& s : slots_) {
        // Compares the end of the sample with its start, so several moves count as one: x going
        // 10, 15, 10 stays Stationary. A new finger keeps Began even if it also moved.
        if (s.touch.phase == TouchPhase::Stationary && s.touch.position != s.frameStart)
            s.touch.phase = TouchPhase::Moved;
        touches_.push_back(s.touch);
    }
}

void Input::ApplyOrWait(const RawInputEvent& e, std::set<int>& waiting) {
    const bool pointer = IsPointer(e.type);
    // The waiting test comes first, so Apply is not even tried for a finger with an earlier event
    // in the queue. Key events are never refused by Apply and so never wait.
    if ((pointer && waiting.count(e.pointer)) || !Apply(e)) {
        if (pending_.size() >= kMaxPending) {
            Complain("overflow", "more than " + std::to_string(kMaxPending) +
                                     " pointer events waiting for later frames; dropping the newest");
            return;
        }
        pending_.push_back(e);
        if (pointer) waiting.insert(e.pointer);
    }
}

bool Input::Apply(const RawInputEvent& e) {
    const std::string id = std::to_string(e.pointer);
    switch (e.type) {
        case T::KeyDown:
            keysDown_.insert(int(e.key));
            keysHeld_.insert(int(e.key));
            return true;
        case T::KeyUp:
            keysHeld_.erase(int(e.key));
            return true;
        case T::FocusLost: return true;  // expanded by Sample
        case T::PointerDown: {
            if (!Finite(e.position)) {
                Complain("bad-down", "finger " + id + " went down at a non-finite position; ignored until it lifts");
                rejected_.insert(e.pointer);
                return true;
            }
            rejected_.erase(e.pointer);
            Slot* s = FindSlot(e.pointer);
            // If the slot lifted in this frame, the down is about to be deferred, so the mark is
            // kept until the retry finds the slot gone.
            if (!s || !Lifted(s->touch.phase)) abandoned_.erase(e.pointer);  // a new finger, not the lost one
            if (!s) {
                slots_.push_back({{e.pointer, e.position, TouchPhase::Began}, e.position});
                return true;
            }
            if (Lifted(s->touch.phase)) return false;  // lifted this frame: down again next frame
            Complain("second-down", "finger " + id + " went down again while held; read as a move");
            s->touch.position = e.position;
            return true;
        }
        case T::PointerMove: {
            if (rejected_.count(e.pointer)) return true;
            Slot* s = FindSlot(e.pointer);
            if (!s) {
                if (abandoned_.count(e.pointer)) return true;
                Complain("unknown-move", "move of finger " + id + ", which is not down; ignored");
                return true;
            }
            // By the next sample the slot is gone, so this move is then judged as one of a finger
            // that is not down.
            if (Lifted(s->touch.phase)) return false;
            if (!Finite(e.position)) {
                Complain("bad-move", "finger " + id + " moved to a non-finite position; kept where it was");
                return true;
            }
            s->touch.position = e.position;
            return true;
        }
        case T::PointerUp:
        case T::PointerCancel: {
            // The lift ends the rejection and is swallowed, since no touch was ever shown for that
            // down.
            if (rejected_.erase(e.pointer)) return true;
            Slot* s = FindSlot(e.pointer);
            if (!s) {
                if (abandoned_.erase(e.pointer)) return true;
                Complain("unknown-up", "lift of finger " + id + ", which is not down; ignored");
                return true;
            }
            // With a down and an up in one sample, frame 1 shows Began and the up waits; in frame
            // 2 the slot has been reset to Stationary, so the up applies and shows Ended; frame 3
            // drops the slot.
            if (s->touch.phase == TouchPhase::Began) return false;  // show the Began frame first
            if (Lifted(s->touch.phase)) {
                // A lost focus earlier in this sample has already canceled the finger, so the
                // platform's own lift is expected and gets no warning.
                if (abandoned_.count(e.pointer)) return true;
                Complain("second-up", "finger " + id + " lifted twice; ignored");
                return true;
            }
            if (e.hasPosition) {
                if (Finite(e.position))
                    s->touch.position = e.position;
                else
                    Complain("bad-up", "finger " + id + " lifted at a non-finite position; kept where it was");
            }
            s->touch.phase = e.type == T::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
    }
    return true;
}

}  // namespace isle
