// OpenGL side of the HDR chain: luminance measurement with adaptation, down-scaling, bright
// pass, Gauss blurs and the final tone-mapped composition, each a full-screen pass.
#include <cmath>
#include <string>

#include "engine/gl/gl_renderer.h"
#include "engine/gl/gl_util.h"
#include "engine/core/postfx_internal.h"

namespace e3d {

namespace {

// Runs the HDR chain as full-screen passes. Each program is the common kHeader joined to a short
// fragment body, and ready() builds the whole set on first use. glMeasureToneMap shrinks a
// picture's log-luminance level by level to one texel and blends it into an adapted value kept in
// the ToneMap. glPostPass runs one PostOp from a texture into a scene, with that adapted value on
// texture unit 2, so a measurement has to come before the passes that read it. Both draw the
// waiting 2D batch first and bind the current scene again at the end.
const char* kHeader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSrc;
uniform sampler2D uSecond;
uniform sampler2D uLum;
uniform vec2 uTexel;     // one source texel in uv
uniform vec4 uParams;
out vec4 fragColour;
float adapted() { return texture(uLum, vec2(0.5)).r; }
)";

// The number of a PostOp picks its body through g_ops, so the order here has to match the enum and
// the count has to equal OP_COUNT. uParams means something else in each body. In the bright pass x
// scales the colour, y is the threshold and z bends the result: a scaled colour of 3 with y = 1
// and z = 2 gives 2 / (2 + 2) = 0.5. In the 9-tap blurs x is the spacing of the taps in texels.
const char* kBodies[] = {
    // Down4: sixteen texels as four bilinear taps.
    R"(void main() {
    vec4 c = texture(uSrc, vUv + uTexel * vec2(-1.0, -1.0)) + texture(uSrc, vUv + uTexel * vec2(1.0, -1.0)) +
             texture(uSrc, vUv + uTexel * vec2(-1.0, 1.0)) + texture(uSrc, vUv + uTexel * vec2(1.0, 1.0));
    fragColour = c * 0.25;
})",
    // Down2: four texels in one bilinear tap.
    R"(void main() { fragColour = texture(uSrc, vUv); })",
    // Bright pass.
    R"(void main() {
    vec3 c = texture(uSrc, vUv).rgb * uParams.x / (adapted() + 0.001);
    c = max(c - vec3(uParams.y), vec3(0.0));
    fragColour = vec4(c / (vec3(uParams.z) + c), 1.0);
})",
    // Gauss 5 x 5, weights worked out once per call on the CPU (uWeights, summing to 1).
    R"(uniform float uWeights[25];
void main() {
    vec4 acc = vec4(0.0);
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x) acc += texture(uSrc, vUv + uTexel * vec2(x, y)) * uWeights[(y + 2) * 5 + x + 2];
    fragColour = acc;
})",
    // Gauss horizontal, 9 taps.
    R"(void main() {
    vec4 acc = vec4(0.0);
    float wsum = 0.0;
    for (int i = -4; i <= 4; ++i) {
        float w = exp(-float(i * i) / 8.0);
        acc += texture(uSrc, vUv + vec2(uTexel.x * uParams.x * float(i), 0.0)) * w;
        wsum += w;
    }
    fragColour = acc / wsum;
})",
    // Gauss vertical, 9 taps.
    R"(void main() {
    vec4 acc = vec4(0.0);
    float wsum = 0.0;
    for (int i = -4; i <= 4; ++i) {
        float w = exp(-float(i * i) / 8.0);
        acc += texture(uSrc, vUv + vec2(0.0, uTexel.y * uParams.x * float(i))) * w;
        wsum += w;
    }
    fragColour = acc / wsum;
})",
    // Final: tone map the picture, add the bloom.
    R"(void main() {
    vec3 c = texture(uSrc, vUv).rgb * uParams.x / (adapted() + 0.001);
    c = c / (vec3(1.0) + c);
    fragColour = vec4(c + texture(uSecond, vUv).rgb, 1.0);
})",
};

// Luminance: the first step takes log-luminance, the others average, the last adapts.
const char* kLumFirst = R"(void main() {
    float acc = 0.0;
    for (int y = -1; y <= 1; y += 2)
        for (int x = -1; x <= 1; x += 2) {
            vec3 c = texture(uSrc, vUv + uTexel * vec2(x, y)).rgb;
            acc += log(dot(c, vec3(0.2125, 0.7154, 0.0721)) + 0.0001);
        }
    fragColour = vec4(acc * 0.25, 0.0, 0.0, 1.0);
})";
// Averages values that are still logarithms; they must stay so until kLumAdapt, or the final mean
// would not be a geometric one.
const char* kLumAverage = R"(void main() {
    float acc = 0.0;
    for (int y = -1; y <= 1; y += 2)
        for (int x = -1; x <= 1; x += 2) acc += texture(uSrc, vUv + uTexel * vec2(x, y)).r;
    fragColour = vec4(acc * 0.25, 0.0, 0.0, 1.0);
})";
// exp undoes the logarithm of kLumFirst, which makes the measured value a geometric mean. The
// adapted value then moves a thirtieth of the way per measurement: from 0.2 towards 0.8 it goes to
// 0.22. With uParams.x above 0.5 it jumps straight to the measured value.
const char* kLumAdapt = R"(void main() {
    float now = exp(texture(uSrc, vec2(0.5)).r);
    float before = texture(uSecond, vec2(0.5)).r;
    fragColour = vec4(uParams.x > 0.5 ? now : before + (now - before) / 30.0, 0.0, 0.0, 1.0);
})";

