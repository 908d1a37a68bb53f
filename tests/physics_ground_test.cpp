// The body, wall and ground steps on a small world: wheels placed around the body and put on
// the road, pitch through its seven-frame delay and roll at once, the wall that stops and slows
// a car, the ground material picked from the visible course, and a computer car that gets free
// of a wall it has stopped against.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "physics_world.h"
#include "race/car_pose.h"
#include "race/race.h"

namespace {

class Ground : public ::testing::Test {
protected:
    PhysicsWorld world;
    RaceCar& car = raceCars[0];
    void SetUp() override { resetRaceGlobals(0); }
    void TearDown() override { stopEngine(); }
    void step() {
        bodyWallStep(car);
        groundStep(0);
    }
};

TEST_F(Ground, WheelsStandAroundTheBodyOnTheRoad) {
    ASSERT_TRUE(world.build("physics_ground_wheels"));
    ASSERT_TRUE(world.placeCar(car, 0, -5000, 90));  // facing +x: left is +z
    step();
    // Wheel centres 78.74 above the road; the body 20 (ride height) above them.
    const float expected[4][3] = {{110, 78.74f, -4870}, {110, 78.74f, -5130}, {-130, 78.74f, -5130}, {-130, 78.74f, -4870}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(car.wheelOnGround[k], 1) << k;
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(car.wheelPos[k][a], expected[k][a], 0.01f) << k << " " << a;
    }
    EXPECT_NEAR(car.pos[1], 98.74f, 0.01f);
    EXPECT_NEAR(car.pitch, 0.0f, 1e-6);
    EXPECT_NEAR(car.roll, 0.0f, 1e-6);
    E3DVec3 body{};
    E3DGetPos(car.model, &body);
    EXPECT_NEAR(body.y, 98.74f, 0.01f);
}

TEST_F(Ground, BodyAxesAgreeWithTheEnginesQuaternions) {
    ASSERT_TRUE(world.build("physics_ground_axes"));
    ASSERT_TRUE(world.placeCar(car, 0, 0, 0));
    struct Case {
        float heading, roll, pitch;
    } cases[] = {{0, 0, 0}, {90, 0, 0}, {30, 0.1f, -0.2f}, {-135, -0.3f, 0.25f}};
    // The engine's own turns: forward, then forward after local Y -90 (side), after local X -90 (down).
    auto engineAxis = [&](const Case& k, int extra) {
        E3DInitQ(car.qWork);
        E3DRotateQLocalY(car.qWork, k.heading);
        E3DRotateQLocalZ(car.qWork, k.roll * 180.0f / 3.1415927f);
        E3DRotateQLocalX(car.qWork, k.pitch * 180.0f / 3.1415927f);
        if (extra == 1) E3DRotateQLocalY(car.qWork, -90);
        if (extra == 2) E3DRotateQLocalX(car.qWork, -90);
        E3DSetPos(car.model, {0, 0, 0});
        E3DSetDirQ2(car.model, car.qWork);
        E3DPosForward(car.model, 1);
        E3DVec3 p{};
        E3DGetPos(car.model, &p);
        return p;
    };
    for (const Case& k : cases) {
        const carmodel::Axes ax = carmodel::bodyAxes(k.heading, k.roll, k.pitch);
        const E3DVec3 mine[3] = {ax.forward, ax.left, ax.down};
        for (int a = 0; a < 3; ++a) {
            const E3DVec3 e = engineAxis(k, a);
            EXPECT_NEAR(mine[a].x, e.x, 1e-4) << k.heading << " axis " << a;
            EXPECT_NEAR(mine[a].y, e.y, 1e-4) << k.heading << " axis " << a;
            EXPECT_NEAR(mine[a].z, e.z, 1e-4) << k.heading << " axis " << a;
        }
    }
}

TEST_F(Ground, PitchArrivesSevenFramesLateRollAtOnce) {
    ASSERT_TRUE(world.build("physics_ground_slope", 0.1f));  // the road rises 0.1 per unit of z
    ASSERT_TRUE(world.placeCar(car, 0, 0, 0));                // nose up the slope
    for (int frame = 1; frame <= 8; ++frame) {
        step();
        if (frame < 8) {
            EXPECT_EQ(car.pitch, 0.0f) << frame;
        } else {
            EXPECT_NEAR(car.pitch, std::atan(0.1f), 1e-4);  // (front - rear) / 240 = 24 / 240
        }
    }
    RaceCar& side = raceCars[0];
    ASSERT_TRUE(world.placeCar(side, 0, 0, 90));  // across the slope: the left side is up
    step();
    EXPECT_NEAR(side.roll, std::atan(26.0f / 280.0f), 1e-4);
    EXPECT_NEAR(side.pos[1], 98.74f, 0.05f);
}

TEST_F(Ground, WallStopsAndSlowsTheCar) {
    ASSERT_TRUE(world.build("physics_ground_wall"));
    struct Case {
        int driverKind, gear;
        float rpm;
        int gearAfter;
    } cases[] = {{1, 3, 4000, 2}, {1, 3, 5000, 3}, {1, 1, 4000, 1}, {0, 3, 4000, 3}};
    for (const Case& k : cases) {
        ASSERT_TRUE(world.placeCar(car, 850, 0, 90));
        car.driverKind = k.driverKind;
        setGearRpm(car, k.gear, k.rpm);
        car.speed = 30;  // 66 units this frame: the wall at x 1000 holds the body 100 away
        step();
        EXPECT_NEAR(car.pos[0], 900.0f, 1.0f);
        EXPECT_NEAR(car.speed, 27.0f, 1e-4);
        EXPECT_EQ(car.gear, k.gearAfter) << k.driverKind << " " << k.rpm;
    }
}

// A car left to roll (no keys) at the wall's distance with its heading along the wall, into it
// or away from it, at three speeds, for one second: the speed it keeps and the frames that count
// as a wall hit, beside the same second on the open road. The wall is a chain of 500-unit pieces
// like a course's barrier. Printed as a table; running along the wall or away from it is no hit
// and costs no speed, and every frame that drives into it is one (and takes its tenth).
TEST_F(Ground, WallContactTableByAngleAndSpeed) {
    ASSERT_TRUE(world.build("physics_ground_wall_table", 0.0f, 80));
    race.raceStarted = 1;
    auto roll = [&](float x, float heading, float speed, int& hits) {
        EXPECT_TRUE(world.placeCar(car, x, -15000, heading));
        setGearRpm(car, 3, 4000);
        car.driverKind = 0;
        car.speed = speed;
        hits = 0;
        for (int f = 0; f < 60; ++f) {
            race.raceFrame = f + 1;
            simulateCar(0);
            hits += car.wallHit;
        }
        return car.speed;
    };
    std::printf("  angle  speed  hits  after 1 s  open road\n");
    const float angles[] = {-5, 0, 1, 2, 5, 15, 45};
    const float speeds[] = {10, 25, 50};
    for (float angle : angles)
        for (float v : speeds) {
            int hits = 0, none = 0;
            const float open = roll(-5000, angle, v, none);
            const float after = roll(900, angle, v, hits);
            std::printf("  %5.0f  %5.0f  %4d  %9.2f  %9.2f\n", angle, v, hits, after, open);
            EXPECT_EQ(none, 0);
            if (angle <= 0) {
                EXPECT_EQ(hits, 0) << angle << " " << v;
                EXPECT_NEAR(after, open, 1e-3f) << angle << " " << v;
            } else {
                EXPECT_GE(hits, 1) << angle << " " << v;
                EXPECT_LT(after, open) << angle << " " << v;
                EXPECT_LT(car.pos[0], 1000.0f - 99.0f) << angle << " " << v;
            }
        }
}

TEST_F(Ground, GroundMaterialFromTheVisibleCourse) {
    ASSERT_TRUE(world.build("physics_ground_material"));
    struct Case {
        float z;
        int material;
        int dust;
        float slideLimit;
    } cases[] = {{-5000, 3, 0, 330}, {5000, 6, 1, 330}};  // r1 and s1 (spare tire: 340 - 10)
    for (const Case& k : cases) {
        ASSERT_TRUE(world.placeCar(car, 0, k.z, 0));
        simulateCar(0);
        EXPECT_EQ(car.groundMaterial, raceObjects.surfaceMaterials[k.material]) << k.z;
        EXPECT_EQ(car.dustSurface, k.dust) << k.z;
        EXPECT_NEAR(car.slideLimit, k.slideLimit, 1e-3) << k.z;
    }
}

TEST_F(Ground, ComputerCarGetsFreeOfAWall) {
    ASSERT_TRUE(world.build("physics_ground_escape"));
    ASSERT_TRUE(world.placeCar(car, 900, 0, 90));  // nose against the wall, the line behind it
    car.driverKind = 1;
    car.aiType = 0;
    race.raceStarted = 1;
    setGearRpm(car, 1, 1200);
    int reversed = 0, longestStop = 0, stop = 0;
    for (int f = 0; f < 900; ++f) {
        race.raceFrame = f + 1;
        simulateCar(0);
        if (car.gear == -1) reversed = 1;
        stop = std::fabs(car.speed) < 1.0f ? stop + 1 : 0;
        if (stop > longestStop) longestStop = stop;
    }
    EXPECT_EQ(reversed, 1);
    EXPECT_LT(longestStop, 180);           // never three seconds at a standstill
    EXPECT_LT(car.pos[0], 700.0f);         // away from the wall
    EXPECT_LT(std::fabs(car.heading), 60.0f);  // and turned towards its line
    EXPECT_GT(car.speed, 10.0f);
}

}  // namespace
