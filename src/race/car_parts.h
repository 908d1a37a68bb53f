// Small helpers shared by the car model's files: the catalog entries of a car's fitted parts,
// the sign function and the constants the steps are written in. Internal to race/.
#pragma once

#include "data/catalog.h"
#include "data/game_state.h"
#include "data/race_car.h"

namespace carmodel {

constexpr float PI = 3.1415927f;
constexpr float FRAME = 1.0f / 60.0f;

// -1, 0 or +1.
inline float sgn(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

// An index outside its table is taken as entry 0, as the car assembly does.
inline int clampIndex(int i, int n) { return i >= 0 && i < n ? i : 0; }

inline const EngineSpec& engineOf(const RaceCar& c) { return catalog.engines[clampIndex(c.engineId, ENGINE_COUNT)]; }
inline const TireSpec& tireOf(const RaceCar& c) { return catalog.tires[clampIndex(c.tireId, TIRE_COUNT)]; }
inline const TransmissionSpec& transmissionOf(const RaceCar& c) {
    return catalog.transmissions[clampIndex(c.transmissionId, TRANSMISSION_COUNT)];
}
inline const TankSpec& tankOf(const RaceCar& c) { return catalog.tanks[clampIndex(c.tankId, TANK_COUNT)]; }
inline const TurboSpec& turboOf(const RaceCar& c) { return catalog.turbos[clampIndex(c.turboId, TURBO_COUNT)]; }
inline const TuningSpec& tuningOf(const RaceCar& c) { return catalog.tunings[clampIndex(c.optionId, TUNING_COUNT)]; }
inline bool hasTurbo(const RaceCar& c) { return c.turboId != 0; }

// Fuel and the tank ride with the car: mass + 0.3 per litre + half the tank's capacity.
inline float runningMass(const RaceCar& c) { return c.mass + 0.3f * c.fuel + 0.5f * tankOf(c).capacity; }
// The car is grounded only with all four wheels on the ground.
inline bool grounded(const RaceCar& c) {
    return c.wheelOnGround[0] == 1 && c.wheelOnGround[1] == 1 && c.wheelOnGround[2] == 1 && c.wheelOnGround[3] == 1;
}
// The red line is the last point of the torque curve.
inline float redLine(const RaceCar& c) { return c.rpmPoints[TORQUE_POINTS - 1]; }

}  // namespace carmodel
