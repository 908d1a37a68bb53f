// Text helpers shared by the menus, the race and the garage: the bounded formatters for the
// catalog's 30-byte names and 100-byte texts, and the pulsing help line.
#pragma once

// Formats into a 30-byte (formatName30) or 100-byte (formatText100) buffer, always terminated.
// When the text does not fit it is cut at the bound, never inside a double-byte character.
// Returns what vsnprintf returns: the length the whole text would have had.
int formatName30(char* dst, const char* format, ...) __attribute__((format(printf, 2, 3)));
int formatText100(char* dst, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Draws the text in fontMenu at the integer parts of x and y, white, its alpha the integer part of
// |sin(sceneFrames x 3.14 / 180)| x 255: it fades in and out every 180 frames. Returns the
// engine's result.
int drawPulsingText(const char* text, float x, float y);

// Width in pixels of a CP932 text in the game's fixed-pitch face of the given height: a
// single-byte character is half the height wide, a double-byte one the whole height.
int fixedPitchTextWidth(const char* text, int height);

// drawPulsingText for a line that has to end before x = right (the menus' bottom line beside the
// Gold plate): a text too wide for one line is broken, preferably after a sentence end, a comma or
// a space, and its rest drawn one line (20 pixels) lower. Returns the engine's result.
int drawPulsingTextBefore(const char* text, float x, float y, float right);
