/*
 * Builds the GLSL ES 3.00 text of the renderer's programs; nothing is compiled here. Each function
 * returns a Source with a vertex and a fragment string, joined from a version header, the shared
 * kLighting block where the stage needs it, and the stage's own code. World geometry goes through
 * the matrices of the Frame block, which also carries the sun, ambient, fog, camera position and
 * time, so programs using the block agree on them within a frame; the overlay works in pixels and
 * leaves the block out. The attribute locations, uniform names and packing of values written in
 * these strings are a contract with the C++ code that feeds them, so a change on one side needs
 * the same change on the other.
 */
#include "platform/render/Shaders.h"

namespace isle::render::shaders {
namespace {

// Shared by every lit program: sun, two-colour ambient, distance fog. Flat
// boxes light the same per vertex as per pixel, so blocks and meshes light
// in the vertex shader and leave the pixels only their patterns. The values
// come in one block a frame (FrameUniforms.h, laid out to match).
const char* kLighting = R"(
layout(std140) uniform Frame {
    mat4 uViewProj;
    mat4 uInvViewProj;
    mat4 uView;
    mat4 uProj;
    vec3 uSunDir;
    float uTime;
    vec3 uSunColour;
    vec3 uSkyAmbient;
    vec3 uGroundAmbient;
    vec3 uFogColour;
    vec3 uCameraPos;
    vec2 uFog;
};
vec3 Light(vec3 n) {
    float diffuse = max(dot(n, -uSunDir), 0.0);
    return uSunColour * diffuse + mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
}
float FogAmount(vec3 worldPos) {
    return clamp((distance(worldPos, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
}
vec3 Fog(vec3 colour, vec3 worldPos) { return mix(colour, uFogColour, FogAmount(worldPos)); }
// One multiply-xorshift round: plenty for texel noise, and cheap on a
// software rasteriser, where every per-pixel operation shows in frame time.
float Hash3(ivec3 p) {
    uint h = uint(p.x) * 0x8da6b343u ^ uint(p.y) * 0xd8163841u ^ uint(p.z) * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return float(h & 0xFFFFu) / 65535.0;
}
)";

// GLSL ES wants the #version directive before everything else, so a header has to be the first
// piece of each stage. Fragment shaders have no default float precision, and their default int
// precision is only mediump, too narrow for the 32-bit multiplies and shifts in Hash3.
const char* kFragmentHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
const char* kVertexHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

}  // namespace

// Builds one block program for one pattern. Values 1 to 8 choose a branch of the fragment shader;
// any other leaves the plain base colour. The fragment shader finds its block by stepping half a
// metre inwards along the normal: on a top face at y = 5 it takes floor(4.5), so cell y = 4, where
// the bare position would sit on the border of two cells. Patterns are drawn on 16 x 16 texels per
// face and seeded by cell and face, so they stay put between frames and need no texture.
Source Blocks(int pattern) {
    Source s;
    // aInfo holds the face (0 to 5, in the order of kNormals), the block kind and the ambient
    // occlusion. Face and kind arrive as floats, hence the + 0.5 before the cast, and kind must
    // stay below 32, the length of both uniform arrays. The occlusion scales all the light: 0
    // gives 0.55 and 3 gives 1.0. The fragment shader tests face numbers directly (2 is top, 3 is
    // bottom), so reordering kNormals breaks its face coordinates and patterns.
    s.vertex = std::string(kVertexHeader) + kLighting + R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aInfo;
uniform vec4 uBase[32];     // rgb; w is the pattern, fixed per program
uniform vec3 uAccent[32];
out vec3 vWorld;
out vec3 vLight;
out float vFog;
// Per-face values, looked up once per vertex: indexing uniform arrays per
// pixel is a gather on the software rasteriser.
flat out int vFace;
flat out vec3 vNormal;
flat out vec3 vBase;
flat out vec3 vAccent;
const vec3 kNormals[6] = vec3[6](vec3(1,0,0), vec3(-1,0,0), vec3(0,1,0), vec3(0,-1,0), vec3(0,0,1), vec3(0,0,-1));
void main() {
    vWorld = aPos;
    vFace = int(aInfo.x + 0.5);
    int kind = int(aInfo.y + 0.5);
    vNormal = kNormals[vFace];
    vBase = uBase[kind].rgb;
    vAccent = uAccent[kind];
    vLight = Light(vNormal) * (0.55 + 0.15 * aInfo.z);  // ao 0..3
    vFog = FogAmount(aPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
    // The pattern is a constant of each program, so the compiler keeps only its
    // branch: the software rasteriser would otherwise run every pattern's code
    // under a mask for every pixel.
    s.fragment = std::string(kFragmentHeader) + "const int pattern = " + std::to_string(pattern) + ";\n" + kLighting + R"(
uniform float uOpacity;  // 1 but for see-through blocks
in vec3 vWorld;
in vec3 vLight;
in float vFog;
flat in int vFace;
flat in vec3 vNormal;
flat in vec3 vBase;
flat in vec3 vAccent;
out vec4 outColour;

const float kTexels = 16.0;

void main() {
    vec3 n = vNormal;
    ivec3 cell = ivec3(floor(vWorld - n * 0.5));
    // Face coordinates: v runs up the side faces; on top and bottom u is x, v is z.
    vec2 uv = vFace < 2 ? vWorld.zy : (vFace < 4 ? vWorld.xz : vWorld.xy);
    vec2 f = fract(uv);
    ivec2 t = ivec2(floor(f * kTexels));
    bool top = vFace == 2, bottom = vFace == 3, side = vFace != 2 && vFace != 3;
    vec3 base = vBase;
    vec3 accent = vAccent;
    float h = Hash3(ivec3(t, vFace) + cell * 17);
    vec3 c = base;
    float glow = 0.0;
    if (pattern == 1) {  // planks
        int row = t.y / 4;
        int joint = int(Hash3(cell + ivec3(row, vFace, 7)) * 16.0);
        bool seam = (t.y % 4 == 0) || (t.x == joint);
        float grain = Hash3(ivec3(t.x / 3, row, vFace) + cell * 5);
        c = mix(base, accent, grain * 0.45);
        if (seam) c = accent * 0.8;
    } else if (pattern == 2) {  // speckle
        c = mix(base, accent, step(0.72, h) * 0.8 + h * 0.25);
    } else if (pattern == 3) {  // gem
        bool rim = t.x == 0 || t.y == 0 || t.x == 15 || t.y == 15;
        bool bevel = t.x == 1 || t.y == 1 || t.x == 14 || t.y == 14;
        c = rim ? base * 0.7 : (bevel ? mix(base, accent, 0.6) : base);
        if (!rim && !bevel && h > 0.86) c = mix(base, accent, 0.8);
        if (!rim && h > 0.975) {
            float twinkle = 0.5 + 0.5 * sin(uTime * 3.0 + h * 40.0 + float(cell.x * 3 + cell.z));
            glow = twinkle * 0.9;
        }
    } else if (pattern == 4) {  // stripes (cactus)
        if (side) {
            c = (t.x % 4 == 0) ? accent : base;
            if (t.x % 4 == 2 && h > 0.8) c = vec3(0.95, 0.92, 0.70);
        } else {
            bool ring = (t.x == 0 || t.x == 15 || t.y == 0 || t.y == 15);
            c = ring ? accent : mix(base, accent, h * 0.3);
        }
    } else if (pattern == 5) {  // layers (sandstone)
        if (side) {
            int band = t.y / 4;
            c = mix(base, accent, Hash3(ivec3(band, cell.y, 3)) * 0.6);
            if (t.y % 4 == 0) c = accent * 0.92;
        } else {
            c = mix(base, accent, h * 0.4);
        }
    } else if (pattern == 6) {  // grass-topped (grass, snow)
        if (top) {
            c = accent * (0.9 + 0.2 * h);
        } else if (bottom) {
            c = mix(base, base * 0.75, step(0.7, h));
        } else {
            int fringe = 12 - int(Hash3(ivec3(t.x, cell.x + cell.z, vFace)) * 3.0);
            c = t.y >= fringe ? accent * (0.85 + 0.15 * h) : mix(base, base * 0.75, step(0.7, h));
        }
    } else if (pattern == 7) {  // spots (fruit)
        c = (h > 0.82) ? accent : base;
        if (top && t.x >= 7 && t.x <= 8 && t.y >= 7 && t.y <= 8) c = vec3(0.35, 0.55, 0.15);
    } else if (pattern == 8) {  // leaves
        c = mix(base, accent, h);
        if (h > 0.9) c = accent * 0.6;
    }
    // Neighbouring blocks differ a little in brightness, so a flat field still reads as blocks.
    c *= 0.95 + 0.08 * Hash3(cell);
    outColour = vec4(mix(c * vLight + vec3(glow), uFogColour, vFog), uOpacity);
}
)";
    return s;
}

// The frame's instances come from a float texture, 64 to a row of texels:
// model matrix (4 texels), tint, flash, palette (4). A run's first is uFirst,
// or with multi-draw uFirsts[gl_DrawID], the run's place in its call.
Source Meshes(bool multiDraw) {
    Source s;
    // The extension has to be named before anything but the version.
    s.vertex = multiDraw ? "#version 300 es\n#extension GL_ANGLE_multi_draw : require\n"
                           "precision highp float;\nprecision highp int;\n"
                         : kVertexHeader;
    // Appended only after the version and extension lines, since kLighting already contains
    // declarations and an #extension line may not follow those.
    s.vertex += kLighting;
    // gl_InstanceID starts again at 0 for each draw, so FIRST supplies the run's offset into the
    // instance texture. The two variants expose different uniforms, uFirsts or uFirst, and the
    // caller has to set the one that matches. A multi-draw call can hold at most kMeshRunsPerCall
    // runs, as gl_DrawID indexes this array.
    s.vertex += multiDraw ? "uniform int uFirsts[" + std::to_string(kMeshRunsPerCall) + "];\n#define FIRST uFirsts[gl_DrawID]\n"
                          : "uniform int uFirst;\n#define FIRST uFirst\n";
    // Pasting the C++ constants into the shader keeps its texel arithmetic in step with code that
    // uses the same constants. With 64 instances to a row and 10 texels each, instance 70 is
    // number 6 of row 1, so its tint (k = 4) lies at texel (64, 1).
    s.vertex += "#define PER_ROW " + std::to_string(kMeshInstancesPerRow) + "\n#define TEXELS " +
                std::to_string(kMeshTexelsPerInstance) + "\n";
    // Palette slots count from 1 in the vertex data: slot 3 is stored as 3/255, rounds back to 3
    // and reads texel 6 + 2 = 8. Slots above 4 are clamped to the last entry. The vertex colour's
    // alpha is the tint mask: 0 keeps the mesh's own colour, 1 multiplies it fully by the tint.
    // Normals use the inverse transpose so that uneven scaling keeps them perpendicular, which
    // needs an invertible model matrix. Flash is mixed in after lighting but before fog, so a
    // distant flash still fogs over. The distance fade touches alpha alone and so shows only when
    // blending is on.
    s.vertex += R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 13) in vec2 aSlot;  // palette slot / 255 (0: none), shade
uniform highp sampler2D uInstances;
uniform vec2 uFade;  // see-through items fade out between these distances from the camera
out vec4 vColour;
vec4 InstanceTexel(int i, int k) { return texelFetch(uInstances, ivec2((i % PER_ROW) * TEXELS + k, i / PER_ROW), 0); }
void main() {
    int i = FIRST + gl_InstanceID;
    mat4 model = mat4(InstanceTexel(i, 0), InstanceTexel(i, 1), InstanceTexel(i, 2), InstanceTexel(i, 3));
    vec4 tint = InstanceTexel(i, 4);
    vec4 flash = InstanceTexel(i, 5);
    vec4 world = model * vec4(aPos, 1.0);
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vec3 own = aColour.rgb;
    float slot = floor(aSlot.x * 255.0 + 0.5);
    if (slot > 0.5) {
        vec4 entry = InstanceTexel(i, 6 + clamp(int(slot) - 1, 0, 3));
        if (entry.a > 0.5) own = entry.rgb * aSlot.y;
    }
    vec3 base = mix(own, own * tint.rgb, aColour.a);
    vec3 lit = mix(base * Light(n), flash.rgb, clamp(flash.a, 0.0, 1.0));
    float fade = 1.0 - smoothstep(uFade.x, uFade.y, distance(world.xyz, uCameraPos));
    vColour = vec4(mix(lit, uFogColour, FogAmount(world.xyz)), tint.a * fade);
    gl_Position = uViewProj * world;
}
)";
    // Lighting, fog and fade are already in the interpolated colour, so large triangles show these
    // per-vertex values as straight gradients.
    s.fragment = std::string(kFragmentHeader) + R"(
in vec4 vColour;
out vec4 outColour;
void main() { outColour = vColour; }
)";
    return s;
}

// The sky's sun direction is its own uniform, normalised as it always was:
// the frame block's may differ from it in the last bit.
Source Sky() {
    Source s;
    // Vertices 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), whose triangle contains
    // the whole screen without any vertex buffer. The depth near 1 lets the depth test reject the
    // sky wherever something was drawn before it.
    s.vertex = std::string(kVertexHeader) + kLighting + R"(
out vec3 vRay;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    // Unnormalised, this direction is linear across the screen, so it interpolates exactly.
    vRay = far.xyz - uCameraPos * far.w;
    // Just inside the far plane: exactly on it the triangle may be clipped away.
    gl_Position = vec4(p, 0.99999, 1.0);
}
)";
    // uSkySunDir must arrive as a unit vector, since the disc's thresholds are cosines: it begins
    // about 2 degrees from the sun's centre and is full at about 1.4. Clouds are found where the
    // ray meets the height of 90 metres: from a camera at y = 10, a ray with ray.y = 0.5 is scaled
    // by 80 / 0.5 = 160. The test on ray.y keeps that division away from zero near the horizon.
    // About 24 in 100 of the 14-metre cells carry a cloud, and the field drifts 1.5 metres a
    // second along x.
    s.fragment = std::string(kFragmentHeader) + kLighting + R"(
