/*
 * Paints road, ground, building, sky, tree and trackside pictures by arithmetic alone. Chance
 * comes from hashing pixel coordinates with a seed, so equal arguments give equal pictures and no
 * state is shared between calls. The hash feeds a wrapping lattice noise, which is summed in
 * octaves and used to mix colours. Apart from the shadow and the tree, which vary alpha and write
 * pixels themselves, the painters hand a colour function to paintEach. Colours stay floats that
 * may leave 0 to 255 on the way, because setPixel clamps them when it stores them.
 */
#include "textures.h"

#include <algorithm>
#include <cmath>

// A straight blend, a at t = 0 and b at t = 1. t is not clamped, so a value outside that range
// runs past the end colours.
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Each step can be undone, so two different inputs never give the same result. Zero maps to zero;
// the constant hash01 adds to c keeps a zero seed from staying zero.
uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The calls are nested so that the order of the arguments counts: (3, 5) and (5, 3) are separate
// draws. Dropping 8 bits leaves 24, which a float holds exactly, so the result is at least 0 and
// always below 1.
float hash01(uint32_t a, uint32_t b, uint32_t c) {
    return float(hash32(a * 0x9E3779B1U ^ hash32(b * 0x85EBCA77U ^ hash32(c + 0x165667B1U))) >> 8) / 16777216.0f;
}

// Blends the hashed values of the four lattice points around (x, y). The lattice repeats after
// period cells in both directions, so x and x + period give the same value. The period must be
// above zero, as it is a divisor.
float tileNoise(float x, float y, int period, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float tx = x - fx, ty = y - fy;
    auto lat = [&](int i, int j) {
        // The remainder of a negative number is negative in C++, hence the second step: with
        // period 8, -1 gives -1, then 7, and so joins the far edge.
        i = ((i % period) + period) % period;
        j = ((j % period) + period) % period;
        return hash01(uint32_t(i), uint32_t(j), seed);
    };
    // Smoothed weights have zero slope at 0 and 1, so no creases show along the lattice lines.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = lat(ix, iy) + (lat(ix + 1, iy) - lat(ix, iy)) * sx;
    const float b = lat(ix, iy + 1) + (lat(ix + 1, iy + 1) - lat(ix, iy + 1)) * sx;
    return a + (b - a) * sy;
}

// Adds octaves of half the strength and twice the detail, then divides by the total weight to stay
// within 0 to 1. Four octaves weigh 0.5, 0.25, 0.125 and 0.0625, together 0.9375. At least one
// octave is needed, or the division is 0 by 0.
float tileFbm(float x, float y, int period, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave has its own seed; with a shared one, the finer layers would repeat the
        // lattice values of the coarser.
        sum += amp * tileNoise(x, y, period, seed + uint32_t(o) * 1013U);
        norm += amp;
        // Coordinates and period double together, so each octave still closes over the same
        // stretch of the picture.
        x *= 2, y *= 2, period *= 2, amp *= 0.5f;
    }
    return sum / norm;
}

// Replaces the pixel, alpha included. Points off the picture are ignored, so callers may draw
// across an edge.
void setPixel(Image& img, int x, int y, Rgb c, float alpha) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = img.at(x, y);
    // Clamping comes before the rounding half is added: 255 becomes 255.5 and is cut back to 255,
    // where a larger value would not fit the byte.
    p[0] = uint8_t(std::clamp(c.r, 0.0f, 255.0f) + 0.5f);
    p[1] = uint8_t(std::clamp(c.g, 0.0f, 255.0f) + 0.5f);
    p[2] = uint8_t(std::clamp(c.b, 0.0f, 255.0f) + 0.5f);
    p[3] = uint8_t(std::clamp(alpha, 0.0f, 255.0f) + 0.5f);
}

void blendPixel(Image& img, int x, int y, Rgb c, float cov) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || cov <= 0) return;
    cov = std::min(cov, 1.0f);
    uint8_t* p = img.at(x, y);
    const float a0 = p[3] / 255.0f, a = cov + a0 * (1 - cov);
    auto ch = [&](uint8_t d, float s) {
        // The stored colour is not multiplied by alpha, so the weighted sum is divided by the
        // resulting alpha again.
        return a > 0 ? uint8_t(std::clamp((s * cov + d * a0 * (1 - cov)) / a, 0.0f, 255.0f) + 0.5f) : uint8_t(0);
    };
    p[0] = ch(p[0], c.r), p[1] = ch(p[1], c.g), p[2] = ch(p[2], c.b);
    p[3] = uint8_t(a * 255 + 0.5f);
}

