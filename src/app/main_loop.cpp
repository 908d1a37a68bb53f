// The message loop: window events first; whenever none is waiting, one scene frame.
#include "app/app.h"
#include "app/shared_assets.h"
#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/platform.h"

namespace {

void shutDown() {
    platformPadEnd();
    E3DBye();
    platformShutdown();
}

}  // namespace

int runGame() {
    if (!startUp()) {
        shutDown();
        return 0;
    }
    // Everything the scenes share, then the save file; without them the game cannot run.
    if (loadSharedAssets() != 0) {
        shutDown();
        return 0;
    }
    while (!platformQuitReceived()) {
        if (platformPeekMessage()) continue;
        if (dispatchScene() != 0) platformCloseWindow();
    }
    shutDown();
    return 0;
}
