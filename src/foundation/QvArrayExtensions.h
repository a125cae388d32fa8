#pragma once
// List helpers that read as methods of the list: shuffles, removal by index,
// and the enabled subset of a component list.
//
// Shuffles draw from the generator they are given, which should be the
// world's seeded one (world.random()). A generator seeded from the clock at
// each call would give the same order to every shuffle made within one clock
// tick, and a round could no longer be replayed from its seed.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace isle {

struct QvArrayExtensions {
    // A shuffled copy of `that`; `that` is left as it was.
    template <class T>
    static std::vector<T> Random(const std::vector<T>& that, ::isle::Random& random) {
        std::vector<T> copy = that;
        RandomSelf(copy, random);
        return copy;
    }

    // Shuffles `that` in place (Fisher-Yates: every order is equally likely)
    // and returns it.
    template <class T>
    static std::vector<T>& RandomSelf(std::vector<T>& that, ::isle::Random& random) {
        for (size_t i = that.size(); i-- > 1;) {
            auto j = size_t(random.Range(0, int(i) + 1));
            if (j != i) std::swap(that[i], that[j]);
        }
        return that;
    }

    // A copy of `that` without the element at `index`, the others in order.
    // An index out of range is logged and gives an unchanged copy.
    template <class T>
    static std::vector<T> RemoveAt(const std::vector<T>& that, size_t index) {
        if (index >= that.size()) {
            log::Error("QvArrayExtensions::RemoveAt: index " + std::to_string(index) + " is outside a list of " +
                       std::to_string(that.size()) + "; the list is returned unchanged");
            return that;
        }
        std::vector<T> out;
        out.reserve(that.size() - 1);
        for (size_t i = 0; i < that.size(); ++i)
            if (i != index) out.push_back(that[i]);
        return out;
    }

    // The components of `that` whose enabled flag is set, in order. Elements
    // are component pointers or Refs; null and destroyed ones are left out.
    template <class P>
    static std::vector<P> RemoveDisable(const std::vector<P>& that) {
        std::vector<P> out;
        for (const P& c : that)
            if (c && c->enabled()) out.push_back(c);
        return out;
    }
};

}  // namespace isle
