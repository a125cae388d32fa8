#pragma once
// Multicast events. A listener may be bound to an owner (any Anchored: a
// component, an object); it goes silent once the owner is destroyed and is
// pruned on the next Invoke, or by an Add once the list has doubled since it
// was last pruned: an event that is never raised (the aim stick of a player
// who never aims) would otherwise keep every round's dead listeners, and
// their owners' anchors, for good. Listeners added or removed while the
// event is being raised take effect from the next Invoke.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"

namespace isle {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId Add(Callback cb) { return AddBound(nullptr, std::move(cb)); }
    // Bound to `owner`: silent once the owner is destroyed.
    ListenerId Add(const Anchored* owner, Callback cb) { return AddBound(owner, std::move(cb)); }

    void Remove(ListenerId id) {
        for (auto& l : listeners_)
            if (l->id == id) l->removed = true;
        Prune();
    }
    void Clear() {
        for (auto& l : listeners_) l->removed = true;
        listeners_.clear();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& l : listeners_) n += l->Live() ? 1 : 0;
        return n;
    }
    // What the event holds, silent listeners not yet pruned included.
    size_t Held() const { return listeners_.size(); }

    void Invoke(Args... args) {
        // Snapshot so that listeners may add, remove or destroy freely.
        auto snapshot = listeners_;
        for (auto& l : snapshot)
            if (l->Live()) l->cb(args...);
        Prune();
    }

private:
    struct Listener {
        ListenerId id;
        Callback cb;
        detail::Anchor* owner;  // retained; null when unbound
        bool removed = false;
        bool Live() const { return !removed && (!owner || owner->alive); }
        ~Listener() { detail::Release(owner); }
    };

    ListenerId AddBound(const Anchored* owner, Callback cb) {
        auto l = std::make_shared<Listener>();
        l->id = ++lastId_;
        l->cb = std::move(cb);
        l->owner = owner ? owner->anchor() : nullptr;
        detail::Retain(l->owner);
        if (listeners_.size() >= pruneAt_) {
            Prune();
            pruneAt_ = std::max(kFirstPrune, listeners_.size() * 2);
        }
        listeners_.push_back(std::move(l));
        return lastId_;
    }
    void Prune() {
        std::erase_if(listeners_, [](const auto& l) { return !l->Live(); });
    }

    static constexpr size_t kFirstPrune = 8;
    std::vector<std::shared_ptr<Listener>> listeners_;
    size_t pruneAt_ = kFirstPrune;  // an Add at this many listeners prunes first
    ListenerId lastId_ = 0;
};

}  // namespace isle
