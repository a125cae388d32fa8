#pragma once
// The input side of a recording: a source that passes another source's
// events on and writes each into the recording with its frame, and one that
// hands a replay back the events recorded for each frame.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/input/TouchSource.h"

namespace isle {

class Recorder;

class RecordingSource : public TouchSource {
public:
    RecordingSource(std::unique_ptr<TouchSource> inner, Recorder& recorder)
        : inner_(std::move(inner)), recorder_(recorder) {}
    void TakeEvents(std::vector<RawInputEvent>& out) override;
    TouchSource& inner() { return *inner_; }

private:
    std::unique_ptr<TouchSource> inner_;
    Recorder& recorder_;
};

// Input drains its source once a frame, so the n-th call gets frame n's events.
class ReplaySource : public TouchSource {
public:
    explicit ReplaySource(const std::map<int64_t, std::vector<RawInputEvent>>& events) : events_(events) {}
    // The frame whose events the next call hands over.
    void SetFrame(int64_t frame) { frame_ = frame; }
    void TakeEvents(std::vector<RawInputEvent>& out) override;

private:
    const std::map<int64_t, std::vector<RawInputEvent>>& events_;
    int64_t frame_ = 0;
};

}  // namespace isle