namespace {

// A w x h picture whose pixel (x, y) takes colourAt(x, y), all at one alpha.
template <class ColourAt>
Image paintEach(int w, int h, ColourAt colourAt, float alpha = 255) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) setPixel(img, x, y, colourAt(x, y), alpha);
    return img;
}

// The colour darkened (k < 1) or brightened (k > 1) evenly.
Rgb scaled(Rgb c, float k) { return rgb(c.r * k, c.g * k, c.b * k); }

}  // namespace

Image noiseTexture(int size, Rgb dark, Rgb light, float contrast, int period, uint32_t seed) {
    return paintEach(size, size, [&](int x, int y) {
        // The picture spans exactly period cells whatever its size, so opposite edges meet when it
        // is tiled.
        const float n = tileFbm(float(x) * period / size, float(y) * period / size, period, 4, seed);
        // Contrast stretches the noise about its middle: at 2, 0.7 becomes 0.9 and anything from
        // 0.75 up is fully light.
        const float t = std::clamp(0.5f + (n - 0.5f) * contrast, 0.0f, 1.0f);
        return mix(dark, light, t);
    });
}

Image asphaltTexture(Rgb base, bool edgeLines, bool dashes, float wetness, uint32_t seed) {
    const int w = 128, h = 128;
    return paintEach(w, h, [&](int x, int y) {
        // 128 texels / 8 make 16 cells, equal to the period, which is what lets the picture tile.
        // Size, divisor and period must change together, here and in the other painters built this
        // way.
        const float n = tileFbm(float(x) / 8, float(y) / 8, 16, 4, seed);
        // Grit is drawn per texel; the threshold below picks about 7 in 100.
        const float grit = hash01(uint32_t(x), uint32_t(y), seed + 7);
        Rgb c = mix(base, scaled(base, 1.25f), n);
        if (grit > 0.93f) c = mix(c, rgb(200, 200, 200), 0.25f);
        if (wetness > 0) {
            const float puddle = tileFbm(float(x) / 16, float(y) / 16, 8, 3, seed + 99);
            // Puddles take the full wetness and a bluish tint; the road between them is only damp,
            // at 0.6 of it.
            if (puddle > 0.55f) c = mix(c, rgb(base.r * 0.55f, base.g * 0.6f, base.b * 0.75f), wetness);
            else c = mix(c, rgb(base.r * 0.75f, base.g * 0.75f, base.b * 0.8f), wetness * 0.6f);
        }
        const float u = float(x) / w;
        // The lines cover texels 3 to 6 and 122 to 125. Paint goes on after the wetness, so it
        // stays bright on a wet road.
        if (edgeLines && (std::fabs(u - 0.035f) < 0.017f || std::fabs(u - 0.965f) < 0.017f)) c = mix(c, rgb(235, 235, 230), 0.9f);
        // Three texels wide, 32 rows on and 32 off. 64 divides the height of 128, so the rhythm
        // carries on across tiles.
        if (dashes && std::fabs(u - 0.5f) < 0.009f && (y % 64) < 32) c = mix(c, rgb(235, 235, 220), 0.85f);
        return c;
    });
}

Image gravelTexture(Rgb base, Rgb stones, uint32_t seed) {
    return paintEach(128, 128, [&](int x, int y) {
        const float n = tileFbm(float(x) / 16, float(y) / 16, 8, 4, seed);
        // Halving the coordinates gives each 2 x 2 block one draw, so a stone is two texels wide.
        const float g = hash01(uint32_t(x / 2), uint32_t(y / 2), seed + 3);
        Rgb c = mix(scaled(base, 0.8f), rgb(base.r * 1.12f, base.g * 1.1f, base.b * 1.08f), n);
        // A fifth of the blocks are stones, with a weight from 0 up to 0.8 so that they differ in
        // strength.
        if (g > 0.8f) c = mix(c, stones, (g - 0.8f) * 4);
        return c;
    });
}

Image grassTexture(Rgb base, uint32_t seed) {
    return paintEach(128, 128, [&](int x, int y) {
        const float n = tileFbm(float(x) / 16, float(y) / 16, 8, 4, seed);
        // Three rows share a draw, which makes upright blades one texel wide.
        const float blade = hash01(uint32_t(x), uint32_t(y / 3), seed + 5);
        Rgb c = mix(rgb(base.r * 0.75f, base.g * 0.8f, base.b * 0.7f), rgb(base.r * 1.15f, base.g * 1.1f, base.b), n);
        return mix(c, rgb(base.r * 1.3f, base.g * 1.25f, base.b * 1.1f), blade > 0.85f ? 0.35f : 0.0f);
    });
}

