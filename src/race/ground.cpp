// The ground step: the wheels find the road, the body takes its pitch and roll from them, the
// surface under the car sets the grip, and the engine, tire and surface sounds and the tire
// smoke follow what the car does. Lap, pit and course progress follow in laps.cpp.
#include <cmath>
#include <cstring>

#include "data/race_state.h"
#include "engine/e3d.h"
#include "race/car_parts.h"
#include "race/car_pose.h"
#include "race/race.h"

using namespace carmodel;

namespace {

constexpr float WHEEL_ABOVE = 200.0f;  // the wheel's ground test starts this far above it
// Used at both ends of the wheel test: the segment reaches this far below the wheel centre, and a
// hit puts the centre this far back above the road, so a wheel already resting on flat road keeps
// its height.
constexpr float WHEEL_RADIUS_UNITS = 78.74f;

enum Surface { ROAD, WET, SAND, SNOW };

// Looks at count consecutive slots of surfaceMaterials from first on, so (M_WET, 3) tests slots 0
// to 2 and (M_R2, 2) tests both M_R2 and M_R3.
bool isMaterial(int material, int first, int count) {
    for (int i = first; i < first + count; ++i)
        if (raceObjects.surfaceMaterials[i] == material) return true;
    return false;
}
// Indices into surfaceMaterials, in the order of SURFACE_MATERIAL_NAMES.
constexpr int M_WET = 0, M_R1 = 3, M_R2 = 4, M_R3 = 5, M_SAND = 6, M_SNOW = 9, M_D1 = 12, M_N = 13;

// Tests each wheel along the body's own down axis. attitude runs after this, so the axes still
// carry the roll and pitch from before this step.
void findGround(RaceCar& c) {
    const Axes ax = bodyAxes(c.bodyHeading, c.roll, c.pitch);
    const bool beyond = std::fabs(c.slide) > c.slideGrip;
    const bool started = race.raceStarted == 1;
    for (int k = 0; k < 4; ++k) {
        const E3DVec3 w = vec(c.wheelPos[k]);
        const E3DVec3 from = add(w, ax.down, -WHEEL_ABOVE), to = add(w, ax.down, WHEEL_RADIUS_UNITS);
        int hit = 0;
        E3DVec3 point{}, normal{};
        E3DChkConfGroundVec(from, to, raceObjects.roadGround, 0, 0, -100.0f, &hit, &point, &normal);
        if (hit == 1) {
            const E3DVec3 centre = add(point, ax.down, -WHEEL_RADIUS_UNITS);
            store(c.wheelPos[k], centre);
            c.wheelOnGround[k] = 1;
            // One touching wheel is enough to end the fall of the whole car.
            c.vspeed = 0.0f;
        } else {
            // The wheel keeps the position it came in with, and attitude still averages that
            // height with the others.
            c.wheelOnGround[k] = 0;
        }
        // The angle is shared and advanced once per wheel: at a wheelOmega of 150 each pass adds
        // 0.25 and the whole step 1.0. It stands before the presentation test, so it also advances
        // when no models are drawn.
        if (started) c.wheelSpin += c.wheelOmega / 10.0f / 60.0f;
        if (!simOptions.presentation) continue;
        // The wheel model: the body's orientation, the front wheels steered (and turned far
        // against a slide beyond grip, as a counter-steering driver does), spinning with the road.
        const int wheel = c.wheelModels[k];
        E3DSetPos(wheel, vec(c.wheelPos[k]));
        // Starts from the body model's orientation as last set; attitude turns the body only later
        // in the step.
        E3DGetDirQ2(c.model, c.qSpare);
        if (k < 2) {
            // Only the drawn angle is exaggerated: a steer of 2 shows as 24 while c.steer stays as
            // it is.
            const bool counter = beyond && sgn(c.steer) != 0.0f && sgn(c.steer) != sgn(c.slide);
            E3DRotateQLocalY(c.qSpare, counter ? 12.0f * c.steer : c.steer);
        }
        // The spin comes after the steering because the rotations are local: the wheel then turns
        // about its steered axle.
        E3DRotateQLocalX(c.qSpare, -c.wheelSpin);
        E3DSetDirQ2(wheel, c.qSpare);
    }
}

// Derives pitch, roll and height from the four wheel centres, so findGround must have placed them
// first. Wheels 0 and 1 are the front pair, 2 and 3 the rear; 0 and 3 share one side, 1 and 2 the
// other.
void attitude(RaceCar& c) {
    const float h = c.rideHeight - tuningOf(c).lowering;
    const float front = (c.wheelPos[0][1] + c.wheelPos[1][1]) / 2.0f + h;
    const float rear = (c.wheelPos[2][1] + c.wheelPos[3][1]) / 2.0f + h;
    const float sideA = (c.wheelPos[0][1] + c.wheelPos[3][1]) / 2.0f + h;
    const float sideB = (c.wheelPos[1][1] + c.wheelPos[2][1]) / 2.0f + h;
    // Radians; h cancels out in the difference. A front 24 units above the rear gives atan(0.1),
    // about 5.7 degrees.
    const float raw = std::atan((front - rear) / 240.0f);
    c.roll = std::atan((sideA - sideB) / 280.0f);
    // Wheel 3 alone chooses the branch. While it is off the ground the pitch follows without delay
    // and the history is filled with it, so landing does not replay old slopes. Slot 0 can be left
    // out: the first shift after landing discards it.
    if (c.wheelOnGround[3] != 1) {
        c.pitch = raw;
        for (int i = 1; i < 8; ++i) c.pitchHistory[i] = raw;
    } else {
        // Eight slots, newest last: the pitch shown is the one measured seven frames ago.
        std::memmove(c.pitchHistory, c.pitchHistory + 1, 7 * sizeof(float));
        c.pitchHistory[7] = raw;
        c.pitch = c.pitchHistory[0];
    }
    // Rebuilt from identity each step, so no rounding error builds up. The turns are local, so
    // heading, roll, pitch must stay in this order; roll and pitch are converted to degrees, the
    // heading already is in them.
    E3DInitQ(c.qBody);
    E3DRotateQLocalY(c.qBody, c.bodyHeading);
    E3DRotateQLocalZ(c.qBody, c.roll * 180.0f / PI);
    E3DRotateQLocalX(c.qBody, c.pitch * 180.0f / PI);
    E3DSetDirQ2(c.model, c.qBody);
    // Each wheel counts in two of the four averages, so this is the mean wheel height plus h.
    c.pos[1] = (front + rear + sideA + sideB) / 4.0f;
    E3DSetPos(c.model, vec(c.pos));
}

// The group's friction and steering values, less the wear term w, the steering response
// raised by the rear tires' wear e.
void applySurface(RaceCar& c, Surface s, float w, float e) {
    const TireSpec& t = tireOf(c);
    float peak = t.muPeakRoad, slide = t.muSlideRoad, steer = t.steerGripRoad;
    if (s == SAND) peak = t.muPeakSand, slide = t.muSlideSand, steer = t.steerGripSand;
    if (s == SNOW) peak = t.muPeakSnow, slide = t.muSlideSnow, steer = t.steerGripSnow;
    if (s == WET) peak = t.muPeakWet, slide = t.muSlideWet, steer = t.steerGripWet;
    // The same wear term comes off both values, so the gap between peak and sliding friction stays
    // the same until surfaceGrip applies its floor.
    c.muPeak = peak - w;
    c.muSlide = slide - w;
    c.steerGrip = steer * (e + 1.0f);
}

}  // namespace

