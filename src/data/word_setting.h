// Settings kept as one word in a small file of their own in the config folder, beside the
// player's config.ini (whose lines stay as they are): the drawing path, the time attack ghost.
#pragma once

// The index in words[0 .. count) of the word the file `name` holds (white space around it, a
// Windows line end included, is allowed). No file gives fallback; a file that cannot be read or
// holds another word is reported on standard error with its path, ending with `fallbackNote`
// ("it is chosen automatically"), and gives fallback.
int readWordSetting(const char* name, const char* const* words, int count, int fallback, const char* fallbackNote);
// Writes "word\n" as the whole new file `name` (the old file stays whole when that fails). 1 on
// success, -1 when it cannot be written (reported on standard error with its path).
int writeWordSetting(const char* name, const char* word);
