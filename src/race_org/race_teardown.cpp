// Race teardown: books the player's result, destroys every engine object of the race and resets
// the race state. abandonRace does the same without booking, after a set-up that stopped part-way.
#include <cstdio>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race_org/car_assembly.h"
#include "race_org/race_definition.h"
#include "race_org/race_lists.h"
#include "race_org/race_setup.h"

namespace {

void destroySprite(int* h) {
    if (*h) E3DDestroySprite(*h);
    *h = 0;
}

void destroyModel(int* h) {
    if (*h) E3DDestroyHandlerSet(*h);
    *h = 0;
}

void destroyTarget(RenderTargetPair* t) {
    if (t->scene || t->texture) E3DDestroyRenderTargetTexture(t->scene, t->texture);
    t->scene = t->texture = 0;
}

void destroyHudSprites() {
    HudSprites& h = raceObjects.hud;
    destroySprite(&h.tako);
    destroySprite(&h.h1);
    for (int& d : h.digits) destroySprite(&d);
    int* rest[] = {&h.fuel1, &h.fuel2, &h.tire1, &h.tire2, &h.carInfo, &h.engineCnd1, &h.engineCnd2,
                   &h.hudBase, &h.hudBaseMin, &h.hudLap};
    for (int* s : rest) destroySprite(s);
    for (int& c : h.count) destroySprite(&c);
}

void destroyCourseObjects() {
    RaceObjects& r = raceObjects;
    destroyModel(&r.trackGround);
    destroyModel(&r.roadGround);
    destroyModel(&r.wallArea);
    destroySprite(&r.mapSprite);
    destroyModel(&r.skyModel);
    if (r.courseLight) E3DDestroyLight(r.courseLight);
    r.courseLight = 0;
    PostTargets& p = r.post;
    if (p.toneMap) E3DDestroyToneMapTexture(p.toneMap);
    p.toneMap = 0;
    RenderTargetPair* targets[] = {&p.sceneTarget,    &p.quarterTarget,  &p.brightTarget,   &p.halfTargets[0],
                                   &p.halfTargets[1], &p.halfTargets[2], &p.smallTarget,    &p.wideTarget,
                                   &p.zTargets[0],    &p.zTargets[1],    &p.zTargets[2]};
    for (RenderTargetPair* t : targets) destroyTarget(t);
    destroySprite(&p.sceneSprite);
    destroySprite(&p.hdrSprite);
    if (p.sphereMap) E3DDestroyTexture(p.sphereMap);
    p.sphereMap = 0;
    for (int& s : p.viewSprites) destroySprite(&s);
    if (r.bgmSound) E3DDestroySound(r.bgmSound);
    r.bgmSound = 0;
}

void releaseCars(int count) {
    if (count > MAX_RACE_CARS) count = MAX_RACE_CARS;
    for (int i = 0; i < count; ++i) releaseCar(&raceCars[i]);
}

void resetRaceState() {
    race.countdown = COUNTDOWN_START;
    race.raceStarted = race.raceFrame = race.viewPlace = race.viewCar = race.cameraMode = 0;
    if (game.playerCar >= 0 && game.playerCar < MAX_RACE_CARS) raceCars[game.playerCar].driverKind = 0;
    game.menuStamp = game.menuConfirm = game.sceneFrames = 0;
    race.simFrozen = 0;
}

// A place counts only when the car finished inside the field (not -1 for "no result").
void bookBestPlace(int* places, int count) {
    int idx = classRaceIndex(game.raceMode, game.courseNumber);
    if (idx < 0 || idx >= count) return;
    int p = raceCars[game.playerCar].finalPlace;
    if (p >= 1 && p < places[idx]) places[idx] = p;
}

void bookResult() {
    PlayerProgress& pr = game.progress;
    switch (game.raceMode) {
        case MODE_CLASS_C: bookBestPlace(pr.classCPlaces, CLASS_C_RACES); break;
        case MODE_CLASS_B: bookBestPlace(pr.classBPlaces, CLASS_B_RACES); break;
        case MODE_CLASS_A: bookBestPlace(pr.classAPlaces, CLASS_A_RACES); break;
        default: break;
    }
    if (isClassMode(game.raceMode) || game.raceMode == MODE_GRAND_PRIX || game.raceMode == MODE_EXTRA_RACE)
        pr.gold += race.prizeAward;
    if (game.raceMode == MODE_GRAND_PRIX) {
        // Points are awarded from finalPlace: a car still racing takes the place it holds.
        for (int i = 0; i < game.carCount && i < MAX_RACE_CARS; ++i)
            if (!raceCars[i].finished) raceCars[i].finalPlace = raceCars[i].place;
    }
}

// The player's fastest lap against the course record. A lap never driven (time 0) is no lap.
void bookLapRecord() {
    int mode = game.raceMode;
    if (mode == MODE_EXTRA_RACE || mode == MODE_FREE_RUN || mode == MODE_ENDING_RUN_LEFT) return;
    if (race.playerRetired) return;  // a retired race's laps are no lap times
    int course = game.courseNumber;
    if (course < 0 || course >= MAX_COURSES) return;
    float* recordSec = nullptr;
    int* recordMin = nullptr;
    if (isClassMode(mode) || mode == MODE_GRAND_PRIX) {
        recordSec = &game.progress.lapRecordSec[course][mode];
        recordMin = &game.progress.lapRecordMin[course][mode];
    } else if (mode == MODE_TIME_ATTACK) {
        int rank = game.carRank;
        if (rank < 0 || rank >= RECORD_COLUMNS) return;
        recordSec = &game.progress.taRecordSec[course][rank];
        recordMin = &game.progress.taRecordMin[course][rank];
    } else {
        return;
    }
    const RaceCar& car = raceCars[game.playerCar];
    int laps = game.lapCount < MAX_LAP_TIMES ? game.lapCount : MAX_LAP_TIMES;
    int best = -1;
    double bestTime = 0;
    for (int i = 0; i < laps; ++i) {
        double t = car.lapMinutes[i] * 60.0 + car.lapSeconds[i];
        if (t <= 0) continue;
        if (best < 0 || t < bestTime) {
            best = i;
            bestTime = t;
        }
    }
    if (best < 0) return;
    double record = double(*recordMin) * 60.0 + double(*recordSec);
    if (bestTime < record) {
        *recordMin = int(car.lapMinutes[best]);
        *recordSec = float(car.lapSeconds[best]);
    }
}

}  // namespace

