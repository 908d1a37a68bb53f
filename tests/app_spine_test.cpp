// The program's spine: folder rule, scene dispatcher, input folding.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "support/test_support.h"

namespace {

TEST(SetMediaDir, FolderLayouts) {
    struct Case {
        const char* exe;
        const char* programDir;
    };
    const Case cases[] = {
        {"/home/p/zk/build/zk", "/home/p/zk/build/"},
        {"/home/p/zk/Release/zk", "/home/p/zk/"},
        {"/home/p/zk/release/zk", "/home/p/zk/"},
        {"/home/p/zk/RELEASE/zk", "/home/p/zk/"},
        {"/home/p/zk/debug/zk", "/home/p/zk/"},
        {"/home/p/zk/Debug/zk", "/home/p/zk/"},
        {"/home/p/zk/DEBUG/zk", "/home/p/zk/"},
        {"/home/p/zk/release2/zk", "/home/p/zk/release2/"},  // only the exact names count
        {"/home/p/zk/ReLeAsE/zk", "/home/p/zk/ReLeAsE/"},
        {"/home/p/zk/xdebug/zk", "/home/p/zk/xdebug/"},
        {"/Release/zk", "/Release/"},  // directly under the root: no separator before the folder's
        {"/zk", "/"},                  // at the root
        {"Release/zk", "Release/"},
    };
    for (const Case& c : cases) {
        std::memset(&game, 0, sizeof game);
        ASSERT_EQ(setMediaDirFromPath(c.exe), 0) << c.exe;
        EXPECT_STREQ(game.programDir, c.programDir) << c.exe;
        EXPECT_EQ(std::string(game.mediaDir), std::string(c.programDir) + "data/") << c.exe;
    }
    EXPECT_EQ(setMediaDirFromPath("zk"), 1);  // no separator at all
}

TEST(SetMediaDir, OverlongPathIsBoundedTo260Bytes) {
    std::string exe = "/" + std::string(400, 'a') + "/zk";
    ASSERT_EQ(setMediaDirFromPath(exe.c_str()), 0);
    EXPECT_LT(std::strlen(game.programDir), sizeof game.programDir);
    EXPECT_LT(std::strlen(game.mediaDir), sizeof game.mediaDir);
}

class Spine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(startHeadlessEngine(), 0); }
    void TearDown() override {
        platformFakePad(0, 0);
        stopEngine();
    }
};

TEST_F(Spine, CodesWithoutASceneReturnOneAndInputIsStillRead) {
    std::vector<int> codes = {-1, -100, 9, 100000, 103, 1000, 20003};
    for (int c = 12; c <= 99; ++c) codes.push_back(c);
    for (int code : codes) {
        game.sceneCode = code;
        E3DFeedKey(VK_RETURN, 1);
        EXPECT_EQ(dispatchScene(), 1) << code;
        EXPECT_EQ(game.keyState[VK_RETURN], 1) << code;  // input read before the scene choice
        E3DFeedKey(VK_RETURN, 0);
        EXPECT_EQ(dispatchScene(), 1);
        EXPECT_EQ(game.keyState[VK_RETURN], 0);
        EXPECT_EQ(game.sceneCode, code);  // nothing ran
    }
}

// With the slots unassigned (999) the standard layout acts: B is cancel alone; held, it is no new
// press; switched off the pad is not read.
TEST_F(Spine, PadFoldsIntoKeysWithTheStandardLayoutAndHeldButtons) {
    game.progress.useGamepad = 1;
    for (int& m : game.progress.padButtons) m = DEFAULT_PAD_MASK;
    game.sceneCode = SCENE_MAIN_MENU;  // a menu
    platformFakePad(1, 1 << 5);
    readInput();
    EXPECT_EQ(game.keyState[VK_BACK], 1);
    EXPECT_LT(game.keyCount[VK_BACK], 2);  // first frame: a press
    for (int k : {VK_RETURN, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_P, VK_C}) EXPECT_EQ(game.keyState[k], 0) << k;
    readInput();  // still held: down but not a new press
    EXPECT_EQ(game.keyCount[VK_BACK], 3);

    platformFakePad(1, 1 << 3);  // the D-pad's up: the cursor, not confirm
    readInput();
    EXPECT_EQ(game.keyState[VK_RETURN], 0);
    EXPECT_EQ(game.keyState[VK_UP], 1);

    game.progress.useGamepad = 0;  // never read when switched off
    platformFakePad(1, 1 << 5);
    readInput();
    EXPECT_EQ(game.keyState[VK_BACK], 0);
}

TEST_F(Spine, PadInRaceAcceleratesAndConfirmsOnlyAfterTheFinish) {
    game.joypadCount = 1;
    game.progress.useGamepad = 1;
    const int masks[9] = {1 << 4, 1 << 5, 1 << 1, 1 << 2, 1 << 3, 1 << 0, 1 << 9, 1 << 8, 1 << 11};
    std::memcpy(game.progress.padButtons, masks, sizeof masks);
    game.sceneCode = SCENE_RACE;
    struct Case {
        int pad, finished, gpRound;
        int c, enter, x, back, up, down;
    };
    const Case cases[] = {
        {1 << 4, 0, 0, 1, 0, 0, 0, 0, 0},
        {1 << 4, 1, 0, 1, 1, 0, 0, 0, 0},
        {1 << 4, 0, 100, 1, 1, 0, 0, 0, 0},  // the ending run confirms in the race too
        {1 << 5, 0, 0, 0, 0, 1, 0, 0, 0},
        {1 << 3, 0, 0, 0, 0, 0, 0, 0, 0},    // menu up does nothing in the race
        {1 << 9, 0, 0, 0, 0, 0, 0, 1, 0},    // shift up
    };
    for (const Case& c : cases) {
        raceCars[game.playerCar].finished = c.finished;
        game.progress.gpRound = c.gpRound;
        game.padPrevious = 0;
        platformFakePad(1, c.pad);
        readInput();
        EXPECT_EQ(game.keyState[VK_C], c.c) << c.pad;
        EXPECT_EQ(game.keyState[VK_RETURN], c.enter) << c.pad;
        EXPECT_EQ(game.keyState[VK_X], c.x) << c.pad;
        EXPECT_EQ(game.keyState[VK_BACK], c.back) << c.pad;
        EXPECT_EQ(game.keyState[VK_UP], c.up) << c.pad;
        EXPECT_EQ(game.keyState[VK_DOWN], c.down) << c.pad;
        platformFakePad(1, 0);
        readInput();
    }
}

TEST_F(Spine, NoticeSilencesCursorButtonsButNotConfirmAndCancel) {
    game.joypadCount = 1;
    game.progress.useGamepad = 1;
    const int masks[9] = {1 << 4, 1 << 5, 1 << 1, 1 << 2, 1 << 3, 1 << 0, 1 << 9, 1 << 8, 1 << 11};
    std::memcpy(game.progress.padButtons, masks, sizeof masks);
    game.sceneCode = SCENE_CLASS_SELECT;
    game.classSelectNotice = 1;
    platformFakePad(1, (1 << 4) | (1 << 5) | (1 << 1) | (1 << 3) | (1 << 11));
    readInput();
    EXPECT_EQ(game.keyState[VK_RETURN], 1);
    EXPECT_EQ(game.keyState[VK_BACK], 1);
    EXPECT_EQ(game.keyState[VK_LEFT], 0);
    EXPECT_EQ(game.keyState[VK_UP], 0);
    EXPECT_EQ(game.keyState[VK_P], 0);
}

}  // namespace
