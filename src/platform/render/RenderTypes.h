#pragma once
// Small value types shared by the renderer's public headers: resource handles
// and text alignment. Handles are plain indices; 0 is "none" and a released
// handle is never reused for a different resource within one Renderer.

#include <cstdint>

namespace isle::render {

// A mesh uploaded with Renderer::UploadMesh. Valid until ReleaseMesh or the
// Renderer's destruction.
struct MeshId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(MeshId, MeshId) = default;
};

// A texture uploaded with Renderer::UploadTexture (UI images).
struct TextureId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(TextureId, TextureId) = default;
};

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

}  // namespace isle::render
