// Whether time attack draws the ghost of the best lap, kept across starts as one word ("on" or
// "off") in ghost.ini in the config folder.
#pragma once

constexpr const char* GHOST_SETTING_NAME = "ghost.ini";

// Reads the file into game.ghostHidden (no file: the ghost is drawn); a file that cannot be read
// or holds another word is reported on standard error and the ghost is drawn. Returns the value.
int readGhostSetting();
// Writes game.ghostHidden. 1 on success, -1 when the file cannot be written.
int writeGhostSetting();
