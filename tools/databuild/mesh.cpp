/*
 * Builds triangle meshes in memory: a model holds named parts, each part keeps its triangles
 * grouped by material, and a pen appends shapes to one such group. Flat shapes break down into
 * triangles whose winding and normal are settled in one place, while smooth cylinder sides write
 * their vertices and indices directly. Smoothing works on a group that already has its triangles,
 * since it derives new normals from the faces that meet at each point and then rebuilds the vertex
 * list. A separate check reads a whole model and counts pairs of faces that overlap in one plane.
 */
#include "mesh.h"

#include <algorithm>
#include <cstring>
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <utility>

// Names must match exactly; the first match wins and -1 means there is none.
int Model::findMaterial(const std::string& name) const {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) return int(i);
    return -1;
}

// The name alone decides identity: if it is already present, the stored material stays as it is
// and the other fields of m are ignored.
int Model::material(const Material& m) {
    const int found = findMaterial(m.name);
    if (found >= 0) return found;
    materials.push_back(m);
    return int(materials.size() - 1);
}

Part& Model::part(const std::string& name) {
    for (Part& p : parts)
        if (p.name == name) return p;
    parts.push_back(Part{name, {}});
    return parts.back();
}

// Creates the part and the group on first use, so later calls with the same pair add to the same
// triangles. mat must be an index into materials, because coplanarOverlaps looks names up with it.
Prim& Model::prim(const std::string& partName, int mat) {
    Part& p = part(partName);
    for (Prim& pr : p.prims)
        if (pr.material == mat) return pr;
    p.prims.push_back(Prim{});
    p.prims.back().material = mat;
    return p.prims.back();
}

size_t Model::triangleCount() const {
    size_t n = 0;
    for (const Part& p : parts)
        for (const Prim& pr : p.prims) n += pr.idx.size() / 3;
    return n;
}

// outward is only a hint about the side to face, so its length does not matter; a zero vector
// keeps the winding as given. For (0,0,0), (1,0,0), (0,1,0) the normal is (0,0,1), and a hint of
// (0,0,-1) swaps the last two corners and flips it.
void Pen::tri(V3 a, V3 b, V3 c, UV ta, UV tb, UV tc, V3 outward) {
    V3 n = cross(b - a, c - a);
    if (length(n) <= 0) return;  // degenerate: nothing to draw or collide with
    n = normalized(n);
    if (dot(outward, outward) > 0 && dot(n, outward) < 0) {
        // Keep winding and normal in agreement: swap b and c.
        std::swap(b, c);
        // Texture coordinates move with their corners, otherwise the swap would mirror the picture
        // on the face.
        std::swap(tb, tc);
        n = n * -1.0f;
    }
    const uint32_t i0 = p->vert(a, n, ta), i1 = p->vert(b, n, tb), i2 = p->vert(c, n, tc);
    p->idx.insert(p->idx.end(), {i0, i1, i2});
}

void Pen::quad(V3 a, V3 b, V3 c, V3 d, UV ta, UV tb, UV tc, UV td, V3 outward) {
    // Corners go round the edge and the split runs from a to c. Without a hint, the sum of both
    // halves' normals serves for both, so that a slightly bent quad does not end up with halves
    // facing opposite ways.
    if (dot(outward, outward) == 0) outward = cross(b - a, c - a) + cross(c - a, d - a);
    tri(a, b, c, ta, tb, tc, outward);
    tri(a, c, d, ta, tc, td, outward);
}

namespace {
// Corner UVs of a face u units wide and v high (t0 bottom-left, then round its edge).
void faceUVs(float tile, float u, float v, UV t[4]) {
    // tile is the world size of one texture repeat: a face 300 wide with tile 100 gets su = 3.
    // With no tile the texture is stretched once over the face.
    const float su = tile > 0 ? u / tile : 1, sv = tile > 0 ? v / tile : 1;
    t[0] = {0, sv}, t[1] = {su, sv}, t[2] = {su, 0}, t[3] = {0, 0};
}
}  // namespace

// lo must be the smaller corner on each axis. The hints below are fixed directions, so swapped
// corners would turn faces inward.
void Pen::box(V3 lo, V3 hi) {
    const V3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const float sx = hi.x - lo.x, sy = hi.y - lo.y, sz = hi.z - lo.z;
    UV t[4];
    faceUVs(tile, sx, sy, t);
    quad(c[0], c[1], c[2], c[3], t[0], t[1], t[2], t[3], {0, 0, -1});
    // Runs from hi.x to lo.x, the reverse of the face at lo.z, so that the texture reads the same
    // way round on both when seen from outside.
    quad(c[5], c[4], c[7], c[6], t[0], t[1], t[2], t[3], {0, 0, 1});
    faceUVs(tile, sz, sy, t);
    quad(c[4], c[0], c[3], c[7], t[0], t[1], t[2], t[3], {-1, 0, 0});
    quad(c[1], c[5], c[6], c[2], t[0], t[1], t[2], t[3], {1, 0, 0});
    faceUVs(tile, sx, sz, t);
    quad(c[3], c[2], c[6], c[7], t[0], t[1], t[2], t[3], {0, 1, 0});
    quad(c[4], c[5], c[1], c[0], t[0], t[1], t[2], t[3], {0, -1, 0});
}

