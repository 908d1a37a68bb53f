/*
 * Resolves a slot's button mask and spells it out as names; padSlotNames goes through padSlotMask,
 * so an unassigned slot shows its standard buttons.
 */
#include "data/pad_layout.h"

#include <cstdio>
#include <cstring>

namespace {

// Indexed by bit number, in the order of the PAD_ constants.
const char* const BUTTON_NAMES[16] = {"十字↓", "十字←", "十字→", "十字↑", "A",  "B",  "X",  "Y",
                                      "LB",     "RB",     "Back",   "Start",  "L3", "R3", "LT", "RT"};

void append(char* buf, int size, const char* text) {
    const size_t used = std::strlen(buf);
    if (used + 1 >= size_t(size)) return;
    std::snprintf(buf + used, size_t(size) - used, "%s", text);
}

}  // namespace

int padSlotMask(const PlayerProgress& p, int slot) {
    if (slot < 0 || slot >= PAD_BUTTON_SLOTS) return 0;
    const int m = p.padButtons[slot];
    return m == UNASSIGNED_PAD_MASK ? STANDARD_PAD_LAYOUT[slot] : m;
}

void padMaskNames(int mask, char* buf, int size) {
    if (!buf || size <= 0) return;
    buf[0] = '\0';
    // Unsigned, so that bit 31 of a negative mask shifts down as a plain bit.
    const unsigned bits = unsigned(mask);
    for (int bit = 0; bit < 32; ++bit) {
        if (!((bits >> bit) & 1u)) continue;
        if (buf[0]) append(buf, size, "+");
        if (bit < 16) {
            append(buf, size, BUTTON_NAMES[bit]);
        } else {
            char other[24];
            // Bits without a name are numbered from one: bit 16 gives "ボタン17".
            std::snprintf(other, sizeof other, "ボタン%d", bit + 1);
            append(buf, size, other);
        }
    }
    if (!buf[0]) append(buf, size, "なし");
}

void padSlotNames(const PlayerProgress& p, int slot, char* buf, int size) {
    padMaskNames(padSlotMask(p, slot), buf, size);
    // Tests the stored mask, because a player may have assigned the very buttons of the standard
    // layout.
    if (slot >= 0 && slot < PAD_BUTTON_SLOTS && p.padButtons[slot] == UNASSIGNED_PAD_MASK) append(buf, size, "（標準）");
}
