// The save file savedata.zkf in the player's data folder (data/user_folders.h): PlayerProgress as 929 four-byte
// little-endian items (ints two's complement, reals IEEE single), 3716 bytes, no header. The
// 15 x 5 record tables are stored column by column.
#pragma once

#include <cstdio>

#include "data/game_state.h"

constexpr int SAVE_FILE_BYTES = 3716;
constexpr const char* SAVE_FILE_NAME = "savedata.zkf";
constexpr const char* SAVE_TEMP_NAME = "savedata.zkf.tmp";  // written first, then renamed over

// Writes the progress into the data folder, made first when it is missing. The new file is written
// beside the old one, flushed to the disk and then renamed over it, so a save that fails part-way
// leaves the previous save whole. 1 on success, -1 when the file cannot be written (a message box
// and a line on standard output naming the folder say so).
int saveProgress();
// Reads the progress. A file shorter than 3716 bytes loads as far as it goes, the fields after
// its end keep their values. A loaded value outside its field's range (a catalog index, a car
// model number, a flag, a grade, a place, a record, a colour) takes the new-game value instead.
// A file that is short, long or held such a value is reported in a message box (and a line on
// standard output) and left in place. When the data folder holds no save yet, an older version's
// savedata.zkf in the working directory is copied there first (and left where it was). 1 when the
// file was read, -1 when there is none (nothing printed) or it cannot be opened (a line says why).
int loadProgress();

// The quit question's test. Saving and loading remember the image the file holds; start-up
// remembers the progress it begins with (rememberProgressAsSaved), and a new game stays unsaved
// until it is saved (markNewGameUnsaved). 1 when quitting now would lose progress.
int progressUnsaved();
void rememberProgressAsSaved();
void markNewGameUnsaved();

// The file image of p, exactly SAVE_FILE_BYTES bytes.
void encodeProgress(const PlayerProgress& p, unsigned char* out);
// Loads the items that size bytes hold completely into p, repairing values out of range; the
// number repaired goes to *repaired when given. Returns the number of items loaded.
int decodeProgress(const unsigned char* data, int size, PlayerProgress& p, int* repaired = nullptr);
// Reads at most SAVE_FILE_BYTES bytes of the stream and decodes them into game.progress. 1 when
// the stream held exactly one whole save with every value in range, 0 when it was damaged.
int loadProgressStream(FILE* f);
// The same, naming the file in the damage line.
int loadProgressStreamNamed(FILE* f, const char* name);
