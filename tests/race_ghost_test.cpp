// The time attack ghost: the sector clock and the gap text on small fixtures, and headless time
// attacks through the dispatcher: the lap is kept, raced against as a drawn ghost that stands
// where the recorded lap's car stood, the gap shown at each sector, the race's state frame by
// frame the same with the ghost shown, turned off, or absent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/config.h"
#include "data/game_state.h"
#include "data/ghost_file.h"
#include "data/ghost_setting.h"
#include "data/progress.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race/ghost.h"
#include "race/race.h"
#include "race/replay.h"
#include "support/key_pilot.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// ---- Sectors and the gap text -------------------------------------------------------------------

TEST(GhostSectors, ThirdsOfTheCheckpointLineEndOnTheFirstFrameThatReachesThem) {
    // A line of checkpoints 0 .. 8: sectors end on checkpoints 3 and 6.
    EXPECT_EQ(sectorEndPoint(1, 8), 3);
    EXPECT_EQ(sectorEndPoint(2, 8), 6);
    struct Frame {
        int coursePoint, lapArmed;
        double clock;
        int ended;  // what the step returns
    };
    const std::vector<Frame> lap = {
        {0, 0, 0.10, 0}, {2, 0, 1.00, 0}, {3, 0, 1.50, 1},  // sector 1 on reaching 3
        {3, 0, 1.60, 0}, {4, 0, 2.00, 0},                   // not again
        {6, 0, 3.25, 2}, {7, 0, 3.90, 0}, {0, 1, 4.40, 0},  // the lap armed: nothing more to end
    };
    SectorClock s;
    for (const Frame& f : lap) {
        SCOPED_TRACE(f.clock);
        EXPECT_EQ(sectorClockStep(s, f.coursePoint, f.lapArmed, 8, f.clock), f.ended);
    }
    EXPECT_EQ(s.ended, 2);
    EXPECT_DOUBLE_EQ(s.times[0], 1.50);
    EXPECT_DOUBLE_EQ(s.times[1], 3.25);

    // A frame that passes both ends (a short line) or arms the lap ends every sector left on it.
    SectorClock both;
    EXPECT_EQ(sectorClockStep(both, 7, 0, 8, 2.0), 2);
    EXPECT_DOUBLE_EQ(both.times[0], 2.0);
    EXPECT_DOUBLE_EQ(both.times[1], 2.0);
    SectorClock armed;
    EXPECT_EQ(sectorClockStep(armed, 1, 0, 8, 0.5), 0);
    EXPECT_EQ(sectorClockStep(armed, 0, 1, 8, 0.9), 2);
    EXPECT_DOUBLE_EQ(armed.times[0], 0.9);
}

