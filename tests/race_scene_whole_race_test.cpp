// A whole class race on the built data folder, headless, through the dispatcher: set-up, the
// countdown, every car racing (the player's car driven by the computer so that it goes round),
// the finish, the result screen, Enter, and the result booked by the teardown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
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
#include "race/race.h"
#include "race_org/race_org.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

int frame(std::initializer_list<int> held = {}) {
    for (int k : held) E3DFeedKey(k, 1);
    const int rc = dispatchScene();
    for (int k : held) E3DFeedKey(k, 0);
    return rc;
}

TEST(WholeRace, ClassRaceOnTheBuiltCourseFromGridToBooking) {
    const std::string build = ZK_BUILD_DIR;
    if (!fs::exists(build + "/data/model/course/1/track.sig") || !fs::exists(build + "/config.ini"))
        GTEST_SKIP() << "course 1 is not built";
    char oldDir[4096];
    ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
    ASSERT_EQ(enterGameHome(freshTempDir("race-scene-whole")), 0);  // no save file: a new game
    ASSERT_NE(startHeadlessEngine(), 0);
    ASSERT_EQ(setMediaDirFromPath((build + "/zk").c_str()), 0);
    ASSERT_EQ(readConfig(), 1);
    ASSERT_EQ(createFonts(), 0);
    fillCatalog();
    ASSERT_EQ(loadSharedAssets(), 0);
    ASSERT_GT(game.assets.result, 0);
    const int gold = game.progress.gold;
    ASSERT_EQ(game.progress.classCPlaces[0], EMPTY_PLACE);

    game.raceMode = MODE_CLASS_C;
    game.courseNumber = 1;
    game.sceneCode = SCENE_RACE_SET_UP;
    ASSERT_EQ(frame(), 0);
    ASSERT_EQ(game.sceneCode, SCENE_RACE);
    ASSERT_EQ(race.setUpFailed, 0);
    RaceCar& player = raceCars[game.playerCar];
    player.driverKind = 1;

    long frames = 0;
    bool goSeen = false, goGone = false;
    int worstPlace = 0;
    while (player.finished != 1 && frames < 60L * 60 * 10) {
        ASSERT_EQ(frame(), 0);
        ++frames;
        bool go = false;
        for (const E3DDrawnSprite& s : E3DLastFrame().sprites) go |= s.sprite == raceObjects.hud.count[0];
        goSeen |= go;
        if (goSeen && !go) goGone = true;
        if (race.raceStarted) {
            // Every car holds a place inside the field, and every place names a car of the field.
            for (int i = 0; i < game.carCount; ++i) {
                ASSERT_GE(raceCars[i].place, 1);
                ASSERT_LE(raceCars[i].place, game.carCount);
                worstPlace = std::max(worstPlace, raceCars[i].place);
            }
        }
    }
    ASSERT_EQ(player.finished, 1) << "the player's car did not finish in ten minutes";
    EXPECT_TRUE(goSeen);
    EXPECT_TRUE(goGone);  // once the whole field had crossed the line
    EXPECT_GE(worstPlace, 10);
    const int place = player.finalPlace;
    ASSERT_GE(place, 1);
    ASSERT_LE(place, 12);
    double bestLap = 1e9;
    for (int l = 0; l < game.lapCount; ++l)
        bestLap = std::min(bestLap, player.lapMinutes[l] * 60.0 + player.lapSeconds[l]);
    EXPECT_GT(bestLap, 10.0);

    // Finish picture, then the result, the place on it, Enter.
    while (game.sceneFrames < 420) ASSERT_EQ(frame(), 0);
    bool placeShown = false;
    for (const E3DDrawnText& t : E3DLastFrame().texts) placeShown |= t.x == 650 && t.y == 270 && t.text == std::to_string(place);
    EXPECT_TRUE(placeShown);
    const int prize = race.prizeAward;
    EXPECT_EQ(prize, place <= 3 ? game.racePrize[place - 1] : 0);
    frame({VK_RETURN});
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(game.progress.classCPlaces[0], place);
    EXPECT_EQ(game.progress.gold, gold + prize);
    const double record = game.progress.lapRecordMin[1][0] * 60.0 + game.progress.lapRecordSec[1][0];
    EXPECT_NEAR(record, bestLap, 1e-3);  // the course had no record: the best lap became it
    stopEngine();
    ASSERT_EQ(chdir(oldDir), 0);
}

}  // namespace
