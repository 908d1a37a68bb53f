// The race menus on the data folder the build writes: every race definition it ships reads
// within the bounds the race accepts, and every race-choosing scene draws all its pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/config.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race_org/race_definition.h"
#include "race_org/race_org.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Starts the engine on the build's real data folder, in a fresh game home, and puts the old
// working directory back afterwards. The tests are skipped when the build has not yet produced the
// files checked in SetUp.
class BuiltData : public ::testing::Test {
protected:
    // Empty until SetUp has passed its skip check. TearDown runs after a skip too, and takes the
    // empty string to mean that there is no engine to stop and no directory to return to.
    char oldDir[4096] = {};
    std::string data;

    void SetUp() override {
        const std::string build = ZK_BUILD_DIR;
        data = build + "/data/";
        // Three files stand for a complete build: the configuration, a late course picture and the
        // race numbers. GTEST_SKIP returns from SetUp, so nothing after this check runs on a
        // half-built folder.
        if (!fs::exists(build + "/config.ini") || !fs::exists(data + "image/c14l.png") ||
            !fs::exists(data + "race/racenum.ini"))
            GTEST_SKIP() << "the data folder is not built completely yet";
        // The directory is recorded before the game home is entered; after that the way back would
        // be lost.
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        ASSERT_EQ(enterGameHome(freshTempDir("racemenus-built")), 0);  // no save file: a new game
        ASSERT_EQ(startGameOnBuild(build), "");
    }
    void TearDown() override {
        if (oldDir[0]) {
            stopEngine();
            EXPECT_EQ(chdir(oldDir), 0);
        }
    }
};

TEST_F(BuiltData, ShippedDefinitionsKeepWithinTheRaceBounds) {
    // Without at least one definition the loop would check nothing and the test would pass empty.
    ASSERT_GE(game.extraRaceCount, 1);
    for (int i = 0; i < game.extraRaceCount; ++i) {
        SCOPED_TRACE("exrace" + std::to_string(i));
        ASSERT_EQ(readRaceDefinition(i), 1);
        const ExtraRace& d = extraRace;
        EXPECT_GT(std::strlen(d.extraName), 0u);
        EXPECT_GT(std::strlen(d.extraText), 0u);
        EXPECT_GE(d.extraLaps, 1);
        EXPECT_LE(d.extraLaps, MAX_EXTRA_LAPS);
        EXPECT_GE(d.extraWeather, 0);
        EXPECT_LE(d.extraWeather, 2);
        EXPECT_GE(d.extraRankRule, 0);
        EXPECT_LE(d.extraRankRule, 4);
        EXPECT_GE(d.extraEntrants, 2);
        EXPECT_LE(d.extraEntrants, EXTRA_CARS);
        EXPECT_GE(d.extraCourse, 1);
        EXPECT_LE(d.extraCourse, 14);
        // The music number is also the file name: 11 needs bgm/11.ogg. A definition naming music
        // that does not ship fails here.
        EXPECT_TRUE(fs::exists(data + "bgm/" + std::to_string(d.extraBgm) + ".ogg")) << d.extraBgm;
        // One row fewer than the entrants is checked: 12 entrants cover rows 0 to 10, and 2
        // entrants row 0 alone.
        for (int c = 0; c < d.extraEntrants - 1; ++c) {
            const ExtraRaceCar& r = d.extraCars[c];
            SCOPED_TRACE("car " + std::to_string(c));
            EXPECT_GE(r.bodyId, 0);
            EXPECT_LT(r.bodyId, game.carModelCount);
            // Each pair holds an id and the size of its catalogue. Ids count from 0, so the
            // highest one accepted is the size less one.
            const int parts[10][2] = {{r.tireId, TIRE_COUNT},         {r.engineId, ENGINE_COUNT},
                                      {r.transmissionId, TRANSMISSION_COUNT}, {r.steeringId, STEERING_COUNT},
                                      {r.brakeId, BRAKE_COUNT},       {r.tankId, TANK_COUNT},
                                      {r.turboId, TURBO_COUNT},       {r.optionId, TUNING_COUNT},
                                      {r.wheelId, WHEEL_COUNT},       {r.assistKind, ASSIST_COUNT}};
            for (const auto& p : parts) {
                EXPECT_GE(p[0], 0);
                EXPECT_LT(p[0], p[1]);
            }
            for (int v : {r.paintRed, r.paintGreen, r.paintBlue}) {
                EXPECT_GE(v, 0);
                EXPECT_LE(v, 255);
            }
        }
    }
}

// Each scene frame returns 1 when a drawing call fails, as it does for a picture that is missing.
TEST_F(BuiltData, EveryRaceMenuDrawsAllItsPictures) {
    // These grades meet the entry conditions of classes B and A and the Grand Prix, so the menu is
    // drawn with its races open.
    game.progress.classCGrade = 3;
    game.progress.classBGrade = 3;
    game.progress.classAGrade = 4;
    game.progress.gpWins = 1;
    for (int item = 1; item <= 6; ++item) {
        game.menuCursor = item;
        game.sceneFrames = 0;
        // This first call draws the item with the notice left by the item before it; the second
        // call draws it with its own.
        EXPECT_EQ(classSelectFrame(), 0) << item;
        // Notices 1 to 4 belong to the items of the same number. Items 5 and 6 have none, so 0
        // closes the window for them.
        game.classSelectNotice = item <= 4 ? item : 0;
        EXPECT_EQ(classSelectFrame(), 0) << item;
    }
    game.classSelectNotice = 0;
    for (int mode = MODE_CLASS_C; mode <= MODE_CLASS_A; ++mode)
        for (int pos = 1; pos <= classRaceLimit(mode, 4); ++pos) {
            game.menuCursor = pos;
            EXPECT_EQ(classRaceListFrame(mode), 0) << mode << " " << pos;
        }
    for (int pos = 1; pos <= TIME_ATTACK_COURSE_COUNT; ++pos) {
        game.menuCursor = pos;
        EXPECT_EQ(timeAttackFrame(), 0) << pos;
    }
    for (int pos = 1; pos <= FREE_RUN_COURSE_COUNT; ++pos) {
        game.menuCursor = pos;
        EXPECT_EQ(freeRunCoursesFrame(), 0) << pos;
    }
    // The extra race list keeps in menuStamp the index of the definition it has read. No race has
    // index -1, so the first frame must read race 0 instead of taking it as already loaded.
    game.menuStamp = -1;
    for (int i = 0; i < game.extraRaceCount; ++i) {
        game.menuCursor = i;
        EXPECT_EQ(extraRacesFrame(), 0) << i;
        EXPECT_EQ(extraRaceRead, 1);
    }
    for (int course = 1; course <= 14; ++course) {
        // The loading screen moves the scene on to the race set-up, so the scene is put back for
        // each course.
        game.sceneCode = SCENE_LOADING;
        game.courseNumber = course;
        EXPECT_EQ(loadingScreenFrame(), 0) << course;
        EXPECT_EQ(game.sceneCode, SCENE_RACE_SET_UP);
    }
}

}  // namespace
