// The data builder's 2D rasteriser: scanline polygon fill with 16 sub-rows and exact horizontal
// coverage, font outlines flattened into the same filler, and source-over painting.
#include "raster.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

namespace {

constexpr float PI = 3.14159265358979f;
// Vertical resolution of the fill: each pixel row is sampled at 16 heights, so an edge that is
// nearly level moves in steps of 1/16 coverage. Horizontal coverage is computed exactly and does
// not depend on this.
constexpr int SUBROWS = 16;

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Clamps before converting, so rounding errors just outside 0..1 cannot wrap around in the byte.
// 0.5 becomes 127.5 and rounds to 128.
uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); }

// A polygon side stored top to bottom. dir remembers the way it ran before any swap, 1 for down
// and -1 for up, and is what the winding count adds up.
struct Edge {
    float x0, y0, x1, y1;  // y0 < y1
    int dir;
};

// Widens the mask's inclusive bounds to take in a box. The other operations visit only these
// bounds, so coverage written without growing them would be ignored.
void grow(Mask& m, int x0, int y0, int x1, int y1) {
    m.minX = std::min(m.minX, x0);
    m.minY = std::min(m.minY, y0);
    m.maxX = std::max(m.maxX, x1);
    m.maxY = std::max(m.maxY, y1);
}

}  // namespace

// Blends the four channels separately, alpha included. t is clamped, so positions beyond either
// end of a gradient keep the end colour.
Colour mixColour(Colour a, Colour b, float t) {
    t = clamp01(t);
    auto mx = [t](uint8_t p, uint8_t q) { return uint8_t(std::lround(float(p) + (float(q) - float(p)) * t)); };
    return Colour{mx(a.r, b.r), mx(a.g, b.g), mx(a.b, b.b), mx(a.a, b.a)};
}

// Replaces the alpha rather than scaling it; values outside 0..255 are clamped.
Colour withAlpha(Colour c, int alpha) {
    c.a = uint8_t(std::clamp(alpha, 0, 255));
    return c;
}

Paint solid(Colour c) {
    return [c](float, float) { return c; };
}

// Projects the point onto the line from the first to the second position. With y from 30 to 126
// the length is 96, so y = 78 gives 48 * 96 / 9216 = 0.5, an even mix. The floor on len2 avoids
// dividing by zero when both ends coincide, which then yields c0 everywhere.
Paint linear(float x0, float y0, Colour c0, float x1, float y1, Colour c1) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
    return [=](float x, float y) { return mixColour(c0, c1, ((x - x0) * dx + (y - y0) * dy) / len2); };
}

// Needs at least one stop, in ascending order. The lambda keeps its own copy of the list, so the
// paint stays valid after the caller's list is gone.
Paint linearStops(float x0, float y0, float x1, float y1, std::vector<std::pair<float, Colour>> stops) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
    return [=](float x, float y) {
        const float t = clamp01(((x - x0) * dx + (y - y0) * dy) / len2);
        if (t <= stops.front().first) return stops.front().second;
        for (size_t i = 1; i < stops.size(); ++i) {
            // The first stop at or beyond t closes the segment. With stops at 0.40 and 0.50, t =
            // 0.45 is (0.45 - 0.40) / 0.10 = half way between their colours.
            if (t <= stops[i].first) {
                const float span = std::max(stops[i].first - stops[i - 1].first, 1e-6f);
                return mixColour(stops[i - 1].second, stops[i].second, (t - stops[i - 1].first) / span);
            }
        }
        return stops.back().second;
    };
}

Paint radial(float cx, float cy, float radius, Colour inner, Colour outer) {
    return [=](float x, float y) {
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        // Beyond the radius the mix is clamped to the outer colour. The floor keeps a zero radius
        // from dividing by zero.
        return mixColour(inner, outer, d / std::max(radius, 1e-3f));
    };
}

// The bounds start inside out, with the minimum at the far edge and the maximum at -1, so a fresh
// mask has nothing to visit and the first grow takes its box as it is.
Mask::Mask(int w, int h)
    : width(w), height(h), cov(size_t(w) * size_t(h), 0.0f), minX(w), minY(h), maxX(-1), maxY(-1) {}

// ---- Polygon fill ---------------------------------------------------------------------------

