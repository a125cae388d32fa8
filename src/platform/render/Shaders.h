#pragma once
// GLSL ES 3.00 sources of the renderer's programs (they run unchanged on
// WebGL2). Vertex shaders use highp: mediump there shows as depth fighting.
// Attribute locations are fixed here and relied on by the passes.

#include <string>

namespace isle::render::shaders {

struct Source {
    std::string vertex, fragment;
};

// The block world for faces of one BlockPattern (0 .. kBlockPatterns - 1):
// 0 position, 1 (normal, kind, ao).
constexpr int kBlockPatterns = 9;
Source Blocks(int pattern);
// Instanced meshes: 0 position, 1 normal, 2 colour, 13 palette slot; instances
// from a texture. `multiDraw` reads each run's first instance by gl_DrawID
// from an array of kMeshRunsPerCall (WebGL's multi-draw extension).
constexpr int kMeshRunsPerCall = 64;
// How the mesh program reads its instances' texture: so many instances to a
// row of texels, so many RGBA texels each.
constexpr int kMeshInstancesPerRow = 64;
constexpr int kMeshTexelsPerInstance = 10;
Source Meshes(bool multiDraw);
Source Sky();        // full-screen gradient, sun and clouds: no attributes
Source Sea();        // sea plane around the camera: no attributes
Source Shadows();    // blob shadows: 0 corner, 1 centre+radius, 2 strength
Source Particles();  // 0 corner, 1 centre+size, 2 colour, 3 square
Source Overlay();    // UI and labels: 0 pixel position+depth, 1 uv, 2 colour, 3 outline, 4 mode+bold

}  // namespace isle::render::shaders
