// Overlays of the sprite pass: the countdown fade-in, the finish and result pictures or the gauge
// HUD and start lights, the reverse warning, the rain, the ending run's veil and the pause menu.
// They only read the race state; the rules behind them run in race_rules.cpp.
#include "race/race_flow.h"

#include <cmath>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race/race.h"
#include "race/race_draw.h"

using namespace racedraw;

namespace {

constexpr int ROAD_SURFACE = 4;  // "r2" in SURFACE_MATERIAL_NAMES: the dry road the rain is not seen on

bool endingRun() { return game.progress.gpRound == GP_ENDING_RUN; }

const RaceCar& player() { return raceCars[game.playerCar >= 0 && game.playerCar < MAX_RACE_CARS ? game.playerCar : 0]; }

const RaceCar& viewed() { return raceCars[race.viewCar >= 0 && race.viewCar < MAX_RACE_CARS ? race.viewCar : 0]; }

// The finish picture fades in over the first frames after the finish and stands until frame 300;
// then the result picture (time attack: the small HUD base) fades in.
void finishPictures() {
    const int f = game.sceneFrames;
    if (f < 300) drawSprite(game.assets.finish, 200.0f, 200.0f, {.alpha = f < 26 ? 10 * f : 255});
    if (f >= 300) {
        const int alpha = f - 300 < 26 ? 10 * (f - 300) : 255;
        if (game.raceMode == MODE_TIME_ATTACK)
            drawSprite(raceObjects.hud.hudBaseMin, 0.0f, 0.0f, {.alpha = alpha});
        else {
            drawSprite(game.assets.result, 0.0f, 0.0f, {.alpha = alpha});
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
    const int alpha = int(std::lround(race.rainFrames * 35.0 / 600.0));
    drawSprite(game.assets.rain, 0.0f, float(race.rainScroll), {.alpha = alpha});
    drawSprite(game.assets.rain, 0.0f, float(race.rainScroll - 600), {.alpha = alpha});
}

}  // namespace

void drawRaceOverlays() {
    if (race.raceStarted == 0 && race.raceFrame < 26)
        drawSprite(game.assets.black, 0.0f, 0.0f, {.alpha = 255 - 10 * race.raceFrame});
    if (player().finished == 1) {
        finishPictures();
    } else {
        if (race.hudVisible == 1) drawGaugeHud();
        if (!endingRun()) startLights();
    }
    if (viewed().reverseFrames > 60) drawSprite(game.assets.reverse, 272.0f, 172.0f);
    rainOverlay();
    if (endingRun()) drawSprite(game.assets.black, 0.0f, 0.0f, {.alpha = 150});
    // The legend names the keys of the input in use: with the pad on, its buttons and P.
    if (race.pauseMenuOpen == 1)
        drawSprite(game.progress.useGamepad == 1 ? game.assets.pauseMenuPad : game.assets.pauseMenu, 0.0f, 0.0f);
}
