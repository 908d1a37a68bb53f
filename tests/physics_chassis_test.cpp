// The chassis step and the bookkeeping that needs no engine: the brush tire model, an airborne
// car's vertical motion, heading from the steering, the drift model's steerGrip 0 case, spin
// recovery, surface grip by material (rain included), lap counting with its 3-second and armed
// rules, the pit box and course progress.
#include <gtest/gtest.h>

#include <cmath>

#include "data/codes.h"
#include "physics_fixtures.h"
#include "race/race.h"

namespace {

TEST(BrushTire, AdhesionSlidingAndCornering) {
    struct Case {
        float slip, steer;
        float fx, fy;  // worked by hand from the brush formulas (Ks 118000, Kb 28000, mu 0.9, Fz 15876)
    } cases[] = {
        {-0.1f, 0, 8849.75f, 0},       // adhesion: xi = 0.72472
        {-0.5f, 0, 14288.4f, 0},       // full sliding: mu Fz
        {0.5f, 0, -14288.4f, 0},       // locked brakes pull back
        {0, 10, 0, -4388.33f},         // pure cornering, tan(10 x 3.14 / 180)
    };
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c);
        c.tireLoad = 15876;
        c.mu = 0.9f;
        c.slipRatio = k.slip;
        c.steer = k.steer;
        brushTire(c);
        EXPECT_NEAR(c.brushFx, k.fx, 0.5f) << k.slip << " " << k.steer;
        EXPECT_NEAR(c.brushFy, k.fy, 0.5f) << k.slip << " " << k.steer;
    }
    // No slip at all leaves the forces as they were.
    RaceCar c;
    makeTestCar(c);
    c.tireLoad = 15876;
    c.mu = 0.9f;
    c.brushFx = 123;
    c.brushFy = 45;
    brushTire(c);
    EXPECT_EQ(c.brushFx, 123.0f);
    EXPECT_EQ(c.brushFy, 45.0f);
}

// A car with its four wheels in the air.
RaceCar airborneCar() {
    RaceCar c;
    makeTestCar(c);
    resetRaceGlobals(1);
    for (int k = 0; k < 4; ++k) c.wheelOnGround[k] = 0;
    c.pos[1] = 1000;
    c.speed = 30;
    c.steer = 10;
    c.tractiveForce = 5000;
    c.brushFx = 777;
    return c;
}

TEST(Chassis, AirborneCarFallsAndDoesNotTurn) {
    RaceCar c = airborneCar();
    const float heading = c.heading;
    chassisStep(c);
    EXPECT_FLOAT_EQ(c.vaccel, -500.0f);
    EXPECT_NEAR(c.vspeed, -8.33333f, 1e-4);
    EXPECT_NEAR(c.pos[1], 999.72222f, 1e-3);  // y moves by twice vspeed / 60
    chassisStep(c);
    EXPECT_NEAR(c.vspeed, -16.66667f, 1e-4);
    EXPECT_NEAR(c.pos[1], 999.16667f, 1e-3);
    EXPECT_EQ(c.heading, heading);  // no front wheel down, no steering
    EXPECT_EQ(c.brushFx, 0.0f);     // and no tire force
    EXPECT_EQ(c.tireLoad, 0.0f);

    // The drive and the tire force reach nothing while airborne.
    c.gear = 2;
    c.gearRatio = c.ratioGear[1];
    c.clutchTorque = 10;
    wheelStep(c);
    EXPECT_EQ(c.driveForce, 0.0f);
    EXPECT_EQ(c.tractiveForce, 0.0f);

    // A front wheel down again and the steering turns it: 10 x 2 / 60 degrees.
    c.wheelOnGround[0] = 1;
    chassisStep(c);
    EXPECT_NEAR(c.heading, heading + 1.0f / 3.0f, 1e-4);
}

TEST(Chassis, TakeOffFromARisingPitchAndSinkingBelowZero) {
    RaceCar c = airborneCar();
    c.pitch = 0.1f;
    chassisStep(c);
    // First airborne frame: vspeed = sin(0.1) x 30 x 10 = 29.95, then gravity.
    EXPECT_NEAR(c.vspeed, 29.95f - 8.33333f, 1e-3);
    EXPECT_NEAR(c.pos[1], 1000.0f + (29.95f - 8.33333f) / 30.0f, 1e-3);
    // Below height 0 a fast fall is damped (x 0.8) before gravity adds to it.
    RaceCar d = airborneCar();
    d.pos[1] = -10;
    d.vaccel = -500;
    d.vspeed = -20;
    chassisStep(d);
    EXPECT_NEAR(d.vspeed, -20.0f * 0.8f - 8.33333f, 1e-3);
}

