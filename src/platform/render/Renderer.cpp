#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstring>

#include <GLES3/gl3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5_webgl.h>
#endif
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Log.h"
#include "platform/render/BlockPass.h"
#include "platform/render/EffectsPass.h"
#include "platform/render/EnvironmentPass.h"
#include "platform/render/Font.h"
#include "platform/render/FrameContext.h"
#include "platform/render/FrameUniforms.h"
#include "platform/render/MeshPass.h"
#include "platform/render/OverlayPass.h"

namespace isle::render {

namespace {

// Depth-tested scene drawing, without a polygon offset: opaque (writing
// depth) or blended (not writing it).
[[gnu::noinline]] void SetSceneState(GlState& gl, bool blend, bool cull) {
    gl.Set(GL_CULL_FACE, cull);
    gl.Set(GL_BLEND, blend);
    if (blend) gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Set(GL_DEPTH_TEST, true);
    gl.Set(GL_POLYGON_OFFSET_FILL, false);
    gl.DepthFunc(GL_LESS);
    gl.DepthMask(!blend);
}

}  // namespace

struct Renderer::Impl {
    GlState gl;  // first in, last out: the passes delete their objects through it
    FrameUniforms frameUniforms;
    Font font;
    MeshPass meshes;
    BlockPass blocks;
    EnvironmentPass environment;
    EffectsPass effects;
    OverlayPass overlay;
    std::vector<GLuint> textures;  // TextureId n at n - 1; 0 once released

    GLuint fbo = 0, colour = 0, depth = 0;
    glm::ivec2 offscreenSize{0};
    glm::ivec2 lastSize{0};
    // glGetError waits until the GPU has taken every command before it (in a
    // browser, a round trip to the GPU process that costs a frame's drawing),
    // so frames ask for errors only now and then: the second one, then one in
    // kErrorCheckEvery, which still names a fault within seconds. Not the
    // first: its wait would hold back the first picture (on the page, the end
    // of the loading screen), and an error stays set until it is asked for,
    // so the second frame's check names the first frame's faults too.
    static constexpr int kErrorCheckEvery = 120;
    enum class Programs { Building, Built, Failed } programs = Programs::Building;
    int framesToErrorCheck = 1;
    bool lastOffscreen = false;

    ~Impl() {
        gl.Claim();
        for (GLuint t : textures) gl.DeleteTexture(t);
        DestroyTarget();
    }

    void DestroyTarget() {
        gl.DeleteFramebuffer(fbo);
        if (colour) glDeleteRenderbuffers(1, &colour);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = colour = depth = 0;
        offscreenSize = {0, 0};
    }