void addPath(Mask& m, const Path& path) {
    // Collects the sides of all contours, then sweeps the sub-rows from top to bottom and fills
    // between crossings wherever the winding is not zero. All contours of a path are counted
    // together, so one that runs the other way inside another cuts a hole.
    std::vector<Edge> edges;
    float top = 1e30f, bottom = -1e30f, left = 1e30f, right = -1e30f;
    for (const Contour& c : path) {
        const size_t n = c.size();
        if (n < 3) continue;
        for (size_t i = 0; i < n; ++i) {
            // The modulo joins the last point back to the first, so contours are given without
            // repeating their starting point.
            Vec2f a = c[i], b = c[(i + 1) % n];
            left = std::min(left, a.x);
            right = std::max(right, a.x);
            // A level side is never crossed by a sub-row and would divide by zero in the slope
            // below. The sides next to it already bound the area.
            if (a.y == b.y) continue;
            int dir = 1;
            if (a.y > b.y) {
                std::swap(a, b);
                dir = -1;
            }
            edges.push_back(Edge{a.x, a.y, b.x, b.y, dir});
            top = std::min(top, a.y);
            bottom = std::max(bottom, b.y);
        }
    }
    if (edges.empty()) return;
    // The work area is the path's box cut to the mask. A path wholly outside leaves it inverted
    // and the function returns without touching the mask.
    const int y0 = std::max(0, int(std::floor(top)));
    const int y1 = std::min(m.height - 1, int(std::ceil(bottom)));
    const int x0 = std::max(0, int(std::floor(left)));
    const int x1 = std::min(m.width - 1, int(std::ceil(right)));
    if (y0 > y1 || x0 > x1) return;
    // Order by top end lets next move forward only, picking up each side once as the sweep reaches
    // it.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

    const int w = x1 - x0 + 1;
    // Columns are relative to x0. A span that ends at the right limit has index w, one past the
    // last column, so both arrays need entries beyond w - 1; the loop that writes the row never
    // reads them.
    std::vector<float> acc(size_t(w) + 2), diff(size_t(w) + 2);
    std::vector<std::pair<float, int>> xs;
    std::vector<const Edge*> active;
    size_t next = 0;
    const float weight = 1.0f / SUBROWS;
    int rowMin = m.width, rowMax = -1, usedMin = m.height, usedMax = -1;
    for (int py = y0; py <= y1; ++py) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        std::fill(diff.begin(), diff.end(), 0.0f);
        bool any = false;
        for (int s = 0; s < SUBROWS; ++s) {
            // Samples lie in the middle of each sub-row: for py = 10 they run from 10.03125 to
            // 10.96875.
            const float sy = float(py) + (float(s) + 0.5f) / SUBROWS;
            while (next < edges.size() && edges[next].y0 <= sy) active.push_back(&edges[next++]);
            // A side counts from its top, inclusive, to its bottom, exclusive. Two sides that meet
            // at a corner on the sample line therefore give one crossing, not two, and the winding
            // stays right.
            active.erase(std::remove_if(active.begin(), active.end(), [sy](const Edge* e) { return e->y1 <= sy; }),
                         active.end());
            xs.clear();
            for (const Edge* e : active) {
                if (sy < e->y0) continue;
                const float t = (sy - e->y0) / (e->y1 - e->y0);
                xs.emplace_back(e->x0 + (e->x1 - e->x0) * t, e->dir);
            }
            if (xs.size() < 2) continue;
            std::sort(xs.begin(), xs.end());
            int winding = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                // Adds the direction of the crossing just passed, so the count holds for the
                // stretch up to the next one. Zero means outside, or inside a hole.
                winding += xs[i].second;
                if (winding == 0) continue;
                // Clamping keeps the parts beyond the left and right limits from writing outside
                // the arrays, while the winding still counts their crossings.
                float xa = std::clamp(xs[i].first - float(x0), 0.0f, float(w));
                float xb = std::clamp(xs[i + 1].first - float(x0), 0.0f, float(w));
                if (xb <= xa) continue;
                any = true;
                const int ia = int(xa), ib = int(xb);
                // Partial end columns go to acc, the full ones between them to diff as a start and
                // a stop. A span from 2.25 to 5.5 adds 0.75 to column 2 and 0.5 to column 5, and
                // marks +1 at 3 and -1 at 5, all times weight: 3.25 columns in total.
                if (ia == ib) {
                    acc[size_t(ia)] += weight * (xb - xa);
                } else {
                    acc[size_t(ia)] += weight * (float(ia + 1) - xa);
                    diff[size_t(ia + 1)] += weight;
                    diff[size_t(ib)] -= weight;
                    acc[size_t(ib)] += weight * (xb - float(ib));
                }
            }
        }
        if (!any) continue;
        float run = 0;
        float* row = m.cov.data() + size_t(py) * size_t(m.width) + size_t(x0);
        for (int i = 0; i < w; ++i) {
            // The running sum turns the start and stop marks into full coverage for the columns
            // between, so a wide span costs no more than a narrow one.
            run += diff[size_t(i)];
            const float c = acc[size_t(i)] + run;
            // The threshold drops the tiny remainders that adding and subtracting floats leaves
            // behind, which would otherwise stretch the bounds.
            if (c > 1e-4f) {
                // Adds to what earlier paths left and caps at 1, so shapes in one mask join: two
                // that share an edge, each covering half a pixel, fill it completely.
                row[i] = std::min(1.0f, row[i] + c);
                rowMin = std::min(rowMin, x0 + i);
                rowMax = std::max(rowMax, x0 + i);
            }
        }
        usedMin = std::min(usedMin, py);
        usedMax = std::max(usedMax, py);
    }
    // Grows only to pixels really written, so a path too small to leave coverage keeps an empty
    // mask empty.
    if (rowMax >= 0) grow(m, rowMin, usedMin, rowMax, usedMax);
}

