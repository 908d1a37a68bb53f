// The longitudinal half of the car model: gear changes, pedal presses, the engine step (torque
// curve, turbo shaping, wear, limiter, fuel, engine braking, neutral and in-gear engine speed)
// and the wheel step (brakes, rolling resistance, cornering drag, air drag, wheel torque).
// Single precision throughout; the order of the tests decides the results, a later test
// overriding an earlier one.
#include <cmath>

#include "data/race_state.h"
#include "race/car_parts.h"
#include "race/race.h"

using namespace carmodel;

// Sets the ratio of a forward gear 1..7 (a gear beyond the table keeps the ratio it has).
static void forwardRatio(RaceCar& c, int gear) {
    if (gear >= 1 && gear <= GEAR_SLOTS) c.gearRatio = c.ratioGear[gear - 1];
}

// Engaging a drive gear from neutral carries the engine speed over to the wheel.
static void engageFromNeutral(RaceCar& c) {
    c.driveRpm = c.rpm / c.gearRatio;
    c.driveOmega = c.driveRpm / 60.0f * 2.0f * PI;
    c.wheelOmega = c.driveOmega / c.finalRatio;
}

static void engageNeutral(RaceCar& c) {
    c.gearRatio = c.ratioNeutral;
    c.driveRpm = c.rpm;
    c.engineOmega = c.rpm / 60.0f * PI;
}

void shiftUp(RaceCar& c) {
    if (c.gear >= GEAR_SLOTS) return;  // no gear above the seventh
    c.gear += 1;
    if (c.gear == 0) {
        engageNeutral(c);
    } else if (c.gear == 1) {
        c.gearRatio = c.ratioGear[0];
        engageFromNeutral(c);
    } else {
        forwardRatio(c, c.gear);
    }
    c.throttle = 0.0f;
    c.totalRatio = c.finalRatio * c.gearRatio;
}

void shiftDown(RaceCar& c) {
    if (c.rpm >= 8000.0f) return;  // refused at high engine speed
    if (c.gear < 0) return;        // nothing below reverse
    if (c.gear == 0) {
        c.gearRatio = c.ratioReverse;
        engageFromNeutral(c);
    } else if (c.gear == 1) {
        engageNeutral(c);
    } else {
        forwardRatio(c, c.gear - 1);
    }
    c.throttle = 0.0f;
    c.gear -= 1;
    c.totalRatio = c.finalRatio * c.gearRatio;
}

void putInFirstGear(RaceCar& c) {
    c.gear = 1;
    c.gearRatio = c.ratioGear[0];
    c.totalRatio = c.finalRatio * c.gearRatio;
}

void pressThrottle(RaceCar& c) {
    if (c.engineRunning != 1) return;
    c.throttle += c.throttleRise;
    if (c.throttle > c.throttleMax) c.throttle = c.throttleMax;
}

void pressBrake(RaceCar& c) {
    c.brake += c.brakeRise;
    if (c.brake > c.brakeMax) c.brake = c.brakeMax;
}

// Torque factor of the turbo or supercharger at the engine speed; each band applies on its own.
static float boostShape(const RaceCar& c, const TurboSpec& t, float L) {
    const float rpm = c.rpm;
    const float B = t.boostRpm;
    float f = 1.0f;
    if (c.idleRpm + 500.0f < rpm && rpm < B - 200.0f) f *= t.preBoostFactor;
    if (B - 200.0f < rpm && rpm <= B)
        f *= t.preBoostFactor + (t.boostFactor - t.preBoostFactor) * (1.0f - (B - rpm) / 200.0f);
    if (B < rpm && rpm <= t.boostTopRpm) f *= t.boostFactor;
    if (L < rpm && rpm <= L + 500.0f)
        f *= t.boostFactor - (t.boostFactor - t.postBoostFactor) * (1.0f - (L + 500.0f - rpm) / 500.0f);
    if (rpm > L + 500.0f) f *= t.postBoostFactor;
    return f;
}

// Engine braking torque with the accelerator released, by the engine's size and curve.
static float engineBraking(const RaceCar& c, const EngineSpec& e) {
    float k = 0.0f;
    if (e.torqueCurve == 4 || e.torqueCurve == 5) {
        k = 0.17f;
    } else {
        const float p = e.powerFactor;
        if (p <= 3.73f) k = 0.3f;
        if (p <= 2.6f) k = 0.2f;
        if (p <= 1.5f) k = 0.13f;
    }
    if (clampIndex(c.engineId, ENGINE_COUNT) == 14) k = 0.6f;
    return c.rpm * k / 60.0f;
}

float fuelFactor(float fuel) {
    float f = 1.0f;
    if (fuel <= 10.0f) f = 0.9f;
    if (fuel <= 7.0f) f = 0.7f;
    if (fuel <= 3.0f) f = 0.4f;
    if (fuel <= 0.0f) f = 0.2f;
    return f;
}

