// CP932 (Microsoft Shift-JIS) decoding through the C library's converter.
#include <iconv.h>

#include <cstring>
#include <mutex>

#include "engine/engine_core.h"

namespace e3d {

namespace {

// Converts one character (1 or 2 bytes) to a code point, or returns false.
bool convertOne(iconv_t cd, const char* bytes, size_t len, char32_t& out) {
    char in[2] = {bytes[0], len > 1 ? bytes[1] : '\0'};
    char* inp = in;
    size_t inLeft = len;
    char32_t result = 0;
    char* outp = reinterpret_cast<char*>(&result);
    size_t outLeft = sizeof(result);
    // The descriptor is shared by all conversions, so it is put back to its initial state lest an
    // earlier failed one affect this character.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0) return false;
    out = result;
    return true;
}

// Opened on first use and kept. A failed open is kept too, as iconv_t(-1), and decodeCp932 checks
// for it. Naming the byte order keeps a byte order mark out of the output.
iconv_t converter() {
    static iconv_t cd = iconv_open("UTF-32LE", "CP932");
    return cd;
}

// The gap between the ranges, 0xA0 to 0xDF, holds the single-byte half-width katakana.
bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

std::u32string decodeCp932(const char* text) {
    std::u32string out;
    if (!text) return out;
    iconv_t cd = converter();
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            i++;
            continue;
        }
        // A lead byte ending the string is tried alone, so the terminator is never taken as its
        // second byte.
        size_t len = (isLeadByte(c) && i + 1 < n) ? 2 : 1;
        char32_t cp = 0xFFFD;
        if (cd == iconv_t(-1) || !convertOne(cd, text + i, len, cp)) cp = 0xFFFD;
        out.push_back(cp);
        // A pair that fails to convert is skipped whole, leaving one U+FFFD for its two bytes.
        i += len;
    }
    return out;
}

std::string utf32ToUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // For example, U+3042 gives E3 81 82.
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Null text gives an empty string, through decodeCp932.
std::string cp932ToUtf8(const char* text) { return utf32ToUtf8(decodeCp932(text)); }

}  // namespace e3d
