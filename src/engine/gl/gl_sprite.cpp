// Sprites on OpenGL: a recorded sprite as quads of the 2D pass, or as a copy of a render target
// shown whole.
#include <algorithm>
#include <cmath>

#include "engine/e3d_headless.h"
#include "engine/core/engine_core.h"
#include "engine/gl/gl_renderer.h"

namespace e3d {

namespace {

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

// One sprite into the bound scene: a large picture with clear parts as the runs of its
// blocks that show something (when it is not shrunk, so no block's pixels sample a left-out one),
// others as one quad.
}  // namespace

void glDrawSprite(const E3DDrawnSprite& d) {
    Texture* tex = textures().get(d.texture);
    if (!tex || !tex->glTexture) return;
    glZandNTouched(tex->glTexture);
    if (copiesTarget(d, *tex)) return;
    if ((d.scaleX < 1.0f || d.scaleY < 1.0f) && tex->needsMipmaps) {
        glAddMipmaps(tex->glTexture);
        tex->needsMipmaps = false;
    }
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

}  // namespace e3d
