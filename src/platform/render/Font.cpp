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

namespace {

uint32_t Read16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t Read32(const unsigned char* p) { return Read16(p) << 16 | Read16(p + 2); }

}  // namespace

Font::Font() = default;
Font::~Font() = default;

bool Font::IsLoaded() const { return face_ != nullptr; }

bool Font::Load(const std::string& path, int index) {
    face_.reset();
    glyphs_.clear();
    warmQueue_.clear();
    warmNext_ = 0;
    ++generation_;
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
    full_ = false;
    changedFirst_ = 0;
    changedEnd_ = atlasHeight_;
    ++revision_;
    QueueWarmable();
    return true;
}

void Font::QueueWarmable() {
    const stbtt_fontinfo& info = face_->info;
    const auto add = [&](uint32_t first, uint32_t last) {
        for (uint32_t cp = first; cp <= last && cp <= 0x10FFFF; ++cp) {
            const bool printable = cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0) && cp != 0xFFFF;
            if (printable && stbtt_FindGlyphIndex(&info, int(cp)) != 0) warmQueue_.push_back(char32_t(cp));
        }
    };
    // A small face: every code point its character map lists, from the
    // ranges of the two formats Unicode faces use (4 and 12).
    if (info.numGlyphs <= kWarmWholeFaceGlyphs && info.index_map > 0) {
        const unsigned char* map = info.data + info.index_map;
        if (Read16(map) == 4) {
            const uint32_t segments = Read16(map + 6) / 2;
            const unsigned char* ends = map + 14;
            const unsigned char* starts = ends + 2 * segments + 2;
            for (uint32_t i = 0; i < segments; ++i) add(Read16(starts + 2 * i), Read16(ends + 2 * i));
        } else if (Read16(map) == 12) {
            for (uint32_t i = 0, groups = Read32(map + 12); i < groups; ++i)
                add(Read32(map + 16 + 12 * i), Read32(map + 20 + 12 * i));
        }
    }
    if (warmQueue_.empty()) add(0x20, 0xFF);
    // Letters and digits first: names, counts and most words are made of
    // them, so a short stay on a menu already covers what a round shows most.
    const auto common = [](char32_t c) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    };
    std::vector<char32_t> ordered;
    ordered.reserve(warmQueue_.size());
    for (bool first : {true, false})
        for (char32_t c : warmQueue_)
            if (common(c) == first) ordered.push_back(c);
    warmQueue_ = std::move(ordered);
}

int Font::WarmSome(int count) {
    int done = 0;
    while (done < count && warmNext_ < warmQueue_.size() && !full_) {
        const char32_t cp = warmQueue_[warmNext_++];
        if (glyphs_.count(cp)) continue;  // asked for by a text already
        GetGlyph(cp);
        ++done;
    }
    if (full_) warmNext_ = warmQueue_.size();
    return done;
}

std::pair<int, int> Font::TakeChangedRows() {
    return {std::exchange(changedFirst_, 0), std::exchange(changedEnd_, 0)};
}

bool Font::Place(glm::ivec2 size, glm::ivec2& pos) {
    constexpr int kGap = 1;
    if (shelfPos_.x + size.x + kGap > kAtlasWidth) {
        shelfPos_ = {kGap, shelfPos_.y + shelfHeight_ + kGap};
        shelfHeight_ = 0;
    }
    while (shelfPos_.y + size.y + kGap > atlasHeight_) {
        if (atlasHeight_ >= kMaxAtlasHeight) {
            full_ = true;
            return false;
        }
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
        // A full atlas takes no glyph ever again, not even one small enough
        // for the shelf's last gap: texts laid out before stay as they would
        // be now. (Blank glyphs need no room.)
        if (full_) {
            stbtt_FreeSDF(sdf, nullptr);
            return nullptr;
        }
        if (!Place({w, h}, pos)) {
            stbtt_FreeSDF(sdf, nullptr);
            log::Warn("font: glyph atlas is full (" + std::to_string(glyphs_.size()) +
                      " glyphs); further new characters are not drawn");
            return nullptr;
        }
        for (int row = 0; row < h; ++row)
            std::copy_n(sdf + row * w, w, atlas_.begin() + std::ptrdiff_t((pos.y + row) * kAtlasWidth + pos.x));
        stbtt_FreeSDF(sdf, nullptr);
        changedFirst_ = changedFirst_ < changedEnd_ ? std::min(changedFirst_, pos.y) : pos.y;
        changedEnd_ = std::max(changedEnd_, pos.y + h);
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
