// The race cameras: where the camera stands and looks for each camera mode, and the sky dome kept
// above the place the mode names.
#include <cmath>

#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race/race_scene.h"

namespace {

constexpr float DEG = 3.14159265f / 180.0f;
constexpr E3DVec3 UP = {0.0f, 1.0f, 0.0f};

E3DVec3 carPos(int i) {
    const RaceCar& c = raceCars[i];
    return {c.pos[0], c.pos[1], c.pos[2]};
}

// The point `distance` ahead of car i along its direction of travel turned by `extraDegrees`
// (negative distance: behind). A model faces +Z and turning by d points it at (sin d, 0, cos d).
E3DVec3 ahead(int i, float distance, float extraDegrees = 0.0f) {
    const RaceCar& c = raceCars[i];
    const float h = (c.heading + extraDegrees) * DEG;
    return {c.pos[0] + std::sin(h) * distance, c.pos[1], c.pos[2] + std::cos(h) * distance};
}

E3DVec3 raised(E3DVec3 p, float dy) { return {p.x, p.y + dy, p.z}; }

// The course camera point nearest to p (3D distance); the car's own position on a course without
// camera points.
E3DVec3 nearestCoursePoint(E3DVec3 p, float* distance) {
    const PointList& cams = courseData.replayCameras;
    int last = courseData.replayCameraLast;
    if (last >= COURSE_POINTS) last = COURSE_POINTS - 1;
    E3DVec3 best = p;
    float bestD2 = -1.0f;
    for (int k = 0; k <= last; ++k) {
        const float dx = cams.x[k] - p.x, dy = cams.y[k] - p.y, dz = cams.z[k] - p.z;
        const float d2 = dx * dx + dy * dy + dz * dz;
        if (bestD2 < 0.0f || d2 < bestD2) {
            bestD2 = d2;
            best = {cams.x[k], cams.y[k], cams.z[k]};
        }
    }
    *distance = bestD2 < 0.0f ? 0.0f : std::sqrt(bestD2);
    return best;
}

void look(E3DVec3 from, E3DVec3 at) {
    E3DSetCameraPos(from);
    E3DSetCameraTarget(at, UP);
}

void skyAbove(E3DVec3 p) {
    if (raceObjects.skyModel) E3DSetPos(raceObjects.skyModel, raised(p, 4000.0f));
}

int clampCar(int i) { return i < 0 || i >= MAX_RACE_CARS ? 0 : i; }

}  // namespace

void raceCameraStep() {
    const int v = clampCar(race.viewCar);
    const E3DVec3 car = carPos(v);
    switch (race.cameraMode) {
        case -1: {
            // The start: looking at the player's car from behind its left, sweeping in over the
            // first 80 frames.
            const int p = clampCar(game.playerCar);
            const E3DVec3 player = carPos(p);
            look({player.x - 700.0f, player.y + 200.0f, player.z - 700.0f}, player);
            if (race.raceFrame < 80) E3DCameraPosForward(float(race.raceFrame - 80) * 50.0f);
            skyAbove(carPos(0));
            break;
        }
        case 1: {
            float d = 0.0f;
            const E3DVec3 point = nearestCoursePoint(car, &d);
            look(raised(point, 500.0f), raised(car, 200.0f));
            if (d > 1000.0f) E3DCameraPosForward(d / 1000.0f);
            skyAbove(point);
            break;
        }
        case 2:
            look(raised(ahead(v, 1500.0f, 45.0f), 700.0f), raised(car, 300.0f));
            skyAbove(car);
            break;
        case 3: {
            float d = 0.0f;
            const E3DVec3 point = nearestCoursePoint(car, &d);
            look(raised(point, 1000.0f), raised(car, 400.0f));
            if (d > 2000.0f) E3DCameraPosForward(d / 1000.0f);
            E3DCameraShiftRight(700.0f);
            skyAbove(point);
            break;
        }
        case 4: {
            const E3DVec3 far = ahead(v, 3500.0f);
            look({far.x + 1000.0f, far.y + 2000.0f, far.z + 1000.0f}, raised(car, 1700.0f));
            skyAbove(car);
            break;
        }
        default:  // 0, the chase camera, and any unknown mode
            look(raised(ahead(v, -800.0f), 450.0f), raised(car, 300.0f));
            skyAbove(car);
            break;
    }
}
