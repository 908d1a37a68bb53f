/*
 * Checks a TrueType font held in memory and accepts it only if the tables, character maps and
 * outlines it examines stay within their bounds. fontBytesUsable is the way in: it finds the font,
 * records where its tables lie in a Font, compares their sizes and counts, and then runs the
 * passes over locations, character maps and outlines. The order matters, since each step reads
 * through positions that earlier steps have proved; outlinesFit in particular needs
 * glyphLocationsFit to have passed. The first failure ends the check with 0 and a reason, and
 * success gives 1.
 */
#include "engine/core/font_check.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace e3d {

namespace {

// Font numbers are stored high byte first, so they are put together byte by byte, which also works
// at any alignment. Neither reader checks bounds; the caller must have done so.
uint32_t u32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t u16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }

// The offset counts from the start of the file, also for a font inside a collection. The found
// flag tells a missing table from one of length 0.
struct Table {
    uint32_t offset = 0, length = 0;
    bool found = false;
};

// Borrows the caller's bytes, so it is valid only while that vector is left unchanged.
struct Font {
    const unsigned char* data;
    size_t size;
    Table cmap, head, hhea, hmtx, maxp, loca, glyf, cff;
};

// Comparing the length with what is left after the offset avoids a sum that could wrap. With size
// 100, offset 90 and length 20 the test is 20 <= 10, so it fails.
bool inside(const Font& f, uint64_t offset, uint64_t length) { return offset <= f.size && length <= f.size - offset; }

int fail(const char** why, const char* reason) {
    // The reason is optional; a caller that passes null just gets the 0.
    if (why) *why = reason;
    return 0;
}

// Every glyph's outline range, from loca, lies inside glyf.
bool glyphLocationsFit(const Font& f, int numGlyphs, int longOffsets) {
    // There is one entry more than there are glyphs, because glyph i ends where entry i + 1
    // begins. A font of 100 glyphs with short offsets needs 202 bytes.
    const uint64_t entries = uint64_t(numGlyphs) + 1;
    if (f.loca.length < entries * (longOffsets ? 4 : 2)) return false;
    const unsigned char* loca = f.data + f.loca.offset;
    uint64_t previous = 0;
    for (uint64_t i = 0; i < entries; ++i) {
        // Short entries hold half the real offset, hence the doubling.
        const uint64_t at = longOffsets ? u32(loca + 4 * i) : uint64_t(u16(loca + 2 * i)) * 2;
        // Equal neighbours are allowed and mean an empty glyph. Falling ones are refused, so end -
        // begin in outlinesFit cannot wrap below zero.
        if (at > f.glyf.length || at < previous) return false;
        previous = at;
    }
    return true;
}

// A format 4 subtable: the search fields agree with the segment count (the rasteriser's binary
// search trusts them), the last segment ends at 0xFFFF, and every code of every segment maps to a
// glyph index below numGlyphs through a glyph array inside the subtable.
bool segmentMapFits(const unsigned char* sub, uint64_t length, int numGlyphs) {
    // The field holds twice the segment count. The fixed parts take 16 bytes and the four parallel
    // arrays 2 bytes each per segment, which gives the 16 + 8 * segments below.
    const uint64_t segments = u16(sub + 6) / 2;
    if (segments < 1 || 16 + 8 * segments > length) return false;
    uint64_t range = 1;
    int selector = 0;
    // Finds the largest power of two not above the segment count. For 39 segments range is 32 and
    // selector 5, so the three stored fields must be 64, 5 and 14.
    while (range * 2 <= segments) {
        range *= 2;
        ++selector;
    }
    if (u16(sub + 8) != 2 * range || u16(sub + 10) != selector || u16(sub + 12) != 2 * segments - 2 * range)
        return false;
    const unsigned char* ends = sub + 14;
    // The extra 2 steps over the padding word between the end codes and the start codes.
    const unsigned char* starts = ends + 2 * segments + 2;
    const unsigned char* deltas = starts + 2 * segments;
    const unsigned char* rangeOffsets = deltas + 2 * segments;
    if (u16(ends + 2 * (segments - 1)) != 0xFFFF) return false;
    for (uint64_t i = 0; i < segments; ++i) {
        const uint32_t first = u16(starts + 2 * i), last = u16(ends + 2 * i);
        if (first > last) return false;
        const uint32_t offset = u16(rangeOffsets + 2 * i);
        // A range offset counts from the position of its own field, not from the start of the
        // subtable, so that position is added to make it comparable with length.
        const uint64_t at = uint64_t(rangeOffsets + 2 * i - sub) + offset;
        // 0xFFFF is left out because the closing segment uses it as an end mark. The 32-bit
        // counter can pass 0xFFFF without wrapping, so the loop ends.
        for (uint32_t code = first; code <= last && code != 0xFFFF; ++code) {
            uint32_t glyph;
            if (offset == 0) {
                // The delta is added modulo 65536, which lets it act as a negative number: code
                // 0x41 with delta 0xFFE0 gives glyph 0x21.
                glyph = (code + u16(deltas + 2 * i)) & 0xFFFF;
            } else {
                const uint64_t entry = at + 2 * uint64_t(code - first);
                if (entry + 2 > length) return false;
                glyph = u16(sub + entry);
            }
            if (glyph >= uint32_t(numGlyphs)) return false;
        }
    }
    return true;
}

