// The list layout of the garage scenes: rows 25 pixels apart, scrolling so that the cursor row
// never goes below y 475, shown between the heading and the bottom line, and the "+" marker
// beside the cursor row.
#include "data/game_state.h"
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

int drawGarageCursor() {
    const int cursor = game.menuSubCursor;
    const float y = cursor > LAST_UNSCROLLED_ROW ? static_cast<float>(CURSOR_SLOT) * ROW_HEIGHT
                                                 : static_cast<float>(cursor + FIRST_ROW_SLOT) * ROW_HEIGHT;
    return drawText(game.fonts.fontHelp, CURSOR_X, y, "+", WHITE);
}

}  // namespace garage_ui
