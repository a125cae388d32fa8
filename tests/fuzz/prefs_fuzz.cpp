// The save decoder over any bytes: it must never throw or crash, and what it
// accepts must survive being written and read again unchanged (the file the
// game writes after loading a damaged one is that encoding).
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    isle::ScopedLogCapture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const isle::prefs::DecodeResult decoded = isle::prefs::Decode(text);
    if (decoded.fileError && !decoded.values.empty()) {
        std::fprintf(stderr, "prefs: a refused file still gave %zu values\n", decoded.values.size());
        std::abort();
    }
    // Byte-equal encodings, not equal values: NaN is unequal to itself.
    const std::string once = isle::prefs::Encode(decoded.values);
    const isle::prefs::DecodeResult again = isle::prefs::Decode(once);
    if (again.fileError || again.badEntries != 0 || isle::prefs::Encode(again.values) != once) {
        std::fprintf(stderr, "prefs: the encoding of decoded values does not read back the same:\n%s\n", once.c_str());
        std::abort();
    }
    return 0;
}
