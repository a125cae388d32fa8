#include "app/RecordedInput.h"

#include "app/Recording.h"

namespace isle {

void RecordingSource::TakeEvents(std::vector<RawInputEvent>& out) {
    const size_t first = out.size();
    if (inner_) inner_->TakeEvents(out);
    for (size_t i = first; i < out.size(); ++i) recorder_.Input(out[i]);
}

void ReplaySource::TakeEvents(std::vector<RawInputEvent>& out) {
    auto it = events_.find(frame_);
    if (it != events_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    // A second call in the same frame (none is made today) gets nothing twice.
    frame_ = -1;
}

}  // namespace isle
