// The computer driver against hand-worked cases: the pit decision (never on courses 11 and 12,
// never on the first or last lap), holding the steering within 12 units, revving without
// steering on the grid, the corner profiles, cues and overrides, and the slide guards of the
// careful and careless phases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics_fixtures.h"
#include "race/race.h"

namespace {

// A straight driving line along +z, a point every 5000 units, cue 4; the pit line beside it.
void straightLine() {
    courseData.aiLineLast = 9;
    courseData.pitAiLineLast = 9;
    for (int i = 0; i < 10; ++i) {
        courseData.aiLine.x[i] = 0;
        courseData.aiLine.y[i] = 0;
        courseData.aiLine.z[i] = 5000.0f * float(i);
        courseData.aiLine.cue[i] = 4;
        courseData.pitAiLine.x[i] = 2000;
        courseData.pitAiLine.y[i] = 0;
        courseData.pitAiLine.z[i] = 5000.0f * float(i);
        courseData.pitAiLine.cue[i] = 3;
    }
}

RaceCar computerCar(int started) {
    RaceCar c;
    makeTestCar(c);
    resetRaceGlobals(started);
    straightLine();
    c.driverKind = 1;
    c.aiType = 9;
    c.place = 1;
    c.speed = 30;
    setGearRpm(c, 3, 5000);
    return c;
}

TEST(ComputerDriver, PitDecision) {
    struct Case {
        int course, lap, point;
        float fuel;
        int pit;
    } cases[] = {
        {3, 2, 6, 30, 1},   // (100 - 30) / 2 x 2.15 = 75.25 litres wanted: too little fuel
        {3, 2, 6, 80, 0},   // 20 / 2 x 2.15 = 21.5: enough
        {11, 2, 6, 30, 0},  // no pit stops on courses 11 and 12
        {12, 2, 6, 1, 0},
        {3, 0, 6, 1, 0},    // never on the first lap
        {3, 4, 6, 1, 0},    // nor on the last of five
        {3, 2, 5, 30, 0},   // only at line point 6
    };
    for (const Case& k : cases) {
        RaceCar c = computerCar(1);
        game.courseNumber = k.course;
        game.lapCount = 5;
        c.lap = k.lap;
        c.aiPoint = k.point;
        c.fuel = k.fuel;
        c.pos[2] = -20000;  // far from every point: the point does not change
        computerDriverStep(c);
        EXPECT_EQ(c.pitRequest, k.pit) << k.course << " lap " << k.lap << " fuel " << k.fuel;
    }
    // On the pit line the car steers at the pit line's points and leaves it at point 5.
    RaceCar c = computerCar(1);
    game.courseNumber = 3;
    c.pitRequest = 1;
    c.aiPoint = 7;
    c.pos[0] = 2000;
    c.pos[2] = 0;
    computerDriverStep(c);
    EXPECT_EQ(c.pitRequest, 1);
    EXPECT_EQ(c.aiTargetDistance, 35000);
    c.aiPoint = 5;
    computerDriverStep(c);
    EXPECT_EQ(c.pitRequest, 0);
}

TEST(ComputerDriver, HoldsTheSteeringWithinTwelveUnits) {
    // Place 2 aims 130 left and back of the point: point (130, 0, 1130) gives aim (0, 0, 1000).
    // Front wheels at z 0 and z = gap: distances 1000 and 1000 - gap.
    struct Case {
        float gap, steerBefore, steerAfter;
    } cases[] = {{11, 0, 0}, {11, 4, 3}, {12, 0, 2}, {-12, 0, -2}};
    for (const Case& k : cases) {
        RaceCar c = computerCar(1);
        courseData.aiLine.x[0] = 130;
        courseData.aiLine.z[0] = 1130;
        c.place = 2;
        c.aiPoint = 0;
        c.pos[2] = -10000;
        std::memset(c.wheelPos, 0, sizeof c.wheelPos);
        c.wheelPos[1][2] = k.gap;
        c.steer = k.steerBefore;
        computerDriverStep(c);
        EXPECT_FLOAT_EQ(c.steer, k.steerAfter) << k.gap << " " << k.steerBefore;
        EXPECT_EQ(c.aiSideError, int(std::fabs(k.gap)));
    }
}

TEST(ComputerDriver, RevsWithoutSteeringOnTheGrid) {
    RaceCar c = computerCar(0);
    setNeutralRpm(c, 0);
    c.speed = 0;
    c.aiType = 0;
    // The line point far to the right: a large side error the driver must not act on yet.
    courseData.aiLine.x[0] = 3000;
    courseData.aiLine.z[0] = 4000;
    c.wheelPos[0][0] = -130;
    c.wheelPos[1][0] = 130;
    bool passedSixthPoint = false;
    for (int frame = 0; frame < 240; ++frame) {
        race.raceFrame = frame;
        engineStep(c);
        wheelStep(c);
        const float rpmBefore = c.rpm;
        driverStep(c);
        EXPECT_EQ(c.steer, 0.0f) << frame;
        EXPECT_EQ(c.gear, 1) << frame;
        EXPECT_EQ(c.brake, 0.0f) << frame;
        if (rpmBefore < c.rpmPoints[5]) {
            EXPECT_EQ(c.throttle, c.throttleMax) << frame;
        }
        if (c.rpm >= c.rpmPoints[5]) passedSixthPoint = true;
    }
    EXPECT_TRUE(passedSixthPoint);
    EXPECT_EQ(c.speed, 0.0f);  // the chassis does not run before the start
}

TEST(ComputerDriver, CornerProfiles) {
    // Side error preset (not a third frame), car 4000 from its point, cue 4, 108 km/h.
    struct Case {
        int aiType, mistake, error;
        float throttle, brake;
    } cases[] = {
        {0, 0, 25, 100, 0},  {0, 0, 26, 0, 20},  {0, 0, 41, 0, 20},   {0, 0, 101, 0, 100},  // profile 0
        {8, 0, 21, 70, 0},   {8, 0, 51, 40, 0},  {8, 0, 111, 0, 50},                        // profile 3
        {3, 0, 19, 30, 0},   {3, 0, 36, 0, 10},                                             // profile 1
        {2, 1, 171, 10, 40}, {2, 1, 281, 10, 100},                                          // profile 7
        {4, 0, 151, 0, 85},                                                                 // profile 4
        {12, 0, 300, 100, 0},                                                               // no profile
    };
    for (const Case& k : cases) {
        RaceCar c = computerCar(1);
        race.raceFrame = 1;
        c.aiType = k.aiType;
        c.aiMistake = k.mistake;
        c.aiSideError = k.error;
        c.aiPoint = 1;
        c.pos[2] = 1000;
        computerDriverStep(c);
        EXPECT_FLOAT_EQ(c.throttle, k.throttle) << k.aiType << " " << k.error;
        EXPECT_FLOAT_EQ(c.brake, k.brake) << k.aiType << " " << k.error;
    }
}

TEST(ComputerDriver, CuesAndOverrides) {
    struct Case {
        float cue, speed, pointZ;
        int error;
        float throttle, brake;
    } cases[] = {
        {2.9f, 30, 5000, 0, 20, 0},   // a cue of 2.9 acts as 2
        {3, 30, 5000, 0, 70, 0},
        {1, 30, 5000, 0, 10, 40},
        {0, 42, 5000, 0, 10, 90},     // brake hard above 150 km/h
        {0, 41, 5000, 0, 100, 0},
        {1, 20, 5000, 0, 100, 0},     // below 80 km/h: full accelerator, no brake
        {1, 30, 12000, 59, 100, 0},   // a far point on a straight
        {1, 30, 12000, 60, 10, 40},
    };
    for (const Case& k : cases) {
        RaceCar c = computerCar(1);
        race.raceFrame = 1;
        c.aiType = 12;
        c.speed = k.speed;
        c.aiSideError = k.error;
        // The car within reach of point 0, so the cue read is that of point 1.
        c.aiPoint = 0;
        c.pos[2] = 1000;
        courseData.aiLine.z[1] = k.pointZ;
        courseData.aiLine.cue[1] = k.cue;
        if (k.pointZ > 5000) {
            // Measure the distance to point 1 directly.
            c.aiPoint = 1;
            c.pos[2] = 0;
        }
        computerDriverStep(c);
        EXPECT_FLOAT_EQ(c.throttle, k.throttle) << k.cue << " " << k.speed << " " << k.pointZ;
        EXPECT_FLOAT_EQ(c.brake, k.brake) << k.cue << " " << k.speed << " " << k.pointZ;
    }
}

TEST(ComputerDriver, SlideGuardsInCarefulAndCarelessPhases) {
    // steerGrip 12, slideGrip 280.
    struct Case {
        int pace, mistake, timer;
        float slide;
        float throttle;
        bool steered;
    } cases[] = {
        {0, 0, 0, 265, 100, true},    // 265 + 1.2 x 12 (the careful guard of key 0) stays within grip
        {0, 0, 0, 266, 0, true},      // 266 + 14.4 passes it: off, steering on (key 0 does not hold)
        {0, 0, 0, 267, 0, false},     // 267 + 1.1 x 12 passes it: off and hold
        {3, 0, 100, 270, 0, false},   // careful phase of key 3: 270 + 1.1 x 12, hold
        {3, 0, 1500, 270, 100, true}, // careless window of key 3: unguarded
        {3, 0, 1500, 290, 0, false},  // beyond 1.02 x grip every computer car lets go
        {1000000000, 1000000000, 100, 270, 0, false},  // an extra race's largest values: last phase
        {-1000000000, -1000000000, 100, 265, 100, true}, // 265 + 1.02 x 12 within grip
    };
    for (const Case& k : cases) {
        RaceCar c = computerCar(1);
        race.raceFrame = 1;
        c.aiType = 12;
        c.aiPace = k.pace;
        c.aiMistake = k.mistake;
        c.aiMistakeTimer = k.timer;
        c.slide = k.slide;
        c.slidePrev = k.slide;
        c.aiPoint = 1;
        c.pos[2] = 1000;
        c.wheelPos[0][0] = -130;
        c.wheelPos[1][0] = 130;
        c.wheelPos[1][2] = -100;  // the right wheel farther: steer left
        computerDriverStep(c);
        EXPECT_FLOAT_EQ(c.throttle, k.throttle) << k.pace << " " << k.timer << " " << k.slide;
        EXPECT_EQ(c.steer != 0.0f, k.steered) << k.pace << " " << k.timer << " " << k.slide;
    }
}

}  // namespace