// Which frame of the kept lap is drawn: its own run-up from the start signal, waiting on the line
// (its lap start, frame 100) until the player crosses it, then lap clock for lap clock.
TEST(GhostSectors, TheGhostsLapRunsWithThePlayersFromTheLine) {
    struct Case {
        long frames, playerLapStart;
        long drawn;
    };
    const Case cases[] = {
        {1, -1, 0},      {50, -1, 49},    {101, -1, 100}, {180, -1, 100},  // the run-up, then waiting
        {121, 120, 100}, {131, 120, 110},                                  // the player crossed late
        {81, 80, 100},   {91, 80, 110},                                    // early: the ghost jumps to its line
        {101, 100, 100}, {5000, 100, 4999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ghostFrameIndex(c.frames, c.playerLapStart, 100), c.drawn) << c.frames << " " << c.playerLapStart;
}

TEST(GhostSectors, GapTextIsSignedToTheHundredth) {
    struct Case {
        double gap;
        const char* text;
    };
    const Case cases[] = {{0.42, "+0.42"},   {-0.42, "-0.42"}, {0.004, " 0.00"}, {-0.004, " 0.00"},
                          {0.005, "+0.01"},  {-1.237, "-1.24"}, {61.5, "+61.50"}, {-0.999, "-1.00"},
                          {12.0 / 60.0, "+0.20"}};
    for (const Case& c : cases) {
        char buf[32];
        formatGhostGap(buf, sizeof buf, c.gap);
        EXPECT_STREQ(buf, c.text) << c.gap;
    }
}

// ---- Time attacks in the game -------------------------------------------------------------------

struct TimeAttackRun {
    std::vector<uint64_t> digests;  // raceStateDigest after every race frame
    int shown = 0;                  // the ghost was loaded and drawn
    std::string message;            // why a kept lap was not raced against
    long ghostDrawnFrames = 0;      // frames whose 3D pass drew the ghost's body
    long mapDotFrames = 0;          // frames with the ghost's dot on the course map
    long strayDots = 0;             // of them, frames that drew no ghost
    long posesCompared = 0;         // frames after the start signal that drew the ghost
    long poseMismatches = 0;        // those of them that drew it elsewhere than the player's car
    std::vector<std::string> gaps;  // the HUD's gap texts, each first frame it was shown
    double lapTime = 0.0;
};

bool holds(const std::vector<std::string>& v, const std::string& s) {
    for (const std::string& x : v)
        if (x == s) return true;
    return false;
}

// One time attack on course 1, the line pilot at the keys, from the set-up until the player has
// left the result screen with Enter.
TimeAttackRun driveTimeAttack(unsigned seed) {
    TimeAttackRun out;
    game.raceMode = MODE_TIME_ATTACK;
    game.courseNumber = 1;
    game.sceneCode = SCENE_RACE_SET_UP;
    seedRaceRun(seed);
    if (dispatchScene() != 0 || game.sceneCode != SCENE_RACE) return out;
    out.shown = ghostRace.shown;
    out.message = ghostRace.message;
    const RaceCar& me = raceCars[game.playerCar];
    KeyPilot pilot;
    std::string lastGap;
    for (long f = 0; me.finished != 1 && f < 60L * 60 * 5; ++f) {
        feedPilotKeys(pilot);
        if (dispatchScene() != 0) return out;
        out.digests.push_back(raceStateDigest());
        const int ghostModel = raceObjects.ghostCar.model;
        bool drawn = false;
        for (const E3DDrawnModel& m : E3DLastFrame().models) drawn |= ghostModel > 0 && m.kind == 0 && m.handle == ghostModel;
        out.ghostDrawnFrames += drawn ? 1 : 0;
        // In the same run again the ghost stands where the player's car is on every frame from
        // the start signal (before it, it waits where its lap began, the car still settling).
        E3DVec3 at{};
        if (drawn && race.raceStarted == 1 && E3DGetPos(ghostModel, &at) == 0) {
            ++out.posesCompared;
            if (at.x != me.pos[0] || at.y != me.pos[1] || at.z != me.pos[2]) ++out.poseMismatches;
        }
        bool dot = false;
        for (const E3DDrawnText& t : E3DLastFrame().texts)
            dot |= t.text == reinterpret_cast<const char*>(u8"●") && std::memcmp(&t.colour, &GHOST_MAP_DOT, sizeof t.colour) == 0;
        out.mapDotFrames += dot ? 1 : 0;
        out.strayDots += dot && !drawn ? 1 : 0;
        std::string gap;
        for (const E3DDrawnText& t : E3DLastFrame().texts)
            if (t.text.rfind("S1 ", 0) == 0 || t.text.rfind("S2 ", 0) == 0 || t.text.rfind("GHOST ", 0) == 0) gap = t.text;
        if (!gap.empty() && gap != lastGap) out.gaps.push_back(gap);
        lastGap = gap;
    }
    out.lapTime = me.lapMinutes[0] * 60.0 + me.lapSeconds[0];
    E3DResetKeys();
    for (int i = 0; i < 400 && game.sceneCode == SCENE_RACE; ++i) {
        if (dispatchScene() != 0) return out;
        std::string gap;
        for (const E3DDrawnText& t : E3DLastFrame().texts)
            if (t.text.rfind("GHOST ", 0) == 0) gap = t.text;
        if (!gap.empty() && gap != lastGap) out.gaps.push_back(gap);
        lastGap = gap;
    }
    E3DFeedKey(VK_RETURN, 1);
    dispatchScene();
    E3DFeedKey(VK_RETURN, 0);
    return out;
}

TEST(GhostInTheGame, TheLapIsKeptAndRacedAgainstWithoutChangingTheRace) {
    const std::string build = ZK_BUILD_DIR;
    if (!fs::exists(build + "/data/model/course/1/track.sig") || !fs::exists(build + "/config.ini"))
        GTEST_SKIP() << "course 1 is not built";
    char oldDir[4096];
    ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
    const std::string home = freshTempDir("race-ghost-game");
    ASSERT_EQ(enterGameHome(home), 0);
    ASSERT_NE(startHeadlessEngine(), 0);
    ASSERT_EQ(setMediaDirFromPath((build + "/zk").c_str()), 0);
    ASSERT_EQ(readConfig(), 1);
    ASSERT_EQ(createFonts(), 0);
    fillCatalog();
    loadSharedAssets();
    EXPECT_EQ(readGhostSetting(), 0);  // no file: the ghost is drawn

    auto liveObjects = [] {
        int n = -1;
        E3DGetLiveObjectCount(&n);
        return n;
    };
    const int liveBefore = liveObjects();

    // The first lap: nothing to race against; leaving keeps it.
    const TimeAttackRun first = driveTimeAttack(9);
    ASSERT_GT(first.lapTime, 20.0) << "the pilot did not finish the lap";
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(first.shown, 0);
    EXPECT_EQ(first.ghostDrawnFrames, 0);
    EXPECT_EQ(first.mapDotFrames, 0);
    EXPECT_TRUE(first.gaps.empty());
    char path[700];
    ASSERT_EQ(ghostFilePath(path, sizeof path, 1, game.carRank), 0);
    GhostLap kept;
    std::string message;
    ASSERT_EQ(readGhostFile(path, 1, game.carRank, ghostDataIdentity, kept, &message), 1) << message;
    EXPECT_EQ(kept.lapTime, first.lapTime);
    // From the start signal to the finish: the lap's clock ran on the frames after its start.
    EXPECT_EQ(long(kept.frames.size()) - 1 - kept.lapStartFrame, std::lround(kept.lapTime * 60.0));
    EXPECT_LT(long(kept.frames.size()), long(first.digests.size()));  // the countdown is not in it
    EXPECT_GT(kept.sectorTimes[0], 0.0);
    EXPECT_LT(kept.sectorTimes[0], kept.sectorTimes[1]);
    EXPECT_LT(kept.sectorTimes[1], kept.lapTime);
    const std::string keptBytes = readFile(path);

    // The same lap again, against its ghost: drawn where the player's car is, level at every
    // sector and at the finish; the race frame for frame as without it; the file as it was (the
    // same time is no better).
    const TimeAttackRun second = driveTimeAttack(9);
    EXPECT_EQ(second.shown, 1);
    EXPECT_GT(second.ghostDrawnFrames, long(kept.frames.size()) / 2);
    EXPECT_GT(second.posesCompared, long(kept.frames.size()) / 2);
    // The map shows it with the racing text (from the start signal on), never when it is not drawn.
    EXPECT_GT(second.mapDotFrames, long(kept.frames.size()) / 2);
    EXPECT_EQ(second.strayDots, 0);
    EXPECT_EQ(second.poseMismatches, 0);
    EXPECT_EQ(second.digests, first.digests);
    EXPECT_EQ(second.lapTime, first.lapTime);
    EXPECT_TRUE(holds(second.gaps, "S1  0.00")) << ::testing::PrintToString(second.gaps);
    EXPECT_TRUE(holds(second.gaps, "S2  0.00")) << ::testing::PrintToString(second.gaps);
    EXPECT_TRUE(holds(second.gaps, "GHOST  0.00")) << ::testing::PrintToString(second.gaps);
    EXPECT_EQ(readFile(path), keptBytes);
    EXPECT_EQ(liveObjects(), liveBefore) << "the ghost's models outlived the race";

    // Turned off: not loaded, not drawn, the race the same.
    game.ghostHidden = 1;
    const TimeAttackRun third = driveTimeAttack(9);
    EXPECT_EQ(third.shown, 0);
    EXPECT_EQ(third.ghostDrawnFrames, 0);
    EXPECT_EQ(third.mapDotFrames, 0);
    EXPECT_EQ(third.digests, first.digests);
    game.ghostHidden = 0;

    // A damaged file is refused with its name and the lap raced without a ghost.
    ASSERT_TRUE(writeFile(path, keptBytes.substr(0, keptBytes.size() / 2)));
    const TimeAttackRun fourth = driveTimeAttack(9);
    EXPECT_EQ(fourth.shown, 0);
    EXPECT_NE(fourth.message.find(path), std::string::npos) << fourth.message;
    EXPECT_NE(fourth.message.find("cut short"), std::string::npos) << fourth.message;
    EXPECT_EQ(fourth.digests, first.digests);
    // The unusable file gave way to the lap just driven.
    EXPECT_EQ(readGhostFile(path, 1, game.carRank, ghostDataIdentity, kept, &message), 1) << message;
    stopEngine();
    ASSERT_EQ(chdir(oldDir), 0);
}

}  // namespace
