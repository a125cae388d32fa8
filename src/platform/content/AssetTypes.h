#pragma once
// The shared asset types that component fields may hold as
// std::shared_ptr<const T>, each with the type name content files use.

#include "platform/content/AudioClip.h"
#include "platform/content/Image.h"
#include "platform/content/TextAsset.h"
#include "platform/core/Fields.h"

namespace isle {

template <>
struct AssetTraits<Image> {
    static constexpr const char* kName = "image";
};

template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* kName = "audio";
};

}  // namespace isle
