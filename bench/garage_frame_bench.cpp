// Frame cost of the garage scenes on the built data folder, headless (no GL: the game's side and
// the engine core), pacing off: each scene's ordinary frame, and the paint shop's frame while a
// colour key is held, which rebuilds the display car (model and body texture) every frame.
// Argument: the data folder (default build/data).
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "cli_args.h"
#include "support/scene_entry.h"

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

void runTo(int frames) {
    while (game.sceneFrames < frames) dispatchScene();
}

void tap(int key) {
    E3DFeedKey(key, 1);
    dispatchScene();
    E3DFeedKey(key, 0);
    int scratch[256];
    E3DGetKeyboardState(scratch);
}

// Mean and worst time of n frames of the scene as it stands.
void timeFrames(const char* what, int n) {
    double total = 0, worst = 0;
    for (int i = 0; i < n; ++i) {
        const double t0 = nowMs();
        dispatchScene();
        const double dt = nowMs() - t0;
        total += dt;
        if (dt > worst) worst = dt;
    }
    std::printf("%-44s %8.3f ms mean %8.3f ms max (%d frames)\n", what, total / n, worst, n);
}

}  // namespace

int main(int argc, char** argv) {
    char data[PATH_MAX];
    Cli cli{"garage_frame_bench", "Frame cost of the garage scenes, headless.", "[DATA_DIR]", nullptr, 0, 0, 1};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (!realpath(cli.operandCount > 0 ? cli.operand[0] : "build/data", data)) {
        std::fprintf(stderr, "no data folder\n");
        return 1;
    }
    char tmp[] = "/tmp/zk_garage_bench_XXXXXX";
    if (!mkdtemp(tmp) || chdir(tmp) != 0) return 1;  // no save file: a new game
    // The game's save and settings folders in it too, never in the account's own home.
    setenv("XDG_DATA_HOME", tmp, 1);
    setenv("XDG_CONFIG_HOME", tmp, 1);
    E3DUseHeadless(1);
    if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &game.swapChain) != 0 || createFonts() != 0) return 1;
    fillCatalog();
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s/", data);
    game.bgmVolume = game.effectVolume = game.squealVolume = game.crashVolume = game.engineVolume = 0.5;
    if (loadSharedAssets() != 0) return 1;
    game.progress.currentCar = 1;
    game.progress.ownedCars[1] = game.progress.ownedCars[2] = 1;
    game.progress.gold = 100000;
    int liveAtStart = 0;
    E3DGetLiveObjectCount(&liveAtStart);

    const struct {
        int scene, warm;
        const char* name;
    } scenes[] = {{SCENE_PARTS_SHOP, 30, "parts shop (601)"},
                  {SCENE_CUSTOMIZE, 30, "customize (501)"},
                  {SCENE_PAINT_SHOP, 30, "paint shop (701)"},
                  {SCENE_BODY_SELECTION, 150, "body selection (10001), after the fade"},
                  {SCENE_FREE_RUN_CARS, 150, "preset selection (20001), after the fade"}};
    for (const auto& s : scenes) {
        enterScene(s.scene);
        const double t0 = nowMs();
        dispatchScene();  // the set-up frame loads the display car
        std::printf("%-44s %8.3f ms\n", (std::string(s.name) + ": set-up frame").c_str(), nowMs() - t0);
        runTo(s.warm);
        timeFrames(s.name, 300);
        tap(VK_BACK);
        if (game.sceneCode == s.scene) tap(VK_RETURN);  // the selections ask first
    }

    enterScene(SCENE_PAINT_SHOP);
    runTo(25);
    tap(VK_DOWN);  // the red row
    E3DFeedKey(VK_LEFT, 1);  // from white down: the red channel changes on every frame
    timeFrames("paint shop, Left held (rebuild every frame)", 250);
    E3DFeedKey(VK_LEFT, 0);
    tap(VK_BACK);

    enterScene(SCENE_CUSTOMIZE);
    runTo(25);
    double total = 0;
    for (int i = 0; i < 50; ++i) {
        tap(i % 2 ? VK_UP : VK_DOWN);
        const double t0 = nowMs();
        tap(VK_RETURN);  // equip the body under the cursor: the car is rebuilt
        total += nowMs() - t0;
    }
    std::printf("%-44s %8.3f ms mean (50 swaps)\n", "customize, body swap frame", total / 50);
    int live = 0;
    tap(VK_BACK);
    E3DGetLiveObjectCount(&live);
    std::printf("live engine objects: %d before the first scene, %d after the last\n", liveAtStart, live);
    E3DBye();
    return 0;
}
