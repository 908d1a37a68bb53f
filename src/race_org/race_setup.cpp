// Race set-up: the steps run in a fixed order and stop at the first failure; whatever was made
// until then stays recorded in raceObjects and raceCars so that abandonRace can free it.
#include "race_org/race_setup.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/platform.h"
#include "race_org/car_assembly.h"
#include "race_org/course_files.h"
#include "race_org/entrants.h"
#include "race_org/grand_prix.h"
#include "race_org/race_lists.h"
#include "race_org/race_menus.h"

namespace {

constexpr int FIRST_COURSE = 1;
constexpr int LAST_COURSE = 14;
// The full grid of the class races, the Grand Prix and the free run, and also the upper bound for
// an extra race.
constexpr int MAX_FIELD = 12;
constexpr int MIN_EXTRA_FIELD = 2;

// Returns the caller's own buffer, so a path can be built inside an engine call's arguments and
// still be there for cannotLoad when that call fails.
const char* mediaPath(char* buf, size_t size, const char* tail) {
    std::snprintf(buf, size, "%s%s", game.mediaDir, tail);
    return buf;
}

const char* coursePath(char* buf, size_t size, const char* file) {
    std::snprintf(buf, size, "%smodel/course/%d/%s", game.mediaDir, game.courseNumber, file);
    return buf;
}

// The race that is being set up, for messages: "コース3", or the extra race's file and course.
const char* raceName() {
    // Static because the pointer is returned; the next call overwrites the text, so use it before
    // calling again.
    static char name[600];
    if (game.raceMode == MODE_EXTRA_RACE)
        std::snprintf(name, sizeof name, "エクストラレース %s コース%d", raceDefinitionPath(), game.courseNumber);
    else
        std::snprintf(name, sizeof name, "コース%d", game.courseNumber);
    return name;
}

// A file the race needs could not be loaded: the player is told which, and for which race, and
// the set-up stops.
int cannotLoad(const char* path, const char* what = "ファイル") {
    // The return value is 1 in every case, which lets a failing step report and stop in one return
    // statement. The shown message also raises the count that fail() compares.
    char text[1200];
    std::snprintf(text, sizeof text, "%sを読み込めませんでした。\n%s\n（%s）", what, path, raceName());
    platformMessageBox(text, "");
    return 1;
}

// 0 on success and 1 after the message, so callers can chain loads with || and stop at the first
// image that fails.
int sprite(const char* tail, int* handle) {
    char path[400];
    return E3DCreateSprite(mediaPath(path, sizeof path, tail), 0, nullptr, handle) != 0 ? cannotLoad(path) : 0;
}

int loadHudSprites() {
    HudSprites& h = raceObjects.hud;
    if (sprite("image/tako.png", &h.tako) || sprite("image/h1.png", &h.h1)) return 1;
    for (int d = 0; d < 10; ++d) {
        char tail[40];
        std::snprintf(tail, sizeof tail, "image/m%d.png", d);
        if (sprite(tail, &h.digits[d])) return 1;
    }
    if (sprite("image/fuel1.png", &h.fuel1) || sprite("image/fuel2.png", &h.fuel2) ||
        sprite("image/tire1.png", &h.tire1) || sprite("image/tire2.png", &h.tire2) ||
        sprite("image/carinfo.png", &h.carInfo) || sprite("image/enginecnd1.png", &h.engineCnd1) ||
        sprite("image/enginecnd2.png", &h.engineCnd2))
        return 1;
    for (int n = 4; n >= 0; --n) {
        char tail[40];
        std::snprintf(tail, sizeof tail, "image/count%d.png", n);
        if (sprite(tail, &h.count[n])) return 1;
    }
    if (sprite("image/hud_base.png", &h.hudBase) || sprite("image/hud_basemin.png", &h.hudBaseMin) ||
        sprite("image/hud_lap.png", &h.hudLap))
        return 1;
    // Sizes can be asked for once the sprites exist. A failure here shows no message of its own,
    // so fail() gives the general one.
    if (E3DGetSpriteSize(h.tako, &h.takoSize[0], &h.takoSize[1]) != 0) return 1;
    if (E3DGetSpriteSize(h.h1, &h.h1Size[0], &h.h1Size[1]) != 0) return 1;
    if (E3DGetSpriteSize(h.fuel1, &h.fuel1Size[0], &h.fuel1Size[1]) != 0) return 1;
    return 0;
}

// lo must not be greater than hi.
int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void setFieldSize() {
    // The player takes the last index of the field, or index 0 when alone. placeGrid and setUpCars
    // both loop over carCount, so this has to run before them.
    switch (game.raceMode) {
        case MODE_TIME_ATTACK:
            game.carCount = 1;
            game.playerCar = 0;
            game.lapCount = 1;
            break;
        case MODE_EXTRA_RACE:
            // A definition asking for more cars than the grid holds, or fewer than two, is held in range.
            game.carCount = extraRaceField();
            game.playerCar = game.carCount - 1;
            break;
        default:  // class races, Grand Prix, free run
            game.carCount = MAX_FIELD;
            game.playerCar = MAX_FIELD - 1;
            // buildGpOrder reads carCount, so it comes after the assignment above.
            if (game.raceMode == MODE_GRAND_PRIX) buildGpOrder();
            break;
    }
}

void placeGrid() {
    // Reads the course's grid origin, so the course data must be loaded first. Cars are staggered:
    // even slots stand on the +GRID_LATERAL side and odd ones on the other, each slot GRID_SPACING
    // further along z.
    const CoursePoint& o = courseData.gridOrigin;
    if (game.raceMode == MODE_GRAND_PRIX) {
        for (int s = 0; s < game.carCount; ++s) {
            // In the Grand Prix the slot comes from the standings: gpOrder[s] is the car and s its
            // place. If gpOrder[0] is 4, raceCars[4] stands in slot 0 and gets carNo 0.
            RaceCar& car = raceCars[game.gpOrder[s]];
            car.carNo = s;
            car.prevPos[0] = o.x + (s % 2 == 0 ? GRID_LATERAL : -GRID_LATERAL);
            car.prevPos[1] = o.y + 700;
            car.prevPos[2] = o.z + 200 + GRID_SPACING * float(s);
        }
        return;
    }
    // Elsewhere the car's index is its slot, so the player, holding the last index, starts from
    // the last slot.
    for (int h = 0; h < game.carCount; ++h) {
        RaceCar& car = raceCars[h];
        car.carNo = h;
        car.prevPos[0] = o.x + (h % 2 == 0 ? GRID_LATERAL : -GRID_LATERAL);
        car.prevPos[1] = o.y + 250;
        car.prevPos[2] = o.z + 200 + GRID_SPACING * float(h);
    }
}

void setPrize(const int* prizes) {
    // A null list means no prize money and clears all three entries, so amounts from an earlier
    // race do not remain.
    for (int i = 0; i < 3; ++i) game.racePrize[i] = prizes ? prizes[i] : 0;
}

// Laps and prize money of an organised race.
void setRaceTerms() {
    int mode = game.raceMode;
    if (isClassMode(mode)) {
        // The index found here selects both laps and prizes: class C on course 5 gives index 2,
        // hence 3 laps and the prizes of classCPrizes[2].
        int idx = classRaceIndex(mode, game.courseNumber);
        if (idx < 0) {  // a course outside the class's list: a short race without prize money
            game.lapCount = FREE_RUN_LAPS;
            setPrize(nullptr);
            return;
        }
        const int* laps = mode == MODE_CLASS_C ? CLASS_C_LAPS : (mode == MODE_CLASS_B ? CLASS_B_LAPS : CLASS_A_LAPS);
        const int* prizes = mode == MODE_CLASS_C   ? game.prizes.classCPrizes[idx]
                            : mode == MODE_CLASS_B ? game.prizes.classBPrizes[idx]
                                        : game.prizes.classAPrizes[idx];
        game.lapCount = laps[idx];
        setPrize(prizes);
    } else if (mode == MODE_GRAND_PRIX) {
        int laps = gpLapsForCourse(game.courseNumber);
        // A course that is not on the calendar yields 0 laps, which is replaced by the free run's
        // 3.
        game.lapCount = laps > 0 ? laps : FREE_RUN_LAPS;
        // Each Grand Prix race pays the first class A prize row, whatever the round.
        setPrize(game.prizes.classAPrizes[0]);
    } else {
        game.lapCount = FREE_RUN_LAPS;
        setPrize(nullptr);
    }
}

void applyExtraRow(RaceCar* car, const ExtraRaceCar& row) {
    car->bodyId = row.bodyId;
    car->tireId = row.tireId;
    car->engineId = row.engineId;
    car->transmissionId = row.transmissionId;
    car->steeringId = row.steeringId;
    car->brakeId = row.brakeId;
    car->tankId = row.tankId;
    car->turboId = row.turboId;
    car->optionId = row.optionId;
    car->wheelId = row.wheelId;
    car->assistKind = row.assistKind;
    car->aiType = row.aiType;
    car->aiMistake = row.aiMistake;
    car->aiPace = row.aiPace;
    car->paintColour[0] = row.paintRed;
    car->paintColour[1] = row.paintGreen;
    car->paintColour[2] = row.paintBlue;
    // Any positive kind in the file becomes 10, while 0 and negative values pass unchanged.
    car->paintKind = row.paintKind > 0 ? 10 : row.paintKind;
}

void takePlayersCar(RaceCar* car) {
    // Overwrites whatever a race row put into the car, so it must run after the row is applied and
    // before assembleCar uses the parts.
    const PlayerProgress& p = game.progress;
    car->engineId = p.equippedEngine;
    car->tireId = p.equippedTire;
    car->transmissionId = p.equippedTransmission;
    car->brakeId = p.equippedBrake;
    car->steeringId = p.equippedSteering;
    car->tankId = p.equippedTank;
    car->turboId = p.equippedTurbo;
    car->optionId = p.equippedTuning;
    car->assistKind = p.equippedAssist;
    car->wheelId = p.equippedWheel;
    car->bodyId = p.currentCar;
    int body = p.currentCar;
    // currentCar indexes the paint tables, so it is checked against their size before use.
    if (body >= 0 && body < MAX_CAR_MODELS) {
        car->paintKind = p.paintType[body];
        car->paintColour[0] = p.paintRed[body];
        car->paintColour[1] = p.paintGreen[body];
        car->paintColour[2] = p.paintBlue[body];
    } else {  // a body number the paint tables have no entry for: plain white paint
        car->paintKind = 0;
        car->paintColour[0] = car->paintColour[1] = car->paintColour[2] = 255;
    }
    car->aiType = 9;
    car->aiMistake = 0;
    car->aiPace = 0;
    // Belongs after the reset of race in setUpRace, which would otherwise wipe the view.
    race.viewCar = race.viewPlace = game.playerCar;
}

// Both conditions are needed: course 10 is also an ordinary course, with its own laps and music.
int isEndingRun() { return game.courseNumber == GP_ENDING_RUN_COURSE && game.progress.gpRound == GP_ENDING_RUN; }

// A car that cannot be built stops the set-up: no race runs with a half-made car.
int carNotBuilt(int h) {
    // Cars are counted from 1 in the message, so index 0 is shown as 1.
    char text[40];
    std::snprintf(text, sizeof text, "%d台目の車", h + 1);
    return cannotLoad(carAssemblyFailure(), text);
}

int setUpCars() {
    // For each car the order is row, player's parts, assembly, driver. Positions must already be
    // in prevPos, because assembleCar is given them.
    int mode = game.raceMode;
    for (int h = 0; h < game.carCount; ++h) {
        RaceCar& car = raceCars[h];
        std::snprintf(car.driverName, sizeof car.driverName, "試験走行車%d号", h);
        // The range grows with the index: below 200 for car 0 and below 1300 for car 11.
        car.aiMistakeTimer = raceRandom() % ((h + 2) * 100);
        car.pitRequest = 0;
        car.wheelId = 0;
        if (isClassMode(mode) || mode == MODE_GRAND_PRIX || mode == MODE_FREE_RUN) {
            // The terms depend on the race and not on the car, so repeating the call changes
            // nothing. It has to come before the ending run's lap count below, which replaces the
            // one set here.
            setRaceTerms();
            applyEntrantRow(entrantRow(mode, game.courseNumber, game.progress.gpWins, game.progress.gpRound, h), &car);
        } else if (mode == MODE_EXTRA_RACE) {
            if (h < EXTRA_CARS) applyExtraRow(&car, extraRace.extraCars[h]);
            // Goes through the clamped value, not the raw field of the definition.
            game.lapCount = extraRaceLaps();
            setPrize(game.prizes.extraPrizes);
        }
        // In an extra race this replaces the definition's row at the player's index: with 5 cars,
        // the fifth row gives way to the player's own car.
        if (h == game.playerCar) takePlayersCar(&car);
        if (assembleCar(&car, car.prevPos) != 0) return carNotBuilt(h);
        car.driverKind = h == game.playerCar ? 0 : 1;
        // Comes after the terms and driverKind are set, since it overrides both: 99 laps, and the
        // player's car gets the same driverKind as the others.
        if (isEndingRun()) {
            game.lapCount = GP_ENDING_RUN_LAPS;
            race.countdown = ENDING_RUN_COUNTDOWN;
            raceCars[game.playerCar].driverKind = 1;
        }
    }
    return 0;
}

void setWeather() {
    race.rainFrames = 0;
    race.rainEnabled = 1;
    // On these two courses no chance is drawn and rainChance keeps the value from the reset of
    // race.
    if (game.courseNumber == 9 || game.courseNumber == 10) {
        race.rainEnabled = 0;
    } else {
        race.rainChance = raceRandom() % 60;
    }
    // Replaces the chance drawn above with the one stored in the progress. The draw has still
    // advanced the generator.
    if (game.raceMode == MODE_GRAND_PRIX) race.rainChance = game.progress.gpRainRoll;
    if (game.raceMode == MODE_EXTRA_RACE) {
        // Weather 0 switches rain off, 1 draws a chance below 50 and 2 one below 99; other values
        // keep the general draw. On courses 9 and 10, weather 1 and 2 set a chance but rainEnabled
        // stays 0.
        switch (extraRace.extraWeather) {
            case 0:
                race.rainChance = 0;
                race.rainEnabled = 0;
                break;
            case 1:
                race.rainChance = raceRandom() % 50;
                break;
            case 2:
                race.rainChance = raceRandom() % 99;
                break;
            default: break;
        }
    }
}

int musicNumber() {
    // The definition's number is used as it stands; one without a matching file makes loadMusic
    // report the path and stop the set-up.
    if (game.raceMode == MODE_EXTRA_RACE) return extraRace.extraBgm;
    switch (game.courseNumber) {
        case 1: case 8: return 4;
        case 2: return 5;
        case 3: case 4: return 6;
        case 5: case 6: return 7;
        case 7: return 8;
        case 9: return 9;
        // The ending run shares course 10 with ordinary races, so the course number alone cannot
        // choose the track.
        case 10: return isEndingRun() ? 3 : 9;
        case 11: case 12: return 10;
        default: return 11;  // 13, 14
    }
}

int loadMusic() {
    char path[400];
    std::snprintf(path, sizeof path, "%sbgm/%d.ogg", game.mediaDir, musicNumber());
    if (E3DLoadSound(path, 0, 0, 1, &raceObjects.bgmSound) != 0) return cannotLoad(path, "BGMデータ");
    E3DSetSoundVolume(float(game.bgmVolume), raceObjects.bgmSound);
    return 0;
}

int loadCourseModels() {
    RaceObjects& r = raceObjects;
    // One buffer serves all the files: each coursePath call refills it, so cannotLoad names the
    // file that has just failed.
    char path[400];
    if (E3DLoadSigFileAsGround(coursePath(path, sizeof path, "track.sig"), 200, 0, &r.trackGround) != 0)
        return cannotLoad(path, "コースのモデル");
    // Its scenery casts the sun's shadow on the full drawing path, its lamps light the road.
    E3DSetShadowCaster(r.trackGround, 1);
    for (int i = 0; i < SURFACE_MATERIALS; ++i) {
        // Preset so that a name the lookup does not fill in leaves -3 in the table and not the
        // number from an earlier course.
        r.surfaceMaterials[i] = -3;
        E3DGetMaterialNoByName(r.trackGround, SURFACE_MATERIAL_NAMES[i], &r.surfaceMaterials[i]);
    }
    if (E3DLoadMQOFileAsGround(coursePath(path, sizeof path, "road.mqo"), 200, 0, 0, &r.roadGround) != 0)
        return cannotLoad(path, "コースのモデル");
    if (E3DLoadMQOFileAsMovableArea(coursePath(path, sizeof path, "wall.mqo"), 200, &r.wallArea) != 0)
        return cannotLoad(path, "コースのモデル");
    if (E3DCreateSprite(coursePath(path, sizeof path, "map.png"), 0, nullptr, &r.mapSprite) != 0)
        return cannotLoad(path, "コースの地図");
    if (E3DSigLoad(coursePath(path, sizeof path, "sky.sig"), 0, 30, &r.skyModel) != 0)
        return cannotLoad(path, "コースのモデル");
    if (E3DSetScale(r.skyModel, -1, {1, 1.5f, 1}, 0) != 0) return 1;
    if (E3DChkInView(game.swapChain, r.skyModel) != 0) return 1;
    return 0;
}

// The engine's colour takes alpha first, so the fields are reordered by name here.
E3DColor4UC engineColour(CourseColour c) { return {c.a, c.r, c.g, c.b}; }

int createLightAndFog() {
    // Needs the course data for its colours, and the track and sky handles for the fog, so it
    // follows loadCourseModels.
    RaceObjects& r = raceObjects;
    if (E3DCreateLight(&r.courseLight) != 0) return 1;
    const E3DVec3 sun{SUN_DIRECTION[0], SUN_DIRECTION[1], SUN_DIRECTION[2]};
    if (E3DSetDirectionalLight(r.courseLight, sun, engineColour(courseData.display.lightColour)) != 0) return 1;
    E3DColor4UC fog = engineColour(courseData.display.fogColour);
    if (E3DSetLinearFogParams(1, fog, 20000, 65000, r.trackGround) != 0) return 1;
    if (E3DSetLinearFogParams(0, fog, 20000, 65000, r.skyModel) != 0) return 1;
    return 0;
}

int target(int w, int h, int format, RenderTargetPair* t) {
    int status = 0;
    if (E3DCreateRenderTargetTexture({w, h}, format, &t->scene, &t->texture, &status, 1) != 0) return 1;
    // A call that succeeds but reports a status other than 1 counts as a failure too.
    return status == 1 ? 0 : 1;
}

int placeholder(const char* tail, int texture, int* handle) {
    // The image file merely provides a sprite to draw with; its texture is then replaced by the
    // given one. The render target must therefore be created first.
    if (sprite(tail, handle)) return 1;
    return E3DSetTextureToDispObj(-2, *handle, texture) != 0 ? 1 : 0;
}

int createPostTargets() {
    PostTargets& p = raceObjects.post;
    int status = 0;
    if (E3DCreateToneMapTexture(4, game.swapChain, &p.toneMap, &status) != 0) return 1;
    if (target(800, 600, 22, &p.sceneTarget)) return 1;
    // brightTarget and the halfTargets are made with HDR on alone, so code using them must check
    // hdrEnabled. quarterTarget exists either way.
    if (game.hdrEnabled == 1) {
        if (target(400, 300, 22, &p.quarterTarget) || target(400, 300, 21, &p.brightTarget)) return 1;
        for (RenderTargetPair& t : p.halfTargets)
            if (target(200, 150, 21, &t)) return 1;
    } else {
        if (target(400, 300, 22, &p.quarterTarget)) return 1;
    }
    if (target(200, 150, 21, &p.smallTarget) || target(800, 600, 21, &p.wideTarget)) return 1;
    if (placeholder("dummy256.png", p.sceneTarget.texture, &p.sceneSprite)) return 1;
    if (placeholder("dummy256.png", p.wideTarget.texture, &p.hdrSprite)) return 1;
    char path[400];
    if (E3DCreateTexture(mediaPath(path, sizeof path, "image/spheremap.png"), 0, 0, &p.sphereMap) != 0)
        return cannotLoad(path);
    for (RenderTargetPair& t : p.zTargets)
        if (target(800, 600, 22, &t)) return 1;
    // Collected after the zTargets loop because two of their textures are shown. The sprite order
    // is scene, wide, then the second and third zTargets.
    const int shown[4] = {p.sceneTarget.texture, p.wideTarget.texture, p.zTargets[1].texture, p.zTargets[2].texture};
    for (int i = 0; i < 4; ++i)
        if (placeholder("image/dummy256.png", shown[i], &p.viewSprites[i])) return 1;
    return 0;
}

int courseInRange() {
    // Both ends belong to the range: 1 and 14 pass, 0 and 15 are refused with a message.
    if (game.courseNumber >= FIRST_COURSE && game.courseNumber <= LAST_COURSE) return 1;
    char text[120];
    std::snprintf(text, sizeof text, "コース番号%dのコースはありません。", game.courseNumber);
    platformMessageBox(text, "");
    return 0;
}

// The message count at the start of the set-up; a higher count in fail() means that a step has
// already told the player.
int g_messagesBeforeSetUp = 0;

// Every set-up that stops tells the player once; the steps that fail on a file have named it.
int fail() {
    // Set here, after setUpRace has reset race, so the mark survives the failed set-up.
    race.setUpFailed = 1;
    if (platformMessageCount() == g_messagesBeforeSetUp) {
        char text[800];
        std::snprintf(text, sizeof text, "レースの準備ができませんでした。\n（%s）", raceName());
        platformMessageBox(text, "");
    }
    return 1;
}

}  // namespace

