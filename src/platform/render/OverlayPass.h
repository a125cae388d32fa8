#pragma once
// World labels and the 2D UI (internal to the renderer). Both become one
// stream of pixel-space quads drawn by one program that shades solid colour,
// an image or distance-field text per vertex, so a batch only ends where the
// UI switches to a different image (and images that overlap nothing between
// them share one).

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat2x2.hpp>

#include "platform/render/Font.h"
#include "platform/render/FrameContext.h"
#include "platform/render/StreamBuffer.h"
#include "platform/render/TextLayout.h"

namespace isle::render {

class OverlayPass {
public:
    using TextureLookup = std::function<GLuint(TextureId)>;

    OverlayPass() = default;
    ~OverlayPass();
    OverlayPass(const OverlayPass&) = delete;
    OverlayPass& operator=(const OverlayPass&) = delete;

    // `gl` and `font` must outlive the pass; the font may have no face loaded
    // (texts are then skipped).
    bool Init(GlState& gl, Font* font);
    // Init starts building the pass's programs; FinishPrograms waits for
    // them and says whether they all built (see GlProgram).
    bool FinishPrograms();
    // Lays out the frame's UI texts once, for both the labels (which keep off
    // them) and the UI itself; before Draw, each frame.
    void LayOutUi(const RenderFrame& frame);
    // The labels, then the UI over them, from one upload of their quads.
    // Labels are depth-tested against the scene unless one asks to stay on
    // top; a label that would cross a UI text of the same frame is left out
    // (LabelClearance.h).
    void Draw(const FrameContext& context, const TextureLookup& textureOf, DrawCounter& counter);

private:
    struct Vertex {
        float x, y, z, u, v;
        uint8_t colour[4];
        uint8_t outline[4];
        uint8_t mode, bold, pad[2];
    };
    struct Batch {
        size_t first = 0, count = 0;
        GLuint texture = 0;
    };
    struct Corners {
        glm::vec2 p[4];  // lower-left, lower-right, upper-right, upper-left
    };

    // A quad's colours as its vertices hold them, worked out once for all the quads of a text.
    struct Paint {
        uint8_t colour[4];
        uint8_t outline[4];
        uint8_t mode;
    };
    static Paint MakePaint(glm::vec4 colour, glm::vec4 outline, uint8_t mode);
    void AddQuad(const Corners& corners, glm::vec2 uvLo, glm::vec2 uvHi, const Paint& paint, bool bold, float depth);
    void AddText(const TextLayoutResult& text, glm::vec4 colour, glm::vec4 outline, float depth,
                 glm::vec2 pivot, const glm::mat2& rotation);
    // The label's text laid out `lineHeight` pixels high, centred on and
    // standing on `screen`; valid until the next call.
    const TextLayoutResult& PlaceLabel(const std::string& text, float lineHeight, glm::vec2 screen);
    void AddLabels(const FrameContext& context);
    void AddUi(const FrameContext& context, const TextureLookup& textureOf);
    void BeginBatch(GLuint texture);
    // Draws batches_ and empties it: the first `labelBatches` as labels, the rest as UI.
    void Flush(const FrameContext& context, size_t labelBatches, DrawCounter& counter);
    void SyncAtlas();

    GlState* gl_ = nullptr;
    Font* font_ = nullptr;
    GlProgram program_;
    GLuint vao_ = 0, atlas_ = 0;
    StreamBuffer buffer_;
    uint64_t atlasRevision_ = 0;
    glm::ivec2 atlasSize_{0};
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<TextLayoutResult> uiTexts_;  // one per frame.ui item; empty for all but texts
    // What each of uiTexts_ was laid out from. Most of the UI's texts stay the
    // same from frame to frame, and laying one out again gives the same
    // quads, as long as the font has not been loaded again since (glyphs
    // added meanwhile leave the ones given before where they were).
    struct UiTextSource {
        bool valid = false;
        uint64_t textId = 0;  // the item's; its text is kept only without one
        std::string text;
        float fontSize = 0.0f;
        TextPlacement where;
        bool bold = false;
        uint64_t fontGeneration = 0;
    };
    std::vector<UiTextSource> uiTextSources_;
    // Name labels keep their words while the camera changes their size and
    // place every frame. Layout is linear in both (every length is the font's
    // unit times the line height, and the placement only adds an offset), so
    // each text is laid out once at the font's base size around the origin
    // and scaled into place. Texts no label showed in a frame are dropped.
    struct LabelLayout {
        TextLayoutResult base;
        uint64_t fontGeneration = 0;
        bool used = false;
    };
    std::unordered_map<std::string, LabelLayout> labelLayouts_;
    TextLayoutResult placedLabel_;  // the label being drawn, scaled into place
    bool reportedBadTexture_ = false;
    // The frame's UI in runs of one image each (AddUi): each run's image (0:
    // none yet) and the box its items cover; each item's run and image.
    struct UiRun {
        GLuint texture = 0;
        glm::vec2 lo{0.0f}, hi{0.0f};
    };
    static constexpr size_t kNoRun = ~size_t(0);
    std::vector<UiRun> uiRuns_;
    std::vector<size_t> uiRunOf_;
    std::vector<GLuint> uiTextures_;
};

}  // namespace isle::render
