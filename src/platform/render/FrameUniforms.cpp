/*
 * Packs a frame's camera and light values into one block and sends it to a uniform buffer when it
 * differs from the last one sent. Init must run before Upload, since it allocates the storage that
 * Upload overwrites in place, and the GlState it is given also serves the final delete.
 */
#include "platform/render/FrameUniforms.h"

#include <cstring>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace isle::render {
namespace {

void Copy3(float out[3], glm::vec3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace

FrameUniforms::~FrameUniforms() {
    if (gl_) gl_->DeleteUniformBuffer(buffer_);
}

void FrameUniforms::Init(GlState& gl) {
    gl_ = &gl;
    glGenBuffers(1, &buffer_);
    gl.BindUniformBuffer(kBinding, buffer_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(Block), nullptr, GL_DYNAMIC_DRAW);
}

void FrameUniforms::Upload(const FrameContext& context) {
    const LightingDesc& light = context.frame->lighting;
    // Zeroed so that the padding floats compare equal in the memcmp below.
    Block b{};
    std::memcpy(b.viewProj, glm::value_ptr(context.viewProj), sizeof b.viewProj);
    std::memcpy(b.invViewProj, glm::value_ptr(glm::inverse(context.viewProj)), sizeof b.invViewProj);
    std::memcpy(b.view, glm::value_ptr(context.view), sizeof b.view);
    std::memcpy(b.proj, glm::value_ptr(context.proj), sizeof b.proj);
    // A zero direction has no unit vector; (0, -1, 0) stands in for it, so no NaN reaches the
    // shaders.
    const float len = glm::length(light.sunDirection);
    Copy3(b.sunDir, len > 0.0f ? light.sunDirection / len : glm::vec3(0.0f, -1.0f, 0.0f));
    b.time = context.frame->time;
    Copy3(b.sunColour, light.sunColour);
    Copy3(b.skyAmbient, light.skyAmbient);
    Copy3(b.groundAmbient, light.groundAmbient);
    Copy3(b.fogColour, light.fogColour);
    Copy3(b.cameraPos, context.cameraPos);
    b.fog[0] = light.fogStart;
    b.fog[1] = light.fogEnd;
    // Comes before the early return because draws need the binding even when nothing is sent, and
    // glBufferSubData writes to the bound buffer.
    gl_->BindUniformBuffer(kBinding, buffer_);
    if (uploaded_ && std::memcmp(&b, &last_, sizeof b) == 0) return;  // a still camera and light
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof b, &b);
    last_ = b;
    uploaded_ = true;
}

}  // namespace isle::render
