// config.ini: nine positional lines in the program folder, read once at start-up.
#pragma once

#include <cstdio>

// Reads programDir/config.ini into the game state's configuration values. Returns 1 on success,
// -1 when the file cannot be opened (the caller reports it).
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
