// OpenGL 3.3 core: context, textures, render targets, the batched 2D pass and presentation.
#include <SDL.h>
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/gl/gl_renderer.h"
#include "engine/gl/gl_util.h"

namespace e3d {

namespace {

// Owns the GL context and window state and draws 2D quads in batches into render targets, which it
// finally scales into the window. glRendererInit has to come first; without a context the drawing
// calls do nothing. glDrawQuad collects vertices in g_gl until the texture or mode changes, and
// glFlush2D draws them, so code that switches targets, reads pixels or alters a texture in use
// must flush before it does so. glMakeTarget only reserves names; glTargetInUse gives a target its
// storage when it is first needed, and glEnsureDepth does the same for depth.
struct GlState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint program = 0;
    GLint uViewSize = -1, uAlphaOnly = -1, uTex = -1;
    GLuint vao = 0, vbo = 0;
    // Size of the scene bound last by glBindScene; glFlush2D uses it to turn pixel positions into
    // clip space.
    int viewW = SCREEN_W, viewH = SCREEN_H;
    // The 2D batch: vertices of quads sharing one texture and mode.
    std::vector<float> verts;
    // Texture and mode shared by the quads in verts; glDrawQuad flushes before it changes any of
    // them.
    GLuint batchTex = 0;
    bool batchAlphaOnly = false;
    bool batchOpaque = false;
    // Render targets made without storage yet (see glTargetInUse).
    struct UnmadeTarget {
        GLuint tex, fbo;
        GLenum internal, type;
        int width, height;
        // Alpha of the first clear: 1 for format 22, otherwise 0.
        float clearAlpha;
    };
    std::vector<UnmadeTarget> unmadeTargets;
};
GlState g_gl;

// Positions are pixels with y growing downwards, while clip space grows upwards, hence the flipped
// y. In an 800 x 600 view the pixel (200, 150) becomes (-0.5, 0.5). The top of the picture
// therefore lies in the highest rows of the frame buffer, which glReadScreen has to turn round.
const char* kVertex2D = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uViewSize;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPos.x / uViewSize.x * 2.0 - 1.0, 1.0 - aPos.y / uViewSize.y * 2.0, 0.0, 1.0);
}
)";

// A one-channel texture keeps its coverage in red; with uAlphaOnly that becomes the alpha of plain
// white, so the vertex colour alone gives the hue.
const char* kFragment2D = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 fragColour;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uAlphaOnly == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColour = t * vColour;
}
)";

}  // namespace

