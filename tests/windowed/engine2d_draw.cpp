// Draws sprites in the real window with the GL back end and checks every pixel of the screenshots
// against the picture blended on the CPU: a large picture that is clear but for a few texels (the
// 2D pass draws only the blocks of it that show something), drawn straight onto the screen and
// into a render target that is then shown whole on the screen (copied rather than drawn). Exit
// code 0 when all hold. Argument: a folder for its files.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "cli_args.h"

namespace {

int g_failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) g_failures++;
}

constexpr int W = 250, H = 100;  // not a whole number of blocks either way

struct Texel {
    int x, y;
    unsigned char r, g, b, a;
};
// A square across a block corner, single texels on block edges, one half clear, one in the last
// (partial) block.
const Texel kTexels[] = {{30, 30, 255, 0, 0, 255}, {31, 30, 255, 0, 0, 255}, {32, 30, 255, 0, 0, 255},
                         {30, 31, 255, 0, 0, 255}, {31, 31, 255, 0, 0, 255}, {32, 31, 255, 0, 0, 255},
                         {30, 32, 255, 0, 0, 255}, {31, 32, 255, 0, 0, 255}, {32, 32, 255, 0, 0, 255},
                         {64, 10, 0, 255, 0, 255}, {127, 63, 0, 0, 255, 255}, {200, 70, 40, 80, 250, 128},
                         {249, 99, 255, 255, 255, 255}};

std::vector<unsigned char> picture() {
    std::vector<unsigned char> px(size_t(W) * H * 4, 0);
    for (const Texel& t : kTexels) {
        unsigned char* p = &px[(size_t(t.y) * W + size_t(t.x)) * 4];
        p[0] = t.r, p[1] = t.g, p[2] = t.b, p[3] = t.a;
    }
    return px;
}

// The screen expected after the picture is drawn at (ox, oy) over black.
std::vector<int> expected(int ox, int oy) {
    std::vector<int> e(size_t(800) * 600 * 3, 0);
    for (const Texel& t : kTexels)
        for (int c = 0; c < 3; ++c) {
            const int v = (&t.r)[c];
            e[(size_t(oy + t.y) * 800 + size_t(ox + t.x)) * 3 + size_t(c)] = (v * t.a + 127) / 255;
        }
    return e;
}

// Largest difference of any channel over the whole screen shot against the expected picture.
int worstDifference(const std::string& path, const std::vector<int>& want) {
    int w = 0, h = 0, ch = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &ch, 4);
    if (!px || w != 800 || h != 600) return 1000;
    int worst = 0;
    for (size_t i = 0; i < size_t(800) * 600; ++i)
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(px[i * 4 + c]) - want[i * 3 + c]));
    stbi_image_free(px);
    return worst;
}

