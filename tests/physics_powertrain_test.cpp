// The powertrain and the driver controls against hand-worked figures: gear changes, engine
// braking by engine size, the player's brake class on every car, fuel factors, neutral revving,
// idle hold, turbo shaping, wear, stall and restart, pedal decay, the automatic gearbox and the
// human's steering.
#include <gtest/gtest.h>

#include "data/codes.h"
#include "physics_fixtures.h"
#include "race/race.h"

namespace {

TEST(Gearbox, ShiftDownIsRefusedFromEightThousandRpm) {
    struct Case {
        float rpm;
        int gearAfter;
    } cases[] = {{7999, 2}, {8000, 3}, {8500, 3}};
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c);
        setGearRpm(c, 3, k.rpm);
        c.throttle = 80;
        shiftDown(c);
        EXPECT_EQ(c.gear, k.gearAfter) << k.rpm;
        if (k.gearAfter == 2) {
            EXPECT_FLOAT_EQ(c.gearRatio, 3.0f);    // second gear of the 4-speed automatic
            EXPECT_FLOAT_EQ(c.totalRatio, 13.5f);  // x final drive 4.5
            EXPECT_EQ(c.throttle, 0.0f);
        } else {
            EXPECT_EQ(c.throttle, 80.0f);  // a refused shift changes nothing
        }
    }
    // The automatic's Down key in first gear goes through neutral into reverse, but not at 8000.
    for (float rpm : {7999.0f, 8000.0f}) {
        RaceCar c;
        makeTestCar(c);
        resetRaceGlobals(1);
        setGearRpm(c, 1, rpm);
        automaticGearbox(c, 0, 1);
        EXPECT_EQ(c.gear, rpm < 8000 ? -1 : 1) << rpm;
        if (rpm < 8000) {
            EXPECT_FLOAT_EQ(c.gearRatio, -3.0f);
        }
    }
}

TEST(Gearbox, ShiftUpFromNeutralCarriesTheEngineSpeedToTheWheel) {
    RaceCar c;
    makeTestCar(c);
    setNeutralRpm(c, 3800);
    shiftUp(c);
    EXPECT_EQ(c.gear, 1);
    EXPECT_FLOAT_EQ(c.gearRatio, 3.8f);
    EXPECT_FLOAT_EQ(c.driveRpm, 1000.0f);                              // 3800 / 3.8
    EXPECT_NEAR(c.driveOmega, 104.7198f, 1e-3);                        // 1000 / 60 x 2 pi
    EXPECT_NEAR(c.wheelOmega, 104.7198f / 4.5f, 1e-3);
}

TEST(Engine, EngineBrakingFollowsEngineSize) {
    // Neutral at 6000 rpm, accelerator released: engineBrake = 6000 x k / 60 = 100 k.
    struct Case {
        int engine;
        float brake;
    } cases[] = {
        {0, 13}, {2, 13}, {3, 13},   // up to 1.5 litres: 0.13
        {5, 20}, {9, 20},            // up to 2.6: 0.2
        {10, 30}, {12, 30},          // up to 3.73: 0.3
        {11, 17}, {13, 17},          // torque curves 4 and 5: 0.17 whatever the size
        {14, 60},                    // the special engine: 0.6
    };
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c, {.engine = k.engine});
        resetRaceGlobals(1);
        setNeutralRpm(c, 6000);
        engineStep(c);
        EXPECT_NEAR(c.engineBrake, k.brake, 1e-3) << "engine " << k.engine;
    }
    // An engine above 3.73 litres with an ordinary curve has none; nor does any engine near idle
    // or on the accelerator.
    const int savedCurve = catalog.engines[13].torqueCurve;
    catalog.engines[13].torqueCurve = 0;
    RaceCar big;
    makeTestCar(big, {.engine = 13});
    setNeutralRpm(big, 6000);
    engineStep(big);
    EXPECT_EQ(big.engineBrake, 0.0f);
    catalog.engines[13].torqueCurve = savedCurve;

    RaceCar idle, onThrottle;
    makeTestCar(idle);
    setGearRpm(idle, 2, 1300);
    engineStep(idle);
    EXPECT_EQ(idle.engineBrake, 0.0f);
    makeTestCar(onThrottle);
    setNeutralRpm(onThrottle, 6000);
    onThrottle.throttle = 1;
    engineStep(onThrottle);
    EXPECT_EQ(onThrottle.engineBrake, 0.0f);
}

