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

struct E3DFrameRecord {
    std::vector<E3DDrawnSprite> sprites;  // in the order they were composed
    std::vector<E3DDrawnText> texts;
    int sceneBegins = 0;  // E3DBeginScene calls in the frame
};

// The frame finished by the most recent E3DPresent of the swap chain, and the one in progress.
const E3DFrameRecord& E3DLastFrame();
const E3DFrameRecord& E3DCurrentFrame();
// Number of E3DPresent calls on the swap chain since E3DInit.
long E3DPresentCount();

// Windowed back end only: writes the screen's current 800 x 600 picture as a PNG.
int E3DSaveScreenshot(const char* path);
