// Gamepad buttons folded into the key arrays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "support/test_support.h"

namespace {
constexpr int KEYS[] = {VK_RETURN, VK_BACK, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, 'C', 'X', 'P', VK_SPACE, VK_COMMA, VK_PERIOD};

// One button per function: confirm A, cancel B, left, right, up, down on the d-pad, shift up and
// down on the shoulders, pause on start.
constexpr int A = 1 << 4, B = 1 << 5, PAD_LEFT = 1 << 1, PAD_RIGHT = 1 << 2, PAD_UP = 1 << 3, PAD_DOWN = 1 << 0,
              RSHOULDER = 1 << 9, LSHOULDER = 1 << 8, START = 1 << 11;
constexpr int ASSIGNED[9] = {A, B, PAD_LEFT, PAD_RIGHT, PAD_UP, PAD_DOWN, RSHOULDER, LSHOULDER, START};

class Pad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        game.joypadCount = 1;
        game.progress.useGamepad = 1;
        std::memcpy(game.progress.padButtons, ASSIGNED, sizeof ASSIGNED);
    }
    void TearDown() override {
        platformFakePad(0, 0);
        stopEngine();
    }
    // The keys that read as down after one readInput with the given pad state.
    std::string down(int pad) {
        platformFakePad(1, pad);
        readInput();
        std::string s;
        for (int k : KEYS)
            if (game.keyState[k]) s += name(k);
        return s;
    }
    static std::string name(int k) {
        switch (k) {
            case VK_RETURN: return "E";
            case VK_BACK: return "B";
            case VK_LEFT: return "<";
            case VK_RIGHT: return ">";
            case VK_UP: return "^";
            case VK_DOWN: return "v";
            case VK_SPACE: return "_";
            case VK_COMMA: return ",";
            case VK_PERIOD: return ".";
        }
        return std::string(1, char(k));
    }
};

