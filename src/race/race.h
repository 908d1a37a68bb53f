// The race runtime: the car model (powertrain, driver controls, chassis, ground contact, laps),
// the computer drivers, and the simulation part of the race frame. The race scene calls
// simulationFrame (or simulateCar per car) once per simulated frame; tools run races without a
// window through the same calls.
#pragma once

#include "data/race_car.h"

// ---- Simulation frame ------------------------------------------------------------------------

struct SimOptions {
    // 1: each car's step also places the camera behind it and runs the view tests of its models,
    // which only the drawing reads. A run without a window may switch them off.
    int viewTests = 1;
    // Where the rain draw seeds the generator from; nullptr: the clock. A fixed source makes a
    // race repeatable.
    unsigned (*seedClock)() = nullptr;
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
