// The free run on the data folder the build writes, through the dispatcher as a player goes:
// the title's free-run item, a preset car, the course list, the race with that car, retiring from
// the pause menu, back to the preset cars and from there to the title. The garage's display car
// is gone before the race is set up, and nothing is left behind at the end.
#include <unistd.h>

#include "app/shared_assets.h"
#include "data/race_state.h"
#include "garage_fixture.h"

using namespace garagetest;

namespace {

constexpr int ESC = 27;

class FreeRun : public GarageScenes {
protected:
    std::string dir;
    char oldCwd[1024] = {};

    void prepareWorld() override {
        const std::string media = std::string(ZK_BUILD_DIR) + "/data/";
        if (FILE* f = std::fopen((media + "model/course/3/lset.tdf").c_str(), "rb")) {
            std::fclose(f);
        } else {
            GTEST_SKIP() << "the built data folder has no course 3 yet";
        }
        std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", media.c_str());
        game.bgmVolume = game.effectVolume = game.squealVolume = game.crashVolume = game.engineVolume = 0.5;
        dir = freshTempDir("garage_free_run");
        ASSERT_NE(getcwd(oldCwd, sizeof oldCwd), nullptr);
        ASSERT_EQ(enterGameHome(dir), 0);  // no save file: the new game stays
        ASSERT_EQ(loadSharedAssets(), 0);
        race = RaceState{};
        courseData = CourseData{};
    }
    void TearDown() override {
        if (oldCwd[0]) {
            EXPECT_EQ(chdir(oldCwd), 0);
        }
        GarageScenes::TearDown();
    }
    // Frames until the scene changes to the one wanted (or a limit is reached).
    void runUntilScene(int scene, int limit) {
        for (int i = 0; i < limit && game.sceneCode != scene; ++i) frame();
    }
};

TEST_F(FreeRun, FromTheTitleThroughARaceAndBack) {
    enter(0);
    game.menuStamp = 0;
    runTo(30);
    tap(ENTER);  // the title's menu
    tap(DOWN);
    tap(DOWN);
    tap(ENTER);  // free run
    ASSERT_EQ(game.sceneCode, 20001);

    runTo(102);
    tap(DOWN);  // preset 1: body 8, a big turbo engine
    tap(ENTER);
    tap(ENTER);
    ASSERT_EQ(game.sceneCode, 20002);
    EXPECT_EQ(live(), liveAtStart);  // the display car went with the preset selection

    runTo(30);
    tap(RIGHT);  // the second course of the list
    tap(ENTER);
    runUntilScene(101, 10);
    ASSERT_EQ(game.sceneCode, 101);
    EXPECT_EQ(game.raceMode, 100);
    EXPECT_EQ(game.courseNumber, 3);
    const RaceCar& player = raceCars[game.playerCar];
    EXPECT_EQ(player.driverKind, 0);
    EXPECT_EQ(player.bodyId, 8);
    EXPECT_EQ(player.engineId, 9);
    EXPECT_EQ(player.turboId, 1);
    EXPECT_EQ(player.paintColour[0], 150);

    for (int i = 0; i < 30; ++i) frame();
    tap(ESC);    // the pause menu
    tap(ENTER);  // retire
    runUntilScene(20001, 10);
    ASSERT_EQ(game.sceneCode, 20001);
    EXPECT_EQ(live(), liveAtStart);

    // The preset cars again, with the cursor at the top, and back to the title.
    runTo(102);
    EXPECT_EQ(game.menuSubCursor, 0);
    EXPECT_EQ(displayCar().bodyId, 1);
    tap(BACK);
    tap(ENTER);
    EXPECT_EQ(game.sceneCode, 0);
    EXPECT_EQ(live(), liveAtStart);
}

}  // namespace
