// Spatial indexes over a model's faces and the queries on them: ground segments, picking, walls
// and pushing two bodies apart.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <tuple>

#include "engine/core/model_internal.h"
#include "engine/core/render_device.h"
#include "engine/platform.h"

namespace e3d {

namespace {

constexpr float EPS = 1e-6f;

// floor(offset / cell) held to -1 .. 2^30 (NaN counts as -1): a point far outside the grid, or a
// model spread over most of the float range, never overflows the int.
int cellFloor(double offset, double cell) {
    const double t = std::floor(offset / cell);
    if (!(t >= -1.0)) return -1;
    return t < 1073741824.0 ? int(t) : 1073741824;
}

// An item's shape seen from above: a triangle (k = 3) or a wall edge (k = 2).
struct Shape {
    glm::dvec2 p[3];
    int k = 3;
};

// Whether the shape meets the box [lo, hi]: the shape's bounding box is the caller's cell range,
// so only the axes across the shape's edges remain to be checked.
bool shapeMeetsBox(const Shape& s, glm::dvec2 lo, glm::dvec2 hi) {
    for (int e = 0; e < s.k; ++e) {
        const glm::dvec2 a = s.p[e], b = s.p[(e + 1) % s.k];
        const glm::dvec2 axis(a.y - b.y, b.x - a.x);
        if (axis.x == 0 && axis.y == 0) continue;
        double smin = 1e308, smax = -1e308;
        for (int i = 0; i < s.k; ++i) {
            const double v = glm::dot(s.p[i], axis);
            smin = std::min(smin, v);
            smax = std::max(smax, v);
        }
        const double c = glm::dot((lo + hi) * 0.5, axis);
        const double r = (hi.x - lo.x) * 0.5 * std::fabs(axis.x) + (hi.y - lo.y) * 0.5 * std::fabs(axis.y);
        if (c + r < smin || c - r > smax) return false;
        if (s.k == 2) break;  // a segment's two edges share one axis
    }
    return true;
}

// Calls visit(x, z) for each cell of an nx x nz grid of the given cell size that the shape
// meets. The cells are widened by a hundredth of their size, so a shape that only grazes a cell
// is filed in it too: the queries walk the cells in float.
template <typename Visit>
void cellsOfShape(const Shape& s, glm::dvec2 origin, double cell, int nx, int nz, Visit visit) {
    glm::dvec2 lo = s.p[0], hi = s.p[0];
    for (int i = 1; i < s.k; ++i) {
        lo = glm::min(lo, s.p[i]);
        hi = glm::max(hi, s.p[i]);
    }
    const int x0 = std::clamp(cellFloor(lo.x - origin.x, cell), 0, nx - 1);
    const int z0 = std::clamp(cellFloor(lo.y - origin.y, cell), 0, nz - 1);
    const int x1 = std::clamp(cellFloor(hi.x - origin.x, cell), 0, nx - 1);
    const int z1 = std::clamp(cellFloor(hi.y - origin.y, cell), 0, nz - 1);
    const double margin = cell * 0.01;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const glm::dvec2 clo = origin + glm::dvec2(x, z) * cell - margin;
            const glm::dvec2 chi = origin + glm::dvec2(x + 1, z + 1) * cell + margin;
            if ((x0 == x1 && z0 == z1) || shapeMeetsBox(s, clo, chi)) visit(x, z);
        }
}

// Cell size for n items over the x-z box: first about two items per cell of the box's area, at
// most 1024 cells a side. A course's road and walls are ribbons that leave most of the box empty,
// so their occupied cells would hold a dozen items each; the cell is halved while the occupied
// cells hold more than three filings on average, as long as no side passes 1024 cells and the
// filings stay within 16 per item. Worked out in double: the span of finite floats far apart can
// overflow a float.
template <typename ShapeOf>
void chooseGrid(glm::vec2 lo, glm::vec2 hi, size_t n, ShapeOf shapeOf, glm::vec2& origin, float& cell, int& nx, int& nz) {
    const glm::dvec2 size = glm::max(glm::dvec2(hi) - glm::dvec2(lo), glm::dvec2(1e-3));
    const double smallest = std::max(size.x, size.y) / 1024.0;
    double c = std::sqrt(size.x * size.y / double(std::max<size_t>(1, n / 2)));
    c = std::min(std::max({c, smallest, 1e-3}), 1e38);
    std::vector<unsigned char> used;
    for (int halvings = 0; halvings < 8 && c / 2 >= smallest && n > 0; ++halvings) {
        const double half = c / 2;
        const int cx = std::max(1, int(std::ceil(size.x / half))), cz = std::max(1, int(std::ceil(size.y / half)));
        used.assign(size_t(cx) * size_t(cz), 0);
        size_t filings = 0, occupied = 0;
        for (size_t i = 0; i < n && filings <= 16 * n; ++i)
            cellsOfShape(shapeOf(i), glm::dvec2(lo), half, cx, cz, [&](int x, int z) {
                unsigned char& u = used[size_t(z) * size_t(cx) + size_t(x)];
                occupied += u == 0;
                u = 1;
                ++filings;
            });
        if (filings > 16 * n) break;
        c = half;
        if (filings <= 3 * occupied) break;
    }
    cell = float(c);
    nx = std::max(1, int(std::ceil(size.x / double(cell))));
    nz = std::max(1, int(std::ceil(size.y / double(cell))));
    origin = lo;
}

template <typename ShapeOf>
void fillCells(size_t n, glm::vec2 origin, float cell, int nx, int nz, ShapeOf shapeOf, std::vector<uint32_t>& start,
               std::vector<uint32_t>& items) {
    start.assign(size_t(nx) * size_t(nz) + 1, 0);
    for (size_t i = 0; i < n; ++i)
        cellsOfShape(shapeOf(i), glm::dvec2(origin), double(cell), nx, nz,
                     [&](int x, int z) { start[size_t(z) * size_t(nx) + size_t(x) + 1]++; });
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    items.assign(start.back(), 0);
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < n; ++i)
        cellsOfShape(shapeOf(i), glm::dvec2(origin), double(cell), nx, nz,
                     [&](int x, int z) { items[fill[size_t(z) * size_t(nx) + size_t(x)]++] = uint32_t(i); });
}

