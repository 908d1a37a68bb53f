// Frames per second of the 2D path in the windowed back end: 100 sprites and 50 lines of
// Japanese and Latin text on an 800 x 600 frame, pacing off. Run under a display (xvfb-run -a).
#include <stb_image_write.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/e3d.h"
#include "engine/platform.h"
#include "cli_args.h"

// Times the engine's 2D drawing in a real window by redrawing one moving scene as fast as it will
// go. A generated picture is written to disk and loaded as four sprites, then one lambda draws the
// sprites and the text and presents the result. Thirty untimed frames come first, and the next 600
// are measured together, with the window's messages drained between them. The printed rate is the
// mean over those 600 frames.
int main(int argc, char** argv) {
    Cli cli{"engine2d_bench", "Frames per second of the 2D path in the windowed back end; needs a display.", "", nullptr, 0};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    PlatformWindow window = nullptr;
    if (platformCreateWindow(WINDOW_CAPTION, 800, 600, &window) != 0) return 1;
    int swapChain = 0;
    if (E3DInit(nullptr, window, 0, 32, 0, 1, 1, 1, 0, &swapChain) != 0) return 1;
    // The swap interval belongs to the current GL context, so it is set after the engine has
    // started. At 0 a present does not wait for the display's refresh, which would otherwise cap
    // the result.
    SDL_GL_SetSwapInterval(0);
    std::vector<unsigned char> px(128 * 128 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = (unsigned char)(i / 4 % 128 * 2);
        // A row is 128 * 4 = 512 bytes, so i / 512 is the row number and green rises downwards,
        // while red rises along the row.
        px[i + 1] = (unsigned char)(i / 512);
        px[i + 2] = 200;
        // Each third pixel is half transparent, so the sprites have real blending to do.
        px[i + 3] = (unsigned char)((i / 4) % 3 ? 255 : 128);
    }
    const char* png = "/tmp/zk_bench_sprite.png";
    stbi_write_png(png, 128, 128, 4, px.data(), 128 * 4);
    int sprites[4], font = 0;
    for (int& s : sprites)
        if (E3DCreateSprite(png, 0, nullptr, &s) != 0) return 1;
    if (E3DCreateFont(17, 0, 800, 0, 0, 0, "MS ゴシック", &font) != 0) return 1;

    // Either count can be changed from the environment; atoi turns text that is not a number into
    // 0, which draws none.
    const int spriteCount = getenv("ZK_SPRITES") ? atoi(getenv("ZK_SPRITES")) : 100;
    const int lineCount = getenv("ZK_LINES") ? atoi(getenv("ZK_LINES")) : 50;
    auto frame = [&](int n) {
        E3DBeginScene(swapChain, 0, -1);
        E3DBeginSprite();
        for (int i = 0; i < spriteCount; ++i) {
            int s = sprites[i % 4];
            E3DSetSpriteARGB(s, {255, (unsigned char)(i * 2), 255, 255});
            E3DRenderSprite(s, 0.5f + (i % 3) * 0.25f, 0.5f, {float((i * 37 + n) % 700), float((i * 53) % 500), 0});
        }
        E3DEndSprite();
        for (int l = 0; l < lineCount; ++l) {
            char line[100];
            std::snprintf(line, sizeof line, "%d位 ラップ %d.%5.3f 設定ファイル", l, n % 10, l * 1.25);
            E3DDrawTextByFontID(swapChain, font, {float(10 + (l % 2) * 400), float(l * 12)}, line,
                                {255, 255, 255, 255}, -1);
        }
        E3DEndScene();
        E3DPresent(swapChain);
    };
    for (int n = 0; n < 30; ++n) frame(n);  // warm the glyph atlas
    const int frames = 600;
    const uint64_t t0 = SDL_GetPerformanceCounter();
    for (int n = 0; n < frames; ++n) {
        while (platformPeekMessage()) {
        }
        frame(n);
    }
    const double secs = double(SDL_GetPerformanceCounter() - t0) / double(SDL_GetPerformanceFrequency());
    std::printf("engine2d: %d frames of 100 sprites + 50 text lines in %.3f s: %.1f frames/s (%.2f ms/frame)\n",
                frames, secs, frames / secs, secs * 1000 / frames);
    E3DBye();
    platformShutdown();
    return 0;
}
