// The message loop: window events first; whenever none is waiting, one scene frame.
#include "app/app.h"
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
    // The shared assets and the save file are loaded here once their loader exists
    // (loadSharedAssets); a failure there ends the program with code 0.
    while (!platformQuitReceived()) {
        if (platformPeekMessage()) continue;
        if (dispatchScene() != 0) platformCloseWindow();
    }
    shutDown();
    return 0;
}