// Double-sided segment-triangle test (Moller-Trumbore); t along a -> b.
bool segTri(glm::vec3 a, glm::vec3 d, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float& t) {
    glm::vec3 e1 = p1 - p0, e2 = p2 - p0;
    glm::vec3 pv = glm::cross(d, e2);
    float det = glm::dot(e1, pv);
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    glm::vec3 tv = a - p0;
    float u = glm::dot(tv, pv) * inv;
    if (u < -EPS || u > 1 + EPS) return false;
    glm::vec3 qv = glm::cross(tv, e1);
    float v = glm::dot(d, qv) * inv;
    if (v < -EPS || u + v > 1 + EPS) return false;
    t = glm::dot(e2, qv) * inv;
    return t >= -EPS && t <= 1 + EPS;
}

// Visits the grid cells that the x-z projection of a -> b crosses, in order, with the segment
// parameter at which the walk leaves each cell. visit returns false to stop.
template <typename Visit>
void walkCells(glm::vec2 origin, float cell, int nx, int nz, glm::vec3 a, glm::vec3 b, Visit visit) {
    glm::vec2 p(a.x - origin.x, a.z - origin.y), d(b.x - a.x, b.z - a.z);
    const glm::vec2 hi(float(nx) * cell, float(nz) * cell);
    // Clip the segment to the grid's box.
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(d[k]) < 1e-12f) {
            if (p[k] < 0 || p[k] > hi[k]) return;
        } else {
            float ta = (0 - p[k]) / d[k], tb = (hi[k] - p[k]) / d[k];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        }
    }
    if (t0 > t1) return;
    glm::vec2 s = p + d * t0;
    int cx = std::clamp(cellFloor(s.x, cell), 0, nx - 1), cz = std::clamp(cellFloor(s.y, cell), 0, nz - 1);
    const int stepX = d.x > 0 ? 1 : -1, stepZ = d.y > 0 ? 1 : -1;
    auto nextT = [&](int k, int c, int step) {
        if (std::fabs(d[k]) < 1e-12f) return 1e30f;
        float edge = float(step > 0 ? c + 1 : c) * cell;
        return (edge - p[k]) / d[k];
    };
    float tx = nextT(0, cx, stepX), tz = nextT(1, cz, stepZ);
    for (int guard = 0; guard < nx + nz + 4; ++guard) {
        float tExit = std::min(std::min(tx, tz), t1);
        if (!visit(size_t(cz) * size_t(nx) + size_t(cx), tExit)) return;
        if (tExit >= t1) return;
        if (tx < tz) {
            cx += stepX;
            if (cx < 0 || cx >= nx) return;
            tx = nextT(0, cx, stepX);
        } else {
            cz += stepZ;
            if (cz < 0 || cz >= nz) return;
            tz = nextT(1, cz, stepZ);
        }
    }
}

}  // namespace

