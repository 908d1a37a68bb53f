/*
 * Formats text into fixed-size buffers and measures it, walking bytes as CP932 pairs where
 * character boundaries matter. The two public formatters differ only in the bound they pass to
 * formatBounded, which trims the end only when vsnprintf had to cut.
 */
#include "data/text_helpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

bool isCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

namespace {

// vsnprintf cuts at a byte; a cut that leaves half a double-byte character at the end is moved
// back so the text ends on a whole character.
void trimHalfCharacter(char* dst) {
    // The walk starts at the front because a trail byte may have a lead byte's value, so the last
    // byte alone cannot tell whether it is half a character.
    size_t len = std::strlen(dst);
    size_t i = 0;
    while (i < len) {
        if (isCp932LeadByte(static_cast<unsigned char>(dst[i]))) {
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

int fixedPitchTextWidth(const char* text, int height) {
    int halfCells = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        // A lead byte right before the terminator counts as a single cell; skipping a pair there
        // would step over the terminator.
        if (isCp932LeadByte(*c) && c[1]) {
            ++c;
            halfCells += 2;
        } else {
            halfCells += 1;
        }
    }
    // Multiplying before halving keeps odd heights exact: 3 half cells at height 15 give 22, not
    // 21.
    return halfCells * height / 2;
}
