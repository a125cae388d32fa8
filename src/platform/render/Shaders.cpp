#include "platform/render/Shaders.h"

namespace isle::render::shaders {
namespace {

// Shared by every lit program: sun, two-colour ambient, distance fog.
const char* kLighting = R"(
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;
uniform vec2 uFog;
uniform vec3 uCameraPos;
vec3 Light(vec3 n) {
    float diffuse = max(dot(n, -uSunDir), 0.0);
    return uSunColour * diffuse + mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
}
float FogAmount(vec3 worldPos) {
    return clamp((distance(worldPos, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
}
vec3 Fog(vec3 colour, vec3 worldPos) { return mix(colour, uFogColour, FogAmount(worldPos)); }
uint Hash(uint x) {
    x ^= x >> 16; x *= 0x7feb352du; x ^= x >> 15; x *= 0x846ca68bu; x ^= x >> 16;
    return x;
}
float Hash3(ivec3 p) {
    uint h = Hash(uint(p.x) * 73856093u ^ Hash(uint(p.y) * 19349663u ^ Hash(uint(p.z) * 83492791u)));
    return float(h & 0xFFFFu) / 65535.0;
}
)";

const char* kFragmentHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
const char* kVertexHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

}  // namespace

Source Blocks() {
    Source s;
    s.vertex = std::string(kVertexHeader) + R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aInfo;
uniform mat4 uViewProj;
out vec3 vWorld;
out float vAo;
flat out int vFace;
flat out int vKind;
void main() {
    vWorld = aPos;
    vFace = int(aInfo.x + 0.5);
    vKind = int(aInfo.y + 0.5);
    vAo = aInfo.z / 3.0;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
    s.fragment = std::string(kFragmentHeader) + kLighting + R"(
uniform vec4 uBase[32];     // rgb, pattern in w
uniform vec3 uAccent[32];
uniform float uTime;
in vec3 vWorld;
in float vAo;
flat in int vFace;
flat in int vKind;
out vec4 outColour;

const vec3 kNormals[6] = vec3[6](vec3(1,0,0), vec3(-1,0,0), vec3(0,1,0), vec3(0,-1,0), vec3(0,0,1), vec3(0,0,-1));
const float kTexels = 16.0;

void main() {
    vec3 n = kNormals[vFace];
    ivec3 cell = ivec3(floor(vWorld - n * 0.5));
    // Face coordinates: v runs up the side faces; on top and bottom u is x, v is z.
    vec2 uv = vFace < 2 ? vWorld.zy : (vFace < 4 ? vWorld.xz : vWorld.xy);
    vec2 f = fract(uv);
    ivec2 t = ivec2(floor(f * kTexels));
    bool top = vFace == 2, bottom = vFace == 3, side = vFace != 2 && vFace != 3;
    vec3 base = uBase[vKind].rgb;
    vec3 accent = uAccent[vKind];
    int pattern = int(uBase[vKind].w + 0.5);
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
    float ao = 0.55 + 0.45 * vAo;
    vec3 lit = c * Light(n) * ao + vec3(glow);
    outColour = vec4(Fog(lit, vWorld), 1.0);
}
)";
    return s;
}

Source Meshes() {
    Source s;
    s.vertex = std::string(kVertexHeader) + R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec4 aFlash;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec4 vFlash;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vColour = vec4(mix(aColour.rgb, aColour.rgb * aTint.rgb, aColour.a), aTint.a);
    vFlash = aFlash;
    gl_Position = uViewProj * world;
}
)";
    s.fragment = std::string(kFragmentHeader) + kLighting + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec4 vFlash;
out vec4 outColour;
void main() {
    vec3 n = normalize(vNormal);
    vec3 lit = vColour.rgb * Light(n);
    lit = mix(lit, vFlash.rgb, clamp(vFlash.a, 0.0, 1.0));
    outColour = vec4(Fog(lit, vWorld), vColour.a);
}
)";
    return s;
}

