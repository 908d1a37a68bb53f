// Small pieces the race scene's files share: the widget floor's calls and the alpha arithmetic of
// the race's fades. Internal to src/race.
#pragma once

#include "data/codes.h"
#include "engine/e3d.h"
#include "ui/ui.h"

namespace racedraw {

using ui::AT_ONCE;
using ui::drawPlainText;
using ui::drawPulsingText;
using ui::drawSprite;
using ui::drawText;
using ui::keyHeld;
using ui::keyPressed;
using ui::WHITE;

// Alpha values reduced to a byte the way the game's fades wrap them (any int, negative included).
int wrapAlpha(int value);
// Clamps to 0..255.
int clampAlpha(int value);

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
