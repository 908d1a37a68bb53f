// The engine layer: every drawing, sound, model, collision and keyboard call the game makes.
//
// Conventions shared by every call:
// - Each call returns an int: 0 on success, non-zero on failure (a bad handle, a missing or
//   malformed file, a call made before E3DInit). No call throws or aborts on bad input.
// - Objects are int handles written through an int out-parameter. Handle values are 1 or more;
//   0 is never a valid handle, so a zero-filled record holds "no object".
// - Colours are four bytes in the order alpha, red, green, blue (E3DColor4UC).
// - Text arrives as CP932 (Shift-JIS) bytes and is drawn as the characters they mean.
// - Screen positions are pixels of the 800 x 600 picture, origin top-left, y down.
// - World: left-handed, X right, Y up, Z forward; angles in degrees; a model faces +Z.
//
// Two back ends share one core: the windowed one (SDL2 window, OpenGL 3.3 core) and the headless
// one (no window, no GL; each frame's sprites and texts are recorded for tests, frame pacing off).
// The headless back end is chosen with E3DUseHeadless before E3DInit (see e3d_headless.h).
#pragma once

#include <cstdint>

struct E3DColor4UC {
    unsigned char a, r, g, b;
};
struct E3DVec2 {
    float x, y;
};
struct E3DVec3 {
    float x, y, z;
};
struct E3DVec4 {
    float x, y, z, w;
};
struct E3DVec2i {
    int x, y;
};

// ---- System ----------------------------------------------------------------------------------

// Starts the engine on the window made by platformCreateWindow (or on nothing, headless).
// instance: unused on this platform (pass nullptr). window: the PlatformWindow of platform.h.
// screenMode: how the 800 x 600 picture reaches the screen: 0 a window of exactly 800 x 600 client
//   pixels; 1 desktop full screen, letterboxed, never changing the display mode; 2 to 4 a window
//   of that integer scale; any other value counts as 0.
// bitsPerPixel: 32 (other values are accepted and treated as 32).
// multiSample, useGpu, enableReverb, comOnly, useMultiThread: accepted for compatibility; the
//   picture is always drawn single-sampled on the GPU, on one thread.
// swapChain: receives the handle of the screen's scene (passed to E3DBeginScene and E3DPresent).
int E3DInit(void* instance, void* window, int screenMode, int bitsPerPixel, int multiSample,
            int useGpu, int enableReverb, int comOnly, int useMultiThread, int* swapChain);
// Releases every object and the GL context. Safe to call twice.
int E3DBye();
// The drawing path of the 3D picture. 0 light: blob shadows under the cars, fewer particles,
// post-processing at lower resolution, light worked out per vertex; what software GL can hold at
// 60 frames a second. 1 full: a shadow map of the sun, soft particles, sky light and paint
// highlights worked out per pixel. E3DInit picks the renderer's own choice (light where the GL
// renderer is a software one, full on a real GPU; always light in the headless back end, so its
// recorded frames do not depend on the machine).
// E3DSetGraphicsQuality: 0 or 1, or -1 for the renderer's own choice; any other value fails.
int E3DSetGraphicsQuality(int quality);
// The path in use, and the renderer's own choice.
int E3DGetGraphicsQuality(int* quality, int* automatic);
// near and far plane distances in world units, vertical field of view in degrees.
int E3DSetProjection(float nearPlane, float farPlane, float fovDegrees);
// Holds the frame rate: sleeps until 1/fps seconds after the previous call (windowed) and reports
// the rate measured over the last second in measuredFps. Headless: returns at once and reports fps.
// Also advances the engine's frame clock (sound timing in the headless back end follows it).
int E3DWaitbyFPS(int fps, int* measuredFps);
// Shows the finished picture of the screen's scene, scaled into the window keeping its aspect.
int E3DPresent(int swapChain);
// Debug output: written to standard error.
int E3DDbgOut(const char* text);
// keys: int[256] by Windows virtual-key code, 1 while the key is down. A key pressed and released
// between two frames still reads as down for one frame, so no tap is lost. This call takes the
// frame's snapshot; call it once per frame, before E3DGetKeyboardCnt.
int E3DGetKeyboardState(int* keys);
// counts: int[256], how many snapshots in a row the key has been down (1 on the first frame of a
// press, 0 while up).
int E3DGetKeyboardCnt(int* counts);
// HDR capability: supported = 1 when the GL offers float render targets; formatHdr and
// formatHdrAlpha receive the render target formats to use for HDR targets (see
// E3DCreateRenderTargetTexture).
int E3DChkHDR(int* supported, int* formatHdr, int* formatHdrAlpha);