Image snowTexture(uint32_t seed) {
    const int s = 128;
    return paintEach(s, s, [&](int x, int y) {
        const float n = tileFbm(float(x) / 16, float(y) / 16, 8, 4, seed);
        // Four whole waves across the width, so the ruts join up at the sides; squaring the wave
        // below narrows them.
        const float rut = 0.5f + 0.5f * std::cos(float(x) / s * 6.2831853f * 4);
        const Rgb c = mix(rgb(205, 215, 232), rgb(250, 252, 255), n);
        return mix(c, rgb(180, 190, 210), rut * rut * 0.25f);
    });
}

Image stripeTexture(Rgb a, Rgb b, int stripes, uint32_t seed) {
    const int s = 64;
    return paintEach(s, s, [&](int x, int y) {
        const float n = hash01(uint32_t(x), uint32_t(y), seed) * 0.12f;
        // Multiplying before dividing keeps the bands even: 8 stripes on 64 rows change colour
        // every 8 rows. An even count is needed for the colours to go on alternating from tile to
        // tile.
        return mix(((y * stripes / s) % 2) ? b : a, rgb(0, 0, 0), n);
    });
}

Image waterTexture(Rgb deep, Rgb light, uint32_t seed) {
    const int s = 128;
    return paintEach(
        s, s,
        [&](int x, int y) {
            const float n = tileFbm(float(x) / 16, float(y) / 32, 8, 3, seed);
            // Six waves run down the height, and the noise shifts their phase by up to 6 radians
            // so the crests wander. Cubing the wave leaves thin highlights.
            const float ripple = 0.5f + 0.5f * std::sin((float(y) / s * 6.2831853f * 6) + n * 6);
            return mix(deep, light, n * 0.6f + ripple * ripple * ripple * 0.35f);
        },
        210);
}

Image concreteTexture(Rgb base, uint32_t seed) {
    const int s = 128;
    return paintEach(s, s, [&](int x, int y) {
        const float n = tileFbm(float(x) / 16, float(y) / 16, 8, 4, seed);
        Rgb c = mix(scaled(base, 0.82f), base, n);
        if (x % 64 == 0) c = mix(c, rgb(40, 40, 40), 0.5f);  // panel joints
        // The lowest nine rows are darkened last, over the joints as well.
        if (y > s - 10) c = mix(c, scaled(base, 0.6f), 0.6f);
        return c;
    });
}

Image facadeTexture(Rgb wall, Rgb window, bool lit, uint32_t seed) {
    return paintEach(128, 128, [&](int x, int y) {
        const float n = tileFbm(float(x) / 16, float(y) / 16, 8, 3, seed);
        const int cx = x % 16, cy = y % 16;
        // The wall is divided into 16 x 16 cells, each with a window 10 wide and 9 high;
        // everything else in the cell returns here as wall.
        if (cx < 3 || cx > 12 || cy < 4 || cy > 12) return mix(scaled(wall, 0.85f), wall, n);
        if (!lit) return mix(window, rgb(255, 255, 255), float(cy - 4) / 30.0f);
        // Drawn per cell, not per texel, so a whole window is lit or dark. About 65 in 100 are
        // lit, warmer the higher the draw.
        const float on = hash01(uint32_t(x / 16), uint32_t(y / 16), seed + 11);
        return on > 0.35f ? mix(window, rgb(255, 240, 190), on - 0.35f) : rgb(30, 34, 50);
    });
}

Image foliageTexture(Rgb base, uint32_t seed) {
    return paintEach(64, 64, [&](int x, int y) {
        // 64 texels / 8 match the period of 8, so the foliage tiles.
        const float n = tileFbm(float(x) / 8, float(y) / 8, 8, 3, seed);
        const float leaf = hash01(uint32_t(x / 2), uint32_t(y / 2), seed + 2);
        Rgb c = mix(rgb(base.r * 0.6f, base.g * 0.65f, base.b * 0.6f), rgb(base.r * 1.2f, base.g * 1.15f, base.b), n);
        if (leaf > 0.9f) c = mix(c, rgb(base.r * 1.4f, base.g * 1.35f, base.b * 1.1f), 0.5f);
        return c;
    });
}

