// The course and car pictures' drawing, on the builder's rasteriser.
#include "paint2d.h"

#include <algorithm>
#include <cmath>

#include "raster.h"

namespace {

// Draws filled shapes and thick polylines for other picture code. The shape calls gather their
// geometry in a fresh Mask and paint it once, so overlapping pieces of one shape are not blended
// twice. This helper rounds channels on a 0 to 255 scale and takes alpha as 0 to 1: 0.5 becomes
// 128.
Colour colourOf(Rgb c, float alpha) {
    auto ch = [](float v) { return int(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return rgba(ch(c.r), ch(c.g), ch(c.b), ch(alpha * 255));
}

}  // namespace

void fillPolygon2d(Image& img, const std::vector<P2>& pts, Rgb colour, float alpha) {
    if (pts.size() < 3) return;
    Mask m(img);
    Contour c;
    for (const P2& p : pts) c.push_back({p.x, p.y});
    addPolygon(m, c);
    paint(img, m, colourOf(colour, alpha));
}

void fillDisc2d(Image& img, P2 c, float r, Rgb colour, float alpha) {
    Mask m(img);
    addCircle(m, c.x, c.y, r);
    paint(img, m, colourOf(colour, alpha));
}

void strokePolyline2d(Image& img, const std::vector<P2>& pts, float width, Rgb colour, float alpha, bool closed) {
    if (pts.empty()) return;
    Mask m(img);
    // An open line of one point has no segments, so the circles below leave a dot. When closed,
    // the modulo leads back to point 0.
    const size_t n = pts.size(), segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        const P2 a = pts[i], b = pts[(i + 1) % n];
        addLine(m, a.x, a.y, b.x, b.y, width);
    }
    // Round joins and ends.
    for (const P2& p : pts) addCircle(m, p.x, p.y, width / 2);
    paint(img, m, colourOf(colour, alpha));
}

void fillRect2d(Image& img, float x0, float y0, float x1, float y1, Rgb colour, float alpha) {
    fillPolygon2d(img, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, colour, alpha);
}
