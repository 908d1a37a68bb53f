// Sprites, render targets and the 2D pass.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

#include <malloc.h>

#include "engine/core/engine_core.h"
#include "engine/core/frame_record.h"
#include "engine/core/render_device.h"
#include "engine/core/text_internal.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"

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
    if (!platformReadableAsFile(path.c_str())) return false;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    return decodePicture(data, w, h, rgba);
}

namespace {

struct PendingSprite {
    E3DDrawnSprite drawn;
    int order;
};
std::vector<PendingSprite> g_batch;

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
    if (!platformReadableAsFile(path)) return false;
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

// A file's picture as a sprite shows it: decoded to RGBA, the colour key made transparent.
bool decodeFilePicture(const std::vector<unsigned char>& bytes, bool keyed, const uint8_t key[3],
                       std::vector<uint8_t>& rgba, int& w, int& h) {
    int channels = 0;
    unsigned char* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!decodePicture(data, w, h, rgba)) return false;
    if (keyed)
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i] == key[0] && rgba[i + 1] == key[1] && rgba[i + 2] == key[2]) rgba[i + 3] = 0;
    return true;
}

// A picture not shown for this many frames lets go of its device texture: software GL keeps every
// texture in main memory, and the menus' pictures are not shown during a race.
constexpr long IDLE_FRAMES = 300;

// Whether a PNG file's chunks are whole: each inside the file with its checksum right, from the
// header chunk to the end chunk. A sprite's pixels are decoded only when it is first shown, so
// this is how a damaged or cut-off picture is still refused when the sprite is made. A file of
// another kind passes (its header has been read).
bool pngChunksWhole(const std::vector<unsigned char>& b) {
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, b.begin())) return true;
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    auto be32 = [&](size_t at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
    };
    size_t at = 8;
    bool first = true;
    while (at + 12 <= b.size()) {
        const size_t length = be32(at);
        if (length > b.size() - at - 12) return false;
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t i = at + 4; i < at + 8 + length; ++i) crc = table[(crc ^ b[i]) & 0xFF] ^ (crc >> 8);
        if ((crc ^ 0xFFFFFFFFu) != be32(at + 8 + length)) return false;
        const bool header = std::equal(b.begin() + long(at + 4), b.begin() + long(at + 8), "IHDR");
        if (first != header) return false;
        if (std::equal(b.begin() + long(at + 4), b.begin() + long(at + 8), "IEND")) return true;
        first = false;
        at += 12 + length;
    }
    return false;
}

// Makes the device texture of a picture not made yet or released, from its file. The file must
// still hold the picture E3DCreateSprite read (the same bytes); otherwise the sprite shows
// nothing and the call fails, with a message the first time.
bool reloadPicture(Texture& t) {
    std::vector<unsigned char> bytes;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    const E3DColor4UC key{255, t.colourKey[0], t.colourKey[1], t.colourKey[2]};
    const bool same = readBytes(t.name.c_str(), bytes) && bytes.size() <= size_t(INT32_MAX) &&
                      pictureKey(t.name.c_str(), bytes, t.colourKeyed ? 1 : 0, t.colourKeyed ? &key : nullptr) == t.fileKey;
    if (!same || !decodeFilePicture(bytes, t.colourKeyed, t.colourKey, rgba, w, h) || w != t.width || h != t.height ||
        !renderer().makeTexture(t, rgba.data())) {
        if (!t.reloadFailed)
            std::fprintf(stderr, "E3DRenderSprite: %s cannot be decoded, or has changed since its sprite was made\n",
                         t.name.c_str());
        t.reloadFailed = true;
        return false;
    }
    notePictureAlpha(t, rgba);
    t.released = false;
    return true;
}

// Handles are reused after E3DBye: nothing shared survives it.
struct Registration {
    Registration() {
        addShutdownHook([] { sharedPictures().clear(); });
    }
} registration;

}  // namespace

void releaseIdlePictures() {
    const long now = E3DPresentCount();
    if (now % 60 != 0) return;  // looked over once a second
    bool any = false;
    for (auto& [key, shared] : sharedPictures()) {
        Texture* t = textures().get(shared.texture);
        if (!t || !t->fromFile || t->released || now - t->lastShown <= IDLE_FRAMES) continue;
        if (t->glTexture) renderer().freeTexture(t->glTexture);
        t->glTexture = 0;
        t->released = true;
        any = true;
    }
    // The driver's texture memory goes back to the system rather than staying in the heap.
    if (any) malloc_trim(0);
}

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
        // Only the picture's size is read now; its pixels are decoded when it is first shown
        // (reloadPicture): the game loads most of its pictures at the start and shows many of
        // them much later, or never (placeholders that show a render target).
        int w = 0, h = 0, channels = 0;
        if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) || w <= 0 || h <= 0 ||
            w > 16384 || h > 16384 || !pngChunksWhole(bytes)) {
            std::fprintf(stderr, "E3DCreateSprite: cannot read %s\n", path);
            return 1;
        }
        const bool keyed = transparent && colorKey;
        th = textures().create();
        Texture* t = textures().get(th);
        t->width = w;
        t->height = h;
        t->name = path;
        t->fromFile = true;
        t->released = true;
        t->colourKeyed = keyed;
        t->colourKey[0] = keyed ? colorKey->r : uint8_t(0);
        t->colourKey[1] = keyed ? colorKey->g : uint8_t(0);
        t->colourKey[2] = keyed ? colorKey->b : uint8_t(0);
        t->fileKey = key;
        t->lastShown = E3DPresentCount();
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
        if (t && t->glTexture) renderer().freeTexture(t->glTexture);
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
    profileMark("sprites");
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
        renderer().drawSprite(p.drawn);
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
    Texture* t = s ? textures().get(s->texture) : nullptr;
    if (!t) return 1;
    if (t->released && !reloadPicture(*t)) return 1;
    t->lastShown = E3DPresentCount();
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
        renderer().drawSprite(d);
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
    if (!renderer().makeTarget(*s, *t)) {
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
    renderer().freeTarget(*s);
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
