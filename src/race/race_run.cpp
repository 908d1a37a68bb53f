// Whole races without a window: the game's set-up, countdown, simulation frames, race rules
// and teardown, with the results of every car. Used by the command-line race runner and the
// throughput benchmark.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "data/catalog.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/platform.h"
#include "race/race.h"
#include "race/race_scene.h"
#include "race/replay.h"
#include "race_org/race_org.h"

namespace {

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int readCount(const char* path) {
    FILE* f = platformReadableAsFile(path) ? std::fopen(path, "r") : nullptr;
    if (!f) return 0;
    char line[64] = {};
    const char* got = std::fgets(line, sizeof line, f);
    std::fclose(f);
    return got ? std::atoi(line) : 0;
}

void traceCar(int i, long frame) {
    const RaceCar& c = raceCars[i];
    std::printf("  rain %d grip %.1f mu %.2f/%.2f lim %.0f", race.rainFrames, c.steerGrip, c.muPeak, c.muSlide, c.slideLimit);
    std::printf("  f%6ld pos %8.0f %6.0f %8.0f v %6.2f hd %7.2f bh %7.2f sl %7.2f st %6.2f thr %5.1f brk %5.1f g %d rpm %5.0f "
                "w %6.1f slip %6.3f gnd %d%d%d%d ai %d/%d E %d tm %d cp %d lap %d arm %d mat %d\n",
                frame, c.pos[0], c.pos[1], c.pos[2], c.speed, c.heading, c.bodyHeading, c.slide, c.steer, c.throttle,
                c.brake, c.gear, c.rpm, c.wheelOmega, c.slipRatio, c.wheelOnGround[0], c.wheelOnGround[1],
                c.wheelOnGround[2], c.wheelOnGround[3], c.aiPoint, c.aiTargetDistance, c.aiSideError, c.aiMistakeTimer, c.coursePoint,
                c.lap, c.lapArmed, c.groundMaterial);
}

// What the runner watches of the contacts between cars and walls, frame by frame: barrier
// crossings (a car's body centre ending a frame on the far side of a wall edge), snap-backs (a
// frame's jump across the car's heading over 60 units that its own step cannot explain), time
// pinned to a wall, and overtakes.
constexpr float SIDE_JUMP_LIMIT = 60.0f;
constexpr int OVERTAKE_HOLD = 30;  // frames a changed order must last to count

struct Watch {
    float lastPos[RUNNER_MAX_CARS][3];
    int farSide[RUNNER_MAX_CARS];  // 1 while the car is behind an odd number of wall edges
    int pinned[RUNNER_MAX_CARS];
    signed char order[RUNNER_MAX_CARS][RUNNER_MAX_CARS];  // +1 i ahead of j, -1 behind, 0 not yet known
    unsigned char held[RUNNER_MAX_CARS][RUNNER_MAX_CARS];  // frames the other order has lasted
};

void startWatch(Watch& w, int n) {
    std::memset(&w, 0, sizeof w);
    for (int i = 0; i < n; ++i) std::memcpy(w.lastPos[i], raceCars[i].pos, sizeof w.lastPos[i]);
}

void watchFrame(Watch& w, RunnerResult& r, int n) {
    for (int i = 0; i < n; ++i) {
        const RaceCar& c = raceCars[i];
        RunnerCarResult& o = r.car[i];
        const E3DVec3 from{w.lastPos[i][0], w.lastPos[i][1], w.lastPos[i][2]}, to{c.pos[0], c.pos[1], c.pos[2]};
        int crossed = 0;
        if (E3DCountWallCrossings(from, to, raceObjects.wallArea, &crossed) == 0 && crossed % 2 == 1) {
            w.farSide[i] ^= 1;
            if (w.farSide[i]) ++o.crossings;
        }
        // A car's own step, slid along a wall or not, never takes it further than its speed
        // carries it in a frame (speed x 2.2, before the wall's tenth and the sand's slowing): a
        // jump across the heading beyond that came from a push or from a snap back out of a wall.
        const float h = c.heading * 3.14159265f / 180.0f;
        const float dx = to.x - from.x, dz = to.z - from.z;
        const float side = std::fabs(dx * std::cos(h) - dz * std::sin(h));
        const bool ownStep = std::sqrt(dx * dx + dz * dz) <= std::fabs(c.speed) * 2.2f / 0.9f + 1.0f;
        if (!ownStep && side > o.worstSideJump) o.worstSideJump = side;
        if (!ownStep && side > SIDE_JUMP_LIMIT) ++o.snapBacks;
        w.pinned[i] = c.wallHit == 1 ? w.pinned[i] + 1 : 0;
        if (float(w.pinned[i]) / 60.0f > o.worstPinned) o.worstPinned = float(w.pinned[i]) / 60.0f;
        std::memcpy(w.lastPos[i], c.pos, sizeof w.lastPos[i]);
    }
    if (race.raceStarted != 1) return;
    // Each car's score once per frame (race.progressScores is sorted by now, not by car).
    int score[RUNNER_MAX_CARS];
    for (int i = 0; i < n; ++i) score[i] = progressScore(raceCars[i]);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const RaceCar& a = raceCars[i];
            const RaceCar& b = raceCars[j];
            if (a.finished == 1 || b.finished == 1) continue;
            const int sa = score[i], sb = score[j];
            if (sa == sb) continue;
            const signed char now = sa > sb ? 1 : -1;
            signed char& known = w.order[i][j];
            unsigned char& held = w.held[i][j];
            if (known == 0 || a.pitRequest == 1 || b.pitRequest == 1) {
                known = now;  // the pit line reorders the field without a pass
                held = 0;
            } else if (now == known) {
                held = 0;
            } else if (++held >= OVERTAKE_HOLD) {
                known = now;
                held = 0;
                ++r.overtakes;
            }
        }
}

}  // namespace

