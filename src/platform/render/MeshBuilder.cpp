/*
 * Builds every figure from axis-aligned boxes appended to plain vertex and index arrays. Each Make
 * function fills one MeshData per distinct piece, moves it into the blueprint with AddMesh, and
 * hands the returned index to AddPart along with the joint's place. Mesh coordinates are relative
 * to that joint, so a box's height in the figure is its own y plus the pivot's y, and a change to
 * one usually needs a matching change to the other.
 */
#include "platform/render/MeshBuilder.h"

#include <glm/geometric.hpp>

namespace isle::render {
namespace {

// One side of a box: its normal and its four corners in winding order. The entries of kFaces
// follow the order of FaceColours, because AddBox uses one index for both.
struct FaceFrame {
    glm::vec3 normal;
    glm::ivec3 corner[4];  // 0/1 per axis: which of lo/hi each corner takes
};

// Corners listed so that cross(c1 - c0, c2 - c0) points along the normal.
constexpr FaceFrame kFaces[6] = {
    {{1, 0, 0}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
    {{-1, 0, 0}, {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}},
    {{0, 1, 0}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
    {{0, -1, 0}, {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}}},
    {{0, 0, 1}, {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}},
    {{0, 0, -1}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
};

// Scales rgb only and keeps the tint mask in a, so a shaded tinted colour still takes the tint in
// full. A k above 1 brightens; MeshPass::Upload clamps what passes 1.
glm::vec4 Shade(glm::vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

// Each face gets four vertices of its own, since a corner shared by three faces needs three
// normals and may need three colours. lo must not exceed hi on any axis: swapping one axis turns
// the winding against the normals. Palette slots are not extended here, so a mesh that has them
// needs entries added for the new vertices before upload.
void AddBox(MeshData& mesh, glm::vec3 lo, glm::vec3 hi, const FaceColours& colours) {
    // A mesh with positions but no colours counts as white and fully tinted. That is written out
    // here first, or the colours pushed below would land on the older vertices.
    if (mesh.colours.size() < mesh.positions.size())
        mesh.colours.resize(mesh.positions.size(), glm::vec4(1.0f));
    for (int f = 0; f < 6; ++f) {
        // Taken before the face's vertices go in, so that its indices start at its own first
        // corner, also when the mesh already holds other boxes.
        const auto base = uint32_t(mesh.positions.size());
        for (const glm::ivec3& c : kFaces[f].corner) {
            mesh.positions.push_back({c.x ? hi.x : lo.x, c.y ? hi.y : lo.y, c.z ? hi.z : lo.z});
            mesh.normals.push_back(kFaces[f].normal);
            mesh.colours.push_back(colours[size_t(f)]);
        }
        // Two triangles share the diagonal from corner 0 to corner 2 and keep the corners'
        // winding. For the second face of an empty mesh base is 4, giving 4, 5, 6 and 4, 6, 7.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
    }
}

void AddBox(MeshData& mesh, glm::vec3 lo, glm::vec3 hi, glm::vec4 colour) {
    AddBox(mesh, lo, hi, FaceColours{colour, colour, colour, colour, colour, colour});
}

MeshData MakeBox(glm::vec3 size, glm::vec4 colour) {
    MeshData mesh;
    AddBox(mesh, -0.5f * size, 0.5f * size, colour);
    return mesh;
}

// A linear search by exact name; if two parts had the same name, the first would be found.
int FigureBlueprint::FindPart(std::string_view partName) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == partName) return int(i);
    return -1;
}

namespace {

// Takes over the mesh and returns its index for AddPart. Parts hold indices, not pointers, so they
// stay right when the vector grows.
int AddMesh(FigureBlueprint& figure, MeshData mesh) {
    figure.meshes.push_back(std::move(mesh));
    return int(figure.meshes.size()) - 1;
}

// Stores only the joint's position; any turn of the part comes from the pose applied when it is
// drawn.
void AddPart(FigureBlueprint& figure, std::string name, int mesh, glm::vec3 pivot) {
    figure.parts.push_back({std::move(name), mesh, pivot});
}

}  // namespace

// The pieces meet through their pivots: the legs hang 0.62 below hips at y 0.62, so the soles rest
// at 0; the body reaches from 0.62 to 1.20, where the head starts; and the hair ends at 1.76. Arms
// are 0.09 wide to each side of x 0.34, so their inner faces touch the body's side at 0.25.
FigureBlueprint MakeCharacter() {
    const glm::vec4 skin = Paint(0.98f, 0.80f, 0.64f);
    const glm::vec4 hair = Paint(0.36f, 0.22f, 0.12f);
    const glm::vec4 shirt = Tinted(1.0f, 1.0f, 1.0f);
    const glm::vec4 trousers = Paint(0.22f, 0.27f, 0.45f);
    const glm::vec4 shoes = Paint(0.16f, 0.12f, 0.10f);
    const glm::vec4 eye = Paint(0.08f, 0.08f, 0.12f);
    const glm::vec4 eyeWhite = Paint(1.0f, 1.0f, 1.0f);

    FigureBlueprint f;
    f.name = "character";

    MeshData head;
    AddBox(head, {-0.25f, 0.0f, -0.25f}, {0.25f, 0.5f, 0.25f}, skin);
    // The hair is 0.02 wider than the head on each side, so that its faces do not lie in the plane
    // of the skin and flicker against it.
    AddBox(head, {-0.27f, 0.38f, -0.27f}, {0.27f, 0.56f, 0.27f}, hair);       // hair cap
    AddBox(head, {-0.27f, 0.12f, -0.27f}, {0.27f, 0.40f, -0.12f}, hair);      // back of the head
    for (float side : {-1.0f, 1.0f}) {
        // The pupil is moved 0.01 outwards and stands 0.01 in front of the white. For side 1 the
        // white spans x 0.05 to 0.17 and the pupil 0.09 to 0.15.
        const float x = side * 0.11f;
        AddBox(head, {x - 0.06f, 0.20f, 0.25f}, {x + 0.06f, 0.31f, 0.265f}, eyeWhite);
        AddBox(head, {x - 0.03f + side * 0.01f, 0.20f, 0.26f}, {x + 0.03f + side * 0.01f, 0.29f, 0.275f}, eye);
    }
    AddBox(head, {-0.07f, 0.10f, 0.25f}, {0.07f, 0.13f, 0.262f}, Shade(skin, 0.75f));  // mouth
    const int headMesh = AddMesh(f, std::move(head));

    MeshData body;
    AddBox(body, {-0.25f, 0.08f, -0.15f}, {0.25f, 0.58f, 0.15f}, shirt);
    AddBox(body, {-0.255f, 0.0f, -0.155f}, {0.255f, 0.09f, 0.155f}, Paint(0.30f, 0.20f, 0.12f));  // belt
    const int bodyMesh = AddMesh(f, std::move(body));

    MeshData arm;
    // The joint is y 0, near the top of the sleeve, so a rotation swings the whole arm from the
    // shoulder. The same mesh serves both arms, as it is symmetric in x.
    AddBox(arm, {-0.09f, -0.30f, -0.10f}, {0.09f, 0.02f, 0.10f}, shirt);
    AddBox(arm, {-0.085f, -0.56f, -0.095f}, {0.085f, -0.30f, 0.095f}, skin);
    const int armMesh = AddMesh(f, std::move(arm));

    MeshData leg;
    AddBox(leg, {-0.11f, -0.50f, -0.13f}, {0.11f, 0.0f, 0.13f}, trousers);
    // The shoe reaches 0.16 forward but only 0.14 back, which gives the foot a direction along +z.
    AddBox(leg, {-0.115f, -0.62f, -0.14f}, {0.115f, -0.50f, 0.16f}, shoes);
    const int legMesh = AddMesh(f, std::move(leg));

    AddPart(f, "body", bodyMesh, {0.0f, 0.62f, 0.0f});
    AddPart(f, "head", headMesh, {0.0f, 1.20f, 0.0f});
    AddPart(f, "arm.left", armMesh, {-0.34f, 1.16f, 0.0f});
    AddPart(f, "arm.right", armMesh, {0.34f, 1.16f, 0.0f});
    AddPart(f, "leg.left", legMesh, {-0.12f, 0.62f, 0.0f});
    AddPart(f, "leg.right", legMesh, {0.12f, 0.62f, 0.0f});
    return f;
}

// The legs are 0.50 long below pivots at y 0.50, so the paws stand on the ground and the body
// spans y 0.50 to 1.30. One leg mesh is used four times.
FigureBlueprint MakeBear() {
    const glm::vec4 fur = Paint(0.48f, 0.31f, 0.18f);
    const glm::vec4 dark = Paint(0.30f, 0.19f, 0.11f);
    const glm::vec4 snout = Paint(0.78f, 0.62f, 0.45f);
    const glm::vec4 black = Paint(0.05f, 0.05f, 0.05f);

    FigureBlueprint f;
    f.name = "bear";
    MeshData body;
    AddBox(body, {-0.45f, 0.0f, -0.70f}, {0.45f, 0.80f, 0.70f}, fur);
    AddBox(body, {-0.10f, 0.45f, -0.78f}, {0.10f, 0.62f, -0.70f}, dark);  // tail
    const int bodyMesh = AddMesh(f, std::move(body));

    MeshData head;
    // The head starts at z 0 and extends forward, so it turns about its back face. With the pivot
    // at z 0.62 and the body's front at 0.70, the joint lies 0.08 inside the body and no gap opens
    // when the head moves.
    AddBox(head, {-0.32f, -0.28f, 0.0f}, {0.32f, 0.32f, 0.55f}, fur);
    AddBox(head, {-0.16f, -0.28f, 0.55f}, {0.16f, -0.04f, 0.75f}, snout);
    AddBox(head, {-0.06f, -0.12f, 0.75f}, {0.06f, -0.04f, 0.78f}, black);  // nose
    for (float side : {-1.0f, 1.0f}) {
        AddBox(head, {side * 0.26f - 0.08f, 0.32f, 0.15f}, {side * 0.26f + 0.08f, 0.46f, 0.27f}, dark);  // ear
        AddBox(head, {side * 0.16f - 0.05f, 0.06f, 0.55f}, {side * 0.16f + 0.05f, 0.15f, 0.57f}, black);  // eye
    }
    const int headMesh = AddMesh(f, std::move(head));

    MeshData leg;
    AddBox(leg, {-0.16f, -0.50f, -0.16f}, {0.16f, 0.0f, 0.16f}, fur);
    AddBox(leg, {-0.165f, -0.50f, -0.165f}, {0.165f, -0.42f, 0.18f}, dark);  // paw
    const int legMesh = AddMesh(f, std::move(leg));

    AddPart(f, "body", bodyMesh, {0.0f, 0.50f, 0.0f});
    AddPart(f, "head", headMesh, {0.0f, 1.05f, 0.62f});
    AddPart(f, "leg.fl", legMesh, {-0.27f, 0.50f, 0.45f});
    AddPart(f, "leg.fr", legMesh, {0.27f, 0.50f, 0.45f});
    AddPart(f, "leg.bl", legMesh, {-0.27f, 0.50f, -0.45f});
    AddPart(f, "leg.br", legMesh, {0.27f, 0.50f, -0.45f});
    return f;
}

// The origin is the middle of the body, not a point on the ground, so the figure is placed by its
// centre.
FigureBlueprint MakeBee() {
    const glm::vec4 yellow = Paint(1.0f, 0.80f, 0.10f);
    const glm::vec4 black = Paint(0.10f, 0.08f, 0.05f);
    const glm::vec4 wingColour = Paint(0.92f, 0.96f, 1.0f);

    FigureBlueprint f;
    f.name = "bee";
    MeshData body;
    AddBox(body, {-0.16f, -0.14f, -0.22f}, {0.16f, 0.14f, 0.22f}, yellow);
    // Each stripe is 0.07 deep, at z -0.12 to -0.05 and 0.04 to 0.11, and stands 0.005 out of the
    // yellow on all four sides so that it shows.
    for (float z : {-0.12f, 0.04f})
        AddBox(body, {-0.165f, -0.145f, z}, {0.165f, 0.145f, z + 0.07f}, black);  // stripes
    AddBox(body, {-0.03f, -0.03f, -0.30f}, {0.03f, 0.03f, -0.22f}, black);          // sting
    for (float side : {-1.0f, 1.0f})
        AddBox(body, {side * 0.09f - 0.04f, 0.0f, 0.22f}, {side * 0.09f + 0.04f, 0.08f, 0.235f}, black);
    const int bodyMesh = AddMesh(f, std::move(body));

    MeshData wing;
    // The wing is centred on its joint and symmetric in x, so both sides use it without a turn.
    // The pivots at y 0.14 put it on top of the body.
    AddBox(wing, {-0.10f, 0.0f, -0.09f}, {0.10f, 0.02f, 0.09f}, wingColour);
    const int wingMesh = AddMesh(f, std::move(wing));

    AddPart(f, "body", bodyMesh, {0.0f, 0.0f, 0.0f});
    AddPart(f, "wing.left", wingMesh, {-0.12f, 0.14f, 0.02f});
    AddPart(f, "wing.right", wingMesh, {0.12f, 0.14f, 0.02f});
    return f;
}

// Like the bee, the bird has its origin in the middle of the body; the other parts are hinged
// where they meet it.
FigureBlueprint MakeBird() {
    const glm::vec4 feathers = Paint(0.25f, 0.55f, 0.95f);
    const glm::vec4 belly = Paint(0.95f, 0.92f, 0.80f);
    const glm::vec4 beak = Paint(1.0f, 0.62f, 0.10f);
    const glm::vec4 black = Paint(0.05f, 0.05f, 0.05f);

    FigureBlueprint f;
    f.name = "bird";
    MeshData body;
    AddBox(body, {-0.12f, -0.10f, -0.18f}, {0.12f, 0.10f, 0.18f}, feathers);
    AddBox(body, {-0.10f, -0.11f, -0.10f}, {0.10f, -0.05f, 0.14f}, belly);
    const int bodyMesh = AddMesh(f, std::move(body));

    MeshData head;
    AddBox(head, {-0.09f, -0.08f, -0.08f}, {0.09f, 0.10f, 0.10f}, feathers);
    AddBox(head, {-0.03f, -0.03f, 0.10f}, {0.03f, 0.02f, 0.18f}, beak);
    for (float side : {-1.0f, 1.0f})
        AddBox(head, {side * 0.09f - 0.01f, 0.02f, 0.02f}, {side * 0.09f + 0.01f, 0.06f, 0.06f}, black);
    const int headMesh = AddMesh(f, std::move(head));

    MeshData wing;  // modelled for the left side; the right wing is the same mesh turned 180 degrees about y
    // The joint is the wing's inner edge, at x 0, so that flapping turns it about the shoulder.
    // Without its half turn the right wing would span x -0.18 to 0.12, across the body, instead of
    // 0.12 to 0.42.
    AddBox(wing, {-0.30f, -0.02f, -0.10f}, {0.0f, 0.02f, 0.10f}, feathers);
    const int wingMesh = AddMesh(f, std::move(wing));

    MeshData tail;
    // Hinged at its front edge; the pivot at z -0.18 is the back face of the body.
    AddBox(tail, {-0.08f, -0.02f, -0.16f}, {0.08f, 0.02f, 0.0f}, Shade(feathers, 0.8f));
    const int tailMesh = AddMesh(f, std::move(tail));

    AddPart(f, "body", bodyMesh, {0.0f, 0.0f, 0.0f});
    AddPart(f, "head", headMesh, {0.0f, 0.12f, 0.16f});
    AddPart(f, "wing.left", wingMesh, {-0.12f, 0.04f, 0.0f});
    AddPart(f, "wing.right", wingMesh, {0.12f, 0.04f, 0.0f});
    AddPart(f, "tail", tailMesh, {0.0f, 0.02f, -0.18f});
    return f;
}

// The trunk is 2.2 high and the canopy starts at 1.9, so 0.3 of trunk stays hidden in the leaves
// and a swaying canopy does not come off it.
FigureBlueprint MakeTree() {
    const glm::vec4 bark = Paint(0.50f, 0.34f, 0.20f);
    const glm::vec4 leaves = Tinted(0.35f, 0.72f, 0.25f);

    FigureBlueprint f;
    f.name = "tree";
    MeshData trunk;
    AddBox(trunk, {-0.2f, 0.0f, -0.2f}, {0.2f, 2.2f, 0.2f}, bark);
    AddBox(trunk, {-0.26f, 0.0f, -0.26f}, {0.26f, 0.25f, 0.26f}, Shade(bark, 0.85f));  // root flare
    const int trunkMesh = AddMesh(f, std::move(trunk));

    MeshData canopy;
    AddBox(canopy, {-1.1f, 0.0f, -1.1f}, {1.1f, 1.0f, 1.1f}, leaves);
    // The upper tiers are lighter but keep the tint mask of the leaves, so one tint colours all
    // three.
    AddBox(canopy, {-0.75f, 1.0f, -0.75f}, {0.75f, 1.6f, 0.75f}, Shade(leaves, 1.1f));
    AddBox(canopy, {-0.35f, 1.6f, -0.35f}, {0.35f, 1.95f, 0.35f}, Shade(leaves, 1.15f));
    const int canopyMesh = AddMesh(f, std::move(canopy));

    AddPart(f, "trunk", trunkMesh, {0.0f, 0.0f, 0.0f});
    AddPart(f, "canopy", canopyMesh, {0.0f, 1.9f, 0.0f});
    return f;
}

// The origin is the crate's centre, so it rests on a floor when placed 0.45 above it.
FigureBlueprint MakeCrate() {
    const glm::vec4 boards = Paint(0.80f, 0.58f, 0.32f);
    const glm::vec4 frame = Paint(0.55f, 0.36f, 0.18f);
    FigureBlueprint f;
    f.name = "crate";
    MeshData crate;
    const float h = 0.42f;  // inner half size
    const float e = 0.45f;  // outer half size
    AddBox(crate, {-h, -h, -h}, {h, h, h}, boards);
    // Frame: the twelve edges as slightly proud battens.
    const float t = 0.08f;
    // A batten runs along `axis`, and a and b choose one of the four edges parallel to it: 3 axes
    // times 4 edges make 12.
    for (int axis = 0; axis < 3; ++axis)
        for (float a : {-1.0f, 1.0f})
            for (float b : {-1.0f, 1.0f}) {
                glm::vec3 lo, hi;
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                lo[axis] = -e;
                hi[axis] = e;
                // The batten grows inwards from the outer face. For a = 1 it spans 0.37 to 0.45,
                // for a = -1 it spans -0.45 to -0.37: 0.05 sunk in the boards and 0.03 standing
                // out.
                lo[u] = a * e - (a > 0 ? t : 0.0f);
                hi[u] = a * e + (a < 0 ? t : 0.0f);
                lo[v] = b * e - (b > 0 ? t : 0.0f);
                hi[v] = b * e + (b < 0 ? t : 0.0f);
                AddBox(crate, lo, hi, frame);
            }
    // A diagonal-ish brace on the front and back reads as a crate from afar.
    AddBox(crate, {-0.06f, -h, h}, {0.06f, h, h + 0.02f}, frame);
    AddBox(crate, {-0.06f, -h, -h - 0.02f}, {0.06f, h, -h}, frame);
    // On the x sides the brace lies level along z. All four braces stand out 0.02, less than the
    // battens' 0.03, so the frame stays the outermost part.
    AddBox(crate, {h, -0.06f, -h}, {h + 0.02f, 0.06f, h}, frame);
    AddBox(crate, {-h - 0.02f, -0.06f, -h}, {-h, 0.06f, h}, frame);
    AddPart(f, "crate", AddMesh(f, std::move(crate)), {0.0f, 0.0f, 0.0f});
    return f;
}

// Four blocks stacked from y 0 to 0.72, each starting where the one below ends, with the origin on
// the ground under the foot.
FigureBlueprint MakeAnvil() {
    const glm::vec4 iron = Paint(0.32f, 0.34f, 0.38f);
    const glm::vec4 top = Paint(0.48f, 0.50f, 0.55f);
    FigureBlueprint f;
    f.name = "anvil";
    MeshData anvil;
    AddBox(anvil, {-0.35f, 0.0f, -0.25f}, {0.35f, 0.15f, 0.25f}, iron);  // foot
    AddBox(anvil, {-0.22f, 0.15f, -0.15f}, {0.22f, 0.30f, 0.15f}, iron);
    AddBox(anvil, {-0.12f, 0.30f, -0.10f}, {0.12f, 0.50f, 0.10f}, iron);  // waist
    // Only the third colour, +y, is the lighter one, so the working surface stands out from the
    // sides.
    AddBox(anvil, {-0.38f, 0.50f, -0.20f}, {0.38f, 0.72f, 0.20f},
           FaceColours{iron, iron, top, iron, iron, iron});
    // The horn narrows in two steps towards +x: the undersides rise from 0.50 to 0.56 and 0.62
    // while the tops stay level at 0.72.
    AddBox(anvil, {0.38f, 0.56f, -0.12f}, {0.55f, 0.72f, 0.12f},
           FaceColours{iron, iron, top, iron, iron, iron});  // horn
    AddBox(anvil, {0.55f, 0.62f, -0.06f}, {0.65f, 0.72f, 0.06f},
           FaceColours{iron, iron, top, iron, iron, iron});
    AddPart(f, "anvil", AddMesh(f, std::move(anvil)), {0.0f, 0.0f, 0.0f});
    return f;
}

FigureBlueprint MakeArrow() {
    const glm::vec4 shaft = Paint(0.72f, 0.55f, 0.35f);
    const glm::vec4 tip = Paint(0.75f, 0.78f, 0.82f);
    const glm::vec4 feather = Paint(0.95f, 0.25f, 0.20f);
    FigureBlueprint f;
    f.name = "arrow";
    MeshData arrow;
    AddBox(arrow, {-0.02f, -0.02f, -0.35f}, {0.02f, 0.02f, 0.28f}, shaft);
    AddBox(arrow, {-0.045f, -0.045f, 0.28f}, {0.045f, 0.045f, 0.35f}, tip);
    // Two thin plates crossing at right angles form the fletching, at the tail end opposite the
    // tip.
    AddBox(arrow, {-0.06f, -0.005f, -0.35f}, {0.06f, 0.005f, -0.22f}, feather);
    AddBox(arrow, {-0.005f, -0.06f, -0.35f}, {0.005f, 0.06f, -0.22f}, feather);
    AddPart(f, "arrow", AddMesh(f, std::move(arrow)), {0.0f, 0.0f, 0.0f});
    return f;
}

}  // namespace isle::render