Image skyTexture(Rgb zenith, Rgb horizon, Rgb ground, float clouds, bool stars, uint32_t seed) {
    // Once round the horizon: 512 texels over 360 degrees.
    const int w = 512, h = 256;
    return paintEach(w, h, [&](int x, int y) {
        const float v = float(y) / float(h - 1);  // 0 zenith, 0.5 horizon, 1 nadir
        // Below the horizon the haze turns fully into ground within an eighth of the height, and
        // neither clouds nor stars are drawn.
        if (v >= 0.5f) return mix(horizon, ground, std::clamp((v - 0.5f) * 8, 0.0f, 1.0f));
        // The power holds the zenith colour far down: halfway to the horizon, t is only about
        // 0.22.
        const float t = std::pow(v / 0.5f, 2.2f);
        Rgb c = mix(zenith, horizon, t);
        if (clouds > 0) {
            // Clouds in the part of the sky a driver sees, from high up down to the horizon,
            // flattened towards it; their undersides a little grey.
            const float n = tileFbm(float(x) / 64, v * v * 28, 8, 5, seed);
            // Clouds fade in from v = 0.14 to about 0.31 and out again from about 0.43 to the
            // horizon, so they have no hard border.
            const float band = std::clamp((v - 0.14f) * 6, 0.0f, 1.0f) * std::clamp((0.5f - v) * 14, 0.0f, 1.0f);
            const float cl = std::clamp((n - 0.5f) * 3.5f * clouds, 0.0f, 1.0f) * band;
            // The same noise sampled slightly lower down. Where it is denser there than here, the
            // cloud is shaded greyer.
            const float under = tileFbm(float(x) / 64, v * v * 28 + 0.35f, 8, 5, seed);
            const Rgb white = mix(rgb(255, 255, 255), rgb(180, 186, 200), std::clamp((under - n) * 3 + 0.2f, 0.0f, 0.7f));
            c = mix(c, mix(white, horizon, 0.15f), cl);
        }
        // About 8 texels in 1000 become stars. This comes last, so a star replaces cloud colour
        // too.
        if (stars && hash01(uint32_t(x), uint32_t(y), seed) > 0.992f && v < 0.45f) c = rgb(230, 235, 255);
        return c;
    });
}

Image shadowTexture(int size) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measuring from texel centres keeps the shadow symmetrical; d is 0 in the middle and
            // 1 at the middle of each side.
            const float dx = (float(x) + 0.5f) / size * 2 - 1, dy = (float(y) + 0.5f) / size * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A dark core under the body, softening to nothing at the edge.
            const float a = std::clamp((1 - d) * 2.6f, 0.0f, 1.0f);
            // The curve eases into the core: a = 0.5 gives 0.75 of 235, about 176. The core is
            // full out to d of about 0.62, and the corners, beyond 1, stay clear.
            setPixel(img, x, y, rgb(0, 0, 0), 235 * a * (2 - a));
        }
    return img;
}

// Painted back to front: clear background, trunk, then crown. Each pass overwrites the one before,
// so the order decides what hides what.
Image treeCardTexture(Rgb leaves, Rgb bark, bool conifer, uint32_t seed) {
    // 128 x 256, the tree standing on the bottom edge; transparent around it. The colour outside
    // is the crown's own, so filtering at the edge draws no dark rim.
    const int W = 128, H = 256;
    Image img(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) setPixel(img, x, y, scaled(leaves, 0.7f), 0);
    // Trunk up the middle, narrowing.
    const float trunkTop = conifer ? 0.75f : 0.55f;
    for (int y = 0; y < H; ++y) {
        const float t = 1 - float(y) / H;  // 0 at the foot
        if (t > trunkTop) continue;
        // Half the width: 7 texels at the foot, 3 at the top of the trunk.
        const float hw = 7 - 4 * t / trunkTop;
        for (int x = int(W / 2 - hw); x <= int(W / 2 + hw); ++x) {
            const float n = hash01(uint32_t(x), uint32_t(y / 3), seed + 3);
            // The bark is darkest at the left edge and can grow lighter to the right, as if lit
            // from that side.
            setPixel(img, x, y, mix(scaled(bark, 0.7f), bark, n * (float(x) - (W / 2 - hw)) / (2 * hw)));
        }
    }
    // Crown: inside test by shape, ragged at the edge by noise; darker low and inside.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float u = (float(x) - W / 2) / (W / 2), t = 1 - float(y) / H;  // u -1..1, t 0 foot .. 1 top
            // Moves the outline in or out by at most 0.175. The period of 64 is larger than the
            // cells the card spans, so the noise does not repeat within it.
            const float rag = (tileFbm(float(x) / 10, float(y) / 10, 64, 3, seed) - 0.5f) * 0.35f;
            float inside;
            if (conifer) {
                // Three tiers, each wider at its foot.
                const float tier = std::fmod(std::max(t - 0.18f, 0.0f) / 0.82f * 3, 1.0f);
                const float width = (1 - (t - 0.18f) / 0.82f) * (0.55f + 0.45f * tier);
                // The -1 keeps the crown out of the lowest 18 percent, where the trunk stands
                // bare.
                inside = t < 0.18f || t > 0.99f ? -1 : width - std::fabs(u) + rag * 0.5f;
            } else {
                // A broad-leaved crown is an ellipse centred two thirds up, reaching from about
                // 0.34 to 0.98 of the height before the ragged edge.
                const float cy = 0.66f, ry = 0.32f;
                const float d = std::sqrt(u * u / 0.9f + (t - cy) * (t - cy) / (ry * ry));
                inside = 1 - d + rag;
            }
            // Texels outside the crown keep the trunk or the clear background.
            if (inside <= 0) continue;
            const float n = tileFbm(float(x) / 6, float(y) / 6, 64, 3, seed + 9);
            const float light = std::clamp(0.55f + 0.5f * t + 0.3f * (n - 0.5f) - 0.25f * std::fabs(u), 0.35f, 1.2f);
            Rgb c = scaled(leaves, light);
            if (hash01(uint32_t(x / 2), uint32_t(y / 2), seed + 5) > 0.92f) c = scaled(leaves, light * 1.25f);
            setPixel(img, x, y, c);
        }
    return img;
}

