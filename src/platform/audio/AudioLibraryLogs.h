#pragma once
// OpenAL Soft and ALSA print their own errors on stderr when there is no
// sound card (nine lines before the mixer's one-line warning). Unless the
// `audio` log category is on, those are switched off before the first
// device is opened; with it on they stay, for finding out why there is no sound.

namespace isle::detail {

// Idempotent; call before alcOpenDevice. A user's own ALSOFT_LOGLEVEL wins.
void QuietAudioLibraryLogs();

}  // namespace isle::detail