// A program with its uniform locations. A uniform the body does not use gets location -1, which
// glUniform calls ignore, so the passes can set the same uniforms for every program.
struct Prog {
    GLuint p = 0;
    GLint src, second, lum, texel, params;
};
constexpr int OP_COUNT = 7;
Prog g_ops[OP_COUNT], g_lumFirst, g_lumAvg, g_lumAdapt;
// g_tried stops a failed build from being repeated on each call; g_ok holds the outcome until
// release() resets both.
bool g_tried = false, g_ok = false;
GLuint g_fbo = 0;

// Shutdown hook. GL objects are deleted only while a context exists; the handles are cleared in
// either case, so that a later renderer builds its own set instead of using stale names.
void release() {
    if (glRendererActive()) {
        for (Prog* p : {&g_ops[0], &g_ops[1], &g_ops[2], &g_ops[3], &g_ops[4], &g_ops[5], &g_ops[6], &g_lumFirst, &g_lumAvg,
                        &g_lumAdapt})
            if (p->p) glDeleteProgram(p->p);
        // The tone maps own textures of the same context, so they are emptied here too.
        if (g_fbo) glDeleteFramebuffers(1, &g_fbo);
        toneMaps().forEach([](int, ToneMap& t) { glFreeToneMap(t); });
    }
    for (auto& p : g_ops) p = Prog{};
    g_lumFirst = g_lumAvg = g_lumAdapt = Prog{};
    g_fbo = 0;
    g_tried = g_ok = false;
}

// Fills p from the linked program. On failure p.p stays 0, which release() takes as nothing to
// delete.
bool build(Prog& p, const char* body, const char* what) {
    std::string src = std::string(kHeader) + body;
    p.p = glBuildProgram(kFullScreenVertex, src.c_str(), what);
    if (!p.p) return false;
    p.src = glGetUniformLocation(p.p, "uSrc");
    p.second = glGetUniformLocation(p.p, "uSecond");
    p.lum = glGetUniformLocation(p.p, "uLum");
    p.texel = glGetUniformLocation(p.p, "uTexel");
    p.params = glGetUniformLocation(p.p, "uParams");
    return true;
}

// Gate for the work in this file: builds the programs on the first call with a live context. If
// one fails, those already built stay in their slots until release() deletes them, and further
// calls return false at once.
bool ready() {
    if (!glRendererActive()) return false;
    if (g_tried) return g_ok;
    g_tried = true;
    // Not reset by release(), so the hook is added once per process even when the programs are
    // built again.
    static bool hooked = false;
    if (!hooked) addShutdownHook(release);
    hooked = true;
    for (int i = 0; i < OP_COUNT; ++i)
        if (!build(g_ops[i], kBodies[i], "post-processing")) return false;
    if (!build(g_lumFirst, kLumFirst, "luminance") || !build(g_lumAvg, kLumAverage, "luminance") ||
        !build(g_lumAdapt, kLumAdapt, "adaptation"))
        return false;
    glGenFramebuffers(1, &g_fbo);
    g_ok = true;
    return true;
}

GLuint makeLumTexture(int size) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // A float format, because logarithms of dark pixels are negative (log 0.1 is about -2.3) and a
    // normalised format would clamp them to 0. The contents are undefined until a pass draws into
    // the texture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, size, size, 0, GL_RED, GL_FLOAT, nullptr);
    glLinearClampTexture();
    return t;
}

// Side of level i, a quarter of the level before it and 1 for the last: with 4 levels the sides
// are 64, 16, 4 and 1.
int levelSize(const ToneMap& t, int i) { return 1 << (2 * (t.levels - 1 - i)); }

// Draws prog into texture `dst` of size w x h (through the shared frame buffer).
void passInto(const Prog& p, GLuint dst, int w, int h, GLuint src, int srcW, int srcH, GLuint second, glm::vec4 params) {
    // dst must be neither src nor second, since sampling a texture while drawing into it is
    // undefined. The caller sets blending and depth testing.
    glBindFramebuffer(GL_FRAMEBUFFER, g_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, dst, 0);
    glViewport(0, 0, w, h);
    glUseProgram(p.p);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, second);
    // Unit 0 is selected last, so it is the active unit when the pass ends.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src);
    glUniform1i(p.src, 0);
    glUniform1i(p.second, 1);
    glUniform2f(p.texel, 1.0f / float(srcW), 1.0f / float(srcH));
    glUniform4f(p.params, params.x, params.y, params.z, params.w);
    glDrawFullScreen();
}

}  // namespace

