// Sprites, render targets and the 2D pass.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

#include "engine/core/engine_core.h"
#include "engine/core/frame_record.h"
#include "engine/gl/gl_renderer.h"
#include "engine/core/text_internal.h"

namespace e3d {

namespace {

bool decodePicture(unsigned char* data, int w, int h, std::vector<uint8_t>& rgba) {
    if (!data) return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        stbi_image_free(data);
        return false;
    }
    rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace

bool loadPicture(const std::string& path, std::vector<uint8_t>& rgba, int& w, int& h) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    return decodePicture(data, w, h, rgba);
}

namespace {

struct PendingSprite {
    E3DDrawnSprite drawn;
    int order;
};
std::vector<PendingSprite> g_batch;

// Emits the part of a sprite from texel rectangle (tx0, ty0)-(tx1, ty1) of its picture as a quad
// into the bound scene.
void emitPart(const E3DDrawnSprite& d, const Texture& tex, float tx0, float ty0, float tx1, float ty1) {
    const float lx[4] = {tx0 * d.scaleX, tx1 * d.scaleX, tx1 * d.scaleX, tx0 * d.scaleX};
    const float ly[4] = {ty0 * d.scaleY, ty0 * d.scaleY, ty1 * d.scaleY, ty1 * d.scaleY};
    Quad2D q{};
    const float rad = d.rotDegrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    for (int i = 0; i < 4; ++i) {
        float px = lx[i] - d.rotCenter.x, py = ly[i] - d.rotCenter.y;
        q.x[i] = d.x + d.rotCenter.x + px * cs - py * sn;
        q.y[i] = d.y + d.rotCenter.y + px * sn + py * cs;
    }
    const float w = float(tex.width), h = float(tex.height);
    q.u0 = tx0 / w;
    q.u1 = tx1 / w;
    q.v0 = tex.flipV ? 1.0f - ty0 / h : ty0 / h;
    q.v1 = tex.flipV ? 1.0f - ty1 / h : ty1 / h;
    q.r = d.colour.r;
    q.g = d.colour.g;
    q.b = d.colour.b;
    q.a = d.colour.a;
    q.tex = tex.glTexture;
    q.alphaOnly = false;
    q.opaque = !tex.hasAlpha && d.colour.a == 255;
    glDrawQuad(q);
}

// A render target shown whole, unscaled and opaque over the whole of a scene of its size is
// copied instead of drawn: the same pixels, without shading each one.
bool copiesTarget(const E3DDrawnSprite& d, const Texture& tex) {
    if (!tex.ownedByTarget || tex.hasAlpha || d.colour.a != 255 || d.colour.r != 255 || d.colour.g != 255 ||
        d.colour.b != 255 || d.scaleX != 1.0f || d.scaleY != 1.0f || d.rotDegrees != 0.0f || d.x != 0.0f || d.y != 0.0f)
        return false;
    const Scene* dst = scenes().get(d.scene);
    if (!dst || dst->width != tex.width || dst->height != tex.height) return false;
    const Scene* src = nullptr;
    scenes().forEach([&](int, Scene& s) {
        if (textures().get(s.texture) == &tex) src = &s;
    });
    return src && src != dst && glCopyScene(*src, *dst);
}

// Emits one sprite into the bound scene: a large picture with clear parts as the runs of its
// blocks that show something (when it is not shrunk, so no block's pixels sample a left-out one),
// others as one quad.
void emitSprite(const E3DDrawnSprite& d) {
    Texture* tex = textures().get(d.texture);
    if (!tex || !tex->glTexture) return;
    glZandNTouched(tex->glTexture);
    if (copiesTarget(d, *tex)) return;
    const float w = float(tex->width), h = float(tex->height);
    if (tex->tileShown.empty() || d.scaleX < 1.0f || d.scaleY < 1.0f) {
        emitPart(d, *tex, 0, 0, w, h);
        return;
    }
    const int T = Texture::TILE;
    for (int by = 0; by < tex->tilesY; ++by) {
        const uint8_t* row = tex->tileShown.data() + size_t(by) * size_t(tex->tilesX);
        for (int bx = 0; bx < tex->tilesX;) {
            if (!row[bx]) {
                ++bx;
                continue;
            }
            int end = bx + 1;
            while (end < tex->tilesX && row[end]) ++end;
            emitPart(d, *tex, float(bx * T), float(by * T), std::min(w, float(end * T)), std::min(h, float((by + 1) * T)));
            bx = end;
        }
    }
}

// Pictures loaded for sprites, shared by every sprite that shows the same file in the same way:
// a race loads one placeholder picture for each of dozens of sprites (two per car) and then shows
// a render target in them instead, and software GL keeps every texture in main memory. The key
// holds a hash of the file's bytes, so a file written anew is decoded anew.
struct SharedPicture {
    int texture = 0;
    int users = 0;
};

std::map<std::string, SharedPicture>& sharedPictures() {
    static std::map<std::string, SharedPicture> m;
    return m;
}

bool readBytes(const char* path, std::vector<unsigned char>& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    out.clear();
    unsigned char buf[65536];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

std::string pictureKey(const char* path, const std::vector<unsigned char>& bytes, int transparent,
                       const E3DColor4UC* colorKey) {
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    char buf[96];
    const bool keyed = transparent && colorKey;
    std::snprintf(buf, sizeof buf, "|%zu|%016llx|%d|%d,%d,%d", bytes.size(), h, keyed ? 1 : 0, keyed ? colorKey->r : 0,
                  keyed ? colorKey->g : 0, keyed ? colorKey->b : 0);
    return path + std::string(buf);
}

// Handles are reused after E3DBye: nothing shared survives it.
struct Registration {
    Registration() {
        addShutdownHook([] { sharedPictures().clear(); });
    }
} registration;

}  // namespace
}  // namespace e3d

using namespace e3d;

int E3DCreateSprite(const char* path, int transparent, const E3DColor4UC* colorKey, int* sprite) {
    if (!path || !sprite || !core().initialised) return 1;
    std::vector<unsigned char> bytes;
    if (!readBytes(path, bytes) || bytes.size() > size_t(INT32_MAX)) {
        std::fprintf(stderr, "E3DCreateSprite: cannot read %s\n", path);
        return 1;
    }
    const std::string key = pictureKey(path, bytes, transparent, colorKey);
    auto shared = sharedPictures().find(key);
    int th = shared != sharedPictures().end() && textures().get(shared->second.texture) ? shared->second.texture : 0;
    if (th) {
        shared->second.users += 1;
    } else {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0, channels = 0;
        unsigned char* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
        if (!decodePicture(data, w, h, rgba)) {
            std::fprintf(stderr, "E3DCreateSprite: cannot read %s\n", path);
            return 1;
        }
        if (transparent && colorKey) {
            for (size_t i = 0; i + 3 < rgba.size(); i += 4)
                if (rgba[i] == colorKey->r && rgba[i + 1] == colorKey->g && rgba[i + 2] == colorKey->b) rgba[i + 3] = 0;
        }
        th = createPictureTexture(w, h, rgba, path);
        Texture* t = textures().get(th);
        if (!core().headless) {
            t->glTexture = glMakeTexture(w, h, rgba.data());
            if (!t->glTexture) {
                textures().destroy(th);
                return 1;
            }
        }
        sharedPictures()[key] = {th, 1};
    }
    int sh = sprites().create();
    Sprite* s = sprites().get(sh);
    s->texture = th;
    s->ownTexture = th;
    s->path = path;
    s->pictureKey = key;
    *sprite = sh;
    return 0;
}

int E3DDestroySprite(int sprite) {
    Sprite* s = sprites().get(sprite);
    if (!s) return 1;
    auto shared = s->pictureKey.empty() ? sharedPictures().end() : sharedPictures().find(s->pictureKey);
    if (shared != sharedPictures().end() && shared->second.texture == s->ownTexture && --shared->second.users > 0) {
        sprites().destroy(sprite);  // others still show the picture
        return 0;
    }
    if (shared != sharedPictures().end() && shared->second.texture == s->ownTexture) sharedPictures().erase(shared);
    if (s->ownTexture) {
        Texture* t = textures().get(s->ownTexture);
        if (t && t->glTexture) glFreeTexture(t->glTexture);
        textures().destroy(s->ownTexture);
    }
    sprites().destroy(sprite);
    return 0;
}

int E3DBeginSprite() {
    if (!core().initialised) return 1;
    if (core().inSpriteBatch) E3DEndSprite();
    core().inSpriteBatch = true;
    g_batch.clear();
    return 0;
}

int E3DEndSprite() {
    Core& c = core();
    if (!c.initialised) return 1;
    if (!c.inSpriteBatch) return 0;
    c.inSpriteBatch = false;
    // Back to front by depth; equal depths keep call order.
    // (std::sort on depth then call order: the same order as a stable sort, without its buffer.)
    // A depth that is not a number sorts as 0 so the order stays a strict one.
    auto depth = [](const PendingSprite& p) { return std::isnan(p.drawn.z) ? 0.0f : p.drawn.z; };
    std::sort(g_batch.begin(), g_batch.end(), [&](const PendingSprite& a, const PendingSprite& b) {
        const float za = depth(a), zb = depth(b);
        return za != zb ? za > zb : a.order < b.order;
    });
    E3DFrameRecord& rec = frameRecordCurrent();
    for (auto& p : g_batch) {
        if (!c.headless) emitSprite(p.drawn);
        rec.sprites.push_back(std::move(p.drawn));
    }
    g_batch.clear();
    // Text drawn while the batch was open goes over the sprites.
    flushPendingText();
    return 0;
}

int E3DRenderSprite(int sprite, float scaleX, float scaleY, E3DVec3 pos) {
    Core& c = core();
    if (!c.initialised) return 1;
    Sprite* s = sprites().get(sprite);
    if (!s || !textures().get(s->texture)) return 1;
    E3DDrawnSprite d{};
    d.scene = activeScene();
    d.sprite = sprite;
    assignRecycled(d.picture, s->path);
    d.texture = s->texture;
    d.x = pos.x;
    d.y = pos.y;
    d.z = pos.z;
    d.scaleX = scaleX;
    d.scaleY = scaleY;
    d.colour = s->colour;
    d.rotCenter = s->rotCenter;
    d.rotDegrees = s->rotDegrees;
    if (c.inSpriteBatch) {
        g_batch.push_back({std::move(d), int(g_batch.size())});
    } else {
        if (!c.headless) emitSprite(d);
        frameRecordCurrent().sprites.push_back(std::move(d));
    }
    return 0;
}

int E3DSetSpriteARGB(int sprite, E3DColor4UC colour) {
    Sprite* s = sprites().get(sprite);
    if (!s) return 1;
    s->colour = colour;
    return 0;
}

int E3DSetSpriteRotation(int sprite, E3DVec2 center, float degrees) {
    Sprite* s = sprites().get(sprite);
    if (!s || !std::isfinite(degrees)) return 1;
    s->rotCenter = center;
    s->rotDegrees = degrees;
    return 0;
}

int E3DGetSpriteSize(int sprite, int* width, int* height) {
    Sprite* s = sprites().get(sprite);
    if (!s || !width || !height) return 1;
    Texture* t = textures().get(s->texture);
    if (!t) return 1;
    *width = t->width;
    *height = t->height;
    return 0;
}

int E3DCreateRenderTargetTexture(E3DVec2i size, int format, int* scene, int* texture, int* status,
                                 int useDepth) {
    if (!scene || !texture || !core().initialised) return 1;
    if (status) *status = 0;
    if (size.x <= 0 || size.y <= 0 || size.x > 8192 || size.y > 8192) return 1;
    if (format != 21 && format != 22 && format != 113 && format != 114) return 1;
    int sh = scenes().create();
    int th = textures().create();
    Scene* s = scenes().get(sh);
    Texture* t = textures().get(th);
    s->width = size.x;
    s->height = size.y;
    s->format = format;
    s->useDepth = useDepth != 0;
    s->texture = th;
    t->width = size.x;
    t->height = size.y;
    t->ownedByTarget = true;
    t->flipV = true;
    t->hasAlpha = format != 22;
    t->name = "<render target>";
    if (!core().headless && !glMakeTarget(*s, *t)) {
        scenes().destroy(sh);
        textures().destroy(th);
        return 1;
    }
    *scene = sh;
    *texture = th;
    if (status) *status = 1;
    return 0;
}

int E3DDestroyRenderTargetTexture(int scene, int texture) {
    Scene* s = scenes().get(scene);
    if (!s || s->isScreen || s->texture != texture) return 1;
    glFreeTarget(*s);
    if (core().currentScene == scene) core().currentScene = 0;
    // Sprites still showing the texture fall back to their own picture.
    sprites().forEach([texture](int, Sprite& sp) {
        if (sp.texture == texture) sp.texture = sp.ownTexture;
    });
    textureDestroyed(texture);
    textures().destroy(texture);
    scenes().destroy(scene);
    return 0;
}

int E3DSetTextureToDispObj(int objectKind, int sprite, int texture) {
    if (objectKind != -2) return 1;
    Sprite* s = sprites().get(sprite);
    if (!s || !textures().get(texture)) return 1;
    s->texture = texture;
    return 0;
}
