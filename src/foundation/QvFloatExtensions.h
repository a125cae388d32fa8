#pragma once
// Number formatting that reads as a method of the number.

#include <string>

namespace isle {

struct QvFloatExtensions {
    // Seconds as "MM:SS", truncated toward zero to whole seconds: 75.9 gives
    // "01:15". Minutes keep counting past 99 ("100:00"); a negative time gets
    // one leading minus ("-01:15"); a non-finite one is logged and gives "00:00".
    static std::string ToStringTime(float seconds);
};

}  // namespace isle
