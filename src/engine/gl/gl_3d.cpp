// OpenGL drawing of models (lit, fogged, textured, with material alpha), the depth-and-normal
// pass, particles as billboards and user shader 0.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/gl/gl_renderer.h"
#include "engine/gl/gl_util.h"
#include "engine/core/model_internal.h"
#include "engine/core/postfx_internal.h"

namespace e3d {

namespace {

// Lighting and fog are worked out per vertex: software GL pays for every fragment operation,
// and the game's models are finely enough divided for it to look the same. The light path's
// night build (USE_LAMPS) also looks up per vertex whether a roof keeps the sky off, and adds
// the few nearest lamps and headlight beams there too: per pixel they cost software GL about
// twice the frame.
const char* kModelVertex = R"(#version 330 core
#ifndef USE_FOLD
#define USE_FOLD 0
#endif
#ifndef USE_FULL
#define USE_FULL 0
#endif
#ifndef USE_LAMPS
#define USE_LAMPS 0
#endif
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNrm;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aCol;  // the vertex colour (white where the model has none)
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform int uLit;
uniform int uSpecular;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightCol[4];
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform int uFog;
uniform vec2 uFogRange;
uniform int uFlipV;
out vec2 vUv;
out vec4 vCol;
out vec3 vLight;
out vec3 vSpec;
out float vFog;
#if USE_FOLD
uniform mat4 uView;
out vec3 vViewPos;
out vec3 vViewNrm;
#endif
#if USE_FULL
out vec3 vWorld;
out vec3 vWorldNrm;
#endif
#if USE_LAMPS
uniform int uShelterOn;
uniform mat4 uShelterMat;  // world to (grid cell x, grid cell z, height in the ground's space)
uniform sampler2D uShelter;
uniform float uShelterAmbient;  // the share of the sky light left under a roof
// 0 under a roof, 1 under the open sky.
float skyOpen(vec3 p) {
    if (uShelterOn == 0) return 1.0;
    vec3 s = (uShelterMat * vec4(p, 1.0)).xyz;
    ivec2 size = textureSize(uShelter, 0);
    ivec2 cell = clamp(ivec2(floor(s.xy)), ivec2(0), size - 1);
    return s.z < texelFetch(uShelter, cell, 0).r + 20.0 ? 0.0 : 1.0;
}
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
#if USE_FULL
    vWorld = w.xyz;
    vWorldNrm = uNormalMat * aNrm;
#endif
#if USE_FOLD
    vViewPos = (uView * w).xyz;
    vViewNrm = mat3(uView) * (uNormalMat * aNrm);
#endif
    vec3 toCam = normalize(uCamPos - w.xyz);
    vLight = vec3(1.0);
    vSpec = vec3(0.0);
    if (uLit == 1 && USE_FULL == 0) {
        vec3 n = normalize(uNormalMat * aNrm);
        if (dot(n, toCam) < 0.0) n = -n;  // faces are lit from the side they are seen from
        float open = 1.0;
#if USE_LAMPS
        open = skyOpen(w.xyz);
        vLight = uAmbient * mix(uShelterAmbient, 1.0, open);
#else
        vLight = uAmbient;
#endif
        for (int i = 0; i < uLightCount; ++i) {
            vec3 l = -uLightDir[i];
            vLight += max(dot(n, l), 0.0) * uLightCol[i] * open;
            if (uSpecular == 1) vSpec += pow(max(dot(n, normalize(l + toCam)), 0.0), 40.0) * uLightCol[i] * (0.6 * open);
        }
#if USE_LAMPS
        vLight += lampLight(w.xyz, n);
#endif
    }
    vFog = uFog == 1 ? clamp((distance(uCamPos, w.xyz) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0) : 0.0;
    vUv = uFlipV == 1 ? vec2(aUv.x, 1.0 - aUv.y) : aUv;
    vCol = aCol;
    gl_Position = uViewProj * w;
}
)";

// The lamps' pools and the headlight beams, for the stage that works light out: the fragment
// stage on the full path, the vertex stage in the light path's night build.
const char* kLampLight = R"(
#if (USE_FULL && FRAGMENT_STAGE) || (USE_LAMPS && !FRAGMENT_STAGE)
uniform int uLampCount;
uniform vec4 uLamp[12];     // position, and how strongly it shines
uniform vec3 uLampColour;
uniform int uBeamCount;
uniform vec3 uBeamPos[6];
uniform vec3 uBeamDir[6];
uniform float uBeamGain;

// The lamps' pools and the headlight beams at p, on a face of normal n.
vec3 lampLight(vec3 p, vec3 n) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < uLampCount; ++i) {
        vec3 d = uLamp[i].xyz - p;
        float f = max(1.0 - dot(d, d) / (2600.0 * 2600.0), 0.0);
        light += uLampColour * (f * f * uLamp[i].w * (0.35 + 0.65 * max(dot(n, normalize(d)), 0.0)));
    }
    for (int i = 0; i < uBeamCount; ++i) {
        vec3 d = p - uBeamPos[i];
        float dist = length(d);
        float cone = smoothstep(0.86, 0.96, dot(d / max(dist, 1.0), uBeamDir[i]));
        float f = clamp(1.0 - dist / 5000.0, 0.0, 1.0);
        light += vec3(1.0, 0.95, 0.82) * (cone * f * f * uBeamGain * (0.4 + 0.6 * max(dot(n, -d / max(dist, 1.0)), 0.0)));
    }
    return light;
}
#endif
)";

// Three builds of the fragment stage: with MASK's discard and without it, because a shader that
// may discard loses the early depth test in software GL; and one with the paint reflection.
//
// The paint reflection: the depth-and-normal pass stores the nearest car surface's view normal
// (two 8-bit channels) and depth (16 bits over the pass's range); user shader 0 then puts the
// sphere map's colour at that normal wherever the depth is short of the range, and the bodies,
// drawn translucent, mix over it. Where nothing else is needed from those targets the body's own
// draw works the same out for its pixels (same quantised normal, same coverage test) and mixes
// its colour over it itself, which saves the extra pass over the bodies and the full-screen one.
const char* kModelFragment = R"(#version 330 core
#ifndef USE_CUTOFF
#define USE_CUTOFF 0
#endif
#ifndef USE_FOLD
#define USE_FOLD 0
#endif
#ifndef USE_FULL
#define USE_FULL 0
#endif
#ifndef USE_LAMPS
#define USE_LAMPS 0
#endif
in vec2 vUv;
in vec4 vCol;
in vec3 vLight;
in vec3 vSpec;
in float vFog;
uniform sampler2D uTex;
uniform sampler2D uEmissiveTex;
uniform vec4 uColour;
uniform float uCutoff;
uniform vec3 uFogColour;
#if USE_FOLD
in vec3 vViewPos;
in vec3 vViewNrm;
uniform sampler2D uSphere;
uniform float uRange;
#endif
uniform vec3 uEmissive;
uniform float uEmissiveFromBase;  // 1: the glow is the factor times the base picture's texel
uniform int uGlowPicture;         // 1: times a glow picture of its own
uniform int uVertexColour;        // 1: the model has vertex colours
#if USE_FULL
in vec3 vWorld;
in vec3 vWorldNrm;
uniform int uLit;
uniform vec3 uCamPos;
#endif
#if USE_FULL
uniform int uSpecular;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightCol[4];
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMat;
uniform int uShadowOn;
uniform float uShadowTexel;

// How much of the sun reaches p: four taps of the shadow map, each filtered over 2 x 2 texels;
// fully lit outside the map and fading out towards its edge.
float sunShadow(vec3 p, vec3 n) {
    if (uShadowOn == 0) return 1.0;
    vec4 s = uShadowMat * vec4(p + n * 8.0, 1.0);
    vec3 c = s.xyz / s.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.y <= 0.0 || c.x >= 1.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = (vec2(float(i & 1), float(i >> 1)) - 0.5) * (1.5 * uShadowTexel);
        sum += texture(uShadowMap, vec3(c.xy + o, c.z - 0.0004));
    }
    vec2 edge = min(c.xy, 1.0 - c.xy);
    return mix(1.0, sum * 0.25, clamp(min(edge.x, edge.y) * 10.0, 0.0, 1.0));
}

