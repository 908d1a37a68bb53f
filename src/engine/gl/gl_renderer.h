// The OpenGL side of the windowed back end. Only engine modules include this; every function is
// a no-op (or reports failure) until glRendererInit succeeded. The core reaches it through the
// render device (gl_device.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "engine/e3d_headless.h"
#include "engine/core/engine_core.h"

namespace e3d {

// Whether a GL renderer string names a software rasteriser (Mesa's llvmpipe, softpipe, swrast,
// or any "software" renderer): those get the light drawing path by default.
bool rendererIsSoftware(const char* name);
bool glRendererInit(void* sdlWindow, int screenMode);
void glRendererShutdown();
bool glRendererActive();

// Textures: RGBA8 pixels, rows top-down. Returns the GL name, 0 on failure.
// A texture with its mip chain. Pictures (sprites, render-target stand-ins) filter trilinear and
// clamp; a model's surface (modelSurface true) samples one mip level per fragment, since software
// GL pays twice for trilinear, and repeats. The one place the texture filter is chosen.
// Without mipmaps the texture is filtered from its full picture only (2D pictures shown at their
// size or larger); glAddMipmaps gives it the smaller levels when it is first shown shrunk.
unsigned glMakeTexture(int width, int height, const uint8_t* rgba, bool modelSurface = false,
                       bool mipmaps = true);
void glAddMipmaps(unsigned tex);
// Waits until the GL has done all the work called so far (for the segment profile).
void glFinishWork();
void glUpdateTexture(unsigned tex, int width, int height, const uint8_t* rgba);
void glFreeTexture(unsigned tex);

// Render targets (and the screen's own 800 x 600 target). Fills scene.glFbo, scene.glDepth and
// the texture's glTexture.
bool glMakeTarget(Scene& scene, Texture& texture);
// A target's picture (its pixels, cleared) is made when something first draws into it or samples
// it: software GL keeps every texture's pixels in main memory, cleared when made, and a drawing
// path may never use some of the targets a scene sets up. Whatever binds a target's frame buffer
// or samples a texture calls this (through glZandNTouched and the 3D side's texture look-up);
// nothing happens for a texture that is no unmade target.
void glTargetInUse(unsigned tex);
void glFreeTarget(Scene& scene);
// Binds a scene for drawing; clears it unless keep; depthFrom shares another scene's depth buffer.
void glBindScene(const Scene& scene, bool keep, const Scene* depthFrom);
// A target's depth buffer is made when something first draws into it with depth (a model,
// particles, user shader 0's surfaces); most targets only ever get 2D and keep none. Gives the
// scene one (cleared) unless its frame buffer has a depth buffer already.
void glEnsureDepth(const Scene& scene);

// One textured quad of the 2D pass, in the pixel space of the bound scene.
struct Quad2D {
    float x[4], y[4];   // corners: top-left, top-right, bottom-right, bottom-left
    float u0, v0, u1, v1;
    uint8_t r, g, b, a;
    unsigned tex;
    bool alphaOnly;     // the texture is a one-channel coverage map (text)
    bool opaque;        // every pixel covers fully: drawn without blending (much cheaper in software GL)
};
void glDrawQuad(const Quad2D& q);
// Copies the whole picture of src into dst (the same size) after what was drawn so far; false
// when either has no frame buffer.
bool glCopyScene(const Scene& src, const Scene& dst);
// Draws the 2D batch; first brings out a held model draw (gl_3d.cpp), so that everything reaches
// the targets in call order from here on.
void glFlush2D();
bool gl2DPending();

// Model draws into a scene just begun may be held back (see gl_3d.cpp). glModelSceneBegun tells
// that a scene was bound for a new run of draws and whether a depth buffer is attached (without
// one the order of draws shows, so nothing is held); glFlushHeldModel draws a held one now.
void glModelSceneBegun(bool hasDepth);
// The depth-and-normal pass is drawn only when its targets are used (gl_3d.cpp): whatever samples
// or draws into a texture calls glZandNTouched first (which also makes an unmade target's picture,
// see glTargetInUse). glSceneCleared: a scene's picture was
// cleared, so draws into it no longer carry a reflection put into it before.
void glZandNTouched(unsigned tex);
void glSceneCleared(unsigned fbo);
void glFlushHeldModel();

// Shows the screen target in the window, letterboxed, and swaps.
void glPresentScreen(const Scene& screen);
bool glReadScreen(const Scene& screen, std::string& rgbaTopDown);

// Single-channel texture for glyph atlases.
unsigned glMakeAlphaTexture(int width, int height);
void glUpdateAlphaTexture(unsigned tex, int x, int y, int w, int h, const uint8_t* data);

// Text through the glyph atlases (gl_text.cpp), sprites as quads (gl_sprite.cpp).
struct TextRun;
void glDrawTextRun(const TextRun& text);
void glDrawSprite(const E3DDrawnSprite& sprite);

}  // namespace e3d
