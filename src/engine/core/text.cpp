// Fonts and text: IPA Gothic rasterised with stb_truetype into glyph atlases on demand.
#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/engine_core.h"
#include "engine/core/frame_record.h"
#include "engine/gl/gl_renderer.h"
#include "engine/core/text_internal.h"

namespace e3d {

namespace {

constexpr int DEFAULT_TEXT_HEIGHT = 18;  // E3DDrawText's own face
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
            std::ifstream in(paths[p], std::ios::binary);
            if (!in) continue;
            files[i].data.assign(std::istreambuf_iterator<char>(in), {});
            files[i].ok = stbtt_InitFont(&files[i].info, files[i].data.data(),
                                         stbtt_GetFontOffsetForIndex(files[i].data.data(), 0)) != 0;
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

struct FontObject {
    int height = 16, width = 0, weight = 400;
    bool italic = false, underline = false, strikeout = false, proportional = false;
};

HandleTable<FontObject>& fonts() {
    static HandleTable<FontObject> t;
    return t;
}

struct PendingText {
    FontObject font;
    float x, y, scale;
    E3DColor4UC colour;
    std::u32string text;
};
std::vector<PendingText> g_pending;
// Text buffers of drawn pending texts, kept with their capacity for the next frames' texts.
std::vector<std::u32string> g_spareText;
std::string g_utf8Scratch;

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

void emitText(const PendingText& t) {
    if (core().headless) return;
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

int drawText(int fontHandle, const FontObject& f, E3DVec2 pos, float scale, const char* text, E3DColor4UC colour) {
    PendingText t{f, pos.x, pos.y, scale, colour, {}};
    if (!g_spareText.empty()) {
        t.text = std::move(g_spareText.back());
        g_spareText.pop_back();
    }
    decodeCp932Into(text, t.text);
    E3DDrawnText rec{};
    rec.scene = activeScene();
    rec.font = fontHandle;
    rec.x = pos.x;
    rec.y = pos.y;
    rec.scale = scale;
    rec.colour = colour;
    utf32ToUtf8Into(t.text, g_utf8Scratch);
    assignRecycled(rec.text, g_utf8Scratch);
    frameRecordCurrent().texts.push_back(std::move(rec));
    if (!core().headless && core().inSpriteBatch) {
        g_pending.push_back(std::move(t));
        return 0;
    }
    if (!core().headless) emitText(t);
    g_spareText.push_back(std::move(t.text));
    return 0;
}

}  // namespace

void flushPendingText() {
    for (auto& t : g_pending) {
        emitText(t);
        g_spareText.push_back(std::move(t.text));
    }
    g_pending.clear();
}

void textShutdown() {
    for (auto& [key, c] : g_caches)
        if (c.atlas) glFreeTexture(c.atlas);
    g_caches.clear();
    g_pending.clear();
}

}  // namespace e3d

using namespace e3d;

int E3DCreateFont(int height, int width, int weight, int italic, int underline, int strikeout,
                  const char* face, int* font) {
    if (!font || !core().initialised) return 1;
    if (height <= 0 || height > 400 || width < 0 || width > 400) return 1;
    int h = fonts().create();
    FontObject* f = fonts().get(h);
    f->height = height;
    f->width = width;
    f->weight = weight;
    f->italic = italic != 0;
    f->underline = underline != 0;
    f->strikeout = strikeout != 0;
    // "MS Pゴシック" and the like: the proportional face.
    f->proportional = face && std::strncmp(face, "MS P", 4) == 0;
    *font = h;
    return 0;
}

int E3DDestroyFont(int font) { return fonts().destroy(font) ? 0 : 1; }

int E3DDrawTextByFontID(int scene, int font, E3DVec2 pos, const char* text, E3DColor4UC colour, int) {
    if (!core().initialised || !text) return 1;
    FontObject* f = fonts().get(font);
    if (!f) return 1;
    if (scene != core().swapChain && scene != core().currentScene) return 1;
    return drawText(font, *f, pos, 1.0f, text, colour);
}

int E3DDrawText(E3DVec2 pos, float scale, E3DColor4UC colour, const char* text) {
    if (!core().initialised || !text || !(scale > 0) || scale > 20) return 1;
    FontObject f;
    f.height = DEFAULT_TEXT_HEIGHT;
    f.weight = 400;
    return drawText(0, f, pos, scale, text, colour);
}

// Glyph atlases are GL textures: release them before the context goes.
static const int g_textHookRegistered = (e3d::addShutdownHook(e3d::textShutdown), 0);
