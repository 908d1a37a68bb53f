#include "paint2d.h"

#include <algorithm>
#include <cmath>

void fillPolygon2d(Image& img, const std::vector<P2>& pts, Rgb colour, float alpha) {
    if (pts.size() < 3) return;
    float minY = 1e30f, maxY = -1e30f, minX = 1e30f, maxX = -1e30f;
    for (const P2& p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y), minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(img.height - 1, int(std::ceil(maxY)));
    const int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(img.width - 1, int(std::ceil(maxX)));
    if (x0 > x1) return;
    const int W = x1 - x0 + 1;
    std::vector<float> cover(size_t(W), 0);
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        for (int sy = 0; sy < 4; ++sy) {
            const float yy = float(y) + (float(sy) + 0.5f) / 4;
            xs.clear();
            for (size_t i = 0; i < pts.size(); ++i) {
                const P2 a = pts[i], b = pts[(i + 1) % pts.size()];
                if ((a.y <= yy) != (b.y <= yy)) xs.push_back(a.x + (yy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2)
                for (int sx = 0; sx < 4; ++sx) {
                    const float off = (float(sx) + 0.5f) / 4;
                    const int a = std::max(x0, int(std::ceil(xs[k] - off))), b = std::min(x1, int(std::floor(xs[k + 1] - off)));
                    for (int x = a; x <= b; ++x) cover[size_t(x - x0)] += 1.0f / 16;
                }
        }
        for (int x = x0; x <= x1; ++x) blendPixel(img, x, y, colour, cover[size_t(x - x0)] * alpha);
    }
}

void fillDisc2d(Image& img, P2 c, float r, Rgb colour, float alpha) {
    const int x0 = std::max(0, int(c.x - r - 1)), x1 = std::min(img.width - 1, int(c.x + r + 1));
    const int y0 = std::max(0, int(c.y - r - 1)), y1 = std::min(img.height - 1, int(c.y + r + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c.x, float(y) + 0.5f - c.y);
            blendPixel(img, x, y, colour, std::clamp(r - d + 0.5f, 0.0f, 1.0f) * alpha);
        }
}

void strokePolyline2d(Image& img, const std::vector<P2>& pts, float width, Rgb colour, float alpha, bool closed) {
    // Distance to the polyline per pixel in the bounding box of each segment; the coverage of a
    // pixel is taken once (max over segments) so overlapping joins do not darken.
    if (pts.empty()) return;
    const float r = width / 2;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const P2& p : pts) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    const int x0 = std::max(0, int(minX - r - 2)), x1 = std::min(img.width - 1, int(maxX + r + 2));
    const int y0 = std::max(0, int(minY - r - 2)), y1 = std::min(img.height - 1, int(maxY + r + 2));
    if (x0 > x1 || y0 > y1) return;
    const int W = x1 - x0 + 1, H = y1 - y0 + 1;
    std::vector<float> cov(size_t(W) * size_t(H), 0);
    const size_t n = pts.size();
    const size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < std::max<size_t>(segs, 1); ++i) {
        const P2 a = pts[i], b = pts[(i + 1) % n];
        const int sx0 = std::max(x0, int(std::min(a.x, b.x) - r - 2)), sx1 = std::min(x1, int(std::max(a.x, b.x) + r + 2));
        const int sy0 = std::max(y0, int(std::min(a.y, b.y) - r - 2)), sy1 = std::min(y1, int(std::max(a.y, b.y) + r + 2));
        const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        for (int y = sy0; y <= sy1; ++y)
            for (int x = sx0; x <= sx1; ++x) {
                const float px = float(x) + 0.5f - a.x, py = float(y) + 0.5f - a.y;
                const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0;
                const float d = std::hypot(px - t * dx, py - t * dy);
                float& c = cov[size_t(y - y0) * size_t(W) + size_t(x - x0)];
                c = std::max(c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) blendPixel(img, x, y, colour, cov[size_t(y - y0) * size_t(W) + size_t(x - x0)] * alpha);
}

void fillRect2d(Image& img, float x0, float y0, float x1, float y1, Rgb colour, float alpha) {
    fillPolygon2d(img, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, colour, alpha);
}
