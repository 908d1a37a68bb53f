// A race car filled as the car assembly fills it (drive parameters from the fitted parts), on
// the ground and standing still, for the car-model tests. No engine objects: the steps that
// call the engine then call it with handle 0, which it refuses quietly.
#pragma once

#include <cstring>

#include "data/catalog.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "race_org/car_assembly.h"

struct CarParts {
    int engine = 0, tire = 0, transmission = 0, brake = 0, steering = 0, tank = 0, turbo = 0, option = 0;
};

inline void makeTestCar(RaceCar& c, CarParts p = {}) {
    if (catalog.engines[0].powerFactor == 0.0f) fillCatalog();
    std::memset(&c, 0, sizeof c);
    c.engineId = p.engine;
    c.tireId = p.tire;
    c.transmissionId = p.transmission;
    c.brakeId = p.brake;
    c.steeringId = p.steering;
    c.tankId = p.tank;
    c.turboId = p.turbo;
    c.optionId = p.option;
    const EngineSpec& e = catalog.engines[p.engine];
    const TransmissionSpec& t = catalog.transmissions[p.transmission];
    for (int i = 0; i < 9; ++i) {
        c.rpmPoints[i] = ENGINE_CURVES[e.torqueCurve].rpm[i];
        c.torquePoints[i] = ENGINE_CURVES[e.torqueCurve].torque[i];
    }
    c.idleRpm = 1000;
    c.restartDelay = 60;
    c.topGear = t.gearCount;
    c.ratioReverse = -3.0f;
    for (int i = 0; i < 7; ++i) c.ratioGear[i] = t.gearRatios[i];
    c.finalRatio = t.finalRatio;
    c.driveEfficiency = 1.0f;
    c.throttleMax = 100;
    c.throttleRise = 100;
    c.throttleFall = 10;
    c.brakeMax = 100;
    c.brakeRise = 20;
    c.brakeFall = 10;
    c.clutchMax = 100;
    c.clutchFall = -10;
    c.revMargin = 2000;
    c.engineRunning = 1;
    c.rideHeight = 20;
    c.mass = 1620;
    c.brakeTorque = 0.21f;
    c.wheelRadius = 0.3416f;
    c.wheelInertia = 20;
    c.rollingResist = 0.02f;
    c.slipStiffness = 118000;
    c.cornerStiffness = 28000;
    c.muPeak = 0.9f;
    c.muSlide = 0.7f;
    c.fuel = catalog.tanks[p.tank].capacity;
    c.dragCoef = 0.384f;
    c.slideGrip = 280;
    c.slideMax = 680;
    c.slideLimit = catalog.tires[p.tire].slideLimit;
    c.steerGrip = catalog.tires[p.tire].steerGripRoad;
    c.steerLimit = catalog.steering[p.steering].steerAngle;
    c.steerRate = c.steerSpeed = catalog.steering[p.steering].steerSpeed;
    c.brakePower = catalog.brakes[p.brake].brakePower;
    c.powerFactor = e.powerFactor;
    c.tireWearFront = c.tireWearRear = 100;
    c.engineCondition = c.engineConditionStart = e.durability;
    c.lap = -1;
    c.finalPlace = -1;
    for (int k = 0; k < 4; ++k) c.wheelOnGround[k] = 1;
}

// Engine speed in neutral: the neutral ratio and the engine's own angular speed set from rpm.
inline void setNeutralRpm(RaceCar& c, float rpm) {
    c.gear = 0;
    c.gearRatio = c.ratioNeutral;
    c.rpm = rpm;
    c.engineOmega = rpm / 60.0f * 3.1415927f;
}

// Engaged gear with the wheel turning so that the engine sits at rpm.
inline void setGearRpm(RaceCar& c, int gear, float rpm) {
    c.gear = gear;
    c.gearRatio = gear == -1 ? c.ratioReverse : c.ratioGear[gear - 1];
    c.totalRatio = c.finalRatio * c.gearRatio;
    c.rpm = rpm;
    // rpm = driveOmega x 30 / pi x gearRatio, driveOmega = finalRatio x wheelOmega.
    c.driveOmega = rpm / c.gearRatio * 3.1415927f / 30.0f;
    c.wheelOmega = c.driveOmega / c.finalRatio;
}

inline void resetRaceGlobals(int started) {
    race = RaceState{};
    race.raceStarted = started;
    std::memset(game.keyState, 0, sizeof game.keyState);
    std::memset(game.keyCount, 0, sizeof game.keyCount);
    game.progress.equippedBrake = 0;
}
