// Course sizes on the built data: a time-attack lap with the new-game car, the slowest lap a
// player is likely to drive, takes 40 to 90 seconds on every course (from the standing start,
// the computer driving it as it drives any car).
#include <gtest/gtest.h>

#include <string>

#include "data/codes.h"
#include "race/race.h"
#include "support/test_support.h"

namespace {

class CourseLaps : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(startRaceRunsOnBuild(ZK_BUILD_DIR), ""); }
    void TearDown() override { stopEngine(); }
};

TEST_F(CourseLaps, NewGameCarsTimeAttackLapTakesFortyToNinetySeconds) {
    for (int course = 1; course <= 14; ++course) {
        SCOPED_TRACE("course " + std::to_string(course));
        RunnerOptions opt;
        opt.mode = MODE_TIME_ATTACK;
        opt.course = course;
        const RunnerResult r = runRace(opt);
        ASSERT_EQ(r.ok, 1);
        ASSERT_EQ(r.cars, 1);
        ASSERT_EQ(r.car[0].finished, 1);
        EXPECT_GE(r.car[0].bestLap, 40.0);
        EXPECT_LE(r.car[0].bestLap, 90.0);
    }
}

}  // namespace