Image tyreWallTexture(Rgb band, uint32_t seed) {
    // 64 x 64: two columns of four tyres seen from the front, a coloured strap round each stack.
    return paintEach(64, 64, [&](int x, int y) {
        const int cx = x % 32, cy = y % 16;
        // Distance to the nearest side of the 32 x 16 cell, so both halves of a tyre are shaded
        // alike.
        const float ex = std::min(cx, 31 - cx), ey = std::min(cy, 15 - cy);
        Rgb c = rgb(24, 24, 26);
        if (ex < 1.5f || ey < 1.5f) c = rgb(8, 8, 9);  // the gaps between tyres
        else if (ey < 3) c = rgb(40, 40, 42);
        // The strap is painted over the tyre but spares the outer two texels on each side, which
        // keeps the gap between the stacks dark.
        if (cy >= 6 && cy <= 9 && ex >= 1.5f) c = band;
        return mix(c, rgb(0, 0, 0), hash01(uint32_t(x), uint32_t(y), seed) * 0.25f);
    });
}

Image bannerTexture(Rgb ground, Rgb ink, uint32_t seed) {
    // 256 x 32: a sponsor's board, blocks of lettering on a plain ground with a border.
    Image img = paintEach(256, 32, [&](int x, int y) { return (y < 2 || y > 29) ? scaled(ink, 0.6f) : ground; });
    int x = 10;
    while (x < 240) {
        // Letters are 6 to 15 texels wide. The position is hashed, and the third argument in the
        // next draws makes them independent of this one.
        const int w = 6 + int(hash01(uint32_t(x), seed) * 10);
        const bool gap = hash01(uint32_t(x), seed, 1) < 0.18f;
        if (!gap)
            for (int yy = 8; yy < 24; ++yy)
                for (int xx = x; xx < std::min(x + w, 246); ++xx) {
                    // About half the letters are hollow, with a rim of three texels left and
                    // right. The draw depends on the letter's start, so it holds for the whole
                    // block.
                    const bool hole = (xx - x) > 2 && (xx - x) < w - 3 && yy > 12 && yy < 19 && hash01(uint32_t(x), seed, 2) < 0.5f;
                    if (!hole) setPixel(img, xx, yy, ink);
                }
        // Each step moves on by at least 8 texels, so the loop ends.
        x += w + (gap ? 8 : 2);
    }
    return img;
}

Image garageTexture(Rgb wall, uint32_t seed) {
    // 128 x 128, one garage bay: a shutter door in a concrete front, a number board over it.
    return paintEach(128, 128, [&](int x, int y) {
        const float n = hash01(uint32_t(x / 2), uint32_t(y / 2), seed) * 0.12f;
        Rgb c = scaled(wall, 0.94f + n);
        // Door, board and digits are painted in this order, each over the last. One row in six is
        // a dark groove between slats.
        if (x >= 14 && x < 114 && y >= 40) c = (y % 6 < 1) ? rgb(60, 64, 70) : rgb(120 + n * 80, 126 + n * 80, 134 + n * 80);
        if (x >= 48 && x < 80 && y >= 14 && y < 30) c = rgb(240, 240, 236);
        // Four-texel columns alternate, giving three dark bars that start at 52, 60 and 68.
        if (x >= 52 && x < 76 && y >= 18 && y < 26 && (x / 4) % 2) c = rgb(30, 30, 34);
        return c;
    });
}
