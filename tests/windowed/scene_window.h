// The game's scenes in the real window on a built data folder, for the windowed programs that
// visit screens through the dispatcher: the start-up they share and the frame they run.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/platform.h"

namespace scenewindow {

// Window, engine, fonts, catalog and the shared assets of the data folder dataArg, every volume
// at half. The paths are made absolute first, as the working folder becomes the pictures' folder
// outArg (returned in out; no save file there: a new game). Returns 0, 2 when a folder is not
// there, 1 when the game cannot start.
inline int open(const char* dataArg, const char* outArg, std::string& out) {
    char data[PATH_MAX], outDir[PATH_MAX];
    if (!realpath(dataArg, data) || !realpath(outArg, outDir)) return 2;
    out = outDir;
    if (chdir(outDir) != 0) return 2;
    PlatformWindow window = nullptr;
    if (platformCreateWindow(WINDOW_CAPTION, 800, 600, &window) != 0) return 1;
    if (E3DInit(nullptr, window, 0, 32, 0, 1, 1, 1, 0, &game.swapChain) != 0) return 1;
    if (createFonts() != 0) return 1;
    fillCatalog();
    E3DSetProjection(10.0f, 60000.0f, 60.0f);
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s/", data);
    game.bgmVolume = game.effectVolume = game.squealVolume = game.crashVolume = game.engineVolume = 0.5;
    if (loadSharedAssets() != 0) {
        std::printf("FAILED: the shared assets do not load\n");
        return 1;
    }
    return 0;
}

// One dispatcher frame, then the window's pending messages.
inline void frame() {
    dispatchScene();
    while (platformPeekMessage()) {
    }
}

// Frames until the scene has run sceneFrames of its own (2000 at the most).
inline void runTo(int sceneFrames) {
    for (int i = 0; i < 2000 && game.sceneFrames < sceneFrames; ++i) frame();
}

}  // namespace scenewindow