const glm::mat4& worldToModel(Model& m) {
    // Exact comparison: any change of placement, however small, gives a fresh inverse, so the
    // answers are those of inverting on every call.
    if (m.position != m.toModelPosition || m.rot != m.toModelRot) {
        m.toModel = glm::inverse(modelMatrix(m, -1));
        m.toModelPosition = m.position;
        m.toModelRot = m.rot;
    }
    return m.toModel;
}

glm::vec3 faceNormal(const Model& m, int face) {
    const glm::vec3& a = m.pos[m.tri[size_t(face) * 3]];
    const glm::vec3& b = m.pos[m.tri[size_t(face) * 3 + 1]];
    const glm::vec3& c = m.pos[m.tri[size_t(face) * 3 + 2]];
    glm::vec3 n = glm::cross(b - a, c - a);
    // The squared length of a huge face's cross product overflows (the division then gives a zero
    // normal) and a sliver's falls into the denormals (not unit length): bring such a product to
    // order one first. A product that overflowed itself has no direction to keep.
    const float big = std::max(std::fabs(n.x), std::max(std::fabs(n.y), std::fabs(n.z)));
    if (!std::isfinite(big)) return glm::vec3(0, 1, 0);
    if (big > 0 && (big < 1e-15f || big > 1e15f)) n /= big;
    float len = glm::length(n);
    return len > 0 ? n / len : glm::vec3(0, 1, 0);
}

void buildTriGrid(Model& m) {
    auto g = std::make_unique<TriGrid>();
    const size_t n = m.tri.size() / 3;
    glm::vec2 lo(m.bmin.x, m.bmin.z), hi(m.bmax.x, m.bmax.z);
    auto shapeOf = [&](size_t i) {
        Shape s;
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& v = m.pos[m.tri[i * 3 + size_t(k)]];
            s.p[k] = glm::dvec2(v.x, v.z);
        }
        return s;
    };
    chooseGrid(lo, hi, n, shapeOf, g->origin, g->cell, g->nx, g->nz);
    fillCells(n, g->origin, g->cell, g->nx, g->nz, shapeOf, g->cellStart, g->items);
    g->stamp.assign(n, 0);
    m.grid = std::move(g);
}

SegHit segmentAgainstModel(Model& m, glm::vec3 a, glm::vec3 b, bool visibleOnly, bool highest, bool facingOnly,
                           float floorY) {
    SegHit best;
    if (m.tri.empty()) return best;
    if (!m.grid) buildTriGrid(m);
    TriGrid& g = *m.grid;
    if (++g.query == 0) {
        std::fill(g.stamp.begin(), g.stamp.end(), 0);
        g.query = 1;
    }
    // Hits are tested in world height for the floor; the caller passes model space, with the
    // model's translation in y folded in.
    const glm::vec3 d = b - a;
    float bestY = -1e30f;
    // The walk needs a little margin: triangles are filed by their bounding boxes.
    walkCells(g.origin, g.cell, g.nx, g.nz, a, b, [&](size_t c, float tExit) {
        for (uint32_t k = g.cellStart[c]; k < g.cellStart[c + 1]; ++k) {
            uint32_t f = g.items[k];
            if (g.stamp[f] == g.query) continue;
            g.stamp[f] = g.query;
            if (visibleOnly && partHidden(m, m.triPart[f])) continue;
            float t;
            const glm::vec3& p0 = m.pos[m.tri[size_t(f) * 3]];
            const glm::vec3& p1 = m.pos[m.tri[size_t(f) * 3 + 1]];
            const glm::vec3& p2 = m.pos[m.tri[size_t(f) * 3 + 2]];
            if (!segTri(a, d, p0, p1, p2, t)) continue;
            t = std::clamp(t, 0.0f, 1.0f);
            glm::vec3 hp = a + d * t;
            if (hp.y + m.position.y < floorY) continue;
            if (facingOnly && glm::dot(faceNormal(m, int(f)), -d) <= 0) continue;
            if (highest) {
                if (hp.y > bestY) {
                    bestY = hp.y;
                    best = {int(f), t};
                }
            } else if (t < best.t) {
                best = {int(f), t};
            }
        }
        // Nearest hit found within the cells walked so far: nothing later can be nearer.
        return highest || best.t > tExit;
    });
    return best;
}