TEST(Wheel, EveryCarBrakesWithThePlayersBrakeClass) {
    // Brake fully pressed at 20 m/s on the ground, wheel at 50 rad/s, no tire force, neutral:
    // wheel torque = -B - wheelRadius x rolling resistance 0.02; speed x 0.999 coasting x decay.
    struct Case {
        int playerBrake, carBrake;
        float brake;
        float B;
        float decay;
    } cases[] = {
        {0, 0, 100, 630.0f, 0.9999f},      // 100 x 0.21 x 15 x 2.0
        {1, 0, 100, 787.5f, 0.9997f},      // x 2.5
        {2, 0, 100, 945.0f, 0.9995f},      // x 3.0
        {3, 0, 100, 1008.0f, 0.999f},      // x 3.2
        {4, 0, 100, 1071.0f, 0.995f},      // x 3.4
        {3, 4, 100, 13440.0f, 0.999f},     // the car's own brakes, the player's class: 200 x 3.2
        {4, 0, 8, 50.4f, 1.0f},            // 8 is not above 8: factor 2.0 and no decay
    };
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c, {.brake = k.carBrake});
        resetRaceGlobals(1);
        game.progress.equippedBrake = k.playerBrake;
        c.driverKind = 1;
        c.brake = k.brake;
        c.wheelOmega = 50;
        c.speed = 20;
        wheelStep(c);
        const float expectedOmega = 50.0f + (-k.B - 0.3416f * 0.02f) / 20.0f / 60.0f;
        EXPECT_NEAR(c.wheelOmega, expectedOmega, 2e-4) << k.playerBrake << " " << k.carBrake;
        EXPECT_NEAR(c.speed, 20.0f * 0.999f * k.decay, 1e-4) << k.playerBrake;
    }
    // Below 3 km/h the brakes hold the car: x 0.8.
    RaceCar slow;
    makeTestCar(slow);
    resetRaceGlobals(1);
    slow.brake = 100;
    slow.speed = 0.5f;
    wheelStep(slow);
    EXPECT_NEAR(slow.speed, 0.5f * 0.999f * 0.9999f * 0.8f, 1e-6);
}

TEST(Engine, FuelFactorTakesTheLowerValueAtEachMark) {
    struct Case {
        float fuel, factor;
    } cases[] = {{10.01f, 1.0f}, {10, 0.9f}, {7.01f, 0.9f}, {7, 0.7f}, {3, 0.4f}, {0.01f, 0.4f}, {0, 0.2f}};
    for (const Case& k : cases) {
        EXPECT_FLOAT_EQ(fuelFactor(k.fuel), k.factor) << k.fuel;
        // Neutral, 5000 rpm, full accelerator, engine 0: 15.8 x 0.8 x 1.18 x factor.
        RaceCar c;
        makeTestCar(c);
        resetRaceGlobals(1);
        setNeutralRpm(c, 5000);
        c.throttle = 100;
        c.fuel = k.fuel;
        engineStep(c);
        EXPECT_NEAR(c.engineTorque, 14.9152f * k.factor, 1e-3) << k.fuel;
    }
}

TEST(Engine, NeutralRevsUnderThrottle) {
    // 3000 rpm: torque 12.5 x 0.8 x 1.18 = 11.8; engineOmega += 4.5 x 11.8 / 60 x 9.8, which is
    // 165.65 rpm more.
    RaceCar c;
    makeTestCar(c);
    resetRaceGlobals(1);
    setNeutralRpm(c, 3000);
    c.throttle = 100;
    engineStep(c);
    EXPECT_NEAR(c.rpm, 3165.65f, 0.05f);
    EXPECT_EQ(c.driveRpm, c.rpm);
    EXPECT_EQ(c.clutchTorque, 0.0f);  // nothing reaches the wheels in neutral
    float last = c.rpm;
    for (int i = 0; i < 30; ++i) {
        c.throttle = 100;
        engineStep(c);
        EXPECT_GT(c.rpm, last);
        last = c.rpm;
    }
    // Released, it falls back by engine braking but never below idle + 300.
    for (int i = 0; i < 2000; ++i) {
        c.throttle = 0;
        engineStep(c);
    }
    EXPECT_GE(c.rpm, 1300.0f);
    EXPECT_LT(c.rpm, 1400.0f);
}

TEST(Engine, IdleHoldInGear) {
    // Wheels at rest, accelerator released, 1200 rpm: the target is 0 and rpm moves 20 % towards
    // it (960); a running engine is held at idle + 200.
    struct Case {
        int gear, running, blown;
        float rpm;
    } cases[] = {{2, 1, 0, 1200}, {-1, 1, 0, 1200}, {3, 0, 0, 960}, {2, 1, 1, 960}};
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c);
        resetRaceGlobals(1);
        setGearRpm(c, k.gear, 1200);
        c.driveOmega = 0;
        c.wheelOmega = 0;
        c.engineRunning = k.running;
        c.engineBlown = k.blown;
        engineStep(c);
        EXPECT_FLOAT_EQ(c.rpm, k.rpm) << k.gear << k.running << k.blown;
    }
}

