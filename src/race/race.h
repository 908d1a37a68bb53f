// The race runtime: the car model (powertrain, driver controls, chassis, ground contact, laps),
// the computer drivers, and the simulation part of the race frame. The race scene calls
// simulationFrame (or simulateCar per car) once per simulated frame; tools run races without a
// window through the same calls.
#pragma once

#include <cstdint>
#include <string>

#include "data/replay_file.h"

#include "data/codes.h"
#include "data/race_car.h"

// ---- Simulation frame ------------------------------------------------------------------------

struct SimOptions {
    // 1: the steps also do what only the picture and the sound read: the view tests, the wheel
    // and shadow models, the tire smoke, the brake lamp, the fog of the rain and every car sound.
    // 0 (a run without a window or sound) leaves those out; the simulation is the same either way.
    int presentation = 1;
};
extern SimOptions simOptions;

// One simulated frame of car i (0 .. carCount - 1): lap and race clocks, engine, wheel and
// driver steps, the chassis step once the race has started, body and walls, the view tests,
// the ground material under the car, the ground step, and its progress score into
// race.progressScores[i].
void simulateCar(int i);
// simulateCar for every car in index order.
void simulateCars();
// Rain: once it has begun it grows to 600 frames and closes the fog in; while dry, a draw in
// car 0's 40th second decides whether it begins.
void rainStep();
// Car-to-car contact: every second frame, cars at most two places apart and nearer than 450 are
// pushed apart; contact flags are cleared every third frame.
void contactStep();
// The simulation part of the race frame: the course's view tests, rain, every car, contact.
void simulationFrame();
// The race rules after the simulation frame, before anything is drawn (the race scene and every
// race run without a window call it the same way): the running order, the HUD's visibility, the
// bodies' pitch animation, the pause menu and retiring (keys), the finish sequence (the computer
// takes the player's car over, the prize of its final place is decided once, the result cameras,
// Enter asks to leave), the ending run's cameras and the rain picture's scroll.
void raceRulesStep();
// Writes the player's car's frame to the file ZK_TELEMETRY names (nothing when it is unset).
void writeRaceTelemetry();

// The start countdown: runs down to the start signal (race.raceStarted = 1), then on to -4 s.
void countdownStep();
// Exchange sort of race.progressScores, best first.
void sortProgressScores();
// Places from the sorted scores (index + 1 during the countdown); a finished car keeps its place.
void updatePlaces();
// (coursePoint + 2) x 100000 - pointDistance + (lapArmed + lap) x 9900000 + finished x 990000000.
int progressScore(const RaceCar& c);

// ---- Powertrain ------------------------------------------------------------------------------

void engineStep(RaceCar& c);
void wheelStep(RaceCar& c);
// Gear changes. A shift down is refused from 8000 rpm on; every change releases the accelerator.
void shiftUp(RaceCar& c);
void shiftDown(RaceCar& c);
void putInFirstGear(RaceCar& c);
void pressThrottle(RaceCar& c);
void pressBrake(RaceCar& c);
// Engine torque factor by fuel left: 1.0, and 0.9, 0.7, 0.4, 0.2 at 10, 7, 3, 0 litres or less.
float fuelFactor(float fuel);

// ---- Driver controls -------------------------------------------------------------------------

// The driver step: the shared pedal decay, then the human keys (driverKind 0) or the computer
// driver (1).
void driverStep(RaceCar& c);
void pedalDecay(RaceCar& c);
void humanDriverStep(RaceCar& c);
// The human's automatic gearbox (upPressed, downPressed: Up and Down just pressed).
void automaticGearbox(RaceCar& c, int upPressed, int downPressed);
void selfCentre(RaceCar& c);
void clampSteer(RaceCar& c);
void setBrakeLamp(const RaceCar& c, int on);

// ---- Computer drivers ------------------------------------------------------------------------

void computerDriverStep(RaceCar& c);
// The corner profile 0..7 of a driver type, or -1 for a type without one.
int cornerProfile(int aiType, int aiMistake);

// ---- Chassis, body and ground ----------------------------------------------------------------