// Sky light from above and ground light from below, the sun (shadowed), the lamps near the
// camera and the cars' headlight beams; and on the paint, the sun's highlight and the sky's
// colour in the reflected direction.
vec3 pixelLight(out vec3 spec) {
    spec = vec3(0.0);
    if (uLit != 1) return vec3(1.0);
    vec3 n = normalize(vWorldNrm);
    vec3 toCam = normalize(uCamPos - vWorld);
    if (dot(n, toCam) < 0.0) n = -n;
    float sun = sunShadow(vWorld, n);
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * mix(0.6, 1.0, sun);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l = -uLightDir[i];
        float reach = i == 0 ? sun : 1.0;
        light += max(dot(n, l), 0.0) * uLightCol[i] * reach;
        if (uSpecular == 1) spec += pow(max(dot(n, normalize(l + toCam)), 0.0), 60.0) * uLightCol[i] * (0.8 * reach);
    }
    if (uSpecular == 1) {
        vec3 r = reflect(-toCam, n);
        float fresnel = pow(1.0 - max(dot(n, toCam), 0.0), 3.0);
        spec += mix(uGroundAmbient, uSkyAmbient * 1.6, smoothstep(-0.2, 0.4, r.y)) * (0.06 + 0.45 * fresnel);
    }
    return light + lampLight(vWorld, n);
}
#endif
out vec4 fragColour;
void main() {
    vec4 texel = texture(uTex, vUv);
    vec4 base = uColour * texel;
    if (uVertexColour == 1) base *= vCol;  // only models with vertex colours: the others stay exact
#if USE_CUTOFF
    if (base.a < uCutoff) discard;
#endif
    vec3 glow = uEmissive * mix(vec3(1.0), texel.rgb, uEmissiveFromBase);
    if (uGlowPicture == 1) glow *= texture(uEmissiveTex, vUv).rgb;
#if USE_FULL
    vec3 pixelSpec;
    vec3 lit = pixelLight(pixelSpec);
    vec3 c = mix(base.rgb * lit + pixelSpec + glow, uFogColour, vFog);
#else
    vec3 c = mix(base.rgb * vLight + vSpec + glow, uFogColour, vFog);
#endif
#if USE_FOLD
    float d = clamp(vViewPos.z / uRange, 0.0, 0.99998);
    if (floor(d * 65535.0 + 0.5) < 0.9999 * 65535.0) {
        vec3 n = normalize(vViewNrm);
        if (dot(n, -vViewPos) < 0.0) n = -n;
        vec2 m = floor((n.xy * 0.5 + 0.5) * 255.0 + 0.5) / 255.0 * 2.0 - 1.0;
        vec3 env = texture(uSphere, vec2(m.x * 0.5 + 0.5, 0.5 - m.y * 0.5)).rgb;
        // Clamped as an 8-bit target clamps what is blended into it.
        fragColour = vec4(mix(env, clamp(c, 0.0, 1.0), base.a), 1.0);
        return;
    }
#endif
    fragColour = vec4(c, base.a);
}
)";

const char* kZnVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNrm;
uniform mat4 uModelView;
uniform mat4 uProj;
uniform mat3 uNormalMat;
out vec3 vView;
out vec3 vNrm;
void main() {
    vec4 v = uModelView * vec4(aPos, 1.0);
    vView = v.xyz;
    vNrm = uNormalMat * aNrm;
    gl_Position = uProj * v;
}
)";

const char* kZnFragment = R"(#version 330 core
in vec3 vView;
in vec3 vNrm;
uniform float uRange;
uniform int uWriteDepth;
uniform int uWriteNormal;
layout(location = 0) out vec4 outNormal;
layout(location = 1) out vec4 outDepth;
void main() {
    vec3 n = vec3(0.0, 0.0, 1.0);
    if (uWriteNormal == 1) {
        n = normalize(vNrm);
        if (dot(n, -vView) < 0.0) n = -n;
    }
    float d = uWriteDepth == 1 ? clamp(vView.z / uRange, 0.0, 0.99998) : 0.0;
    float q = floor(d * 65535.0 + 0.5);
    float hi = floor(q / 256.0);
    float lo = q - hi * 256.0;
    outNormal = vec4(n.x * 0.5 + 0.5, n.y * 0.5 + 0.5, hi / 255.0, lo / 255.0);
    outDepth = vec4(d, d, d, 1.0);
}
)";

const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in float aAlpha;
uniform mat4 uViewProj;
out vec2 vUv;
out float vAlpha;
void main() {
    vUv = aUv;
    vAlpha = aAlpha;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Soft particles (the full drawing path): a billboard fades out over uSoftDepth units in front of
// what is already drawn behind it, so that the road or a wall cuts no hard line through smoke.
const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in float vAlpha;
uniform sampler2D uTex;
uniform sampler2D uDepth;
uniform int uSoft;
uniform vec2 uNearFar;
uniform float uSoftDepth;
uniform int uTwice;  // 1: each particle stands for two (as opaque as two laid over each other)
out vec4 fragColour;
float viewDistance(float depth) {
    float n = uNearFar.x, f = uNearFar.y;
    return 2.0 * n * f / (f + n - (depth * 2.0 - 1.0) * (f - n));
}
void main() {
    vec4 t = texture(uTex, vUv);
    float a = t.a * vAlpha;
    if (uTwice == 1) a *= 2.0 - a;
    if (uSoft == 1) {
        float behind = viewDistance(texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r) - viewDistance(gl_FragCoord.z);
        a *= clamp(behind / uSoftDepth, 0.0, 1.0);
    }
    fragColour = vec4(t.rgb, a);
}
)";

const char* kUserShader0 = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uNormalDepth;
uniform sampler2D uSphere;
uniform float uStrength;
uniform float uRange;
uniform vec2 uNearFar;
uniform int uDepthPass;
out vec4 fragColour;
void main() {
    vec4 nd = texture(uNormalDepth, vUv);
    float d = (floor(nd.b * 255.0 + 0.5) * 256.0 + floor(nd.a * 255.0 + 0.5)) / 65535.0;
    bool covered = d < 0.9999;
    if (uDepthPass >= 1) {
        if (!covered) discard;
        // Slightly behind the surface, so the surface itself still passes the depth test.
        float z = max(d * uRange * 1.003 + 1.0, uNearFar.x);
        float n = uNearFar.x, f = uNearFar.y;
        float ndc = (f + n) / (f - n) - 2.0 * f * n / ((f - n) * z);
        gl_FragDepth = clamp(ndc * 0.5 + 0.5, 0.0, 1.0);
        // Pass 2 mixes by blending over the target itself (its own picture is texture 0).
        vec2 m = nd.rg * 2.0 - 1.0;
        vec3 env = texture(uSphere, vec2(m.x * 0.5 + 0.5, 0.5 - m.y * 0.5)).rgb;
        fragColour = vec4(env, uStrength);
        return;
    }
    vec4 s = texture(uScene, vUv);
    if (!covered) {
        fragColour = s;
        return;
    }
    vec2 n = nd.rg * 2.0 - 1.0;
    vec3 env = texture(uSphere, vec2(n.x * 0.5 + 0.5, 0.5 - n.y * 0.5)).rgb;
    fragColour = vec4(mix(s.rgb, env, uStrength), 1.0);
}
)";

struct ModelProgram {
    GLuint prog = 0;
    GLint model, viewProj, normalMat, tex, flipV, colour, cutoff, lit, specular, lightCount, lightDir, lightCol,
        ambient, camPos, fog, fogColour, fogRange, view, sphere, range, emissive, emissiveFromBase, glowPicture, emissiveTex,
        vertexColour;
    // The full drawing path's light (pixelLight in the fragment stage).
    GLint skyAmbient, groundAmbient, shadowMap, shadowMat, shadowOn, shadowTexel, lampCount, lamp, lampColour, beamCount,
        beamPos, beamDir, beamGain;
    // The light path's night build: the roofs' shelter.
    GLint shelterOn, shelterMat, shelter, shelterAmbient;
};

// The light of one frame, worked out at its first lit draw: how dark the course light is (night),
// the sky light dimmed to it, the lamps and headlight beams nearest to the camera, the ground
// whose roofs shelter what is under them; on the full path the sun's shadow map fitted to the
// view. The light path takes only the nearest few lamps and beams (LIGHT_LAMPS, LIGHT_BEAMS),
// worked out at every vertex of a night scene.
constexpr int SHADOW_SIZE = 2048, MAX_LAMPS = 12, MAX_BEAMS = 6, LIGHT_LAMPS = 6, LIGHT_BEAMS = 3;
constexpr float SHADOW_HALF = 4500;  // half the side of the square the map covers, in world units
struct FrameLight {
    uint64_t frame = ~uint64_t(0);
    GLuint fbo = 0, depthTex = 0;
    GLuint prog = 0;
    GLint mvp = -1;
    bool shadowOn = false;
    glm::mat4 shadowMat{1};
    float dark = 0;  // 0 a day's light, 1 night
    glm::vec3 sky{0}, ground{0};
    glm::vec3 ambient{0};  // the light path's one sky light
    int lampCount = 0, beamCount = 0;
    glm::vec4 lamps[MAX_LAMPS];
    glm::vec3 beamPos[MAX_BEAMS], beamDir[MAX_BEAMS];
    GLuint shelterTex = 0;  // the sheltering ground's grid (its model's glShelter), or 0
    glm::mat4 shelterMat{1};
    // The light path draws with its night build: some lamp or beam shines, or a roof shelters.
    bool lightPathLamps() const { return lampCount > 0 || beamCount > 0 || shelterTex != 0; }
};
FrameLight g_light;

