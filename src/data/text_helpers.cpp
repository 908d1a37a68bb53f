#include "data/text_helpers.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "engine/e3d.h"

namespace {

// A CP932 lead byte: the first byte of a double-byte character.
bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// vsnprintf cuts at a byte; a cut that leaves half a double-byte character at the end is moved
// back so the text ends on a whole character.
void trimHalfCharacter(char* dst) {
    size_t len = std::strlen(dst);
    size_t i = 0;
    while (i < len) {
        if (isLeadByte(static_cast<unsigned char>(dst[i]))) {
            if (i + 1 >= len) {
                dst[i] = '\0';
                return;
            }
            i += 2;
        } else {
            ++i;
        }
    }
}

int formatBounded(char* dst, size_t size, const char* format, va_list ap) {
    int n = std::vsnprintf(dst, size, format, ap);
    if (n < 0) {
        dst[0] = '\0';
        return n;
    }
    if (size_t(n) >= size) trimHalfCharacter(dst);
    return n;
}

}  // namespace

int formatName30(char* dst, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = formatBounded(dst, 30, format, ap);
    va_end(ap);
    return n;
}

int formatText100(char* dst, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = formatBounded(dst, 100, format, ap);
    va_end(ap);
    return n;
}

int drawPulsingText(const char* text, float x, float y) {
    const double level = std::fabs(std::sin(game.sceneFrames * 3.14 / 180));
    const E3DColor4UC colour = {static_cast<unsigned char>(int(level * 255)), 255, 255, 255};
    const E3DVec2 pos = {float(int(x)), float(int(y))};
    return E3DDrawTextByFontID(game.swapChain, game.fonts.fontMenu, pos, text, colour, -1);
}
