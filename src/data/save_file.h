// The save file savedata.zkf in the player's data folder (data/user_folders.h): PlayerProgress as 929 four-byte
// little-endian items (ints two's complement, reals IEEE single), 3716 bytes, no header. The
// 15 x 5 record tables are stored column by column.
#pragma once

#include <cstdio>

#include "data/game_state.h"

constexpr int SAVE_FILE_BYTES = 3716;
constexpr const char* SAVE_FILE_NAME = "savedata.zkf";

// Writes the progress into the data folder, made first when it is missing. The new file is written
// beside the old one under a name of its own, flushed to the disk and then renamed over it, so a
// save that fails or is killed part-way leaves the previous save whole. Before the replace the
// previous save, when it is whole, is kept as savedata.zkf.bak. Another copy of the game saving at
// the same moment (the lock savedata.zkf.lock) makes this save fail and change nothing. A save that
// exists but cannot be read (no permission, a named pipe, a folder) is replaced only when the
// player agrees, and is then kept as savedata.zkf.old; a read-only save likewise only when the
// player agrees. A save reached through a symbolic link is replaced where the link points.
// 1 on success, -1 when nothing was saved (a message box, or the player's answer, and a line on
// standard output naming the file say why).
int saveProgress();
// Reads the progress. A file shorter than 3716 bytes loads as far as it goes, the fields after
// its end keep their values. A loaded value outside its field's range (a catalog index, a car
// model number, a flag, a grade, a place, a record, a colour) takes the new-game value instead.
// A file that is short, long or held such a value is reported in a message box (and a line on
// standard output) and left in place; when a whole backup savedata.zkf.bak lies beside it, the
// player is asked whether to load that instead. A damaged save leaves the current car owned. When the data folder holds no save yet, an older version's
// savedata.zkf in the working directory is copied there first (and left where it was). 1 when the
// file was read, -1 when there is none (nothing printed) or it cannot be read: no permission, or
// not a regular file (refused without blocking on a named pipe; a message box says why).
int loadProgress();
// Makes the data folder when it is missing and tries writing in it, so that a folder saves cannot
// reach (a read-only mount, an access list, a file in its place) is told before the player plays,
// not at the first save: a message box naming the folder and why, and a line on standard output.
// 1 when saves can be written, 0 when they cannot, -1 when there is no home folder at all.
int checkSaveFolder();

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