// One depth-and-normal draw, worked out when it was called and drawn into its targets only when
// something uses them (see the paint reflection above the fragment stage).
struct ZnRun {
    uint32_t first, count;
    glm::mat4 modelView;
    glm::mat3 normalMat;
};
struct ZnDraw {
    GLuint vao = 0, normalTex = 0, depthTex = 0;
    int width = 0, height = 0;
    glm::mat4 proj{1};
    float range = 1;
    int flags = 0;
    bool clearFirst = false;
    std::vector<ZnRun> runs;
};
struct ZnPending {
    std::vector<ZnDraw> draws;  // the first `count` are waiting; kept to reuse their storage
    size_t count = 0;
};

// The reflection being drawn by the bodies themselves: into `scene`, for the models (by vertex
// array) of the depth-and-normal draws it replaced, with each draw's depth range.
struct Fold {
    bool active = false;
    int scene = 0;
    GLuint fbo = 0, sphere = 0;
    std::vector<std::pair<GLuint, float>> models;
};

struct State {
    bool tried = false, ok = false;
    ModelProgram mp, mpMask, mpFold;
    ModelProgram full[3];  // the same three on the full drawing path
    ModelProgram lamps[3];  // the light path's night builds of the three, made when first needed
    bool lampsTried = false, lampsOk = false;
    GLuint zn = 0;
    GLint znModelView, znProj, znNormalMat, znRange, znWriteDepth, znWriteNormal;
    GLuint part = 0;
    GLint partViewProj, partTex, partDepth, partSoft, partNearFar, partSoftDepth, partTwice;
    // The scene's depth as it stood before the frame's first particles, for soft particles.
    GLuint softFbo = 0, softDepth = 0;
    int softW = 0, softH = 0;
    uint64_t softFrame = ~uint64_t(0);
    unsigned softSceneFbo = 0;
    GLuint partVao = 0, partVbo = 0;
    GLuint user = 0;
    GLint uScene, uNormalDepth, uSphere, uStrength, uRange, uNearFar, uDepthPass;
    GLuint znFbo = 0, znDepth = 0;
    GLuint znNormalTex = 0, znDepthTex = 0;
    int znW = 0, znH = 0;
    float lastZnRange = 7000;
    // NDC rectangles (x0, y0, x1, y1), one per model the depth-and-normal pass drew this frame.
    std::vector<glm::vec4> covered;
    GLuint whiteTex = 0;
    ZnPending znWaiting;
    Fold fold;
};
State g;

// A model draw worked out into GL state and calls, so that it can be issued now or later with the
// same result whatever changes meanwhile (placement, materials, lights, camera).
struct DrawRun {
    bool mask;  // drawn with the program that drops texels below the cutoff
    bool fold;  // drawn with the program that mixes in the paint reflection
    float foldRange;
    int part, material;
    glm::mat4 model;
    glm::mat3 normalMat;
    GLuint tex;
    bool flipV, blend;
    glm::vec4 colour;
    float cutoff;
    glm::vec3 emissive;
    bool emissiveFromBase;
    GLuint emissiveTex;  // a glow picture of its own, or 0
    uint32_t first, count;
};
struct DrawList {
    int scene = 0;
    GLuint vao = 0;
    bool depthWrite = true;
    glm::mat4 viewProj{1}, view{1};
    glm::vec3 camPos{0};
    GLuint sphere = 0;
    int lightCount = 0;
    glm::vec3 lightDir[4], lightCol[4];
    bool lit = false, specular = false, fog = false, vertexColours = false;
    bool full = false;   // lit per pixel with the frame's FrameLight
    bool lamps = false;  // the light path's night build: lamps, beams and the roofs' shelter
    glm::vec3 ambient{0};
    glm::vec3 fogColour{0};
    float fogStart = 0, fogEnd = 1;
    std::vector<DrawRun> runs;
    // Every run opaque, unblended, depth tested and written: the nearest surface wins whatever
    // the order such draws come in.
    bool commutes() const {
        if (!depthWrite) return false;
        for (const DrawRun& r : runs)
            if (r.blend) return false;
        return true;
    }
};

// The first opaque draw into a scene just begun (the backdrop, typically the sky, drawn first over
// the whole picture) is held back while the draws after it are ones it commutes with: drawn after
// them, its pixels behind them fail the early depth test and are never shaded. It is drawn before
// the first draw that depends on what lies behind it (blended, not writing depth, 2D, particles,
// any other scene or pass) and at the latest when the scene ends.
struct Held {
    bool active = false;
    DrawList list;
};
Held g_held;
bool g_holdNext = false;
DrawList g_building;

// Software GL shades the draws it was given only when they are handed over (a flush, a change of
// target); until then its rasteriser threads wait while this thread transforms and sets up the
// next draws. Handing work over every few thousand vertices lets the two run side by side; the
// picture is the same.
constexpr uint32_t HAND_OVER_INDICES = 8192;
uint32_t g_indicesSinceHandOver = 0;
void handOver(uint32_t indices) {
    g_indicesSinceHandOver += indices;
    if (g_indicesSinceHandOver < HAND_OVER_INDICES) return;
    g_indicesSinceHandOver = 0;
    glFlush();
}

// Builds one of the model programs: variant 0 plain, 1 with MASK's discard, 2 with the paint
// reflection; extra the path's own defines.
bool buildModelProgram(ModelProgram& m, int variant, const std::string& extra) {
    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    const std::string defines = std::string(variant == 2 ? "#define USE_FOLD 1\n" : variant ? "#define USE_CUTOFF 1\n" : "") + extra;
    std::string vs = kModelVertex, fs = kModelFragment;
    // The lamps go in after the stage's own defaults, before its main.
    vs.insert(vs.find("void main()"), kLampLight);
    fs.insert(fs.find("// How much of the sun reaches p"), kLampLight);
    vs.insert(vs.find('\n') + 1, defines + "#define FRAGMENT_STAGE 0\n");
    fs.insert(fs.find('\n') + 1, defines + "#define FRAGMENT_STAGE 1\n");
    m.prog = glBuildProgram(vs.c_str(), fs.c_str(), "model");
    if (!m.prog) return false;
    m.model = u(m.prog, "uModel");
    m.viewProj = u(m.prog, "uViewProj");
    m.normalMat = u(m.prog, "uNormalMat");
    m.tex = u(m.prog, "uTex");
    m.flipV = u(m.prog, "uFlipV");
    m.colour = u(m.prog, "uColour");
    m.cutoff = u(m.prog, "uCutoff");
    m.lit = u(m.prog, "uLit");
    m.specular = u(m.prog, "uSpecular");
    m.lightCount = u(m.prog, "uLightCount");
    m.lightDir = u(m.prog, "uLightDir");
    m.lightCol = u(m.prog, "uLightCol");
    m.ambient = u(m.prog, "uAmbient");
    m.camPos = u(m.prog, "uCamPos");
    m.fog = u(m.prog, "uFog");
    m.fogColour = u(m.prog, "uFogColour");
    m.fogRange = u(m.prog, "uFogRange");
    m.view = u(m.prog, "uView");
    m.sphere = u(m.prog, "uSphere");
    m.range = u(m.prog, "uRange");
    m.emissive = u(m.prog, "uEmissive");
    m.emissiveFromBase = u(m.prog, "uEmissiveFromBase");
    m.glowPicture = u(m.prog, "uGlowPicture");
    m.emissiveTex = u(m.prog, "uEmissiveTex");
    m.vertexColour = u(m.prog, "uVertexColour");
    m.skyAmbient = u(m.prog, "uSkyAmbient");
    m.groundAmbient = u(m.prog, "uGroundAmbient");
    m.shadowMap = u(m.prog, "uShadowMap");
    m.shadowMat = u(m.prog, "uShadowMat");
    m.shadowOn = u(m.prog, "uShadowOn");
    m.shadowTexel = u(m.prog, "uShadowTexel");
    m.lampCount = u(m.prog, "uLampCount");
    m.lamp = u(m.prog, "uLamp");
    m.lampColour = u(m.prog, "uLampColour");
    m.beamCount = u(m.prog, "uBeamCount");
    m.beamPos = u(m.prog, "uBeamPos");
    m.beamDir = u(m.prog, "uBeamDir");
    m.beamGain = u(m.prog, "uBeamGain");
    m.shelterOn = u(m.prog, "uShelterOn");
    m.shelterMat = u(m.prog, "uShelterMat");
    m.shelter = u(m.prog, "uShelter");
    m.shelterAmbient = u(m.prog, "uShelterAmbient");
    return true;
}

// The light path's night builds, made at their first use; false when they cannot be (the plain
// builds draw instead, as by day).
bool lampPrograms() {
    if (!g.lampsTried) {
        g.lampsTried = true;
        g.lampsOk = true;
        for (int variant = 0; variant < 3 && g.lampsOk; ++variant)
            g.lampsOk = buildModelProgram(g.lamps[variant], variant, "#define USE_LAMPS 1\n");
    }
    return g.lampsOk;
}