int prepareRaceRuns() {
    char path[400];
    std::snprintf(path, sizeof path, "%smodel/car/carnum.ini", game.mediaDir);
    game.carModelCount = readCount(path);
    if (game.carModelCount <= 0) return 1;
    fillCatalog();
    setStartUpProgress();
    resetProgress();
    return 0;
}

void seedRaceRun(unsigned seed) {
    nextRaceSeed.fixed = 1;
    nextRaceSeed.seed = seed;
}

void rainFromTheStart() {
    race.rainFrames = 1;
    if (race.rainChance <= 0) race.rainChance = 1;  // the rain step runs only with a chance above 0
}

RunnerResult runRace(const RunnerOptions& opt) {
    RunnerResult r{};
    r.mode = opt.mode;
    r.course = opt.course;
    if (opt.replay) {
        // The race the replay holds, its keys fed frame by frame, as many frames as it recorded.
        if (!setUpReplayRace(*opt.replay, opt.replayName ? opt.replayName : "replay", &r.message)) return r;
        r.mode = game.raceMode;
        r.course = game.courseNumber;
    } else {
        game.raceMode = opt.mode;
        game.courseNumber = opt.course;
        if (opt.mode == MODE_EXTRA_RACE) {
            if (readRaceDefinition(opt.extra) != 1) return r;
            game.courseNumber = extraRace.extraCourse;
            r.course = extraRace.extraCourse;
        }
        if (opt.mode == MODE_GRAND_PRIX && game.progress.gpRound == 0) game.progress.gpRound = 1;
        seedRaceRun(opt.seed);
        if (setUpRace() != 0) {
            abandonRace();
            return r;
        }
        if (opt.laps > 0) game.lapCount = opt.laps > MAX_LAP_TIMES ? MAX_LAP_TIMES : opt.laps;
        if (opt.rain) rainFromTheStart();
        if (!opt.playerKeys) raceCars[game.playerCar].driverKind = 1;
        if (opt.record) startReplayRecording();
    }
    r.ok = 1;
    simOptions.presentation = opt.fullFrame ? 1 : opt.presentation;

    const int n = game.carCount;
    r.cars = n;
    r.laps = game.lapCount;
    long limit = opt.frameLimit > 0 ? opt.frameLimit : 60L * 60 * 60;
    if (opt.replay) limit = opt.replay->header.frames;
    int stuck[RUNNER_MAX_CARS] = {};
    int worstStuck[RUNNER_MAX_CARS] = {};
    int worstReverse[RUNNER_MAX_CARS] = {};
    int wasPitting[RUNNER_MAX_CARS] = {};
    int startMistake[RUNNER_MAX_CARS] = {};
    int wasFinished[RUNNER_MAX_CARS] = {};
    int slideFrames[RUNNER_MAX_CARS] = {};  // length of the current slide beyond grip
    int beyondFrames[RUNNER_MAX_CARS] = {};
    float lastFuel[RUNNER_MAX_CARS] = {}, lastTire[RUNNER_MAX_CARS] = {};
    for (int i = 0; i < n; ++i) {
        startMistake[i] = raceCars[i].aiMistake;
        lastFuel[i] = raceCars[i].fuel;
        lastTire[i] = raceCars[i].tireWearFront;
    }

    static Watch watch;
    startWatch(watch, n);
    const double t0 = cpuNow();
    double hookSeconds = 0;
    long frame = 0;
    for (; frame < limit; ++frame) {
        if (opt.beforeFrame) opt.beforeFrame(opt.beforeFrameContext);
        if (opt.fullFrame) {
            // The game's own race frame, drawing included (the headless engine only records it).
            raceFrameToPresent();
            E3DWaitbyFPS(60, &game.measuredFps);
        } else {
            // The simulation part of the race frame and the race rules.
            race.raceFrame += 1;
            raceDecidingSteps();
            raceRulesStep();
        }
        if (opt.afterFrame) {
            // The caller's own look at the frame is not the race's work: its time is left out.
            const double h0 = cpuNow();
            opt.afterFrame(opt.afterFrameContext);
            hookSeconds += cpuNow() - h0;
        }
        if (opt.traceCar >= 0 && opt.traceCar < n && frame % opt.traceEvery == 0) traceCar(opt.traceCar, frame);
        watchFrame(watch, r, n);
        int running = 0;
        for (int i = 0; i < n; ++i) {
            const RaceCar& c = raceCars[i];
            if (c.finished == 1 && !wasFinished[i]) {
                wasFinished[i] = 1;
                r.car[i].fuel = c.fuel;
                r.car[i].tireFront = c.tireWearFront;
                r.car[i].tireRear = c.tireWearRear;
                r.car[i].engine = c.engineCondition;
            }
            if (c.finished == 1) continue;
            ++running;
            if (race.raceStarted != 1) continue;
            stuck[i] = std::fabs(c.speed) < 2.7777778f ? stuck[i] + 1 : 0;
            if (stuck[i] > worstStuck[i]) worstStuck[i] = stuck[i];
            if (c.reverseFrames > worstReverse[i]) worstReverse[i] = c.reverseFrames;
            // A spin: the car slowed below the recovery speed while sliding beyond grip (the
            // recovery starts on that frame and clears the slide at once, which nothing else
            // does to a slide beyond grip); a long slide: a second or more beyond grip in one go.
            const bool beyond = std::fabs(c.slide) > c.slideGrip;
            if (slideFrames[i] > 0 && (c.spinRecover == 1 || c.slide == 0.0f)) ++r.car[i].spins;
            if (beyond) {
                ++beyondFrames[i];
                if (++slideFrames[i] == 60) ++r.car[i].longSlides;
            } else {
                slideFrames[i] = 0;
            }
            if (c.pitRequest == 1 && !wasPitting[i]) ++r.pitStops;
            if (c.fuel > lastFuel[i] + 0.01f || c.tireWearFront > lastTire[i] + 0.01f) ++r.pitServices;
            lastFuel[i] = c.fuel;
            lastTire[i] = c.tireWearFront;
            wasPitting[i] = c.pitRequest;
        }
        if (running == 0) {
            ++frame;
            break;
        }
    }
    r.cpuSeconds = cpuNow() - t0 - hookSeconds;
    r.frames = frame;
    r.digest = raceStateDigest();
    if (opt.record) {
        finishReplayRecording();
        r.recorded = writeReplayFile(opt.record, replaySession.recorded) == 1 ? 1 : -1;
    }
    if (opt.replay) r.replayDigestMatches = r.digest == opt.replay->header.finalDigest ? 1 : 0;

    for (int i = 0; i < n; ++i) {
        const RaceCar& c = raceCars[i];
        RunnerCarResult& o = r.car[i];
        o.body = c.bodyId;
        o.finished = c.finished;
        o.place = c.finished == 1 ? c.finalPlace : c.place;
        o.raceTime = c.raceMinutes * 60.0 + c.raceSeconds;
        const int done = c.finished == 1 ? game.lapCount : (c.lap > 0 ? c.lap : 0);
        o.lapsDone = done;
        o.bestLap = 0;
        for (int l = 0; l < done && l < MAX_LAP_TIMES; ++l) {
            const double t = c.lapMinutes[l] * 60.0 + c.lapSeconds[l];
            o.lapTimes[l] = t;
            if (o.bestLap == 0 || t < o.bestLap) o.bestLap = t;
        }
        if (!wasFinished[i]) {
            o.fuel = c.fuel;
            o.tireFront = c.tireWearFront;
            o.tireRear = c.tireWearRear;
            o.engine = c.engineCondition;
        }
        o.worstStuck = float(worstStuck[i]) / 60.0f;
        o.worstReverse = float(worstReverse[i]) / 60.0f;
        o.beyondGrip = float(beyondFrames[i]) / 60.0f;
        o.aiPace = c.aiPace;
        o.aiMistake = startMistake[i];
        o.aiType = c.aiType;
        o.engineId = c.engineId;
        o.tireId = c.tireId;
    }
    simOptions = SimOptions{};
    if (opt.replay) {
        endReplayRace();
    } else {
        stopReplaySession();
        tearDownRace();
    }
    return r;
}
