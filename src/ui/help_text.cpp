#include "ui/ui.h"

#include <cmath>
#include <cstring>

#include "data/game_state.h"
#include "data/text_helpers.h"

namespace ui {

namespace {

constexpr int MENU_FONT_HEIGHT = 20;  // fontMenu, the face of the pulsing line
constexpr int LINE_STEP = 20;

}  // namespace

int drawPulsingText(const char* text, float x, float y) {
    const double level = std::fabs(std::sin(game.sceneFrames * 3.14 / 180));
    const E3DColor4UC colour = {static_cast<unsigned char>(int(level * 255)), 255, 255, 255};
    const E3DVec2 pos = {float(int(x)), float(int(y))};
    return E3DDrawTextByFontID(game.swapChain, game.fonts.fontMenu, pos, text, colour, -1);
}

namespace {

// What a character is for line breaking: a line never breaks between two characters of one word
// (kana with kana, letters and digits with their own kind), before a closing mark or after an
// opening one.
enum BreakClass { OTHER, HIRAGANA, KATAKANA, LATIN, SPACE, OPENING, CLOSING };

BreakClass breakClass(const unsigned char* c, int bytes) {
    if (bytes == 1) {
        const unsigned char b = c[0];
        if (b == ' ') return SPACE;
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '\'' || b == '-') return LATIN;
        if (b >= 0xA6 && b <= 0xDF) return KATAKANA;  // half-width katakana
        if (b == '(' || b == '[') return OPENING;
        if (b == ')' || b == ']' || b == '.' || b == ',' || b == '!' || b == '?' || b == ':' || b == ';' || b == '%' ||
            b == 0xA1 || b == 0xA3 || b == 0xA4)
            return CLOSING;
        return OTHER;
    }
    const int code = c[0] << 8 | c[1];
    if ((code >= 0x829F && code <= 0x82F1) || code == 0x8154 || code == 0x8155) return HIRAGANA;  // with ゝ ゞ
    if ((code >= 0x8340 && code <= 0x8396) || code == 0x815B || code == 0x8152 || code == 0x8153)
        return KATAKANA;  // with the long-vowel mark and ヽ ヾ
    if ((code >= 0x824F && code <= 0x8258) || (code >= 0x8260 && code <= 0x829A)) return LATIN;  // full-width
    if (code == 0x8140) return SPACE;
    if (code == 0x8165 || code == 0x8167 || code == 0x8169 || code == 0x816B || code == 0x816D || code == 0x816F ||
        code == 0x8171 || code == 0x8173 || code == 0x8175 || code == 0x8177 || code == 0x8179)
        return OPENING;
    if ((code >= 0x8141 && code <= 0x8149) || code == 0x8166 || code == 0x8168 || code == 0x816A || code == 0x816C ||
        code == 0x816E || code == 0x8170 || code == 0x8172 || code == 0x8174 || code == 0x8176 || code == 0x8178 ||
        code == 0x817A || code == 0x8193)
        return CLOSING;
    return OTHER;
}

bool breakAllowed(BreakClass before, BreakClass after) {
    if (after == CLOSING || before == OPENING) return false;
    if (before == after && (before == HIRAGANA || before == KATAKANA || before == LATIN)) return false;
    return true;
}

}  // namespace

int wrapText(const char* text, int width, int fontHeight, char lines[][WRAP_LINE_BYTES], int maxLines) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    const int length = int(std::strlen(text));
    const int half = fontHeight / 2;
    int count = 0, start = 0;
    while (count < maxLines) {
        while (start < length && s[start] == ' ') ++start;
        if (start >= length) break;
        // Walk the characters while they fit, remembering the last place a break may go.
        int i = start, used = 0, lastBreak = -1, lastStrong = -1;
        BreakClass previous = SPACE;
        bool first = true;
        while (i < length) {
            const int bytes = isCp932LeadByte(s[i]) && i + 1 < length ? 2 : 1;
            const int w = bytes == 2 ? 2 * half : half;
            const BreakClass k = breakClass(s + i, bytes);
            if (!first && breakAllowed(previous, k)) {
                lastBreak = i;
                if (previous == CLOSING || previous == SPACE) lastStrong = i;  // after a comma, stop or space
            }
            if (used + w > width && !first) break;
            used += w;
            previous = k;
            first = false;
            i += bytes;
        }
        // Break after the last comma, stop or space when the rest then fits the lines left; else at
        // the last allowed place; in a word longer than the line, after the last character that fits.
        int end = i;
        if (i < length) {
            const int linesLeft = maxLines - count - 1;
            if (lastStrong > start && fixedPitchTextWidth(text + lastStrong, fontHeight) <= linesLeft * width)
                end = lastStrong;
            else if (lastBreak > start)
                end = lastBreak;
        }
        int n = end - start;
        while (n > 0 && s[start + n - 1] == ' ') --n;
        if (n > WRAP_LINE_BYTES - 1) n = WRAP_LINE_BYTES - 1;
        std::memcpy(lines[count], text + start, size_t(n));
        lines[count][n] = '\0';
        ++count;
        start = end;
    }
    return count;
}

int drawPulsingTextBefore(const char* text, float x, float y, float right) {
    char lines[2][WRAP_LINE_BYTES];
    const int n = wrapText(text, int(right) - int(x), MENU_FONT_HEIGHT, lines, 2);
    // A wrapped line moves the text up by half a line, so the lines stay clear of the bottom edge.
    const float top = y - float(n - 1) * LINE_STEP / 2.0f;
    for (int k = 0; k < n; ++k)
        if (const int r = drawPulsingText(lines[k], x, top + float(k * LINE_STEP)); r != 0) return r;
    return 0;
}

}  // namespace ui
