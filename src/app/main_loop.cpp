// The message loop: window events first; whenever none is waiting, one scene frame.
#include "app/app.h"
#include "app/shared_assets.h"
#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/platform.h"
#include "menus/menus.h"

namespace {

void shutDown() {
    platformPadEnd();
    E3DBye();
    platformShutdown();
}

}  // namespace

int mainLoopStep() {
    if (platformPeekMessage()) return 0;
    // Closing the window quits at once when nothing would be lost, else asks first.
    if (platformTakeCloseAsk()) askBeforeQuitting();
    if (dispatchScene() != 0) platformCloseWindow();
    return 1;
}

int runGame() { return runGameOn(nullptr, 0); }

int runGameOn(const char* exePath, int frames) {
    // A start that fails has said why (a message box or a line on standard error); the exit
    // status tells a launcher or a script that the game did not run.
    if (!startUp(exePath)) {
        shutDown();
        return 1;
    }
    // Everything the scenes share, then the save file; without them the game cannot run.
    if (loadSharedAssets() != 0) {
        shutDown();
        return 1;
    }
    int ran = 0;
    while (!platformQuitReceived()) {
        ran += mainLoopStep();
        if (frames > 0 && ran >= frames) platformCloseWindow();
    }
    shutDown();
    return 0;
}
