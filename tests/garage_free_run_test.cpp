// The free run on the data folder the build writes, through the dispatcher as a player goes:
// the title's free-run item, a preset car, the course list, the race with that car, retiring from
// the pause menu, back to the preset cars and from there to the title. The garage's display car
// is gone before the race is set up, and nothing is left behind at the end.
#include <unistd.h>

#include "app/shared_assets.h"
#include "data/codes.h"
#include "data/race_state.h"
#include "garage_fixture.h"

using namespace garagetest;

namespace {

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
    enterScene(SCENE_TITLE);
    game.menuStamp = 0;
    runTo(30);
    tap(VK_RETURN);  // the title's menu
    tap(VK_DOWN);
    tap(VK_DOWN);
    tap(VK_RETURN);  // free run
    ASSERT_EQ(game.sceneCode, SCENE_FREE_RUN_CARS);

    runTo(102);
    tap(VK_DOWN);  // preset 1: body 8, a big turbo engine
    tap(VK_RETURN);
    tap(VK_RETURN);
    ASSERT_EQ(game.sceneCode, SCENE_FREE_RUN_COURSES);
    EXPECT_EQ(live(), liveAtStart);  // the display car went with the preset selection

    runTo(30);
    tap(VK_RIGHT);  // the second course of the list
    tap(VK_RETURN);
    runUntilScene(SCENE_RACE, 10);
    ASSERT_EQ(game.sceneCode, SCENE_RACE);
    EXPECT_EQ(game.raceMode, MODE_FREE_RUN);
    EXPECT_EQ(game.courseNumber, 3);
    const RaceCar& player = raceCars[game.playerCar];
    EXPECT_EQ(player.driverKind, 0);
    EXPECT_EQ(player.bodyId, 8);
    EXPECT_EQ(player.engineId, 9);
    EXPECT_EQ(player.turboId, 1);
    EXPECT_EQ(player.paintColour[0], 150);

    for (int i = 0; i < 30; ++i) frame();
    tap(VK_ESCAPE);    // the pause menu
    tap(VK_RETURN);  // retire
    runUntilScene(SCENE_FREE_RUN_CARS, 10);
    ASSERT_EQ(game.sceneCode, SCENE_FREE_RUN_CARS);
    EXPECT_EQ(live(), liveAtStart);

    // The preset cars again, with the cursor at the top, and back to the title.
    runTo(102);
    EXPECT_EQ(game.menuSubCursor, 0);
    EXPECT_EQ(displayCar().bodyId, 1);
    tap(VK_BACK);
    tap(VK_RETURN);
    EXPECT_EQ(game.sceneCode, SCENE_TITLE);
    EXPECT_EQ(live(), liveAtStart);
}

}  // namespace
