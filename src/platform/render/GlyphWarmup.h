#pragma once
// Spends what is left of a frame's time on glyphs the font will be asked for
// later (Font::WarmSome), so that a text's first sight of new characters
// does not stall a busy frame: one glyph at a time, and only while the
// frame's work so far plus what a glyph has been taking stays within the
// budget. A busy frame warms nothing; a menu's frames do most of it.

namespace isle::render {

class Font;

class GlyphWarmup {
public:
    // `budgetMs`: the frame work, warming included, that a frame may reach.
    explicit GlyphWarmup(double budgetMs) : budgetMs_(budgetMs) {}

    // `nowMs` reads a clock in milliseconds; the frame's work began at
    // `frameStartMs` on it. Returns how many glyphs were rasterised.
    int Spend(Font& font, double frameStartMs, double (*nowMs)());

    double glyphEstimateMs() const { return estimateMs_; }

private:
    double budgetMs_;
    double estimateMs_ = 1.0;  // what one glyph takes, a running average
};

}  // namespace isle::render