    GLuint TextureOf(TextureId id) const {
        return (id && id.value <= textures.size()) ? textures[id.value - 1] : 0;
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options) {
    std::unique_ptr<Renderer> renderer = Start(options);
    if (renderer && !renderer->FinishPrograms()) return nullptr;
    // A started renderer leaves this to its frames' checks (see Impl).
    CheckGlError("Renderer::Create");
    return renderer;
}

std::unique_ptr<Renderer> Renderer::Start(const RendererOptions& options) {
    auto impl = std::make_unique<Impl>();
#ifdef __EMSCRIPTEN__
    // Lets the browser compile the programs on threads of its own. Asked for
    // on each new renderer, as a restored context has lost its extensions.
    emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "KHR_parallel_shader_compile");
    // One call for all of a pass's mesh runs, in place of a uniform and a draw each.
    const bool multiDraw = emscripten_webgl_enable_WEBGL_multi_draw(emscripten_webgl_get_current_context());
#else
    const bool multiDraw = false;
#endif
    GlState& gl = impl->gl;
    gl.Claim();
    if (!impl->meshes.Init(gl, multiDraw) || !impl->blocks.Init(gl) || !impl->environment.Init(gl) || !impl->effects.Init(gl) ||
        !impl->overlay.Init(gl, &impl->font)) {
        log::Error("render: renderer not created, its GL objects cannot be made on this context");
        return nullptr;
    }
    impl->frameUniforms.Init(gl);
    // Hands the compiles to the driver now, not at the next wait. No error
    // check here: glGetError would wait for the compiles too.
    glFlush();
    impl->font.Load(options.fontPath, options.fontIndex);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

bool Renderer::FinishPrograms() {
    Impl& r = *impl_;
    if (r.programs == Impl::Programs::Building) {
        // Every pass is asked, so that each broken program is named.
        bool ok = r.meshes.FinishPrograms();
        ok = r.blocks.FinishPrograms() && ok;
        ok = r.environment.FinishPrograms() && ok;
        ok = r.effects.FinishPrograms() && ok;
        ok = r.overlay.FinishPrograms() && ok;
        r.programs = ok ? Impl::Programs::Built : Impl::Programs::Failed;
        if (!ok) log::Error("render: the renderer draws nothing, its shaders do not build on this context");
    }
    return r.programs == Impl::Programs::Built;
}

MeshId Renderer::UploadMesh(const MeshData& mesh) { return impl_->meshes.Upload(mesh); }
void Renderer::ReleaseMesh(MeshId mesh) { impl_->meshes.Release(mesh); }

TextureId Renderer::UploadTexture(const Image& image, bool smooth) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        log::Warn("render: texture '" + image.name + "' rejected: " + std::to_string(image.width) + "x" +
                  std::to_string(image.height) + " with " + std::to_string(image.rgba.size()) +
                  " bytes of pixels (needs width * height * 4)");
        return {};
    }
    impl_->gl.Claim();
    GLuint t = 0;
    glGenTextures(1, &t);
    impl_->gl.BindTextureForUpload(t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    impl_->textures.push_back(t);
    return {uint32_t(impl_->textures.size())};
}

void Renderer::ReleaseTexture(TextureId texture) {
    if (!texture || texture.value > impl_->textures.size()) return;
    GLuint& t = impl_->textures[texture.value - 1];
    impl_->gl.Claim();
    impl_->gl.DeleteTexture(t);
    t = 0;
}

void Renderer::SetBlockLook(BlockKind kind, const BlockLook& look) {
    BlockPalette palette = impl_->blocks.Palette();
    palette.Set(kind, look);
    impl_->blocks.SetPalette(palette);
}

bool Renderer::UseOffscreenTarget(glm::ivec2 size) {
    impl_->gl.Claim();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    size = glm::clamp(size, glm::ivec2(1), glm::ivec2(std::max(maxSize, 1)));
    if (impl_->fbo && impl_->offscreenSize == size) return true;
    impl_->DestroyTarget();
    glGenFramebuffers(1, &impl_->fbo);
    glGenRenderbuffers(1, &impl_->colour);
    glGenRenderbuffers(1, &impl_->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, impl_->colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, impl_->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    impl_->gl.BindFramebuffer(impl_->fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl_->colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, impl_->depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    impl_->gl.BindFramebuffer(0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log::Error("render: off-screen target of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                   " is incomplete (status " + std::to_string(status) + "); drawing to the window instead");
        impl_->DestroyTarget();
        return false;
    }
    impl_->offscreenSize = size;
    return true;
}

void Renderer::UseWindowTarget() {
    impl_->gl.Claim();
    impl_->DestroyTarget();
}

Font& Renderer::TextFont() { return impl_->font; }

void Renderer::Finish() { glFinish(); }

void Renderer::Render(const RenderFrame& frame, glm::ivec2 framebufferSize) {
    Impl& r = *impl_;
    if (!FinishPrograms()) return;
    const bool offscreen = r.fbo != 0;
    const glm::ivec2 size = offscreen ? r.offscreenSize : glm::max(framebufferSize, glm::ivec2(1));
    GlState& gl = r.gl;
    gl.Claim();
    gl.BindFramebuffer(offscreen ? r.fbo : 0);
    gl.Viewport(size.x, size.y);
    r.lastSize = size;
    r.lastOffscreen = offscreen;

    FrameContext context;
    context.frame = &frame;
    context.gl = &gl;
    context.viewport = size;
    const CameraDesc& cam = frame.camera;
    context.cameraPos = cam.position;
    context.cameraForward = cam.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up = cam.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // The world is left-handed (z forward): the LH view and projection keep
    // +x on the right of a camera looking along +z.
    context.view = glm::lookAtLH(cam.position, cam.position + context.cameraForward, up);
    const float aspect = float(size.x) / float(size.y);
    const float nearPlane = std::max(cam.nearPlane, 0.001f);
    context.proj = glm::perspectiveLH_NO(glm::radians(std::clamp(cam.fovYDegrees, 1.0f, 179.0f)), aspect, nearPlane,
                                         std::max(cam.farPlane, nearPlane * 2.0f));
    context.viewProj = context.proj * context.view;

    DrawCounter counter;
    // Each stage sets the state it draws with; GlState sends only what
    // differs from what is set.
    gl.DepthMask(true);  // a masked depth buffer would not clear
    gl.ClearColour(frame.lighting.skyHorizon.r, frame.lighting.skyHorizon.g, frame.lighting.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Meshes are wound counter-clockwise about their outward normals in a
    // left-handed frame, which puts front faces clockwise on screen.
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW);
    gl.PolygonOffset(-1.0f, -4.0f);  // only shadows draw with an offset
    auto opaque = [&gl] { SetSceneState(gl, false, true); };
    // Blended over the scene without writing depth; `cull` for closed meshes.
    auto blended = [&gl](bool cull) { SetSceneState(gl, true, cull); };

    r.frameUniforms.Upload(context);
    r.meshes.Prepare(context);

    // Opaque geometry first, then the sea and the sky only where nothing
    // nearer was drawn: on a software rasteriser every shaded pixel counts.
    opaque();
    stats_.chunksRebuilt = frame.blocks ? r.blocks.Draw(context, *frame.blocks, counter) : 0;
    r.meshes.DrawOpaque(context, counter);
    r.environment.DrawSea(context, counter);
    r.environment.DrawSky(context, counter);

    blended(false);
    gl.Set(GL_POLYGON_OFFSET_FILL, true);
    r.effects.DrawShadows(context, counter);
    blended(true);
    r.meshes.DrawTransparent(context, counter);
    if (frame.seeThroughBlocks)
        stats_.chunksRebuilt += r.blocks.Draw(context, *frame.seeThroughBlocks, counter, BlockPass::Layer::SeeThrough,
                                              std::clamp(frame.seeThroughOpacity, 0.0f, 1.0f));
    blended(false);
    r.effects.DrawParticles(context, counter);
    r.overlay.LayOutUi(frame);
    r.overlay.Draw(context, [&r](TextureId id) { return r.TextureOf(id); }, counter);

    stats_.drawCalls = counter.drawCalls;
    stats_.triangles = counter.triangles;
    if (r.framesToErrorCheck-- <= 0) {
        r.framesToErrorCheck = Impl::kErrorCheckEvery - 1;
        CheckGlError("Renderer::Render");
    }
}

Image Renderer::ReadPixels() const {
    Image image;
    const glm::ivec2 size = impl_->lastSize;
    if (size.x <= 0 || size.y <= 0) return image;
    impl_->gl.Claim();
    impl_->gl.BindFramebuffer(impl_->lastOffscreen ? impl_->fbo : 0);
    image.width = size.x;
    image.height = size.y;
    image.name = "framebuffer";
    std::vector<uint8_t> bottomUp(size_t(size.x) * size_t(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    const size_t row = size_t(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::memcpy(image.rgba.data() + size_t(y) * row, bottomUp.data() + size_t(size.y - 1 - y) * row, row);
    return image;
}

}  // namespace isle::render
