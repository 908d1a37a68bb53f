// The game's own replays, headless through the dispatcher: a class race driven with the race keys
// leaves last.zkr in the player's data folder; S on the result screen keeps it under a name with
// the date in replays/; both play back to the result the game booked and to the recorded digest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/pad_layout.h"
#include "data/progress.h"
#include "data/race_state.h"
#include "data/replay_file.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "race/race.h"
#include "race/replay.h"
#include "race/replay_files.h"
#include "race/replay_play.h"
#include "race/replay_scene.h"
#include "support/key_pilot.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The drawn texts are UTF-8; the test's own literals are in the game's text encoding unless u8.
std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

int tap(int key) {
    E3DFeedKey(key, 1);
    const int rc = dispatchScene();
    E3DFeedKey(key, 0);
    return rc;
}

// A one-lap race on course 1 (1500 frames at the most) run without a window, the line pilot at
// the race keys (retiring on frame retireAt when that is 0 or more), recorded into path; the
// run's recorded (1: written).
int recordPilotRace(unsigned seed, const std::string& path, long retireAt = -1) {
    KeyPilot pilot;
    pilot.retireAt = retireAt;
    RunnerOptions rec;
    rec.course = 1;
    rec.laps = 1;
    rec.seed = seed;
    rec.frameLimit = 1500;
    rec.playerKeys = 1;
    rec.beforeFrame = pressPilotKeys;
    rec.beforeFrameContext = &pilot;
    rec.record = path.c_str();
    return runRace(rec).recorded;
}

// The game started on the build's program folder with course 1 built, in a home of its own.
class GameReplays : public ::testing::Test {
protected:
    char oldDir[4096] = {};
    std::string home;

    void SetUp() override {
        const std::string build = ZK_BUILD_DIR;
        if (!fs::exists(build + "/data/model/course/1/track.sig") || !fs::exists(build + "/config.ini"))
            GTEST_SKIP() << "course 1 is not built";
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        home = freshTempDir("race-replay-game");
        ASSERT_EQ(enterGameHome(home), 0);
        ASSERT_EQ(startGameOnBuild(build), "");
    }
    void TearDown() override {
        if (oldDir[0]) {
            stopEngine();
            EXPECT_EQ(chdir(oldDir), 0);
        }
    }

    // Class C race 1 set up through the dispatcher, its replay recording.
    void setUpClassCRace() {
        game.raceMode = MODE_CLASS_C;
        game.courseNumber = 1;
        game.sceneCode = SCENE_RACE_SET_UP;
        ASSERT_EQ(dispatchScene(), 0);
        ASSERT_EQ(game.sceneCode, SCENE_RACE);
        ASSERT_EQ(replaySession.recording, 1);
    }

    // The replay list opened with R on the class select, both scenes past their first frames.
    void openReplayList() {
        E3DResetKeys();
        game.sceneCode = SCENE_CLASS_SELECT;
        game.sceneFrames = 0;
        for (int i = 0; i < 25; ++i) ASSERT_EQ(dispatchScene(), 0);
        ASSERT_EQ(tap(VK_R), 0);
        ASSERT_EQ(game.sceneCode, SCENE_REPLAY_LIST);
        for (int i = 0; i < 25; ++i) ASSERT_EQ(dispatchScene(), 0);
    }
};

TEST_F(GameReplays, TheRaceThePlayerDroveIsKeptAndPlaysBackToItsResult) {
    ASSERT_NO_FATAL_FAILURE(setUpClassCRace());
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
    for (const E3DDrawnText& t : E3DLastFrame().texts) offered |= t.text.find("S") != std::string::npos && t.y == 520;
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
}

