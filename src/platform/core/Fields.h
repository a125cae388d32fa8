#pragma once
// Field visiting: each component type (and each plain record type) lists its
// authored fields once, in VisitFields(FieldVisitor&). That one list serves
// loading from content files, cloning (with reference remapping) and
// inspection, so the three can never disagree.
//
//   void VisitFields(FieldVisitor& v) override {
//       v("speed", speed);            // int, float, bool, string, glm vectors
//       v("target", target);          // Ref<GameObject> or Ref<SomeComponent>
//       v("icon", icon);              // std::shared_ptr<const Image> (assets)
//       v("records", records);        // std::vector of any of these, or of records
//   }
//
// Define VisitFields where every referenced component type is complete
// (usually the .cpp file), since a Ref<T> field needs T's full type.
// A record is any struct with `void VisitFields(FieldVisitor&)`. Enumerations
// are stored as 32-bit integers and must be declared `enum class X : int32_t`.

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"

namespace isle {

class GameObject;
class Component;
class FieldVisitor;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, ObjectRef, ComponentRef, Asset, Record, List };

// Type information for one field type; one static instance per C++ type.
struct FieldType {
    FieldKind kind;
    const char* name;  // for error messages ("int", "Ref<Map>", "list of float", ...)
    // ComponentRef: finds a component of the referenced type on an object
    // (null when absent); gets and sets the field through a base pointer.
    Component* (*findOn)(GameObject&) = nullptr;
    Component* (*getComponent)(const void*) = nullptr;
    void (*setComponent)(void*, Component*) = nullptr;
    bool (*accepts)(Component*) = nullptr;
    const char* const* enumNames = nullptr;  // Int fields of a named enumeration
    size_t enumCount = 0;
    const char* targetName = nullptr;  // the referenced component type, for messages
    // Asset: the asset's type name; copy, read and write through a type-erased pointer.
    const char* assetType = nullptr;
    void (*copyAsset)(void* dst, const void* src) = nullptr;
    void (*setAsset)(void* dst, std::shared_ptr<const void> asset) = nullptr;
    std::shared_ptr<const void> (*getAsset)(const void* src) = nullptr;
    // Record: visits the record's own fields.
    void (*visitRecord)(void*, FieldVisitor&) = nullptr;
    // List: element type and access.
    const FieldType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
};

struct FieldRef {
    const FieldType* type;
    void* ptr;
};

// Assets (images, audio clips, texts) are shared, immutable and loaded by
// path. Their field type is declared by specialising AssetTraits<T> with a
// `static constexpr const char* kName`; the resource system loads them.
template <class T>
struct AssetTraits;

template <class T>
const FieldType& FieldTypeOf();

// Names of an enumeration's values, indexed by value (0, 1, 2, ...), so that
// content can write "Stone" instead of 1. Specialise with
// `static constexpr const char* kNames[] = {...};`.
template <class E>
struct EnumNames;

// Defined in GameObject.h: the component of type C on an object, or null.
template <class C>
Component* FindComponentForField(GameObject& object);

namespace detail {
template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(std::declval<T&>().VisitFields(std::declval<FieldVisitor&>()))>>
    : std::bool_constant<!std::is_base_of_v<Component, T>> {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetPtr : std::false_type {};
template <class T>
struct IsAssetPtr<std::shared_ptr<const T>> : std::true_type {
    using Asset = T;
};
template <class T, class = void>
struct HasEnumNames : std::false_type {};
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::kNames)>> : std::true_type {};
template <class T, class = void>
struct HasTypeName : std::false_type {};
template <class T>
struct HasTypeName<T, std::void_t<decltype(T::kTypeName)>> : std::true_type {};
}  // namespace detail

template <class T>
const char* TypeNameOf() {
    if constexpr (detail::HasTypeName<T>::value)
        return T::kTypeName;
    else
        return "component";
}

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, FieldRef field) = 0;

    template <class T>
    void operator()(const char* name, T& member) {
        Visit(name, FieldRef{&FieldTypeOf<T>(), &member});
    }
};

