#include "platform/render/EffectsPass.h"

#include <algorithm>

#include "platform/render/Shaders.h"

namespace isle::render {
namespace {

constexpr int kShadowFloats = 5;    // centre xyz, radius, strength
constexpr int kParticleFloats = 9;  // centre xyz, size, colour rgba, square

void Stream(GLuint buffer, const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
}

void InstanceAttribute(GLuint location, int components, int stride, int offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride * int(sizeof(float)),
                          reinterpret_cast<void*>(size_t(offset) * sizeof(float)));
    glVertexAttribDivisor(location, 1);
}

}  // namespace

EffectsPass::~EffectsPass() {
    const GLuint vaos[] = {shadowVao_, particleVao_};
    const GLuint buffers[] = {corners_, shadowInstances_, particleInstances_};
    glDeleteVertexArrays(2, vaos);
    glDeleteBuffers(3, buffers);
}

bool EffectsPass::FinishPrograms() {
    const bool shadows = shadows_.Finish();
    return particles_.Finish() && shadows;
}

bool EffectsPass::Init() {
    const shaders::Source shadow = shaders::Shadows();
    const shaders::Source particle = shaders::Particles();
    shadows_.Start("shadows", shadow.vertex, shadow.fragment);
    particles_.Start("particles", particle.vertex, particle.fragment);
    // A strip over [-1, 1]^2, ordered to face +y on the ground and the camera as a billboard.
    const float corners[8] = {-1, -1, -1, 1, 1, -1, 1, 1};
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glGenBuffers(1, &shadowInstances_);
    glGenBuffers(1, &particleInstances_);

    glGenVertexArrays(1, &shadowVao_);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
    InstanceAttribute(1, 4, kShadowFloats, 0);
    InstanceAttribute(2, 1, kShadowFloats, 4);

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    InstanceAttribute(1, 4, kParticleFloats, 0);
    InstanceAttribute(2, 4, kParticleFloats, 4);
    InstanceAttribute(3, 1, kParticleFloats, 8);
    glBindVertexArray(0);
    return true;
}

void EffectsPass::DrawShadows(const FrameContext& context, DrawCounter& counter) {
    const auto& shadows = context.frame->shadows;
    if (shadows.empty()) return;
    scratch_.clear();
    for (const BlobShadow& s : shadows)
        scratch_.insert(scratch_.end(), {s.position.x, s.position.y, s.position.z, s.radius,
                                         std::clamp(s.strength, 0.0f, 1.0f)});
    Stream(shadowInstances_, scratch_);
    shadows_.Use();
    shadows_.Set("uViewProj", context.viewProj);
    SetLightingUniforms(shadows_, context);
    glBindVertexArray(shadowVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(shadows.size()));
    counter.Add(2 * shadows.size());
    glBindVertexArray(0);
}

void EffectsPass::DrawParticles(const FrameContext& context, DrawCounter& counter) {
    const auto& particles = context.frame->particles;
    if (particles.empty()) return;
    scratch_.clear();
    for (const Particle& p : particles)
        scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.colour.r, p.colour.g,
                                         p.colour.b, p.colour.a, p.square ? 1.0f : 0.0f});
    Stream(particleInstances_, scratch_);
    particles_.Use();
    particles_.Set("uView", context.view);
    particles_.Set("uProj", context.proj);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(particles.size()));
    counter.Add(2 * particles.size());
    glBindVertexArray(0);
}

}  // namespace isle::render