void addPolygon(Mask& m, const Contour& pts) { addPath(m, Path{pts}); }

void addRect(Mask& m, float x0, float y0, float x1, float y1) {
    addPolygon(m, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

Contour roundRectContour(float x0, float y0, float x1, float y1, float radius) {
    // At most half the shorter side, so opposite corners cannot cross; a larger radius gives fully
    // rounded ends. At zero or below, a plain rectangle is returned.
    radius = std::max(0.0f, std::min(radius, std::min(x1 - x0, y1 - y0) * 0.5f));
    if (radius <= 0) return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Contour c;
    const int seg = std::max(4, int(radius * 0.8f));
    const float cx[4] = {x1 - radius, x1 - radius, x0 + radius, x0 + radius};
    const float cy[4] = {y0 + radius, y1 - radius, y1 - radius, y0 + radius};
    // Corners run top right, bottom right, bottom left, top left, each a quarter turn from its
    // start angle. The straight sides appear by themselves as the links between one corner's last
    // point and the next one's first.
    const float start[4] = {-90, 0, 90, 180};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= seg; ++i) {
            const float a = (start[k] + 90.0f * float(i) / float(seg)) * PI / 180.0f;
            c.push_back({cx[k] + radius * std::cos(a), cy[k] + radius * std::sin(a)});
        }
    }
    return c;
}

void addRoundRect(Mask& m, float x0, float y0, float x1, float y1, float radius) {
    addPolygon(m, roundRectContour(x0, y0, x1, y1, radius));
}

void addSlantRect(Mask& m, float x0, float y0, float x1, float y1, float slant) {
    // The top edge is moved right and the bottom edge left by the slant, all within x0..x1. For
    // (4, 60, 176, 88) with slant 8 the top runs from 12 to 176 and the bottom from 4 to 168.
    addPolygon(m, {{x0 + slant, y0}, {x1, y0}, {x1 - slant, y1}, {x0, y1}});
}

Contour circleContour(float cx, float cy, float r, bool clockwise) {
    Contour c;
    // About one and a half segments per pixel of radius: 40 for radius 27, with at least 16 for
    // tiny circles and at most 512 for huge ones.
    const int seg = std::clamp(int(r * 1.5f), 16, 512);
    for (int i = 0; i < seg; ++i) {
        float a = 2 * PI * float(i) / float(seg);
        // Negating the angle walks the circle the other way round, which reverses its winding.
        // addRing needs this for its hole.
        if (!clockwise) a = -a;
        c.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return c;
}

void addCircle(Mask& m, float cx, float cy, float r) { addPolygon(m, circleContour(cx, cy, r)); }

void addEllipse(Mask& m, float cx, float cy, float rx, float ry) {
    Contour c;
    const int seg = std::clamp(int(std::max(rx, ry) * 1.5f), 16, 512);
    for (int i = 0; i < seg; ++i) {
        const float a = 2 * PI * float(i) / float(seg);
        c.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    addPolygon(m, c);
}

void addRing(Mask& m, float cx, float cy, float r0, float r1) {
    // Outer and inner circle run in opposite directions, so the winding is 1 between them and 1 -
    // 1 = 0 inside the inner one, which stays clear. They have to go in as one path, because
    // separate calls would only add coverage.
    addPath(m, Path{circleContour(cx, cy, r1, true), circleContour(cx, cy, r0, false)});
}

void addArc(Mask& m, float cx, float cy, float r0, float r1, float deg0, float deg1) {
    if (deg1 < deg0) std::swap(deg0, deg1);
    // A share of the full circle's segments according to the sweep. From 333 to 405 degrees at r1
    // = 106 that is 72 / 360 * 159 = 31.8, cut to 31, plus 1 makes 32.
    const int seg = std::max(2, int((deg1 - deg0) / 360.0f * std::clamp(r1 * 1.5f, 16.0f, 512.0f)) + 1);
    Contour c;
    for (int i = 0; i <= seg; ++i) {
        const float a = (deg0 + (deg1 - deg0) * float(i) / float(seg)) * PI / 180.0f;
        c.push_back({cx + r1 * std::cos(a), cy + r1 * std::sin(a)});
    }
    // Returning along the inner radius in reverse order closes the band into one simple outline
    // without crossing itself.
    for (int i = seg; i >= 0; --i) {
        const float a = (deg0 + (deg1 - deg0) * float(i) / float(seg)) * PI / 180.0f;
        c.push_back({cx + r0 * std::cos(a), cy + r0 * std::sin(a)});
    }
    addPolygon(m, c);
}

void addLine(Mask& m, float x0, float y0, float x1, float y1, float width) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction to set its width against, and would divide by zero
    // below.
    if (len <= 0) return;
    // Half the width along the normal, applied to both sides. The ends are cut square at the given
    // points, with no caps beyond them.
    const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    addPolygon(m, {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}});
}