namespace {

void buildWalls(Model& m) {
    auto w = std::make_unique<WallIndex>();
    const size_t n = m.tri.size() / 3;
    for (size_t f = 0; f < n; ++f) {
        glm::vec3 p[3] = {m.pos[m.tri[f * 3]], m.pos[m.tri[f * 3 + 1]], m.pos[m.tri[f * 3 + 2]]};
        float ymin = std::min({p[0].y, p[1].y, p[2].y}), ymax = std::max({p[0].y, p[1].y, p[2].y});
        for (int e = 0; e < 3; ++e) {
            glm::vec2 a(p[e].x, p[e].z), b(p[(e + 1) % 3].x, p[(e + 1) % 3].z);
            if (glm::length(b - a) < 1e-4f) continue;
            // Each edge once, whichever way round a face runs it.
            if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
            w->segs.push_back({a, b, ymin, ymax});
        }
    }
    // The two triangles of an upright quad give four copies of one edge seen from above (bottom,
    // top and the diagonal twice) with the same height span: keep one.
    auto key = [](const WallSeg& q) { return std::make_tuple(q.a.x, q.a.y, q.b.x, q.b.y, q.ymin, q.ymax); };
    std::sort(w->segs.begin(), w->segs.end(), [&](const WallSeg& l, const WallSeg& r) { return key(l) < key(r); });
    w->segs.erase(std::unique(w->segs.begin(), w->segs.end(),
                              [&](const WallSeg& l, const WallSeg& r) { return key(l) == key(r); }),
                  w->segs.end());
    glm::vec2 lo(m.bmin.x, m.bmin.z), hi(m.bmax.x, m.bmax.z);
    auto shapeOf = [&](size_t i) {
        Shape s;
        s.p[0] = glm::dvec2(w->segs[i].a);
        s.p[1] = glm::dvec2(w->segs[i].b);
        s.k = 2;
        return s;
    };
    chooseGrid(lo, hi, w->segs.size(), shapeOf, w->origin, w->cell, w->nx, w->nz);
    fillCells(w->segs.size(), w->origin, w->cell, w->nx, w->nz, shapeOf, w->cellStart, w->items);
    w->stamp.assign(w->segs.size(), 0);
    m.walls = std::move(w);
}

// Segments filed in the cells that the box [lo, hi] touches, each once.
void gatherSegs(WallIndex& w, glm::vec2 lo, glm::vec2 hi, float ylo, float yhi, std::vector<uint32_t>& out) {
    out.clear();
    if (++w.query == 0) {
        std::fill(w.stamp.begin(), w.stamp.end(), 0);
        w.query = 1;
    }
    int x0 = cellFloor(double(lo.x) - w.origin.x, w.cell), x1 = cellFloor(double(hi.x) - w.origin.x, w.cell);
    int z0 = cellFloor(double(lo.y) - w.origin.y, w.cell), z1 = cellFloor(double(hi.y) - w.origin.y, w.cell);
    if (x1 < 0 || z1 < 0 || x0 >= w.nx || z0 >= w.nz) return;
    x0 = std::max(x0, 0);
    z0 = std::max(z0, 0);
    x1 = std::min(x1, w.nx - 1);
    z1 = std::min(z1, w.nz - 1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            size_t c = size_t(z) * size_t(w.nx) + size_t(x);
            for (uint32_t k = w.cellStart[c]; k < w.cellStart[c + 1]; ++k) {
                uint32_t s = w.items[k];
                if (w.stamp[s] == w.query) continue;
                w.stamp[s] = w.query;
                if (w.segs[s].ymax < ylo || w.segs[s].ymin > yhi) continue;
                out.push_back(s);
            }
        }
}

glm::vec2 closestOnSeg(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 e = b - a;
    float u = std::clamp(glm::dot(p - a, e) / glm::dot(e, e), 0.0f, 1.0f);
    return a + e * u;
}

// Earliest t in [0, 1] at which a circle of radius r moving p -> p + d touches segment ab,
// with the contact normal (from the wall towards the circle). Only approaches count. A circle
// already within tol of the distance touches the wall now (t = 0) if it moves in by more than
// tol; one moving along or away from it is free to go.
bool sweepCircle(glm::vec2 p, glm::vec2 d, float r, float tol, glm::vec2 a, glm::vec2 b, float& tHit, glm::vec2& n) {
    bool found = false;
    tHit = 2;
    glm::vec2 e = b - a;
    float len = glm::length(e);
    glm::vec2 nn(-e.y / len, e.x / len);
    float s = glm::dot(p - a, nn);
    if (s < 0) {
        nn = -nn;
        s = -s;
    }
    float dn = glm::dot(d, nn);
    if (s < r + tol ? dn < -tol : dn < 0) {
        float t = s < r + tol ? 0.0f : (r - s) / dn;
        if (t <= 1) {
            glm::vec2 q = p + d * t;
            float u = glm::dot(q - a, e) / (len * len);
            if (u >= 0 && u <= 1) {
                tHit = t;
                n = nn;
                found = true;
            }
        }
    }
    for (glm::vec2 c : {a, b}) {
        glm::vec2 m = p - c;
        float A = glm::dot(d, d);
        if (A < 1e-12f) continue;
        float dist = glm::length(m);
        if (dist < r + tol) {
            if (dist > 0 && glm::dot(m, d) < -tol * dist && 0 < tHit) {
                tHit = 0;
                n = m / dist;
                found = true;
            }
            continue;
        }
        float B = 2 * glm::dot(m, d), C = glm::dot(m, m) - r * r;
        float disc = B * B - 4 * A * C;
        if (disc < 0) continue;
        float t = (-B - std::sqrt(disc)) / (2 * A);
        if (!(t >= 0 && t <= 1 && t < tHit)) continue;
        glm::vec2 q = p + d * t - c;
        if (glm::dot(q, d) >= 0) continue;
        tHit = t;
        n = glm::normalize(q);
        found = true;
    }
    return found;
}

std::vector<uint32_t>& scratch();

// Moves a circle of radius r from p towards target among the segments cand: it stops at the first
// wall it would come nearer than r to and slides the rest of the way along it, up to four
// contacts. p receives where it ends; returns whether a wall changed the path.
bool sweepAlongWalls(const WallIndex& w, const std::vector<uint32_t>& cand, glm::vec2& p, glm::vec2 target, float r, float tol) {
    bool touched = false;
    for (int contact = 0; contact < 4; ++contact) {
        glm::vec2 d = target - p;
        if (glm::dot(d, d) < 1e-12f) break;
        float tBest = 2;
        glm::vec2 nBest(0);
        for (uint32_t s : cand) {
            float t;
            glm::vec2 n(0);
            if (sweepCircle(p, d, r, tol, w.segs[s].a, w.segs[s].b, t, n) && t < tBest) {
                tBest = t;
                nBest = n;
            }
        }
        if (tBest > 1) {
            p = target;
            break;
        }
        touched = true;
        p += d * tBest;
        glm::vec2 rest = target - p;
        float into = glm::dot(rest, nBest);
        if (into < 0) rest -= nBest * into;
        target = p + rest;
        if (contact == 3) target = p;
    }
    return touched;
}

// "At the distance" allows a few float steps of the coordinates involved.
float floatBand(glm::vec2 a, glm::vec2 b) {
    const float extent = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y), 1.0f});
    return std::max(1e-3f, extent * 5e-7f);
}

