// The computer driver: follows the course's driving line (or the pit line when its fuel will not
// last), judges corners by how far its aim point lies to one side, reads the cue of each line
// point, guards against over-sliding in careful phases and drives unguarded in careless ones,
// and produces the same pedal, steering, gear and brake-lamp inputs a human does. Every rule
// runs in a fixed order; a later rule overrides an earlier one.
#include <cmath>
#include <cstdlib>

#include "data/race_state.h"
#include "race/car_parts.h"
#include "race/race.h"

using namespace carmodel;

namespace {

// One row of a corner profile: above `over` units of side error the accelerator becomes
// `throttle`, and with `brake` >= 0 the brake is set and the lamp goes on.
struct ProfileRow {
    int over;
    float throttle;
    float brake;
};
struct Profile {
    int rows;
    ProfileRow row[5];
};
const Profile PROFILES[8] = {
    {3, {{25, 0, 20}, {40, 0, -1}, {100, 0, 100}}},
    {5, {{18, 30, -1}, {35, 0, 10}, {40, 0, -1}, {60, 0, -1}, {120, 0, 50}}},
    {4, {{20, 30, -1}, {40, 0, 30}, {60, 0, 50}, {120, 0, 100}}},
    {5, {{20, 70, -1}, {50, 40, -1}, {60, 0, -1}, {110, 0, 50}, {180, 0, 100}}},
    {4, {{40, 40, -1}, {100, 0, 30}, {150, 0, 85}, {250, 0, 100}}},
    {5, {{20, 70, -1}, {50, 40, -1}, {150, 0, 30}, {180, 10, 80}, {250, 10, 100}}},
    {4, {{50, 40, -1}, {150, 0, 30}, {200, 10, 85}, {280, 10, 100}}},
    {4, {{40, 40, -1}, {170, 10, 40}, {210, 0, 85}, {280, 10, 100}}},
};
// Profile by driver type, without and with mistakes.
const int PROFILE_CALM[10] = {0, 0, 0, 1, 4, 1, 2, 2, 3, 3};
const int PROFILE_ERRING[10] = {4, 6, 7, 4, 5, 6, 5, 6, 6, 7};

// The careful and careless phases by key K = aiPace + 2 x aiMistake (index 5: every other key).
struct Phase {
    int carefulBelow;
    int restartAbove;
    float grip;
    float margin;
    bool halve;        // at the slide limit: accelerator halved (else 0)
    bool holdOnGrip;   // the grip guard also holds the steering
};
const Phase PHASES[6] = {
    {3301, 3420, 1.2f, 20.0f, true, false},  {2641, 2820, 1.2f, 20.0f, false, false},
    {2101, 2400, 1.2f, 15.0f, false, false}, {1321, 1800, 1.1f, 15.0f, false, true},
    {901, 1500, 1.05f, 10.0f, false, true},  {781, 1140, 1.02f, 8.0f, true, true},
};

struct Decision {
    int dir;    // +1 right, -1 left
    bool hold;  // no steering input this frame
    bool lamp;
};

void runPhase(RaceCar& c, int key, Decision& d) {
    const Phase& p = PHASES[key >= 0 && key <= 4 ? key : 5];
    c.aiMistakeTimer += 1;
    if (c.aiMistakeTimer < p.carefulBelow) {
        const float f = p.grip * c.steerGrip;
        if (c.slide + f > c.slideGrip) {
            c.throttle = 0.0f;
            d.dir = 1;
            if (p.holdOnGrip) d.hold = true;
        }
        if (c.slide - f < -c.slideGrip) {
            c.throttle = 0.0f;
            d.dir = -1;
            if (p.holdOnGrip) d.hold = true;
        }
        const float limit = c.slideLimit - p.margin;
        if (c.slide > limit) {
            d.hold = true;
            d.dir = 1;
            c.throttle = p.halve ? c.throttle * 0.5f : 0.0f;
        }
        if (c.slide < -limit) {
            d.hold = true;
            d.dir = -1;
            c.throttle = p.halve ? c.throttle * 0.5f : 0.0f;
        }
    } else if (c.aiMistakeTimer > p.restartAbove) {
        const int r = raceRandom();
        c.aiMistakeTimer = key >= 0 && key <= 4 ? r % ((5 * c.aiMistake + 300) * 2) : r % 500 + 10 * c.aiMistake;
    }
}

// The slide the steering would add this frame, as the chassis step adds it.
float predictedSlide(const RaceCar& c) {
    const float s = sgn(c.steer);
    const float v = std::fabs(c.speed);
    const float g = c.steerGrip;
    float p = g / 4.5f * s;
    if (v > 33.333336f) p += s * g / 40.0f;
    if (v > 41.666668f) p += s * g / 40.0f;
    if (v > 50.0f) p += s * g / 40.0f;
    if (v > 55.555557f) p += s * g / 40.0f;
    if (v > 69.44444f) p += s * g / 20.0f;
    if (v > 75.0f) p += s * g / 20.0f;
    if (c.slipRatio >= 0.6f) p += s * g / 5.0f;
    return p;
}

int shiftPoint(const RaceCar& c) {
    const bool turbo = hasTurbo(c);
    const int curve = engineOf(c).torqueCurve;
    if (curve == 4) return turbo ? 8000 : 9200;
    if (curve == 5) return turbo ? 9500 : 10500;
    return turbo ? 7000 : int(redLine(c) - 1000.0f);
}

float dist3(const float* a, float x, float y, float z) {
    const float dx = a[0] - x, dy = a[1] - y, dz = a[2] - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Getting free of a wall. Below 1 m/s the steering cannot turn a car, and every frame against a
// wall takes a tenth of its speed, so a computer car that has come to rest nose against a wall
// would push into it for the rest of the race. After a second at a standstill it
// lets the engine fall below the speed that refuses a shift down, reverses at full lock so that
// its nose swings towards the side its line lies on, until it has turned by 35 degrees or for
// two seconds, and takes first gear again.
constexpr int STUCK_FRAMES = 60;
constexpr int ESCAPE_FRAMES = 120;
constexpr float ESCAPE_TURN = 35.0f;

void escapeWalls(RaceCar& c, bool started, int dir) {
    if (!started) {
        c.aiStuckFrames = c.aiEscapeFrames = 0;
        return;
    }
    if (c.aiEscapeFrames > 0) {
        c.brake = 0.0f;
        if (c.gear > -1) {
            c.throttle = 0.0f;
            if (c.rpm < 8000.0f) {
                while (c.gear > -1) shiftDown(c);
            }
            return;
        }
        c.aiEscapeFrames -= 1;
        c.throttle = 100.0f;
        c.steerRate = c.steerSpeed;
        c.steer = -float(c.aiEscapeDir) * c.steerLimit;  // reversing turns the nose the other way
        float turned = c.heading - c.aiEscapeHeading;
        while (turned > 180.0f) turned -= 360.0f;
        while (turned < -180.0f) turned += 360.0f;
        if (c.aiEscapeFrames == 0 || std::fabs(turned) >= ESCAPE_TURN) {
            c.aiEscapeFrames = 0;
            while (c.gear < 1) shiftUp(c);
            c.throttle = 100.0f;
            c.aiStuckFrames = 0;
        }
        return;
    }
    if (std::fabs(c.speed) < 1.0f) {
        c.aiStuckFrames += 1;
        if (c.aiStuckFrames > STUCK_FRAMES) {
            c.aiEscapeFrames = ESCAPE_FRAMES;
            c.aiEscapeDir = dir;
            c.aiEscapeHeading = c.heading;
        }
    } else {
        c.aiStuckFrames = 0;
    }
}

}  // namespace

int cornerProfile(int aiType, int aiMistake) {
    if (aiType < 0 || aiType > 9) return -1;
    return aiMistake > 0 ? PROFILE_ERRING[aiType] : PROFILE_CALM[aiType];
}

void computerDriverStep(RaceCar& c) {
    const bool started = race.raceStarted == 1;

    // 1. Pit decision, on the main line only; the pit line is left at its point 5.
    if (c.pitRequest == 0) {
        if (c.lap >= 1 && c.lap != game.lapCount - 1 && c.aiPoint == 6 &&
            c.fuel < (tankOf(c).capacity - c.fuel) / float(c.lap) * 2.15f) {
            c.pitRequest = 1;
            if (game.courseNumber == 11 || game.courseNumber == 12) c.pitRequest = 0;  // no pit stops there
        }
    } else if (c.aiPoint == 5) {
        c.pitRequest = 0;
    }

    // 2. The line and its current point.
    const CueList& line = c.pitRequest == 0 ? courseData.aiLine : courseData.pitAiLine;
    const int last = c.pitRequest == 0 ? courseData.aiLineLast : courseData.pitAiLineLast;
    if (last < 0) return;  // a course without a line leaves the car to the shared pedal decay
    if (c.aiPoint < 0 || c.aiPoint > last) c.aiPoint = 0;
    {
        const float dx = c.pos[0] - line.x[c.aiPoint], dz = c.pos[2] - line.z[c.aiPoint];
        c.aiTargetDistance = int(std::sqrt(dx * dx + dz * dz));
    }
    if (c.aiTargetDistance < 3400) c.aiPoint = c.aiPoint >= last ? 0 : c.aiPoint + 1;
    const int cue = int(line.cue[c.aiPoint]);

    // 3. Aim point, off the line to one side by the parity of the place.
    const float off = c.place % 2 == 0 ? -130.0f : 130.0f;
    const float ax = line.x[c.aiPoint] + off, ay = line.y[c.aiPoint], az = line.z[c.aiPoint] + off;
    const int d0 = int(dist3(c.wheelPos[0], ax, ay, az));
    const int d1 = int(dist3(c.wheelPos[1], ax, ay, az));
    if (race.raceFrame % 3 == 0) c.aiSideError = std::abs(d0 - d1);
    const int E = c.aiSideError;

    Decision d{1, false, false};

    // 4. Accelerator from the cue.
    c.throttle = 100.0f;
    if (cue == 4) c.throttle = 100.0f;
    if (cue == 3) c.throttle = 70.0f;
    if (cue == 2) c.throttle = 20.0f;
    if (cue == 1) {
        c.throttle = 10.0f;
        c.brake = 40.0f;
        d.lamp = true;
    }

    // 5. Corner profile.
    const int prof = cornerProfile(c.aiType, c.aiMistake);
    if (prof >= 0) {
        const Profile& p = PROFILES[prof];
        for (int i = 0; i < p.rows; ++i) {
            if (E <= p.row[i].over) continue;
            c.throttle = p.row[i].throttle;
            if (p.row[i].brake >= 0.0f) {
                c.brake = p.row[i].brake;
                d.lamp = true;
            }
        }
    }

    // 6. Overrides: a far point on a straight, low speed, and a hard-braking cue.
    if (c.aiTargetDistance > 5000 && E < 60) {
        c.throttle = 100.0f;
        c.brake = 0.0f;
        d.lamp = false;
    }
    if (c.speed < 22.222223f) {
        c.throttle = 100.0f;
        c.brake = 0.0f;
        d.lamp = false;
    }
    if (cue == 0 && c.speed > 41.666668f) {
        c.throttle = 10.0f;
        c.brake = 90.0f;
        d.lamp = true;
    }

    // 7. A slide the steering would push past grip: off the accelerator, no steering.
    bool noSteer = false;
    if (std::fabs(predictedSlide(c)) > c.slideGrip) {
        c.throttle = 0.0f;
        noSteer = true;
    }

    // 8. Steering decision: towards the nearer front wheel's side.
    d.dir = d1 <= d0 ? 1 : -1;
    d.hold = std::abs(d0 - d1) < 12 || noSteer;

    // 9. Slide guards before the phases.
    if (c.aiMistake == 0 && c.aiPace <= 0) {
        const float f = 1.1f * c.steerGrip;
        if (c.slide + f > c.slideGrip || c.slide - f < -c.slideGrip) {
            c.throttle = 0.0f;
            d.hold = true;
        }
    }
    // Every computer car lets go of a slide that runs past 1.02 x grip. On the accelerator the
    // steering adds up to 7 + steerGrip / 4.5 to a slide within grip each frame (10 to 18 on a
    // wet road, whose steering value is about four times the dry one), and a slide that would
    // cross grip stops one past it: with a grip above 50 that lies below 1.02 x grip, where
    // nothing lets go, and the slide grows on beyond grip, with grip cut and the body yawing,
    // into a spin. So the car lifts and holds its steering when this frame's steering could
    // carry the slide past grip (off the accelerator the steering adds no slide), catches a
    // slide as soon as it is beyond grip, and keeps letting go until it is back within grip.
    const float reach = 7.0f + c.steerGrip / 4.5f;
    const bool outward = c.steer != 0.0f && (c.slide == 0.0f || (c.steer > 0.0f) == (c.slide > 0.0f));
    if (outward && std::fabs(c.slide) <= c.slideGrip && std::fabs(c.slide) + reach > c.slideGrip) {
        c.throttle = 0.0f;
        d.hold = true;
    }
    if (std::fabs(c.slide) > c.slideGrip) c.aiSlideCaught = 1;
    else c.aiSlideCaught = 0;
    if (c.aiSlideCaught == 1) {
        c.throttle = 0.0f;
        d.hold = true;
    }

    // 10. Careful and careless phases.
    // Extra races may give pace and mistake values up to +-1e9: the key is summed wide so it
    // cannot overflow; every key outside 0..4 takes the last phase anyway.
    const long long wideKey = static_cast<long long>(c.aiPace) + 2LL * c.aiMistake;
    const int K = wideKey >= 0 && wideKey <= 4 ? static_cast<int>(wideKey) : 5;
    runPhase(c, K, d);
    if (K == 1) runPhase(c, 2, d);

    // 11. No steering on the grid.
    if (!started) d.hold = true;

    // 12. Gearbox, automatic for every computer car.
    if (!started && c.gear == 0) shiftUp(c);
    if (!(c.throttle >= 90.0f && c.rpm >= 10.0f && c.gear == 0 && started)) {
        const int S = shiftPoint(c);
        if (c.throttle >= 90.0f && c.rpm >= float(S) && c.slipRatio >= -0.3f && c.gear != -1 && started &&
            c.gear < c.topGear)
            shiftUp(c);
        if (c.rpm <= 3000.0f && c.gear > 1) shiftDown(c);
        if (c.throttle <= 10.0f && c.rpm <= 4500.0f && c.gear >= 2) shiftDown(c);
    }

    // 13. Steering.
    selfCentre(c);
    if (c.speed < 19.444445f) c.throttle = 100.0f;
    if (!d.hold) {
        c.steerRate = c.steerSpeed;
        if (d.dir < 0) c.steer -= c.slide > c.slideGrip ? c.steerSpeed / 1.5f : c.steerSpeed;
        else c.steer += c.slide < -c.slideGrip ? c.steerSpeed / 1.5f : c.steerSpeed;
    }

    // 14. Wheel-lock guard.
    if (c.speed > 18.0f) {
        if (c.aiMistake <= 1 && c.slipRatio >= 0.5f) {
            c.throttle = 30.0f;
            c.brake = 10.0f;
            d.lamp = true;
        } else if (c.aiMistake > 1 && c.slipRatio >= 0.6f) {
            c.throttle = 15.0f;
            c.brake = 10.0f;
            d.lamp = true;
        }
    }

    // 15. Wheel-spin guard; full accelerator at walking pace and revving on the grid.
    if (c.slipRatio <= -0.3f) c.throttle = 0.0f;
    if (c.speed < 8.333334f) c.throttle = 100.0f;
    if (!started && c.rpm < c.rpmPoints[5]) c.throttle = c.throttleMax;

    escapeWalls(c, started, d.dir);

    // 16. Brake lamp.
    setBrakeLamp(c, d.lamp ? 1 : 0);

    // 17. Steering clamp.
    clampSteer(c);
}
