// Overlays of the sprite pass, the pause menu with retiring, the finish and result sequence, the
// ending run's veil and cameras, and leaving the race to the teardown and the next scene.
#include "race/race_flow.h"

#include <cmath>

#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race/race.h"
#include "race/race_draw.h"
#include "race_org/race_org.h"

using namespace racedraw;

namespace {

constexpr int ROAD_SURFACE = 4;  // "r2" in SURFACE_MATERIAL_NAMES: the dry road the rain is not seen on

bool endingRun() { return game.progress.gpRound == GP_ENDING_RUN; }

RaceCar& player() { return raceCars[game.playerCar >= 0 && game.playerCar < MAX_RACE_CARS ? game.playerCar : 0]; }

const RaceCar& viewed() { return raceCars[race.viewCar >= 0 && race.viewCar < MAX_RACE_CARS ? race.viewCar : 0]; }

void updateHudVisibility() {
    if (player().finished != 1) race.hudVisible = 1;
    if (race.cameraMode == 4) race.hudVisible = 0;
    if (race.raceStarted == 0 && race.countdown >= 4.0f) race.hudVisible = 0;
    if (endingRun()) race.hudVisible = 0;
}

void closePauseMenu() {
    race.simFrozen = 0;
    race.pauseMenuOpen = 0;
}

void pauseKeys() {
    const bool pad = game.progress.useGamepad == 1;
    if (keyJustPressed(pad ? 'P' : VK_ESCAPE)) {
        if (race.simFrozen) {
            closePauseMenu();
        } else {
            race.simFrozen = 1;
            race.pauseMenuOpen = 1;
        }
    }
    if (race.pauseMenuOpen == 1) {
        if (keyJustPressed(VK_BACK) || (pad && keyJustPressed('X'))) {
            closePauseMenu();
        } else if (!endingRun() && player().finished != 1 &&
                   (keyJustPressed(VK_RETURN) || (pad && keyJustPressed('C')))) {
            // Once the player has finished, the result stands: the pause menu no longer retires.
            retirePlayer();
        }
    }
    // The ending run is left with Enter once its credits have run.
    if (endingRun() && keyJustPressed(VK_RETURN) && race.raceStarted == 1 && race.raceFrame > 3240) {
        game.menuCursor = 1;
        game.menuSubCursor = LEAVE_RACE;
        game.raceMode = 10001;
        game.sceneCode = 1;
    }
}

// After 300 frames the camera alternates between the wide course camera and the side camera,
// 600 frames each.
int alternatingCamera(int frames) { return (frames / 600) % 2 == 0 ? 3 : 2; }

void finishSequence() {
    RaceCar& p = player();
    game.sceneFrames += 1;
    p.driverKind = 1;  // the computer drives the car on
    const int f = game.sceneFrames;
    if (f < 300) {
        drawSprite(game.assets.finish, 200.0f, 200.0f, 1.0f, 1.0f, f < 26 ? 10 * f : 255);
    } else {
        race.cameraMode = alternatingCamera(f);
        race.prizeAward = p.finalPlace >= 1 && p.finalPlace <= 3 ? game.racePrize[p.finalPlace - 1] : 0;
    }
    if (f >= 301 && keyJustPressed(VK_RETURN)) {
        game.sceneFrames = 0;
        game.menuCursor = 1;
        game.menuSubCursor = LEAVE_RACE;
    }
    if (f >= 300) {
        const int alpha = f - 300 < 26 ? 10 * (f - 300) : 255;
        if (game.raceMode == 10)
            drawSprite(raceObjects.hud.hudBaseMin, 0.0f, 0.0f, 1.0f, 1.0f, alpha);
        else {
            drawSprite(game.assets.result, 0.0f, 0.0f, 1.0f, 1.0f, alpha);
            drawResultTimeBands(alpha);
        }
    }
}

void startLights() {
    const float cd = race.countdown;
    const int* count = raceObjects.hud.count;
    int stage = 0;
    float beepAbove = 0.0f;
    if (cd > 2.0f && cd < 3.0f) {
        stage = 3;
        beepAbove = 2.5f;
    } else if (cd > 1.0f && cd <= 2.0f) {
        stage = 2;
        beepAbove = 1.5f;
    } else if (cd > 0.0f && cd <= 1.0f) {
        stage = 1;
        beepAbove = 0.5f;
    }
    if (stage) {
        drawSprite(count[stage], 272.0f, 172.0f);
        // Started on every frame of the stage's first half: a beep still playing goes on.
        if (cd > beepAbove) E3DPlaySound(game.assets.sig1, 0, 0, 0);
    }
    // "GO" until the last car of the field has crossed the start line.
    const int last = (game.carCount < MAX_RACE_CARS ? game.carCount : MAX_RACE_CARS) - 1;
    const int lastCar = last >= 0 ? race.rankToCar[last] : 0;
    const bool lastAway = lastCar >= 0 && lastCar < MAX_RACE_CARS && raceCars[lastCar].lapStarted != 0;
    if (cd > -4.0f && cd <= 0.0f && !lastAway) drawSprite(count[0], 272.0f, 172.0f);
}

void rainOverlay() {
    if (race.rainFrames <= 0) return;
    if (viewed().groundMaterial == raceObjects.surfaceMaterials[ROAD_SURFACE]) return;
    if (race.rainScroll > 600) race.rainScroll = 30;
    race.rainScroll += 30;
    const int alpha = int(std::lround(race.rainFrames * 35.0 / 600.0));
    drawSprite(game.assets.rain, 0.0f, float(race.rainScroll), 1.0f, 1.0f, alpha);
    drawSprite(game.assets.rain, 0.0f, float(race.rainScroll - 600), 1.0f, 1.0f, alpha);
}

void endingRunVeil() {
    drawSprite(game.assets.black, 0.0f, 0.0f, 1.0f, 1.0f, 150);
    game.sceneFrames += 1;
    race.cameraMode = alternatingCamera(game.sceneFrames);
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
    race.playerRetired = 1;
    game.sceneFrames = 0;
    game.menuCursor = 1;
    game.menuSubCursor = LEAVE_RACE;
}

void drawRaceOverlays() {
    updateHudVisibility();
    if (race.raceStarted == 0 && race.raceFrame < 26)
        drawSprite(game.assets.black, 0.0f, 0.0f, 1.0f, 1.0f, 255 - 10 * race.raceFrame);
    pauseKeys();
    if (player().finished == 1) {
        finishSequence();
    } else {
        if (race.hudVisible == 1) drawGaugeHud();
        if (!endingRun()) startLights();
    }
    if (viewed().reverseFrames > 60) drawSprite(game.assets.reverse, 272.0f, 172.0f);
    rainOverlay();
    if (endingRun()) endingRunVeil();
    if (race.pauseMenuOpen == 1) drawSprite(game.assets.pauseMenu, 0.0f, 0.0f);
}

void leaveRaceIfAsked() {
    if (game.menuSubCursor != LEAVE_RACE) return;
    game.menuSubCursor = 0;
    game.sceneCode = game.raceMode == 3 ? 999 : 1;
    if (game.raceMode == 10001) game.progress.gpRound = 0;
    game.sceneFrames = 0;
    tearDownRace();
    if (game.raceMode == 100) {
        game.sceneFrames = 0;
        game.menuCursor = 1;
        game.menuSubCursor = 0;
        game.sceneCode = 20001;
    }
}
