// One simulated frame of one car, in the race loop's order (timing, engine, wheel, driver,
// chassis, body and walls, view tests, ground material, ground step, progress score), and the
// simulation part of the race frame for every car: rain, the cars in index order, car-to-car
// contact.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "data/race_state.h"
#include "engine/e3d.h"
#include "race/car_parts.h"
#include "race/car_pose.h"
#include "race/race.h"

using namespace carmodel;

SimOptions simOptions;

static void runTimers(RaceCar& c) {
    if (c.lap < 0 || c.finished == 1) return;
    const bool timed = c.lap < MAX_LAP_TIMES;
    if (timed) c.lapSeconds[c.lap] += 1.0 / 60.0;
    c.raceSeconds += 1.0 / 60.0;
    if (race.raceStarted != 1) return;
    if (timed && c.lapSeconds[c.lap] >= 60.0) {
        c.lapSeconds[c.lap] = 0.0;
        c.lapMinutes[c.lap] += 1.0;
    }
    if (c.raceSeconds >= 60.0) {
        c.raceSeconds = 0.0;
        c.raceMinutes += 1.0;
    }
}

// Puts the camera behind and above the car and tests which of its models are in view, for the
// drawing that follows.
static void viewTests(RaceCar& c) {
    const Axes ax = bodyAxes(c.heading, 0.0f, 0.0f);
    const E3DVec3 behind = add(vec(c.pos), ax.forward, -1500.0f);
    E3DSetCameraPos({behind.x, behind.y + 600.0f, behind.z});
    E3DSetCameraTarget({c.pos[0], c.pos[1] + 400.0f, c.pos[2]}, {0.0f, 1.0f, 0.0f});
    const int scene = game.swapChain;
    E3DChkInView(scene, c.model);
    E3DChkInView(scene, c.shadowModel);
    for (int k = 0; k < 4; ++k) E3DChkInView(scene, c.wheelModels[k]);
}

// The material of the visible course's face straight below the car.
static void pickGroundMaterial(RaceCar& c) {
    const E3DVec3 pos = vec(c.pos);
    E3DSetCameraPose({pos.x, pos.y + 1000.0f, pos.z}, pos, {0.0f, 1.0f, 0.0f}, 0.0f);
    E3DVec2 screen{};
    if (E3DGetScreenPos3FVec(game.swapChain, pos, &screen) != 0) return;
    int part = -1, face = -1;
    E3DPickFace(game.swapChain, raceObjects.trackGround, {int(screen.x), int(screen.y)}, 3000.0f, &part, &face);
    if (part >= 0 && face >= 0) {
        int material = 0;
        if (E3DGetMaterialNo(raceObjects.trackGround, part, face, &material) == 0) c.groundMaterial = material;
    }
}

int progressScore(const RaceCar& c) {
    const double score = (double(c.coursePoint) + 2.0) * 100000.0 - double(c.pointDistance) +
                         double(c.lapArmed) * 9900000.0 + double(c.lap) * 9900000.0 + double(c.finished) * 990000000.0;
    // A distance that is no number ranks the car last instead of reaching the conversion.
    if (!(score > -2147483648.0)) return INT_MIN;
    return score < 2147483647.0 ? int(score) : INT_MAX;
}

void simulateCar(int i) {
    RaceCar& c = raceCars[i];
    runTimers(c);
    engineStep(c);
    wheelStep(c);
    driverStep(c);
    if (race.raceStarted == 1) chassisStep(c);
    bodyWallStep(c);
    if (simOptions.presentation) viewTests(c);
    pickGroundMaterial(c);
    groundStep(i);
    race.progressScores[i] = progressScore(c);
}

void simulateCars() {
    for (int i = 0; i < game.carCount && i < MAX_RACE_CARS; ++i) simulateCar(i);
}

void rainStep() {
    if (race.rainChance <= 0) return;
    if (race.rainFrames > 0) {
        if (race.rainFrames < 600) race.rainFrames += 1;
        if (!simOptions.presentation) return;
        const float f = float(race.rainFrames);
        const E3DColor4UC grey{255, 155, 155, 155};
        E3DSetLinearFogParams(1, grey, 50000.0f - f * 45000.0f / 600.0f, 255000.0f - f * 190000.0f / 600.0f,
                              raceObjects.skyModel);
        E3DSetLinearFogParams(1, grey, 20000.0f - f * 15000.0f / 600.0f, 205000.0f - f * 180000.0f / 600.0f,
                              raceObjects.trackGround);
        return;
    }
    // One draw when car 0's clock enters the 40th second of a minute: every frame of that second
    // would draw the same number from a generator seeded with the clock's second.
    const int minute = int(raceCars[0].raceMinutes);
    if (int(raceCars[0].raceSeconds) == 40 && race.rainRolledMinute != minute) {
        race.rainRolledMinute = minute;
        const int r = raceRandom() % 700;
        if (r <= race.rainChance && race.rainEnabled == 1) race.rainFrames = 1;
    }
}

void contactStep() {
    const int n = game.carCount < MAX_RACE_CARS ? game.carCount : MAX_RACE_CARS;
    for (int i = 0; i < n; ++i) {
        RaceCar& a = raceCars[i];
        if (race.raceFrame % 3 == 0) a.contact = 0;
        if (race.raceFrame % 2 != 0) continue;
        for (int j = i + 1; j < n; ++j) {
            RaceCar& b = raceCars[j];
            if (std::abs(a.place - b.place) > 2) continue;
            const float dx = a.pos[0] - b.pos[0], dy = a.pos[1] - b.pos[1], dz = a.pos[2] - b.pos[2];
            if (dx * dx + dy * dy + dz * dz >= 450.0f * 450.0f) continue;
            E3DSeparateFrom(a.model, b.model, 70.0f);
            E3DVec3 p{};
            if (E3DGetPos(a.model, &p) == 0) store(a.pos, p);
            if (E3DGetPos(b.model, &p) == 0) store(b.pos, p);
            a.contact = 1;
            b.contact = 1;
            if (!simOptions.presentation) continue;
            for (RaceCar* car : {&a, &b}) {
                if (car != &raceCars[game.playerCar] || car->driverKind != 0) continue;
                int playing = 0;
                E3DIsSoundPlaying(car->crashSound, &playing);
                if (playing) continue;
                const RaceCar& player = raceCars[game.playerCar];
                E3DSet3DSoundMovement(car->crashSound, vec(player.pos), {0.0f, 0.0f, 0.0f});
                E3DPlaySound(car->crashSound, 0, 0, 0);
            }
        }
    }
}

void simulationFrame() {
    // The course's fixed parts need their view test once; the visible course every frame.
    if (race.raceFrame == 1 && simOptions.presentation) {
        E3DChkInView(game.swapChain, raceObjects.roadGround);
        E3DChkInView(game.swapChain, raceObjects.wallArea);
    }
    if (simOptions.presentation) E3DChkInView(game.swapChain, raceObjects.trackGround);
    rainStep();
    simulateCars();
    contactStep();
}
