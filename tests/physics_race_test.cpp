// Whole races on the built data, every car driven by the computer: every car finishes, the
// same seed gives the same final state, and leaving out the presentation work changes nothing
// of the simulation.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "race/race.h"
#include "support/test_support.h"

namespace {

class WholeRace : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(startRaceRunsOnBuild(ZK_BUILD_DIR), ""); }
    void TearDown() override { stopEngine(); }
};

TEST_F(WholeRace, EveryCarFinishesAndTheSeedDecidesTheOutcome) {
    RunnerOptions opt;
    opt.course = 1;
    opt.mode = MODE_CLASS_C;
    opt.seed = 7;
    const RunnerResult a = runRace(opt);
    ASSERT_EQ(a.ok, 1);
    EXPECT_EQ(a.cars, 12);
    for (int i = 0; i < a.cars; ++i) {
        EXPECT_EQ(a.car[i].finished, 1) << "car " << i;
        EXPECT_EQ(a.car[i].lapsDone, a.laps) << "car " << i;
        EXPECT_GT(a.car[i].bestLap, 0.0) << "car " << i;
        EXPECT_LT(a.car[i].worstStuck, 5.0f) << "car " << i;
    }
    // Places 1..12, each once.
    int seen[13] = {};
    for (int i = 0; i < a.cars; ++i) {
        ASSERT_GE(a.car[i].place, 1);
        ASSERT_LE(a.car[i].place, 12);
        ++seen[a.car[i].place];
    }
    for (int p = 1; p <= 12; ++p) EXPECT_EQ(seen[p], 1) << "place " << p;

    const RunnerResult again = runRace(opt);
    EXPECT_EQ(again.digest, a.digest);
    opt.presentation = 1;
    const RunnerResult drawn = runRace(opt);
    EXPECT_EQ(drawn.digest, a.digest);
    opt.presentation = 0;
    opt.seed = 8;
    EXPECT_NE(runRace(opt).digest, a.digest);
}

// An extra race with changeable weather rolls its rain chance at set-up from the race's generator,
// which the run seeds: a second later the same seed still gives the same race.
TEST_F(WholeRace, ExtraRaceWeatherComesFromTheSeed) {
    RunnerOptions opt;
    opt.mode = MODE_EXTRA_RACE;
    opt.extra = 1;  // weather 2: rain chance up to 99
    opt.seed = 1;
    const RunnerResult a = runRace(opt);
    ASSERT_EQ(a.ok, 1);
    const int chance = race.rainChance;  // what the race ran with; the teardown leaves it
    usleep(1100 * 1000);                 // the set-up's clock has moved on
    const RunnerResult b = runRace(opt);
    EXPECT_EQ(race.rainChance, chance);
    EXPECT_EQ(b.digest, a.digest);
}

// The teardown books the prize of the player's final place once, whether or not the race was
// drawn, and a race run after a drawn one books its own prize, never the drawn race's again.
TEST_F(WholeRace, PrizeIsBookedOnceWithAndWithoutDrawing) {
    ASSERT_EQ(createFonts(), 0);  // the drawn frame's text layer draws in them
    // Class C races 1 (course 1) and 4 (course 11): every place pays a different sum.
    for (int idx = 0; idx < 4; ++idx)
        for (int p = 0; p < 3; ++p) game.prizes.classCPrizes[idx][p] = 1000 * (idx + 1) + 100 * p;
    struct Run {
        int course, fullFrame, raceIndex;
    } runs[] = {{1, 0, 0}, {1, 1, 0}, {11, 0, 3}};
    int drawnPlace = 0;
    for (const Run& k : runs) {
        RunnerOptions opt;
        opt.course = k.course;
        opt.seed = 3;
        opt.fullFrame = k.fullFrame;
        const int before = game.progress.gold;
        const RunnerResult r = runRace(opt);
        ASSERT_EQ(r.ok, 1);
        const int place = r.car[game.playerCar].place;
        const int prize = place >= 1 && place <= 3 ? game.prizes.classCPrizes[k.raceIndex][place - 1] : 0;
        EXPECT_EQ(game.progress.gold - before, prize)
            << "course " << k.course << (k.fullFrame ? " drawn" : " not drawn") << ", place " << place;
        if (k.fullFrame) drawnPlace = place;
    }
    // The drawn race paid a prize, so a stale booking in the last race would show.
    EXPECT_GE(drawnPlace, 1);
    EXPECT_LE(drawnPlace, 3);
}

// Drawing only reads the race: with the same seed, a race whose every frame is drawn ends in the
// same state as one that runs the simulation alone, dry and in the rain.
TEST_F(WholeRace, DrawingLeavesTheRaceAsItIs) {
    ASSERT_EQ(createFonts(), 0);
    struct Case {
        int mode, course, rain;
    } cases[] = {{MODE_CLASS_C, 1, 0}, {MODE_CLASS_C, 5, 1}, {MODE_GRAND_PRIX, 1, 0}};
    for (const Case& k : cases) {
        RunnerOptions opt;
        opt.mode = k.mode;
        opt.course = k.course;
        opt.rain = k.rain;
        opt.seed = 11;
        const RunnerResult plain = runRace(opt);
        opt.fullFrame = 1;
        const RunnerResult drawn = runRace(opt);
        ASSERT_EQ(plain.ok, 1);
        ASSERT_EQ(drawn.ok, 1);
        EXPECT_EQ(drawn.frames, plain.frames) << "mode " << k.mode << " course " << k.course;
        EXPECT_EQ(drawn.digest, plain.digest) << "mode " << k.mode << " course " << k.course;
    }
}

}  // namespace