bool glMakeToneMap(ToneMap& t) {
    if (!ready()) return false;
    for (int i = 0; i < t.levels; ++i) t.glTex[i] = makeLumTexture(levelSize(t, i));
    for (int k = 0; k < 2; ++k) t.glAdapted[k] = makeLumTexture(1);
    // The adapted textures hold nothing yet; this makes the first measurement ignore the old
    // value.
    t.first = true;
    return true;
}

// Handles are set to 0 as they are deleted, so a second call finds nothing to do and
// glMeasureToneMap skips an emptied map.
void glFreeToneMap(ToneMap& t) {
    if (!glRendererActive()) return;
    for (auto& tex : t.glTex)
        if (tex) glDeleteTextures(1, &tex), tex = 0;
    for (auto& tex : t.glAdapted)
        if (tex) glDeleteTextures(1, &tex), tex = 0;
}

void glMeasureToneMap(ToneMap& t, int srcTexture) {
    if (!ready()) return;
    Texture* src = textures().get(srcTexture);
    if (!src || !src->glTexture || !t.glTex[0]) return;
    // Quads still waiting may belong to the picture about to be measured.
    glFlush2D();
    glZandNTouched(src->glTexture);
    // Each pass has to replace what its target held, not mix with it.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    int size = levelSize(t, 0);
    passInto(g_lumFirst, t.glTex[0], size, size, src->glTexture, size * 2, size * 2, 0, glm::vec4(0));
    for (int i = 1; i < t.levels; ++i) {
        int s = levelSize(t, i);
        passInto(g_lumAvg, t.glTex[i], s, s, t.glTex[i - 1], s * 2, s * 2, 0, glm::vec4(0));
    }
    // The two adapted textures take turns: the pass reads the current one and writes the other, so
    // it never samples its own target.
    const int next = 1 - t.current;
    passInto(g_lumAdapt, t.glAdapted[next], 1, 1, t.glTex[t.levels - 1], 1, 1, t.glAdapted[t.current],
             glm::vec4(t.first ? 1.0f : 0.0f, 0, 0, 0));
    // Switched only after the draw; from here on glPostPass reads the new value.
    t.current = next;
    t.first = false;
    glEnable(GL_BLEND);
    if (core().currentScene) glBindSceneForDraw(core().currentScene);
}

void glPostPass(PostOp op, int dstScene, int srcTexture, int secondTexture, const ToneMap* toneMap, glm::vec4 params) {
    if (!ready()) return;
    Scene* dst = scenes().get(dstScene);
    Texture* src = textures().get(srcTexture);
    if (!dst || !dst->glFbo || !src || !src->glTexture) return;
    glFlush2D();
    glZandNTouched(src->glTexture);
    if (const Texture* t = secondTexture ? textures().get(secondTexture) : nullptr) glZandNTouched(t->glTexture);
    GLuint srcTex = src->glTexture;
    // A pass from a scene onto itself would sample the texture it draws into, so it reads a copy.
    // Formats 113 and up are the float ones in glMakeTarget, and the copy is told so.
    if (dst->texture == srcTexture) srcTex = glScratchCopy(dst->glFbo, dst->width, dst->height, dst->format >= 113);
    Texture* second = secondTexture ? textures().get(secondTexture) : nullptr;
    GLuint secondTex = second ? second->glTexture : 0;
    if (second && dst->texture == secondTexture) secondTex = glScratchCopy(dst->glFbo, dst->width, dst->height, dst->format >= 113);
    const Prog& p = g_ops[int(op)];
    // Bound after the copies, so the draw goes to dst whatever they left bound.
    glBindSceneForDraw(dstScene);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Only these two blurs can add their result to what the scene already holds; the other
    // operations replace it.
    const bool add = (op == PostOp::Gauss5 || op == PostOp::GaussV) && params.y > 0.5f;
    if (add) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
    glUseProgram(p.p);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, toneMap ? toneMap->glAdapted[toneMap->current] : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, secondTex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, srcTex);
    glUniform1i(p.src, 0);
    glUniform1i(p.second, 1);
    glUniform1i(p.lum, 2);
    glUniform2f(p.texel, 1.0f / float(src->width), 1.0f / float(src->height));
    glUniform4f(p.params, params.x, params.y, params.z, params.w);
    // params.x is the standard deviation in texels and must not be 0. With 1, the centre starts at
    // 1 and a corner at exp(-4), about 0.018; dividing by the sum, about 6.17, makes the centre
    // 0.162 and keeps the picture's brightness.
    if (op == PostOp::Gauss5) {
        float w[25], sum = 0;
        for (int y = -2; y <= 2; ++y)
            for (int x = -2; x <= 2; ++x) sum += w[(y + 2) * 5 + x + 2] = std::exp(-float(x * x + y * y) / (2 * params.x * params.x));
        for (float& v : w) v /= sum;
        glUniform1fv(glGetUniformLocation(p.p, "uWeights"), 25, w);
    }
    glDrawFullScreen();
    glEnable(GL_BLEND);
    // Puts back the blending of the 2D batch, and below it depth writes, without which a later
    // depth clear would do nothing.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    // When dst is the current scene it is still bound from above.
    if (core().currentScene && core().currentScene != dstScene) glBindSceneForDraw(core().currentScene);
}

}  // namespace e3d
