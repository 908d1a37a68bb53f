// The race set-up on the data folder the build writes: every built course sets up for every kind
// of race with all its cars complete, the grid where the course's grid origin puts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race_org/race_org.h"
#include "support/test_support.h"

namespace {

// The trailing slash is part of the value, because paths such as "model/course/" are appended to
// it directly.
const std::string kMedia = std::string(ZK_BUILD_DIR) + "/data/";

// Looks only for track.sig, so a course folder lacking some other file still counts as built and
// then fails at setUpRace.
bool courseBuilt(int course) {
    return std::filesystem::exists(kMedia + "model/course/" + std::to_string(course) + "/track.sig");
}

struct RealData : ::testing::Test {
    void SetUp() override {
        if (!courseBuilt(1) || !std::filesystem::exists(kMedia + "model/car/39/car.sig"))
            GTEST_SKIP() << "the built data folder has no courses or cars yet";
        startHeadlessEngine();
        fillCatalog();
        race = RaceState{};
        std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", kMedia.c_str());
        game.bgmVolume = game.effectVolume = game.squealVolume = game.crashVolume = 0.5;
        game.progress.currentCar = 40;
        game.progress.equippedEngine = game.progress.equippedTire = 1;
    }
    // gtest calls TearDown even when SetUp has skipped the test, so stopEngine can run here
    // without startHeadlessEngine before it.
    void TearDown() override { stopEngine(); }
};

// A car whose assembly ran to its last step has its body texture targets.
bool complete(const RaceCar& c) {
    // Zero stands for an object that was not made, so one handle left at zero makes the car
    // incomplete.
    return c.model && c.wheelModels[3] && c.qSpare && c.superchargerSound && c.smokeParticles[1] &&
           c.paintSprites[1];
}

TEST_F(RealData, EveryBuiltCourseSetsUpWithCompleteCars) {
    int start = 0;
    // Counted after the engine has started, so the engine's own objects are in both figures and
    // cancel out.
    E3DGetLiveObjectCount(&start);
    const int modes[] = {MODE_CLASS_C, MODE_CLASS_B, MODE_CLASS_A, MODE_GRAND_PRIX, MODE_TIME_ATTACK, MODE_FREE_RUN};
    int courses = 0;
    for (int course = 1; course <= 14; ++course) {
        if (!courseBuilt(course)) continue;
        ++courses;
        for (int mode : modes) {
            SCOPED_TRACE(testing::Message() << "course " << course << " mode " << mode);
            game.raceMode = mode;
            game.courseNumber = course;
            game.progress.gpRound = 0;
            // A failed assertion leaves the whole test here, without tearDownRace; only the
            // fixture's stopEngine follows.
            ASSERT_EQ(setUpRace(), 0);
            for (int h = 0; h < game.carCount; ++h) {
                EXPECT_TRUE(complete(raceCars[h])) << "car " << h << " body " << raceCars[h].bodyId;
                const float lift = mode == MODE_GRAND_PRIX ? 700.0f : 250.0f;
                EXPECT_FLOAT_EQ(raceCars[h].pos[1], courseData.gridOrigin.y + lift);
            }
            const RaceCar& p = raceCars[game.playerCar];
            // The car index doubles as the grid slot, which holds in a Grand Prix only while the
            // standings leave the player in that slot. Car 11 is odd, so it stands at x - 970 and
            // z + 200 + 11 * GRID_SPACING.
            EXPECT_FLOAT_EQ(p.pos[0], courseData.gridOrigin.x + (game.playerCar % 2 ? -970.0f : 970.0f));
            EXPECT_FLOAT_EQ(p.pos[2], courseData.gridOrigin.z + 200.0f + GRID_SPACING * float(game.playerCar));
            EXPECT_GE(courseData.courseLineLast, 1);
            EXPECT_GE(courseData.aiLineLast, 1);
            // The value -3 marks a material name the track does not have; either of the two road
            // names is enough.
            EXPECT_TRUE(raceObjects.surfaceMaterials[3] != -3 || raceObjects.surfaceMaterials[4] != -3)
                << "no road material r1 or r2";
            tearDownRace();
            if (raceObjects.gpMenuMusic) E3DDestroySound(raceObjects.gpMenuMusic);
            // Cleared so that the next pass does not destroy the same sound again.
            raceObjects.gpMenuMusic = 0;
            E3DPresent(game.swapChain);
        }
    }
    int end = 0;
    E3DGetLiveObjectCount(&end);
    EXPECT_EQ(end, start);
    std::printf("%d built courses set up in 6 kinds of race\n", courses);
}

// Every body the game offers decodes (below 40 with the game's key) and carries its body material.
TEST_F(RealData, EveryBodyAssembles) {
    for (int body = 0; body <= 40; ++body) {
        SCOPED_TRACE(body);
        // A fresh zeroed car for each body, so no handle of the previous one can make a check
        // pass.
        RaceCar c{};
        c.bodyId = body;
        c.paintKind = 0;
        const float start[3] = {0, 0, 0};
        EXPECT_EQ(assembleCar(&c, start), 0);
        // Zero is a valid index in these three fields, so the test is for not negative instead of
        // nonzero.
        EXPECT_GE(c.bodyMaterial, 0);
        EXPECT_GE(c.brakeLampPart, 0);
        EXPECT_GE(c.brakeLampMaterial, 0);
        // The checks above are EXPECTs, so the car is released even after one of them fails.
        releaseCar(&c);
    }
}

}  // namespace
