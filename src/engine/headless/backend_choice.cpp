// Choosing the back end before E3DInit (e3d_headless.h): headless runs the core on the null
// renderer and the null platform, windowed on OpenGL and SDL2.
#include "engine/e3d_headless.h"
#include "engine/core/platform_device.h"
#include "engine/core/render_device.h"

namespace {
bool g_headless = false;
}

int E3DUseHeadless(int on) {
    using namespace e3d;
    const bool headless = on != 0;
    if (useDevices(headless ? nullRenderDevice : glRenderDevice, headless ? nullPlatformDevice : sdlPlatformDevice) != 0)
        return 1;
    g_headless = headless;
    return 0;
}

int E3DIsHeadless() { return g_headless ? 1 : 0; }
