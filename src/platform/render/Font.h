#pragma once
// A TrueType face and its glyph atlas. Glyphs are rasterised on demand, the
// first time a code point is asked for, as signed distance fields: one atlas
// serves every text size, and bold and outlines are drawn by the shader
// moving the edge threshold (the face has no bold of its own).
//
// The atlas is a single-channel image that grows taller when full, up to
// kMaxAtlasHeight; past that, new glyphs are skipped with one log line.
// Glyph rectangles are in atlas pixels and stay put when it grows. Pure CPU;
// the renderer uploads the atlas when Revision() changes.
//
// Rasterising one glyph costs about half a millisecond on a desktop core and
// several on a phone, so a text's first sight of new characters would stall
// its frame: the glyphs the face is likely to be asked for are queued at load
// and rasterised ahead of need by WarmSome, in frames with time to spare.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace isle::render {

struct Glyph {
    glm::ivec2 atlasPos{0};   // top-left in the atlas
    glm::ivec2 atlasSize{0};  // 0 x 0 for blank glyphs (space)
    glm::vec2 offset{0.0f};   // top-left of the bitmap from the pen on the baseline, base pixels, y down
    float advance = 0.0f;     // base pixels
};

class Font {
public:
    // Size, in atlas pixels, at which a line (ascent to descent) is rasterised.
    static constexpr float kBasePixels = 40.0f;
    // Distance-field falloff: the field spans +-kSdfPadding atlas pixels around the edge.
    static constexpr int kSdfPadding = 6;
    static constexpr int kAtlasWidth = 1024;
    static constexpr int kMaxAtlasHeight = 2048;
    // A face with at most this many glyphs (one cut down to a game's
    // characters) has all its characters queued for warming; a larger one
    // only Latin-1's printable ones (names, numbers). Well within the atlas.
    static constexpr int kWarmWholeFaceGlyphs = 512;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads face `index` of a font file or collection (.ttc). On failure logs
    // one line naming the file and returns false; the font then stays empty.
    bool Load(const std::string& path, int index = 0);
    bool IsLoaded() const;

    // The glyph for `codepoint`, rasterised now if new; null when no font is
    // loaded or the atlas is full.
    const Glyph* GetGlyph(char32_t codepoint);
    // Extra advance between two code points, base pixels.
    float Kerning(char32_t left, char32_t right) const;
    float Ascent() const { return ascent_; }    // base pixels above the baseline
    float Descent() const { return descent_; }  // base pixels below it (positive)

    // Rasterises up to `count` of the queued glyphs not rasterised yet;
    // returns how many it rasterised.
    int WarmSome(int count);
    size_t GlyphsToWarm() const { return warmQueue_.size() - warmNext_; }

    const std::vector<uint8_t>& AtlasPixels() const { return atlas_; }
    glm::ivec2 AtlasSize() const { return {kAtlasWidth, atlasHeight_}; }
    // Moves whenever the atlas's pixels change (a glyph added, a load).
    uint64_t Revision() const { return revision_; }
    // Moves only when laid-out text goes stale: a load. Adding glyphs leaves
    // every glyph already given where it was, and once the atlas is full no
    // glyph is ever added again, so a text laid out earlier lays out the same.
    uint64_t LayoutGeneration() const { return generation_; }
    // The atlas rows [first, end) written since the last call (empty: none),
    // so that an upload can send only those.
    std::pair<int, int> TakeChangedRows();
    size_t GlyphCount() const { return glyphs_.size(); }

private:
    bool Place(glm::ivec2 size, glm::ivec2& pos);
    void QueueWarmable();

    struct Face;
    std::unique_ptr<Face> face_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<uint8_t> atlas_;
    int atlasHeight_ = 0;
    glm::ivec2 shelfPos_{0};  // where the next glyph goes on the current shelf
    int shelfHeight_ = 0;
    float ascent_ = 0.0f, descent_ = 0.0f;
    uint64_t revision_ = 0;
    uint64_t generation_ = 0;
    int changedFirst_ = 0, changedEnd_ = 0;  // rows written since TakeChangedRows
    bool full_ = false;
    std::vector<char32_t> warmQueue_;
    size_t warmNext_ = 0;
};

}  // namespace isle::render