int tearDownRace() {
    courseData.display.lightColour = {255, 255, 255, 255};
    E3DSetProjection(10, 60000, 60);
    destroySprite(&raceObjects.hud.tako);
    destroySprite(&raceObjects.hud.h1);
    bookResult();
    destroyHudSprites();
    destroyCourseObjects();
    int result = 0;
    if (game.raceMode == MODE_GRAND_PRIX) {
        char path[400];
        std::snprintf(path, sizeof path, "%sbgm/2.ogg", game.mediaDir);
        if (E3DLoadSound(path, 0, 0, 1, &raceObjects.gpMenuMusic) == 0)
            E3DSetSoundVolume(float(game.bgmVolume), raceObjects.gpMenuMusic);
        else
            result = 1;  // the cars are released all the same: nothing of the race may outlive it
    }
    releaseCars(game.carCount);
    releaseCar(&raceObjects.ghostCar);
    resetRaceState();
    bookLapRecord();
    race.playerRetired = 0;
    return result;
}

int raceMenuScene(int raceMode) {
    switch (raceMode) {
        case MODE_CLASS_C: return SCENE_CLASS_C;
        case MODE_CLASS_B: return SCENE_CLASS_B;
        case MODE_CLASS_A: return SCENE_CLASS_A;
        case MODE_GRAND_PRIX: return SCENE_GRAND_PRIX;
        case MODE_TIME_ATTACK: return SCENE_TIME_ATTACK;
        case MODE_EXTRA_RACE: return SCENE_EXTRA_RACES;
        case MODE_FREE_RUN: return SCENE_FREE_RUN_COURSES;
        default: return SCENE_MAIN_MENU;
    }
}

void abandonRace() {
    const int racedDefinition = game.menuStamp;  // the extra race the list showed
    courseData.display.lightColour = {255, 255, 255, 255};
    E3DSetProjection(10, 60000, 60);
    destroyHudSprites();
    destroyCourseObjects();
    // Cars not assembled in this set-up hold no handles: releasing the whole array is safe.
    releaseCars(MAX_RACE_CARS);
    releaseCar(&raceObjects.ghostCar);
    resetRaceState();
    race.setUpFailed = 0;
    race.prizeAward = 0;
    race.playerRetired = 0;
    int scene = raceMenuScene(game.raceMode);
    // The ending run cannot be chosen again from a menu: leaving it ends the Grand Prix series,
    // as leaving a finished ending run does.
    if (game.raceMode == MODE_GRAND_PRIX && game.progress.gpRound == GP_ENDING_RUN) {
        game.progress.gpRound = 0;
        scene = SCENE_MAIN_MENU;
    }
    // The extra-race list's cursor is the race's own number: it comes back on the race that failed.
    game.menuCursor = game.raceMode == MODE_EXTRA_RACE && extraRaceRead ? racedDefinition : 1;
    game.menuSubCursor = 0;
    game.sceneCode = scene;
}