void releaseAll();

bool ready() {
    if (!glRendererActive()) return false;
    if (g.tried) return g.ok;
    g.tried = true;
    static bool hooked = false;
    if (!hooked) addShutdownHook(releaseAll);
    hooked = true;
    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    for (int build = 0; build < 6; ++build) {
        const int variant = build % 3;
        const bool full = build >= 3;
        ModelProgram& m = full ? g.full[variant] : variant == 2 ? g.mpFold : variant ? g.mpMask : g.mp;
        if (!buildModelProgram(m, variant, full ? "#define USE_FULL 1\n" : "")) return false;
    }
    g.zn = glBuildProgram(kZnVertex, kZnFragment, "depth-and-normal");
    g.part = glBuildProgram(kParticleVertex, kParticleFragment, "particles");
    g.user = glBuildProgram(kFullScreenVertex, kUserShader0, "user shader 0");
    if (!g.zn || !g.part || !g.user) return false;
    g.znModelView = u(g.zn, "uModelView");
    g.znProj = u(g.zn, "uProj");
    g.znNormalMat = u(g.zn, "uNormalMat");
    g.znRange = u(g.zn, "uRange");
    g.znWriteDepth = u(g.zn, "uWriteDepth");
    g.znWriteNormal = u(g.zn, "uWriteNormal");
    g.partViewProj = u(g.part, "uViewProj");
    g.partTex = u(g.part, "uTex");
    g.partDepth = u(g.part, "uDepth");
    g.partSoft = u(g.part, "uSoft");
    g.partNearFar = u(g.part, "uNearFar");
    g.partSoftDepth = u(g.part, "uSoftDepth");
    g.partTwice = u(g.part, "uTwice");
    g.uScene = u(g.user, "uScene");
    g.uNormalDepth = u(g.user, "uNormalDepth");
    g.uSphere = u(g.user, "uSphere");
    g.uStrength = u(g.user, "uStrength");
    g.uRange = u(g.user, "uRange");
    g.uNearFar = u(g.user, "uNearFar");
    g.uDepthPass = u(g.user, "uDepthPass");
    glGenVertexArrays(1, &g.partVao);
    glGenBuffers(1, &g.partVbo);
    glBindVertexArray(g.partVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.partVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(5 * sizeof(float)));
    const uint8_t white[4] = {255, 255, 255, 255};
    g.whiteTex = glMakeTexture(1, 1, white);
    g.ok = true;
    return true;
}

void releaseAll() {
    g_held.active = false;
    if (!glRendererActive()) {
        g = State{};
        g_light = FrameLight{};
        g_held = Held{};
        g_holdNext = false;
        return;
    }
    models().forEach([](int, Model& m) { glFreeModel(m); });
    GLuint progs[] = {g.mp.prog,       g.mpMask.prog,    g.mpFold.prog,    g.full[0].prog, g.full[1].prog, g.full[2].prog,
                      g.lamps[0].prog, g.lamps[1].prog, g.lamps[2].prog, g.zn,           g.part,         g.user,
                      g_light.prog};
    if (g_light.fbo) glDeleteFramebuffers(1, &g_light.fbo);
    if (g_light.depthTex) glDeleteTextures(1, &g_light.depthTex);
    g_light = FrameLight{};
    for (GLuint p : progs)
        if (p) glDeleteProgram(p);
    if (g.partVao) glDeleteVertexArrays(1, &g.partVao);
    if (g.partVbo) glDeleteBuffers(1, &g.partVbo);
    if (g.znFbo) glDeleteFramebuffers(1, &g.znFbo);
    if (g.znDepth) glDeleteRenderbuffers(1, &g.znDepth);
    if (g.whiteTex) glFreeTexture(g.whiteTex);
    if (g.softFbo) glDeleteFramebuffers(1, &g.softFbo);
    if (g.softDepth) glDeleteTextures(1, &g.softDepth);
    g = State{};
    g_held = Held{};
    g_holdNext = false;
}

GLuint glTextureOf(int handle, bool* flip) {
    Texture* t = textures().get(handle);
    if (flip) *flip = t && t->flipV;
    if (t) glTargetInUse(t->glTexture);
    return t ? t->glTexture : 0;
}

}  // namespace

namespace {

// Draws one recorded depth-and-normal draw into its targets: one frame buffer with both as
// colour attachments and its own depth buffer.
void issueZandN(const ZnDraw& z) {
    if (!g.znFbo) glGenFramebuffers(1, &g.znFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.znFbo);
    bool clearFirst = z.clearFirst;
    if (g.znW != z.width || g.znH != z.height) {
        if (!g.znDepth) glGenRenderbuffers(1, &g.znDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, g.znDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, z.width, z.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.znDepth);
        g.znW = z.width;
        g.znH = z.height;
        clearFirst = true;
    }
    if (g.znNormalTex != z.normalTex || g.znDepthTex != z.depthTex) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, z.normalTex, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, z.depthTex, 0);
        g.znNormalTex = z.normalTex;
        g.znDepthTex = z.depthTex;
    }
    const GLenum bufs[2] = {GLenum(z.normalTex ? GL_COLOR_ATTACHMENT0 : GL_NONE),
                            GLenum(z.depthTex ? GL_COLOR_ATTACHMENT1 : GL_NONE)};
    glDrawBuffers(2, bufs);
    glViewport(0, 0, z.width, z.height);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (clearFirst) {
        const float nothingN[4] = {0.5f, 0.5f, 1.0f, 1.0f}, nothingD[4] = {1, 1, 1, 1};
        glDepthMask(GL_TRUE);
        if (z.normalTex) glClearBufferfv(GL_COLOR, 0, nothingN);
        if (z.depthTex) glClearBufferfv(GL_COLOR, 1, nothingD);
        glClearBufferfi(GL_DEPTH_STENCIL, 0, 1.0f, 0);
    }
    if (!z.runs.empty()) {
        glUseProgram(g.zn);
        glUniformMatrix4fv(g.znProj, 1, GL_FALSE, glm::value_ptr(z.proj));
        glUniform1f(g.znRange, z.range);
        glUniform1i(g.znWriteDepth, (z.flags & 1) ? 1 : 0);
        glUniform1i(g.znWriteNormal, (z.flags & 2) ? 1 : 0);
        if (z.flags & 16) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDisable(GL_CULL_FACE);
        glBindVertexArray(z.vao);
        for (const ZnRun& r : z.runs) {
            glUniformMatrix4fv(g.znModelView, 1, GL_FALSE, glm::value_ptr(r.modelView));
            glUniformMatrix3fv(g.znNormalMat, 1, GL_FALSE, glm::value_ptr(r.normalMat));
            glDrawElements(GL_TRIANGLES, GLsizei(r.count), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(r.first) * 4));
            handOver(r.count);
        }
        glBindVertexArray(0);
    }
    const GLenum one = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &one);
    glEnable(GL_BLEND);
}

// Draws every waiting depth-and-normal draw now, leaving the frame buffer and viewport bound as
// they were.
void resolveZandN() {
    if (g.znWaiting.count == 0) return;
    GLint fbo = 0, vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_VIEWPORT, vp);
    glFlushHeldModel();
    for (size_t i = 0; i < g.znWaiting.count; ++i) issueZandN(g.znWaiting.draws[i]);
    g.znWaiting.count = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(fbo));
    glViewport(vp[0], vp[1], vp[2], vp[3]);
}

}  // namespace

void glZandNTouched(unsigned tex) {
    glTargetInUse(tex);
    if (!tex || g.znWaiting.count == 0) return;
    for (size_t i = 0; i < g.znWaiting.count; ++i)
        if (g.znWaiting.draws[i].normalTex == tex || g.znWaiting.draws[i].depthTex == tex) {
            resolveZandN();
            return;
        }
}

void glSceneCleared(unsigned fbo) {
    if (g.fold.active && g.fold.fbo == fbo) g.fold.active = false;
}

