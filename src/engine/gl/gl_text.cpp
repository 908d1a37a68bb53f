// Text on OpenGL: IPA Gothic rasterised with stb_truetype into glyph atlases on demand, each
// glyph drawn as a quad of the 2D pass.
#include "engine/core/truetype.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/font_check.h"
#include "engine/core/render_device.h"
#include "engine/gl/gl_renderer.h"
#include "engine/platform.h"

namespace e3d {

namespace {

constexpr int ATLAS_SIZE = 1024;

struct FontFile {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
};

// Fixed-pitch and proportional IPA Gothic, looked up in the usual font folders.
FontFile& fontFile(bool proportional) {
    static FontFile files[2];
    static bool tried[2] = {false, false};
    int i = proportional ? 1 : 0;
    if (!tried[i]) {
        tried[i] = true;
        const char* fixedPaths[] = {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
                                    "/usr/share/fonts/truetype/ipafont/ipag.ttf",
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};
        const char* propPaths[] = {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
                                   "/usr/share/fonts/truetype/ipafont/ipagp.ttf",
                                   "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
        const char** paths = proportional ? propPaths : fixedPaths;
        for (int p = 0; p < 4 && !files[i].ok; ++p) {
            if (!platformReadableAsFile(paths[p])) continue;
            std::ifstream in(paths[p], std::ios::binary);
            if (!in) continue;
            files[i].data.assign(std::istreambuf_iterator<char>(in), {});
            // A damaged or empty file is passed over for the next face rather than handed to the
            // rasteriser, which trusts every offset in it.
            const char* why = "";
            if (!fontBytesUsable(files[i].data, &why)) {
                std::fprintf(stderr, "text: %s is not a usable font (%s); trying the next face\n", paths[p], why);
                continue;
            }
            files[i].data.resize(files[i].data.size() + FONT_TAIL_PADDING, 0);
            files[i].ok = stbtt_InitFont(&files[i].info, files[i].data.data(),
                                         stbtt_GetFontOffsetForIndex(files[i].data.data(), 0)) != 0;
            if (!files[i].ok) std::fprintf(stderr, "text: %s could not be read as a font; trying the next face\n", paths[p]);
        }
        if (!files[i].ok) std::fprintf(stderr, "text: no Japanese gothic font found; text is not drawn\n");
    }
    return files[i];
}

struct Glyph {
    int atlasX = 0, atlasY = 0, w = 0, h = 0;
    int offX = 0, offY = 0;  // from the pen position on the baseline to the bitmap's top-left
    float advance = 0;
};

// One rasterised size of one face.
struct GlyphCache {
    bool proportional = false;
    int pixelHeight = 0;
    bool bold = false;
    float scale = 0;
    int ascent = 0;
    unsigned atlas = 0;
    int penX = 2, penY = 2, rowH = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
};

std::map<std::tuple<bool, int, bool>, GlyphCache> g_caches;

GlyphCache* cacheFor(bool proportional, int pixelHeight, bool bold) {
    FontFile& ff = fontFile(proportional);
    if (!ff.ok || pixelHeight < 1 || pixelHeight > 400) return nullptr;
    auto key = std::make_tuple(proportional, pixelHeight, bold);
    auto it = g_caches.find(key);
    if (it != g_caches.end()) return &it->second;
    GlyphCache& c = g_caches[key];
    c.proportional = proportional;
    c.pixelHeight = pixelHeight;
    c.bold = bold;
    c.scale = stbtt_ScaleForPixelHeight(&ff.info, float(pixelHeight));
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&ff.info, &asc, &desc, &gap);
    c.ascent = int(std::lround(asc * c.scale));
    c.atlas = glMakeAlphaTexture(ATLAS_SIZE, ATLAS_SIZE);
    // A solid block at the atlas's corner draws underlines and strike-outs.
    std::vector<uint8_t> solid(4 * 4, 255);
    glUpdateAlphaTexture(c.atlas, 0, 0, 2, 2, solid.data());
    return &c;
}

const Glyph* glyphFor(GlyphCache& c, char32_t cp) {
    auto it = c.glyphs.find(cp);
    if (it != c.glyphs.end()) return &it->second;
    FontFile& ff = fontFile(c.proportional);
    Glyph g;
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&ff.info, int(cp), &adv, &lsb);
    g.advance = adv * c.scale;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&ff.info, int(cp), c.scale, c.scale, &x0, &y0, &x1, &y1);
    const int embolden = c.bold ? std::max(1, c.pixelHeight / 24) : 0;
    g.w = x1 - x0 + embolden;
    g.h = y1 - y0;
    g.offX = x0;
    g.offY = y0;
    if (g.w > 0 && g.h > 0 && g.w < ATLAS_SIZE && g.h < ATLAS_SIZE) {
        if (c.penX + g.w + 1 > ATLAS_SIZE) {
            c.penX = 2;
            c.penY += c.rowH + 1;
            c.rowH = 0;
        }
        if (c.penY + g.h + 1 > ATLAS_SIZE) {
            // The atlas is full: start it again; glyphs already drawn this frame stay valid
            // until the next flush, which happens before any new glyph overwrites them.
            glFlush2D();
            c.glyphs.clear();
            c.penX = 4;
            c.penY = 4;
            c.rowH = 0;
        }
        std::vector<uint8_t> bmp(size_t(g.w) * size_t(g.h), 0);
        stbtt_MakeCodepointBitmap(&ff.info, bmp.data() + 0, g.w - embolden, g.h, g.w, c.scale, c.scale,
                                  int(cp));
        if (embolden) {
            // Bold: widen each stroke by smearing coverage to the right.
            for (int y = 0; y < g.h; ++y) {
                uint8_t* row = bmp.data() + size_t(y) * size_t(g.w);
                for (int x = g.w - 1; x >= 1; --x)
                    for (int k = 1; k <= embolden && x - k >= 0; ++k) row[x] = std::max(row[x], row[x - k]);
            }
        }
        g.atlasX = c.penX;
        g.atlasY = c.penY;
        glUpdateAlphaTexture(c.atlas, g.atlasX, g.atlasY, g.w, g.h, bmp.data());
        c.penX += g.w + 1;
        c.rowH = std::max(c.rowH, g.h);
    } else {
        g.w = g.h = 0;
    }
    return &c.glyphs.emplace(cp, g).first->second;
}

