// One frame of the race scene, in its fixed order: clock and sound, countdown, developer and view
// keys, freeze toggle, the simulation of every car with car-to-car contact, the camera, the race
// rules, the telemetry line, the 3D passes, the sprite pass with its overlays, the text layer,
// present and pacing, and leaving the race when the rules asked for it in this frame.
#include "data/game_state.h"
#include "data/codes.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race/ghost.h"
#include "race/race.h"
#include "race/race_draw.h"
#include "race/race_flow.h"
#include "race/replay.h"
#include "race/replay_files.h"

using namespace racedraw;

namespace {

void tuneHdr(int raiseKey, int lowerKey, float* value) {
    if (keyHeld(raiseKey, AT_ONCE)) *value += 0.01f;
    if (keyHeld(lowerKey, AT_ONCE)) *value -= 0.01f;
}

int placeOf(int car) {
    if (car < 0 || car >= MAX_RACE_CARS) return 1;
    return raceCars[car].place;
}

// Views the car at the 0-based place p (kept inside the field).
void viewPlaceAt(int p) {
    const int last = (game.carCount < MAX_RACE_CARS ? game.carCount : MAX_RACE_CARS) - 1;
    if (p > last) p = last;
    if (p < 0) p = 0;
    race.viewPlace = p;
    const int car = race.rankToCar[p];
    if (car >= 0 && car < MAX_RACE_CARS) race.viewCar = car;
}

// P freezes and thaws the simulation when the pad is not in use (with the pad, P is the pause key).
// While the pause menu is open P belongs to the menu, which it closes (the race rules do that): a
// thaw here would let the race run under the menu.
void freezeToggle() {
    if (game.progress.useGamepad == 0 && race.pauseMenuOpen == 0 && keyPressed(VK_P, AT_ONCE))
        race.simFrozen = race.simFrozen ? 0 : 1;
}

// On the result screen S keeps the race's replay under a name with the date, and R leaves the race
// as Enter does to watch it.
void replayKeepKey() {
    const RaceCar& p = raceCars[game.playerCar >= 0 && game.playerCar < MAX_RACE_CARS ? game.playerCar : 0];
    if (p.finished != 1 || game.sceneFrames < RESULT_TEXT_FRAME || !replaySession.recording) return;
    if (keyPressed(VK_S, AT_ONCE)) keepRaceReplay();
    if (keyPressed(VK_R, AT_ONCE)) {
        replayKeeping.watchAfter = 1;
        game.menuCursor = 1;
        game.menuSubCursor = LEAVE_RACE;
    }
}

}  // namespace

void raceCameraKeys() {
    for (int k = 1; k <= 5; ++k)
        if (keyHeld(VK_0 + k, AT_ONCE)) race.cameraMode = k - 1;
}

void raceViewKeys() {
    float* hdr = courseData.display.hdrParams;
    tuneHdr(VK_Y, VK_U, &hdr[0]);
    tuneHdr(VK_H, VK_J, &hdr[1]);
    tuneHdr(VK_N, VK_M, &hdr[2]);
    if (keyHeld(VK_O, AT_ONCE) && race.viewCar >= 0 && race.viewCar < MAX_RACE_CARS)
        raceCars[race.viewCar].aiMistake = 1;
    raceCameraKeys();
    if (keyHeld(VK_0, AT_ONCE)) race.countdown = 3.2f;
    if (keyPressed(VK_W, AT_ONCE)) {
        // One place ahead; the leader stays viewed.
        const int place = placeOf(race.viewCar);
        viewPlaceAt(place - 1 > 0 ? place - 2 : place - 1);
    }
    if (keyPressed(VK_Q, AT_ONCE)) {
        // One place behind; the last car stays viewed.
        const int place = placeOf(race.viewCar);
        viewPlaceAt(place - 1 < game.carCount - 1 ? place : place - 1);
    }
}

void raceDecidingSteps() {
    raceInputStep();
    countdownStep();
    raceViewKeys();
    freezeToggle();
    if (race.simFrozen == 0) {
        simulationFrame();
        ghostSimulatedFrame();
    }
}

int raceFrameToPresent() {
    race.raceFrame += 1;
    E3DSet3DSoundListenerMovement(-1);
    E3DUpdateSound();

    raceDecidingSteps();
    // The camera follows the cars as the simulation left them; a camera the rules choose (the
    // result cameras) shows from the next frame.
    raceCameraStep();
    raceRulesStep();
    replayKeepKey();
    writeRaceTelemetry();
    return drawRaceFrame(nullptr);
}

int drawRaceFrame(int (*moreText)()) {
    if (renderRaceScene()) return 1;

    int hdrRan = 0;
    if (renderRaceHdr(&hdrRan)) return 1;
    // The scene picture, opaque and of the screen's size, is laid over the whole screen first:
    // clearing the screen before it would be work thrown away.
    const PostTargets& t = raceObjects.post;
    if (E3DBeginScene(game.swapChain, t.sceneSprite > 0 ? 1 : 0, -1) != 0) return 1;
    E3DBeginSprite();
    if (t.sceneSprite > 0) E3DRenderSprite(t.sceneSprite, 1.0f, 1.0f, E3DVec3{0.0f, 0.0f, 0.5f});
    if (hdrRan && t.hdrSprite > 0) E3DRenderSprite(t.hdrSprite, 1.0f, 1.0f, E3DVec3{0.0f, 0.0f, 0.0f});
    drawRaceOverlays();
    E3DEndSprite();
    if (drawRaceText()) return 1;
    if (moreText && moreText()) return 1;
    E3DEndScene();
    return E3DPresent(game.swapChain) != 0 ? 1 : 0;
}

int raceSceneFrame() {
    if (raceFrameToPresent()) return 1;
    if (E3DWaitbyFPS(60, &game.measuredFps) != 0) return 1;
    leaveRaceIfAsked();
    return 0;
}
