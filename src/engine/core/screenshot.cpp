// Screenshots of the screen's 800 x 600 picture, as the drawing device holds it (the null
// renderer holds none: there the call fails).
#include <stb_image_write.h>

#include "engine/e3d_headless.h"
#include "engine/core/engine_core.h"
#include "engine/core/render_device.h"

int E3DSaveScreenshot(const char* path) {
    using namespace e3d;
    if (!path || !core().initialised) return 1;
    Scene* screen = scenes().get(core().swapChain);
    std::string px;
    if (!screen || !renderer().readScreen(*screen, px)) return 1;
    return stbi_write_png(path, screen->width, screen->height, 4, px.data(), screen->width * 4) ? 0 : 1;
}