// What each button means in a menu, in the race, after the finish, during the ending run and
// while a class-selection notice is shown.
TEST_F(Pad, ButtonsByScene) {
    struct Case {
        const char* what;
        int scene, finished, gpRound, notice;
        int pad;
        const char* keys;  // in the order of KEYS: Enter, Back, <, >, ^, v, C, X, P, Space _, comma, period
    };
    const Case cases[] = {
        {"menu: confirm", SCENE_MAIN_MENU, 0, 0, 0, A, "E"},
        {"menu: cancel", SCENE_MAIN_MENU, 0, 0, 0, B, "B"},
        {"menu: cursor buttons", SCENE_MAIN_MENU, 0, 0, 0, PAD_LEFT | PAD_RIGHT | PAD_UP | PAD_DOWN, "<>^v"},
        {"menu: shift buttons also move the cursor", SCENE_MAIN_MENU, 0, 0, 0, RSHOULDER | LSHOULDER, "^v"},
        {"menu: pause button", SCENE_MAIN_MENU, 0, 0, 0, START, "P"},
        {"menu: an unassigned button", SCENE_MAIN_MENU, 0, 0, 0, 1 << 15, ""},
        {"race: confirm accelerates only", SCENE_RACE, 0, 0, 0, A, "C"},
        {"race: cancel brakes", SCENE_RACE, 0, 0, 0, B, "X"},
        {"race: up and down do nothing", SCENE_RACE, 0, 0, 0, PAD_UP | PAD_DOWN, ""},
        {"race: steering and shifting", SCENE_RACE, 0, 0, 0, PAD_LEFT | PAD_RIGHT | RSHOULDER | LSHOULDER, "<>^v"},
        {"race: pause", SCENE_RACE, 0, 0, 0, START, "P"},
        {"race finished: confirm accelerates and confirms", SCENE_RACE, 1, 0, 0, A, "EC"},
        {"ending run: confirm confirms in the race", SCENE_RACE, 0, GP_ENDING_RUN, 0, A, "EC"},
        {"ending run outside the race", SCENE_MAIN_MENU, 0, GP_ENDING_RUN, 0, A, "E"},
        {"Grand Prix round 7 is not the ending run", SCENE_RACE, 0, 7, 0, A, "C"},
        {"notice: confirm and cancel still work", SCENE_CLASS_SELECT, 0, 0, 1, A | B, "EB"},
        {"notice: cursor, shift and pause buttons are silent", 2, 0, 0, 1,
         PAD_LEFT | PAD_RIGHT | PAD_UP | PAD_DOWN | RSHOULDER | LSHOULDER | START, ""},
        {"notice state 0 or below shows no notice", SCENE_CLASS_SELECT, 0, 0, -3, PAD_LEFT | START, "<P"},
        {"replay: pause", SCENE_REPLAY, 0, 0, 0, START, "_"},
        {"replay: shift buttons step a frame back and on", SCENE_REPLAY, 0, 0, 0, LSHOULDER, ","},
        {"replay: the shift up button steps on", SCENE_REPLAY, 0, 0, 0, RSHOULDER, "."},
        {"replay: cursor buttons jump and change the speed", SCENE_REPLAY, 0, 0, 0,
         PAD_LEFT | PAD_RIGHT | PAD_UP | PAD_DOWN, "<>^v"},
        {"replay: cancel leaves, confirm is Enter", SCENE_REPLAY, 0, 0, 0, A | B, "EB"},
        {"replay list: a menu like any other", SCENE_REPLAY_LIST, 0, 0, 0, START | RSHOULDER, "^P"},
    };
    game.playerCar = 11;  // the Grand Prix seat: the player's car need not be car 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.sceneCode = c.scene;
        raceCars[game.playerCar].finished = c.finished;
        game.progress.gpRound = c.gpRound;
        game.classSelectNotice = c.notice;
        game.padPrevious = 0;
        EXPECT_EQ(down(c.pad), c.keys);
    }
    // Another car's finish does not count.
    game.sceneCode = SCENE_RACE;
    game.progress.gpRound = 0;
    raceCars[game.playerCar].finished = 0;
    raceCars[0].finished = 1;
    game.padPrevious = 0;
    EXPECT_EQ(down(A), "C");
    raceCars[0].finished = 0;
}

// Slots the player has not assigned (999) act on the standard layout's buttons, one function per
// button; the assigned ones act on the player's own. The old fault: 999 read as a mask made most
// buttons fire every function and A none.
TEST_F(Pad, UnassignedSlotsUseTheStandardLayout) {
    for (int& m : game.progress.padButtons) m = DEFAULT_PAD_MASK;
    struct Case {
        int pad;
        const char* menu;
        const char* race;
    };
    const Case cases[] = {
        {A, "E", "C"},          {1 << 15, "E", "C"},  // A or RT: confirm, accelerate
        {B, "B", "X"},          {1 << 14, "B", "X"},  // B or LT: cancel, brake
        {PAD_LEFT, "<", "<"},   {PAD_RIGHT, ">", ">"}, {PAD_UP, "^", ""}, {PAD_DOWN, "v", ""},
        {RSHOULDER, "^", "^"},  {LSHOULDER, "v", "v"}, {START, "P", "P"},
        {1 << 6, "", ""},       {1 << 7, "", ""},      {1 << 10, "", ""},  // X, Y, Back: free
    };
    for (const Case& c : cases) {
        game.sceneCode = SCENE_MAIN_MENU;
        game.padPrevious = 0;
        EXPECT_EQ(down(c.pad), c.menu) << c.pad;
        game.sceneCode = SCENE_RACE;
        game.padPrevious = 0;
        EXPECT_EQ(down(c.pad), c.race) << c.pad;
    }
    // One slot assigned: its standard buttons stop, the player's act; the rest stay standard.
    game.progress.padButtons[0] = 1 << 6;
    game.sceneCode = SCENE_MAIN_MENU;
    game.padPrevious = 0;
    EXPECT_EQ(down(A), "");
    game.padPrevious = 0;
    EXPECT_EQ(down(1 << 6), "E");
    game.padPrevious = 0;
    EXPECT_EQ(down(B), "B");
}

