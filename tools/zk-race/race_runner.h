// Runs one race without a window: the set-up on the built data, the countdown, the simulation
// frames of every car (the player's car driven by the computer too), the running order, until
// every car has finished or a frame limit is reached; then the per-car results.
#pragma once

#include <cstdint>

constexpr int RUNNER_MAX_CARS = 15;

struct RunnerCarResult {
    int body;
    int finished;
    int place;            // final place, or the running place for a car that did not finish
    double raceTime;      // seconds since the car first crossed the line
    double bestLap;       // seconds; 0 when no lap was completed
    double lapTimes[20];  // completed laps
    int lapsDone;
    float fuel, tireFront, tireRear, engine;  // at the finish (or at the end of the run)
    float worstStuck;     // longest stretch (s) below 10 km/h after the start, before the finish
    float worstReverse;   // longest stretch (s) moving away from the next checkpoint
    int aiPace, aiMistake, aiType, engineId, tireId;
};

struct RunnerResult {
    int ok;               // 0 when the set-up failed
    int mode, course, laps, cars;
    long frames;          // simulated frames
    double cpuSeconds;    // process CPU time of the simulation loop
    uint64_t digest;      // of the final state of every car
    int pitStops;         // cars that went into the pit line
    RunnerCarResult car[RUNNER_MAX_CARS];
};

struct RunnerOptions {
    int mode = 0;
    int course = 1;
    int laps = 0;          // 0: the laps the set-up gives
    unsigned seed = 1;
    long frameLimit = 0;   // 0: 25 simulated minutes
    int traceCar = -1;     // >= 0: print that car's state every traceEvery frames
    int traceEvery = 30;
};

// Starts the headless engine and the player data once; dataDir holds the built data folder.
int startRunner(const char* dataDir);
// One race; the set-up and teardown of the game run around it.
RunnerResult runRace(const RunnerOptions& opt);