// One character map subtable of a format the rasteriser reads, inside the table, mapping only to
// glyphs the font has.
bool subtableFits(const unsigned char* cmap, uint64_t tableLength, uint64_t at, int numGlyphs) {
    // Eight bytes cover the format and the length field of either layout, 16 bits at byte 2 or 32
    // bits at byte 4. The sum is 64-bit, so a large offset from the file cannot wrap.
    if (at + 8 > tableLength) return false;
    const unsigned char* sub = cmap + at;
    const int format = u16(sub);
    const uint64_t room = tableLength - at;
    if (format == 12 || format == 13) {
        if (room < 16 || u32(sub + 4) > room) return false;
        const uint64_t groups = u32(sub + 12);
        if (16 + 12 * groups > u32(sub + 4)) return false;
        for (uint64_t g = 0; g < groups; ++g) {
            const unsigned char* group = sub + 16 + 12 * g;
            const uint64_t first = u32(group), last = u32(group + 4), glyph = u32(group + 8);
            if (first > last) return false;
            // Format 12 counts the glyph up along with the code, while format 13 gives the whole
            // group one glyph, so testing the highest is enough. Codes 0x20 to 0x7E starting at
            // glyph 3 reach glyph 97.
            const uint64_t top = format == 12 ? glyph + (last - first) : glyph;
            if (top >= uint64_t(numGlyphs)) return false;
        }
        return true;
    }
    const uint64_t length = u16(sub + 2);
    if (length < 8 || length > room) return false;
    if (format == 4) return segmentMapFits(sub, length, numGlyphs);
    if (format == 6) {
        const uint64_t count = u16(sub + 8);
        if (10 + 2 * count > length) return false;
        for (uint64_t i = 0; i < count; ++i)
            if (u16(sub + 10 + 2 * i) >= numGlyphs) return false;
        return true;
    }
    if (format == 0) {
        // A 6-byte header followed by one glyph byte for each of the 256 codes.
        if (length < 6 + 256) return false;
        for (int i = 0; i < 256; ++i)
            if (sub[6 + i] >= numGlyphs) return false;
        return true;
    }
    return false;  // a format the rasteriser does not read
}

// Every subtable the rasteriser may choose (Unicode platform, or Microsoft's Unicode encodings).
bool characterMapFits(const Font& f, int numGlyphs) {
    const unsigned char* cmap = f.data + f.cmap.offset;
    const uint64_t length = f.cmap.length;
    if (length < 4) return false;
    const uint64_t count = u16(cmap + 2);
    if (4 + 8 * count > length) return false;
    int usable = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* record = cmap + 4 + 8 * i;
        const int platform = u16(record), encoding = u16(record + 2);
        const bool chosen = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        // Other maps are passed over unchecked, so a damaged one does not reject the font. At
        // least one chosen map must exist, or the function returns false at its end.
        if (!chosen) continue;
        if (!subtableFits(cmap, length, u32(record + 4), numGlyphs)) return false;
        ++usable;
    }
    return usable > 0;
}

// A glyph's bytes: [*begin, *end) inside glyf, or an empty range for an empty glyph.
void glyphRange(const Font& f, int glyph, int longOffsets, uint64_t* begin, uint64_t* end) {
    const unsigned char* loca = f.data + f.loca.offset;
    // Reads the entry for the glyph and the one after it, so glyph must be below the glyph count
    // whose entries glyphLocationsFit has checked.
    if (longOffsets) {
        *begin = u32(loca + 4 * uint64_t(glyph));
        *end = u32(loca + 4 * uint64_t(glyph) + 4);
    } else {
        *begin = uint64_t(u16(loca + 2 * uint64_t(glyph))) * 2;
        *end = uint64_t(u16(loca + 2 * uint64_t(glyph) + 2)) * 2;
    }
}

