// The body and wall step: the body moves along its direction of travel, slides along the walls
// it meets, the wheels are placed around it and the shadow is laid on the road below.
#include <cmath>

#include "data/race_state.h"
#include "engine/e3d.h"
#include "race/car_parts.h"
#include "race/car_pose.h"
#include "race/race.h"

using namespace carmodel;

// Body-frame offsets of the wheels before the ground finds them: 130 to the side, 110 forward
// or 130 back, and 20 down.
static const float WHEEL_SIDE[4] = {130.0f, -130.0f, -130.0f, 130.0f};  // along the left axis
static const float WHEEL_FORWARD[4] = {110.0f, 110.0f, -130.0f, -130.0f};
constexpr float WHEEL_DROP = 20.0f;

float loweringOf(const RaceCar& c) { return tuningOf(c).lowering; }

void placeWheels(RaceCar& c) {
    const Axes ax = bodyAxes(c.bodyHeading, c.roll, c.pitch);
    E3DVec3 base = vec(c.pos);
    base.y -= c.rideHeight - loweringOf(c);
    for (int k = 0; k < 4; ++k) {
        E3DVec3 w = add(base, ax.left, WHEEL_SIDE[k]);
        w = add(w, ax.forward, WHEEL_FORWARD[k]);
        w = add(w, ax.down, WHEEL_DROP);
        store(c.wheelPos[k], w);
        if (simOptions.presentation) E3DSetPos(c.wheelModels[k], w);
    }
}

static void placeShadow(RaceCar& c) {
    if (race.raceFrame % 500 == 0) {
        E3DNormalizeQ(c.qWork);
        E3DNormalizeQ(c.qShadow);
        E3DInitQ(c.qShadowLook);
    }
    const E3DVec3 from = vec(c.pos);
    const E3DVec3 to = {from.x, from.y - 1000.0f, from.z};
    int hit = 0;
    E3DVec3 point{}, normal{};
    E3DChkConfGroundVec(from, to, raceObjects.roadGround, 0, 0, -100.0f, &hit, &point, &normal);
    if (hit != 1) return;
    // Off the car's foot along the sunlight, as the body's own shadow falls.
    const float reach = SHADOW_CASTER_HEIGHT / -SUN_DIRECTION[1];
    E3DSetPos(c.shadowModel, {point.x + SUN_DIRECTION[0] * reach, point.y + 10.0f, point.z + SUN_DIRECTION[2] * reach});
    E3DPosForward(c.shadowModel, c.speed * 2.2f);
    E3DLookAtQ(c.qShadowLook, normal, {0.0f, 1.0f, 0.0f}, 3, 2);
    E3DInitQ(c.qWork);
    E3DRotateQLocalY(c.qWork, c.bodyHeading);
    E3DMultQ(c.qShadow, c.qShadowLook, c.qWork);
    E3DSetDirQ2(c.shadowModel, c.qShadow);
}

// The wall hit of the human's car, unless it is already sounding (and never in the ending run).
static void crashSound(const RaceCar& c, E3DVec3 at) {
    int playing = 0;
    E3DIsSoundPlaying(c.crashSound, &playing);
    if (playing || game.progress.gpRound == GP_ENDING_RUN) return;
    E3DSet3DSoundMovement(c.crashSound, at, {0.0f, 0.0f, 0.0f});
    E3DPlaySound(c.crashSound, 0, 0, 0);
}

void bodyWallStep(RaceCar& c) {
    // 1. Along the direction of travel (heading, with the body's roll and pitch).
    const Axes travel = bodyAxes(c.heading, c.roll, c.pitch);
    E3DVec3 p = add(vec(c.pos), travel.forward, c.speed * 2.2f);
    store(c.pos, p);
    E3DSetPos(c.model, p);

    // 2. Walls.
    int hit = 0;
    E3DVec3 adjusted = p;
    E3DChkConfWallVec(vec(c.prevPos), p, raceObjects.wallArea, 100.0f, &hit, &adjusted);
    c.wallHit = hit == 1 ? 1 : 0;
    if (hit == 1) {
        c.speed *= 0.9f;
        store(c.pos, adjusted);
        E3DSetPos(c.model, adjusted);
        if (c.driverKind == 0) {
            if (simOptions.presentation) crashSound(c, adjusted);
        } else if (c.rpm <= 4500.0f && c.gear != 1 && c.gear != -1) {
            shiftDown(c);
        }
    }

    // 3. Wheels, 4. shadow.
    placeWheels(c);
    if (simOptions.presentation) placeShadow(c);
}
