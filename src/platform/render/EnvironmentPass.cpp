#include "platform/render/EnvironmentPass.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/render/Shaders.h"

namespace isle::render {

EnvironmentPass::~EnvironmentPass() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (seaVao_) glDeleteVertexArrays(1, &seaVao_);
    if (seaBuffer_) glDeleteBuffers(1, &seaBuffer_);
}

bool EnvironmentPass::FinishPrograms() {
    const bool sky = sky_.Finish();
    return sea_.Finish() && sky;
}

bool EnvironmentPass::Init() {
    const shaders::Source sky = shaders::Sky();
    const shaders::Source sea = shaders::Sea();
    sky_.Start("sky", sky.vertex, sky.fragment);
    sea_.Start("sea", sea.vertex, sea.fragment);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &seaVao_);
    glGenBuffers(1, &seaBuffer_);
    glBindVertexArray(seaVao_);
    glBindBuffer(GL_ARRAY_BUFFER, seaBuffer_);
    glBufferData(GL_ARRAY_BUFFER, 8 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void EnvironmentPass::DrawSky(const FrameContext& context, DrawCounter& counter) {
    const LightingDesc& light = context.frame->lighting;
    // The sky sits on the far plane: it fills only pixels still at the cleared depth.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    sky_.Set("uInvViewProj", glm::inverse(context.viewProj));
    sky_.Set("uCameraPos", context.cameraPos);
    sky_.Set("uSunDir", glm::normalize(light.sunDirection));
    sky_.Set("uSunColour", light.sunColour);
    sky_.Set("uSkyTop", light.skyTop);
    sky_.Set("uSkyHorizon", light.skyHorizon);
    sky_.Set("uTime", context.frame->time);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    counter.Add(1);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

void EnvironmentPass::DrawSea(const FrameContext& context, DrawCounter& counter) {
    const SeaDesc& sea = context.frame->sea;
    if (!sea.enabled) return;
    // A square around the camera reaching past the far plane: the sea has no edge.
    const float r = context.frame->camera.farPlane * 1.5f;
    const glm::vec2 c(context.cameraPos.x, context.cameraPos.z);
    // Wound to face up (+y) for the culling in use.
    const float quad[8] = {c.x - r, c.y - r, c.x - r, c.y + r, c.x + r, c.y + r, c.x + r, c.y - r};
    glBindBuffer(GL_ARRAY_BUFFER, seaBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);

    glDisable(GL_CULL_FACE);  // seen from below too, when the camera dips under the surface
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sea_.Use();
    sea_.Set("uViewProj", context.viewProj);
    sea_.Set("uLevel", sea.level);
    sea_.Set("uShallow", sea.shallow);
    sea_.Set("uDeep", sea.deep);
    sea_.Set("uSkyHorizon", context.frame->lighting.skyHorizon);
    sea_.Set("uTime", context.frame->time);
    SetLightingUniforms(sea_, context);
    glBindVertexArray(seaVao_);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    counter.Add(2);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace isle::render
