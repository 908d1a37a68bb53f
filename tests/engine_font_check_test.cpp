// The check that stands between a font file and the rasteriser: the installed faces and the
// smallest drawable font pass; empty, cut short, damaged and foreign files are refused.
#include <gtest/gtest.h>

#include "engine/core/truetype.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/font_check.h"

namespace {

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

uint32_t u32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
void put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = static_cast<unsigned char>(v >> (24 - 8 * i));
}
// Byte offset of a table's directory record, or 0.
size_t recordOf(const std::vector<unsigned char>& b, const char* tag) {
    const size_t tables = size_t(b[4]) << 8 | b[5];
    for (size_t t = 0; t < tables; ++t)
        if (std::memcmp(&b[12 + 16 * t], tag, 4) == 0) return 12 + 16 * t;
    return 0;
}

const std::string MINIMAL = std::string(ZK_SOURCE_DIR) + "/fuzz/corpus/font/minimal.ttf";

TEST(FontCheck, DrawableFontsPass) {
    const std::vector<unsigned char> minimal = readBytes(MINIMAL);
    ASSERT_FALSE(minimal.empty()) << MINIMAL;
    EXPECT_EQ(e3d::fontBytesUsable(minimal), 1);
    // What passes, stb_truetype opens and draws.
    std::vector<unsigned char> padded = minimal;
    padded.resize(padded.size() + e3d::FONT_TAIL_PADDING, 0);
    stbtt_fontinfo info{};
    ASSERT_NE(stbtt_InitFont(&info, padded.data(), 0), 0);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&info, 'A', 0.1f, 0.1f, &x0, &y0, &x1, &y1);
    EXPECT_EQ(x1 - x0, 40);
    EXPECT_EQ(y1 - y0, 70);
    for (const char* installed : {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                  "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"}) {
        const std::vector<unsigned char> face = readBytes(installed);
        if (face.empty()) continue;  // the game falls back to other faces where these are missing
        const char* why = "";
        EXPECT_EQ(e3d::fontBytesUsable(face, &why), 1) << installed << ": " << why;
    }
}

TEST(FontCheck, DamagedFilesAreRefused) {
    const std::vector<unsigned char> good = readBytes(MINIMAL);
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"five bytes", {0, 1, 0, 0, 0}});
    cases.push_back({"header only", std::vector<unsigned char>(good.begin(), good.begin() + 12)});
    cases.push_back({"cut in half", std::vector<unsigned char>(good.begin(), good.begin() + long(good.size() / 2))});
    cases.push_back({"cut by four bytes", std::vector<unsigned char>(good.begin(), good.end() - 4)});
    std::vector<unsigned char> text(400, 'x');
    cases.push_back({"text", text});
    std::vector<unsigned char> b = good;
    b[5] = 200;  // more tables than the file holds
    cases.push_back({"table count", b});
    b = good;
    put32(b, recordOf(b, "glyf") + 8, 0x7FFFFFF0);  // glyph outlines far past the end
    cases.push_back({"glyf offset", b});
    b = good;
    put32(b, recordOf(b, "cmap") + 12, u32(b, recordOf(b, "cmap") + 12) + 1000);  // cmap longer than the file
    cases.push_back({"cmap length", b});
    b = good;
    b[u32(b, recordOf(b, "loca") + 8) + 5] = 200;  // the last glyph ends past glyf
    cases.push_back({"loca past glyf", b});
    b = good;
    std::memcpy(&b[recordOf(b, "maxp")], "xxxx", 4);  // no maxp table
    cases.push_back({"missing maxp", b});
    b = good;
    std::memcpy(&b[0], "ttcf", 4);  // a collection header pointing nowhere
    cases.push_back({"bad collection", b});
    for (const Case& c : cases) {
        const char* why = nullptr;
        EXPECT_EQ(e3d::fontBytesUsable(c.bytes, &why), 0) << c.what;
        EXPECT_NE(why, nullptr) << c.what;
    }
}

}  // namespace
