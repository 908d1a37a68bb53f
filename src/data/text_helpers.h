// Text helpers shared by the menus, the race and the garage: the bounded formatters for the
// catalog's 30-byte names and 100-byte texts, and the measure of a text in the fixed-pitch face.
#pragma once

// Formats into a 30-byte (formatName30) or 100-byte (formatText100) buffer, always terminated.
// When the text does not fit it is cut at the bound, never inside a double-byte character.
// Returns what vsnprintf returns: the length the whole text would have had.
int formatName30(char* dst, const char* format, ...) __attribute__((format(printf, 2, 3)));
int formatText100(char* dst, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Width in pixels of a CP932 text in the game's fixed-pitch face of the given height: a
// single-byte character is half the height wide, a double-byte one the whole height.
int fixedPitchTextWidth(const char* text, int height);

// A CP932 lead byte: the first byte of a double-byte character.
bool isCp932LeadByte(unsigned char c);
