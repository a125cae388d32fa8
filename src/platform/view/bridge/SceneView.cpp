#include "platform/view/bridge/SceneView.h"

#include <algorithm>

#include <glm/ext/matrix_transform.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/fx/ParticleRegistry.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/view/BlobShadow.h"
#include "platform/view/BlockRenderer.h"
#include "platform/view/MeshRenderer.h"
#include "platform/view/ViewRegistry.h"
#include "platform/view/bridge/BlockLooks.h"

namespace isle {
namespace {

// Shadows fade out over this height above the ground, and are looked for this far down.
constexpr float kShadowFadeHeight = 4.0f;
constexpr float kShadowReach = 8.0f;

}  // namespace

SceneView::SceneView(World& world, render::Renderer& renderer) : world_(world), renderer_(renderer), ui_(renderer) {
    view::InstallBlockLooks(renderer_);
    ViewRegistry::Of(world_).SetTrackChanges(true);
    world_.AddSystem(this);
}

SceneView::~SceneView() {
    world_.RemoveSystem(this);
    if (auto* registry = world_.FindSystem<ViewRegistry>()) registry->SetTrackChanges(false);
    for (auto& [name, known] : meshes_)
        if (known.id) renderer_.ReleaseMesh(known.id);
}

void SceneView::Render() {
    BuildFrame();
    if (drawing_ && targetSize_.x > 0 && targetSize_.y > 0) renderer_.Render(frame_, targetSize_);
}

const render::RenderFrame& SceneView::BuildFrame() {
    frame_.items.clear();
    frame_.shadows.clear();
    frame_.particles.clear();
    // frame_.labels and frame_.ui are written over by ui_.Fill.
    frame_.time = float(world_.time().time);
    SyncBlocks();
    frame_.blocks = &blocks_;
    frame_.seeThroughBlocks = seeThrough_.BlockCount() ? &seeThrough_ : nullptr;
    frame_.seeThroughOpacity = seeThroughOpacity_;
    FillCamera();
    FillMeshes();
    FillParticles();
    FillShadows();
    uiList_.Build(world_);
    ui_.Fill(uiList_, frame_, kOriginShift);
    return frame_;
}

render::BlockKind SceneView::KindFor(uint16_t lookId) {
    const ViewRegistry& registry = ViewRegistry::Of(world_);
    if (lookKinds_.size() <= lookId) lookKinds_.resize(size_t(lookId) + 1, -1);
    if (lookKinds_[lookId] < 0) {
        const std::string& name = registry.looks()[lookId];
        auto kind = view::BlockKindForLook(name);
        if (!kind) {
            log::Warn("BlockRenderer: no block look called '" + name + "'; drawn as stone");
            kind = render::block::Stone;
        }
        lookKinds_[lookId] = int16_t(*kind);
    }
    return render::BlockKind(lookKinds_[lookId]);
}

void SceneView::SyncBlocks() {
    ViewRegistry& registry = ViewRegistry::Of(world_);
    auto apply = [&](glm::ivec3 cell) {
        const BlockRenderer* owner = registry.BlockAt(cell);
        auto look = registry.LookAt(cell);
        if (!owner || !look) {
            blocks_.ClearBlock(cell);
            seeThrough_.ClearBlock(cell);
        } else if (owner->transparent()) {
            // All see-through blocks share one opacity: the latest one's.
            seeThroughOpacity_ = owner->color().a;
            blocks_.ClearBlock(cell);
            seeThrough_.SetBlock(cell, KindFor(*look));
        } else {
            seeThrough_.ClearBlock(cell);
            blocks_.SetBlock(cell, KindFor(*look));
        }
    };
    if (!synced_) {
        // Blocks placed before this view existed: take them all once.
        synced_ = true;
        registry.TakeChangedCells();
        for (glm::ivec3 cell : registry.OccupiedCells()) apply(cell);
        return;
    }
    for (glm::ivec3 cell : registry.TakeChangedCells()) apply(cell);
}

void SceneView::FillCamera() {
    render::CameraDesc& cam = frame_.camera;
    if (const Camera* camera = Camera::Current(world_)) {
        cam.position = camera->transform().position() + kOriginShift;
        cam.rotation = camera->transform().rotation();
        cam.fovYDegrees = camera->fieldOfView;
        cam.nearPlane = camera->nearClipPlane;
        cam.farPlane = camera->farClipPlane;
    } else {
        // No camera yet (or none left): the island from the south, from above.
        const glm::vec3 eye{0.0f, 28.0f, -44.0f}, target{0.0f, 0.0f, 0.0f};
        cam = render::CameraDesc{};
        cam.position = eye + kOriginShift;
        cam.rotation = Transform::LookRotation(glm::normalize(target - eye));
    }
    // The sun keeps its place relative to the view (over the left shoulder,
    // from behind): the faces the camera sees are lit whichever way it looks,
    // the home screen's camera facing the figure as much as the round's.
    glm::vec3 forward = cam.rotation * glm::vec3(0, 0, 1);
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    const glm::vec3 right{forward.z, 0.0f, -forward.x};
    const glm::vec3 sun = render::LightingDesc{}.sunDirection;
    frame_.lighting.sunDirection = right * sun.x + glm::vec3(0, sun.y, 0) + forward * sun.z;
}

SceneView::KnownMesh SceneView::MeshFor(const std::string& name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    KnownMesh known;
    if (const render::MeshData* mesh = library_.Find(name)) {
        known.id = renderer_.UploadMesh(*mesh);
        known.recolourable = !mesh->paletteSlots.empty();
    } else {
        log::Warn("MeshRenderer: no built-in mesh called '" + name + "'; nothing drawn");
    }
    meshes_[name] = known;  // an unknown name stays empty, and is reported once
    return known;
}

SceneView::KnownMesh SceneView::MeshFor(const MeshRenderer& renderer, size_t index) {
    if (rendererSlots_.size() <= index) rendererSlots_.resize(index + 1);
    RendererSlot& slot = rendererSlots_[index];
    if (slot.renderer != &renderer) slot = {&renderer, &rendererMeshes_[&renderer]};
    RendererMesh& known = *slot.known;
    // A new renderer, one whose mesh was changed, or a new one at a gone one's address.
    if (!known.mesh.id || known.name != renderer.mesh) known = {renderer.mesh, MeshFor(renderer.mesh)};
    return known.mesh;
}

void SceneView::FillMeshes() {
    const auto& renderers = ViewRegistry::Of(world_).renderers();
    // Gone renderers' entries are dropped now and then, all at once.
    if (rendererMeshes_.size() > 2 * renderers.size() + 64) {
        rendererMeshes_.clear();
        rendererSlots_.clear();
    }
    for (size_t i = 0; i < renderers.size(); ++i) {
        const MeshRenderer* r = renderers[i];
        const KnownMesh mesh = MeshFor(*r, i);
        if (!mesh.id) continue;
        const bool transparent = r->transparent();
        const glm::vec4 tint = r->color();
        if (transparent && tint.a <= 0.0f) continue;
        render::DrawItem& item = frame_.items.emplace_back();
        item.mesh = mesh.id;
        // Only a mesh with palette slots reads the palette.
        if (const Material* material = r->firstMaterial(); material && mesh.recolourable)
            item.palette = view::MeshLibrary::Palette(*material);
        // The origin shift is a translation: adding it to the placement is
        // the product with its matrix, with no multiplications by 0 and 1.
        item.model = r->transform().localToWorldMatrix();
        for (int c = 0; c < 4; ++c) item.model[c] += glm::vec4(kOriginShift * item.model[c].w, 0.0f);
        item.tint = tint;
        item.transparent = transparent;
    }
}

void SceneView::FillParticles() {
    for (const ParticleSystem* ps : ParticleRegistry::Of(world_).systems()) {
        if (!ps->isActiveAndEnabled()) continue;
        for (const Particle& p : ps->particles())
            frame_.particles.push_back({p.position + kOriginShift, p.size, p.colour, ps->settings.square});
    }
}

void SceneView::FillShadows() {
    const ViewRegistry& registry = ViewRegistry::Of(world_);
    for (const BlobShadow* s : registry.shadows()) {
        const glm::vec3 p = s->transform().position();
        const auto ground = registry.GroundBelow(p, kShadowReach);
        if (!ground) continue;
        const float fade = std::clamp(1.0f - (p.y - *ground) / kShadowFadeHeight, 0.0f, 1.0f);
        if (fade <= 0.0f) continue;
        frame_.shadows.push_back({glm::vec3(p.x, *ground, p.z) + kOriginShift, s->radius, s->strength * fade});
    }
}

}  // namespace isle