Source Sky() {
    Source s;
    s.vertex = std::string(kVertexHeader) + R"(
uniform mat4 uInvViewProj;
out vec3 vFar;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vFar = far.xyz / far.w;
    // Just inside the far plane: exactly on it the triangle may be clipped away.
    gl_Position = vec4(p, 0.99999, 1.0);
}
)";
    s.fragment = std::string(kFragmentHeader) + R"(
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uTime;
in vec3 vFar;
out vec4 outColour;
float CloudHash(ivec2 p) {
    uint h = uint(p.x) * 73856093u ^ uint(p.y) * 19349663u;
    h ^= h >> 16; h *= 0x7feb352du; h ^= h >> 15; h *= 0x846ca68bu; h ^= h >> 16;
    return float(h & 0xFFFFu) / 65535.0;
}
void main() { outColour = vec4(uSkyTop, 1.0); }
void main2() {
    vec3 ray = normalize(vFar - uCameraPos);
    float up = clamp(ray.y, 0.0, 1.0);
    vec3 sky = mix(uSkyHorizon, uSkyTop, pow(up, 0.55));
    float sun = max(dot(ray, -normalize(uSunDir)), 0.0);
    sky += uSunColour * (pow(sun, 900.0) * 1.5 + pow(sun, 24.0) * 0.18);
    // Blocky clouds on a plane high above, fading towards the horizon.
    if (ray.y > 0.02) {
        vec2 p = uCameraPos.xz + ray.xz * ((90.0 - uCameraPos.y) / ray.y) + vec2(uTime * 1.5, 0.0);
        ivec2 cell = ivec2(floor(p / 14.0));
        float cover = CloudHash(cell) > 0.78 || CloudHash(cell + ivec2(1, 0)) > 0.9 && CloudHash(cell / 2) > 0.5 ? 1.0 : 0.0;
        float fade = smoothstep(0.06, 0.45, ray.y);
        sky = mix(sky, vec3(1.0), cover * fade * 0.85);
    }
    outColour = vec4(sky, 1.0);
}
)";
    return s;
}

Source Sea() {
    Source s;
    s.vertex = std::string(kVertexHeader) + R"(
layout(location = 0) in vec2 aPos;
uniform mat4 uViewProj;
uniform float uLevel;
out vec3 vWorld;
void main() {
    vWorld = vec3(aPos.x, uLevel, aPos.y);
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";
    s.fragment = std::string(kFragmentHeader) + kLighting + R"(
uniform vec3 uShallow;
uniform vec3 uDeep;
uniform vec3 uSkyHorizon;
uniform float uTime;
in vec3 vWorld;
out vec4 outColour;
void main() {
    vec2 p = vWorld.xz;
    // A few crossing swells make the surface normal; cheap and tiling-free.
    vec2 slope = vec2(0.0);
    slope += 0.06 * cos(dot(p, vec2(0.9, 0.4)) * 1.3 + uTime * 1.7) * vec2(0.9, 0.4);
    slope += 0.05 * cos(dot(p, vec2(-0.3, 1.0)) * 1.9 + uTime * 2.1) * vec2(-0.3, 1.0);
    slope += 0.03 * cos(dot(p, vec2(0.7, -0.7)) * 3.7 + uTime * 2.9) * vec2(0.7, -0.7);
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 toEye = normalize(uCameraPos - vWorld);
    float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
    float dist = distance(vWorld, uCameraPos);
    vec3 water = mix(uShallow, uDeep, clamp(dist / 120.0, 0.0, 1.0));
    water *= Light(n) * 0.8 + 0.3;
    vec3 colour = mix(water, uSkyHorizon, fresnel * 0.7);
    vec3 halfway = normalize(toEye - uSunDir);
    colour += uSunColour * pow(max(dot(n, halfway), 0.0), 180.0) * 1.2;
    float alpha = mix(0.78, 1.0, max(fresnel, clamp(dist / 60.0, 0.0, 1.0)));
    outColour = vec4(Fog(colour, vWorld), alpha);
}
)";
    return s;
}

Source Shadows() {
    Source s;
    s.vertex = std::string(kVertexHeader) + R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;   // xyz, radius
layout(location = 2) in float aStrength;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vStrength;
out vec3 vWorld;
void main() {
    vCorner = aCorner;
    vStrength = aStrength;
    vWorld = aCentre.xyz + vec3(aCorner.x * aCentre.w, 0.02, aCorner.y * aCentre.w);
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";
    s.fragment = std::string(kFragmentHeader) + kLighting + R"(
in vec2 vCorner;
in float vStrength;
in vec3 vWorld;
out vec4 outColour;
void main() {
    float d = length(vCorner);
    float a = vStrength * (1.0 - smoothstep(0.35, 1.0, d)) * (1.0 - FogAmount(vWorld));
    outColour = vec4(0.0, 0.0, 0.0, a);
}
)";
    return s;
}

Source Particles() {
    Source s;
    s.vertex = std::string(kVertexHeader) + R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;  // xyz, size
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aSquare;
uniform mat4 uView;
uniform mat4 uProj;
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

Source Overlay() {
    Source s;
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
