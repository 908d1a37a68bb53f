// The numbers every folder shares, named once: scene codes (GameState::sceneCode), race modes
// (GameState::raceMode), the virtual-key codes that index the key arrays, and the menu sound
// effects by their number (SharedAssets::se).
#pragma once

// ---- Scene codes -------------------------------------------------------------------------------
// Only these codes have a scene; any other value makes the dispatcher end the program.
constexpr int SCENE_TITLE = 0;
constexpr int SCENE_MAIN_MENU = 1;
constexpr int SCENE_CLASS_SELECT = 2;
constexpr int SCENE_CLASS_C = 3;  // class C race list
constexpr int SCENE_LOADING = 4;  // the loading picture before a race
constexpr int SCENE_CLASS_B = 5;
constexpr int SCENE_CLASS_A = 6;
constexpr int SCENE_GRAND_PRIX = 7;  // Grand Prix standings
constexpr int SCENE_EXTRA_RACES = 8;
constexpr int SCENE_TIME_ATTACK = 10;
constexpr int SCENE_REPLAY_LIST = 11;  // the player's replays, opened from the class select
constexpr int SCENE_RACE_SET_UP = 100;  // run whole by the dispatcher in one call, then the race
constexpr int SCENE_RACE = 101;
constexpr int SCENE_REPLAY = 102;  // a replay watched: the race simulated again from its keys
constexpr int SCENE_CUSTOMIZE = 501;
constexpr int SCENE_PARTS_SHOP = 601;
constexpr int SCENE_PAINT_SHOP = 701;
constexpr int SCENE_GP_RESULT = 999;  // Grand Prix final result
constexpr int SCENE_SETTINGS_FROM_MENU = 1001;
constexpr int SCENE_SETTINGS_FROM_TITLE = 1002;
constexpr int SCENE_BODY_SELECTION = 10001;
constexpr int SCENE_FREE_RUN_CARS = 20001;     // preset car selection for the free run
constexpr int SCENE_FREE_RUN_COURSES = 20002;  // the free run's course list

// ---- Race modes --------------------------------------------------------------------------------
constexpr int MODE_CLASS_C = 0;
constexpr int MODE_CLASS_B = 1;
constexpr int MODE_CLASS_A = 2;
constexpr int MODE_GRAND_PRIX = 3;
constexpr int MODE_TIME_ATTACK = 10;
constexpr int MODE_EXTRA_RACE = 11;
constexpr int MODE_FREE_RUN = 100;
constexpr int MODE_ENDING_RUN_LEFT = 10001;  // set when the ending run after a Grand Prix win is left

// A class race (C, B or A): the modes that are also the class's index.
inline bool isClassMode(int mode) { return mode >= MODE_CLASS_C && mode <= MODE_CLASS_A; }

// ---- Virtual-key codes (indices of keyState and keyCount) ------------------------------------------
constexpr int VK_BACK = 8;
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_COMMA = 188, VK_PERIOD = 190;
constexpr int VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40;
// Digits and letters have their character's code.
constexpr int VK_0 = '0';
constexpr int VK_C = 'C', VK_G = 'G', VK_H = 'H', VK_J = 'J', VK_M = 'M', VK_N = 'N', VK_O = 'O', VK_P = 'P',
              VK_Q = 'Q', VK_R = 'R', VK_S = 'S', VK_U = 'U', VK_W = 'W', VK_X = 'X', VK_Y = 'Y';

// ---- Menu sound effects: the number n of se/s<n>.wav, the index into SharedAssets::se ------------
constexpr int SE_SWITCH = 1;      // switching a setting or a page, and paying in the garage
constexpr int SE_SPARE = 2;       // loaded with the others; no scene plays it
constexpr int SE_CATEGORY = 3;    // the garage's category or paint type changed
constexpr int SE_CURSOR = 4;      // a list cursor moved
constexpr int SE_CURSOR_ALT = 5;  // the other cursor sound: title items, menu tabs, course lists
constexpr int SE_DECIDE = 6;
constexpr int SE_BACK = 7;
constexpr int SE_REFUSED = 8;
constexpr int SE_FIRST = 1, SE_LAST = 8;  // s1 .. s8