// h holds half sizes: across, up and along the heading. Half sizes of 50, 20 and 100 make a box
// 100 wide, 40 high and 200 long, which is why the texture sizes below are doubled. The box turns
// only about the vertical.
void Pen::orientedBox(V3 c, V3 h, float yawDeg) {
    const V3 f = headingDir(yawDeg), r = rightOf(f), u{0, 1, 0};
    auto at = [&](float sx, float sy, float sz) { return c + r * (sx * h.x) + u * (sy * h.y) + f * (sz * h.z); };
    const V3 p[8] = {at(-1, -1, -1), at(1, -1, -1), at(1, 1, -1), at(-1, 1, -1),
                     at(-1, -1, 1),  at(1, -1, 1),  at(1, 1, 1),  at(-1, 1, 1)};
    UV t[4];
    faceUVs(tile, 2 * h.x, 2 * h.y, t);
    quad(p[0], p[1], p[2], p[3], t[0], t[1], t[2], t[3], f * -1.0f);
    quad(p[5], p[4], p[7], p[6], t[0], t[1], t[2], t[3], f);
    faceUVs(tile, 2 * h.z, 2 * h.y, t);
    quad(p[4], p[0], p[3], p[7], t[0], t[1], t[2], t[3], r * -1.0f);
    quad(p[1], p[5], p[6], p[2], t[0], t[1], t[2], t[3], r);
    faceUVs(tile, 2 * h.x, 2 * h.z, t);
    quad(p[3], p[2], p[6], p[7], t[0], t[1], t[2], t[3], u);
    quad(p[4], p[5], p[1], p[0], t[0], t[1], t[2], t[3], u * -1.0f);
}

void Pen::cylinder(V3 base, V3 axis, float r, float len, int sides, bool smooth, bool caps) {
    axis = normalized(axis);
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero. An upright post therefore takes the x axis instead.
    const V3 helper = std::fabs(axis.y) < 0.9f ? V3{0, 1, 0} : V3{1, 0, 0};
    const V3 e1 = normalized(cross(axis, helper)), e2 = cross(axis, e1);
    const V3 top = base + axis * len;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * float(i) / float(sides), a1 = 6.2831853f * float(i + 1) / float(sides);
        const V3 d0 = e1 * std::cos(a0) + e2 * std::sin(a0), d1 = e1 * std::cos(a1) + e2 * std::sin(a1);
        const V3 b0 = base + d0 * r, b1 = base + d1 * r, t0 = top + d0 * r, t1 = top + d1 * r;
        // Around and along: once round and once along the length, or by world size with a tile.
        const float round = tile > 0 ? 6.2831853f * r / tile : 1, along = tile > 0 ? len / tile : 1;
        const float u0 = round * float(i) / float(sides), u1 = round * float(i + 1) / float(sides);
        if (smooth) {
            // Normals point straight out from the axis, so neighbouring sides agree along their
            // common edge and shade as one curve. These indices bypass tri and its winding
            // correction; the order is already outward because e1 x e2 gives the axis.
            const uint32_t i0 = p->vert(b0, d0, {u0, along}), i1 = p->vert(b1, d1, {u1, along});
            const uint32_t i2 = p->vert(t1, d1, {u1, 0}), i3 = p->vert(t0, d0, {u0, 0});
            p->idx.insert(p->idx.end(), {i0, i1, i2, i0, i2, i3});
        } else {
            quad(b0, b1, t1, t0, {u0, along}, {u1, along}, {u1, 0}, {u0, 0}, (d0 + d1) * 0.5f);
        }
        if (caps) {
            // Without a tile the cap is a circle of radius 0.5 about the texture's middle, which
            // just fits. With one it is measured in world size from the cap's centre.
            const float cr = tile > 0 ? r / tile : 0.5f, cc = tile > 0 ? 0 : 0.5f;
            tri(base, b1, b0, {cc, cc}, {cc + cr * std::cos(a1), cc + cr * std::sin(a1)}, {cc + cr * std::cos(a0), cc + cr * std::sin(a0)},
                axis * -1.0f);
            tri(top, t0, t1, {cc, cc}, {cc + cr * std::cos(a0), cc + cr * std::sin(a0)}, {cc + cr * std::cos(a1), cc + cr * std::sin(a1)},
                axis);
        }
    }
}