uniform vec3 uSkySunDir;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
in vec3 vRay;
out vec4 outColour;
void main() {
    vec3 ray = normalize(vRay);
    float up = clamp(ray.y, 0.0, 1.0);
    vec3 sky = mix(uSkyHorizon, uSkyTop, sqrt(up));
    // Sun disc and glow, with powers by squaring rather than pow().
    float sun = max(dot(ray, -uSkySunDir), 0.0);
    float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    sky += uSunColour * (smoothstep(0.9994, 0.9997, sun) * 1.5 + s16 * s8 * 0.18);
    // Blocky clouds on a plane high above, fading towards the horizon.
    if (ray.y > 0.06) {
        vec2 p = uCameraPos.xz + ray.xz * ((90.0 - uCameraPos.y) / ray.y) + vec2(uTime * 1.5, 0.0);
        ivec2 cell = ivec2(floor(p / 14.0));
        uint h = uint(cell.x) * 0x8da6b343u ^ uint(cell.y) * 0xd8163841u;
        h ^= h >> 15;
        h *= 0x2c1b3c6du;
        h ^= h >> 12;
        float cover = float(h & 0xFFFFu) > 0.76 * 65535.0 ? 1.0 : 0.0;
        sky = mix(sky, vec3(1.0), cover * smoothstep(0.06, 0.45, ray.y) * 0.85);
    }
    outColour = vec4(sky, 1.0);
}
)";
    return s;
}

