// The race rules, run once per frame after the simulation and before anything is drawn, the same
// in the race scene and in races run without a window: the running order, what the HUD shows,
// the body's pitch animation, the pause menu and retiring, the finish sequence (the computer
// takes over the player's car, the prize is decided, the result cameras, Enter leaves), the
// ending run's cameras, and leaving the race at the end of the frame.
#include "race/race_flow.h"

#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "race/ghost.h"
#include "race/race.h"
#include "race/race_draw.h"
#include "race/replay_files.h"
#include "race_org/race_org.h"

using namespace racedraw;

namespace {

bool endingRun() { return game.progress.gpRound == GP_ENDING_RUN; }

int fieldSize() { return game.carCount < MAX_RACE_CARS ? (game.carCount < 0 ? 0 : game.carCount) : MAX_RACE_CARS; }

RaceCar& player() { return raceCars[game.playerCar >= 0 && game.playerCar < MAX_RACE_CARS ? game.playerCar : 0]; }

void updateHudVisibility() {
    if (player().finished != 1) race.hudVisible = 1;
    if (race.cameraMode == 4) race.hudVisible = 0;
    if (race.raceStarted == 0 && race.countdown >= 4.0f) race.hudVisible = 0;
    if (endingRun()) race.hudVisible = 0;
}

// The visual pitch of the body from the car's acceleration, settling back towards level; none at a
// standstill (below 1 km/h).
void animatePitch(RaceCar& c) {
    float p = (c.accel * 0.1f + c.bodyPitchAnim) * 0.98f;
    if (p > 2.0f) p = 2.0f;
    if (p < -2.0f) p = -2.0f;
    if (c.speed < 0.2777778f && c.speed > -0.2777778f) p = 0.0f;
    c.bodyPitchAnim = p;
}

void closePauseMenu() {
    race.simFrozen = 0;
    race.pauseMenuOpen = 0;
}

void pauseKeys() {
    const bool pad = game.progress.useGamepad == 1;
    if (keyPressed(pad ? VK_P : VK_ESCAPE, AT_ONCE)) {
        if (race.simFrozen) {
            closePauseMenu();
        } else {
            race.simFrozen = 1;
            race.pauseMenuOpen = 1;
        }
    }
    if (race.pauseMenuOpen == 1) {
        // Backspace resumes; so does the pad's brake button (X), and with the keyboard P, the
        // freeze key, which must not thaw the race under the open menu.
        if (keyPressed(VK_BACK, AT_ONCE) || (pad && keyPressed(VK_X, AT_ONCE)) || (!pad && keyPressed(VK_P, AT_ONCE))) {
            closePauseMenu();
        } else if (!endingRun() && player().finished != 1 &&
                   (keyPressed(VK_RETURN, AT_ONCE) || (pad && keyPressed(VK_C, AT_ONCE)))) {
            // Once the player has finished, the result stands: the pause menu no longer retires.
            retirePlayer();
        }
    }
    // The ending run is left with Enter once its credits have run.
    if (endingRun() && keyPressed(VK_RETURN, AT_ONCE) && race.raceStarted == 1 && race.raceFrame > 3240) {
        game.menuCursor = 1;
        game.menuSubCursor = LEAVE_RACE;
        game.raceMode = MODE_ENDING_RUN_LEFT;
        game.sceneCode = SCENE_MAIN_MENU;
    }
}

// After 300 frames the camera alternates between the wide course camera and the side camera,
// 600 frames each.
int alternatingCamera(int frames) { return (frames / 600) % 2 == 0 ? 3 : 2; }

// The frames after the player's finish (game.sceneFrames counts them): the computer drives the
// car on, the prize of the final place is decided once, the result cameras follow from frame 300
// and Enter leaves from frame 301.
void finishSequence() {
    RaceCar& p = player();
    game.sceneFrames += 1;
    p.driverKind = 1;
    if (!race.prizeDecided) {
        race.prizeAward = p.finalPlace >= 1 && p.finalPlace <= 3 ? game.racePrize[p.finalPlace - 1] : 0;
        race.prizeDecided = 1;
    }
    const int f = game.sceneFrames;
    if (f >= 300) race.cameraMode = alternatingCamera(f);
    // The frame that leaves still shows the result; leaving the race starts the next scene's count.
    if (f >= 301 && keyPressed(VK_RETURN, AT_ONCE)) {
        game.menuCursor = 1;
        game.menuSubCursor = LEAVE_RACE;
    }
}

constexpr int ROAD_SURFACE = 4;  // "r2" in SURFACE_MATERIAL_NAMES: the dry road the rain is not seen on

// The rain picture scrolls down 30 pixels a frame while it is shown.
void scrollRain() {
    if (race.rainFrames <= 0) return;
    const int v = race.viewCar >= 0 && race.viewCar < MAX_RACE_CARS ? race.viewCar : 0;
    if (raceCars[v].groundMaterial == raceObjects.surfaceMaterials[ROAD_SURFACE]) return;
    if (race.rainScroll > 600) race.rainScroll = 30;
    race.rainScroll += 30;
}

}  // namespace

void retirePlayer() {
    RaceCar& p = player();
    closePauseMenu();
    // A lap of 59 minutes beats no record a course can hold; the retirement mark also keeps an
    // empty record from taking it.
    for (int k = 0; k < 10; ++k) p.lapMinutes[k] = 59.0;
    p.finalPlace = 12;
    p.finished = 1;
    race.prizeAward = 0;
    race.prizeDecided = 1;
    race.playerRetired = 1;
    game.sceneFrames = 0;
    game.menuCursor = 1;
    game.menuSubCursor = LEAVE_RACE;
}

void raceRulesStep() {
    sortProgressScores();
    updatePlaces();
    updateHudVisibility();
    if (race.simFrozen == 0)
        for (int i = 0; i < fieldSize(); ++i) animatePitch(raceCars[i]);
    pauseKeys();
    if (player().finished == 1) finishSequence();
    if (endingRun()) {
        game.sceneFrames += 1;
        race.cameraMode = alternatingCamera(game.sceneFrames);
    }
    scrollRain();
}

void leaveRaceIfAsked() {
    if (game.menuSubCursor != LEAVE_RACE) return;
    game.menuSubCursor = 0;
    game.sceneCode = game.raceMode == MODE_GRAND_PRIX ? SCENE_GP_RESULT : SCENE_MAIN_MENU;
    if (game.raceMode == MODE_ENDING_RUN_LEFT) game.progress.gpRound = 0;
    game.sceneFrames = 0;
    saveLastReplay();
    keepGhostLap();
    endGhostRace();
    tearDownRace();
    if (game.raceMode == MODE_FREE_RUN) {
        game.sceneFrames = 0;
        game.menuCursor = 1;
        game.menuSubCursor = 0;
        game.sceneCode = SCENE_FREE_RUN_CARS;
    }
    watchReplayIfAsked();
}
