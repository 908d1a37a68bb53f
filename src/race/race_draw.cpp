// The race's alpha arithmetic.
#include "race/race_draw.h"

namespace racedraw {

int wrapAlpha(int value) { return ((value % 256) + 256) % 256; }

int clampAlpha(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

}  // namespace racedraw