// Sets friction, steering response and slide limit from the material under the car. The tests run
// in order and a later match overrides an earlier one. It also wears tires on sand and slows the
// car on two materials, so a second call in one step would apply those twice.
void surfaceGrip(RaceCar& c) {
    const TireSpec& t = tireOf(c);
    const int m = c.groundMaterial;
    // Tire wear counts down from 100 when fresh. With both axles at 50, w is 0.1 and e is 0.5,
    // which lowers friction by 0.1 and multiplies the steering response by 1.5.
    const float w = (1.0f - (c.tireWearFront + c.tireWearRear) / 2.0f / 100.0f) * 0.2f;
    const float e = 1.0f - c.tireWearRear / 100.0f;
    Surface s = ROAD;
    float limitCut = 40.0f * e;
    c.dustSurface = 0;
    if (isMaterial(m, M_WET, 3)) {
        s = WET;
        c.dustSurface = 1;
        limitCut = 10.0f + 40.0f * e;
    }
    if (isMaterial(m, M_R1, 1)) {
        s = ROAD;
        c.dustSurface = 0;
        limitCut = 10.0f + 40.0f * e;
    }
    if (isMaterial(m, M_R2, 2)) {
        s = ROAD;
        c.dustSurface = 0;
        limitCut = 40.0f * e;
    }
    if (isMaterial(m, M_SAND, 3)) {
        s = SAND;
        c.dustSurface = 1;
        limitCut = 10.0f + 40.0f * e;
        // w and e are already computed, so this wear affects grip only from the next step.
        c.tireWearFront -= t.slipWear * 0.09f;
        c.tireWearRear -= t.slipWear * 0.09f;
    }
    if (isMaterial(m, M_SNOW, 3)) {
        s = SNOW;
        c.dustSurface = 1;
        limitCut = 40.0f * e;
    }
    if (isMaterial(m, M_N, 1)) {
        s = ROAD;
        c.dustSurface = 0;
        limitCut = 40.0f * e;
        // Speed is in metres per second, so the drag sets in above 120 km/h: 50 becomes 49 in one
        // step. The test is signed and leaves a reversing car alone.
        if (c.speed > 33.333336f) c.speed *= 0.98f;
    }
    if (isMaterial(m, M_D1, 1)) {
        s = ROAD;
        c.dustSurface = 0;
        limitCut = 40.0f * e;
        if (c.speed > 25.0f) c.speed *= 0.995f;
    }
    // Rain past this count makes every material but M_R2 wet, M_R3 included. It replaces the grip
    // of sand and snow, but the sand wear and speed cuts above have already been applied.
    if (race.rainFrames > 598 && !isMaterial(m, M_R2, 1)) {
        s = WET;
        c.dustSurface = 1;
        limitCut = 10.0f + 40.0f * e;
    }
    c.slideLimit = t.slideLimit - limitCut;
    applySurface(c, s, w, e);
    // The floor comes before the sliding cut, so a car sliding beyond its grip can still drop to
    // 0.24.
    if (c.muPeak < 0.4f) c.muPeak = 0.4f;
    if (c.muSlide < 0.4f) c.muSlide = 0.4f;
    if (std::fabs(c.slide) > c.slideGrip) {
        c.muPeak *= 0.6f;
        c.muSlide *= 0.6f;
    }
}

