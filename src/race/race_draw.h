// Small pieces the race scene's files share: race keys and drawing shorthands. Internal to
// src/race.
#pragma once

#include "data/codes.h"
#include "engine/e3d.h"

namespace racedraw {

constexpr E3DColor4UC WHITE = {255, 255, 255, 255};

// A key is held while it is down, and just pressed on the first frame of a press.
bool keyHeld(int key);
bool keyJustPressed(int key);

// Alpha values reduced to a byte the way the game's fades wrap them (any int, negative included).
int wrapAlpha(int value);
// Clamps to 0..255.
int clampAlpha(int value);

// A sprite at (x, y), depth 0, scaled, white with alpha, unrotated. Sprites that failed to load
// (handle 0) are skipped: a missing picture leaves a hole, never stops the race.
void drawSprite(int sprite, float x, float y, float scaleX = 1.0f, float scaleY = 1.0f, int alpha = 255);

// Text in a font of the game into the swap chain. Non-zero when the engine call failed.
int drawFontText(int font, float x, float y, const char* text, E3DColor4UC colour);
// Text in the engine's own face at scale 1.0 unless given.
int drawPlainText(float x, float y, const char* text, E3DColor4UC colour, float scale = 1.0f);

// The picture's own random numbers (the engine shake, the shaking result figures), 0 .. 32767: a
// small generator the drawing seeds itself from the race's seed, never the race's generator, so
// drawing leaves the simulation as it is.
inline int pictureRandom(unsigned* state) {
    *state = *state * 1103515245u + 12345u;
    return int((*state >> 16) & 0x7fffu);
}

inline E3DColor4UC withAlpha(int alpha) {
    return {static_cast<unsigned char>(alpha), 255, 255, 255};
}

}  // namespace racedraw
