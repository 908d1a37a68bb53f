// The null platform of the headless back end: no window (a token stands for it), no events, boxes
// only printed (the platform calls print and record them), the pads platformFakePad sets, and a
// clock that follows the engine's frames, so sounds play by frame time and frames are not paced.
#include "engine/core/engine_core.h"
#include "engine/core/platform_device.h"
#include "engine/platform.h"

namespace e3d {

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;

struct NullPads {
    int count = 0, state = 0;
};
NullPads g_pads;

int createWindow(const char*, int, int, PlatformWindow* out) {
    static int token;
    *out = &token;
    return 0;
}
int pollEvent() { return 0; }
void shutdown() {}
void messageBox(const char*, const char*) {}
void aboutBox(const char*) {}
int askBox(const char*, const char*, const char*, const char*) { return -1; }
int padStart() { return 0; }
int padEnd() { return 0; }
int padCount() { return g_pads.count; }
int padState() { return g_pads.count > 0 ? g_pads.state : 0; }
double playClock() { return double(core().frameCounter) * FRAME_SECONDS; }
void startFrames() {}
int paceFrame(int fps) { return fps; }

}  // namespace

const PlatformDevice nullPlatformDevice = {
    .createWindow = createWindow,
    .pollEvent = pollEvent,
    .shutdown = shutdown,
    .messageBox = messageBox,
    .aboutBox = aboutBox,
    .askBox = askBox,
    .padStart = padStart,
    .padEnd = padEnd,
    .padCount = padCount,
    .padState = padState,
    .playClock = playClock,
    .startFrames = startFrames,
    .paceFrame = paceFrame,
    .opensSoundDevice = false,
};

}  // namespace e3d

void platformFakePad(int count, int state) {
    e3d::g_pads.count = count;
    e3d::g_pads.state = state;
}