void glUploadModel(Model& m) {
    if (!ready() || m.drawIndex.empty()) return;
    std::vector<float> v;
    v.reserve(m.pos.size() * 8);
    for (size_t i = 0; i < m.pos.size(); ++i) {
        const float e[8] = {m.pos[i].x, m.pos[i].y, m.pos[i].z, m.nrm[i].x, m.nrm[i].y, m.nrm[i].z, m.uv[i].x, m.uv[i].y};
        v.insert(v.end(), e, e + 8);
    }
    glGenVertexArrays(1, &m.glVao);
    glGenBuffers(1, &m.glVbo);
    glGenBuffers(1, &m.glIbo);
    glBindVertexArray(m.glVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.glVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.glIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.drawIndex.size() * 4), m.drawIndex.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Vertex colours in a buffer of their own, only for the models that have them; the others
    // read the constant white set before drawing.
    if (!m.col.empty()) {
        glGenBuffers(1, &m.glCbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.glCbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.col.size() * sizeof(glm::vec4)), m.col.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    glBindVertexArray(0);
    glVertexAttrib4f(3, 1, 1, 1, 1);
}

void glFreeModel(Model& m) {
    if (!glRendererActive()) return;
    glFlushHeldModel();  // it may draw from these buffers
    for (size_t i = 0; i < g.znWaiting.count; ++i)
        if (g.znWaiting.draws[i].vao == m.glVao) {
            resolveZandN();
            break;
        }
    for (const auto& e : g.fold.models)
        if (e.first == m.glVao) g.fold.active = false;  // its name may come back for another model
    if (m.glVao) glDeleteVertexArrays(1, &m.glVao);
    if (m.glVbo) glDeleteBuffers(1, &m.glVbo);
    if (m.glCbo) glDeleteBuffers(1, &m.glCbo);
    if (m.glIbo) glDeleteBuffers(1, &m.glIbo);
    if (m.glShelter) {
        if (g_light.shelterTex == m.glShelter) g_light.shelterTex = 0;
        glDeleteTextures(1, &m.glShelter);
    }
    m.glVao = m.glVbo = m.glIbo = m.glCbo = m.glShelter = 0;
}

void glEnsureScene(int scene) { glBindSceneForDraw(scene); }

namespace {

// The depth range of the folded reflection this draw carries, or 0 when it carries none: only the
// opaque pass of a model the replaced depth-and-normal pass drew, into the scene it was for.
float foldRangeOf(const Model& m, const DrawParams& p) {
    if (!g.fold.active || p.scene != g.fold.scene || p.pass != 0 || !p.depthWrite) return 0;
    for (const auto& e : g.fold.models)
        if (e.first == m.glVao) return e.second;
    return 0;
}

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";
const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Draws the opaque faces of every shadow caster near the focus into the sun's depth map: an
// orthographic view along the sunlight over a square of 2 x SHADOW_HALF around the focus, moved
// only in whole texels so that the shadows' edges stand still as the camera moves.
bool renderShadowMap(glm::vec3 sunDir, glm::vec3 focus) {
    if (!g_light.prog) {
        g_light.prog = glBuildProgram(kShadowVertex, kShadowFragment, "sun shadow");
        if (!g_light.prog) return false;
        g_light.mvp = glGetUniformLocation(g_light.prog, "uMvp");
        glGenTextures(1, &g_light.depthTex);
        glBindTexture(GL_TEXTURE_2D, g_light.depthTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_SIZE, SHADOW_SIZE, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glLinearClampTexture();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &g_light.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, g_light.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g_light.depthTex, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            std::fprintf(stderr, "GL: the sun's shadow map cannot be drawn into; no shadows on the full path\n");
            glDeleteProgram(g_light.prog);
            g_light.prog = 0;
            return false;
        }
    }
    const glm::vec3 l = glm::normalize(sunDir);
    const glm::vec3 up = std::fabs(l.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    constexpr float BACK = 30000;
    const glm::mat4 view = glm::lookAt(focus - l * BACK, focus, up);
    const glm::vec4 f = view * glm::vec4(focus, 1);
    const float texel = 2.0f * SHADOW_HALF / float(SHADOW_SIZE);
    const float cx = std::floor(f.x / texel) * texel, cy = std::floor(f.y / texel) * texel;
    const glm::mat4 vp =
        glm::ortho(cx - SHADOW_HALF, cx + SHADOW_HALF, cy - SHADOW_HALF, cy + SHADOW_HALF, BACK - 20000, BACK + 20000) * view;
    g_light.shadowMat = vp;

    GLint fbo = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, g_light.fbo);
    glViewport(0, 0, SHADOW_SIZE, SHADOW_SIZE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(g_light.prog);
    models().forEach([&](int, Model& m) {
        if (!m.castsShadow || !m.glVao) return;
        glBindVertexArray(m.glVao);
        int lastPart = -1;
        glm::mat4 mvp(1);
        float radiusScale = 1;
        for (const Piece& pc : m.pieces) {
            const Part& part = m.parts[size_t(pc.part)];
            if (part.invisible) continue;
            const Material& mat = m.materials[size_t(pc.material)];
            if (mat.blend || mat.mask || mat.alpha * mat.colour.a <= 0.0f) continue;
            if (pc.part != lastPart) {
                mvp = vp * modelMatrix(m, pc.part);
                const glm::vec3 sc = glm::abs(part.scale);
                radiusScale = std::max({sc.x, sc.y, sc.z, 1e-6f});
                glUniformMatrix4fv(g_light.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
                lastPart = pc.part;
            }
            const glm::vec4 c = mvp * glm::vec4(pc.centre, 1);
            const float r = pc.radius * radiusScale / SHADOW_HALF;
            if (std::fabs(c.x) > 1 + r || std::fabs(c.y) > 1 + r) continue;
            glDrawElements(GL_TRIANGLES, GLsizei(pc.count), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(pc.first) * 4));
            handOver(pc.count);
        }
    });
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(fbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return true;
}

// The texture of a ground's shelter grid, made at its first use.
GLuint shelterTexture(Model& m) {
    if (m.glShelter || m.shelter.roof.empty()) return m.glShelter;
    glGenTextures(1, &m.glShelter);
    glBindTexture(GL_TEXTURE_2D, m.glShelter);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, m.shelter.nx, m.shelter.nz, 0, GL_RED, GL_FLOAT, m.shelter.roof.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return m.glShelter;
}

// The frame's FrameLight, worked out once per frame at its first lit draw.
void prepareFrameLight() {
    if (g_light.frame == core().presented) return;
    g_light.frame = core().presented;
    const bool full = core().quality == 1;
    glm::vec3 sunDir(0, -1, 0), sunCol(1);
    bool haveSun = false;
    lights().forEach([&](int, Light& l) {
        if (haveSun) return;
        sunDir = l.dir;
        sunCol = l.colour;
        haveSun = true;
    });
    // A dim course light is night: the sky light goes down to a quarter, and the lamps come on.
    const float level = glm::dot(sunCol, glm::vec3(0.3f, 0.59f, 0.11f));
    g_light.dark = std::clamp((0.8f - level) / 0.3f, 0.0f, 1.0f);
    const float ambient = 1.0f - 0.75f * g_light.dark;
    g_light.sky = glm::vec3(0.37f, 0.41f, 0.50f) * ambient;
    g_light.ground = glm::vec3(0.30f, 0.27f, 0.22f) * ambient;
    // The light path's grey sky light goes down the same way, turning a little blue.
    g_light.ambient = glm::vec3(0.35f) * ambient * glm::mix(glm::vec3(1), glm::vec3(0.85f, 0.92f, 1.2f), g_light.dark);

    const Camera& cam = camera();
    glm::vec3 forward = cam.target - cam.pos;
    forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    const glm::vec3 focus = cam.pos + forward * (SHADOW_HALF * 0.6f);

    // The lamps and beams nearest to the focus.
    struct Near {
        float d2;
        glm::vec4 a;
        glm::vec3 b;
    };
    static std::vector<Near> lamps, beams;  // kept: no allocation per frame
    lamps.clear();
    beams.clear();
    g_light.shelterTex = 0;
    models().forEach([&](int, Model& m) {
        if (!m.castsShadow) return;
        const glm::mat4 mm = modelMatrix(m, -1);
        if (!full && !g_light.shelterTex && !m.shelter.roof.empty() && shelterTexture(m)) {
            // World to the grid's cells across, and the height in the ground's own space.
            const Model::Shelter& sh = m.shelter;
            glm::mat4 toGrid(0);
            toGrid[0][0] = 1.0f / sh.cell;
            toGrid[2][1] = 1.0f / sh.cell;
            toGrid[1][2] = 1;
            toGrid[3] = glm::vec4(-sh.origin.x / sh.cell, -sh.origin.y / sh.cell, 0, 1);
            g_light.shelterTex = m.glShelter;
            g_light.shelterMat = toGrid * glm::inverse(mm);
        }
        if (m.lamps.empty()) return;
        if (m.isGround) {
            for (const glm::vec4& l : m.lamps) {
                // The light path's few tunnel lamps stand further apart (below), each a pool of its
                // own rather than one strip of light: dimmer, so the tunnel stays darker than the
                // lit road outside.
                const float tunnel = full ? 0.8f : 0.5f;
                const float gain = l.w == LAMP_TUNNEL ? tunnel : l.w == LAMP_STREET ? 1.2f * g_light.dark : 0.0f;
                if (gain <= 0.01f) continue;
                const glm::vec3 p = glm::vec3(mm * glm::vec4(glm::vec3(l), 1));
                const float d2 = glm::dot(p - focus, p - focus);
                if (d2 < 12000.0f * 12000.0f) lamps.push_back({d2, glm::vec4(p, gain), glm::vec3(0)});
            }
        } else if (g_light.dark > 0.05f) {
            glm::vec3 sum(0);
            int n = 0;
            for (const glm::vec4& l : m.lamps)
                if (l.w == LAMP_HEAD) sum += glm::vec3(l), ++n;
            if (n == 0) return;
            // The beam leaves the lamps along the car's length, away from its middle.
            const glm::vec3 at = sum / float(n);
            const float ahead = at.z >= 0.5f * (m.bmin.z + m.bmax.z) ? 1.0f : -1.0f;
            const glm::vec3 p = glm::vec3(mm * glm::vec4(at, 1));
            const glm::vec3 dir = glm::normalize(glm::mat3(mm) * glm::vec3(0, -0.12f, ahead));
            beams.push_back({glm::dot(p - focus, p - focus), glm::vec4(p, 1), dir});
        }
    });
    auto nearest = [](std::vector<Near>& v, size_t n) {
        n = std::min(n, v.size());
        std::partial_sort(v.begin(), v.begin() + long(n), v.end(), [](const Near& a, const Near& b) { return a.d2 < b.d2; });
        return int(n);
    };
    if (full) {
        g_light.lampCount = nearest(lamps, MAX_LAMPS);
        for (int i = 0; i < g_light.lampCount; ++i) g_light.lamps[i] = lamps[size_t(i)].a;
    } else {
        // Nearest first, passing over lamps within LIGHT_LAMP_SPACING of one taken: a tunnel's
        // strip gives a lamp every few hundred units, and the few taken then reach further.
        constexpr float LIGHT_LAMP_SPACING = 1500;
        std::sort(lamps.begin(), lamps.end(), [](const Near& a, const Near& b) { return a.d2 < b.d2; });
        g_light.lampCount = 0;
        for (const Near& l : lamps) {
            if (g_light.lampCount == LIGHT_LAMPS) break;
            bool close = false;
            for (int i = 0; i < g_light.lampCount && !close; ++i)
                close = glm::distance(glm::vec3(g_light.lamps[i]), glm::vec3(l.a)) < LIGHT_LAMP_SPACING;
            if (!close) g_light.lamps[g_light.lampCount++] = l.a;
        }
    }
    g_light.beamCount = nearest(beams, full ? MAX_BEAMS : LIGHT_BEAMS);
    for (int i = 0; i < g_light.beamCount; ++i) {
        g_light.beamPos[i] = glm::vec3(beams[size_t(i)].a);
        g_light.beamDir[i] = beams[size_t(i)].b;
    }
    if (!full) {
        g_light.shadowOn = false;
        return;
    }
    if (gl2DPending()) glFlush2D();
    g_light.shadowOn = haveSun && renderShadowMap(sunDir, focus);
}

void primeLamps(const ModelProgram& mp);

// The frame-wide uniforms of the full path's light, for a program just made current.
void primeFullLight(const ModelProgram& mp) {
    glUniform3fv(mp.skyAmbient, 1, glm::value_ptr(g_light.sky));
    glUniform3fv(mp.groundAmbient, 1, glm::value_ptr(g_light.ground));
    glUniform1i(mp.shadowOn, g_light.shadowOn ? 1 : 0);
    glUniformMatrix4fv(mp.shadowMat, 1, GL_FALSE, glm::value_ptr(g_light.shadowMat));
    glUniform1f(mp.shadowTexel, 1.0f / float(SHADOW_SIZE));
    glUniform1i(mp.shadowMap, 3);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, g_light.depthTex);
    glActiveTexture(GL_TEXTURE0);
    primeLamps(mp);
}

// The frame-wide uniforms of the lamps and beams (both paths) and of the roofs' shelter (the
// light path's night build), for a program just made current.
void primeLamps(const ModelProgram& mp) {
    glUniform1i(mp.lampCount, g_light.lampCount);
    if (g_light.lampCount) glUniform4fv(mp.lamp, g_light.lampCount, glm::value_ptr(g_light.lamps[0]));
    glUniform3f(mp.lampColour, 1.0f, 0.86f, 0.62f);
    glUniform1i(mp.beamCount, g_light.beamCount);
    if (g_light.beamCount) {
        glUniform3fv(mp.beamPos, g_light.beamCount, glm::value_ptr(g_light.beamPos[0]));
        glUniform3fv(mp.beamDir, g_light.beamCount, glm::value_ptr(g_light.beamDir[0]));
    }
    glUniform1f(mp.beamGain, 2.4f * g_light.dark);
    if (mp.shelterOn < 0) return;
    glUniform1i(mp.shelterOn, g_light.shelterTex ? 1 : 0);
    glUniformMatrix4fv(mp.shelterMat, 1, GL_FALSE, glm::value_ptr(g_light.shelterMat));
    glUniform1f(mp.shelterAmbient, 0.3f);
    glUniform1i(mp.shelter, 3);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, g_light.shelterTex);
    glActiveTexture(GL_TEXTURE0);
}

void buildDraw(const Model& m, const std::vector<int>& pieces, const DrawParams& p, DrawList& d) {
    d.scene = p.scene;
    d.vao = m.glVao;
    d.depthWrite = p.depthWrite;
    d.view = viewMatrix();
    d.viewProj = projectionMatrix(sceneAspect(p.scene)) * d.view;
    d.sphere = g.fold.sphere;
    const float foldRange = foldRangeOf(m, p);
    d.camPos = camera().pos;
    d.lightCount = 0;
    lights().forEach([&](int, Light& l) {
        if (d.lightCount < 4) {
            d.lightDir[d.lightCount] = l.dir;
            d.lightCol[d.lightCount] = l.colour;
            d.lightCount++;
        }
    });
    d.lit = p.lighting;
    d.vertexColours = !m.col.empty();
    d.full = p.lighting && core().quality == 1;
    d.lamps = false;
    d.ambient = glm::vec3(0.35f);
    if (p.lighting) {
        prepareFrameLight();
        // The course light dims towards night: the sun (moon) to less than half.
        for (int i = 0; i < d.lightCount; ++i) d.lightCol[i] *= 1.0f - 0.55f * g_light.dark;
        d.ambient = g_light.ambient;
        d.lamps = !d.full && g_light.lightPathLamps() && lampPrograms();
    }
    d.specular = m.shaderType == 7;
    d.fog = p.fog && m.fog;
    d.fogColour = glm::vec3(m.fogColour.r, m.fogColour.g, m.fogColour.b);
    d.fogStart = m.fogStart;
    d.fogEnd = m.fogEnd;
    d.runs.clear();
    int lastPart = -1;
    glm::mat4 model(1);
    glm::mat3 nm(1);
    for (size_t at = 0; at < pieces.size();) {
        const Piece& pc = m.pieces[size_t(pieces[at])];
        // Following pieces of the same material, right after this one in the index buffer and
        // with the same part scale, go into the same call.
        uint32_t count = pc.count;
        size_t next = at + 1;
        while (next < pieces.size()) {
            const Piece& q = m.pieces[size_t(pieces[next])];
            if (q.material != pc.material || q.first != pc.first + count ||
                m.parts[size_t(q.part)].scale != m.parts[size_t(pc.part)].scale)
                break;
            count += q.count;
            ++next;
        }
        at = next;
        if (pc.part != lastPart) {
            model = modelMatrix(m, pc.part);
            nm = glm::transpose(glm::inverse(glm::mat3(model)));
            lastPart = pc.part;
        }
        const Material& mat = m.materials[size_t(pc.material)];
        bool flip = false;
        const GLuint tex = glTextureOf(mat.texture(), &flip);
        glZandNTouched(tex);
        const float opacity = mat.colour.a * mat.alpha;
        // Fully opaque faces need no blending (cheaper in software GL); others blend.
        const Texture* tx = tex ? textures().get(mat.texture()) : nullptr;
        DrawRun r;
        r.mask = mat.mask;
        r.fold = foldRange > 0 && !mat.mask;
        r.foldRange = foldRange;
        r.part = pc.part;
        r.material = pc.material;
        r.model = model;
        r.normalMat = nm;
        r.tex = tex ? tex : g.whiteTex;
        r.flipV = flip;
        r.blend = opacity < 1.0f || mat.blend || mat.mask || (tx && tx->hasAlpha);
        r.colour = glm::vec4(mat.colour.r, mat.colour.g, mat.colour.b, opacity);
        r.cutoff = mat.mask ? mat.cutoff * mat.alpha : 0.0f;
        r.emissive = mat.emissive;
        r.emissiveFromBase = mat.emissiveFromBase && tex;
        r.emissiveTex = mat.ownEmissiveTexture ? glTextureOf(mat.ownEmissiveTexture, nullptr) : 0;
        r.first = pc.first;
        r.count = count;
        d.runs.push_back(r);
    }
}

void flushHeld();

// Issues the runs of d into its scene (bound by the caller). A run that does not commute with the
// held draw brings that draw out first. The held draw itself is issued with a strict depth test:
// where it is exactly as near as a surface drawn after it in call order, that surface keeps the
// pixel, as it did when it was drawn over it.
void issueRuns(const DrawList& d, bool held) {
    bool primed[9] = {};
    const ModelProgram* cur = nullptr;
    int lastPart = -1, lastMat = -1;
    auto setUp = [&] {
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(held ? GL_LESS : GL_LEQUAL);
        glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(d.vao);
        glVertexAttrib4f(3, 1, 1, 1, 1);  // the colour of models without vertex colours
        for (bool& pr : primed) pr = false;
        cur = nullptr;
    };
    setUp();
    for (const DrawRun& r : d.runs) {
        if (!held && g_held.active && (r.blend || !d.depthWrite)) {
            flushHeld();
            setUp();
        }
        const int variant = r.fold ? 2 : r.mask ? 1 : 0;
        const int path = d.full ? 1 : d.lamps ? 2 : 0;
        const ModelProgram& mp = path == 1   ? g.full[variant]
                                 : path == 2 ? g.lamps[variant]
                                 : variant == 2 ? g.mpFold
                                 : variant      ? g.mpMask
                                                : g.mp;
        if (cur != &mp) {
            cur = &mp;
            lastPart = lastMat = -1;
            glUseProgram(mp.prog);
            // The frame-wide uniforms of a program, set when it is first used in this draw.
            if (!primed[variant + 3 * path]) {
                primed[variant + 3 * path] = true;
                if (path == 1) primeFullLight(mp);
                if (path == 2) primeLamps(mp);
                if (variant == 2) {
                    glUniformMatrix4fv(mp.view, 1, GL_FALSE, glm::value_ptr(d.view));
                    glUniform1i(mp.sphere, 1);
                    glActiveTexture(GL_TEXTURE1);
                    glBindTexture(GL_TEXTURE_2D, d.sphere);
                    glActiveTexture(GL_TEXTURE0);
                }
                glUniformMatrix4fv(mp.viewProj, 1, GL_FALSE, glm::value_ptr(d.viewProj));
                glUniform3fv(mp.camPos, 1, glm::value_ptr(d.camPos));
                glUniform3fv(mp.ambient, 1, glm::value_ptr(d.ambient));
                glUniform1i(mp.lightCount, d.lightCount);
                if (d.lightCount) {
                    glUniform3fv(mp.lightDir, d.lightCount, glm::value_ptr(d.lightDir[0]));
                    glUniform3fv(mp.lightCol, d.lightCount, glm::value_ptr(d.lightCol[0]));
                }
                glUniform1i(mp.lit, d.lit ? 1 : 0);
                glUniform1i(mp.vertexColour, d.vertexColours ? 1 : 0);
                glUniform1i(mp.specular, d.specular ? 1 : 0);
                glUniform1i(mp.fog, d.fog ? 1 : 0);
                glUniform3fv(mp.fogColour, 1, glm::value_ptr(d.fogColour));
                glUniform2f(mp.fogRange, d.fogStart, d.fogEnd);
                glUniform1i(mp.tex, 0);
                glUniform1i(mp.emissiveTex, 2);  // unit 1 is the paint reflection's sphere map
            }
        }
        if (r.part != lastPart) {
            glUniformMatrix4fv(mp.model, 1, GL_FALSE, glm::value_ptr(r.model));
            glUniformMatrix3fv(mp.normalMat, 1, GL_FALSE, glm::value_ptr(r.normalMat));
            if (r.fold) glUniform1f(mp.range, r.foldRange);
            lastPart = r.part;
        }
        if (r.material != lastMat) {
            glBindTexture(GL_TEXTURE_2D, r.tex);
            glUniform1i(mp.flipV, r.flipV ? 1 : 0);
            glUniform4fv(mp.colour, 1, glm::value_ptr(r.colour));
            glUniform1f(mp.cutoff, r.cutoff);
            glUniform3fv(mp.emissive, 1, glm::value_ptr(r.emissive));
            glUniform1f(mp.emissiveFromBase, r.emissiveFromBase ? 1.0f : 0.0f);
            glUniform1i(mp.glowPicture, r.emissiveTex ? 1 : 0);
            if (r.emissiveTex) {
                glActiveTexture(GL_TEXTURE2);
                glBindTexture(GL_TEXTURE_2D, r.emissiveTex);
                glActiveTexture(GL_TEXTURE0);
            }
            if (r.blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            lastMat = r.material;
        }
        glDrawElements(GL_TRIANGLES, GLsizei(r.count), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(r.first) * 4));
        handOver(r.count);
    }
    glBindVertexArray(0);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
}

void bindSceneFbo(int scene) {
    Scene* s = scenes().get(scene);
    if (!s) return;
    if (const Texture* t = textures().get(s->texture)) glZandNTouched(t->glTexture);
    glEnsureDepth(*s);
    glBindFramebuffer(GL_FRAMEBUFFER, s->glFbo);
    glViewport(0, 0, s->width, s->height);
}

void flushHeld() {
    if (!g_held.active) return;
    g_held.active = false;
    bindSceneFbo(g_held.list.scene);
    issueRuns(g_held.list, true);
}

}  // namespace

void glFlushHeldModel() {
    if (glRendererActive()) flushHeld();
}

void glModelSceneBegun(bool hasDepth) {
    g_holdNext = hasDepth;
}

void glDrawModelPieces(const Model& m, const std::vector<int>& pieces, const DrawParams& p) {
    if (!ready() || !m.glVao) return;
    const bool holdable = g_holdNext;
    g_holdNext = false;
    if (g_held.active && g_held.list.scene != p.scene) flushHeld();
    // 2D quads waiting in the batch were called after the held draw and before this one.
    if (gl2DPending()) glFlush2D();
    buildDraw(m, pieces, p, g_building);
    if (g_building.runs.empty()) return;
    if (holdable && !g_held.active && g_building.commutes()) {
        std::swap(g_held.list, g_building);
        g_held.active = true;
        return;
    }
    bindSceneFbo(p.scene);
    issueRuns(g_building, false);
}

void glDrawZandN(int depthScene, int normalScene, const Model& m, const std::vector<int>& pieces, float depthRange,
                 int flags, bool clearFirst) {
    if (!ready()) return;
    Scene* ns = normalScene == -1 ? nullptr : scenes().get(normalScene);
    Scene* ds = depthScene == -1 ? nullptr : scenes().get(depthScene);
    const Scene* ref = ns ? ns : ds;
    if (!ref) return;
    if (clearFirst) {
        // A new frame of the pass: what was waiting from the last one is of no use any more.
        g.znWaiting.count = 0;
        g.fold.active = false;
        g.covered.clear();
    }
    if (g.znWaiting.count == g.znWaiting.draws.size()) g.znWaiting.draws.emplace_back();
    ZnDraw& z = g.znWaiting.draws[g.znWaiting.count++];
    z.vao = pieces.empty() ? 0 : m.glVao;
    z.normalTex = ns ? glTextureOf(ns->texture, nullptr) : 0;
    z.depthTex = ds ? glTextureOf(ds->texture, nullptr) : 0;
    z.width = ref->width;
    z.height = ref->height;
    z.range = depthRange;
    z.flags = flags;
    z.clearFirst = clearFirst;
    z.runs.clear();
    g.lastZnRange = depthRange;
    if (!z.vao) return;
    // Where on the targets this model can land (its pieces' spheres, projected).
    const glm::mat4 view = viewMatrix();
    z.proj = projectionMatrix(float(ref->width) / float(ref->height));
    const glm::mat4 clip = z.proj * view;
    glm::vec4 rect(1, 1, -1, -1);
    for (int idx : pieces) {
        const Piece& pc = m.pieces[size_t(idx)];
        const glm::mat4 mvp = clip * modelMatrix(m, pc.part);
        const glm::vec3 sc = m.parts[size_t(pc.part)].scale;
        const float r = pc.radius * std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z), 1.0f});
        for (int k = 0; k < 8; ++k) {
            glm::vec4 c = mvp * glm::vec4(pc.centre + glm::vec3(k & 1 ? r : -r, k & 2 ? r : -r, k & 4 ? r : -r), 1);
            if (c.w <= 1e-3f) {
                rect = glm::vec4(-1, -1, 1, 1);
                break;
            }
            rect = glm::vec4(std::min(rect.x, c.x / c.w), std::min(rect.y, c.y / c.w), std::max(rect.z, c.x / c.w),
                             std::max(rect.w, c.y / c.w));
        }
    }
    rect = glm::clamp(rect, glm::vec4(-1), glm::vec4(1));
    if (rect.z > rect.x && rect.w > rect.y) g.covered.push_back(rect);
    int lastPart = -1;
    glm::mat4 mv(1);
    glm::mat3 nm(1);
    for (size_t at = 0; at < pieces.size();) {
        const Piece& pc = m.pieces[size_t(pieces[at])];
        uint32_t count = pc.count;
        size_t next = at + 1;
        while (next < pieces.size()) {
            const Piece& q = m.pieces[size_t(pieces[next])];
            if (q.first != pc.first + count || m.parts[size_t(q.part)].scale != m.parts[size_t(pc.part)].scale) break;
            count += q.count;
            ++next;
        }
        at = next;
        if (pc.part != lastPart) {
            mv = view * modelMatrix(m, pc.part);
            nm = glm::transpose(glm::inverse(glm::mat3(mv)));
            lastPart = pc.part;
        }
        z.runs.push_back({pc.first, count, mv, nm});
    }
}

