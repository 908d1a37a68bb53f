// The game's own start on the build's data folder and config.ini, for the race's windowed checks
// and benchmarks: window (or the headless engine), folders, configuration, fonts, catalog and the
// shared assets; then a race set up through scene 100.
#pragma once

#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/config.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "race/race.h"
#include "race_org/race_org.h"

namespace racestart {

inline void pump() {
    while (platformPeekMessage()) {
    }
}

// Returns 0 when the game is ready for a race. buildDir holds zk, config.ini and data/.
inline int startGame(const std::string& buildDir, bool headless) {
    static PlatformWindow window = nullptr;
    if (setMediaDirFromPath((buildDir + "/zk").c_str()) != 0) return 1;
    if (readConfig() != 1) return 2;
    if (headless) {
        E3DUseHeadless(1);
        if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &game.swapChain) != 0) return 3;
    } else {
        if (platformCreateWindow(WINDOW_CAPTION, 800, 600, &window) != 0) return 4;
        if (E3DInit(nullptr, window, 0, 32, 0, 1, 1, 1, 0, &game.swapChain) != 0) return 3;
    }
    if (createFonts() != 0) return 5;
    fillCatalog();
    E3DSetProjection(10.0f, 60000.0f, 60.0f);
    // The loader stops at the first picture it cannot read, leaving the rest (pictures, showrooms,
    // sounds) unloaded; a benchmark going on from there would time and weigh a game that is not the
    // one players start, so an incomplete data folder stops the start here.
    if (loadSharedAssets() != 0) {
        std::fprintf(stderr, "race start: the shared assets are incomplete\n");
        return 6;
    }
    return 0;
}

// Sets a race up through the dispatcher from a fixed seed, so that a check sees the same weather
// and the same field on every run. 0 when it is ready to run.
inline int setUpRaceScene(int raceMode, int course, unsigned seed = 1) {
    nextRaceSeed.fixed = 1;
    nextRaceSeed.seed = seed;
    game.raceMode = raceMode;
    game.courseNumber = course;
    game.sceneCode = SCENE_RACE_SET_UP;
    dispatchScene();
    return race.setUpFailed == 0 && game.sceneCode == SCENE_RACE ? 0 : 1;
}

}  // namespace racestart
