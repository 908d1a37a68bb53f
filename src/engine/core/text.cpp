// Fonts and text: the font calls, the text record of a frame and the text held for a sprite batch;
// the glyphs are the device's (gl/gl_text.cpp).
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine_core.h"
#include "engine/core/frame_record.h"
#include "engine/core/render_device.h"
#include "engine/core/text_internal.h"

namespace e3d {

namespace {

constexpr int DEFAULT_TEXT_HEIGHT = 18;  // E3DDrawText's own face
using FontObject = FontStyle;

HandleTable<FontObject>& fonts() {
    static HandleTable<FontObject> t;
    return t;
}

// Text drawn while a sprite batch is open waits here for the batch, so that it lands over the
// batch's sprites.
std::vector<TextRun> g_pending;
// Text buffers of drawn pending texts, kept with their capacity for the next frames' texts.
std::vector<std::u32string> g_spareText;
std::string g_utf8Scratch;

int drawText(int fontHandle, const FontObject& f, E3DVec2 pos, float scale, const char* text, E3DColor4UC colour) {
    TextRun t{f, pos.x, pos.y, scale, colour, {}};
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
    if (core().inSpriteBatch) {
        g_pending.push_back(std::move(t));
        return 0;
    }
    renderer().drawText(t);
    g_spareText.push_back(std::move(t.text));
    return 0;
}

}  // namespace

void flushPendingText() {
    for (auto& t : g_pending) {
        renderer().drawText(t);
        g_spareText.push_back(std::move(t.text));
    }
    g_pending.clear();
}

void textShutdown() { g_pending.clear(); }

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
    profileMark("text");
    return drawText(font, *f, pos, 1.0f, text, colour);
}

int E3DDrawText(E3DVec2 pos, float scale, E3DColor4UC colour, const char* text) {
    if (!core().initialised || !text || !(scale > 0) || scale > 20) return 1;
    profileMark("text");
    FontObject f;
    f.height = DEFAULT_TEXT_HEIGHT;
    f.weight = 400;
    return drawText(0, f, pos, scale, text, colour);
}

// Text held for a batch goes with the engine.
static const int g_textHookRegistered = (e3d::addShutdownHook(e3d::textShutdown), 0);
