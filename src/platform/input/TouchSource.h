#pragma once
// Where the Input system gets its raw events: a platform's event queue, or a
// script in tests. Input drains its source once a frame.

#include <vector>

#include "platform/input/Touch.h"

namespace isle {

class TouchSource {
public:
    virtual ~TouchSource() = default;
    // Appends the events that arrived since the last call to `out`, oldest
    // first, and forgets them.
    virtual void TakeEvents(std::vector<RawInputEvent>& out) = 0;
};

// A plain FIFO of raw events: the common base of the scripted and the
// platform-fed sources.
class InputQueue : public TouchSource {
public:
    void Push(const RawInputEvent& event) { queue_.push_back(event); }
    void TakeEvents(std::vector<RawInputEvent>& out) override {
        out.insert(out.end(), queue_.begin(), queue_.end());
        queue_.clear();
    }
    size_t pending() const { return queue_.size(); }

private:
    std::vector<RawInputEvent> queue_;
};

}  // namespace isle
