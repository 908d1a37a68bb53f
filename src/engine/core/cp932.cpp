// CP932 (Microsoft Shift-JIS) decoding through the C library's converter.
#include <iconv.h>

#include <cstring>
#include <mutex>

#include "engine/core/engine_core.h"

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
    // The call with null arguments puts the shared converter back in its initial state, so a
    // character that failed earlier cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0) return false;
    out = result;
    return true;
}

iconv_t converter() {
    // Opened on the first call and kept for the life of the process. A failed open is kept too, as
    // iconv_t(-1), which decodeCp932Into tests for before converting. Naming the byte order keeps
    // a byte order mark out of the result.
    static iconv_t cd = iconv_open("UTF-32LE", "CP932");
    return cd;
}

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Double-byte characters already converted, by (lead << 8 | trail): 0 = not looked up yet.
// The converter costs a call per character; the race's texts repeat the same few every frame.
char32_t g_pairCache[65536];

}  // namespace

void decodeCp932Into(const char* text, std::u32string& out) {
    out.clear();
    if (!text) return;
    iconv_t cd = converter();
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            i++;
            continue;
        }
        // A lead byte that ends the text has no trail byte, so it goes to the converter alone.
        size_t len = (isLeadByte(c) && i + 1 < n) ? 2 : 1;
        // The bytes 82 A0 give key 0x82A0. Lead bytes start at 0x81, so a pair's key is never 0,
        // and 0 can mark a single byte, which bypasses the cache.
        const size_t key = len == 2 ? (size_t(c) << 8 | static_cast<unsigned char>(text[i + 1])) : 0;
        char32_t cp = key ? g_pairCache[key] : 0;
        if (!cp) {
            // A failed pair becomes one U+FFFD for both bytes and is cached like a good one.
            // Without a converter nothing is cached.
            if (cd == iconv_t(-1) || !convertOne(cd, text + i, len, cp)) cp = 0xFFFD;
            if (key && cd != iconv_t(-1)) g_pairCache[key] = cp;
        }
        out.push_back(cp);
        i += len;
    }
}

std::u32string decodeCp932(const char* text) {
    std::u32string out;
    decodeCp932Into(text, out);
    return out;
}

std::string utf32ToUtf8(const std::u32string& s) {
    std::string out;
    utf32ToUtf8Into(s, out);
    return out;
}

void utf32ToUtf8Into(const std::u32string& s, std::string& out) {
    out.clear();
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+3042 takes this branch and becomes E3 81 82: its top 4 bits, then two groups of 6.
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
}

std::string cp932ToUtf8(const char* text) { return utf32ToUtf8(decodeCp932(text)); }

}  // namespace e3d