// Where the replays go cannot be written (replays/ is a file, last.zkr a folder): keeping the
// replay on the result screen says it could not and why, leaving the race names last.zkr and the
// reason on standard error, and the game goes on to the main menu with the race's result booked.
TEST_F(GameReplays, AReplayThatCannotBeWrittenIsSaidSoAndTheGameGoesOn) {
    const std::string data = home + "/data/zk/";
    ASSERT_TRUE(writeFile(data + "replays", "a file where the folder goes"));
    fs::create_directories(data + LAST_REPLAY_NAME);

    ASSERT_NO_FATAL_FAILURE(setUpClassCRace());
    KeyPilot pilot;
    for (int f = 0; f < 600; ++f) {
        feedPilotKeys(pilot);
        ASSERT_EQ(dispatchScene(), 0);
    }
    E3DResetKeys();
    // The finish as the rules make it, without driving the whole race.
    RaceCar& me = raceCars[game.playerCar];
    const int place = me.place;
    me.finished = 1;
    me.finalPlace = place;
    while (game.sceneFrames < RESULT_TEXT_FRAME + 5) ASSERT_EQ(dispatchScene(), 0);
    testing::internal::CaptureStderr();
    ASSERT_EQ(tap(VK_S), 0);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(replayKeeping.kept, 0);
    EXPECT_EQ(replayKeeping.failed, 1);
    EXPECT_NE(said.find(data + "replays/"), std::string::npos) << said;
    ASSERT_EQ(dispatchScene(), 0);
    bool told = false;
    for (const E3DDrawnText& t : E3DLastFrame().texts)
        told |= t.y == 520 && t.text.find(u8s(u8"リプレイを保存できませんでした")) == 0 &&
                t.text.find("Not a directory") != std::string::npos;
    EXPECT_TRUE(told) << "the result screen does not say that the replay could not be kept, and why";

    for (int i = 0; i < 30; ++i) ASSERT_EQ(dispatchScene(), 0);
    testing::internal::CaptureStderr();
    ASSERT_EQ(tap(VK_RETURN), 0);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("The replay " + data + LAST_REPLAY_NAME + " could not be written: Is a directory"),
              std::string::npos)
        << said;
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(game.progress.classCPlaces[0], place) << "the race's result was not booked";
    for (int i = 0; i < 40; ++i) ASSERT_EQ(dispatchScene(), 0);
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_TRUE(fs::is_regular_file(data + "replays"));
    EXPECT_TRUE(fs::is_directory(data + LAST_REPLAY_NAME));
    EXPECT_TRUE(fs::is_empty(data + LAST_REPLAY_NAME));
}

