// The game's own replays, headless through the dispatcher: a class race driven with the race keys
// leaves last.zkr in the player's data folder; S on the result screen keeps it under a name with
// the date in replays/; both play back to the result the game booked and to the recorded digest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/config.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "data/replay_file.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race/race.h"
#include "race/replay.h"
#include "race/replay_files.h"
#include "support/key_pilot.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

int tap(int key) {
    E3DFeedKey(key, 1);
    const int rc = dispatchScene();
    E3DFeedKey(key, 0);
    return rc;
}

TEST(GameReplays, TheRaceThePlayerDroveIsKeptAndPlaysBackToItsResult) {
    const std::string build = ZK_BUILD_DIR;
    if (!fs::exists(build + "/data/model/course/1/track.sig") || !fs::exists(build + "/config.ini"))
        GTEST_SKIP() << "course 1 is not built";
    char oldDir[4096];
    ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
    const std::string home = freshTempDir("race-replay-game");
    ASSERT_EQ(enterGameHome(home), 0);
    ASSERT_NE(startHeadlessEngine(), 0);
    ASSERT_EQ(setMediaDirFromPath((build + "/zk").c_str()), 0);
    ASSERT_EQ(readConfig(), 1);
    ASSERT_EQ(createFonts(), 0);
    fillCatalog();
    loadSharedAssets();

    game.raceMode = MODE_CLASS_C;
    game.courseNumber = 1;
    game.sceneCode = SCENE_RACE_SET_UP;
    ASSERT_EQ(dispatchScene(), 0);
    ASSERT_EQ(game.sceneCode, SCENE_RACE);
    ASSERT_EQ(replaySession.recording, 1);
    const RaceCar& me = raceCars[game.playerCar];
    KeyPilot pilot;
    for (long f = 0; me.finished != 1 && f < 60L * 60 * 10; ++f) {
        feedPilotKeys(pilot);
        ASSERT_EQ(dispatchScene(), 0);
    }
    ASSERT_EQ(me.finished, 1) << "the pilot did not finish in ten minutes";
    E3DResetKeys();
    while (game.sceneFrames < RESULT_TEXT_FRAME + 5) ASSERT_EQ(dispatchScene(), 0);
    bool offered = false;
    for (const E3DDrawnText& t : E3DLastFrame().texts) offered |= t.text.find("S") != std::string::npos && t.y == 530;
    EXPECT_TRUE(offered) << "the result screen does not name the key that keeps the replay";
    ASSERT_EQ(tap(VK_S), 0);
    ASSERT_EQ(replayKeeping.kept, 1);
    const std::string keptName = replayKeeping.keptName;
    for (int i = 0; i < 30; ++i) ASSERT_EQ(dispatchScene(), 0);
    ASSERT_EQ(tap(VK_RETURN), 0);
    ASSERT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    const int booked = game.progress.classCPlaces[0];
    ASSERT_GE(booked, 1);
    ASSERT_LE(booked, 12);

    const std::string data = home + "/data/zk/";
    const std::string last = data + LAST_REPLAY_NAME, kept = data + "replays/" + keptName;
    // The name carries the date: YYYY-MM-DD_HH-MM-SS_c01.zkr.
    EXPECT_EQ(keptName.size(), std::string("2026-12-31_20-00-00_c01.zkr").size()) << keptName;
    EXPECT_EQ(keptName.substr(keptName.size() - 8), "_c01.zkr");
    for (const std::string& path : {last, kept}) {
        SCOPED_TRACE(path);
        Replay r;
        std::string message;
        ASSERT_EQ(readReplayFile(path.c_str(), r, &message), 1) << message;
        EXPECT_EQ(r.header.finalPlace, booked);
        RunnerOptions play;
        play.replay = &r;
        const RunnerResult again = runRace(play);
        ASSERT_EQ(again.ok, 1) << again.message;
        EXPECT_EQ(again.replayDigestMatches, 1);
        EXPECT_EQ(again.car[r.header.playerCar].place, booked);
        EXPECT_EQ(again.frames, r.header.frames);
    }
    EXPECT_EQ(game.progress.classCPlaces[0], booked);
    stopEngine();
    ASSERT_EQ(chdir(oldDir), 0);
}

}  // namespace
