// Entering a game scene as the scene before it would, for the tests, benchmarks and windowed
// programs that visit scenes directly instead of through the menus.
#pragma once

#include "data/game_state.h"

// The scene's frames count from 0, the menu cursor on cursor, no sub-item, no question open.
inline void enterScene(int scene, int cursor = 1) {
    game.sceneCode = scene;
    game.sceneFrames = 0;
    game.menuCursor = cursor;
    game.menuSubCursor = 0;
    game.menuConfirm = 0;
}