namespace {

// Copies the depth of the scene drawn so far into a texture the particles can read, once a frame
// per scene. false when the scene has no depth buffer or the copy cannot be made.
bool copySceneDepth(const Scene& s) {
    if (!s.glAttachedDepth || !s.glFbo) return false;
    if (g.softFrame == core().presented && g.softSceneFbo == s.glFbo) return true;
    if (!g.softFbo || g.softW != s.width || g.softH != s.height) {
        if (!g.softFbo) glGenFramebuffers(1, &g.softFbo);
        if (!g.softDepth) glGenTextures(1, &g.softDepth);
        glBindTexture(GL_TEXTURE_2D, g.softDepth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, s.width, s.height, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, g.softFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, g.softDepth, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, s.glFbo);
        if (!complete) return false;
        g.softW = s.width;
        g.softH = s.height;
    }
    glFlushHeldModel();  // the held backdrop is part of the depth behind the particles
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.glFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.softFbo);
    glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, s.glFbo);
    g.softFrame = core().presented;
    g.softSceneFbo = s.glFbo;
    return true;
}

}  // namespace

void glDrawParticles(int scene, const Emitter& e) {
    if (!ready()) return;
    Texture* t = textures().get(e.texture);
    if (!t || !t->glTexture) return;
    glZandNTouched(t->glTexture);
    if (Scene* s = scenes().get(scene); s && !e.alwaysOnTop) glEnsureDepth(*s);
    glBindSceneForDraw(scene);
    const Scene* sc = scenes().get(scene);
    const bool soft = core().quality == 1 && !e.alwaysOnTop && !e.alive.empty() && sc && copySceneDepth(*sc);
    if (soft) glBindSceneForDraw(scene);
    const glm::mat4 view = viewMatrix();
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
    static std::vector<float> v;
    v.clear();
    // The light path draws half the particles, each as opaque as two laid over each other: every
    // second one born, so none blinks in and out as others die.
    // Software GL pays for every overlapping pixel of smoke, spray and dust.
    const bool half = core().quality == 0 && !e.alwaysOnTop;
    for (const Particle& p : e.alive) {
        if (half && (p.serial & 1u)) continue;
        const float alpha = std::clamp(1.0f - p.age / std::max(p.life, 1e-6f), 0.0f, 1.0f);
        const float rad = glm::radians(p.angle), cs = std::cos(rad), sn = std::sin(rad);
        const glm::vec3 r = (right * cs + up * sn) * (e.width * 0.5f), u = (up * cs - right * sn) * (e.height * 0.5f);
        const glm::vec3 corner[4] = {p.p - r + u, p.p + r + u, p.p + r - u, p.p - r - u};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const float e6[6] = {corner[k].x, corner[k].y, corner[k].z, uv[k][0], uv[k][1], alpha};
            v.insert(v.end(), e6, e6 + 6);
        }
    }
    glUseProgram(g.part);
    const glm::mat4 vp = projectionMatrix(sceneAspect(scene)) * view;
    glUniformMatrix4fv(g.partViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform1i(g.partTex, 0);
    glUniform1i(g.partSoft, soft ? 1 : 0);
    glUniform1i(g.partTwice, half ? 1 : 0);
    if (soft) {
        glUniform1i(g.partDepth, 4);
        glUniform2f(g.partNearFar, core().nearPlane, core().farPlane);
        glUniform1f(g.partSoftDepth, 150.0f);
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, g.softDepth);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t->glTexture);
    if (e.alwaysOnTop) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (e.blend == 2)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(g.partVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.partVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size() / 6));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

