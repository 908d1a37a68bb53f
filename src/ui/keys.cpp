/*
 * Answers key queries from the state and hold counts in game, with an optional wait after a scene
 * opens.
 */
#include "ui/ui.h"

#include "data/game_state.h"

namespace ui {

namespace {

bool waited(int delay) { return delay <= AT_ONCE || game.sceneFrames > delay; }

}  // namespace

bool keyPressed(int key, int delay) {
    // A count of 2 or more is a hold.
    return waited(delay) && game.keyState[key & 255] == 1 && game.keyCount[key & 255] < 2;
}

bool keyHeld(int key, int delay) { return waited(delay) && game.keyState[key & 255] == 1; }

int keyHeldFrames(int key) { return game.keyState[key & 255] == 1 ? game.keyCount[key & 255] : 0; }

}  // namespace ui
