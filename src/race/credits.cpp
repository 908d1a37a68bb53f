// The credits of the Grand Prix ending run, timed by the race's frame counter: a header, three
// credited roles that fade out in turn, then the closing lines and the way back.
#include "data/game_state.h"
#include "data/race_state.h"
#include "race/race_draw.h"
#include "race/race_scene.h"

using namespace racedraw;

namespace {

struct CreditRole {
    int first, last;  // frames shown
    int fadeFrom;     // from this frame on the lines fade out
    int fadeBase;     // alpha = (fadeBase - 2 x frame) wrapped to a byte: 253 falling by 2 a frame
    const char* role;
    const char* name;
};

const CreditRole ROLES[] = {
    {481, 1019, 901, 7, "プログラム・その他", "真壁 航"},
    {1321, 1859, 1741, -105, "グラフィック全般", "白川 澪"},
    {2161, 2699, 2581, 39, "BGM委託", "Oxbow Studio 桐野 奏"},
};

}  // namespace

int drawEndingCredits() {
    const int f = race.raceFrame;
    const int font = game.fonts.fontLabel;
    if (f >= 61 && f <= 2699 && drawText(font, 550.0f, 160.0f, "～ZK制作メンバー～", WHITE)) return 1;
    for (const CreditRole& r : ROLES) {
        if (f < r.first || f > r.last) continue;
        const E3DColor4UC colour = f >= r.fadeFrom ? withAlpha(wrapAlpha(r.fadeBase - 2 * f)) : WHITE;
        if (drawText(font, 570.0f, 230.0f, r.role, colour)) return 1;
        if (drawText(font, 590.0f, 270.0f, r.name, colour)) return 1;
    }
    if (f > 3240) {
        if (drawText(font, 550.0f, 160.0f, "Thank You For Playing!", WHITE)) return 1;
        if (drawText(font, 550.0f, 190.0f, "2024 ZK", WHITE)) return 1;
    }
    if (f > 3480 && drawText(game.fonts.fontSmall, 580.0f, 420.0f, "ENTERでもどる", WHITE)) return 1;
    return 0;
}
