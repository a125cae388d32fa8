/*
 * Draws each blob shadow and particle as an instance of one shared four-corner strip. Init must
 * come first: it starts the programs and records the attribute layouts in two vertex arrays. Each
 * draw then packs the frame's list into a shared scratch vector, streams it to its own instance
 * buffer and issues a single instanced call. The draw methods set no blend or depth state
 * themselves, so the caller must have it in place.
 */
#include "platform/render/EffectsPass.h"

#include <algorithm>

#include "platform/render/Shaders.h"

namespace isle::render {
namespace {

// These strides must agree with both the order in which the draw methods pack values and the
// offsets Init gives the attributes.
constexpr int kShadowFloats = 5;    // centre xyz, radius, strength
constexpr int kParticleFloats = 9;  // centre xyz, size, colour rgba, square

void Stream(StreamBuffer& buffer, const std::vector<float>& data) { buffer.Upload(data.data(), data.size() * sizeof(float)); }

// Stride and offset count floats. The pointer call records the array buffer bound at that moment,
// so the instance buffer must be bound first. A divisor of 1 advances the attribute once per
// instance, not per corner.
void InstanceAttribute(GLuint location, int components, int stride, int offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride * int(sizeof(float)),
                          reinterpret_cast<void*>(size_t(offset) * sizeof(float)));
    glVertexAttribDivisor(location, 1);
}

}  // namespace

EffectsPass::~EffectsPass() {
    // Without Init there is no GL state to delete through and nothing was created.
    if (!gl_) return;
    for (GLuint vao : {shadowVao_, particleVao_}) gl_->DeleteVertexArray(vao);
    gl_->DeleteBuffer(corners_);
}

bool EffectsPass::FinishPrograms() {
    // Finished outside the && so that a failure here doesn't skip finishing the other program.
    const bool shadows = shadows_.Finish();
    return particles_.Finish() && shadows;
}

bool EffectsPass::Init(GlState& gl) {
    gl_ = &gl;
    const shaders::Source shadow = shaders::Shadows();
    const shaders::Source particle = shaders::Particles();
    shadows_.Start("shadows", shadow.vertex, shadow.fragment);
    particles_.Start("particles", particle.vertex, particle.fragment);
    // A strip over [-1, 1]^2, ordered to face +y on the ground and the camera as a billboard.
    const float corners[8] = {-1, -1, -1, 1, 1, -1, 1, 1};
    glGenBuffers(1, &corners_);
    gl_->BindArrayBuffer(corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    // Set up before the vertex arrays, which read the buffers' ids below.
    shadowInstances_.Init(gl);
    particleInstances_.Init(gl);

    glGenVertexArrays(1, &shadowVao_);
    gl_->BindVertexArray(shadowVao_);
    gl_->BindArrayBuffer(corners_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl_->BindArrayBuffer(shadowInstances_.id());
    InstanceAttribute(1, 4, kShadowFloats, 0);
    InstanceAttribute(2, 1, kShadowFloats, 4);

    glGenVertexArrays(1, &particleVao_);
    gl_->BindVertexArray(particleVao_);
    gl_->BindArrayBuffer(corners_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl_->BindArrayBuffer(particleInstances_.id());
    InstanceAttribute(1, 4, kParticleFloats, 0);
    InstanceAttribute(2, 4, kParticleFloats, 4);
    InstanceAttribute(3, 1, kParticleFloats, 8);
    return true;
}

void EffectsPass::DrawShadows(const FrameContext& context, DrawCounter& counter) {
    const auto& shadows = context.frame->shadows;
    if (shadows.empty()) return;
    // Clearing keeps the vector's capacity, so later frames of similar size need no new
    // allocation.
    scratch_.clear();
    for (const BlobShadow& s : shadows)
        scratch_.insert(scratch_.end(), {s.position.x, s.position.y, s.position.z, s.radius,
                                         std::clamp(s.strength, 0.0f, 1.0f)});
    Stream(shadowInstances_, scratch_);
    shadows_.Use(*gl_);
    gl_->BindVertexArray(shadowVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(shadows.size()));
    // Two triangles per quad.
    counter.Add(2 * shadows.size());
}

void EffectsPass::DrawParticles(const FrameContext& context, DrawCounter& counter) {
    const auto& particles = context.frame->particles;
    if (particles.empty()) return;
    scratch_.clear();
    for (const Particle& p : particles)
        scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.colour.r, p.colour.g,
                                         p.colour.b, p.colour.a, p.square ? 1.0f : 0.0f});
    Stream(particleInstances_, scratch_);
    particles_.Use(*gl_);
    gl_->BindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(particles.size()));
    counter.Add(2 * particles.size());
}

}  // namespace isle::render