// ---- Frame -----------------------------------------------------------------------------------

// Starts drawing into a scene: the screen (swapChain) or a render target's scene handle.
// keepContents: 0 clears colour and depth first; 1 keeps what the scene already holds.
// depthScene: -1 uses the scene's own depth buffer; otherwise the scene whose depth buffer to use
//   (it must have the same size).
int E3DBeginScene(int scene, int keepContents, int depthScene);
int E3DEndScene();

// ---- 2D --------------------------------------------------------------------------------------

// Loads a PNG (or any picture stb_image reads) as a sprite. transparent: 1 makes pixels equal to
// colorKey fully transparent; 0 (or colorKey nullptr) keeps the picture's own alpha.
int E3DCreateSprite(const char* path, int transparent, const E3DColor4UC* colorKey, int* sprite);
int E3DDestroySprite(int sprite);
// Sprites drawn between E3DBeginSprite and E3DEndSprite are composed at E3DEndSprite, back to
// front by depth (1 farthest, 0 nearest), and in call order among equal depths.
int E3DBeginSprite();
int E3DEndSprite();
// Draws the sprite with its top-left corner at (pos.x, pos.y), pos.z its depth, scaled by
// scaleX and scaleY, with the sprite's current colour and rotation.
int E3DRenderSprite(int sprite, float scaleX, float scaleY, E3DVec3 pos);
// The colour the sprite's pixels are multiplied by from now on (alpha included).
int E3DSetSpriteARGB(int sprite, E3DColor4UC colour);
// The rotation applied from now on: degrees clockwise on screen about center, a point given in
// pixels from the sprite's drawn top-left corner.
int E3DSetSpriteRotation(int sprite, E3DVec2 center, float degrees);
int E3DGetSpriteSize(int sprite, int* width, int* height);

// Creates a font. height: cell height in pixels; width: 0 for the face's own proportions;
// weight: 100..1000, 700 and above drawn bold; italic, underline, strikeout: 0 or 1 (italic is
// drawn slanted, underline and strikeout as lines). face: CP932 face name; "MS ゴシック" and any
// other name is drawn with IPA Gothic (fixed pitch), a name containing "P" after "MS " with
// IPA PGothic (proportional).
int E3DCreateFont(int height, int width, int weight, int italic, int underline, int strikeout,
                  const char* face, int* font);
int E3DDestroyFont(int font);
// Draws CP932 text with its top-left at pos in the current scene (scene must be the scene being
// drawn, or the swap chain). reserved: pass -1.
int E3DDrawTextByFontID(int scene, int font, E3DVec2 pos, const char* text, E3DColor4UC colour,
                        int reserved);
// Draws CP932 text in the engine's own 16-pixel face at pos, scaled by scale.
int E3DDrawText(E3DVec2 pos, float scale, E3DColor4UC colour, const char* text);

// Render targets. size in pixels; format 21 RGBA with alpha, 22 RGB, 113 (RGBA half float) and
// 114 (RGBA float) for HDR (E3DChkHDR tells which). scene receives the scene handle to pass to
// E3DBeginScene, texture the texture handle that sprites and materials can show, status 1 when
// the target was made. useDepth: 1 gives the target its own depth buffer.
int E3DCreateRenderTargetTexture(E3DVec2i size, int format, int* scene, int* texture, int* status,
                                 int useDepth);
int E3DDestroyRenderTargetTexture(int scene, int texture);
// Makes a sprite (objectKind -2) show a texture instead of its own picture; the sprite's size
// becomes the texture's.
int E3DSetTextureToDispObj(int objectKind, int sprite, int texture);

// Live engine objects of every kind (sprites, fonts, textures, targets, models, sounds, ...).
// Leak tests compare it before and after a piece of work.
int E3DGetLiveObjectCount(int* count);

#include "e3d_model.h"
#include "e3d_sound.h"
