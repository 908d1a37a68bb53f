// Calls for tests, tools and benchmarks: choosing the headless back end, feeding keys, and reading
// what a frame drew. The game itself never calls these.
#pragma once

#include <string>
#include <vector>

#include "engine/e3d.h"

// Chooses the back end for the next E3DInit: 1 headless (no window, no GL, no sound device,
// frame pacing off), 0 windowed. Must be called before E3DInit.
int E3DUseHeadless(int on);
int E3DIsHeadless();

// Presses (down 1) or releases (down 0) a key by Windows virtual-key code, as a key event would.
int E3DFeedKey(int virtualKey, int down);
// Releases every key and clears the press counters.
int E3DResetKeys();

struct E3DDrawnSprite {
    int scene;             // the scene drawn into
    int sprite;            // sprite handle
    std::string picture;   // the sprite's file path ("" for a sprite showing a texture)
    int texture;           // the texture shown
    float x, y, z, scaleX, scaleY;
    E3DColor4UC colour;
    E3DVec2 rotCenter;
    float rotDegrees;
};

struct E3DDrawnText {
    int scene;
    int font;              // font handle, or 0 for E3DDrawText's own face
    float x, y, scale;
    E3DColor4UC colour;
    std::string text;      // decoded, as UTF-8
};

// One 3D draw call: what E3DRender, E3DRenderZandN, E3DRenderParticle, E3DCallUserShader or a
// post-processing call drew (after culling), in call order.
struct E3DDrawnModel {
    int scene;      // the scene drawn into (for depth-and-normal: the normal target, else the depth one)
    int kind;       // 0 E3DRender, 1 E3DRenderZandN, 2 E3DRenderParticle, 3 E3DCallUserShader, 4 post-processing
    int handle;     // model, particle emitter, shader number, or 0
    int pass;       // E3DRender: 0 opaque, 1 transparent; otherwise 0
    int pieces;     // batches drawn (particles: billboards)
    int triangles;  // triangles drawn
};

struct E3DFrameRecord {
    std::vector<E3DDrawnSprite> sprites;  // in the order they were composed
    std::vector<E3DDrawnText> texts;
    std::vector<E3DDrawnModel> models;
    int sceneBegins = 0;  // E3DBeginScene calls in the frame
};

// The frame finished by the most recent E3DPresent of the swap chain, and the one in progress.
const E3DFrameRecord& E3DLastFrame();
const E3DFrameRecord& E3DCurrentFrame();
// Number of E3DPresent calls on the swap chain since E3DInit.
long E3DPresentCount();

// Windowed back end only: writes the screen's current 800 x 600 picture as a PNG.
int E3DSaveScreenshot(const char* path);

// The drawing's time by segments (windowed back end, for benchmarks): from E3DProfileStart on,
// each drawing call waits for the GL work before it and its own time goes to its label (the
// kind of call; a model's draws to the label E3DProfileLabelModel gave it). E3DProfileStop
// writes one line per label, in ms per presented frame, and stops.
int E3DProfileStart();
int E3DProfileLabelModel(int model, const char* label);
int E3DProfileStop(std::string& report);