// Scales and turns the points about their own origin, then moves that origin to (cx, cy). Positive
// angles turn clockwise on screen: (1, 0) turned by 90 degrees becomes (0, 1), which is downwards.
Contour transformed(const Contour& c, float cx, float cy, float degrees, float scale) {
    const float a = degrees * PI / 180.0f, cs = std::cos(a), sn = std::sin(a);
    Contour out;
    out.reserve(c.size());
    for (const Vec2f& p : c) {
        const float x = p.x * scale, y = p.y * scale;
        out.push_back({cx + x * cs - y * sn, cy + x * sn + y * cs});
    }
    return out;
}

// ---- Mask operations ------------------------------------------------------------------------

Mask dilated(const Mask& m, float radius) {
    Mask out(m.width, m.height);
    if (m.empty()) return out;
    const int r = int(std::ceil(radius));
    struct Tap {
        int dx, dy;
        float w;
    };
    std::vector<Tap> taps;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // A round brush with a soft rim: for radius 3 the weight is 1 up to distance 2.5, 0.5
            // at distance 3 and 0 from 3.5 on. Offsets without weight are left out of the list.
            const float w = clamp01(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
            if (w > 0) taps.push_back({dx, dy, w});
        }
    const int x0 = std::max(0, m.minX - r), x1 = std::min(m.width - 1, m.maxX + r);
    const int y0 = std::max(0, m.minY - r), y1 = std::min(m.height - 1, m.maxY + r);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float best = 0;
            for (const Tap& t : taps) {
                const int sx = x + t.dx, sy = y + t.dy;
                if (sx < m.minX || sx > m.maxX || sy < m.minY || sy > m.maxY) continue;
                // Takes the strongest neighbour rather than a sum, so the inside stays at full
                // coverage and the new edge keeps the softness of the brush. Nothing can exceed 1,
                // which permits the early exit.
                best = std::max(best, m.at(sx, sy) * t.w);
                if (best >= 1.0f) break;
            }
            if (best > 0) out.cov[size_t(y) * size_t(m.width) + size_t(x)] = best;
        }
    // These bounds are the largest possible reach and may include empty pixels. That costs a
    // little time only, since paint skips pixels without coverage.
    out.minX = x0;
    out.minY = y0;
    out.maxX = x1;
    out.maxY = y1;
    return out;
}

Mask blurred(const Mask& m, int radius) {
    Mask out = m;
    if (m.empty() || radius <= 0) return out;
    // Each of the three passes spreads the shape by radius, so radius 5 reaches 15 pixels. The
    // window has to include this margin or the fade would be cut off.
    const int pad = 3 * radius;
    const int x0 = std::max(0, m.minX - pad), x1 = std::min(m.width - 1, m.maxX + pad);
    const int y0 = std::max(0, m.minY - pad), y1 = std::min(m.height - 1, m.maxY + pad);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<float> buf(size_t(w) * size_t(h)), tmp(buf.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) buf[size_t(y) * size_t(w) + size_t(x)] = m.at(x0 + x, y0 + y);
    const float inv = 1.0f / float(2 * radius + 1);
    // Three box averages in a row come close to a Gaussian. Each pass goes across from buf into
    // tmp and then down from tmp into buf, so the next one starts from the finished result.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            float sum = 0;
            const float* src = &buf[size_t(y) * size_t(w)];
            // The sum for the first pixel; positions outside the window count as zero.
            for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < w) ? src[i] : 0.0f;
            for (int x = 0; x < w; ++x) {
                tmp[size_t(y) * size_t(w) + size_t(x)] = sum * inv;
                // Slides the sum instead of adding up each window again, so the cost does not
                // depend on the radius. With radius 2, moving on from x = 10 takes in 13 and drops
                // 8.
                const int add = x + radius + 1, sub = x - radius;
                if (add < w) sum += src[add];
                if (sub >= 0) sum -= src[sub];
            }
        }
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < h) ? tmp[size_t(i) * size_t(w) + size_t(x)] : 0.0f;
            for (int y = 0; y < h; ++y) {
                buf[size_t(y) * size_t(w) + size_t(x)] = sum * inv;
                const int add = y + radius + 1, sub = y - radius;
                if (add < h) sum += tmp[size_t(add) * size_t(w) + size_t(x)];
                if (sub >= 0) sum -= tmp[size_t(sub) * size_t(w) + size_t(x)];
            }
        }
    }
    // The window contains the old bounds, so this overwrites all the sharp coverage that came
    // along with the copy.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.cov[size_t(y0 + y) * size_t(m.width) + size_t(x0 + x)] = buf[size_t(y) * size_t(w) + size_t(x)];
    out.minX = x0;
    out.minY = y0;
    out.maxX = x1;
    out.maxY = y1;
    return out;
}