// One quad of the glyph atlas in the text's colour. The corners run top-left, top-right,
// bottom-right, bottom-left; the atlas holds coverage only.
void drawAtlasQuad(const float (&x)[4], const float (&y)[4], float u0, float v0, float u1, float v1,
                   E3DColor4UC colour, unsigned atlas) {
    Quad2D q{};
    for (int i = 0; i < 4; ++i) {
        q.x[i] = x[i];
        q.y[i] = y[i];
    }
    q.u0 = u0;
    q.v0 = v0;
    q.u1 = u1;
    q.v1 = v1;
    q.r = colour.r;
    q.g = colour.g;
    q.b = colour.b;
    q.a = colour.a;
    q.tex = atlas;
    q.alphaOnly = true;
    glDrawQuad(q);
}

}  // namespace

void glDrawTextRun(const TextRun& t) {
    const int px = std::max(1, int(std::lround(t.font.height * t.scale)));
    GlyphCache* c = cacheFor(t.font.proportional, px, t.font.weight >= 700);
    if (!c) return;
    const float xStretch = t.font.width > 0 ? float(t.font.width) / (t.font.height * 0.5f) : 1.0f;
    const float shear = t.font.italic ? 0.2f : 0.0f;
    float pen = t.x;
    const float baseline = t.y + float(c->ascent);
    for (char32_t cp : t.text) {
        if (cp == '\n') continue;
        const Glyph* g = glyphFor(*c, cp);
        if (g->w > 0) {
            float gx = pen + g->offX * xStretch, gy = baseline + g->offY;
            float gw = g->w * xStretch, gh = float(g->h);
            float top = gy, bottom = gy + gh;
            const float x[4] = {gx + shear * (baseline - top), gx + gw + shear * (baseline - top),
                                gx + gw + shear * (baseline - bottom), gx + shear * (baseline - bottom)};
            const float y[4] = {top, top, bottom, bottom};
            drawAtlasQuad(x, y, float(g->atlasX) / ATLAS_SIZE, float(g->atlasY) / ATLAS_SIZE,
                          float(g->atlasX + g->w) / ATLAS_SIZE, float(g->atlasY + g->h) / ATLAS_SIZE, t.colour, c->atlas);
        }
        pen += g->advance * xStretch;
    }
    // Underline and strike-out: a bar from the text's start to the pen, drawn with the atlas's
    // solid corner.
    auto line = [&](float y, float thickness) {
        const float x[4] = {t.x, pen, pen, t.x};
        const float ys[4] = {y, y, y + thickness, y + thickness};
        drawAtlasQuad(x, ys, 0.5f / ATLAS_SIZE, 0.5f / ATLAS_SIZE, 1.5f / ATLAS_SIZE, 1.5f / ATLAS_SIZE, t.colour, c->atlas);
    };
    const float thick = std::max(1.0f, px / 16.0f);
    if (t.font.underline) line(baseline + thick, thick);
    if (t.font.strikeout) line(baseline - c->ascent * 0.35f, thick);
}

namespace {

void textAtlasesShutdown() {
    for (auto& [key, c] : g_caches)
        if (c.atlas) glFreeTexture(c.atlas);
    g_caches.clear();
}

}  // namespace

// Glyph atlases are GL textures: release them before the context goes.
static const int g_glTextHookRegistered = (addShutdownHook(textAtlasesShutdown), 0);

}  // namespace e3d
