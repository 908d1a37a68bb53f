/*
 * Turns the flag game.ghostHidden into a word in the settings file and back.
 */
#include "data/ghost_setting.h"

#include "data/game_state.h"
#include "data/word_setting.h"

namespace {

// Indexed by the flag: 1 hides, so "off" comes second.
const char* const WORDS[2] = {"on", "off"};

}  // namespace

int readGhostSetting() {
    game.ghostHidden = readWordSetting(GHOST_SETTING_NAME, WORDS, 2, 0, "the ghost is drawn");
    return game.ghostHidden;
}

int writeGhostSetting() { return writeWordSetting(GHOST_SETTING_NAME, WORDS[game.ghostHidden ? 1 : 0]); }
