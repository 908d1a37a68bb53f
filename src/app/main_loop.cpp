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

void mainLoopStep() {
    if (platformPeekMessage()) return;
    // Closing the window quits at once when nothing would be lost, else asks first.
    if (platformTakeCloseAsk()) askBeforeQuitting();
    if (dispatchScene() != 0) platformCloseWindow();
}

int runGame() {
    // A start that fails has said why (a message box or a line on standard error); the exit
    // status tells a launcher or a script that the game did not run.
    if (!startUp()) {
        shutDown();
        return 1;
    }
    // Everything the scenes share, then the save file; without them the game cannot run.
    if (loadSharedAssets() != 0) {
        shutDown();
        return 1;
    }
    while (!platformQuitReceived()) mainLoopStep();
    shutDown();
    return 0;
}