TEST(Engine, TurboShapesTheTorqueCurve) {
    // Single turbo: boost from 4000, full to 7200, falling off to x 1.03 over 7200..7700.
    struct Case {
        float rpm, curve, shape;
    } cases[] = {{3000, 12.5f, 0.9f}, {3900, 13.85f, 1.2f}, {5000, 15.8f, 1.5f}, {7450, 4.65f, 1.265f},
                 {8000, 3.0f, 1.03f}};
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c, {.turbo = 1});
        resetRaceGlobals(0);
        setNeutralRpm(c, k.rpm);
        c.throttle = 100;
        engineStep(c);
        EXPECT_NEAR(c.engineTorque, k.curve * k.shape * 0.8f * 1.18f, 1e-3) << k.rpm;
    }
}

TEST(Engine, WearAboveFiveThousandSevenHundredAfterTheStart) {
    struct Case {
        int started;
        float rpm, wear;
    } cases[] = {{1, 5700, 0}, {1, 5701, 0.0005f}, {1, 7001, 0.0008f}, {1, 8001, 0.0013f}, {0, 8001, 0}};
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c);
        resetRaceGlobals(k.started);
        setNeutralRpm(c, k.rpm);
        c.throttle = 100;
        engineStep(c);
        EXPECT_NEAR(200.0f - c.engineCondition, k.wear, 2e-5) << k.rpm << " " << k.started;
    }
    // Worn out: the engine blows, gives no torque and brakes with 0.4.
    RaceCar c;
    makeTestCar(c);
    resetRaceGlobals(1);
    setNeutralRpm(c, 6000);
    c.throttle = 100;
    c.engineCondition = -1;
    engineStep(c);
    EXPECT_EQ(c.engineBlown, 1);
    EXPECT_NEAR(c.engineCondition, 0.0f, 0.0005f);  // clamped, then this frame's wear
    EXPECT_EQ(c.engineTorque, 0.0f);
    EXPECT_NEAR(c.engineBrake, 40.0f, 1e-3);
}

TEST(Engine, StalledEngineGivesNothingAndRestartsAfterItsDelay) {
    RaceCar c;
    makeTestCar(c);
    resetRaceGlobals(1);
    setNeutralRpm(c, 3000);
    c.engineRunning = 0;
    c.restartTimer = 1;
    c.throttle = 100;
    for (int i = 0; i < 59; ++i) {
        engineStep(c);
        ASSERT_EQ(c.engineRunning, 0) << i;
        EXPECT_EQ(c.engineTorque, 0.0f);
        EXPECT_EQ(c.engineBrake, 0.0f);
    }
    engineStep(c);  // the timer passes 60
    EXPECT_EQ(c.engineRunning, 1);
    EXPECT_EQ(c.restartTimer, 0);
    // The accelerator cannot be pressed while the engine is stalled.
    RaceCar s;
    makeTestCar(s);
    s.engineRunning = 0;
    pressThrottle(s);
    EXPECT_EQ(s.throttle, 0.0f);
    // And a car without a running engine comes to rest at walking pace.
    s.speed = 0.4f;
    s.wheelOmega = 2.5f;
    wheelStep(s);
    EXPECT_EQ(s.speed, 0.0f);
    EXPECT_EQ(s.wheelOmega, 0.0f);
}

TEST(Pedals, SharedDecay) {
    struct Case {
        int turbo;
        float rpm, throttle, brake;
        int gauge;
        float throttleAfter, brakeAfter;
        int gaugeAfter;
    } cases[] = {
        {0, 3000, 100, 85, 10, 90, 75, 12}, // plain: -10; the gauge counts above boost speed 0
        {1, 3000, 100, 0, 10, 93, 0, 9},    // turbo above 2000 rpm: 0.7 x 10
        {1, 1500, 100, 0, 0, 90, 0, 0},     // below 2000 the plain rate
        {1, 4500, 100, 0, 10, 93, 0, 12},   // above the boost speed the gauge grows by 3
        {3, 3000, 5, 5, 99, 0, 0, 100},     // falls to 0 and no further; gauge at most 100
    };
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c, {.turbo = k.turbo});
        c.rpm = k.rpm;
        c.throttle = k.throttle;
        c.brake = k.brake;
        c.boostGauge = k.gauge;
        pedalDecay(c);
        EXPECT_FLOAT_EQ(c.throttle, k.throttleAfter) << k.turbo << " " << k.rpm;
        EXPECT_FLOAT_EQ(c.brake, k.brakeAfter);
        EXPECT_EQ(c.boostGauge, k.gaugeAfter);
    }
}

