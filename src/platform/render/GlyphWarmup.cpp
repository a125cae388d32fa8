#include "platform/render/GlyphWarmup.h"

#include "platform/render/Font.h"

namespace isle::render {

int GlyphWarmup::Spend(Font& font, double frameStartMs, double (*nowMs)()) {
    int warmed = 0;
    double now = nowMs();
    while (font.GlyphsToWarm() > 0 && now - frameStartMs + estimateMs_ <= budgetMs_) {
        const double before = now;
        if (font.WarmSome(1) == 0) break;
        now = nowMs();
        // A quarter of the newest glyph: one slow glyph (a dense character,
        // the thread descheduled) does not stop the warming for good.
        estimateMs_ += 0.25 * ((now - before) - estimateMs_);
        ++warmed;
    }
    return warmed;
}

}  // namespace isle::render