// The sea is opaque: a see-through surface showed the islands' flanks under
// it, ending in hard lines over the empty depths, and a figure sinking. It is
// a square of half-side uReach around the camera, four vertices of a fan
// (made from gl_VertexID, so nothing is uploaded) wound to face up.
Source Sea() {
    Source s;
    // The square follows the camera in x and z, while vWorld stays a true world position, so waves
    // computed from it do not slide along with the camera. The surface itself is flat at uLevel;
    // the swells exist only in the fragment shader's normal.
    s.vertex = std::string(kVertexHeader) + kLighting + R"(
uniform float uLevel;
uniform float uReach;
out vec3 vWorld;
void main() {
    vec2 corner = vec2(gl_VertexID < 2 ? -1.0 : 1.0, gl_VertexID == 0 || gl_VertexID == 3 ? -1.0 : 1.0);
    vec2 p = uCameraPos.xz + corner * uReach;
    vWorld = vec3(p.x, uLevel, p.y);
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";
    // The shift from shallow to deep follows distance from the eye, not depth of water: at 30
    // metres the mix is a quarter deep, from 120 metres on fully deep. Glancing views take on up
    // to 70% of the horizon colour. uSunDir points the way the light travels, so subtracting it
    // from toEye gives the half vector for the glint. The fog line repeats FogAmount's formula to
    // reuse the distance already computed.
    s.fragment = std::string(kFragmentHeader) + kLighting + R"(
uniform vec3 uShallow;
uniform vec3 uDeep;
uniform vec3 uSkyHorizon;
in vec3 vWorld;
out vec4 outColour;
void main() {
    vec2 p = vWorld.xz;
    // A few crossing swells make the surface normal; cheap and tiling-free.
    vec2 slope = 0.06 * cos(dot(p, vec2(0.9, 0.4)) * 1.3 + uTime * 1.7) * vec2(0.9, 0.4) +
                 0.05 * cos(dot(p, vec2(-0.3, 1.0)) * 2.3 + uTime * 2.1) * vec2(-0.3, 1.0);
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 eye = uCameraPos - vWorld;
    float dist = length(eye);
    vec3 toEye = eye / dist;
    float f = 1.0 - max(dot(n, toEye), 0.0);
    float fresnel = (f * f) * (f * f);
    vec3 water = mix(uShallow, uDeep, clamp(dist / 120.0, 0.0, 1.0));
    water *= Light(n) * 0.8 + 0.3;
    vec3 colour = mix(water, uSkyHorizon, fresnel * 0.7);
    float shine = max(dot(n, normalize(toEye - uSunDir)), 0.0);
    float s2 = shine * shine, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    colour += uSunColour * (s64 * s64 * s32 * s16) * 1.2;  // shine^240: a tight sun glint
    float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    outColour = vec4(mix(colour, uFogColour, fog), 1.0);
}
)";
    return s;
}

