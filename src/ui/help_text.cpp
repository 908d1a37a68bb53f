#include "ui/ui.h"

#include <cmath>
#include <cstring>

#include "data/game_state.h"
#include "data/text_helpers.h"

namespace ui {

namespace {

constexpr int MENU_FONT_HEIGHT = 20;  // fontMenu, the face of the pulsing line
constexpr int LINE_STEP = 20;

// How good a break after this character is: 3 after a sentence end, 2 after a comma, 1 after a
// space, 0 elsewhere.
int breakRank(const unsigned char* c, int bytes) {
    if (bytes == 1) return c[0] == ' ' ? 1 : 0;
    if (c[0] != 0x81) return 0;
    switch (c[1]) {
        case 0x42: case 0x48: case 0x49: return 3;  // 。 ？ ！
        case 0x41: case 0x43: return 2;             // 、 ，
        case 0x40: return 1;                         // ideographic space
        default: return 0;
    }
}

}  // namespace

int drawPulsingText(const char* text, float x, float y) {
    const double level = std::fabs(std::sin(game.sceneFrames * 3.14 / 180));
    const E3DColor4UC colour = {static_cast<unsigned char>(int(level * 255)), 255, 255, 255};
    const E3DVec2 pos = {float(int(x)), float(int(y))};
    return E3DDrawTextByFontID(game.swapChain, game.fonts.fontMenu, pos, text, colour, -1);
}

int drawPulsingTextBefore(const char* text, float x, float y, float right) {
    const int room = int(right) - int(x);
    if (fixedPitchTextWidth(text, MENU_FONT_HEIGHT) <= room) return drawPulsingText(text, x, y);
    const int maxBytes = room / (MENU_FONT_HEIGHT / 2);
    const int length = int(std::strlen(text));
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    // Best break: the one whose rest fits the second line, then the better character, then the
    // later place; with no break character the line is cut at the last whole character that fits.
    int best = -1, bestScore = -1, lastFit = 0;
    for (int i = 0; i < length;) {
        const int bytes = isCp932LeadByte(s[i]) && s[i + 1] ? 2 : 1;
        const int end = i + bytes;
        if (end > maxBytes) break;
        lastFit = end;
        const int rank = breakRank(s + i, bytes);
        if (rank > 0) {
            int rest = end;
            while (rest < length && s[rest] == ' ') ++rest;
            const int score = (length - rest <= maxBytes ? 10 : 0) + rank;
            if (score >= bestScore) best = end, bestScore = score;
        }
        i = end;
    }
    if (best < 0) best = lastFit;
    int firstEnd = best;
    while (firstEnd > 0 && s[firstEnd - 1] == ' ') --firstEnd;
    int restStart = best;
    while (restStart < length && s[restStart] == ' ') ++restStart;
    char first[128];
    const int n = firstEnd < int(sizeof first) - 1 ? firstEnd : int(sizeof first) - 1;
    std::memcpy(first, text, size_t(n));
    first[n] = '\0';
    const int result = drawPulsingText(first, x, y);
    if (result != 0 || restStart >= length) return result;
    return drawPulsingText(text + restStart, x, y + LINE_STEP);
}

}  // namespace ui
