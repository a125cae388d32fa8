#include "platform/audio/AudioLibraryLogs.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace isle::detail {
namespace {

// alsa-lib's error handler type (alsa/error.h), declared here so that the
// build needs no ALSA headers: OpenAL Soft loads the library by itself.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    // Loaded now, and kept loaded, so that OpenAL's own dlopen later finds
    // this very copy with the handler in place. No ALSA, nothing to quiet.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
}

}  // namespace

void QuietAudioLibraryLogs() {
    static bool done = false;
    if (done || log::IsCategoryEnabled("audio")) return;
    done = true;
    // OpenAL Soft reads its log level at its first call, not when loaded.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    QuietAlsa();
}

}  // namespace isle::detail