// Draws each blob as a flat quad in the x-z plane, so it suits level ground only.
Source Shadows() {
    Source s;
    // The quad is lifted 2 centimetres off the given surface so that it does not fight with the
    // ground for depth. Fog lowers the strength rather than tinting the colour, because black
    // blended over fogged ground would otherwise still show as a dark spot far away.
    s.vertex = std::string(kVertexHeader) + kLighting + R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;   // xyz, radius
layout(location = 2) in float aStrength;
out vec2 vCorner;
out float vStrength;
void main() {
    vCorner = aCorner;
    vec3 world = aCentre.xyz + vec3(aCorner.x * aCentre.w, 0.02, aCorner.y * aCentre.w);
    vStrength = aStrength * (1.0 - FogAmount(aCentre.xyz));
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";
    // vCorner is the offset from the centre in radii. The disc is at full strength out to 0.2 and
    // gone at 1, so the quad's corners stay clear: at 0.6 a strength of 0.45 has fallen to 0.225.
    s.fragment = std::string(kFragmentHeader) + R"(
in vec2 vCorner;
in float vStrength;
out vec4 outColour;
void main() {
    float a = vStrength * (1.0 - smoothstep(0.2, 1.0, length(vCorner)));
    outColour = vec4(0.0, 0.0, 0.0, a);
}
)";
    return s;
}

