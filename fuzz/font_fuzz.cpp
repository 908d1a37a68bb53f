// Fuzz target: any bytes as a font file. The check the text code runs before handing a file to
// stb_truetype must refuse every file the rasteriser cannot read safely; a file it accepts is
// opened and a few glyphs of the game's text are measured and drawn, as the text code does.
#include "engine/core/truetype.h"

#include <cstdint>
#include <vector>

#include "engine/core/font_check.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    if (!e3d::fontBytesUsable(bytes)) return 0;
    bytes.resize(bytes.size() + e3d::FONT_TAIL_PADDING, 0);
    stbtt_fontinfo info{};
    if (!stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&info, 24.0f);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const int codepoints[] = {'A', 'g', '0', ' ', 0x3042 /* あ */, 0x30EC /* レ */, 0x4E00 /* 一 */, 0xFF5E};
    for (int cp : codepoints) {
        int advance, bearing, x0, y0, x1, y1;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        stbtt_GetCodepointBitmapBox(&info, cp, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0 || w > 256 || h > 256) continue;
        std::vector<unsigned char> bitmap(size_t(w) * size_t(h));
        stbtt_MakeCodepointBitmap(&info, bitmap.data(), w, h, w, scale, scale, cp);
    }
    return 0;
}
