#pragma once
// Routines: work spread over several frames, owned by a component. A routine
// is a callable that does one step and says what to wait for before the next:
//
//   StartRoutine([n = 0]() mutable {
//       if (++n > 3) return Wait::Done();
//       Blink();
//       return Wait::Seconds(0.5f);
//   });
//
// The first step runs inside StartRoutine. Waits for game time follow the
// time scale; real-time waits do not. A routine is dropped, never to be
// revived, when its component is destroyed or its object is deactivated.
// (Plain callables rather than C++20 coroutines: the web toolchain has none.)

#include <cstdint>
#include <functional>

namespace isle {

struct Wait {
    enum class Kind { Done, NextFrame, EndOfFrame, GameSeconds, RealSeconds };
    Kind kind = Kind::Done;
    double seconds = 0;

    static Wait Done() { return {Kind::Done, 0}; }
    static Wait NextFrame() { return {Kind::NextFrame, 0}; }
    static Wait EndOfFrame() { return {Kind::EndOfFrame, 0}; }
    static Wait Seconds(double s) { return {Kind::GameSeconds, s}; }
    static Wait RealSeconds(double s) { return {Kind::RealSeconds, s}; }
};

using RoutineStep = std::function<Wait()>;
using RoutineId = uint64_t;

}  // namespace isle