// Billboards that take their colour as given, without sunlight or fog.
Source Particles() {
    Source s;
    // The corner is added in view space, between uView and uProj, which is what keeps the quad
    // facing the camera; the combined uViewProj leaves no place for it. With corners at -1 and 1,
    // the factor 0.5 makes aCentre.w the full edge length: a size of 0.1 reaches 0.05 to each
    // side.
    s.vertex = std::string(kVertexHeader) + kLighting + R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;  // xyz, size
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aSquare;
out vec2 vCorner;
out vec4 vColour;
out float vSquare;
void main() {
    vCorner = aCorner;
    vColour = aColour;
    vSquare = aSquare;
    vec4 view = uView * vec4(aCentre.xyz, 1.0);
    view.xy += aCorner * aCentre.w * 0.5;
    gl_Position = uProj * view;
}
)";
    // Square bits fill the quad; puffs fade out between 0.3 and 1 of the half edge, leaving a
    // round shape.
    s.fragment = std::string(kFragmentHeader) + R"(
in vec2 vCorner;
in vec4 vColour;
in float vSquare;
out vec4 outColour;
void main() {
    float a = vSquare > 0.5 ? 1.0 : 1.0 - smoothstep(0.3, 1.0, length(vCorner));
    if (a <= 0.0) discard;
    outColour = vec4(vColour.rgb, vColour.a * a);
}
)";
    return s;
}

