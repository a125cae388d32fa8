#pragma once
// The tween of one value reached through a getter and a setter: the form every
// ready-made tween is built from, and the way to tween anything else (a body's
// position through the physics binding, a text's alpha, a widget's angle).

#include <functional>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/Tween.h"

namespace isle {

// The point `t` of the way from `a` to `b`; `t` may leave [0, 1] (overshoot).
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline glm::vec2 TweenLerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * t; }
inline glm::vec3 TweenLerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
inline glm::vec4 TweenLerp(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }
// Rotations turn the short way round; the ends are returned exactly.
inline glm::quat TweenLerp(const glm::quat& a, const glm::quat& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return glm::normalize(glm::slerp(a, b, t));
}

template <class T>
class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Computes the end value from the start value when the tween begins
    // (a look-at turn, whose goal depends on where the node then is).
    using EndFromStart = std::function<T(const T&)>;

    ValueTween(Getter get, Setter set, T end, float duration, EndFromStart endFromStart = {})
        : TweenCore(duration),
          get_(std::move(get)),
          set_(std::move(set)),
          from_(end),
          to_(end),
          endFromStart_(std::move(endFromStart)) {}

protected:
    void Begin() override {
        from_ = get_();
        if (endFromStart_) to_ = endFromStart_(from_);
    }
    void Apply(float eased) override { set_(TweenLerp(from_, to_, eased)); }

private:
    Getter get_;
    Setter set_;
    T from_;
    T to_;
    EndFromStart endFromStart_;
};

}  // namespace isle