// A computer car that has stood still against a wall for a second reverses out at full lock.
// The escape is the car's own state: a copy of the car in another slot of the field (what a
// saved and restored race state does) goes on with the escape where the original stood.
TEST(ComputerDriver, WallEscapeTravelsWithTheCarRecord) {
    for (RaceCar& r : raceCars) r = RaceCar{};
    raceCars[0] = computerCar(1);
    RaceCar& stuck = raceCars[0];
    stuck.speed = 0;
    stuck.pos[2] = -20000;  // the next point far ahead: nothing else changes
    setGearRpm(stuck, 1, 3000);
    for (int frame = 0; frame < 61; ++frame) {
        stuck.speed = 0;
        computerDriverStep(stuck);
    }
    EXPECT_EQ(stuck.gear, 1) << "still waiting for the second to pass";
    // The copy takes the 62nd frame: the escape begins and the gearbox goes to reverse.
    raceCars[3] = stuck;
    RaceCar& copy = raceCars[3];
    copy.speed = 0;
    computerDriverStep(copy);
    EXPECT_EQ(copy.gear, -1);
    EXPECT_EQ(copy.throttle, 0.0f);
    for (int frame = 0; frame < 5; ++frame) {
        copy.speed = 0;
        computerDriverStep(copy);
    }
    EXPECT_EQ(copy.gear, -1);
    EXPECT_EQ(copy.throttle, 100.0f);
    EXPECT_FLOAT_EQ(std::fabs(copy.steer), copy.steerLimit);
}