// From the class select, R opens the replay list; Enter watches the replay under the cursor (its
// frames run, the bar is drawn, Space pauses, Left rewinds) and Backspace comes back to the list;
// a damaged file stays in the list with the reason shown; the progress is as it was throughout.
TEST_F(GameReplays, TheListPlaysAReplayAndRefusesADamagedOne) {
    const std::string data = home + "/data/zk/";
    fs::create_directories(data + "replays");
    {
        ASSERT_EQ(recordPilotRace(4, data + LAST_REPLAY_NAME), 1);
        std::FILE* f = std::fopen((data + "replays/2000-01-01_00-00-00_c01.zkr").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a replay", f);
        std::fclose(f);
    }
    resetProgress();
    PlayerProgress before = game.progress;
    ASSERT_NO_FATAL_FAILURE(openReplayList());
    // The damaged one is second: last.zkr comes first.
    ASSERT_EQ(tap(VK_DOWN), 0);
    ASSERT_EQ(tap(VK_RETURN), 0);
    ASSERT_EQ(dispatchScene(), 0);  // the watching scene finds the file unplayable
    EXPECT_EQ(game.sceneCode, SCENE_REPLAY_LIST);
    EXPECT_NE(std::string(replayRequest.message).find("2000-01-01_00-00-00_c01.zkr"), std::string::npos)
        << replayRequest.message;
    for (int i = 0; i < 25; ++i) ASSERT_EQ(dispatchScene(), 0);
    bool shown = false;
    for (const E3DDrawnText& t : E3DLastFrame().texts) shown |= t.text.find("2000-01-01_00-00-00_c01.zkr") != std::string::npos && t.y == 520;
    EXPECT_TRUE(shown) << "the list does not say why the replay cannot be played";

    ASSERT_EQ(tap(VK_UP), 0);
    ASSERT_EQ(tap(VK_RETURN), 0);
    ASSERT_EQ(game.sceneCode, SCENE_REPLAY);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(dispatchScene(), 0);
    EXPECT_EQ(playbackFrame(), 699);  // the first frame set the race up
    bool bar = false;
    for (const E3DDrawnText& t : E3DLastFrame().texts) bar |= t.y == 556 && t.text.find("0:11.65 / 0:25.00") != std::string::npos;
    EXPECT_TRUE(bar) << "no bar with the replay time";
    ASSERT_EQ(tap(VK_SPACE), 0);
    const long paused = playbackFrame();
    for (int i = 0; i < 10; ++i) ASSERT_EQ(dispatchScene(), 0);
    EXPECT_EQ(playbackFrame(), paused);
    ASSERT_EQ(tap(VK_LEFT), 0);
    EXPECT_EQ(playbackFrame(), paused - 600);
    ASSERT_EQ(tap(VK_BACK), 0);
    EXPECT_EQ(game.sceneCode, SCENE_REPLAY_LIST);
    EXPECT_EQ(replayPlayer.active, 0);
    EXPECT_EQ(std::memcmp(&before, &game.progress, sizeof before), 0);
}

// One dispatcher frame with the pad's buttons down, then one with them up.
void padTap(int buttons) {
    platformFakePad(1, buttons);
    ASSERT_EQ(dispatchScene(), 0);
    platformFakePad(1, 0);
    ASSERT_EQ(dispatchScene(), 0);
}

// With the pad in use, the replay is watched with its buttons: Start pauses, the shift buttons step
// one frame on and back, right and left jump 10 s, up and down change the speed, and the help line
// names those buttons. The race was driven on the keyboard and retired with Esc and Enter: it is
// played back with its own key meanings (the pad's would not retire) to the recorded end, and the
// player's own pad setting is kept.
TEST_F(GameReplays, ThePadWatchesAReplayAndTheRaceKeepsItsOwnKeys) {
    const std::string last = home + "/data/zk/" + LAST_REPLAY_NAME;
    ASSERT_EQ(recordPilotRace(6, last, 1000), 1);
    Replay recorded;
    ASSERT_EQ(readReplayFile(last.c_str(), recorded, nullptr), 1);
    ASSERT_EQ(recorded.header.useGamepad, 0);
    ASSERT_GT(recorded.header.frames, 1000);
    resetProgress();
    game.progress.useGamepad = 1;
    const PlayerProgress before = game.progress;
    ASSERT_NO_FATAL_FAILURE(openReplayList());
    padTap(PAD_A);
    ASSERT_EQ(game.sceneCode, SCENE_REPLAY);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(dispatchScene(), 0);
    bool help = false;
    for (const E3DDrawnText& t : E3DLastFrame().texts)
        help |= t.y == 576 && t.text.find(u8s(u8"Start:一時停止 十字←/十字→:10秒 LB/RB:1コマ 十字↑/十字↓:速さ")) == 0 &&
                t.text.find(u8s(u8"B+LT:戻る")) != std::string::npos;
    EXPECT_TRUE(help) << "the help line does not name the pad's buttons";

    padTap(PAD_START);
    ASSERT_EQ(replayPlayer.paused, 1);
    const long at = playbackFrame();
    for (int i = 0; i < 10; ++i) ASSERT_EQ(dispatchScene(), 0);
    EXPECT_EQ(playbackFrame(), at);
    struct Press {
        const char* what;
        int button;
        long frame;
        int speed;
    } presses[] = {
        {"shift up: a frame on", PAD_RB, at + 1, NORMAL_SPEED},
        {"shift down: a frame back", PAD_LB, at, NORMAL_SPEED},
        {"right: 10 s on", PAD_DPAD_RIGHT, at + 600, NORMAL_SPEED},
        {"left: 10 s back", PAD_DPAD_LEFT, at, NORMAL_SPEED},
        {"up: faster", PAD_DPAD_UP, at, NORMAL_SPEED + 1},
        {"down: slower", PAD_DPAD_DOWN, at, NORMAL_SPEED},
        {"down again: slower still", PAD_DPAD_DOWN, at, NORMAL_SPEED - 1},
        {"up again: the normal speed", PAD_DPAD_UP, at, NORMAL_SPEED},
    };
    for (const Press& p : presses) {
        padTap(p.button);
        EXPECT_EQ(playbackFrame(), p.frame) << p.what;
        EXPECT_EQ(replayPlayer.speed, p.speed) << p.what;
        EXPECT_EQ(replayPlayer.paused, 1) << p.what;
    }
    padTap(PAD_START);
    EXPECT_EQ(replayPlayer.paused, 0);
    for (int i = 0; i < 2000 && playbackFrame() < playbackLength(); ++i) ASSERT_EQ(dispatchScene(), 0);
    ASSERT_EQ(playbackFrame(), recorded.header.frames);
    EXPECT_EQ(race.playerRetired, 1) << "the recorded Esc and Enter did not retire the player in the replay";
    EXPECT_EQ(raceStateDigest(), recorded.header.finalDigest);
    padTap(PAD_B);
    EXPECT_EQ(game.sceneCode, SCENE_REPLAY_LIST);
    EXPECT_EQ(std::memcmp(&before, &game.progress, sizeof before), 0);
    platformFakePad(0, 0);
}

}  // namespace
