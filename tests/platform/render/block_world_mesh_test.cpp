#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/BlockWorldMesh.h"

namespace isle::render {
namespace {

// A solid n^3 cube of stone starting at `lo`.
void FillCube(BlockWorldMesh& world, glm::ivec3 lo, int n) {
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) world.SetBlock(lo + glm::ivec3(x, y, z), block::Stone);
}

TEST(BlockWorldMesh, SolidCubeMeshesOnlyItsSurfaceAcrossChunkBorders) {
    // Centred on the origin, the cube straddles eight chunks, so faces between
    // chunks must be culled too.
    struct Case {
        const char* what;
        glm::ivec3 removed;
        size_t faces;
    };
    const Case cases[] = {
        {"nothing removed", {9, 9, 9}, 54},
        {"a corner", {-1, -1, -1}, 54},   // 3 faces lost, 3 inner faces bared
        {"an edge's middle", {0, -1, -1}, 56},
        {"a face's middle", {0, 0, -1}, 58},
        {"the hidden centre", {0, 0, 0}, 60},  // the cavity's six walls appear
    };
    for (const Case& c : cases) {
        BlockWorldMesh world;
        FillCube(world, {-1, -1, -1}, 3);
        world.ClearBlock(c.removed);
        world.RebuildDirty();
        EXPECT_EQ(world.FaceCount(), c.faces) << c.what;
    }
}

TEST(BlockWorldMesh, RebuildsOnlyTheChunksAnEditTouches) {
    BlockWorldMesh world;
    for (int x = 0; x < 2 * kChunkSize; ++x) world.SetBlock({x, 0, 0}, block::Wood);  // two chunks in a row
    EXPECT_EQ(world.RebuildDirty(), 2);
    EXPECT_EQ(world.FaceCount(), size_t(4 * 2 * kChunkSize + 2));
    EXPECT_EQ(world.RebuildDirty(), 0);
    const uint64_t revision = world.Revision();

    world.ClearBlock({5, 0, 0});  // well inside the first chunk
    EXPECT_EQ(world.RebuildDirty(), 1);
    EXPECT_EQ(world.FaceCount(), size_t(4 * (2 * kChunkSize - 1) + 4));
    EXPECT_NE(world.Revision(), revision);

    world.ClearBlock({kChunkSize - 1, 0, 0});  // on the border: its neighbour's end face is bared
    EXPECT_EQ(world.RebuildDirty(), 2);
    EXPECT_EQ(world.FaceCount(), size_t(4 * (2 * kChunkSize - 2) + 6));
}

TEST(BlockWorldMesh, HiddenBlocksKeepTheirKindButDrawAsGaps) {
    BlockWorldMesh world;
    FillCube(world, {0, 0, 0}, 3);
    world.SetVisible({1, 1, 1}, false);
    world.SetVisible({0, 0, 0}, false);
    world.RebuildDirty();
    EXPECT_EQ(world.FaceCount(), size_t(60));
    EXPECT_EQ(world.GetBlock({1, 1, 1}), std::optional<BlockKind>(block::Stone));
    EXPECT_FALSE(world.IsVisible({1, 1, 1}));
    world.SetVisible({1, 1, 1}, true);
    world.SetVisible({0, 0, 0}, true);
    world.RebuildDirty();
    EXPECT_EQ(world.FaceCount(), size_t(54));
    EXPECT_EQ(world.BlockCount(), size_t(27));
}

TEST(BlockWorldMesh, CornersBesideAWallAreShaded) {
    BlockWorldMesh world;
    world.SetBlock({0, 0, 0}, block::Grass);
    world.SetBlock({1, 1, 0}, block::Stone);  // a wall block standing on the floor's +x side
    world.RebuildDirty();
    int checked = 0;
    world.ForEachChunkMesh([&](const BlockWorldMesh::ChunkMesh& chunk) {
        for (const BlockVertex& v : chunk.vertices) {
            if (v.normal != 2 || v.kind != block::Grass) continue;  // the floor's top face
            EXPECT_EQ(v.ao, v.x == 1.0f ? 2 : 3) << "corner at x=" << v.x << " z=" << v.z;
            ++checked;
        }
    });
    EXPECT_EQ(checked, 4);
}

TEST(BlockWorldMesh, RefusesKindsOutsideThePalette) {
    ScopedLogCapture capture;
    BlockWorldMesh world;
    world.SetBlock({2, 3, 4}, BlockKind(kMaxBlockKinds));
    EXPECT_EQ(world.BlockCount(), size_t(0));
    EXPECT_TRUE(capture.Contains("is not a block kind"));
    EXPECT_TRUE(capture.Contains("(2, 3, 4)"));
}

}  // namespace
}  // namespace isle::render
