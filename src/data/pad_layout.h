// The gamepad's buttons as the game names and lays them out. The platform reports a pad as bits
// (engine/platform.h); a slot of PlayerProgress::padButtons holds the bits the player assigned to
// a function, or UNASSIGNED_PAD_MASK (the new game's 999) while the player has not assigned it, in
// which case the standard layout's buttons act for it.
#pragma once

#include "data/game_state.h"

constexpr int PAD_DPAD_DOWN = 1 << 0, PAD_DPAD_LEFT = 1 << 1, PAD_DPAD_RIGHT = 1 << 2, PAD_DPAD_UP = 1 << 3;
constexpr int PAD_A = 1 << 4, PAD_B = 1 << 5, PAD_X = 1 << 6, PAD_Y = 1 << 7, PAD_LB = 1 << 8, PAD_RB = 1 << 9;
constexpr int PAD_BACK = 1 << 10, PAD_START = 1 << 11, PAD_L3 = 1 << 12, PAD_R3 = 1 << 13, PAD_LT = 1 << 14,
              PAD_RT = 1 << 15;
constexpr int UNASSIGNED_PAD_MASK = DEFAULT_PAD_MASK;

// The standard layout, by slot: accelerate/confirm A or RT, brake/cancel B or LT, steering and the
// menu cursor on the D-pad (and the left stick, which the platform reports as the D-pad), shift up
// RB, shift down LB, pause Start.
constexpr int STANDARD_PAD_LAYOUT[PAD_BUTTON_SLOTS] = {
    PAD_A | PAD_RT, PAD_B | PAD_LT, PAD_DPAD_LEFT, PAD_DPAD_RIGHT, PAD_DPAD_UP, PAD_DPAD_DOWN, PAD_RB, PAD_LB, PAD_START};

// The bits a slot acts on: the player's mask, or the standard layout's while unassigned.
int padSlotMask(const PlayerProgress& p, int slot);
// The buttons of a mask by name, joined by "+" ("A+RT"; "なし" for none), CP932, into buf.
void padMaskNames(int mask, char* buf, int size);
// The buttons a slot acts on by name; an unassigned slot's standard buttons end in "（標準）".
void padSlotNames(const PlayerProgress& p, int slot, char* buf, int size);
