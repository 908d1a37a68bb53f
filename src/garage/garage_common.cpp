/*
 * Defines the garage scenes' shared state, zeroed at program start, and maps rank numbers to
 * letters.
 */
#include "garage/garage_common.h"

#include "data/game_state.h"

GarageState garage;

namespace garage_ui {

const char* rankLetter(int rank) {
    static const char* const LETTERS[RANK_COUNT] = {"C", "B", "A", "S", "Z"};
    return rank >= 0 && rank < RANK_COUNT ? LETTERS[rank] : "C";
}

}  // namespace garage_ui
