// Screenshots of the screen's 800 x 600 picture (windowed back end).
#include <stb_image_write.h>

#include "engine/e3d_headless.h"
#include "engine/core/engine_core.h"
#include "engine/gl/gl_renderer.h"

// Writes the screen target as a PNG, returning 0 on success and 1 on any failure, including
// headless mode. Rows are tightly packed RGBA, hence the width * 4 stride.
int E3DSaveScreenshot(const char* path) {
    using namespace e3d;
    if (!path || !core().initialised || core().headless) return 1;
    Scene* screen = scenes().get(core().swapChain);
    std::string px;
    if (!screen || !glReadScreen(*screen, px)) return 1;
    return stbi_write_png(path, screen->width, screen->height, 4, px.data(), screen->width * 4) ? 0 : 1;
}
