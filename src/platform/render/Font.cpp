#include "platform/render/Font.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace isle::render {

struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 0.0f;  // font units to base pixels
};

Font::Font() = default;
Font::~Font() = default;

bool Font::IsLoaded() const { return face_ != nullptr; }

bool Font::Load(const std::string& path, int index) {
    face_.reset();
    glyphs_.clear();
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        log::Warn("font: cannot open '" + path + "'; texts will not be drawn");
        return false;
    }
    auto face = std::make_unique<Face>();
    face->data.assign(bytes->begin(), bytes->end());
    // A collection holds several faces: the offset of face `index` is looked
    // up here, never passed in as an index.
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), index);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        log::Warn("font: '" + path + "' has no usable face " + std::to_string(index) +
                  "; texts will not be drawn");
        return false;
    }
    face->scale = stbtt_ScaleForPixelHeight(&face->info, kBasePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    ascent_ = float(ascent) * face->scale;
    descent_ = float(-descent) * face->scale;
    face_ = std::move(face);

    atlasHeight_ = 256;
    atlas_.assign(size_t(kAtlasWidth) * size_t(atlasHeight_), 0);
    shelfPos_ = {1, 1};
    shelfHeight_ = 0;
    fullReported_ = false;
    ++revision_;
    return true;
}

bool Font::Place(glm::ivec2 size, glm::ivec2& pos) {
    constexpr int kGap = 1;
    if (shelfPos_.x + size.x + kGap > kAtlasWidth) {
        shelfPos_ = {kGap, shelfPos_.y + shelfHeight_ + kGap};
        shelfHeight_ = 0;
    }
    while (shelfPos_.y + size.y + kGap > atlasHeight_) {
        if (atlasHeight_ >= kMaxAtlasHeight) return false;
        // Rows are contiguous, so growing in height keeps every glyph where it is.
        atlasHeight_ *= 2;
        atlas_.resize(size_t(kAtlasWidth) * size_t(atlasHeight_), 0);
    }
    pos = shelfPos_;
    shelfPos_.x += size.x + kGap;
    shelfHeight_ = std::max(shelfHeight_, size.y);
    return true;
}

const Glyph* Font::GetGlyph(char32_t codepoint) {
    if (!face_) return nullptr;
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;

    const stbtt_fontinfo& info = face_->info;
    const int index = stbtt_FindGlyphIndex(&info, int(codepoint));
    Glyph glyph;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    glyph.advance = float(advance) * face_->scale;

    int w = 0, h = 0, xoff = 0, yoff = 0;
    constexpr unsigned char kOnEdge = 128;
    constexpr float kDistScale = float(kOnEdge) / float(kSdfPadding);
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&info, face_->scale, index, kSdfPadding, kOnEdge, kDistScale, &w, &h, &xoff, &yoff);
    if (sdf) {
        glm::ivec2 pos;
        if (!Place({w, h}, pos)) {
            stbtt_FreeSDF(sdf, nullptr);
            if (!fullReported_) {
                log::Warn("font: glyph atlas is full (" + std::to_string(glyphs_.size()) +
                          " glyphs); further new characters are not drawn");
                fullReported_ = true;
            }
            return nullptr;
        }
        for (int row = 0; row < h; ++row)
            std::copy_n(sdf + row * w, w, atlas_.begin() + std::ptrdiff_t((pos.y + row) * kAtlasWidth + pos.x));
        stbtt_FreeSDF(sdf, nullptr);
        glyph.atlasPos = pos;
        glyph.atlasSize = {w, h};
        glyph.offset = {float(xoff), float(yoff)};
        ++revision_;
    }
    return &glyphs_.emplace(codepoint, glyph).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    // Kerning lookups walk the face's tables; only Latin pairs are worth it.
    if (!face_ || left > 0x24F || right > 0x24F) return 0.0f;
    return float(stbtt_GetCodepointKernAdvance(&face_->info, int(left), int(right))) * face_->scale;
}

}  // namespace isle::render
