#pragma once
// Ref<T>: a non-owning handle to a scene object or component that reads as
// absent once its target has been destroyed (at the end of the frame in which
// Destroy was called). Every reference game code keeps to something the scene
// owns is a Ref; raw pointers are only for the duration of a call.
//
// Mechanism: each Anchored target owns an intrusively counted Anchor. Refs
// share it; destruction clears `alive` and the Anchor lives on until the last
// Ref lets go. Single-threaded by design, so the count is a plain integer.

#include <cstdint>
#include <type_traits>
#include <utility>

namespace isle {

namespace detail {
struct Anchor {
    uint32_t refs = 1;  // the target's own reference
    bool alive = true;
};
inline void Retain(Anchor* a) {
    if (a) ++a->refs;
}
inline void Release(Anchor* a) {
    if (a && --a->refs == 0) delete a;
}
}  // namespace detail

// Base of everything a Ref can point at.
class Anchored {
public:
    Anchored() : anchor_(new detail::Anchor) {}
    Anchored(const Anchored&) = delete;
    Anchored& operator=(const Anchored&) = delete;
    virtual ~Anchored() {
        anchor_->alive = false;
        detail::Release(anchor_);
    }
    detail::Anchor* anchor() const { return anchor_; }
    // Number of Refs that currently point here (not counting the target itself).
    uint32_t RefCount() const { return anchor_->refs - 1; }

protected:
    // Makes every Ref to this read as absent from now on, before the memory goes.
    void KillAnchor() { anchor_->alive = false; }

private:
    detail::Anchor* anchor_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : anchor_(target ? AnchorOf(target) : nullptr), ptr_(target) { detail::Retain(anchor_); }
    Ref(const Ref& o) : anchor_(o.anchor_), ptr_(o.ptr_) { detail::Retain(anchor_); }
    Ref(Ref&& o) noexcept : anchor_(std::exchange(o.anchor_, nullptr)), ptr_(std::exchange(o.ptr_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    ~Ref() { detail::Release(anchor_); }

    Ref& operator=(Ref o) noexcept {
        std::swap(anchor_, o.anchor_);
        std::swap(ptr_, o.ptr_);
        return *this;
    }

    // The target, or nullptr when none was set or it has been destroyed.
    T* get() const { return anchor_ && anchor_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    // T may be incomplete where a Ref<T> is declared; it must be complete here.
    static detail::Anchor* AnchorOf(T* t) { return static_cast<const Anchored*>(t)->anchor(); }
    detail::Anchor* anchor_ = nullptr;
    T* ptr_ = nullptr;
};

}  // namespace isle
