// Keyboard and gamepad into the key arrays, once per frame before the scene runs.
#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/pad_layout.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/platform.h"

namespace {

// The player's race car has crossed the line for the last time (the computer drives it now).
bool playerCarFinished() {
    return game.playerCar >= 0 && game.playerCar < MAX_RACE_CARS && raceCars[game.playerCar].finished == 1;
}

}  // namespace

int readInput() {
    E3DGetKeyboardState(game.keyState);
    E3DGetKeyboardCnt(game.keyCount);
    // Pads come and go while the game runs: the count is taken anew every frame.
    game.joypadCount = platformPadCount();
    if (game.joypadCount == 0 || game.progress.useGamepad != 1) return 1;

    const int pad = platformPadState(1);
    const bool inRace = game.sceneCode == SCENE_RACE, watching = game.sceneCode == SCENE_REPLAY;
    int masks[PAD_BUTTON_SLOTS];  // unassigned slots act on the standard layout's buttons
    for (int slot = 0; slot < PAD_BUTTON_SLOTS; ++slot) masks[slot] = padSlotMask(game.progress, slot);
    auto held = [pad](int mask) { return (pad & mask) != 0; };
    auto mapOnto = [](int mask, int key) {
        game.keyState[key] = 1;
        if (mask & game.padPrevious) game.keyCount[key] = 3;
    };

    if (held(masks[0])) {
        if (!inRace || game.progress.gpRound == GP_ENDING_RUN) mapOnto(masks[0], VK_RETURN);
        if (inRace) {
            mapOnto(masks[0], VK_C);
            if (playerCarFinished()) mapOnto(masks[0], VK_RETURN);
        }
    }
    if (held(masks[1])) mapOnto(masks[1], inRace ? VK_X : VK_BACK);
    if (game.classSelectNotice <= 0) {
        if (held(masks[2])) mapOnto(masks[2], VK_LEFT);
        if (held(masks[3])) mapOnto(masks[3], VK_RIGHT);
        if (!inRace) {
            if (held(masks[4])) mapOnto(masks[4], VK_UP);
            if (held(masks[5])) mapOnto(masks[5], VK_DOWN);
        }
        if (watching) {
            // Watching a replay the shift buttons step one frame on and back, the pause button
            // pauses; the cursor buttons jump and change the speed, cancel leaves, as the keys do.
            if (held(masks[6])) mapOnto(masks[6], VK_PERIOD);
            if (held(masks[7])) mapOnto(masks[7], VK_COMMA);
            if (held(masks[8])) mapOnto(masks[8], VK_SPACE);
        } else {
            // Shift buttons: a fresh press reads as the first frame even when the key was held.
            if (held(masks[6])) {
                game.keyCount[VK_UP] = 1;
                mapOnto(masks[6], VK_UP);
            }
            if (held(masks[7])) {
                game.keyCount[VK_DOWN] = 1;
                mapOnto(masks[7], VK_DOWN);
            }
            if (held(masks[8])) mapOnto(masks[8], VK_P);
        }
    }
    game.padPrevious = pad;
    return 1;
}
