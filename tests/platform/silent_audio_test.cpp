// The silent output that headless runs and tests play into: it shows what was
// played, and a game left running for hours holds no more of it than a short one.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/content/AudioClip.h"
#include "platform/core/AudioOutput.h"

namespace isle {
namespace {

TEST(SilentOutput, KeepsTheLatestPlaysWithTheirSettingsAndCountsThemAll) {
    SilentAudio out;
    std::unique_ptr<AudioSource> source = out.CreateSource();
    AudioClip clip;
    clip.name = "Pop";
    const size_t total = SilentAudio::KEPT_PLAYS * 3 + 5;
    for (size_t k = 0; k < total; ++k) {
        source->SetPitch(float(k));
        source->PlayOneShot(clip);
    }
    EXPECT_EQ(out.played, total);
    ASSERT_EQ(out.plays.size(), SilentAudio::KEPT_PLAYS);
    EXPECT_EQ(out.plays.back().clip, "Pop");
    EXPECT_FLOAT_EQ(out.plays.back().pitch, float(total - 1));
    EXPECT_FLOAT_EQ(out.plays.front().pitch, float(total - SilentAudio::KEPT_PLAYS));
}

}  // namespace
}  // namespace isle
