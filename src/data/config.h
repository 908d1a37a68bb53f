// config.ini: nine positional lines, read once at start-up. The player's own file lies in the
// config folder (data/user_folders.h); the program folder's config.ini holds the defaults it
// starts from.
#pragma once

#include <cstdio>

// Reads the player's config.ini into the game state's configuration values. When the player has
// none yet it is made as a copy of programDir/config.ini; when it cannot be made (or no home
// folder is known), programDir/config.ini itself is read. A line on standard output says which
// file was read. Returns 1 on success, -1 when no file can be opened (the caller reports it).
int readConfig();
// The same, from a file path.
int readConfigFile(const char* path);
// The same, from an open stream (read from where it stands to its end or the ninth line).
void readConfigStream(FILE* f);
// The volume scaling done once by the shared-asset loader: the four effect volumes that are 0
// become 1, then they are divided by 250 and the BGM volume by 700.
void scaleConfigVolumes();

constexpr int CONFIG_LINES = 9;
constexpr int CONFIG_SLOT = 30;    // each line owns a 30-byte slot: 29 bytes and the terminator
constexpr int CONFIG_READ = 101;   // bound of one line read: 100 bytes of text
