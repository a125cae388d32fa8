#include "platform/render/OverlayPass.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include <glm/trigonometric.hpp>

#include "platform/core/Log.h"
#include "platform/render/LabelClearance.h"
#include "platform/render/Shaders.h"

namespace isle::render {
namespace {

constexpr uint8_t kSolid = 0, kImage = 1, kText = 2;
// The smallest line height a distance-sized label keeps: about 12 points on a
// phone held upright, and never under 9 pixels on a small target.
constexpr float kMinLabelShareOfHeight = 0.014f;
constexpr float kMinLabelPixels = 9.0f;
// How many names may stack above one another before the rest overlap.
constexpr int kMaxLabelStack = 3;

// How far to move a span [lo, hi] so that it lies within [0, size]; a span
// wider than that keeps its left end on the screen.
float IntoRange(float lo, float hi, float size) {
    if (lo < 0.0f) return -lo;
    if (hi > size) return std::max(size - hi, -lo);
    return 0.0f;
}

void ToBytes(glm::vec4 c, uint8_t out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

glm::mat2 Rotation(float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return glm::mat2(c, s, -s, c);  // counter-clockwise in a y-up frame
}

}  // namespace

OverlayPass::~OverlayPass() {
    if (!gl_) return;
    gl_->DeleteVertexArray(vao_);
    gl_->DeleteTexture(atlas_);
}

bool OverlayPass::FinishPrograms() { return program_.Finish(); }

bool OverlayPass::Init(GlState& gl, Font* font) {
    gl_ = &gl;
    font_ = font;
    uiTextSources_.clear();  // laid out with another font
    const shaders::Source source = shaders::Overlay();
    program_.Start("overlay", source.vertex, source.fragment);
    glGenVertexArrays(1, &vao_);
    buffer_.Init(gl);
    gl_->BindVertexArray(vao_);
    gl_->BindArrayBuffer(buffer_.id());
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, outline)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_UNSIGNED_BYTE, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));

    glGenTextures(1, &atlas_);
    gl_->BindTextureForUpload(atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const uint8_t blank = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    return true;
}

void OverlayPass::SyncAtlas() {
    if (!font_->IsLoaded() || font_->Revision() == atlasRevision_) return;
    const glm::ivec2 size = font_->AtlasSize();
    const auto [first, end] = font_->TakeChangedRows();
    gl_->BindTextureForUpload(atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (size != atlasSize_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, font_->AtlasPixels().data());
    } else if (first < end) {
        // Only the rows new glyphs went to: a glyph or two a frame while the
        // font warms up would otherwise send the whole atlas each time.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, size.x, end - first, GL_RED, GL_UNSIGNED_BYTE,
                        font_->AtlasPixels().data() + size_t(first) * size_t(size.x));
    }
    atlasSize_ = size;
    atlasRevision_ = font_->Revision();
}

void OverlayPass::BeginBatch(GLuint texture) {
    if (!batches_.empty() && batches_.back().texture == texture) return;
    if (!batches_.empty() && batches_.back().count == 0) {
        batches_.back().texture = texture;
        return;
    }
    batches_.push_back({vertices_.size(), 0, texture});
}

