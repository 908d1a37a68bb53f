// The player's choice of drawing path, kept across starts in a file of its own in the config
// folder (graphics.ini beside the player's config.ini, whose nine lines stay as they are). The
// file holds one word: "auto" (the renderer decides: the light path on software GL, the full path
// on a real GPU), "light" or "full".
#pragma once

constexpr int GRAPHICS_AUTO = 0, GRAPHICS_LIGHT = 1, GRAPHICS_FULL = 2;
constexpr const char* GRAPHICS_SETTING_NAME = "graphics.ini";

// Reads the file into game.graphicsQuality. No file means "auto"; a file that cannot be read or
// holds anything else is reported on standard error with its path, and "auto" is used.
// Returns the value read.
int readGraphicsSetting();
// Writes game.graphicsQuality (a whole new file or the old one, never a part). 1 on success, -1 when the
// file cannot be written (reported on standard error with its path).
int writeGraphicsSetting();
// The engine's drawing path for a setting: -1 (the renderer's choice), 0 light, 1 full.
int graphicsQualityForEngine(int setting);
// The word of a setting in the file, and the setting of a word (-1 for none).
const char* graphicsSettingWord(int setting);
int graphicsSettingOfWord(const char* word);
