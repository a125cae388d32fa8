#pragma once
// Component types by name, for content files. Types are registered
// explicitly at start-up (RegisterXxxComponents functions), not by static
// initialisers, which a static library's linker would silently drop.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace isle {

class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    template <class T>
    void Register() {
        factories_[T::kTypeName] = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    bool Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
    // A new component of the named type, or null when no such type is registered.
    std::unique_ptr<Component> Create(std::string_view name) const {
        auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : it->second();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& [name, f] : factories_) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace isle