bool rendererIsSoftware(const char* name) {
    if (!name) return true;  // a driver that cannot name itself is not trusted with the full path
    std::string lower(name);
    // The cast matters: tolower is undefined for a negative char other than EOF.
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // Matched anywhere in the name, since drivers add details around these words.
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

bool glRendererActive() { return g_gl.context != nullptr; }

// The window's client size for a picture wanted times as large: the largest whole multiple, at
// most wanted, whose window (with its frame) fits the desktop's usable area (without panels and
// docks) of the window's display; on a desktop too small for the picture itself, the largest size
// of the picture's shape that fits. The wanted size when the desktop cannot be asked.
static void windowSizeThatFits(SDL_Window* window, int wanted, int* w, int* h) {
    *w = SCREEN_W * wanted;
    *h = SCREEN_H * wanted;
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect usable{};
    // The wanted size is already in w and h, so every failed query simply returns it.
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    // Without known borders the frame is counted as having no size.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const int roomW = usable.w - left - right, roomH = usable.h - top - bottom;
    // Wanted 3 in a room of 1920 x 1050: 1800 and then 1200 rows are too many, so the scale drops
    // to 1 and the window is 800 x 600. The scale never goes below 1 here.
    int scale = wanted;
    while (scale > 1 && (SCREEN_W * scale > roomW || SCREEN_H * scale > roomH)) --scale;
    *w = SCREEN_W * scale;
    *h = SCREEN_H * scale;
    // Past this point even the single size is too large. A room of 700 x 500 gives a width of
    // min(700, 666) = 666 and a height of 499; the lower bound keeps the size positive when the
    // borders eat up the room.
    if (*w <= roomW && *h <= roomH) return;
    // Smaller than the picture: it is drawn scaled down into the whole window.
    constexpr int SMALLEST_W = SCREEN_W / 5;
    *w = std::max(SMALLEST_W, std::min(roomW, roomH * SCREEN_W / SCREEN_H));
    *h = *w * SCREEN_H / SCREEN_W;
}

// Creates the context, chooses the drawing quality, sizes the window and builds the 2D program
// with its vertex layout. Returns false when the context or the program cannot be made.
bool glRendererInit(void* sdlWindow, int screenMode) {
    g_gl = GlState{};
    // Software GL takes several megabytes of scratch memory for every frame it bins and frees it
    // when the frame is drawn; with the default threshold the C library hands that memory back to
    // the system each time and every frame pays again for faulting fresh pages in. Keeping up to
    // 64 MB of freed memory in the process removes that cost (peak use does not change).
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    g_gl.window = static_cast<SDL_Window*>(sdlWindow);
    // These attributes only affect contexts created after them, so they come before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    g_gl.context = SDL_GL_CreateContext(g_gl.window);
    if (!g_gl.context) {
        std::fprintf(stderr, "GL: cannot create a 3.3 core context: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(g_gl.window, g_gl.context);
    // Asks for presentation in step with the display and falls back to none where the driver
    // refuses.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    // Software rasterisers pay for every pixel on the CPU: they get the light drawing path.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The renderer's name can only be read once the context is current.
    core().autoQuality = rendererIsSoftware(name) ? 0 : 1;
    std::printf("GL renderer: %s (%s drawing by default)\n", name ? name : "unknown",
                core().autoQuality ? "full" : "light");

    if (screenMode == 1) {
        SDL_SetWindowFullscreen(g_gl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Modes 2 to 4 ask for a window two to four times the picture, every other one for the
        // picture's own size; no window is made larger than the desktop.
        const int wanted = screenMode >= 2 && screenMode <= 4 ? screenMode : 1;
        int w = 0, h = 0;
        windowSizeThatFits(g_gl.window, wanted, &w, &h);
        // Comparing the width is enough, because the height follows from it.
        if (w != SCREEN_W * wanted)
            std::printf("screen mode %d: the window is %d x %d, the most the desktop has room for\n", screenMode, w, h);
        int nowW = 0, nowH = 0;
        SDL_GetWindowSize(g_gl.window, &nowW, &nowH);
        // A window that already has the right size keeps its position too.
        if (w != nowW || h != nowH) {
            SDL_SetWindowSize(g_gl.window, w, h);
            SDL_SetWindowPosition(g_gl.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }

    g_gl.program = glBuildProgram(kVertex2D, kFragment2D, "2D");
    if (!g_gl.program) return false;
    g_gl.uViewSize = glGetUniformLocation(g_gl.program, "uViewSize");
    g_gl.uAlphaOnly = glGetUniformLocation(g_gl.program, "uAlphaOnly");
    g_gl.uTex = glGetUniformLocation(g_gl.program, "uTex");
    glGenVertexArrays(1, &g_gl.vao);
    glGenBuffers(1, &g_gl.vbo);
    glBindVertexArray(g_gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g_gl.vbo);
    // One vertex is 8 floats, 32 bytes: position at byte 0, texture coordinates at 8, colour at
    // 16. glDrawQuad writes them in this order and the shader's locations 0 to 2 read them, so the
    // three must change together.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    // Room for 512 quads of 6 vertices with 8 floats each; a larger batch makes the vector grow.
    g_gl.verts.reserve(6 * 8 * 512);
    // Rows of pixels are passed without padding. With the default of 4, a one-channel picture 5
    // pixels wide would be read as if its rows were 8 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return true;
}

// Deletes the 2D objects while their context still exists. Resetting g_gl afterwards makes
// glRendererActive false and drops any quads and unmade targets left over.
void glRendererShutdown() {
    if (!g_gl.context) return;
    if (g_gl.vbo) glDeleteBuffers(1, &g_gl.vbo);
    if (g_gl.vao) glDeleteVertexArrays(1, &g_gl.vao);
    if (g_gl.program) glDeleteProgram(g_gl.program);
    SDL_GL_DeleteContext(g_gl.context);
    g_gl = GlState{};
}

// Returns 0 without a context. Model surfaces repeat, while other pictures clamp at the edge so
// that filtering does not bring in the opposite side. The new texture stays bound.
unsigned glMakeTexture(int width, int height, const uint8_t* rgba, bool modelSurface, bool mipmaps) {
    if (!g_gl.context) return 0;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Has to be set even without mipmaps: GL's default filter expects them, and the texture would
    // count as incomplete.
    GLint minFilter = GL_LINEAR;
    if (mipmaps) minFilter = modelSurface ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = modelSurface ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

// Waits until GL has carried out the commands given so far. Quads still in the batch have not been
// given to it and are not flushed here.
void glFinishWork() {
    if (g_gl.context) glFinish();
}

void glAddMipmaps(unsigned tex) {
    if (!g_gl.context || !tex) return;
    // Quads already waiting are drawn with the old filter, before it changes.
    if (g_gl.batchTex == tex) glFlush2D();
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glGenerateMipmap(GL_TEXTURE_2D);
}

// Replaces the whole picture, which may also change its size. The flush comes first so that
// earlier draws still show the old one.
void glUpdateTexture(unsigned tex, int width, int height, const uint8_t* rgba) {
    if (!g_gl.context || !tex) return;
    glFlush2D();
    glBindTexture(GL_TEXTURE_2D, tex);
    GLint minFilter = GL_LINEAR;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Any filter but GL_LINEAR is taken to mean that the texture has mipmaps, as after
    // glAddMipmaps; they would otherwise keep showing the old picture when shrunk.
    if (minFilter != GL_LINEAR) glGenerateMipmap(GL_TEXTURE_2D);
}

void glFreeTexture(unsigned tex) {
    if (!g_gl.context || !tex) return;
    glFlushHeldModel();  // a held draw may sample it
    // The batch holds only the texture's name, so its quads must be drawn before the name is
    // deleted.
    if (g_gl.batchTex == tex) glFlush2D();
    GLuint t = tex;
    glDeleteTextures(1, &t);
}

unsigned glMakeAlphaTexture(int width, int height) {
    if (!g_gl.context) return 0;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Storage created from a null pointer has undefined contents; zeros make the parts not filled
    // yet transparent.
    std::vector<uint8_t> zero(size_t(width) * size_t(height), 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glLinearClampTexture();
    return t;
}

// Replaces a rectangle of w x h pixels, one byte each and without row padding, which relies on the
// unpack alignment set in glRendererInit. Waiting quads that use the texture are drawn first with
// its old contents.
void glUpdateAlphaTexture(unsigned tex, int x, int y, int w, int h, const uint8_t* data) {
    if (!g_gl.context || !tex) return;
    if (g_gl.batchTex == tex) glFlush2D();
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, data);
}

// Makes only the names and notes the rest in unmadeTargets, so a target that is never used costs
// no pixel memory. Depth starts at 0 for glEnsureDepth to fill in.
bool glMakeTarget(Scene& scene, Texture& texture) {
    if (!g_gl.context) return false;
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glGenFramebuffers(1, &fbo);
    // Either name may be missing, so the one that was made is given back.
    if (!tex || !fbo) {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (tex) glDeleteTextures(1, &tex);
        return false;
    }
    // Format 113 gets half floats, 114 full floats and the others 8 bits per channel.
    GLenum internal = GL_RGBA8, type = GL_UNSIGNED_BYTE;
    if (scene.format == 113) {
        internal = GL_RGBA16F;
        type = GL_HALF_FLOAT;
    } else if (scene.format == 114) {
        internal = GL_RGBA32F;
        type = GL_FLOAT;
    }
    g_gl.unmadeTargets.push_back({tex, fbo, internal, type, scene.width, scene.height, scene.format == 22 ? 1.0f : 0.0f});
    scene.glFbo = fbo;
    scene.glDepth = 0;
    scene.glAttachedDepth = 0;
    texture.glTexture = tex;
    return true;
}

// Gives a target its storage and first clear; it has to run before the target's texture or frame
// buffer is used. For a texture that is not waiting in the list it returns without touching GL, so
// it can be called before each use.
void glTargetInUse(unsigned tex) {
    if (g_gl.unmadeTargets.empty() || !tex) return;
    auto it = std::find_if(g_gl.unmadeTargets.begin(), g_gl.unmadeTargets.end(),
                           [tex](const GlState::UnmadeTarget& u) { return u.tex == tex; });
    if (it == g_gl.unmadeTargets.end()) return;
    // Copied because erase invalidates the iterator. The entry goes even if the target proves
    // incomplete, so the message below appears once for it.
    const GlState::UnmadeTarget u = *it;
    g_gl.unmadeTargets.erase(it);
    // The caller may be between binding its textures and frame buffers: what this changes is put
    // back as it was.
    GLint boundTex = 0, drawFbo = 0, readFbo = 0;
    GLfloat clear[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTex);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glBindTexture(GL_TEXTURE_2D, u.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(u.internal), u.width, u.height, 0, GL_RGBA, u.type, nullptr);
    glLinearClampTexture();
    glBindFramebuffer(GL_FRAMEBUFFER, u.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, u.tex, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glClearColor(0, 0, 0, u.clearAlpha);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        std::fprintf(stderr, "GL: a %d x %d render target cannot be drawn into; it shows nothing\n", u.width,
                     u.height);
    }
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glBindTexture(GL_TEXTURE_2D, GLuint(boundTex));
    // Restored one by one, as binding GL_FRAMEBUFFER above replaced both and they may have
    // differed.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFbo));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFbo));
}

// Frees the colour texture, frame buffer and depth buffer of a scene after drawing what is
// waiting. A pending entry is removed as well, because GL may hand out the same name again and
// glTargetInUse would then match the wrong texture.
void glFreeTarget(Scene& scene) {
    if (!g_gl.context || !scene.glFbo) return;
    glFlush2D();
    GLuint fbo = scene.glFbo, depth = scene.glDepth;
    Texture* t = textures().get(scene.texture);
    if (t) {
        // A target never used goes without being made first.
        std::erase_if(g_gl.unmadeTargets, [t](const GlState::UnmadeTarget& u) { return u.tex == t->glTexture; });
        glZandNTouched(t->glTexture);
    }
    if (t && t->glTexture) {
        GLuint tex = t->glTexture;
        glDeleteTextures(1, &tex);
        t->glTexture = 0;
    }
    glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // With glFbo at 0 a second call returns at the top.
    scene.glFbo = scene.glDepth = scene.glAttachedDepth = 0;
}

// Makes and attaches the scene's own depth buffer on first need. Does nothing for a scene without
// useDepth, or with a depth buffer already attached, which includes one lent by another scene.
void glEnsureDepth(const Scene& scene) {
    if (!g_gl.context || !scene.useDepth || scene.glAttachedDepth || !scene.glFbo) return;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (!scene.glDepth) {
        GLuint depth = 0;
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, scene.width, scene.height);
        scene.glDepth = depth;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scene.glFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, scene.glDepth);
    // A clear skips depth while its mask is off, and new storage has undefined contents, so the
    // mask is turned on first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    scene.glAttachedDepth = scene.glDepth;
}

// Directs drawing into scene. With keep its contents stay, otherwise colour and depth are cleared.
// depthFrom lends its depth buffer when it is another scene that uses depth.
void glBindScene(const Scene& scene, bool keep, const Scene* depthFrom) {
    if (!g_gl.context) return;
    // Must come before the target and view size change, as the waiting quads belong to the
    // previous scene.
    glFlush2D();
    if (const Texture* t = textures().get(scene.texture)) glZandNTouched(t->glTexture);
    if (!keep) glSceneCleared(scene.glFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.glFbo);
    const bool shared = depthFrom && depthFrom != &scene && depthFrom->useDepth;
    if (shared) glEnsureDepth(*depthFrom);  // its own, to lend
    // May be 0 for a scene whose own depth buffer has not been made yet; a borrowed one is then
    // detached and glEnsureDepth can attach its own later.
    const GLuint want = shared ? depthFrom->glDepth : scene.glDepth;
    // glAttachedDepth mirrors what the frame buffer holds, which spares attaching the same buffer
    // again.
    if (want != scene.glAttachedDepth) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, want);
        scene.glAttachedDepth = want;
    }
    glViewport(0, 0, scene.width, scene.height);
    g_gl.viewW = scene.width;
    g_gl.viewH = scene.height;
    if (!keep) {
        // The same alpha rule as in glMakeTarget: format 22 starts opaque, the others transparent.
        glClearColor(0, 0, 0, scene.format == 22 ? 1.0f : 0.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glModelSceneBegun(shared || scene.useDepth);
}

void glDrawQuad(const Quad2D& q) {
    if (!g_gl.context) return;
    // A batch is one draw call with one texture and one mode, so a quad that differs in any of
    // them ends it. Quads are never reordered, which keeps later ones on top.
    if (!g_gl.verts.empty() &&
        (q.tex != g_gl.batchTex || q.alphaOnly != g_gl.batchAlphaOnly || q.opaque != g_gl.batchOpaque))
        glFlush2D();
    g_gl.batchTex = q.tex;
    g_gl.batchAlphaOnly = q.alphaOnly;
    g_gl.batchOpaque = q.opaque;
    // Corners run round the quad: 0 takes (u0, v0), 1 (u1, v0), 2 (u1, v1) and 3 (u0, v1); q.x and
    // q.y have to follow the same order.
    const float u[4] = {q.u0, q.u1, q.u1, q.u0}, v[4] = {q.v0, q.v0, q.v1, q.v1};
    const float r = q.r / 255.0f, gg = q.g / 255.0f, b = q.b / 255.0f, a = q.a / 255.0f;
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
        const float vtx[8] = {q.x[i], q.y[i], u[i], v[i], r, gg, b, a};
        g_gl.verts.insert(g_gl.verts.end(), vtx, vtx + 8);
    }
}

// Copies colour only, stretching it without smoothing when the sizes differ. Returns false if
// either scene has no frame buffer, and otherwise leaves dst bound.
bool glCopyScene(const Scene& src, const Scene& dst) {
    if (!g_gl.context || !src.glFbo || !dst.glFbo) return false;
    glFlush2D();
    if (const Texture* t = textures().get(src.texture)) glZandNTouched(t->glTexture);
    // The storage has to exist before the blit writes to it.
    if (const Texture* t = textures().get(dst.texture)) glTargetInUse(t->glTexture);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src.glFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.glFbo);
    glBlitFramebuffer(0, 0, src.width, src.height, 0, 0, dst.width, dst.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, dst.glFbo);
    return true;
}

// Tells of waiting quads only, not of a model draw being held.
bool gl2DPending() { return !g_gl.verts.empty(); }

// Draws what is waiting: first a held model, then the quads, which so end up over it. Depth
// testing and culling stay off afterwards, so later 3D drawing has to set them itself.
void glFlush2D() {
    if (!g_gl.context) return;
    glFlushHeldModel();
    if (g_gl.verts.empty()) return;
    glUseProgram(g_gl.program);
    glUniform2f(g_gl.uViewSize, float(g_gl.viewW), float(g_gl.viewH));
    glUniform1i(g_gl.uAlphaOnly, g_gl.batchAlphaOnly ? 1 : 0);
    glUniform1i(g_gl.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g_gl.batchTex);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (g_gl.batchOpaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over 0.5
        // gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would leave it at 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindVertexArray(g_gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g_gl.vbo);
    // A new store for each flush, so the driver need not wait for a draw still reading the last
    // one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g_gl.verts.size() * sizeof(float)), g_gl.verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(g_gl.verts.size() / 8));
    // Keeps the vector's memory for the next batch.
    g_gl.verts.clear();
}

void glPresentScreen(const Scene& screen) {
    if (!g_gl.context) return;
    glFlush2D();
    if (const Texture* t = textures().get(screen.texture)) glTargetInUse(t->glTexture);
    int dw = 0, dh = 0;
    // In pixels, which can differ from the window's size on a high-density display.
    SDL_GL_GetDrawableSize(g_gl.window, &dw, &dh);
    // Scale the 800 x 600 picture into the window keeping its aspect; the rest is black.
    int w = dw, h = dw * SCREEN_H / SCREEN_W;
    // In a 1920 x 1080 window the full width would need 1440 rows, so the height becomes 1080 and
    // the width 1440, with x = 240 on either side.
    if (h > dh) {
        h = dh;
        w = dh * SCREEN_W / SCREEN_H;
    }
    const int x = (dw - w) / 2, y = (dh - h) / 2;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    // Black bars only when the picture leaves some of the window uncovered.
    if (x > 0 || y > 0 || w < dw || h < dh) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // No flip is needed: the 2D shader already put the top of the picture in the highest rows, as
    // the window expects. At equal size the pixels are copied exactly, otherwise smoothed.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.glFbo);
    glBlitFramebuffer(0, 0, screen.width, screen.height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      (w == screen.width && h == screen.height) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(g_gl.window);
    // Drawing after the swap goes to the screen scene again, not to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, screen.glFbo);
}

// Fills rgbaTopDown with width * height * 4 bytes, top row first, replacing what it held.
bool glReadScreen(const Scene& screen, std::string& rgbaTopDown) {
    if (!g_gl.context) return false;
    glFlush2D();
    if (const Texture* t = textures().get(screen.texture)) glTargetInUse(t->glTexture);
    std::vector<uint8_t> px(size_t(screen.width) * size_t(screen.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.glFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screen.width, screen.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    rgbaTopDown.resize(px.size());
    const size_t row = size_t(screen.width) * 4;
    // GL returns the lowest row first, so the rows are copied in reverse: at a height of 600,
    // output row 0 comes from row 599.
    for (int yy = 0; yy < screen.height; ++yy)
        std::copy(px.begin() + long(size_t(screen.height - 1 - yy) * row),
                  px.begin() + long(size_t(screen.height - yy) * row), rgbaTopDown.begin() + long(size_t(yy) * row));
    return true;
}

}  // namespace e3d
