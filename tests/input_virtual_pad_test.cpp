// A real gamepad through SDL, with no hardware: SDL's virtual joystick stands in for a pad that
// is plugged in after the game started, pressed, and pulled out in the middle of a race. The
// standard layout acts for unassigned slots, the player's own masks for assigned ones, and a
// mapping file of the player's own is honoured.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/pad_layout.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "support/test_support.h"

namespace {


class VirtualPad : public ::testing::Test {
protected:
    int device = -1;           // the virtual device's index, -1 while unplugged
    SDL_Joystick* hand = nullptr;  // the test's own handle, through which the pad is "pressed"

    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        platformPadUseDevicesWhenHeadless(1);
        ASSERT_EQ(platformPadStart(), 0);
        game.progress.useGamepad = 1;
        for (int& m : game.progress.padButtons) m = UNASSIGNED_PAD_MASK;
        game.sceneCode = SCENE_MAIN_MENU;
    }
    void TearDown() override {
        unplug();
        platformPadEnd();
        platformPadUseDevicesWhenHeadless(0);
        stopEngine();
    }
    // A pad of the game-controller kind: SDL's buttons and axes in its own order.
    void plug() {
        SDL_VirtualJoystickDesc d;
        std::memset(&d, 0, sizeof d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.vendor_id = 0x1234;
        d.product_id = 0x5678;
        d.name = "Test Pad";
        device = SDL_JoystickAttachVirtualEx(&d);
        ASSERT_GE(device, 0) << SDL_GetError();
        hand = SDL_JoystickOpen(device);
        ASSERT_NE(hand, nullptr) << SDL_GetError();
    }
    void unplug() {
        if (hand) SDL_JoystickClose(hand);
        hand = nullptr;
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        device = -1;
    }
    void button(SDL_GameControllerButton b, bool down) { ASSERT_EQ(SDL_JoystickSetVirtualButton(hand, b, down), 0); }
    void axis(SDL_GameControllerAxis a, int value) { ASSERT_EQ(SDL_JoystickSetVirtualAxis(hand, a, Sint16(value)), 0); }
    // The keys that read as down after a frame's input, as "E" Enter, "B" Backspace, "<>^v" the
    // arrows, then C, X, P.
    std::string keys() {
        game.padPrevious = 0;
        readInput();
        std::string s;
        const std::pair<int, char> names[] = {{VK_RETURN, 'E'}, {VK_BACK, 'B'}, {VK_LEFT, '<'}, {VK_RIGHT, '>'}, {VK_UP, '^'},
                                              {VK_DOWN, 'v'},  {VK_C, 'C'}, {VK_X, 'X'},  {VK_P, 'P'}};
        for (auto [k, c] : names)
            if (game.keyState[k]) s += c;
        return s;
    }
};

// Plugged in after the start: the next frame counts it, and its buttons act at once.
TEST_F(VirtualPad, PluggedInAfterTheStartIsUsedAtOnce) {
    readInput();
    EXPECT_EQ(game.joypadCount, 0);
    plug();
    EXPECT_EQ(keys(), "");
    EXPECT_EQ(game.joypadCount, 1);
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(keys(), "E");
}

// With no slot assigned, the standard layout: each control and what it does in a menu and in the
// race. A pad button no slot uses does nothing.
TEST_F(VirtualPad, UnassignedSlotsUseTheStandardLayout) {
    plug();
    struct Case {
        const char* what;
        SDL_GameControllerButton button;  // SDL_CONTROLLER_BUTTON_INVALID: the axis below instead
        SDL_GameControllerAxis axis;
        int value;
        const char* menu;
        const char* race;
    };
    const auto none = SDL_CONTROLLER_BUTTON_INVALID;
    const auto noAxis = SDL_CONTROLLER_AXIS_INVALID;
    const Case cases[] = {
        {"A", SDL_CONTROLLER_BUTTON_A, noAxis, 0, "E", "C"},
        {"B", SDL_CONTROLLER_BUTTON_B, noAxis, 0, "B", "X"},
        {"right trigger", none, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "E", "C"},
        {"left trigger", none, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "B", "X"},
        {"D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, noAxis, 0, "<", "<"},
        {"D-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, noAxis, 0, "^", ""},
        {"D-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, noAxis, 0, "v", ""},
        {"stick right", none, SDL_CONTROLLER_AXIS_LEFTX, 30000, ">", ">"},
        {"RB shifts up", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, noAxis, 0, "^", "^"},
        {"LB shifts down", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, noAxis, 0, "v", "v"},
        {"Start pauses", SDL_CONTROLLER_BUTTON_START, noAxis, 0, "P", "P"},
        {"Y is free", SDL_CONTROLLER_BUTTON_Y, noAxis, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.button != none) button(c.button, true);
        if (c.axis != noAxis) axis(c.axis, c.value);
        game.sceneCode = SCENE_MAIN_MENU;
        EXPECT_EQ(keys(), c.menu);
        game.sceneCode = SCENE_RACE;
        EXPECT_EQ(keys(), c.race);
        if (c.button != none) button(c.button, false);
        if (c.axis != noAxis) axis(c.axis, 0);
        EXPECT_EQ(keys(), "");
    }
}

// A slot the player assigned acts on the player's buttons only; the others keep the standard ones.
TEST_F(VirtualPad, AssignedSlotsReplaceTheStandardButtons) {
    plug();
    game.progress.padButtons[0] = PAD_X;  // confirm on X
    game.progress.padButtons[8] = PAD_Y;  // pause on Y
    const std::pair<SDL_GameControllerButton, const char*> presses[] = {
        {SDL_CONTROLLER_BUTTON_A, ""},  {SDL_CONTROLLER_BUTTON_X, "E"},     {SDL_CONTROLLER_BUTTON_Y, "P"},
        {SDL_CONTROLLER_BUTTON_START, ""}, {SDL_CONTROLLER_BUTTON_B, "B"},
    };
    for (auto [b, expected] : presses) {
        SCOPED_TRACE(int(b));
        button(b, true);
        EXPECT_EQ(keys(), expected);
        button(b, false);
    }
}

// Pulled out in the middle of a race with the accelerator held: the next frame has no pad and no
// pad key down, nothing fails; plugged in again it drives again.
TEST_F(VirtualPad, UnpluggedMidRaceLetsGoAndComesBack) {
    plug();
    game.sceneCode = SCENE_RACE;
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(keys(), "C");
    unplug();
    EXPECT_EQ(keys(), "");
    EXPECT_EQ(game.joypadCount, 0);
    EXPECT_EQ(platformPadState(1), 0);
    plug();
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(keys(), "C");
    EXPECT_EQ(game.joypadCount, 1);
}

// A mapping file of the player's own gives an unknown pad its layout: here a plain joystick whose
// button 3 is its "A" and button 0 its "B".
TEST_F(VirtualPad, TheUsersMappingFileIsHonoured) {
    SDL_VirtualJoystickDesc d;
    std::memset(&d, 0, sizeof d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    d.naxes = 2;
    d.nbuttons = 4;
    d.vendor_id = 0x4321;
    d.product_id = 0x8765;
    d.name = "Odd Stick";
    device = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(device, 0) << SDL_GetError();
    hand = SDL_JoystickOpen(device);
    ASSERT_NE(hand, nullptr);
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
    // Before the file: a plain joystick, its button 0 is bit 4 (the standard A) by its number.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(hand, 3, 1), 0);
    EXPECT_EQ(keys(), "");  // button 3 is bit 7 (Y), which no slot uses
    ASSERT_EQ(SDL_JoystickSetVirtualButton(hand, 3, 0), 0);

    const std::string file = freshTempDir("virtual-pad-mappings") + "/gamecontrollerdb.txt";
    ASSERT_TRUE(writeFile(file, std::string(guid) + ",Odd Stick,a:b3,b:b0,leftx:a0,lefty:a1,platform:Linux,\n"));
    EXPECT_EQ(platformPadAddMappings(file.c_str()), 1);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(hand, 3, 1), 0);
    EXPECT_EQ(keys(), "E");
    ASSERT_EQ(SDL_JoystickSetVirtualButton(hand, 3, 0), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(hand, 0, 1), 0);
    EXPECT_EQ(keys(), "B");
}

}  // namespace