// One program serves solid quads, images and text, so items of different kinds can share a draw
// call and keep their order.
Source Overlay() {
    Source s;
    // Maps pixels to clip space: in a viewport 800 wide, x = 200 becomes -0.5. No flip is needed,
    // as both spaces have y up. Depth passes through unchanged because w is 1, so the caller must
    // supply it already divided.
    s.vertex = std::string(kVertexHeader) + R"(
layout(location = 0) in vec3 aPos;     // pixels from the lower-left corner, NDC depth
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aMode;    // 0 solid, 1 image, 2 text; bold
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColour;
out vec4 vOutline;
flat out int vMode;
out float vBold;
void main() {
    vUv = aUv;
    vColour = aColour;
    vOutline = aOutline;
    vMode = int(aMode.x + 0.5);
    vBold = aMode.y;
    gl_Position = vec4(aPos.xy / uViewport * 2.0 - 1.0, aPos.z, 1.0);
}
)";
    // Text coordinates are in atlas texels and divided by uAtlasSize here, while image coordinates
    // already run from 0 to 1. The atlas is read as a distance field with the glyph's edge at 0.5;
    // bold moves the edge to 0.43, which fattens the strokes, and the outline reaches 0.22 further
    // out. fwidth sets the softening to suit the size on screen. Fill is laid over the outline and
    // divided by the joint alpha, since the blending multiplies by alpha again: fill 0.5 over a
    // full outline gives alpha 1 and an even mix. The discard comes first, so that division never
    // meets zero.
    s.fragment = std::string(kFragmentHeader) + R"(
uniform sampler2D uAtlas;
uniform sampler2D uImage;
uniform vec2 uAtlasSize;
in vec2 vUv;
in vec4 vColour;
in vec4 vOutline;
flat in int vMode;
in float vBold;
out vec4 outColour;
void main() {
    if (vMode == 0) {
        outColour = vColour;
    } else if (vMode == 1) {
        outColour = texture(uImage, vUv) * vColour;
    } else {
        float d = texture(uAtlas, vUv / uAtlasSize).r;
        float w = max(fwidth(d) * 0.75, 0.004);
        float edge = 0.5 - 0.07 * vBold;
        float fill = smoothstep(edge - w, edge + w, d) * vColour.a;
        float ring = smoothstep(edge - 0.22 - w, edge - 0.22 + w, d) * vOutline.a;
        float a = fill + ring * (1.0 - fill);
        if (a <= 0.0) discard;
        vec3 rgb = (vColour.rgb * fill + vOutline.rgb * ring * (1.0 - fill)) / a;
        outColour = vec4(rgb, a);
    }
}
)";
    return s;
}

}  // namespace isle::render::shaders