void Pen::cone(V3 base, float r, float height, int sides) {
    const V3 apex = base + V3{0, height, 0};
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * float(i) / float(sides), a1 = 6.2831853f * float(i + 1) / float(sides);
        const V3 b0 = base + V3{std::cos(a0) * r, 0, std::sin(a0) * r};
        const V3 b1 = base + V3{std::cos(a1) * r, 0, std::sin(a1) * r};
        const V3 mid = (b0 + b1) * 0.5f - base;
        // By world size with a tile: the side's slant length down, its base edge across.
        const float su = tile > 0 ? length(b1 - b0) / tile : 1, sv = tile > 0 ? std::hypot(r, height) / tile : 1;
        // The hint is close to the true slope normal: with r = 30 and height = 90 it rises 10 for
        // about 30 outward. The lower bound of 1 avoids dividing by zero for a flat cone.
        tri(b0, b1, apex, {0, sv}, {su, sv}, {su * 0.5f, 0}, mid + V3{0, r * r / std::max(height, 1.0f), 0});
        tri(base, b1, b0, V3{0, -1, 0});
    }
}

// Faces blend at a point only if their normals differ by at most creaseDeg. A cube at 40 degrees
// stays flat, since its sides are 90 apart, and its 8 points need at least 24 vertices afterwards.
void smoothShade(Prim& p, float creaseDeg) {
    const size_t faces = p.idx.size() / 3;
    std::vector<V3> fn(faces);
    std::vector<float> area(faces);
    // Corners by point, on a fine grid so that corners made from the same numbers meet.
    auto key = [](V3 v) { return std::make_tuple(std::lround(v.x * 64), std::lround(v.y * 64), std::lround(v.z * 64)); };
    std::map<std::tuple<long, long, long>, std::vector<uint32_t>> at;
    for (size_t f = 0; f < faces; ++f) {
        const V3 a = p.pos[p.idx[f * 3]], b = p.pos[p.idx[f * 3 + 1]], c = p.pos[p.idx[f * 3 + 2]];
        const V3 n = cross(b - a, c - a);
        // This is twice the triangle's area, which serves equally well as a weight: large faces
        // pull the blended normal more than slivers.
        area[f] = length(n);
        fn[f] = normalized(n);
        for (int k = 0; k < 3; ++k) at[key(p.pos[p.idx[f * 3 + size_t(k)]])].push_back(uint32_t(f));
    }
    const float limit = std::cos(creaseDeg * 3.14159265f / 180.0f);
    std::vector<V3> nrm(p.idx.size());
    for (size_t f = 0; f < faces; ++f)
        for (int k = 0; k < 3; ++k) {
            V3 sum{0, 0, 0};
            for (uint32_t g : at[key(p.pos[p.idx[f * 3 + size_t(k)]])])
                if (dot(fn[g], fn[f]) >= limit) sum = sum + fn[g] * area[g];
            nrm[f * 3 + size_t(k)] = dot(sum, sum) > 0 ? normalized(sum) : fn[f];
        }
    // Rebuild the vertex list, one vertex per distinct corner.
    Prim out;
    out.material = p.material;
    std::map<std::array<uint32_t, 8>, uint32_t> seen;
    auto bits = [](float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return u;
    };
    for (size_t i = 0; i < p.idx.size(); ++i) {
        const V3 v = p.pos[p.idx[i]];
        const V3 n = nrm[i];
        const UV t = p.uv[p.idx[i]];
        // Exact bits are compared, so corners share a vertex only when position, normal and
        // texture coordinates are all identical. The coarse grid above serves to find neighbours
        // and never moves a point.
        const std::array<uint32_t, 8> k{bits(v.x), bits(v.y), bits(v.z), bits(n.x), bits(n.y), bits(n.z), bits(t.u), bits(t.v)};
        auto it = seen.find(k);
        if (it == seen.end()) it = seen.emplace(k, out.vert(v, n, t)).first;
        out.idx.push_back(it->second);
    }
    // Replaced only at the end, because the loop still reads the old positions and texture
    // coordinates.
    p = std::move(out);
}