// A simple outline: its contour ends, instructions, flags and coordinates all inside its bytes.
bool simpleGlyphFits(const unsigned char* g, uint64_t length, int contours) {
    // The contour ends follow the 10-byte glyph header, which puts at on the instruction length
    // behind them.
    uint64_t at = 10 + 2 * uint64_t(contours);
    if (at + 2 > length) return false;
    // Contour ends rise, and the last contour has a second point: the rasteriser looks one point
    // ahead when a contour starts off the curve.
    for (int c = 1; c < contours; ++c)
        if (u16(g + 10 + 2 * c) <= u16(g + 10 + 2 * (c - 1))) return false;
    // Contour ends are point indices, so the last one plus 1 is the number of points. Ends of 3
    // and 7 give 8 points, with the last contour starting at point 4.
    const uint64_t points = uint64_t(u16(g + at - 2)) + 1;
    const uint64_t lastStart = contours > 1 ? uint64_t(u16(g + at - 4)) + 1 : 0;
    if (points - lastStart < 2) return false;
    // Steps over the instruction length and the instructions. If that runs past the glyph, the
    // first test in the flag loop catches it, since there are at least two points to read.
    at += 2 + u16(g + at);
    uint64_t xBytes = 0, yBytes = 0;
    for (uint64_t p = 0; p < points;) {
        if (at >= length) return false;
        const unsigned char flag = g[at++];
        uint64_t repeat = 1;
        // Bit 8 says that the next byte holds how many more points share this flag; a 3 there
        // makes the flag cover 4 points.
        if (flag & 8) {
            if (at >= length) return false;
            repeat += g[at++];
        }
        // Bit 2 means a one-byte x. Without it, bit 16 means x is unchanged and takes no bytes,
        // and otherwise x takes two. Bits 4 and 32 do the same for y.
        xBytes += repeat * ((flag & 2) ? 1 : ((flag & 16) ? 0 : 2));
        yBytes += repeat * ((flag & 4) ? 1 : ((flag & 32) ? 0 : 2));
        p += repeat;
    }
    // Spare bytes after the coordinates are accepted, as glyphs may be padded.
    return at + xBytes + yBytes <= length;
}

// Every glyph's outline lies inside its own bytes; compound glyphs name existing glyphs and never
// contain themselves, however deep (the rasteriser follows compounds by recursion).
bool outlinesFit(const Font& f, int numGlyphs, int longOffsets) {
    // An explicit stack replaces recursion, so deeply nested compounds in a file cannot exhaust
    // the call stack. A glyph is in state 1 exactly while it is on that stack.
    std::vector<unsigned char> state(size_t(numGlyphs), 0);  // 0 unseen, 1 being checked, 2 good
    std::vector<std::pair<int, uint64_t>> stack;               // glyph, byte of its next component
    for (int root = 0; root < numGlyphs; ++root) {
        if (state[size_t(root)] == 2) continue;
        // Byte 10 is the first after the glyph header, where a compound's first component record
        // begins.
        stack.assign(1, {root, 10});
        state[size_t(root)] = 1;
        while (!stack.empty()) {
            const int glyph = stack.back().first;
            uint64_t begin, end;
            glyphRange(f, glyph, longOffsets, &begin, &end);
            const uint64_t length = end - begin;
            const unsigned char* g = f.data + f.glyf.offset + begin;
            const int contours = length == 0 ? 0 : int(int16_t(u16(g)));
            if (length != 0 && length < 10) return false;
            if (contours >= 0) {
                if (contours > 0 && !simpleGlyphFits(g, length, contours)) return false;
                state[size_t(glyph)] = 2;
                stack.pop_back();
                continue;
            }
            uint64_t& at = stack.back().second;
            if (at == 0) {  // every component checked
                state[size_t(glyph)] = 2;
                stack.pop_back();
                continue;
            }
            if (at + 4 > length) return false;
            const int flags = u16(g + at), component = u16(g + at + 2);
            // A record is 4 bytes of flags and glyph index, then two offsets of 2 bytes or 1 byte
            // each, then an optional scale of 2, 4 or 8 bytes. Flags 0x23 mean word offsets and
            // more to follow, so a record at byte 10 is followed by one at 18.
            uint64_t next = at + 4 + ((flags & 1) ? 4 : 2);
            if (flags & 8) next += 2;
            else if (flags & 64) next += 4;
            else if (flags & 128) next += 8;
            // Components placed by matching points instead of offsets are not read by the rasteriser.
            if (!(flags & 2) || next > length || component >= numGlyphs) return false;
            // Stored before the push_back below, which may move the stack's storage and leave this
            // reference dangling. Real positions start at 10, so 0 is free to mean that no
            // component is left.
            at = (flags & 32) ? next : 0;  // MORE_COMPONENTS
            if (state[size_t(component)] == 1) return false;  // a glyph inside itself
            // A component in state 2 is not walked again, so a part shared by many glyphs is
            // checked once.
            if (state[size_t(component)] == 0) {
                state[size_t(component)] = 1;
                stack.push_back({component, 10});
            }
        }
    }
    return true;
}

}  // namespace

