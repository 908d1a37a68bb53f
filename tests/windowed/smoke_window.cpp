// Opens the real window with the GL back end, draws a frame of sprites and Japanese text, and
// checks the window, the caption and the pixels of the screenshot. Exit code 0 when all hold.
#include <SDL.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "cli_args.h"

// Hands back 1, so that a failed check in main can report and leave in a single return statement.
static int fail(const char* what) {
    std::fprintf(stderr, "smoke_window: %s\n", what);
    return 1;
}

int main(int argc, char** argv) {
    Cli cli{"smoke_window", "The GL back end draws a checked frame in the real window.", "[OUT_DIR]", nullptr, 0, 0, 1};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    // No options: the arguments are the operands, argv[1] on.
    const std::string dir = argc > 1 ? argv[1] : ".";
    PlatformWindow window = nullptr;
    if (platformCreateWindow(WINDOW_CAPTION, 800, 600, &window) != 0) return fail("window");
    int swapChain = 0;
    if (E3DInit(nullptr, window, 0, 32, 0, 1, 1, 1, 0, &swapChain) != 0) return fail("E3DInit");
    int w = 0, h = 0;
    // The size and caption are asked of SDL itself, which makes them a check on what
    // platformCreateWindow really did.
    SDL_GetWindowSize(static_cast<SDL_Window*>(window), &w, &h);
    if (w != 800 || h != 600) return fail("client area is not 800 x 600");
    if (std::string(SDL_GetWindowTitle(static_cast<SDL_Window*>(window))) != "ZK ver.1.04") return fail("caption");

    // A white 100 x 100 picture drawn tinted red at (50, 60) and at half scale tinted green at (300, 300).
    std::vector<unsigned char> px(100 * 100 * 4);
    // Opaque white, so the colour on screen comes from the tint alone.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 255;
        px[i + 1] = 255;
        px[i + 2] = 255;
        px[i + 3] = 255;
    }
    const std::string png = dir + "/smoke_white.png";
    stbi_write_png(png.c_str(), 100, 100, 4, px.data(), 400);
    int sprite = 0, font = 0;
    if (E3DCreateSprite(png.c_str(), 0, nullptr, &sprite) != 0) return fail("sprite");
    if (E3DCreateFont(30, 0, 1000, 0, 0, 0, "MS ゴシック", &font) != 0) return fail("font");
    // Three frames are drawn and only the last is captured. The screenshot is taken after
    // E3DEndScene but before E3DPresent, as a back buffer's contents need not survive the present.
    for (int frame = 0; frame < 3; ++frame) {
        while (platformPeekMessage()) {
        }
        E3DBeginScene(swapChain, 0, -1);
        E3DBeginSprite();
        // The tint is given as alpha, red, green, blue: this one is opaque red, the next opaque
        // green.
        E3DSetSpriteARGB(sprite, {255, 255, 0, 0});
        E3DRenderSprite(sprite, 1, 1, {50, 60, 0});
        E3DEndSprite();
        E3DBeginSprite();
        E3DSetSpriteARGB(sprite, {255, 0, 255, 0});
        E3DRenderSprite(sprite, 0.5f, 0.5f, {300, 300, 0});
        E3DEndSprite();
        E3DDrawTextByFontID(swapChain, font, {400, 100}, "設定ファイルを開けませんでした", {255, 255, 255, 255}, -1);
        E3DEndScene();
        if (frame == 2 && E3DSaveScreenshot((dir + "/smoke_window.png").c_str()) != 0) return fail("screenshot");
        E3DPresent(swapChain);
        int fps = 0;
        E3DWaitbyFPS(60, &fps);
    }
    int sw = 0, sh = 0, ch = 0;
    // Four channels are forced whatever the file stores, because at() steps 4 bytes a pixel: (100,
    // 110) lies at (110 * 800 + 100) * 4 = 352400.
    unsigned char* shot = stbi_load((dir + "/smoke_window.png").c_str(), &sw, &sh, &ch, 4);
    if (!shot || sw != 800 || sh != 600) return fail("screenshot size");
    auto at = [&](int x, int y) { return shot + (size_t(y) * 800 + size_t(x)) * 4; };
    // The red sprite covers x 50 to 149 and y 60 to 159, the green one 300 to 349 both ways, so
    // these two points are their centres. The third lies clear of both sprites and of the text.
    const unsigned char* red = at(100, 110);
    const unsigned char* green = at(325, 325);
    const unsigned char* outside = at(200, 250);
    if (!(red[0] > 250 && red[1] < 5 && red[2] < 5)) return fail("red sprite missing at (100, 110)");
    if (!(green[1] > 250 && green[0] < 5)) return fail("tinted half-scale sprite missing at (325, 325)");
    // At full scale the green sprite would reach 399, so (360, 360) is green only if the 0.5 was
    // ignored.
    if (!(at(360, 360)[1] < 5)) return fail("half-scale sprite drawn too large");
    if (!(outside[0] < 5 && outside[1] < 5 && outside[2] < 5)) return fail("background not black");
    // Text: some bright pixels in the text's box.
    int lit = 0;
    // The text is white on black, so the red channel alone tells a lit pixel. The box holds 400 x
    // 35 = 14000 pixels, of which 300 must be lit.
    for (int y = 100; y < 135; ++y)
        for (int x = 400; x < 800; ++x) lit += at(x, y)[0] > 128 ? 1 : 0;
    if (lit < 300) return fail("text not drawn");
    stbi_image_free(shot);
    // The engine goes down before the platform, since it was started on the platform's window.
    E3DBye();
    platformShutdown();
    std::printf("smoke_window: ok (text pixels %d)\n", lit);
    return 0;
}