// Collects the fields of an object in order (used by cloning and inspection).
class FieldCollector : public FieldVisitor {
public:
    struct Entry {
        const char* name;
        FieldRef field;
    };
    std::vector<Entry> entries;
    void Visit(const char* name, FieldRef field) override { entries.push_back({name, field}); }
};

template <class T>
const FieldType& FieldTypeOf() {
    if constexpr (std::is_same_v<T, bool>) {
        static const FieldType t{FieldKind::Bool, "bool"};
        return t;
    } else if constexpr (std::is_enum_v<T> && sizeof(T) == sizeof(int32_t) && detail::HasEnumNames<T>::value) {
        static const FieldType t{.kind = FieldKind::Int,
                                 .name = "enum",
                                 .enumNames = EnumNames<T>::kNames,
                                 .enumCount = std::size(EnumNames<T>::kNames)};
        return t;
    } else if constexpr (std::is_same_v<T, int32_t> || (std::is_enum_v<T> && sizeof(T) == sizeof(int32_t))) {
        static const FieldType t{FieldKind::Int, std::is_enum_v<T> ? "enum" : "int"};
        return t;
    } else if constexpr (std::is_same_v<T, float>) {
        static const FieldType t{FieldKind::Float, "float"};
        return t;
    } else if constexpr (std::is_same_v<T, std::string>) {
        static const FieldType t{FieldKind::String, "string"};
        return t;
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        static const FieldType t{FieldKind::Vec2, "vec2"};
        return t;
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        static const FieldType t{FieldKind::Vec3, "vec3"};
        return t;
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        static const FieldType t{FieldKind::Vec4, "colour"};
        return t;
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        static const FieldType t{FieldKind::Quat, "rotation"};
        return t;
    } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
        static const FieldType t{FieldKind::ObjectRef, "object reference"};
        return t;
    } else if constexpr (detail::IsRef<T>::value) {
        using C = typename detail::IsRef<T>::Target;
        static const FieldType t{
            .kind = FieldKind::ComponentRef,
            .name = "component reference",
            .findOn = [](GameObject& o) -> Component* { return FindComponentForField<C>(o); },
            .getComponent = [](const void* p) -> Component* { return static_cast<const Ref<C>*>(p)->get(); },
            .setComponent = [](void* p, Component* c) { *static_cast<Ref<C>*>(p) = Ref<C>(dynamic_cast<C*>(c)); },
            .accepts = [](Component* c) { return dynamic_cast<C*>(c) != nullptr; },
            .targetName = TypeNameOf<C>(),
        };
        return t;
    } else if constexpr (detail::IsAssetPtr<T>::value) {
        static const FieldType t{
            .kind = FieldKind::Asset,
            .name = "asset",
            .assetType = AssetTraits<typename detail::IsAssetPtr<T>::Asset>::kName,
            .copyAsset = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); },
            .setAsset = [](void* d, std::shared_ptr<const void> a) {
                *static_cast<T*>(d) = std::static_pointer_cast<const typename detail::IsAssetPtr<T>::Asset>(a);
            },
            .getAsset = [](const void* s) -> std::shared_ptr<const void> { return *static_cast<const T*>(s); },
        };
        return t;
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename T::value_type;
        static const FieldType t{
            .kind = FieldKind::List,
            .name = "list",
            .element = &FieldTypeOf<E>(),
            .size = [](const void* p) { return static_cast<const T*>(p)->size(); },
            .resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); },
            .at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; },
        };
        return t;
    } else if constexpr (detail::IsRecord<T>::value) {
        static const FieldType t{
            .kind = FieldKind::Record,
            .name = "record",
            .visitRecord = [](void* p, FieldVisitor& v) { static_cast<T*>(p)->VisitFields(v); },
        };
        return t;
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a visited field");
    }
}

}  // namespace isle