int fontBytesUsable(const std::vector<unsigned char>& bytes, const char** why) {
    Font f{bytes.data(), bytes.size(), {}, {}, {}, {}, {}, {}, {}, {}};
    // Twelve bytes is the fixed header before the table directory, and enough for the tag
    // comparison below.
    if (f.size < 12) return fail(why, "too short for a font");
    uint64_t start = 0;
    if (std::memcmp(f.data, "ttcf", 4) == 0) {
        if (f.size < 16 || u32(f.data + 8) < 1) return fail(why, "an empty font collection");
        // Only the first font of a collection is used, and the others are not looked at.
        start = u32(f.data + 12);
        if (!inside(f, start, 12)) return fail(why, "a font collection pointing outside the file");
    }
    const uint32_t version = u32(f.data + start);
    if (version != 0x00010000 && version != 0x74727565 /* true */ && version != 0x4F54544F /* OTTO */)
        return fail(why, "not a TrueType or OpenType font");
    const uint64_t tables = u16(f.data + start + 4);
    if (!inside(f, start + 12, 16 * tables)) return fail(why, "a table directory past the end of the file");
    struct Wanted {
        const char* tag;
        Table* table;
    };
    const Wanted wanted[] = {{"cmap", &f.cmap}, {"head", &f.head}, {"hhea", &f.hhea}, {"hmtx", &f.hmtx},
                             {"maxp", &f.maxp}, {"loca", &f.loca}, {"glyf", &f.glyf}, {"CFF ", &f.cff}};
    for (uint64_t t = 0; t < tables; ++t) {
        const unsigned char* record = f.data + start + 12 + 16 * t;
        const uint32_t offset = u32(record + 8), length = u32(record + 12);
        // This applies to every table in the directory, including those not in the wanted list.
        if (!inside(f, offset, length)) return fail(why, "a table past the end of the file");
        // If a tag appears twice, the later record replaces the earlier one.
        for (const Wanted& w : wanted)
            if (std::memcmp(record, w.tag, 4) == 0) *w.table = Table{offset, length, true};
    }
    if (!f.cmap.found || !f.head.found || !f.hhea.found || !f.hmtx.found || !f.maxp.found)
        return fail(why, "a required table is missing");
    // These lengths cover the fields read below, the furthest being at byte 50 of head, 34 of hhea
    // and 4 of maxp, each 2 bytes long.
    if (f.head.length < 54 || f.hhea.length < 36 || f.maxp.length < 6) return fail(why, "a table too short");
    if (f.cff.found) return fail(why, "CFF outlines, which the game does not read");
    if (!f.loca.found || !f.glyf.found) return fail(why, "no glyph outlines");
    const int numGlyphs = u16(f.data + f.maxp.offset + 4);
    const int longOffsets = u16(f.data + f.head.offset + 50);
    const uint64_t metrics = u16(f.data + f.hhea.offset + 34);
    if (numGlyphs < 1 || metrics < 1 || metrics > uint64_t(numGlyphs)) return fail(why, "glyph counts that disagree");
    // Glyphs are scaled by the pixel height over ascent - descent.
    const int ascent = int16_t(u16(f.data + f.hhea.offset + 4)), descent = int16_t(u16(f.data + f.hhea.offset + 6));
    if (ascent - descent <= 0) return fail(why, "no height between ascent and descent");
    // The first metrics entries take 4 bytes and each remaining glyph 2. With 100 glyphs and 90
    // full entries that is 360 + 20 = 380 bytes.
    if (4 * metrics + 2 * (uint64_t(numGlyphs) - metrics) > f.hmtx.length) return fail(why, "glyph metrics too short");
    if (!glyphLocationsFit(f, numGlyphs, longOffsets)) return fail(why, "glyph locations outside the outlines");
    if (!characterMapFits(f, numGlyphs)) return fail(why, "a character map outside its table or its glyphs");
    if (!outlinesFit(f, numGlyphs, longOffsets)) return fail(why, "a glyph outline outside its bytes");
    return 1;
}

}  // namespace e3d