Mask shifted(const Mask& m, int dx, int dy) {
    Mask out(m.width, m.height);
    if (m.empty()) return out;
    for (int y = m.minY; y <= m.maxY; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= m.height) continue;
        for (int x = m.minX; x <= m.maxX; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= m.width) continue;
            out.cov[size_t(ty) * size_t(m.width) + size_t(tx)] = m.at(x, y);
        }
    }
    // The moved bounds are cut to the mask. If the shape has left it altogether, minimum and
    // maximum end up crossed and loops over them do nothing.
    out.minX = std::max(0, m.minX + dx);
    out.maxX = std::min(m.width - 1, m.maxX + dx);
    out.minY = std::max(0, m.minY + dy);
    out.maxY = std::min(m.height - 1, m.maxY + dy);
    return out;
}

Mask subtracted(const Mask& a, const Mask& b) {
    Mask out = a;
    if (a.empty() || b.empty()) return out;
    for (int y = std::max(a.minY, b.minY); y <= std::min(a.maxY, b.maxY); ++y)
        for (int x = std::max(a.minX, b.minX); x <= std::min(a.maxX, b.maxX); ++x) {
            float& c = out.cov[size_t(y) * size_t(a.width) + size_t(x)];
            // Multiplying keeps soft edges soft: where b covers a quarter of the pixel, three
            // quarters of a remain. Both masks must have the same size, and the bounds of a are
            // kept even if b clears everything within them.
            c *= 1.0f - b.at(x, y);
        }
    return out;
}

Mask intersected(const Mask& a, const Mask& b) {
    Mask out(a.width, a.height);
    if (a.empty() || b.empty()) return out;
    // Shapes that do not overlap give crossed bounds, so the loop never runs and the mask stays
    // without coverage.
    out.minX = std::max(a.minX, b.minX);
    out.maxX = std::min(a.maxX, b.maxX);
    out.minY = std::max(a.minY, b.minY);
    out.maxY = std::min(a.maxY, b.maxY);
    for (int y = out.minY; y <= out.maxY; ++y)
        for (int x = out.minX; x <= out.maxX; ++x)
            out.cov[size_t(y) * size_t(a.width) + size_t(x)] = a.at(x, y) * b.at(x, y);
    return out;
}

void scaleMask(Mask& m, float factor) {
    // Only the coverage changes; the bounds stay as they were even when the factor brings
    // everything to zero.
    for (float& c : m.cov) c = std::min(1.0f, c * factor);
}

// ---- Painting -------------------------------------------------------------------------------

namespace {

inline void blendPixel(uint8_t* d, Colour c, float coverage) {
    // The colour's own alpha and the mask coverage multiply into one opacity for the pixel.
    const float sa = float(c.a) / 255.0f * coverage;
    if (sa <= 0) return;
    const float da = float(d[3]) / 255.0f;
    const float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    // Source-over for colours that are not premultiplied: k is the share of the old pixel that
    // still shows, and dividing by oa takes the alpha back out. Black at 0.5 over opaque white
    // gives 0.5, stored as 128; over an empty pixel k is 0 and the new colour arrives unchanged.
    const float k = da * (1 - sa);
    d[0] = toByte((float(c.r) * sa + float(d[0]) * k) / oa / 255.0f);
    d[1] = toByte((float(c.g) * sa + float(d[1]) * k) / oa / 255.0f);
    d[2] = toByte((float(c.b) * sa + float(d[2]) * k) / oa / 255.0f);
    d[3] = toByte(oa);
}

}  // namespace

void paint(Image& img, const Mask& m, Colour c) { paint(img, m, solid(c)); }

void paint(Image& img, const Mask& m, const Paint& p) {
    if (m.empty()) return;
    // Cut to both the mask's bounds and the image, so a mask larger than the picture writes
    // nothing outside it.
    for (int y = std::max(0, m.minY); y <= std::min(img.height - 1, m.maxY); ++y)
        for (int x = std::max(0, m.minX); x <= std::min(img.width - 1, m.maxX); ++x) {
            const float cv = m.at(x, y);
            if (cv <= 0) continue;
            // The paint is asked for its colour at the pixel's centre and only where there is
            // coverage, so a paint may assume coordinates within the image.
            blendPixel(img.at(x, y), p(float(x) + 0.5f, float(y) + 0.5f), cv);
        }
}

void erase(Image& img, const Mask& m) {
    if (m.empty()) return;
    // Runs over the mask's bounds without cutting them to the image, unlike paint, so the mask
    // must not be larger than the picture.
    for (int y = m.minY; y <= m.maxY; ++y)
        for (int x = m.minX; x <= m.maxX; ++x) {
            const float cv = m.at(x, y);
            if (cv <= 0) continue;
            uint8_t* d = img.at(x, y);
            // Lowers only the alpha; the colour bytes stay in place under it.
            d[3] = toByte(float(d[3]) / 255.0f * (1 - cv));
        }
}

// Blends over what is there instead of replacing it, so a translucent paint lets the earlier
// content through.
void fill(Image& img, const Paint& p) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) blendPixel(img.at(x, y), p(float(x) + 0.5f, float(y) + 0.5f), 1.0f);
}