// The wall areas loaded so far (handles; an entry whose model is gone is dropped when met).
std::vector<int>& wallAreas() {
    static std::vector<int> v;
    return v;
}

// Moves body m by push in x-z, swept against every loaded wall area as a circle of radius r, so
// that its position never crosses a wall edge. Returns how far it went.
glm::vec2 pushAgainstWalls(Model& m, glm::vec2 push, float r) {
    glm::vec2 world(m.position.x, m.position.z);
    glm::vec2 moved = push;
    auto& areas = wallAreas();
    for (size_t i = 0; i < areas.size();) {
        Model* a = models().get(areas[i]);
        if (!a || !a->walls) {
            areas.erase(areas.begin() + long(i));
            continue;
        }
        ++i;
        const glm::mat4& toModel = worldToModel(*a);
        const glm::vec3 from3 = glm::vec3(toModel * glm::vec4(world.x, m.position.y, world.y, 1));
        const glm::vec3 to3 = glm::vec3(toModel * glm::vec4(world.x + moved.x, m.position.y, world.y + moved.y, 1));
        glm::vec2 p(from3.x, from3.z);
        const glm::vec2 target(to3.x, to3.z);
        const float reach = glm::length(target - p) + 2 * r + 1;
        auto& cand = scratch();
        gatherSegs(*a->walls, p - glm::vec2(reach), p + glm::vec2(reach), from3.y - r, from3.y + r, cand);
        if (!sweepAlongWalls(*a->walls, cand, p, target, r, floatBand(p, target))) continue;
        const glm::vec3 back = glm::vec3(modelMatrix(*a, -1) * glm::vec4(p.x, from3.y, p.y, 1));
        moved = glm::vec2(back.x, back.z) - world;
    }
    m.position.x += moved.x;
    m.position.z += moved.y;
    return moved;
}

