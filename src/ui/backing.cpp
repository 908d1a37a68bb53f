/*
 * Draws a dark translucent box, and a question whose box is sized from the text's measured width.
 */
#include "ui/ui.h"

#include "data/game_state.h"
#include "data/text_helpers.h"

namespace ui {

// Opens no sprite batch, so the caller must; a box 400 wide gives scaleX 0.5.
int drawBacking(float x0, float y0, float x1, float y1) {
    // black.png is 800 x 600: scaled to the box.
    return drawSprite(game.assets.black, x0, y0, {.scaleX = (x1 - x0) / 800.0f, .scaleY = (y1 - y0) / 600.0f, .alpha = 150});
}

int drawQuestion(float x, float y, const char* text, E3DColor4UC colour) {
    constexpr int HELP_FONT_HEIGHT = 17;  // fontHelp
    const float w = float(fixedPitchTextWidth(text, HELP_FONT_HEIGHT));
    if (E3DBeginSprite() != 0 || drawBacking(x - 8.0f, y - 5.0f, x + w + 8.0f, y + HELP_FONT_HEIGHT + 5.0f) != 0 ||
        E3DEndSprite() != 0)
        return 1;
    return drawText(game.fonts.fontHelp, x, y, text, colour);
}

}  // namespace ui
