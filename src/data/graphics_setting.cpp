/*
 * Maps the drawing-path setting between its number, its word in the file and the engine's
 * numbering.
 */
#include "data/graphics_setting.h"

#include <cstring>

#include "data/game_state.h"
#include "data/word_setting.h"

namespace {

// Indexed by the GRAPHICS_ constants, so the order must match theirs.
const char* const WORDS[3] = {"auto", "light", "full"};

}  // namespace

const char* graphicsSettingWord(int setting) {
    // An out-of-range setting gives "auto" and never indexes past WORDS.
    return setting >= GRAPHICS_AUTO && setting <= GRAPHICS_FULL ? WORDS[setting] : WORDS[GRAPHICS_AUTO];
}

int graphicsSettingOfWord(const char* word) {
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(word, WORDS[i]) == 0) return i;
    return -1;
}

int graphicsQualityForEngine(int setting) {
    // Light 1 becomes 0, full 2 becomes 1, anything else -1.
    return setting == GRAPHICS_LIGHT ? 0 : setting == GRAPHICS_FULL ? 1 : -1;
}

int readGraphicsSetting() {
    game.graphicsQuality = readWordSetting(GRAPHICS_SETTING_NAME, WORDS, 3, GRAPHICS_AUTO, "the drawing path is chosen automatically");
    return game.graphicsQuality;
}

int writeGraphicsSetting() { return writeWordSetting(GRAPHICS_SETTING_NAME, graphicsSettingWord(game.graphicsQuality)); }