void engineStep(RaceCar& c) {
    const EngineSpec& eng = engineOf(c);
    const TurboSpec& tb = turboOf(c);
    const bool turbo = hasTurbo(c);
    const bool started = race.raceStarted == 1;

    // 1. A stalled engine starts again after its delay.
    if (c.restartTimer > 0) {
        c.restartTimer += 1;
        if (c.restartTimer > c.restartDelay) {
            c.engineRunning = 1;
            c.throttle = 2.0f;
            c.restartTimer = 0;
            c.engineOmega = 100.0f;
        }
    }

    // 2. A turbo lowers the red line for this step; the boost ends before it.
    const float red = redLine(c);
    const float lowRed = turbo ? red - 799.0f : red;
    float L = tb.boostTopRpm;
    if (turbo && lowRed < L) L = lowRed - 100.0f;

    // 3. Torque curve. The idle throttle and the blown test do not depend on the point, so they
    // run once before the search.
    if ((c.gear == 0 && c.rpm < c.idleRpm + 310.0f) || (c.gear == 1 && c.rpm < c.idleRpm + 300.0f)) {
        if (c.throttle < 30.0f) c.throttle = 30.0f;
    }
    if (c.engineCondition < 0.0f) {
        c.engineCondition = 0.0f;
        c.engineBlown = 1;
    }
    for (int i = 0; i < TORQUE_POINTS - 1; ++i) {
        const float r0 = c.rpmPoints[i], r1 = c.rpmPoints[i + 1];
        if (r0 < c.rpm && c.rpm <= r1) {
            const float t0 = c.torquePoints[i], t1 = c.torquePoints[i + 1];
            c.engineTorque = t0 + (t1 - t0) * (c.rpm - r0) / (r1 - r0);
            if (turbo) c.engineTorque *= boostShape(c, tb, L);
            if (started) {
                if (c.rpm > 5700.0f) c.engineCondition -= 0.0005f;
                if (c.rpm > 7000.0f) c.engineCondition -= 0.0003f;
                if (c.rpm > 8000.0f) c.engineCondition -= 0.0005f;
                if (c.rpm > lowRed + 1300.0f) {
                    c.engineTorque = 0.0f;
                    c.speed *= 0.995f;
                    c.engineCondition -= 0.01f;
                }
            }
            break;
        }
        if (c.rpm > lowRed) c.engineTorque = 0.0f;
    }

    // 4. Low-speed help, then the common factor.
    if (c.rpm < 1300.0f) c.engineTorque *= 1.3f;
    if (c.rpm < 1000.0f && c.gear == -1) c.engineTorque *= 1.1f;
    c.engineTorque *= 0.8f;

    // 5. Rev limiter.
    if (c.driverKind == 1 && (c.rpm > red + 100.0f || c.rpm + 500.0f > red + c.revMargin)) c.throttle = 0.0f;
    if (c.rpm + 1200.0f > red + c.revMargin) c.throttle = 0.0f;

    // 6. Accelerator, fuel and engine braking.
    if (c.engineBlown != 1) {
        const float f = fuelFactor(c.fuel);
        if (c.throttle > c.throttleMax) c.throttle = c.throttleMax;
        c.engineTorque = c.throttle / c.throttleMax * c.engineTorque * c.powerFactor * f;
        c.enginePower = c.engineTorque * c.rpm / 716.5f;
        c.engineBrake = 0.0f;
        if (c.throttle <= 0.0f && c.rpm > c.idleRpm + 300.0f) c.engineBrake = engineBraking(c, eng);
    } else {
        c.engineTorque = 0.0f;
        c.enginePower = 0.0f;
        c.engineBrake = c.rpm > c.idleRpm + 300.0f ? c.rpm * 0.4f / 60.0f : 0.0f;
    }

    // 7. A stalled engine gives nothing.
    if (c.engineRunning == 0 && c.engineBlown != 1) {
        c.engineTorque = 0.0f;
        c.enginePower = 0.0f;
        c.engineBrake = 0.0f;
    }

    // 8. Into the gearbox.
    c.clutchTorque = (c.engineTorque - c.engineBrake) * c.driveEfficiency;
    if (c.optionId == 2) c.clutchTorque *= catalog.tunings[2].tuningFactor;

    // 9. Engine speed: free in neutral, tied to the wheels in gear.
    if (c.gear == 0) {
        c.engineOmega += c.finalRatio * c.clutchTorque * FRAME * 9.8f;
        c.rpm = c.engineOmega * 60.0f / PI;
        c.driveRpm = c.rpm;
        c.driveOmega = c.engineOmega;
        c.clutchTorque = 0.0f;
    } else {
        if (c.rpm > red + 500.0f) c.driveOmega *= 0.99f;
        c.engineOmega = c.driveOmega;
        c.driveRpm = c.driveOmega * 60.0f * 0.5f / PI;
        const float target = c.driveRpm * c.gearRatio;
        c.rpm += (target - c.rpm) * 0.2f;
        if (std::fabs(c.rpm - target) < 50.0f) c.rpm = (100.0f - c.clutch) * target / c.clutchMax;
        if (c.rpm < 0.0f) c.rpm = 0.0f;
        if (c.engineRunning == 1 && c.engineBlown == 0 && c.rpm < c.idleRpm + 200.0f) c.rpm = c.idleRpm + 200.0f;
    }

    // 10. Fuel.
    if (started && c.throttle > 50.0f) {
        c.fuel -= eng.fuelUse * c.rpm / tb.fuelEconomy;
        if (c.fuel < 0.0f) c.fuel = 0.0f;
    }
}