TEST(Chassis, HeadingFollowsTheSteering) {
    struct Case {
        float speed, slip, steer, turn;
    } cases[] = {{10, 0, 6, 0.2f}, {-3, 0, 6, -0.2f}, {0.5f, 0, 6, 0}, {-1.5f, 0, 6, 0}, {10, 1.0f, 6, 0}};
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c);
        resetRaceGlobals(1);
        c.speed = k.speed;
        c.steer = k.steer;
        c.wheelOmega = 0;  // keeps the slip ratio as set
        c.slipRatio = k.slip;
        chassisStep(c);
        EXPECT_NEAR(c.heading, k.turn, 1e-5) << k.speed << " " << k.slip;
    }
}

TEST(Chassis, SteeringWithinGripBuildsTheSlideUnlessSteerGripIsZero) {
    // Frame 0: r = 4, q = 4 / 15. Slide 100 decays by q, the steering adds r and steerGrip / 4.5.
    struct Case {
        float steerGrip, slide;
    } cases[] = {{12, 100.0f - 4.0f / 15.0f + 4.0f + 12.0f / 4.5f}, {0, 0}};
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c);
        resetRaceGlobals(1);
        c.speed = 20;  // above 60 km/h
        c.steer = 5;
        c.throttle = 50;
        c.slide = 100;
        c.slidePrev = 0;
        c.steerGrip = k.steerGrip;
        chassisStep(c);
        EXPECT_NEAR(c.slide, k.slide, 1e-3) << k.steerGrip;
    }
}

TEST(Chassis, SpinRecoveryTurnsTheHeadingBackInFourDegreeSteps) {
    struct Case {
        float target;
        int frames;
        float final;
    } cases[] = {{30, 7, 30}, {350, 2, -10}};
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c);
        resetRaceGlobals(1);
        c.speed = 10;
        c.spinRecover = 1;
        c.spinTargetHeading = k.target;
        c.throttle = 100;
        c.gear = 3;
        int frames = 0;
        while (c.spinRecover == 1 && frames < 100) {
            chassisStep(c);
            ++frames;
            EXPECT_EQ(c.throttle, 0.0f);
            EXPECT_EQ(c.slide, 0.0f);
        }
        EXPECT_EQ(frames, k.frames) << k.target;
        EXPECT_NEAR(c.heading, k.final, 1e-4);
        EXPECT_EQ(c.gear, 1);
        EXPECT_FLOAT_EQ(c.gearRatio, c.ratioGear[0]);
    }
    // It begins below 50 km/h with the slide beyond grip.
    RaceCar c;
    makeTestCar(c);
    resetRaceGlobals(1);
    c.speed = 13;
    c.slide = 330;
    chassisStep(c);
    EXPECT_EQ(c.spinRecover, 1);
    EXPECT_EQ(c.slide, 0.0f);
}