std::vector<uint32_t>& scratch() {
    static std::vector<uint32_t> v;
    return v;
}

bool readWhole(const char* path, std::vector<unsigned char>& bytes) {
    if (!platformReadableAsFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

int loadGroundModel(const char* path, bool mqo, bool walls, float scale, bool flip, int* out) {
    if (!path || !out || !core().initialised || !std::isfinite(scale) || scale == 0) return 1;
    int h = models().create();
    Model* m = models().get(h);
    std::string error;
    bool ok;
    if (mqo) {
        ok = readMqo(*m, path, scale, flip, error);
    } else {
        std::vector<unsigned char> bytes;
        ok = readWhole(path, bytes);
        if (!ok) error = "cannot open the file";
        std::string p(path);
        size_t slash = p.find_last_of('/');
        if (ok) ok = readGlb(*m, bytes.data(), bytes.size(), slash == std::string::npos ? "." : p.substr(0, slash), scale, error);
    }
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", path, error.c_str());
        releaseModelTextures(*m);
        models().destroy(h);
        return 1;
    }
    m->path = path;
    m->isGround = true;
    finishModel(*m, true);
    buildTriGrid(*m);
    if (walls) {
        buildWalls(*m);
        auto& areas = wallAreas();
        if (std::find(areas.begin(), areas.end(), h) == areas.end()) areas.push_back(h);
    }
    renderer().uploadModel(*m);
    *out = h;
    return 0;
}

glm::vec3 g3(E3DVec3 v) { return {v.x, v.y, v.z}; }
bool finite3(E3DVec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace
}  // namespace e3d

using namespace e3d;

int E3DLoadSigFileAsGround(const char* path, float scale, int, int* ground) {
    return loadGroundModel(path, false, false, scale, false, ground);
}

int E3DLoadMQOFileAsGround(const char* path, float scale, int flipFaces, int, int* ground) {
    return loadGroundModel(path, true, false, scale, flipFaces != 0, ground);
}

int E3DLoadMQOFileAsMovableArea(const char* path, float scale, int* area) {
    return loadGroundModel(path, true, true, scale, false, area);
}

int E3DChkConfGroundVec(E3DVec3 from, E3DVec3 to, int ground, int faceSide, int pick, float floorY, int* hit,
                        E3DVec3* point, E3DVec3* normal) {
    Model* m = models().get(ground);
    if (!m || !hit || !point || !normal || !finite3(from) || !finite3(to)) return 1;
    const glm::mat4& toModel = worldToModel(*m);
    glm::vec3 a = glm::vec3(toModel * glm::vec4(g3(from), 1)), b = glm::vec3(toModel * glm::vec4(g3(to), 1));
    SegHit h = segmentAgainstModel(*m, a, b, false, pick == 1, faceSide == 1, floorY);
    if (h.face < 0) {
        *hit = 0;
        return 0;
    }
    glm::vec3 p = g3(from) + (g3(to) - g3(from)) * h.t;
    glm::vec3 n = m->rot * faceNormal(*m, h.face);
    if (glm::dot(n, g3(from) - g3(to)) < 0) n = -n;
    *hit = 1;
    *point = {p.x, p.y, p.z};
    *normal = {n.x, n.y, n.z};
    return 0;
}

int E3DChkConfWallVec(E3DVec3 from, E3DVec3 to, int area, float distance, int* hit, E3DVec3* adjusted) {
    Model* m = models().get(area);
    if (!m || !m->walls || !hit || !adjusted || !finite3(from) || !finite3(to) || !(distance > 0)) return 1;
    WallIndex& w = *m->walls;
    // Work in the area's own frame (areas normally sit at the origin unturned).
    const glm::mat4& toModel = worldToModel(*m);
    glm::vec3 a3 = glm::vec3(toModel * glm::vec4(g3(from), 1)), b3 = glm::vec3(toModel * glm::vec4(g3(to), 1));
    glm::vec2 p(a3.x, a3.z), target(b3.x, b3.z);
    const float r = distance;
    const float reach = glm::length(target - p) + 2 * r + 1;
    auto& cand = scratch();
    gatherSegs(w, p - glm::vec2(reach), p + glm::vec2(reach), std::min(a3.y, b3.y) - r, std::max(a3.y, b3.y) + r, cand);
    // "At the distance" allows a few float steps: course coordinates reach 1e5, where a step is
    // near 0.01, so a body left at the distance starts its next query a little inside or outside
    // it. Both loops below must agree on that band, or a body in it is neither pushed out nor
    // stopped and walks into the wall.
    const float tol = floatBand(p, target);
    bool touched = false;
    // Out of any wall the body starts too close to.
    for (int round = 0; round < 4; ++round) {
        bool pushed = false;
        for (uint32_t s : cand) {
            glm::vec2 c = closestOnSeg(p, w.segs[s].a, w.segs[s].b);
            glm::vec2 off = p - c;
            float dist = glm::length(off);
            if (dist >= r - tol) continue;
            glm::vec2 n;
            if (dist > 1e-6f) {
                n = off / dist;
            } else {
                glm::vec2 e = w.segs[s].b - w.segs[s].a;
                n = glm::normalize(glm::vec2(-e.y, e.x));
                if (glm::dot(n, target - p) > 0) n = -n;
            }
            p += n * (r - dist);
            pushed = touched = true;
        }
        if (!pushed) break;
    }
    const glm::vec2 wanted = target;
    if (sweepAlongWalls(w, cand, p, target, r, tol)) touched = true;
    // A hit is a path the walls had to change: a body that grazes a wall's joint at the
    // distance, or is nudged out by rounding, ends where it was going and has hit nothing. The
    // joint's circle test squares the coordinates, so its rounding is some ten times the band.
    const bool changed = touched && glm::length(p - wanted) > 10.0f * tol;
    glm::vec3 outModel(p.x, b3.y, p.y);
    glm::vec3 out = glm::vec3(modelMatrix(*m, -1) * glm::vec4(outModel, 1));
    *hit = changed ? 1 : 0;
    *adjusted = touched ? E3DVec3{out.x, out.y, out.z} : to;
    return 0;
}

int E3DCountWallCrossings(E3DVec3 from, E3DVec3 to, int area, int* crossings) {
    Model* m = models().get(area);
    if (!m || !m->walls || !crossings || !finite3(from) || !finite3(to)) return 1;
    WallIndex& w = *m->walls;
    const glm::mat4& toModel = worldToModel(*m);
    const glm::vec3 a3 = glm::vec3(toModel * glm::vec4(g3(from), 1)), b3 = glm::vec3(toModel * glm::vec4(g3(to), 1));
    const glm::dvec2 p(a3.x, a3.z), q(b3.x, b3.z);
    auto& cand = scratch();
    gatherSegs(w, glm::vec2(std::min(a3.x, b3.x), std::min(a3.z, b3.z)), glm::vec2(std::max(a3.x, b3.x), std::max(a3.z, b3.z)),
               std::min(a3.y, b3.y), std::max(a3.y, b3.y), cand);
    // Strict sides: a point on an edge's line has not crossed it (in double, so the sign of a
    // point near the line does not depend on the course's large coordinates).
    auto side = [](glm::dvec2 o, glm::dvec2 e, glm::dvec2 x) {
        const double c = e.x * (x.y - o.y) - e.y * (x.x - o.x);
        return c > 0 ? 1 : (c < 0 ? -1 : 0);
    };
    int n = 0;
    for (uint32_t s : cand) {
        const glm::dvec2 a(w.segs[s].a), b(w.segs[s].b);
        const int sp = side(a, b - a, p), sq = side(a, b - a, q);
        if (sp == 0 || sq == 0 || sp == sq) continue;
        // An end lying on the path counts on one fixed side, so a path through the joint of
        // two edges crosses one of them.
        const int sa = side(p, q - p, a) >= 0 ? 1 : -1, sb = side(p, q - p, b) >= 0 ? 1 : -1;
        if (sa != sb) ++n;
    }
    *crossings = n;
    return 0;
}

int E3DSeparateFrom(int model1, int model2, float distance, int* moved) {
    Model* m1 = models().get(model1);
    Model* m2 = models().get(model2);
    if (!m1 || !m2 || m1 == m2 || !std::isfinite(distance)) return 1;
    if (moved) *moved = 0;
    struct Box {
        glm::vec2 c, ax[2];
        float half[2];
    } bx[2];
    Model* ms[2] = {m1, m2};
    for (int i = 0; i < 2; ++i) {
        const Model& m = *ms[i];
        glm::vec3 f = m.rot * glm::vec3(0, 0, 1);
        glm::vec2 fw(f.x, f.z);
        fw = glm::length(fw) > 1e-6f ? glm::normalize(fw) : glm::vec2(0, 1);
        glm::vec2 rt(fw.y, -fw.x);
        glm::vec3 lc = (m.bmin + m.bmax) * 0.5f;
        bx[i].c = glm::vec2(m.position.x, m.position.z) + rt * lc.x + fw * lc.z;
        bx[i].ax[0] = rt;
        bx[i].ax[1] = fw;
        bx[i].half[0] = (m.bmax.x - m.bmin.x) * 0.5f;
        bx[i].half[1] = (m.bmax.z - m.bmin.z) * 0.5f;
    }
    glm::vec2 delta = bx[1].c - bx[0].c;
    float bestNeed = 1e30f;
    glm::vec2 bestAxis(1, 0);
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k) {
            glm::vec2 axis = bx[i].ax[k];
            auto radius = [&](const Box& b) {
                return b.half[0] * std::fabs(glm::dot(b.ax[0], axis)) + b.half[1] * std::fabs(glm::dot(b.ax[1], axis));
            };
            float sep = std::fabs(glm::dot(delta, axis)) - radius(bx[0]) - radius(bx[1]);
            if (sep >= distance) return 0;  // already far enough apart along this axis
            float need = distance - sep;
            if (need < bestNeed) {
                bestNeed = need;
                bestAxis = glm::dot(delta, axis) >= 0 ? axis : -axis;
            }
        }
    // Half each. In one call a body moves at most half the distance along its own forward axis
    // and a fifth of it across (a car in a pack can be pushed by four others in one frame, and
    // must not jump sideways further than the gap it is kept at); a body held by a wall leaves
    // what it could not take to the other, within the same limits, and a gap still short is made
    // up by the next calls.
    const float along = std::fabs(distance) * 0.5f, across = std::fabs(distance) * 0.2f;
    auto limited = [&](const Box& b, glm::vec2 v) {
        const float f = std::clamp(glm::dot(v, b.ax[1]), -along, along);
        const float r = std::clamp(glm::dot(v, b.ax[0]), -across, across);
        return b.ax[1] * f + b.ax[0] * r;
    };
    const float r1 = std::min(bx[0].half[0], bx[0].half[1]), r2 = std::min(bx[1].half[0], bx[1].half[1]);
    const float went1 = glm::dot(-pushAgainstWalls(*m1, limited(bx[0], -bestAxis * (bestNeed * 0.5f)), r1), bestAxis);
    pushAgainstWalls(*m2, limited(bx[1], bestAxis * (bestNeed - std::max(went1, 0.0f))), r2);
    if (moved) *moved = 1;
    return 0;
}
