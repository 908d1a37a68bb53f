// The list layout of the garage scenes: rows 25 pixels apart, scrolling so that the cursor row
// never goes below y 475, shown between the heading and the bottom line, and the "+" marker
// beside the cursor row; the questions asked over the showroom, on a dark backing.
#include "data/game_state.h"
#include "data/text_helpers.h"
#include "garage/garage_common.h"

namespace garage_ui {

namespace {

constexpr float ROW_X = 50.0f;
constexpr float CURSOR_X = 20.0f;
constexpr float ROW_HEIGHT = 25.0f;
constexpr int FIRST_ROW_SLOT = 8;     // row 0 at y 200 while the list does not scroll
constexpr int LAST_UNSCROLLED_ROW = 10;
constexpr int CURSOR_SLOT = 19;       // y 475 once the list scrolls
// Rows are shown between the category heading (to y 130) and the rank line (at y 520): a long
// list (the bodies) would otherwise run over the rank line, the help text and off the screen, and
// once scrolled over the heading and the title. The cursor row (at most y 475) is always shown.
constexpr float FIRST_VISIBLE_Y = 150.0f;
constexpr float LAST_VISIBLE_Y = 500.0f;

}  // namespace

float garageListRowY(int row) {
    const int cursor = game.menuSubCursor;
    if (cursor <= LAST_UNSCROLLED_ROW) return static_cast<float>(row + FIRST_ROW_SLOT) * ROW_HEIGHT;
    return static_cast<float>(row - cursor + CURSOR_SLOT) * ROW_HEIGHT;
}

int drawGarageRow(int row, const char* text, bool highlighted) {
    const float y = garageListRowY(row);
    if (y < FIRST_VISIBLE_Y || y > LAST_VISIBLE_Y) return 0;
    return drawText(game.fonts.fontHelp, ROW_X, y, text, highlighted ? MARKED : WHITE);
}

int drawBacking(float x0, float y0, float x1, float y1) {
    // black.png is 800 x 600: scaled to the box.
    return drawSprite(game.assets.black, x0, y0, {.scaleX = (x1 - x0) / 800.0f, .scaleY = (y1 - y0) / 600.0f, .alpha = 150});
}

int drawQuestion(float x, float y, const char* text) {
    constexpr int HELP_FONT_HEIGHT = 17;  // fontHelp
    const float w = float(fixedPitchTextWidth(text, HELP_FONT_HEIGHT));
    if (E3DBeginSprite() != 0 || drawBacking(x - 8.0f, y - 5.0f, x + w + 8.0f, y + HELP_FONT_HEIGHT + 5.0f) != 0 ||
        E3DEndSprite() != 0)
        return 1;
    return drawText(game.fonts.fontHelp, x, y, text, MARKED);
}

int drawGarageCursor() {
    const int cursor = game.menuSubCursor;
    const float y = cursor > LAST_UNSCROLLED_ROW ? static_cast<float>(CURSOR_SLOT) * ROW_HEIGHT
                                                 : static_cast<float>(cursor + FIRST_ROW_SLOT) * ROW_HEIGHT;
    return drawText(game.fonts.fontHelp, CURSOR_X, y, "+", WHITE);
}

}  // namespace garage_ui
