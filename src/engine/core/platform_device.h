// The platform device under the engine: the window system, its events and boxes, the gamepad and
// the clock. The platform calls (platform.h, platform/platform_calls.cpp) and the core's frame
// pacing and sound clock run on it. Two devices fill this table: SDL2 (platform/platform_sdl.cpp)
// and the null platform of the headless back end (headless/null_platform.cpp): no window, no
// events, boxes only printed, the pads that platformFakePad sets, and a clock that follows the
// engine's frames.
#pragma once

#include "engine/platform.h"

namespace e3d {

struct PlatformDevice {
    // The game window with a UTF-8 caption and a client area of w x h pixels; out gets the window
    // (a token where there is none). 0 on success.
    int (*createWindow)(const char* caption, int w, int h, PlatformWindow* out);
    // Handles one waiting event: 1 when one was handled, 0 when none waits.
    int (*pollEvent)();
    void (*shutdown)();
    // A modal box with UTF-8 texts (the caller has printed them already), and the About box.
    void (*messageBox)(const char* text, const char* caption);
    void (*aboutBox)(const char* text);
    // A modal question with two buttons (UTF-8): 1 for yes, 0 for no, -1 when none can be shown.
    int (*askBox)(const char* text, const char* caption, const char* yes, const char* no);
    int (*padStart)();
    int (*padEnd)();
    int (*padCount)();
    int (*padState)();  // pad 1's bits (platform.h)
    // Seconds on the clock that sounds play by.
    double (*playClock)();
    // Frame pacing: startFrames when the engine starts, paceFrame once a frame: waits for the
    // frame's time and returns the measured frame rate.
    void (*startFrames)();
    int (*paceFrame)(int fps);
    // Whether the sound device opens at the engine's start.
    bool opensSoundDevice;
};

extern const PlatformDevice sdlPlatformDevice;
// SDL2 only: adds the controller mappings of a file in SDL's text format; -1 without the file.
int sdlPadAddMappings(const char* path);
extern const PlatformDevice nullPlatformDevice;

// The device of the back end chosen for this run (E3DUseHeadless).
const PlatformDevice& platformDevice();

// Chooses the devices the next E3DInit starts on (SDL2 and OpenGL unless told otherwise).
// 1 while the engine runs.
struct RenderDevice;
int useDevices(const RenderDevice& render, const PlatformDevice& platform);

}  // namespace e3d
