#pragma once
// Per-frame values the render passes share (internal to the renderer).

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderFrame.h"

namespace isle::render {

struct FrameContext {
    const RenderFrame* frame = nullptr;
    GlState* gl = nullptr;  // the renderer's, for every bind and switch
    glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    glm::vec3 cameraPos{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    glm::ivec2 viewport{1};
};

// Counts what a frame submits; every draw goes through Add.
struct DrawCounter {
    int drawCalls = 0;
    uint64_t triangles = 0;
    void Add(uint64_t trianglesInCall) {
        ++drawCalls;
        triangles += trianglesInCall;
    }
};

}  // namespace isle::render
