// OpenGL helpers shared by the 3D drawing and the post-processing passes.
#include "engine/gl/gl_util.h"

#include <cstdio>

#include "engine/core/engine_core.h"
#include "engine/gl/gl_renderer.h"

namespace e3d {

namespace {

// Yields 0 on failure, after printing the log and deleting the shader, so glBuildProgram has only
// non-zero names to clean up.
GLuint compileStage(GLenum type, const char* src, const char* what) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "GL shader %s: %s\n", what, log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint g_emptyVao = 0;
struct Scratch {
    GLuint tex = 0, fbo = 0;
    int w = 0, h = 0;
};
// Slot 0 holds RGBA8 and slot 1 RGBA16F; each keeps only its latest size.
Scratch g_scratch[2];

void release();
void ensureHook() {
    static bool added = false;
    if (!added) addShutdownHook(release);
    added = true;
}

void release() {
    if (g_emptyVao) glDeleteVertexArrays(1, &g_emptyVao);
    for (auto& sc : g_scratch) {
        if (sc.tex) glDeleteTextures(1, &sc.tex);
        if (sc.fbo) glDeleteFramebuffers(1, &sc.fbo);
        // Zeroed names and sizes make the next glScratchCopy build the slot anew instead of using
        // deleted objects.
        sc = Scratch{};
    }
    g_emptyVao = 0;
}

}  // namespace

// Needs no vertex buffer: gl_VertexID 0, 1, 2 gives p = (0,0), (2,0), (0,2), so the corners land
// at (-1,-1), (3,-1), (-1,3). The part inside the clip square has vUv from 0 to 1.
const char* const kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

GLuint glBuildProgram(const char* vertex, const char* fragment, const char* what) {
    // Both stages are compiled before either is checked, so errors in both get printed.
    GLuint vs = compileStage(GL_VERTEX_SHADER, vertex, what), fs = compileStage(GL_FRAGMENT_SHADER, fragment, what);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        std::fprintf(stderr, "GL program %s: %s\n", what, log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void glLinearClampTexture() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void glDrawFullScreen() {
    // A core profile context refuses to draw without a bound vertex array, even when the shader
    // reads no attributes.
    if (!g_emptyVao) {
        glGenVertexArrays(1, &g_emptyVao);
        ensureHook();
    }
    glBindVertexArray(g_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

GLuint glScratchCopy(GLuint fbo, int width, int height, bool floatFormat) {
    // One scratch texture per format kind, so the copy is a plain blit without conversion.
    const int k = floatFormat ? 1 : 0;
    // Storage is remade only when the size differs from this slot's last copy, so callers
    // alternating between two sizes reallocate on every call.
    if (!g_scratch[k].tex || g_scratch[k].w != width || g_scratch[k].h != height) {
        ensureHook();
        if (!g_scratch[k].tex) glGenTextures(1, &g_scratch[k].tex);
        if (!g_scratch[k].fbo) glGenFramebuffers(1, &g_scratch[k].fbo);
        glBindTexture(GL_TEXTURE_2D, g_scratch[k].tex);
        if (floatFormat)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glLinearClampTexture();
        glBindFramebuffer(GL_FRAMEBUFFER, g_scratch[k].fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g_scratch[k].tex, 0);
        g_scratch[k].w = width;
        g_scratch[k].h = height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g_scratch[k].fbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Puts fbo back for both reading and drawing, so the caller can go on rendering into it while
    // sampling the copy. The next call with the same floatFormat overwrites that texture.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return g_scratch[k].tex;
}

void glBindSceneForDraw(int scene) {
    Scene* s = scenes().get(scene);
    if (!s) return;
    // Quads still batched belong to earlier draws, so they go out before the binding changes. An
    // unknown scene returns above, leaving the previous target bound.
    glFlush2D();
    if (const Texture* t = textures().get(s->texture)) glZandNTouched(t->glTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, s->glFbo);
    glViewport(0, 0, s->width, s->height);
}

}  // namespace e3d