// Brush tire model: brushFx and brushFy from tireLoad, mu, the stiffnesses, slipRatio and steer.
void brushTire(RaceCar& c);
// Slip, friction, tire force, slope, gravity, heading and the drift model (after the start).
void chassisStep(RaceCar& c);
// Moves the body along its direction of travel, against the walls; places wheels and shadow.
void bodyWallStep(RaceCar& c);
void placeWheels(RaceCar& c);
// Wheels on the ground, attitude, surface grip, sounds, smoke and wear, lap, pit and progress.
void groundStep(int index);
// Grip, steering response and slide limit of the surface under the car (groundMaterial).
void surfaceGrip(RaceCar& c);
// Start line and pit box.
void lapAndPit(RaceCar& c);
// The next checkpoint of the course line; passing the last one arms the lap.
void courseProgress(RaceCar& c);

#include "race/race_scene.h"

// ---- Whole races without a window -----------------------------------------------------------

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
    int spins;            // slides beyond grip that ended in the automatic spin recovery
    int longSlides;       // slides beyond grip that lasted a second or more
    float beyondGrip;     // seconds spent sliding beyond grip
    int crossings;        // times the body centre ended a frame on the far side of a wall edge
    int snapBacks;        // frames that moved the car over 60 units across its heading, further
                          // than its own step (speed x 2.2, slid along a wall or not) carries it
    float worstSideJump;  // the largest such sideways jump of one frame
    float worstPinned;    // longest stretch (s) of frames with a wall hit in a row
    int aiPace, aiMistake, aiType, engineId, tireId;
};

struct RunnerResult {
    int ok;               // 0 when the set-up failed
    int mode, course, laps, cars;
    long frames;          // simulated frames
    double cpuSeconds;    // process CPU time of the simulation loop, afterFrame left out
    uint64_t digest;      // of the final state of every car
    int pitStops;         // times a car took the pit line
    int pitServices;      // times a car was given fuel or fresh tires in the pit box
    int overtakes;        // changes of order between two cars, neither on the pit line, held 0.5 s
    RunnerCarResult car[RUNNER_MAX_CARS];
    int recorded;             // with opt.record: 1 written, -1 the file could not be written
    int replayDigestMatches;  // with opt.replay: 1 when the final digest is the recorded one
    std::string message;      // why a replay could not be played
};

struct RunnerOptions {
    int mode = MODE_CLASS_C;
    int course = 1;        // kind 11 races on the course its definition names
    int extra = 0;         // kind 11: the race definition race/exrace<extra>.rdf
    int laps = 0;          // 0: the laps the set-up gives
    unsigned seed = 1;
    long frameLimit = 0;   // 0: 60 simulated minutes
    int presentation = 0;  // 1: also the view tests, wheel and shadow models, smoke, lamps, sounds
    int fullFrame = 0;     // 1: the race scene's whole frame, drawing included (fonts must exist)
    int rain = 0;          // 1: rain begins with the race (on every course, whatever its weather)
    int traceCar = -1;     // >= 0: print that car's state every traceEvery frames
    int traceEvery = 30;
    // Called after every frame of the run (fullFrame: after its present), e.g. to read what the
    // headless engine recorded; nullptr: nothing.
    void (*afterFrame)(void* context) = nullptr;
    void* afterFrameContext = nullptr;
    // Called before every frame, e.g. to press the race keys for the player's car.
    void (*beforeFrame)(void* context) = nullptr;
    void* beforeFrameContext = nullptr;
    int playerKeys = 0;              // 1: the player's car is driven by the race keys, not the computer
    const char* record = nullptr;    // the replay of the run is written to this file
    const Replay* replay = nullptr;  // the race this replay holds instead of mode, course, seed...
    const char* replayName = nullptr;  // the replay's name in messages
};

// Player data for a run: the catalog, the start-up and new-game progress, the car model count
// from the data folder (mediaDir must be set and the engine started). Returns 0, or 1 when the
// data folder holds no cars.
int prepareRaceRuns();
// One whole race of opt.mode on opt.course with the game's own set-up and teardown around it,
// every car driven by the computer (the player's too, unless opt.playerKeys), by default without
// the presentation work: until every car has finished or the frame limit is reached. With
// opt.record the run's replay is written; with opt.replay the replay's race is run instead, as
// many frames as it recorded, and the player's progress is left as it was.
RunnerResult runRace(const RunnerOptions& opt);
// The next race set-up seeds the race's generator with `seed` instead of the clock, so that the
// run repeats.
void seedRaceRun(unsigned seed);
// For a race just set up: rain from the start, whatever its weather.
void rainFromTheStart();