// Brake factor and speed decay of the brake class equipped by the player; every car of the race
// brakes with it.
struct BrakeClass {
    float factor;
    float decay;
};
static BrakeClass playerBrakeClass() {
    const int i = clampIndex(game.progress.equippedBrake, BRAKE_COUNT);
    const float p = catalog.brakes[i].brakePower;
    if (p == 30.0f) return {2.5f, 0.9997f};
    if (p == 60.0f) return {3.0f, 0.9995f};
    if (p == 110.0f) return {3.2f, 0.999f};
    if (p == 200.0f) return {3.4f, 0.995f};
    if (p == 15.0f) return {2.0f, 0.9999f};
    return {2.0f, 1.0f};
}

void wheelStep(RaceCar& c) {
    const bool onGround = grounded(c);
    const TireSpec& tire = tireOf(c);
    const float red = redLine(c);

    // 1. Coasting.
    if (c.throttle <= 0.0f && onGround) c.speed *= 0.999f;

    // 2. Brakes.
    float B = c.brake * c.brakeTorque * c.brakePower * 2.0f;
    if (c.brake > 8.0f) {
        const BrakeClass bc = playerBrakeClass();
        B = c.brake * c.brakeTorque * c.brakePower * bc.factor;
        if (onGround) {
            c.speed *= bc.decay;
            if (std::fabs(c.speed) < 0.8333334f) c.speed *= 0.8f;
        }
    }
    if (std::fabs(c.wheelOmega) < 1.0f) B = 0.0f;

    // 3. Rolling resistance.
    float R = 0.0f;
    if (c.speed > 0.01f) R = sgn(c.wheelOmega + 0.01f) * c.rollingResist;

    // 4. Cornering drag while turning on the accelerator and while sliding; over-revving.
    float E = R;
    if (c.speed > 2.0f) {
        const float slide = std::fabs(c.slide);
        if (slide < c.slideGrip && 2.0f * c.steerRate < std::fabs(c.steer) && c.throttle > 50.0f)
            E = R + 500.0f / tire.slideDrag;
        if (slide > 0.99f * c.slideGrip) E += tire.slideDrag * 1300.0f;
        if (slide > 1.2f * c.slideGrip) E += tire.slideDrag * 1300.0f;
        if (slide > 1.3f * c.slideGrip) E += tire.slideDrag * 1300.0f;
        if (slide > 1.6f * c.slideGrip) E += 5000.0f;
        if (slide > 2.0f * c.slideGrip) E += 8000.0f;
        if (c.rpm > red) E += 5000.0f;
        if (c.rpm > red + c.revMargin) E += 10000.0f;
    }

    // 5. Forces.
    const float w = sgn(c.wheelOmega);
    c.resistForce = w * c.tireForce - E;
    c.driveForce = c.gear == 0 ? 0.0f : c.finalRatio * c.gearRatio * c.clutchTorque * 9.8f / c.wheelRadius;
    c.dragForce = std::fabs(c.speed) < 3.0f ? 0.0f : sgn(c.speed) * c.speed * c.speed * c.dragCoef * 0.5f;
    c.tractiveForce = c.resistForce;
    if (!onGround) {
        c.driveForce = 0.0f;
        c.tractiveForce = 0.0f;
    }

    // 6. Forward acceleration (the chassis step may replace it).
    c.accel = (c.tractiveForce - c.dragForce) / runningMass(c);

    // 7. The driven wheel.
    c.wheelTorque = c.wheelRadius * c.driveForce - w * B - w * c.tireForce * c.wheelRadius - c.wheelRadius * E;
    c.wheelAlpha = c.wheelTorque / c.wheelInertia;
    c.wheelOmega += c.wheelAlpha / 60.0f;

    // 8. A car without a running engine comes to rest.
    if (c.engineRunning != 1 && std::fabs(c.speed) <= 0.5f) {
        c.speed = 0.0f;
        if (std::fabs(c.wheelOmega) <= 3.0f) c.wheelOmega = 0.0f;
    }

    // 9. Speeds at the gearbox.
    c.driveOmega = c.finalRatio * c.wheelOmega;
    c.wheelRpm = c.driveOmega * 60.0f / PI;
}