bool glRunUserShader0(int scene, const int tex[4], const glm::vec4 consts[4]) {
    if (!ready()) return false;
    Scene* s = scenes().get(scene);
    if (!s || !s->glFbo) return false;
    glFlush2D();
    GLuint sceneTex = glTextureOf(tex[0], nullptr), nd = glTextureOf(tex[1], nullptr), sphere = glTextureOf(tex[2], nullptr);
    if (!sceneTex || !nd || !sphere) return false;
    const bool inPlace = tex[0] == s->texture;
    const float strength = std::clamp(consts[0].x, 0.0f, 1.0f);
    // In place at full strength into an 8-bit target over depth-and-normal draws still waiting,
    // each of normals with the depth test: the bodies draw the reflection themselves (the scene's
    // picture under them does not show at full strength, so it need not be known).
    bool fold = inPlace && strength >= 1.0f && s->format < 113 && g.znWaiting.count > 0;
    for (size_t i = 0; i < g.znWaiting.count && fold; ++i) {
        const ZnDraw& z = g.znWaiting.draws[i];
        fold = z.normalTex == nd && (z.flags & 18) == 18 && z.width == s->width && z.height == s->height;
    }
    if (fold) {
        g.fold.active = true;
        g.fold.scene = scene;
        g.fold.fbo = s->glFbo;
        g.fold.sphere = sphere;
        g.fold.models.clear();
        for (size_t i = 0; i < g.znWaiting.count; ++i)
            if (g.znWaiting.draws[i].vao) g.fold.models.push_back({g.znWaiting.draws[i].vao, g.znWaiting.draws[i].range});
        return true;
    }
    resolveZandN();
    glEnsureDepth(*s);
    glBindSceneForDraw(scene);
    glUseProgram(g.user);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, inPlace ? g.whiteTex : sceneTex);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, nd);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, sphere);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(g.uScene, 0);
    glUniform1i(g.uNormalDepth, 1);
    glUniform1i(g.uSphere, 2);
    glUniform1f(g.uStrength, strength);
    glUniform1f(g.uRange, g.lastZnRange);
    glUniform2f(g.uNearFar, core().nearPlane, core().farPlane);
    glDisable(GL_CULL_FACE);
    if (inPlace) {
        // The picture is already in the target: blend the reflection over it where the
        // depth-and-normal pass drew, and put those surfaces' depth, in one pass limited to the
        // rectangle that pass covered.
        // In pixels (edges rounded outwards), overlapping rectangles merged until none overlap,
        // so no pixel is blended twice.
        static std::vector<glm::ivec4> rects;  // kept: no allocation per frame
        rects.clear();
        for (const glm::vec4& r : g.covered)
            rects.push_back(glm::ivec4(std::clamp(int(std::floor((r.x * 0.5f + 0.5f) * float(s->width))), 0, s->width),
                                       std::clamp(int(std::floor((r.y * 0.5f + 0.5f) * float(s->height))), 0, s->height),
                                       std::clamp(int(std::ceil((r.z * 0.5f + 0.5f) * float(s->width))), 0, s->width),
                                       std::clamp(int(std::ceil((r.w * 0.5f + 0.5f) * float(s->height))), 0, s->height)));
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t a = 0; a < rects.size() && !merged; ++a)
                for (size_t b = a + 1; b < rects.size(); ++b) {
                    const glm::ivec4 &p = rects[a], &o = rects[b];
                    if (p.x < o.z && o.x < p.z && p.y < o.w && o.y < p.w) {
                        rects[a] = glm::ivec4(std::min(p.x, o.x), std::min(p.y, o.y), std::max(p.z, o.z), std::max(p.w, o.w));
                        rects.erase(rects.begin() + long(b));
                        merged = true;
                        break;
                    }
                }
        }
        if (rects.empty()) {
            if (core().currentScene) glBindSceneForDraw(core().currentScene);
            return true;
        }
        glEnable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glDepthMask(s->glAttachedDepth ? GL_TRUE : GL_FALSE);
        glUniform1i(g.uDepthPass, 2);
        for (const glm::ivec4& r : rects) {
            if (r.z <= r.x || r.w <= r.y) continue;
            glScissor(r.x, r.y, r.z - r.x, r.w - r.y);
            glDrawFullScreen();
        }
        glDisable(GL_SCISSOR_TEST);
        glDepthFunc(GL_LEQUAL);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        // Another picture: copy it with the reflection mixed in, then the surfaces' depth.
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glUniform1i(g.uDepthPass, 0);
        glDrawFullScreen();
        if (s->glAttachedDepth) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_ALWAYS);
            glDepthMask(GL_TRUE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glUniform1i(g.uDepthPass, 1);
            glDrawFullScreen();
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthFunc(GL_LEQUAL);
        }
    }
    glEnable(GL_BLEND);
    if (core().currentScene) glBindSceneForDraw(core().currentScene);
    return true;
}

}  // namespace e3d