void blit(Image& dst, const Image& src, int x, int y, float opacity) {
    for (int sy = 0; sy < src.height; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= dst.height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= dst.width) continue;
            const uint8_t* s = src.rgba.data() + (size_t(sy) * size_t(src.width) + size_t(sx)) * 4;
            // Opacity takes the place of mask coverage, scaling the source's own alpha. Rows and
            // columns that fall outside the target have been skipped above, so negative positions
            // work.
            blendPixel(dst.at(tx, ty), Colour{s[0], s[1], s[2], s[3]}, opacity);
        }
    }
}

void fillRect(Image& img, float x0, float y0, float x1, float y1, const Paint& p) {
    Mask m(img);
    addRect(m, x0, y0, x1, y1);
    paint(img, m, p);
}

void fillRoundRect(Image& img, float x0, float y0, float x1, float y1, float radius, const Paint& p) {
    Mask m(img);
    addRoundRect(m, x0, y0, x1, y1, radius);
    paint(img, m, p);
}

void fillCircle(Image& img, float cx, float cy, float r, const Paint& p) {
    Mask m(img);
    addCircle(m, cx, cy, r);
    paint(img, m, p);
}

void strokeRoundRect(Image& img, float x0, float y0, float x1, float y1, float radius, float width,
                     const Paint& p) {
    Mask m(img);
    // The line is centred on the given edge: width 2 at x0 = 2 covers 1 to 3. The corner radii
    // grow and shrink by the same half width, which keeps the line evenly thick around the
    // corners.
    const float h = width * 0.5f;
    Contour outer = roundRectContour(x0 - h, y0 - h, x1 + h, y1 + h, radius + h);
    Contour inner = roundRectContour(x0 + h, y0 + h, x1 - h, y1 - h, std::max(0.0f, radius - h));
    // Both contours come out in the same direction, and the winding would be 2 inside. Reversing
    // the inner one brings it to 0, so only the ring is filled.
    std::reverse(inner.begin(), inner.end());
    addPath(m, Path{outer, inner});
    paint(img, m, p);
}

void shadow(Image& img, const Mask& m, int dx, int dy, int blur, Colour c) {
    // Call this before painting the shape itself, since the shadow also lies beneath it and not
    // just around it.
    paint(img, blurred(shifted(m, dx, dy), blur), c);
}

// ---- Text -----------------------------------------------------------------------------------