void OverlayPass::AddQuad(const Corners& c, glm::vec2 uvLo, glm::vec2 uvHi, const Paint& paint, bool bold,
                          float depth) {
    // uvLo is the top-left texel (image rows run top-down), so the lower corners take uvHi.y.
    const glm::vec2 uv[4] = {{uvLo.x, uvHi.y}, {uvHi.x, uvHi.y}, {uvHi.x, uvLo.y}, {uvLo.x, uvLo.y}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = {c.p[i].x, c.p[i].y, depth, uv[i].x, uv[i].y, {}, {}, paint.mode, uint8_t(bold ? 1 : 0), {0, 0}};
        std::copy_n(paint.colour, 4, v[i].colour);
        std::copy_n(paint.outline, 4, v[i].outline);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
    batches_.back().count += 6;
}

OverlayPass::Paint OverlayPass::MakePaint(glm::vec4 colour, glm::vec4 outline, uint8_t mode) {
    Paint paint;
    ToBytes(colour, paint.colour);
    ToBytes(outline, paint.outline);
    paint.mode = mode;
    return paint;
}

void OverlayPass::AddText(const TextLayoutResult& text, glm::vec4 colour, glm::vec4 outline, float depth,
                          glm::vec2 pivot, const glm::mat2& rotation) {
    const Paint paint = MakePaint(colour, outline, kText);
    for (const GlyphQuad& q : text.quads) {
        Corners c{{q.lo, {q.hi.x, q.lo.y}, q.hi, {q.lo.x, q.hi.y}}};
        for (glm::vec2& p : c.p) p = pivot + rotation * (p - pivot);
        AddQuad(c, q.uvLo, q.uvHi, paint, q.bold, depth);
    }
}

void OverlayPass::Draw(const FrameContext& context, const TextureLookup& textureOf, DrawCounter& counter) {
    AddLabels(context);
    const size_t labelBatches = batches_.size();
    AddUi(context, textureOf);
    Flush(context, labelBatches, counter);
}

void OverlayPass::Flush(const FrameContext& context, size_t labelBatches, DrawCounter& counter) {
    if (vertices_.empty()) {
        batches_.clear();
        return;
    }
    SyncAtlas();
    GlState& gl = *gl_;
    buffer_.Upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
    program_.Use(gl);
    program_.Set("uViewport", glm::vec2(context.viewport));
    program_.Set("uAtlasSize", glm::vec2(glm::max(atlasSize_, glm::ivec2(1))));
    program_.Set("uAtlas", 0);
    program_.Set("uImage", 1);
    gl.BindTexture(0, atlas_);
    gl.BindVertexArray(vao_);
    for (size_t i = 0; i < batches_.size(); ++i) {
        const Batch& b = batches_[i];
        if (b.count == 0) continue;
        if (i < labelBatches) {
            gl.Set(GL_DEPTH_TEST, true);
            gl.DepthFunc(GL_LEQUAL);
        } else {
            gl.Set(GL_DEPTH_TEST, false);
        }
        gl.BindTexture(1, b.texture);
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        counter.Add(b.count / 3);
    }
    vertices_.clear();
    batches_.clear();
}

void OverlayPass::LayOutUi(const RenderFrame& frame) {
    uiTexts_.resize(frame.ui.size());
    uiTextSources_.resize(frame.ui.size());
    for (size_t i = 0; i < frame.ui.size(); ++i) {
        const UiItem& item = frame.ui[i];
        UiTextSource& source = uiTextSources_[i];
        if (item.kind == UiItem::Kind::Text && font_->IsLoaded() && !item.text.empty()) {
            const TextPlacement where{item.position, item.size, item.hAlign, item.vAlign};
            // A named text is known by its name; comparing the words costs a
            // pass over each, every frame.
            const bool sameText = item.textId ? source.textId == item.textId
                                              : source.textId == 0 && source.text == item.text;
            if (source.valid && source.fontGeneration == font_->LayoutGeneration() && sameText &&
                source.fontSize == item.fontSize && source.where.position == where.position &&
                source.where.size == where.size && source.where.hAlign == where.hAlign &&
                source.where.vAlign == where.vAlign && source.bold == item.bold)
                continue;  // the same text in the same place as last frame
            uiTexts_[i] = LayoutText(*font_, item.text, item.fontSize, where, item.bold);
            source.valid = true;
            source.textId = item.textId;
            if (item.textId)
                source.text.clear();
            else
                source.text = item.text;
            source.fontSize = item.fontSize;
            source.where = where;
            source.bold = item.bold;
            source.fontGeneration = font_->LayoutGeneration();
        } else {
            uiTexts_[i] = {};
            source.valid = false;
        }
    }
}

const TextLayoutResult& OverlayPass::PlaceLabel(const std::string& text, float lineHeight, glm::vec2 screen) {
    LabelLayout& cached = labelLayouts_[text];
    if (cached.fontGeneration != font_->LayoutGeneration() || cached.base.lineCount == 0) {
        const TextPlacement origin{{0.0f, 0.0f}, {0.0f, 0.0f}, HAlign::Center, VAlign::Bottom};
        cached.base = LayoutText(*font_, text, Font::kBasePixels, origin);
        cached.fontGeneration = font_->LayoutGeneration();
    }
    cached.used = true;
    const float scale = lineHeight / Font::kBasePixels;
    placedLabel_.quads.resize(cached.base.quads.size());
    for (size_t i = 0; i < cached.base.quads.size(); ++i) {
        GlyphQuad q = cached.base.quads[i];
        q.lo = screen + q.lo * scale;
        q.hi = screen + q.hi * scale;
        placedLabel_.quads[i] = q;
    }
    placedLabel_.extent = cached.base.extent * scale;
    placedLabel_.lineCount = cached.base.lineCount;
    return placedLabel_;
}

void OverlayPass::AddLabels(const FrameContext& context) {
    const RenderFrame& frame = *context.frame;
    if (frame.labels.empty() || !font_->IsLoaded()) return;
    struct Placed {
        const WorldLabel* label;
        glm::vec3 ndc;
        float distance;
    };
    std::vector<Placed> placed;
    for (const WorldLabel& label : frame.labels) {
        const glm::vec4 clip = context.viewProj * glm::vec4(label.position, 1.0f);
        if (clip.w <= frame.camera.nearPlane) continue;  // behind the camera
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        if (ndc.z > 1.0f) continue;
        placed.push_back({&label, ndc, clip.w});
    }
    // Nearer labels are placed first and keep their spot; a farther one that
    // would print over them moves up. They are drawn far first, so where a
    // crowd's names still meet the nearer ones are on top.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
    const float pixelsPerMetre =
        float(context.viewport.y) / (2.0f * std::tan(glm::radians(frame.camera.fovYDegrees) * 0.5f));
    const float minReadable = std::max(kMinLabelPixels, kMinLabelShareOfHeight * float(context.viewport.y));
    const std::vector<ScreenBox> keepOff = UiTextBoxes(frame.ui, uiTexts_);
    struct Laid {
        const Placed* placed;
        TextLayoutResult text;
        glm::vec2 screen;
    };
    std::vector<Laid> laid;
    std::vector<ScreenBox> taken;
    for (const Placed& p : placed) {
        const WorldLabel& label = *p.label;
        float px = label.size;
        if (label.sizing == LabelSizing::WorldUnits) {
            // A name shrinks with distance like its figure, but never below a size
            // that can still be read: a far opponent's name is how it is found.
            px = std::max(label.size * pixelsPerMetre / p.distance, minReadable);
        }
        if (px < 2.0f) continue;
        glm::vec2 screen = (glm::vec2(p.ndc) * 0.5f + 0.5f) * glm::vec2(context.viewport);
        TextLayoutResult text = PlaceLabel(label.text, px, screen);
        ScreenBox box = GlyphBox(text, px * 0.1f);
        // A figure at the screen's side keeps its whole name on the screen.
        glm::vec2 move{IntoRange(box.lo.x, box.hi.x, float(context.viewport.x)), 0.0f};
        box.lo.x += move.x;
        box.hi.x += move.x;
        move.y = StackShift(box, taken, kMaxLabelStack);
        if (move != glm::vec2(0.0f)) {
            screen += move;
            text = PlaceLabel(label.text, px, screen);
            box.lo.y += move.y;
            box.hi.y += move.y;
        }
        if (Crosses(GlyphBox(text, 0.0f), keepOff)) continue;  // the HUD's words come first
        taken.push_back(box);
        laid.push_back({&p, std::move(text), screen});
    }
    BeginBatch(0);
    for (auto it = laid.rbegin(); it != laid.rend(); ++it) {
        const WorldLabel& label = *it->placed->label;
        AddText(it->text, label.colour, label.outline, label.alwaysOnTop ? -1.0f : it->placed->ndc.z, it->screen,
                glm::mat2(1.0f));
    }
    for (auto it = labelLayouts_.begin(); it != labelLayouts_.end();)
        it = std::exchange(it->second.used, false) ? std::next(it) : labelLayouts_.erase(it);
}

void OverlayPass::AddUi(const FrameContext& context, const TextureLookup& textureOf) {
    const RenderFrame& frame = *context.frame;
    if (frame.ui.empty()) return;
    // The UI draws in order, each item over those before it, but a switch of
    // image is a bind and a draw call more. So an image joins the last run
    // that already draws its image (or no image yet), as long as it overlaps
    // nothing drawn in the runs after that one: it then covers the same
    // pixels over the same colours as in order. Solids and texts need no
    // image and join the last run.
    uiRuns_.clear();
    uiRunOf_.assign(frame.ui.size(), kNoRun);
    uiTextures_.assign(frame.ui.size(), 0);
    for (size_t i = 0; i < frame.ui.size(); ++i) {
        const UiItem& item = frame.ui[i];
        glm::vec2 lo = item.position, hi = item.position + item.size;
        if (item.kind == UiItem::Kind::Quad) {
            if (item.texture) {
                uiTextures_[i] = textureOf(item.texture);
                if (!uiTextures_[i] && !reportedBadTexture_) {
                    log::Warn("render: UI quad names texture " + std::to_string(item.texture.value) +
                              ", which was never uploaded or was released; drawn as a solid quad");
                    reportedBadTexture_ = true;
                }
            }
        } else if (i < uiTexts_.size() && !uiTexts_[i].quads.empty()) {
            lo = uiTexts_[i].quads.front().lo, hi = uiTexts_[i].quads.front().hi;
            for (const GlyphQuad& q : uiTexts_[i].quads) lo = glm::min(lo, q.lo), hi = glm::max(hi, q.hi);
        } else {
            continue;  // nothing to draw
        }
        if (item.rotationDegrees != 0.0f) {
            const glm::vec2 pivot = item.position + item.pivot * item.size;
            const glm::mat2 rotation = Rotation(item.rotationDegrees);
            const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
            lo = glm::vec2(INFINITY), hi = glm::vec2(-INFINITY);
            for (glm::vec2 c : corners) {
                const glm::vec2 p = pivot + rotation * (c - pivot);
                lo = glm::min(lo, p), hi = glm::max(hi, p);
            }
        }
        // A pixel counts as covered by a box it only touches.
        lo -= 1.0f, hi += 1.0f;
        const GLuint texture = uiTextures_[i];
        size_t run = uiRuns_.empty() ? kNoRun : uiRuns_.size() - 1;
        if (texture && run != kNoRun) {
            for (size_t r = uiRuns_.size(); r-- > 0;) {
                if (uiRuns_[r].texture == texture || uiRuns_[r].texture == 0) {
                    run = r;
                    break;
                }
                const bool overlaps = lo.x <= uiRuns_[r].hi.x && uiRuns_[r].lo.x <= hi.x && lo.y <= uiRuns_[r].hi.y &&
                                      uiRuns_[r].lo.y <= hi.y;
                if (overlaps || r == 0) {
                    run = kNoRun;
                    break;
                }
            }
        }
        if (run == kNoRun) {
            run = uiRuns_.size();
            uiRuns_.push_back({texture, lo, hi});
        }
        UiRun& r = uiRuns_[run];
        if (texture) r.texture = texture;
        r.lo = glm::min(r.lo, lo), r.hi = glm::max(r.hi, hi);
        uiRunOf_[i] = run;
    }
    for (size_t run = 0; run < uiRuns_.size(); ++run) {
        // Never in a batch of the labels': the UI draws without depth.
        batches_.push_back({vertices_.size(), 0, uiRuns_[run].texture});
        for (size_t i = 0; i < frame.ui.size(); ++i) {
            if (uiRunOf_[i] != run) continue;
            const UiItem& item = frame.ui[i];
            const glm::vec2 pivot = item.position + item.pivot * item.size;
            const glm::mat2 rotation = Rotation(item.rotationDegrees);
            if (item.kind == UiItem::Kind::Quad) {
                Corners c{{item.position, item.position + glm::vec2(item.size.x, 0.0f), item.position + item.size,
                           item.position + glm::vec2(0.0f, item.size.y)}};
                for (glm::vec2& p : c.p) p = pivot + rotation * (p - pivot);
                AddQuad(c, {item.uvRect.x, item.uvRect.y}, {item.uvRect.z, item.uvRect.w},
                        MakePaint(item.colour, glm::vec4(0.0f), uiTextures_[i] ? kImage : kSolid), false, -1.0f);
            } else {
                AddText(uiTexts_[i], item.colour, item.outline, -1.0f, pivot, rotation);
            }
        }
    }
}

}  // namespace isle::render
