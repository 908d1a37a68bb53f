// Every garage scene in the real window on the built data folder, run through the dispatcher with
// the game's own shared assets and keys fed as a player's: a screenshot of each, checked for being
// a drawn scene, the selections' fade from black, the paint shop's colour on the body, and the
// engine's live objects back where they started after each visit.
// Arguments: the data folder and a folder for the pictures. Exit code 0 when every check holds.
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "scene_window.h"
#include "support/scene_entry.h"
#include "shots.h"
#include "cli_args.h"

namespace {

using namespace scenewindow;
using namespace shots;

std::string g_out;

void tap(int key) {
    E3DFeedKey(key, 1);
    frame();
    E3DFeedKey(key, 0);
    frame();
}

int live() {
    int n = 0;
    E3DGetLiveObjectCount(&n);
    return n;
}

std::string shoot(const std::string& name) {
    const std::string path = g_out + "/" + name + ".png";
    if (E3DSaveScreenshot(path.c_str()) != 0) check(false, "screenshot " + name);
    return path;
}

double meanBrightness(const std::string& path) {
    Picture p;
    if (!load(path, p)) return -1;
    double sum = 0;
    for (int i = 0; i < p.w * p.h * 3; ++i) sum += p.px[i];
    return sum / (p.w * p.h * 3);
}

// Where two pictures of the turning car differ (the car stands in the same place in both, right
// of the colour controls), the mean of red minus blue in each: the body's paint.
bool paintDifference(const std::string& a, const std::string& b, double* redMinusBlueA, double* redMinusBlueB,
                     int* pixels) {
    Picture pa, pb;
    if (!load(a, pa) || !load(b, pb) || pa.w != pb.w || pa.h != pb.h) return false;
    double da = 0, db = 0;
    int n = 0;
    for (int y = 240; y < 480; ++y)
        for (int x = 300; x < 560; ++x) {
            const unsigned char* p = pa.px + (y * pa.w + x) * 3;
            const unsigned char* q = pb.px + (y * pb.w + x) * 3;
            if (std::abs(p[0] - q[0]) + std::abs(p[2] - q[2]) < 40) continue;
            da += p[0] - p[2];
            db += q[0] - q[2];
            ++n;
        }
    *pixels = n;
    *redMinusBlueA = n ? da / n : 0;
    *redMinusBlueB = n ? db / n : 0;
    return true;
}

void sceneShot(const std::string& name, const std::string& what) {
    const std::string path = shoot(name);
    std::string why;
    const bool ok = fileLooksLikeScene(path, why);
    check(ok, what + " (" + why + ")");
}

void visitSelection(int scene, const char* name, int start) {
    enterScene(scene);
    frame();
    const std::string first = shoot(std::string(name) + "_frame1");
    check(meanBrightness(first) < 8, std::string(name) + ": frame 1 is still black under the fade");
    runTo(170);
    tap(VK_DOWN);
    tap(VK_DOWN);
    runTo(200);
    sceneShot(name, std::string(name) + ": third choice on the turning display, rows and header");
    tap(VK_BACK);
    tap(VK_RETURN);
    check(game.sceneCode == SCENE_TITLE, std::string(name) + ": back to the title");
    check(live() == start, std::string(name) + ": every object freed");
}

void visitShop(int start) {
    enterScene(SCENE_PARTS_SHOP);
    runTo(30);
    tap(VK_DOWN);  // a candidate body
    tap(VK_RIGHT);  // engines: candidate bars
    runTo(80);
    sceneShot("parts_shop", "parts shop: engines with the candidate bar, the candidate body");
    tap(VK_BACK);
    check(game.sceneCode == SCENE_MAIN_MENU && live() == start, "parts shop: left with every object freed");
}

void visitCustomize(int start) {
    enterScene(SCENE_CUSTOMIZE);
    runTo(80);
    sceneShot("customize", "customize: the owned body and its stat bars");
    tap(VK_BACK);
    check(game.sceneCode == SCENE_MAIN_MENU && live() == start, "customize: left with every object freed");
}

std::string visitPaint(const char* name, int r, int g, int b, int start) {
    PlayerProgress& p = game.progress;
    p.paintType[p.currentCar] = 0;
    p.paintRed[p.currentCar] = r;
    p.paintGreen[p.currentCar] = g;
    p.paintBlue[p.currentCar] = b;
    enterScene(SCENE_PAINT_SHOP);
    runTo(60);
    sceneShot(name, std::string(name) + ": the paint shop");
    tap(VK_BACK);
    check(game.sceneCode == SCENE_MAIN_MENU && live() == start, std::string(name) + ": left with every object freed");
    return g_out + "/" + name + ".png";
}

}  // namespace

int main(int argc, char** argv) {
    Cli cli{"garage_scenes", "The five garage scenes in the real window, screenshots checked.",
            "DATA_DIR OUT_DIR", nullptr, 0, 2, 2};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    // No options: the arguments are the operands, argv[1] on.
    if (const int rc = scenewindow::open(argv[1], argv[2], g_out)) return rc;
    game.progress.currentCar = 1;
    game.progress.ownedCars[1] = 1;
    game.progress.gold = 5000;
    const int start = live();

    visitSelection(SCENE_BODY_SELECTION, "body_selection", start);
    visitSelection(SCENE_FREE_RUN_CARS, "preset_selection", start);
    game.progress.currentCar = 1;  // the selections' choices leave other bodies current
    visitShop(start);
    visitCustomize(start);
    const std::string red = visitPaint("paint_shop_red", 230, 30, 30, start);
    const std::string blue = visitPaint("paint_shop_blue", 30, 30, 230, start);
    double redShot = 0, blueShot = 0;
    int pixels = 0;
    const bool compared = paintDifference(red, blue, &redShot, &blueShot, &pixels);
    char buf[160];
    std::snprintf(buf, sizeof buf, "paint shop: the body shows its paint (%d pixels differ; red minus blue %.0f and %.0f)",
                  pixels, redShot, blueShot);
    check(compared && pixels > 2000 && redShot > 40 && blueShot < -40, buf);

    E3DBye();
    platformShutdown();
    std::printf("%s\n", failures ? "FAILED" : "all garage scenes ok");
    return failures ? 1 : 0;
}