TEST(Gearbox, AutomaticShiftsAndHoldsNeutral) {
    // Transmission 0 (red line 8800): shift point 7800, or 7250 with a turbo.
    struct Case {
        int started, turbo, gear;
        float throttle, rpm, slip;
        int gearAfter;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 1},          // on the grid into first
        {1, 0, 0, 100, 8000, 0, 0},     // after the start neutral is held on the accelerator
        {1, 0, 3, 95, 7800, 0, 4},      // up at the shift point
        {1, 0, 3, 95, 7799, 0, 3},
        {1, 0, 3, 95, 7800, -0.31f, 3}, // not while the wheels spin
        {1, 1, 3, 95, 7250, 0, 4},      // turbo
        {1, 0, 3, 99, 5800, 0, 2},      // down 2000 below the shift point off full accelerator
        {1, 0, 3, 100, 5800, 0, 3},
        {1, 0, 3, 100, 3000, 0, 2},     // down at 3000 whatever the accelerator
        {1, 0, 4, 100, 7800, 0, 4},     // no gear above the top
    };
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c, {.turbo = k.turbo});
        resetRaceGlobals(k.started);
        if (k.gear == 0) setNeutralRpm(c, k.rpm);
        else setGearRpm(c, k.gear, k.rpm);
        c.throttle = k.throttle;
        c.slipRatio = k.slip;
        automaticGearbox(c, 0, 0);
        EXPECT_EQ(c.gear, k.gearAfter) << k.started << " " << k.gear << " " << k.rpm << " " << k.throttle;
    }
}

TEST(HumanDriver, SteeringSelfCentresAndClamps) {
    RaceCar c;
    makeTestCar(c);  // steering 0: speed 2 per frame, limit 18
    resetRaceGlobals(1);
    struct Step {
        int key;
        float steer;
    } steps[] = {
        {VK_RIGHT, 2}, {VK_RIGHT, 3}, {VK_RIGHT, 4},  // centring takes 1 back each frame, the key adds 2
        {0, 3}, {0, 2}, {0, 1}, {0, 0},               // released: back by 1 a frame, snapping at 0
        {VK_LEFT, -2},
    };
    for (const Step& s : steps) {
        game.keyState[VK_LEFT] = game.keyState[VK_RIGHT] = 0;
        if (s.key) game.keyState[s.key] = 1;
        humanDriverStep(c);
        EXPECT_FLOAT_EQ(c.steer, s.steer);
        EXPECT_EQ(c.steerRate, s.key ? 2.0f : 0.0f);
    }
    game.keyState[VK_LEFT] = 0;
    game.keyState[VK_RIGHT] = 1;
    for (int i = 0; i < 40; ++i) humanDriverStep(c);
    EXPECT_FLOAT_EQ(c.steer, 18.0f);
    // Into a slide beyond grip the wheel turns more slowly: 2 / 1.2.
    c.steer = 0;
    c.slide = -300;
    humanDriverStep(c);
    EXPECT_NEAR(c.steer, 2.0f / 1.2f, 1e-6);
}

TEST(HumanDriver, BrakeAndTractionAssists) {
    struct Case {
        int assist;
        float speed, slip;
        float brake, throttle;
    } cases[] = {
        {1, 30, 0.39f, 100, 0}, {1, 30, 0.4f, 50, 0}, {1, 30, 0.5f, 20, 0}, {1, 30, 0.6f, 10, 0},
        {2, 30, -0.4f, 0, 60},  {2, 30, -0.5f, 0, 50}, {2, 30, -0.6f, 0, 40}, {2, 18, -0.6f, 0, 100},
    };
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c);
        resetRaceGlobals(1);
        setGearRpm(c, 2, 4000);
        c.assistKind = k.assist;
        c.speed = k.speed;
        c.slipRatio = k.slip;
        game.keyState[VK_C] = k.assist == 2;
        game.keyState[VK_X] = k.assist == 1;
        c.brake = k.assist == 1 ? 100 : 0;
        humanDriverStep(c);
        EXPECT_FLOAT_EQ(c.brake, k.brake) << k.assist << " " << k.slip;
        EXPECT_FLOAT_EQ(c.throttle, k.throttle) << k.assist << " " << k.slip;
    }
}

}  // namespace