TEST(Surface, GripByMaterialAndRain) {
    // Materials numbered 1..14 in the order of the surface names; 99 is none of them.
    enum { W1 = 1, R1 = 4, R2 = 5, S1 = 7, SN1 = 10, D1 = 13, N = 14 };
    struct Case {
        int tire;
        float wearFront, wearRear;
        int material, rain;
        float speed, slide;
        float muPeak, muSlide, steerGrip, slideLimit;
        int dust;
        float speedAfter;
    } cases[] = {
        // Spare tire, new: road 0.5 / 0.4 / 12, wet 0.4 / 0.2 / 40, sand 0.4 / 0.3 / 30, snow
        // 0.3 / 0.25 / 40; friction at least 0.4; slide limit 340 less 10 on some surfaces.
        {0, 100, 100, R1, 0, 20, 0, 0.5f, 0.4f, 12, 330, 0, 20},
        {0, 100, 100, R2, 0, 20, 0, 0.5f, 0.4f, 12, 340, 0, 20},
        {0, 100, 100, W1, 0, 20, 0, 0.4f, 0.4f, 40, 330, 1, 20},
        {0, 100, 100, S1, 0, 20, 0, 0.4f, 0.4f, 30, 330, 1, 20},
        {0, 100, 100, SN1, 0, 20, 0, 0.4f, 0.4f, 40, 340, 1, 20},
        {0, 100, 100, N, 0, 40, 0, 0.5f, 0.4f, 12, 340, 0, 39.2f},    // grass slows above 120 km/h
        {0, 100, 100, D1, 0, 30, 0, 0.5f, 0.4f, 12, 340, 0, 29.85f},  // kerbs above 90 km/h
        {0, 100, 100, 99, 0, 20, 0, 0.5f, 0.4f, 12, 340, 0, 20},
        // Hard rain: every surface but r2 grips as wet.
        {0, 100, 100, R1, 599, 20, 0, 0.4f, 0.4f, 40, 330, 1, 20},
        {0, 100, 100, N, 599, 20, 0, 0.4f, 0.4f, 40, 330, 1, 20},
        {0, 100, 100, R2, 599, 20, 0, 0.5f, 0.4f, 12, 340, 0, 20},
        {0, 100, 100, R1, 598, 20, 0, 0.5f, 0.4f, 12, 330, 0, 20},
        // Racing S tires half worn: wear term 0.1, e = 0.5: road 0.95 - 0.1, 0.9 - 0.1,
        // 8 x 1.5, limit 365 - (10 + 20); sliding beyond grip takes 0.6 of both.
        {6, 50, 50, R1, 0, 20, 0, 0.85f, 0.8f, 12, 335, 0, 20},
        {6, 50, 50, R1, 0, 20, 300, 0.51f, 0.48f, 12, 335, 0, 20},
    };
    for (int i = 0; i < SURFACE_MATERIALS; ++i) raceObjects.surfaceMaterials[i] = i + 1;
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c, {.tire = k.tire});
        resetRaceGlobals(1);
        race.rainFrames = k.rain;
        c.tireWearFront = k.wearFront;
        c.tireWearRear = k.wearRear;
        c.groundMaterial = k.material;
        c.speed = k.speed;
        c.slide = k.slide;
        surfaceGrip(c);
        const std::string at = "material " + std::to_string(k.material) + " rain " + std::to_string(k.rain);
        EXPECT_NEAR(c.muPeak, k.muPeak, 1e-5) << at;
        EXPECT_NEAR(c.muSlide, k.muSlide, 1e-5) << at;
        EXPECT_NEAR(c.steerGrip, k.steerGrip, 1e-5) << at;
        EXPECT_NEAR(c.slideLimit, k.slideLimit, 1e-4) << at;
        EXPECT_EQ(c.dustSurface, k.dust) << at;
        EXPECT_NEAR(c.speed, k.speedAfter, 1e-4) << at;
    }
    // Sand wears both tires by 0.09 of the slip wear every frame.
    RaceCar c;
    makeTestCar(c, {.tire = 6});
    c.groundMaterial = S1;
    surfaceGrip(c);
    EXPECT_NEAR(c.tireWearFront, 100.0f - 0.04f * 0.09f, 1e-5);
    EXPECT_NEAR(c.tireWearRear, 100.0f - 0.04f * 0.09f, 1e-5);
}

// A start area around the origin (x -1000..1000, z 0..400) and a pit box beside it.
void setCourseAreas() {
    const CoursePoint start[4] = {{-1000, 0, 0}, {1000, 0, 0}, {1000, 0, 400}, {-1000, 0, 400}};
    const CoursePoint pit[4] = {{2000, 0, -3000}, {3000, 0, -3000}, {3000, 0, -1000}, {2000, 0, -1000}};
    for (int i = 0; i < 4; ++i) {
        courseData.startArea[i] = start[i];
        courseData.pitArea[i] = pit[i];
    }
}

TEST(Laps, CrossingNeedsTheLapArmedAndThreeSeconds) {
    setCourseAreas();
    struct Case {
        int lap, armed;
        double minutes, seconds;
        int started;
        int lapAfter, armedAfter, finished;
    } cases[] = {
        {-1, 0, 0, 0, 1, 0, 0, 0},     // the first crossing starts lap 0
        {0, 1, 0, 2.99, 1, 0, 1, 0},   // under 3 s: not counted
        {0, 1, 0, 3.0, 1, 1, 0, 0},    // counted
        {0, 1, 1, 0.5, 1, 1, 0, 0},    // a minute and more counts too
        {0, 0, 1, 10, 1, 0, 0, 0},     // not armed: the last checkpoint was not passed
        {2, 1, 1, 10, 1, 2, 0, 1},     // on the last lap of three: finished
        {0, 1, 1, 10, 0, 0, 1, 0},     // nothing counts before the start
    };
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c);
        resetRaceGlobals(k.started);
        game.lapCount = 3;
        game.raceMode = MODE_CLASS_C;
        game.playerCar = 11;
        c.pos[0] = 0;
        c.pos[2] = 200;
        c.lap = k.lap;
        c.lapArmed = k.armed;
        c.place = 4;
        if (k.lap >= 0) {
            c.lapMinutes[k.lap] = k.minutes;
            c.lapSeconds[k.lap] = k.seconds;
        }
        lapAndPit(c);
        EXPECT_EQ(c.lap, k.lapAfter) << k.lap << " " << k.seconds;
        EXPECT_EQ(c.lapArmed, k.armedAfter) << k.lap << " " << k.seconds;
        EXPECT_EQ(c.finished, k.finished);
        if (k.finished) {
            EXPECT_EQ(c.finalPlace, 4);
        }
        if (k.lapAfter > k.lap && k.lap >= 0) {
            EXPECT_EQ(c.lapSeconds[k.lapAfter], 0.0);
        }
    }
}