// A cleared definition holds 0 entrants and gives 2 cars; "20" on the entrants line is stored as
// 22 and gives 12.
int extraRaceField() { return clampInt(extraRace.extraEntrants, MIN_EXTRA_FIELD, MAX_FIELD); }
// At least 1 lap even for a cleared definition, and at most 15: "20" in the file is stored as 21
// and gives 15.
int extraRaceLaps() { return clampInt(extraRace.extraLaps, 1, MAX_EXTRA_LAPS); }

int setUpRace() {
    // Nothing of an earlier race (its prize, its pause menu, its rain) carries into this one; its
    // generator starts from the clock unless a tool asked for a seed.
    const unsigned seed = nextRaceSeed.fixed ? nextRaceSeed.seed : unsigned(std::time(nullptr));
    // Clears the request, so a fixed seed serves one set-up and the next goes back to the clock.
    nextRaceSeed = RaceSeedRequest{};
    race = RaceState{};
    // Has to precede setUpCars and setWeather, which draw from the generator; with a fixed seed, a
    // change in the order of their draws changes the race.
    seedRaceRandom(seed);
    // Taken before the first step that can show a message; later it would hide that message from
    // fail().
    g_messagesBeforeSetUp = platformMessageCount();
    if (loadHudSprites()) return fail();
    if (E3DSetCameraPos({300, 100, 500}) != 0 || E3DSetProjection(10, 100000, 70) != 0) return fail();
    // A course that does not exist, or one whose data files are incomplete, is not raced.
    if (!courseInRange() || loadCourseData(game.courseNumber) != 1) return fail();
    // The order matters: the field size and Grand Prix order feed placeGrid, and the grid
    // positions feed setUpCars.
    setFieldSize();
    placeGrid();
    if (setUpCars()) return fail();
    setWeather();
    if (loadMusic()) return fail();
    if (loadCourseModels()) return fail();
    if (createLightAndFog()) return fail();
    if (createPostTargets()) return fail();
    return 0;
}

void buildGpOrder() {
    // Orders the standings first; the loop below then deals with cars level on points.
    sortGpStandings();
    int n = game.carCount;
    // Keeps the loops within the number of race cars, whatever carCount holds.
    if (n > MAX_RACE_CARS) n = MAX_RACE_CARS;
    // The player goes first among the cars level on points with it.
    for (int p = 0; p + 1 < n; ++p) {
        if (game.gpOrder[p] != GP_PLAYER_CAR) continue;
        for (int j = 0; j < n; ++j) {
            if (game.progress.gpPoints[game.gpOrder[j]] == game.progress.gpPoints[game.gpOrder[p]]) {
                int t = game.gpOrder[p];
                game.gpOrder[p] = game.gpOrder[j];
                game.gpOrder[j] = t;
            }
        }
    }
}