// Returns the number of overlapping pairs, not of faces. An empty materials list means all
// materials, and example is written for the first pair only, so it stays untouched when nothing is
// found.
int coplanarOverlaps(const Model& m, const std::vector<std::string>& materials, std::string& example) {
    struct Tri {
        V3 p[3];
        const std::string* material;
    };
    std::map<std::tuple<int, int, int, int>, std::vector<Tri>> planes;
    for (const Part& part : m.parts)
        for (const Prim& pr : part.prims) {
            if (!materials.empty() &&
                std::find(materials.begin(), materials.end(), m.materials[size_t(pr.material)].name) == materials.end())
                continue;
            for (size_t t = 0; t + 2 < pr.idx.size(); t += 3) {
                Tri tri{{pr.pos[pr.idx[t]], pr.pos[pr.idx[t + 1]], pr.pos[pr.idx[t + 2]]}, &m.materials[size_t(pr.material)].name};
                V3 n = normalized(cross(tri.p[1] - tri.p[0], tri.p[2] - tri.p[0]));
                // Opposite normals are brought to one sign so that faces looking either way share
                // a plane: (0,-1,0) becomes (0,1,0). The tolerance keeps rounding noise in a
                // nearly zero component from deciding the sign.
                if (n.x < -1e-4f || (std::fabs(n.x) <= 1e-4f && (n.y < -1e-4f || (std::fabs(n.y) <= 1e-4f && n.z < 0)))) n = n * -1.0f;
                // The distance by the rounded normal: faces of one plane then agree on it
                // however far from the origin they lie (the face's own normal is a little off,
                // and a little times a large distance is a lot).
                const int kx = int(std::lround(n.x * 200)), ky = int(std::lround(n.y * 200)), kz = int(std::lround(n.z * 200));
                const double d = (double(kx) * tri.p[0].x + double(ky) * tri.p[0].y + double(kz) * tri.p[0].z) / 200.0;
                // Distances are grouped in steps of 4: 9 rounds to key 2 and 10 to key 3, a split
                // that the look at the next key makes up for.
                planes[{kx, ky, kz, int(std::lround(d / 4))}].push_back(tri);
            }
        }
    int found = 0;
    for (auto& [key, tris] : planes) {
        // Faces of one plane may fall either side of a key's rounding: the next distance's
        // faces are compared too.
        auto next = planes.find({std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key) + 1});
        const std::vector<Tri>* beside = next != planes.end() ? &next->second : nullptr;
        if (tris.size() < 2 && !beside) continue;
        const V3 n = normalized(cross(tris[0].p[1] - tris[0].p[0], tris[0].p[2] - tris[0].p[0]));
        const V3 e1 = normalized(std::fabs(n.y) < 0.9f ? cross(n, V3{0, 1, 0}) : cross(n, V3{1, 0, 0})), e2 = cross(n, e1);
        auto flat = [&](const Tri& t, int i) { return std::pair<float, float>{dot(t.p[i], e1), dot(t.p[i], e2)}; };
        // Separating axes of two triangles in the plane: the normals of their six edges.
        auto overlap = [&](const Tri& a, const Tri& b) {
            // The plane key groups faces by a rounded normal and distance: far from the origin
            // two parallel faces a little apart can share it. Only faces in one plane count.
            const V3 na = normalized(cross(a.p[1] - a.p[0], a.p[2] - a.p[0]));
            // All corners of b must lie within 1 unit of a's plane.
            for (const V3& q : b.p)
                if (std::fabs(dot(na, q - a.p[0])) > 1.0f) return false;
            std::pair<float, float> pa[3], pb[3];
            for (int i = 0; i < 3; ++i) pa[i] = flat(a, i), pb[i] = flat(b, i);
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < 3; ++i) {
                    const auto* q = side ? pb : pa;
                    const float ax = -(q[(i + 1) % 3].second - q[i].second), ay = q[(i + 1) % 3].first - q[i].first;
                    const float len = std::hypot(ax, ay);
                    // An edge without length gives no axis to test, and such a triangle covers no
                    // area.
                    if (len <= 0) return false;
                    float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
                    for (int k = 0; k < 3; ++k) {
                        const float va = (pa[k].first * ax + pa[k].second * ay) / len, vb = (pb[k].first * ax + pb[k].second * ay) / len;
                        amin = std::min(amin, va), amax = std::max(amax, va), bmin = std::min(bmin, vb), bmax = std::max(bmax, vb);
                    }
                    // Dividing by len above makes this depth a world distance. Spans of 0 to 100
                    // and 97 to 200 share only 3, so that pair does not count; a single such axis
                    // is enough to rule it out.
                    if (std::min(amax, bmax) - std::max(amin, bmin) < 5) return false;  // apart, or sharing an edge
                }
            return true;
        };
        auto count = [&](const Tri& a, const Tri& b) {
            if (!overlap(a, b)) return;
            if (!found) {
                const V3 p = a.p[0];
                example = "near (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ", " + std::to_string(int(p.z)) + "), of " +
                          *a.material + " and " + *b.material;
            }
            ++found;
        };
        for (size_t i = 0; i < tris.size(); ++i) {
            // Starting at i + 1 counts each pair once. The same holds across groups, since a group
            // looks only at the next key and never back at the previous one.
            for (size_t j = i + 1; j < tris.size(); ++j) count(tris[i], tris[j]);
            if (beside)
                for (const Tri& b : *beside) count(tris[i], b);
        }
    }
    return found;
}