void finishFrame(int swapChain) {
    E3DPresent(swapChain);
    int fps = 0;
    E3DWaitbyFPS(60, &fps);
    while (platformPeekMessage()) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    Cli cli{"engine2d_draw", "The 2D drawing of the GL back end in the real window, screenshots checked pixel by pixel.",
            "[OUT_DIR]", nullptr, 0, 0, 1};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    const std::string dir = cli.operandCount > 0 ? cli.operand[0] : ".";
    PlatformWindow window = nullptr;
    if (platformCreateWindow(WINDOW_CAPTION, 800, 600, &window) != 0) return 1;
    int swapChain = 0;
    if (E3DInit(nullptr, window, 0, 32, 0, 1, 1, 1, 0, &swapChain) != 0) return 1;
    const std::vector<unsigned char> px = picture();
    check(stbi_write_png((dir + "/sparse.png").c_str(), W, H, 4, px.data(), W * 4) != 0, "picture written");
    int sprite = 0, target = 0, targetTex = 0, status = 0, shown = 0;
    check(E3DCreateSprite((dir + "/sparse.png").c_str(), 0, nullptr, &sprite) == 0, "sprite loads");
    check(E3DCreateRenderTargetTexture({800, 600}, 22, &target, &targetTex, &status, 1) == 0, "target made");
    check(E3DCreateSprite((dir + "/sparse.png").c_str(), 0, nullptr, &shown) == 0 &&
              E3DSetTextureToDispObj(-2, shown, targetTex) == 0,
          "a sprite shows the target");

    // On the screen, at an offset that puts block edges off the screen's own.
    E3DBeginScene(swapChain, 0, -1);
    E3DBeginSprite();
    E3DRenderSprite(sprite, 1, 1, {37, 51, 0});
    E3DEndSprite();
    E3DEndScene();
    const std::string direct = dir + "/direct.png";
    check(E3DSaveScreenshot(direct.c_str()) == 0, "screenshot 1");
    finishFrame(swapChain);
    const int d1 = worstDifference(direct, expected(37, 51));
    std::printf("direct: largest difference %d\n", d1);
    check(d1 <= 1, "every pixel of the sparse picture as blended on the CPU, none lost with a left-out block");

    // Into the target, which the screen then shows whole.
    E3DBeginScene(target, 0, -1);
    E3DBeginSprite();
    E3DRenderSprite(sprite, 1, 1, {300, 400, 0});
    E3DEndSprite();
    E3DEndScene();
    E3DBeginScene(swapChain, 0, -1);
    E3DBeginSprite();
    E3DRenderSprite(shown, 1, 1, {0, 0, 0});
    E3DEndSprite();
    E3DEndScene();
    const std::string copied = dir + "/copied.png";
    check(E3DSaveScreenshot(copied.c_str()) == 0, "screenshot 2");
    finishFrame(swapChain);
    const int d2 = worstDifference(copied, expected(300, 400));
    std::printf("copied: largest difference %d\n", d2);
    check(d2 <= 1, "the target shown whole on the screen is its picture, upright and in place");

    // Targets never drawn into show as they were made: clear (transparent) or black (opaque), also
    // when their pixels are only made once they are first shown.
    struct Untouched {
        int format;
        bool coversPicture;
        const char* what;
    };
    const Untouched untouched[] = {{21, false, "a target never drawn into is clear over the picture under it"},
                                   {22, true, "an opaque target never drawn into is black over the picture under it"}};
    for (const Untouched& u : untouched) {
        int scene = 0, tex = 0, over = 0;
        check(E3DCreateRenderTargetTexture({400, 300}, u.format, &scene, &tex, &status, 1) == 0 &&
                  E3DCreateSprite((dir + "/sparse.png").c_str(), 0, nullptr, &over) == 0 &&
                  E3DSetTextureToDispObj(-2, over, tex) == 0,
              "an untouched target shown by a sprite");
        E3DBeginScene(swapChain, 0, -1);
        E3DBeginSprite();
        E3DRenderSprite(sprite, 1, 1, {37, 51, 0});
        E3DRenderSprite(over, 1, 1, {37, 51, 0});
        E3DEndSprite();
        E3DEndScene();
        const std::string shot = dir + "/untouched" + std::to_string(u.format) + ".png";
        check(E3DSaveScreenshot(shot.c_str()) == 0, "screenshot of the untouched target");
        finishFrame(swapChain);
        const int d = worstDifference(shot, u.coversPicture ? std::vector<int>(size_t(800) * 600 * 3, 0) : expected(37, 51));
        std::printf("untouched target, format %d: largest difference %d\n", u.format, d);
        check(d <= 1, u.what);
        E3DDestroySprite(over);
        E3DDestroyRenderTargetTexture(scene, tex);
    }

    // Long unshown, the picture lets go of its texture; shown again, it is made anew from the file.
    for (int f = 0; f < 400; ++f) {
        E3DBeginScene(swapChain, 0, -1);
        E3DEndScene();
        E3DPresent(swapChain);
        while (platformPeekMessage()) {
        }
    }
    E3DBeginScene(swapChain, 0, -1);
    E3DBeginSprite();
    check(E3DRenderSprite(sprite, 1, 1, {37, 51, 0}) == 0, "the long unshown sprite draws");
    E3DEndSprite();
    E3DEndScene();
    const std::string again = dir + "/again.png";
    check(E3DSaveScreenshot(again.c_str()) == 0, "screenshot 3");
    finishFrame(swapChain);
    const int d3 = worstDifference(again, expected(37, 51));
    std::printf("shown again: largest difference %d\n", d3);
    check(d3 <= 1, "the picture made again from its file is the one first loaded");

    E3DBye();
    platformShutdown();
    std::printf("engine2d_draw: %d failure(s)\n", g_failures);
    return g_failures ? 1 : 0;
}