TEST(Laps, EnteringTheLastLapRaisesMistakes) {
    setCourseAreas();
    struct Case {
        int place, carNo;
        float wear, engine;
        int mistake;
    } cases[] = {{3, 0, 100, 100, 1}, {5, 0, 100, 100, 2}, {5, 10, 100, 100, 4}, {5, 10, 40, 20, 2}};
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c);
        resetRaceGlobals(1);
        game.lapCount = 3;
        game.playerCar = 11;
        game.raceMode = MODE_CLASS_C;
        c.pos[2] = 200;
        c.lap = 1;
        c.lapArmed = 1;
        c.lapSeconds[1] = 40;
        c.place = k.place;
        c.carNo = k.carNo;
        c.tireWearFront = k.wear;
        c.engineCondition = k.engine;
        lapAndPit(c);
        EXPECT_EQ(c.lap, 2);
        EXPECT_EQ(c.aiMistake, k.mistake) << k.place << " " << k.carNo;
    }
    // In time attack every lap starts with fresh tires and the engine as it was at the start.
    RaceCar c;
    makeTestCar(c);
    resetRaceGlobals(1);
    game.lapCount = 3;
    game.raceMode = MODE_TIME_ATTACK;
    c.pos[2] = 200;
    c.lap = 0;
    c.lapArmed = 1;
    c.lapSeconds[0] = 40;
    c.tireWearFront = 60;
    c.tireWearRear = 50;
    c.engineCondition = 150;
    lapAndPit(c);
    EXPECT_EQ(c.tireWearFront, 100.0f);
    EXPECT_EQ(c.tireWearRear, 100.0f);
    EXPECT_EQ(c.engineCondition, 200.0f);
    game.raceMode = MODE_CLASS_C;
}

TEST(Pit, FreshTiresAndFuelOnlyWhenNeeded) {
    setCourseAreas();
    struct Case {
        float front, rear, fuel;
        bool serviced;
        float frontAfter, rearAfter, fuelAfter;
    } cases[] = {
        {91, 95, 81, false, 91, 95, 81},    // above 90 and above 80 %: nothing changes
        {89, 95, 81, true, 100, 95, 81},
        {95, 80, 100, true, 95, 100, 100},
        {95, 95, 79, true, 95, 95, 100},    // below 80 % of the tank: filled
    };
    for (const Case& k : cases) {
        RaceCar c;
        makeTestCar(c);  // tank 100
        resetRaceGlobals(1);
        c.pos[0] = 2500;
        c.pos[2] = -2000;
        setGearRpm(c, 3, 6000);
        c.speed = 40;
        c.throttle = 100;
        c.engineOmega = 55;
        c.tireWearFront = k.front;
        c.tireWearRear = k.rear;
        c.fuel = k.fuel;
        lapAndPit(c);
        EXPECT_EQ(c.tireWearFront, k.frontAfter);
        EXPECT_EQ(c.tireWearRear, k.rearAfter);
        EXPECT_EQ(c.fuel, k.fuelAfter);
        EXPECT_EQ(c.gear, k.serviced ? 1 : 3);
        EXPECT_EQ(c.speed, k.serviced ? 15.0f : 40.0f);
        EXPECT_EQ(c.throttle, k.serviced ? 0.0f : 100.0f);
        EXPECT_EQ(c.engineOmega, k.serviced ? 0.0f : 55.0f);
    }
}

TEST(Progress, CheckpointsArmTheLapAndCountReverseFrames) {
    courseData.courseLineLast = 2;
    const float xs[3] = {0, 10000, 20000};
    for (int i = 0; i < 3; ++i) {
        courseData.courseLine.x[i] = xs[i];
        courseData.courseLine.y[i] = 0;
        courseData.courseLine.z[i] = 0;
    }
    RaceCar c;
    makeTestCar(c);
    c.coursePoint = 2;
    c.pos[0] = 12000;
    c.pos[2] = 3000;
    c.prevPointDistance = 9000;
    courseProgress(c);
    EXPECT_NEAR(c.pointDistance, std::sqrt(8000.0f * 8000.0f + 3000.0f * 3000.0f), 0.01f);
    EXPECT_EQ(c.reverseFrames, 0);
    EXPECT_EQ(c.coursePoint, 2);
    c.pos[0] = 11000;  // moving away from the point
    courseProgress(c);
    EXPECT_EQ(c.reverseFrames, 1);
    c.pos[0] = 16000;  // within 5500 of the last point: wraps and arms the lap
    courseProgress(c);
    EXPECT_EQ(c.reverseFrames, 0);
    EXPECT_EQ(c.coursePoint, 0);
    EXPECT_EQ(c.lapArmed, 1);
}

}  // namespace
