#pragma once
// A text file packaged with the game, loaded by path like any other resource.

#include <string>

#include "platform/core/Fields.h"

namespace isle {

struct TextAsset {
    std::string name;  // the file's name without folder or extension
    std::string text;
};

template <>
struct AssetTraits<TextAsset> {
    static constexpr const char* kName = "text";
};

}  // namespace isle
