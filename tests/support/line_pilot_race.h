// The line pilot in a whole class race without a window, for the line pilot bench and test: the
// game's set-up, the countdown, the simulation frames and the running order, thousands of frames a
// second, the player's car driven with the race keys by the windowed pilot's own driving logic,
// its keys reaching the game a chosen number of frames late as they do through the X server. The
// engine must be started headless on a build's data folder (prepareRaceRuns) and the player's
// progress set to the car to race.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race/race.h"
#include "race_org/race_org.h"
#include "support/line_pilot.h"

namespace linepilot {


inline double lapSeconds(const RaceCar& c, int l) { return c.lapMinutes[l] * 60.0 + c.lapSeconds[l]; }

// The player's car as the telemetry file would carry it.
inline Frame frameOf(const RaceCar& c) {
    Frame f;
    f.frame = race.raceFrame;
    f.x = c.pos[0];
    f.z = c.pos[2];
    f.heading = c.heading;
    f.speed = c.speed;
    f.lap = c.lap;
    f.finished = c.finished;
    f.finalPlace = c.finalPlace;
    f.coursePoint = c.coursePoint;
    f.started = race.raceStarted;
    f.steer = c.steer;
    f.slide = c.slide;
    f.gear = c.gear;
    f.throttle = c.throttle;
    return f;
}

struct PilotRace {
    int ok = 0, finished = 0, place = 0;
    int lapCount = 0;                      // the race's laps
    long frames = 0;                       // race frames when the player's car finished
    std::vector<double> laps;              // the player's lap times
    double fieldBest = 0, fieldWorst = 0;  // the computer cars' laps
    double beyondGrip = 0;                 // seconds the player's car slid beyond grip
};

// Half an hour of race: room for the longest race, fifteen laps, driven slowly.
constexpr long RACE_FRAME_LIMIT = 60L * 60 * 30;

inline void simulateRaceFrame() {
    race.raceFrame += 1;
    countdownStep();
    simulationFrame();
    raceRulesStep();
}

// The race just set up (after seedRaceRun): rain from the start with `rain`, nothing drawn but
// the simulation.
inline void startPilotRace(int rain) {
    if (rain) rainFromTheStart();
    simOptions.presentation = 0;
}

// The race set up: the player's car driven by the pilot from the countdown until it finishes (at
// most RACE_FRAME_LIMIT frames). Each frame's keys are the decision made `latency` to `latency +
// jitter` frames before the newest. trace > 0 prints the pilot's view every `trace` frames.
inline void drivePlayerToFinish(PilotRace& o, unsigned seed, int latency, int jitter, int trace) {
    RaceCar& me = raceCars[game.playerCar];
    Pilot pilot;
    pilot.tune = tuningFromEnvironment();
    if (std::getenv("LP_LATENCY") == nullptr) pilot.tune.latency = latency;
    std::vector<double> x, z;
    for (int i = 0; i <= courseData.aiLineLast && i < COURSE_POINTS; ++i) {
        x.push_back(courseData.aiLine.x[i]);
        z.push_back(courseData.aiLine.z[i]);
    }
    pilot.setLine(x, z);

    // The jitter draws from a generator of its own, so that the computer drivers' draws stay.
    std::vector<Keys> decided;
    unsigned jitterState = seed * 747796405u + 1u;
    E3DResetKeys();
    const long limit = RACE_FRAME_LIMIT;
    for (long frame = 0; frame < limit && !me.finished; ++frame) {
        jitterState = jitterState * 1664525u + 1013904223u;
        const long delay = latency + (jitter > 0 ? long((jitterState >> 16) % unsigned(jitter + 1)) : 0);
        const long from = long(decided.size()) - 1 - delay;
        const Keys k = from >= 0 ? decided[size_t(from)] : Keys{};
        E3DFeedKey(VK_LEFT, k.left);
        E3DFeedKey(VK_RIGHT, k.right);
        E3DFeedKey(VK_C, k.accelerate);
        E3DFeedKey(VK_X, k.brake);
        E3DFeedKey(VK_UP, k.shiftUp);
        E3DFeedKey(VK_DOWN, k.shiftDown);
        readInput();
        simulateRaceFrame();
        const Frame f = frameOf(me);
        decided.push_back(pilot.decide(f));
        if (race.raceStarted && std::fabs(me.slide) > me.slideGrip) o.beyondGrip += 1.0 / 60.0;
        if (trace > 0 && frame % trace == 0)
            std::printf("  f %5d idx %3d v %5.1f/%5.1f st %5.1f/%5.1f sl %6.1f thr %5.1f g %d lap %d%s%s\n", f.frame,
                        pilot.index, f.speed, pilot.lastAllowed, f.steer, pilot.lastWant, f.slide, f.throttle, f.gear,
                        f.lap, pilot.lifting ? " lift" : "", pilot.straighten ? " straight" : "");
    }
    E3DResetKeys();
    readInput();
    o.frames = race.raceFrame;
    o.lapCount = game.lapCount;
    o.finished = me.finished;
    o.place = me.finished ? me.finalPlace : me.place;
}

// The field races on to its own finish (at most RACE_FRAME_LIMIT frames more), then the lap times of the
// player's car and the computer cars' fastest and slowest.
inline void fieldToFinish(PilotRace& o) {
    const long limit = RACE_FRAME_LIMIT;
    for (long frame = 0; frame < limit; ++frame) {
        int running = 0;
        for (int i = 0; i < game.carCount; ++i) running += raceCars[i].finished != 1;
        if (running == 0) break;
        simulateRaceFrame();
    }
    for (int i = 0; i < game.carCount; ++i) {
        const RaceCar& c = raceCars[i];
        const int done = c.finished ? game.lapCount : (c.lap > 0 ? c.lap : 0);
        for (int l = 0; l < done && l < MAX_LAP_TIMES; ++l) {
            const double t = lapSeconds(c, l);
            if (i == game.playerCar) {
                o.laps.push_back(t);
                continue;
            }
            if (o.fieldBest == 0 || t < o.fieldBest) o.fieldBest = t;
            if (t > o.fieldWorst) o.fieldWorst = t;
        }
    }
}

// One race of `course` (class C unless raceMode says otherwise; rain from the start with `rain`):
// set-up, countdown, race and teardown, the player's car driven by the pilot until it finishes,
// then the field on to its own finish.
inline PilotRace drivePilotRace(int course, unsigned seed, int latency, int jitter, int rain, int trace,
                                int raceMode = MODE_CLASS_C) {
    PilotRace o;
    game.raceMode = raceMode;
    game.courseNumber = course;
    seedRaceRun(seed);
    if (setUpRace() != 0) {
        abandonRace();
        return o;
    }
    o.ok = 1;
    startPilotRace(rain);
    drivePlayerToFinish(o, seed, latency, jitter, trace);
    fieldToFinish(o);
    simOptions = SimOptions{};
    tearDownRace();
    return o;
}

}  // namespace linepilot