// A mask of several bits fires when any one of them is down.
TEST_F(Pad, MaskOfSeveralBits) {
    game.progress.padButtons[0] = A | (1 << 12);
    game.sceneCode = SCENE_MAIN_MENU;
    EXPECT_EQ(down(1 << 12), "E");
    game.padPrevious = 0;
    EXPECT_EQ(down(A), "E");
}

// A held button is a press on its first frame only; a shift button starts a fresh press even when
// its key was already held on the keyboard.
TEST_F(Pad, HeldButtonsAndTheShiftRule) {
    game.sceneCode = SCENE_MAIN_MENU;
    struct Frame {
        int pad;
        int enterCount;  // keyCount of Enter after the frame, -1 when Enter is up
    };
    const Frame frames[] = {{A, 0}, {A, 3}, {A, 3}, {0, -1}, {A, 0}};
    for (size_t i = 0; i < std::size(frames); ++i) {
        platformFakePad(1, frames[i].pad);
        readInput();
        if (frames[i].enterCount < 0) {
            EXPECT_EQ(game.keyState[VK_RETURN], 0) << i;
        } else {
            EXPECT_EQ(game.keyState[VK_RETURN], 1) << i;
            EXPECT_EQ(game.keyCount[VK_RETURN], frames[i].enterCount) << i;
        }
        EXPECT_EQ(game.padPrevious, frames[i].pad) << i;
    }

    // Up held on the keyboard for several frames: its count is past a press...
    platformFakePad(1, 0);
    E3DFeedKey(VK_UP, 1);
    for (int i = 0; i < 4; ++i) readInput();
    ASSERT_GE(game.keyCount[VK_UP], 2);
    // ...the menu's up button does not make it a press, the shift button does, once.
    platformFakePad(1, PAD_UP);
    readInput();
    EXPECT_GE(game.keyCount[VK_UP], 2);
    platformFakePad(1, RSHOULDER);
    readInput();
    EXPECT_EQ(game.keyCount[VK_UP], 1);
    readInput();
    EXPECT_EQ(game.keyCount[VK_UP], 3);
    E3DFeedKey(VK_UP, 0);
}

// Switched off (or with no pad) the pad is not read at all, and its previous state stays for the
// first frame after it is switched on again.
TEST_F(Pad, SwitchedOffOrAbsent) {
    game.sceneCode = SCENE_MAIN_MENU;
    platformFakePad(1, A);
    readInput();
    EXPECT_EQ(game.padPrevious, A);

    game.progress.useGamepad = 0;
    EXPECT_EQ(down(B), "");
    EXPECT_EQ(game.padPrevious, A);  // not read
    game.progress.useGamepad = 2;    // only 1 switches it on
    EXPECT_EQ(down(B), "");
    game.progress.useGamepad = 1;
    platformFakePad(0, B);  // pulled out: counted every frame, and not read
    readInput();
    EXPECT_EQ(game.joypadCount, 0);
    EXPECT_EQ(game.keyState[VK_BACK], 0);

    EXPECT_EQ(down(A), "E");  // plugged in again
    EXPECT_EQ(game.joypadCount, 1);
    EXPECT_EQ(game.keyCount[VK_RETURN], 3);  // still held from before it was switched off
}

// The keyboard is read whatever the pad does, and a pad press adds to it.
TEST_F(Pad, KeyboardAndPadTogether) {
    game.sceneCode = SCENE_MAIN_MENU;
    E3DFeedKey(VK_X, 1);
    EXPECT_EQ(down(A), "EX");
    E3DFeedKey(VK_X, 0);
    game.progress.useGamepad = 0;
    E3DFeedKey(VK_RETURN, 1);
    EXPECT_EQ(down(0), "E");
    E3DFeedKey(VK_RETURN, 0);
}

}  // namespace