namespace {

bool playing(int sound) {
    int p = 0;
    E3DIsSoundPlaying(sound, &p);
    return p == 1;
}

// Called every step: the position is refreshed each time, but the sound is started only when it is
// not playing, or it would restart constantly.
void loopAt(int sound, bool on, E3DVec3 pos) {
    if (on) {
        E3DSet3DSoundMovement(sound, pos, {0.0f, 0.0f, 0.0f});
        if (!playing(sound)) E3DPlaySound(sound, 0, 0, 255);
    } else {
        E3DStopSound(sound);
    }
}

void carSounds(RaceCar& c, bool viewed) {
    const bool endingRun = game.progress.gpRound == GP_ENDING_RUN;
    const E3DVec3 pos = vec(c.pos);
    const bool rearDown = c.wheelOnGround[2] == 1 || c.wheelOnGround[3] == 1;

    // Engine.
    E3DSet3DSoundMovement(c.engineSound, pos,
                          {c.pos[0] - c.prevPos[0], c.pos[1] - c.prevPos[1], c.pos[2] - c.prevPos[2]});
    // From 11100 rpm up the last frequency is held, and the second test keeps the division from a
    // zero reference.
    if (c.rpm < 11100.0f && c.engineSoundRpm > 0.0f)
        E3DSetSoundFrequency(c.engineSound, std::fabs(c.rpm) * 1.2f / c.engineSoundRpm);
    const float engineVol = float(game.engineVolume);
    E3DSetSoundVolume(viewed ? engineVol : engineVol / 3.0f, c.engineSound);
    if (!endingRun && !playing(c.engineSound)) E3DPlaySound(c.engineSound, 0, 0, 0);

    // Squeal.
    const float v = std::fabs(c.speed);
    const float slip = std::fabs(c.slipRatio);
    if (v >= 3.0f && (std::fabs(c.slide) > 0.5f * c.slideGrip || slip >= 0.2f) && rearDown) {
        // Rises with speed and slip, the slip counted up to 1.5. Speed 20 and slip 0.5 give (6000
        // + 4000 + 40100) / 44100, about 1.14.
        E3DSetSoundFrequency(c.squealSound, (c.speed * 300.0f + std::fmin(slip, 1.5f) * 8000.0f + 40100.0f) / 44100.0f);
        const float vol = float(game.squealVolume);
        E3DSetSoundVolume(viewed ? vol : vol / 4.0f, c.squealSound);
        E3DSet3DSoundMovement(c.squealSound, pos, {0.0f, 0.0f, 0.0f});
        if (!endingRun && !playing(c.squealSound)) E3DPlaySound(c.squealSound, 0, 0, 255);
    } else {
        E3DStopSound(c.squealSound);
    }

    // Surfaces.
    const int m = c.groundMaterial;
    const bool rolling = v >= 1.0f && rearDown;
    // The ending run starts no sound: its music plays alone.
    loopAt(c.sandSound, !endingRun && rolling && isMaterial(m, M_SAND, 3), pos);
    loopAt(c.wetSound, !endingRun && rolling && isMaterial(m, M_WET, 3), pos);
    loopAt(c.snowSound, !endingRun && rolling && isMaterial(m, M_SNOW, 3), pos);
}

// Turbo blow-off and supercharger whine. The blow-off empties the boost gauge, so it runs with
// or without the rest of the sound.
void turboSounds(RaceCar& c, bool viewed) {
    const bool endingRun = game.progress.gpRound == GP_ENDING_RUN;
    const float engineVol = float(game.engineVolume);
    if (c.turboId != 0 && c.turboId != 2) {
        // Lifting to 90 or less with the gauge above 79 fires it once; the emptied gauge must fill
        // again before the next one.
        if (!playing(c.turboSound) && c.boostGauge > 79 && c.throttle <= 90.0f && !endingRun) {
            E3DSet3DSoundMovement(c.turboSound, vec(c.pos), {0.0f, 0.0f, 0.0f});
            E3DSetSoundVolume(viewed ? engineVol : engineVol / 4.0f, c.turboSound);
            E3DPlaySound(c.turboSound, 0, 0, 0);
            c.boostGauge = 0;
        }
    } else if (c.turboId == 2 && simOptions.presentation) {
        // This branch changes only sound, so unlike the blow-off it can be skipped without
        // presentation. Pitch and volume are set when a play starts and hold until it ends.
        if (!playing(c.superchargerSound) && c.rpm > 3000.0f && c.throttle > 90.0f && !endingRun) {
            E3DSetSoundFrequency(c.superchargerSound, std::fabs(c.rpm) / 2200.0f);
            E3DSetSoundVolume(viewed ? engineVol : engineVol / 5.0f, c.superchargerSound);
            E3DPlaySound(c.superchargerSound, 0, 0, 0);
        }
    }
}

void smoke(RaceCar& c, bool on) {
    if (!simOptions.presentation) return;
    for (int k = 0; k < 2; ++k) {
        const int p = c.smokeParticles[k];
        if (on) {
            E3DSetParticleLife(p, 0.3f);
            E3DSetParticleEmitNum(p, 0.2f);
            E3DSetParticlePos(p, vec(c.wheelPos[2 + k]));
        } else {
            // Switching off also moves the emitter far below the course, besides zeroing its life
            // and emission.
            E3DSetParticlePos(p, {0.0f, -10000.0f, 0.0f});
            E3DSetParticleLife(p, 0.0f);
            E3DSetParticleEmitNum(p, 0.0f);
        }
    }
}

// Wheel 2 alone decides whether the car is down; in the air there is neither smoke nor slip wear.
// dustSurface must already be set by surfaceGrip for this step.
void smokeAndWear(RaceCar& c) {
    const TireSpec& t = tireOf(c);
    if (c.wheelOnGround[2] != 1) {
        smoke(c, false);
        return;
    }
    if (std::fabs(c.slide) <= c.slideGrip) {
        // Within grip only the rear tires wear, and only when slipping hard while moving; beyond
        // grip both axles wear, the rear faster.
        if (std::fabs(c.slipRatio) > 0.3f && std::fabs(c.speed) > 1.0f) c.tireWearRear -= t.slipWear;
        smoke(c, c.dustSurface == 1 && std::fabs(c.speed) > 2.0f);
    } else {
        smoke(c, true);
        c.tireWearFront -= t.slipWear * 0.9f;
        c.tireWearRear -= t.slipWear * 1.1f;
    }
}

}  // namespace

// The order matters: wheels before attitude, surfaceGrip before the smoke that reads dustSurface,
// and the pit stop after this step's wear so that fresh tires leave the step at 100.
void groundStep(int index) {
    RaceCar& c = raceCars[index];
    findGround(c);
    attitude(c);
    surfaceGrip(c);
    if (simOptions.presentation) carSounds(c, index == race.viewCar);
    turboSounds(c, index == race.viewCar);
    smokeAndWear(c);
    lapAndPit(c);
    courseProgress(c);
    // Held at zero after all of the step's wear, so the next surfaceGrip starts with w at most 0.2
    // and e at most 1.
    if (c.tireWearFront < 0.0f) c.tireWearFront = 0.0f;
    if (c.tireWearRear < 0.0f) c.tireWearRear = 0.0f;
    // Copied last because carSounds takes the engine sound's movement from pos minus prevPos; any
    // earlier and it would be zero.
    c.prevPos[0] = c.pos[0];
    c.prevPos[1] = c.pos[1];
    c.prevPos[2] = c.pos[2];
}