namespace {

// info keeps a pointer into bytes, so the buffer must live as long as the font is used and must
// not be resized or moved after stbtt_InitFont.
struct FontData {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

const FontData& fontData(Face face) {
    static FontData fonts[2];
    // One flag per face: a font is loaded when first asked for, once, even if several threads ask
    // together. The static storage keeps the returned reference valid afterwards.
    static std::once_flag once[2];
    const int i = face == Face::PGothic ? 1 : 0;
    std::call_once(once[i], [i] {
        const char* fixedPaths[] = {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"};
        const char* propPaths[] = {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
                                   "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"};
        const char** paths = i == 1 ? propPaths : fixedPaths;
        // Tries the paths in order until one loads. A file that opens but is not accepted leaves
        // ok false, and the next one overwrites its bytes.
        for (int p = 0; p < 2 && !fonts[i].ok; ++p) {
            std::ifstream in(paths[p], std::ios::binary);
            if (!in) continue;
            fonts[i].bytes.assign(std::istreambuf_iterator<char>(in), {});
            fonts[i].ok = stbtt_InitFont(&fonts[i].info, fonts[i].bytes.data(),
                                         stbtt_GetFontOffsetForIndex(fonts[i].bytes.data(), 0)) != 0;
        }
        // Ends the program rather than return an unusable font, so callers need not check ok.
        if (!fonts[i].ok) {
            std::fprintf(stderr, "databuild: IPA Gothic not found (install fonts-ipafont-gothic)\n");
            std::exit(1);
        }
    });
    return fonts[i];
}

// Decodes UTF-8 (invalid bytes become U+FFFD).
std::vector<char32_t> decodeUtf8(std::u8string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Also catches a sequence cut off by the end of the text. Moving on by a single byte lets
        // decoding resume at the next valid lead byte.
        if (len == 0 || i + size_t(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte, 0x0F for length 3. E9 80 86 gives 9,
        // then 0 and 6 in steps of six bits: U+9006.
        char32_t cp = len == 1 ? c : (c & (0x7F >> len));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

float fontScale(const FontData& f, float pixelHeight) {
    // The size is that of the em square, not the distance from ascender to descender, so glyphs
    // can be drawn taller or shorter than pixelHeight.
    return stbtt_ScaleForMappingEmToPixels(&f.info, pixelHeight);
}

// The glyph's outline as contours in screen pixels.
Path glyphPath(const FontData& f, int glyph, float scale, float penX, float baseline, float italic) {
    stbtt_vertex* v = nullptr;
    const int n = stbtt_GetGlyphShape(&f.info, glyph, &v);
    Path path;
    auto map = [&](float gx, float gy) {
        // Font units have y pointing up, hence the subtraction from the baseline. The slant grows
        // with height above the baseline: at italic 0.12 a point 20 pixels up moves 2.4 to the
        // right, and one on the baseline stays put.
        return Vec2f{penX + gx * scale + italic * gy * scale, baseline - gy * scale};
    };
    float lx = 0, ly = 0;
    for (int i = 0; i < n; ++i) {
        const stbtt_vertex& p = v[i];
        if (p.type == STBTT_vmove) {
            // Each move starts a new contour. Nothing has to close the previous one, because
            // addPath joins its ends.
            path.emplace_back();
            path.back().push_back(map(p.x, p.y));
        } else if (p.type == STBTT_vline) {
            if (path.empty()) path.emplace_back();
            path.back().push_back(map(p.x, p.y));
        } else if (p.type == STBTT_vcurve) {
            if (path.empty()) path.emplace_back();
            const int steps = 6;
            // Starts at step 1, since the curve's starting point was added by the segment before.
            // Six straight pieces stand in for each quadratic curve and eight for each cubic one.
            for (int s = 1; s <= steps; ++s) {
                const float t = float(s) / steps, u = 1 - t;
                path.back().push_back(map(u * u * lx + 2 * u * t * p.cx + t * t * p.x,
                                          u * u * ly + 2 * u * t * p.cy + t * t * p.y));
            }
        } else if (p.type == STBTT_vcubic) {
            if (path.empty()) path.emplace_back();
            const int steps = 8;
            for (int s = 1; s <= steps; ++s) {
                const float t = float(s) / steps, u = 1 - t;
                path.back().push_back(map(u * u * u * lx + 3 * u * u * t * p.cx + 3 * u * t * t * p.cx1 + t * t * t * p.x,
                                          u * u * u * ly + 3 * u * u * t * p.cy + 3 * u * t * t * p.cy1 + t * t * t * p.y));
            }
        }
        // The current point in font units, from which the next curve starts; it must be updated
        // for each kind of segment.
        lx = p.x;
        ly = p.y;
    }
    stbtt_FreeShape(&f.info, v);
    return path;
}

}  // namespace

float textAscent(float pixelHeight, Face face) {
    const FontData& f = fontData(face);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    // The distance from the top of a line to its baseline, which drawText adds to turn its top
    // coordinate into the baseline addText expects.
    return float(ascent) * fontScale(f, pixelHeight);
}

float textWidth(std::u8string_view text, float pixelHeight, Face face, float letterSpacing) {
    const FontData& f = fontData(face);
    const float scale = fontScale(f, pixelHeight);
    float pen = 0;
    const std::vector<char32_t> cps = decodeUtf8(text);
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f.info, int(cps[i]), &adv, &lsb);
        pen += float(adv) * scale;
        // Kerning and spacing go between characters only: six letters at spacing 4 gain 20 pixels,
        // not 24. addText must advance in the same way, or centred and right-aligned text would
        // drift.
        if (i + 1 < cps.size()) {
            pen += float(stbtt_GetCodepointKernAdvance(&f.info, int(cps[i]), int(cps[i + 1]))) * scale;
            pen += letterSpacing;
        }
    }
    return pen;
}

namespace {

enum class BreakClass { Other, Hiragana, Katakana, Latin, Space, Opening, Closing };

BreakClass breakClass(char32_t c) {
    if (c == U' ' || c == 0x3000) return BreakClass::Space;
    // Digits, the apostrophe and the hyphen count as Latin, so a number or a hyphenated word holds
    // together. The full-width forms of digits and letters are treated alike.
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'\'' || c == U'-' ||
        (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A))
        return BreakClass::Latin;
    if (c >= 0x3041 && c <= 0x309F) return BreakClass::Hiragana;  // with the iteration marks
    if ((c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FC && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return BreakClass::Katakana;  // with the long-vowel mark and the half-width ones
    for (char32_t o : {U'(', U'[', U'「', U'『', U'（', U'【', U'〔', U'“'})
        if (c == o) return BreakClass::Opening;
    for (char32_t o : {U')', U']', U'.', U',', U'!', U'?', U':', U';', U'%', U'、', U'。', U'，', U'．', U'！', U'？', U'」',
                       U'』', U'）', U'】', U'〕', U'”', U'・', U'：'})
        if (c == o) return BreakClass::Closing;
    // Kanji end up here. breakAllowed does not hold this class together, so a line may end between
    // two of them.
    return BreakClass::Other;
}

bool breakAllowed(BreakClass before, BreakClass after) {
    // Checked first so that it overrides the rest: closing punctuation never begins a line and an
    // opening bracket never ends one.
    if (after == BreakClass::Closing || before == BreakClass::Opening) return false;
    // Keeps runs of one script whole, such as a katakana word, and permits a break where the
    // script changes or at a space.
    return !(before == after &&
             (before == BreakClass::Hiragana || before == BreakClass::Katakana || before == BreakClass::Latin));
}

}  // namespace

std::vector<std::u8string_view> wrapLines(std::u8string_view text, float pixelHeight, float width, int maxLines,
                                          Face face) {
    // The characters' byte offsets (one past the end last) and their break classes.
    std::vector<size_t> at;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) at.push_back(i);
    const size_t n = at.size();
    // The extra entry lets span(a, n) reach the end of the text without a special case.
    at.push_back(text.size());
    const std::vector<char32_t> cps = decodeUtf8(text);
    std::vector<BreakClass> cls(n);
    for (size_t k = 0; k < n && k < cps.size(); ++k) cls[k] = breakClass(cps[k]);
    // Works in character indices and returns a view into text, so the lines handed back are valid
    // only as long as the caller's text is.
    auto span = [&](size_t a, size_t b) { return text.substr(at[a], at[b] - at[a]); };

    std::vector<std::u8string_view> lines;
    size_t start = 0;
    // Once maxLines is reached, the remaining text is dropped without notice.
    while (int(lines.size()) < maxLines) {
        while (start < n && cls[start] == BreakClass::Space) ++start;
        if (start >= n) break;
        size_t fits = start + 1;  // a line holds one character at least
        while (fits < n && textWidth(span(start, fits + 1), pixelHeight, face) <= width) ++fits;
        size_t end = fits;
        if (fits < n) {
            // Two candidates: allowed is the last permitted break that fits, strong the last one
            // after punctuation or a space. Zero can stand for none because a break is always past
            // start.
            size_t allowed = 0, strong = 0;
            for (size_t b = start + 1; b <= fits; ++b)
                if (breakAllowed(cls[b - 1], cls[b])) {
                    allowed = b;
                    if (cls[b - 1] == BreakClass::Closing || cls[b - 1] == BreakClass::Space) strong = b;
                }
            // The nicer, earlier break is taken only if the rest still fits the remaining lines by
            // total width. With width 200 and two lines left, the rest may measure up to 400. On
            // the last line none are left, so allowed is used; with no candidate at all the line
            // is cut where it is full.
            const int linesLeft = maxLines - int(lines.size()) - 1;
            if (strong > 0 && textWidth(span(strong, n), pixelHeight, face) <= width * float(linesLeft))
                end = strong;
            else if (allowed > 0)
                end = allowed;
        }
        // Trailing spaces are left out of the line, but start moves on to end, so they are not met
        // again as text. The first character is not a space, so the line cannot become empty.
        size_t last = end;
        while (last > start && cls[last - 1] == BreakClass::Space) --last;
        lines.push_back(span(start, last));
        start = end;
    }
    return lines;
}

float addText(Mask& m, std::u8string_view text, float x, float baseline, float pixelHeight, Face face,
              float italic, float letterSpacing) {
    const FontData& f = fontData(face);
    const float scale = fontScale(f, pixelHeight);
    float pen = x;
    const std::vector<char32_t> cps = decodeUtf8(text);
    for (size_t i = 0; i < cps.size(); ++i) {
        const int glyph = stbtt_FindGlyphIndex(&f.info, int(cps[i]));
        Path p = glyphPath(f, glyph, scale, pen, baseline, italic);
        // A space has no outline but still advances the pen below.
        if (!p.empty()) addPath(m, p);
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&f.info, glyph, &adv, &lsb);
        pen += float(adv) * scale;
        if (i + 1 < cps.size()) {
            pen += float(stbtt_GetCodepointKernAdvance(&f.info, int(cps[i]), int(cps[i + 1]))) * scale;
            pen += letterSpacing;
        }
    }
    // The width advanced, the same as textWidth gives for equal arguments.
    return pen - x;
}

float drawText(Image& img, std::u8string_view text, float x, float top, const TextStyle& st, Align align) {
    const float w = textWidth(text, st.size, st.face, st.spacing);
    // x is the left edge, the middle or the right edge depending on align. Outline, thickening,
    // slant and shadow are not part of the measured width and reach beyond it.
    if (align == Align::Centre) x -= w * 0.5f;
    if (align == Align::Right) x -= w;
    Mask glyphs(img);
    addText(glyphs, text, x, top + textAscent(st.size, st.face), st.size, st.face, st.italic, st.spacing);
    // Thickens the glyphs before anything is derived from them, so shadow and outline follow the
    // bolder shape.
    if (st.bold > 0) glyphs = dilated(glyphs, st.bold);
    if (st.shadowOffset != 0) {
        // The shadow is cast by the outlined shape when there is an outline; otherwise the outline
        // would hide part of it.
        Mask base = st.outline > 0 ? dilated(glyphs, st.outline) : glyphs;
        // The blur is half the offset and at least 1: offset 5 blurs by 2, while offset 1 would
        // round down to 0.
        shadow(img, base, st.shadowOffset, st.shadowOffset, std::max(1, st.shadowOffset / 2), st.shadowColour);
    }
    // Painted between shadow and fill, so the fill covers the middle and only the grown margin is
    // left as the outline.
    if (st.outline > 0) paint(img, dilated(glyphs, st.outline), st.outlineColour);
    paint(img, glyphs, st.fillPaint);
    return w;
}
