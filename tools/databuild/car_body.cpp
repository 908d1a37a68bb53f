// Car bodies: a shell lofted through cross-sections along the car, with wheel arches, a cabin
// of glass and roof, lights, the brake lamp part and family details; and its three pictures.
//
// The body material's picture (512 x 512) is laid out by view: rows 0-127 the right side
// (front to the right), 128-255 the left side (front to the left), 256-383 the top (front to the
// right, the car's left at the top), 384-511 the front (left half) and the back (right half),
// each as seen from outside.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "car.h"
#include "paint2d.h"
#include "textures.h"

namespace {

struct Shape {
    Family family;
    float zF = 240, zR = -240;   // nose and tail
    float w = 148;               // half width
    float yB = -62;              // underside
    float belt = 92;             // top of the sides
    float nose = 55, tail = 90;  // deck heights at the ends
    float zWf = 95, zRf = 30, zRr = -170, zWr = -225;  // windscreen base, roof front/rear, rear window base
    float roof = 205, roofW = 118;
    float crown = 10;            // camber of deck and roof
    bool open = false;           // no roof (roadster, buggy)
    bool cage = false;           // roll cage instead of a cabin (buggy)
    int wing = 0;                // 0 none, 1 lip, 2 wing
    bool scoop = false, rack = false, bed = false, flaps = false, bullbar = false, lightPod = false;
    Rgb trim{40, 42, 46};
    // The shell's form: how far back the nose and tail round off and how narrow their corners
    // end (share of the width), the sides' bulge and the arches' flare beyond the width, how far
    // the cabin's foot stands in from the shoulder, the middle pillar.
    float noseR = 34, tailR = 26, noseW = 0.84f, tailW = 0.9f;
    float bulge = 4, flare = 0, ghInset = 16;
    float zB = -60, pillarW = 12;
    int headStyle = 0, tailStyle = 0;  // lamp shapes: 0 oblong, 1 round, 2 slim or a bar across, 3 twin
};

float jitter(int n, int k, float amount) { return (hash01(uint32_t(n) * 131u + 7u, uint32_t(k)) - 0.5f) * 2 * amount; }

Family familyOf(int n) {
    static const Family table[BODY_COUNT] = {
        Family::Hatch, Family::Hatch,  Family::Coupe,    Family::Sedan,  Family::Kei,    Family::Wedge,  Family::Box,
        Family::Roadster, Family::Sedan, Family::Kei,    Family::Wedge,  Family::Coupe,  Family::Pickup, Family::Hatch,
        Family::Box,   Family::Coupe,  Family::Buggy,    Family::Rally,  Family::Sedan,  Family::Roadster, Family::Hatch,
        Family::Wedge, Family::Box,    Family::Coupe,    Family::Rally,  Family::Wedge,  Family::Sedan,  Family::Coupe,
        Family::Buggy, Family::Hatch,  Family::Wedge,    Family::Roadster, Family::Kei,  Family::Pickup, Family::Buggy,
        Family::Box,   Family::Rally,  Family::Sedan,    Family::Wedge,  Family::Wedge,  Family::Roadster};
    return table[n % BODY_COUNT];
}

Shape shapeOf(int n) {
    Shape s;
    s.family = familyOf(n);
    switch (s.family) {
        case Family::Hatch: break;
        case Family::Rally: s.wing = 2, s.scoop = true, s.flaps = true, s.lightPod = n % 2 == 0; break;
        case Family::Coupe:
            s.zF = 250, s.zR = -250, s.belt = 82, s.nose = 40, s.tail = 78, s.zWf = 70, s.zRf = -10, s.zRr = -110, s.zWr = -195;
            s.roof = 178, s.roofW = 110, s.wing = 1;
            break;
        case Family::Box:
            s.zR = -245, s.belt = 94, s.nose = 72, s.tail = 100, s.zWf = 175, s.zRf = 135, s.zRr = -228, s.zWr = -240;
            s.roof = 238, s.roofW = 132, s.rack = n % 2 == 0;
            break;
        case Family::Roadster:
            s.zF = 245, s.zR = -240, s.belt = 80, s.nose = 42, s.tail = 80, s.zWf = 60, s.zRf = 25, s.zRr = -60, s.zWr = -80;
            s.roof = 150, s.roofW = 120, s.open = true, s.wing = n == 40 ? 2 : 0;
            break;
        case Family::Buggy:
            s.w = 128, s.belt = 62, s.nose = 40, s.tail = 70, s.zWf = 60, s.zRf = 20, s.zRr = -90, s.zWr = -120;
            s.roof = 200, s.roofW = 100, s.open = true, s.cage = true, s.bullbar = true, s.trim = {30, 30, 30};
            break;
        case Family::Sedan:
            s.zF = 255, s.zR = -255, s.belt = 88, s.nose = 50, s.tail = 84, s.zWf = 100, s.zRf = 30, s.zRr = -115, s.zWr = -172;
            s.roof = 196, s.roofW = 116, s.wing = n % 3 == 0 ? 1 : 0;
            break;
        case Family::Kei:
            s.zF = 228, s.zR = -228, s.w = 144, s.belt = 94, s.nose = 76, s.tail = 100, s.zWf = 150, s.zRf = 108, s.zRr = -198;
            s.zWr = -226, s.roof = 244, s.roofW = 128;
            break;
        case Family::Wedge:
            s.zF = 258, s.zR = -255, s.belt = 76, s.nose = 24, s.tail = 82, s.zWf = 58, s.zRf = -22, s.zRr = -92, s.zWr = -205;
            s.roof = 162, s.roofW = 106, s.wing = 2, s.scoop = n % 2 == 1;
            break;
        case Family::Pickup:
            s.zF = 250, s.zR = -250, s.belt = 96, s.nose = 74, s.tail = 96, s.zWf = 120, s.zRf = 70, s.zRr = -30, s.zWr = -40;
            s.roof = 230, s.roofW = 128, s.bed = true, s.bullbar = n % 2 == 1;
            break;
    }
    switch (s.family) {
        case Family::Hatch: s.noseR = 36, s.tailR = 14, s.tailW = 0.94f; break;
        case Family::Rally: s.flare = 5, s.bulge = 3, s.tailR = 16; break;
        case Family::Coupe: s.noseR = 48, s.noseW = 0.78f, s.tailR = 34, s.bulge = 5, s.ghInset = 20; break;
        case Family::Box: s.noseR = 22, s.noseW = 0.9f, s.tailR = 10, s.tailW = 0.96f, s.bulge = 2, s.ghInset = 8, s.crown = 6; break;
        case Family::Roadster: s.noseR = 56, s.noseW = 0.74f, s.tailR = 36, s.bulge = 5, s.flare = 4; break;
        case Family::Buggy: s.noseR = 30, s.bulge = 0; break;
        case Family::Sedan: s.noseR = 40, s.tailR = 30; break;
        case Family::Kei: s.noseR = 26, s.noseW = 0.9f, s.tailR = 10, s.tailW = 0.96f, s.ghInset = 10; break;
        case Family::Wedge: s.noseR = 60, s.noseW = 0.7f, s.tailR = 22, s.bulge = 5, s.flare = 3, s.ghInset = 22; break;
        case Family::Pickup: s.noseR = 24, s.tailR = 8, s.tailW = 0.98f, s.ghInset = 10; break;
    }
    s.noseR += jitter(n, 8, 6), s.noseW += jitter(n, 9, 0.04f), s.tailR += jitter(n, 10, 4);
    s.bulge = std::clamp(s.bulge + jitter(n, 11, 1.5f), 0.0f, 6.0f);
    s.crown += jitter(n, 12, 3);
    // A buggy's cage stands inside the body's width, which is its widest point.
    if (s.cage) s.bulge = 0, s.flare = 0;
    s.headStyle = int(hash01(uint32_t(n), 21) * 3.99f), s.tailStyle = int(hash01(uint32_t(n), 22) * 3.99f);
    // Small differences between bodies of one family.
    s.nose += jitter(n, 1, 8), s.tail += jitter(n, 2, 6), s.roof += jitter(n, 3, 10);
    s.zWf += jitter(n, 4, 12), s.zRr += jitter(n, 5, 12), s.roofW += jitter(n, 6, 6);
    s.belt += jitter(n, 7, 4);
    s.roof = std::max(s.roof, s.belt + 60);
    s.zB = s.zRf + (s.zRr - s.zRf) * (0.42f + jitter(n, 13, 0.06f));
    return s;
}

// ---- Profile --------------------------------------------------------------------------------

float deckHeight(const Shape& s, float z) {
    // Bonnet rising from the nose to the windscreen base, boot falling from the rear window base
    // to the tail; both curve over, flatter near the glass.
    if (z >= s.zWf) return s.nose + (s.belt + 4 - s.nose) * std::pow(std::clamp((s.zF - z) / (s.zF - s.zWf), 0.0f, 1.0f), 0.6f);
    if (z <= s.zWr) return s.tail + (s.belt + 4 - s.tail) * std::pow(std::clamp((z - s.zR) / (s.zWr - s.zR), 0.0f, 1.0f), 0.6f);
    return s.belt + 4;
}

// Height of the cabin's top: up the windscreen, along the roof, down the rear window. The glass
// is curved: steep where it meets the deck, rounding into the roof.
float cabinTop(const Shape& s, float z) {
    const float base = s.belt + 4;
    if (z >= s.zRf) {
        const float t = std::clamp((s.zWf - z) / std::max(1.0f, s.zWf - s.zRf), 0.0f, 1.0f);
        return base + (s.roof - base) * std::sin(t * 1.5707963f);
    }
    if (z <= s.zRr) {
        const float t = std::clamp((z - s.zWr) / std::max(1.0f, s.zRr - s.zWr), 0.0f, 1.0f);
        return base + (s.roof - base) * std::sin(t * 1.5707963f);
    }
    return s.roof;
}

// Sill height: the lower edge of the side, and the foot of the wheel arches.
float sillY(const Shape& s) { return s.yB + 24; }

// Top of the wheel arch above the point z, or a large negative number away from the wheels.
// Each arch is half an ellipse from the sill, wide enough for the wheel with a finger's gap.
constexpr float ARCH_R = 90;
float archY(const Shape& s, float z) {
    for (float wz : {WHEEL_FRONT_Z, WHEEL_REAR_Z}) {
        const float dz = (z - wz) / ARCH_R;
        if (std::fabs(dz) <= 1) return sillY(s) + (WHEEL_Y + ARCH_R + 6 - sillY(s)) * std::sqrt(1 - dz * dz);
    }
    return -1e9f;
}

// How far the ends are rounded: 0 at the very nose or tail, 1 once the full width is reached.
float endRound(const Shape& s, float z) {
    const float f = std::clamp((s.zF - z) / s.noseR, 0.0f, 1.0f), r = std::clamp((z - s.zR) / s.tailR, 0.0f, 1.0f);
    const float t = std::min(f, r);
    return std::sqrt(1 - (1 - t) * (1 - t));
}
float halfWidthAt(const Shape& s, float z) {
    const bool front = z > 0;
    const float corner = front ? s.noseW : s.tailW;
    return s.w * (corner + (1 - corner) * endRound(s, z));
}

// A sunken part of the deck: the cockpit of an open car, the bed of a pickup.
bool inTub(const Shape& s, float z, float& depth) {
    if (s.open && z < s.zWf - 6 && z > s.zRr + 6) return depth = 46, true;
    if (s.bed && z < s.zWr - 6 && z > s.zR + 20) return depth = 44, true;
    return false;
}

// ---- Sections -------------------------------------------------------------------------------

// Half section of the shell, from the bottom centre round the side to the deck's centre line:
// 0 bottom centre, 1-2 the bottom edge (or the inner face and roof of a wheel well), 3 the sill
// (the arch's edge at a wheel), 4 the side's bulge, 5 under the shoulder, 6 the shoulder, 7 the
// deck's side, 8 the deck's centre.
constexpr int SEC = 9;

struct Station {
    float z;
    P2 p[SEC];
};

Station station(const Shape& s, float z) {
    Station st;
    st.z = z;
    const float round = endRound(s, z);
    const float w = halfWidthAt(s, z);
    const float yB = s.yB + (1 - round) * 10;
    const float deck = deckHeight(s, z) - (1 - round) * 8;
    const float sh = std::min(s.belt, deck - 4);
    const float ay = archY(s, z);
    st.p[0] = {0, yB};
    if (ay > -1e8f) {
        const float top = std::min(ay, sh - 24);
        st.p[1] = {WHEEL_X - WHEEL_WIDTH / 2 - 6, yB};
        st.p[2] = {WHEEL_X - WHEEL_WIDTH / 2 - 6, top};
        st.p[3] = {w + s.flare, top};
    } else {
        st.p[1] = {w - 12, yB};
        st.p[2] = {w - 3, yB + 7};
        st.p[3] = {w, sillY(s)};
    }
    st.p[4] = {w + s.bulge, (st.p[3].y + sh) / 2};
    st.p[5] = {w + s.bulge * 0.4f, sh - 10};
    st.p[6] = {w - 7, sh + 1};
    float depth = 0;
    if (inTub(s, z, depth)) {
        st.p[7] = {w - 24, deck - depth};
        st.p[8] = {0, deck - depth};
    } else {
        st.p[7] = {w * 0.55f + (w - 7) * 0.15f, deck + s.crown * 0.75f};
        st.p[8] = {0, deck + s.crown};
    }
    return st;
}

// The cabin's half section, from the foot of the side glass on the deck round to the roof's
// centre: 0 the glass's foot, 1 its middle (bowed out a little), 2 its top, 3 the roof's edge,
// 4 and 5 across the roof. At the foot of the windscreen and the rear window it lies flat on
// the deck.
constexpr int CAB = 6;

Station cabinStation(const Shape& s, float z) {
    Station st;
    st.z = z;
    const float base = s.belt + 3;
    const float wb = halfWidthAt(s, z) - s.ghInset;
    const float top = cabinTop(s, z);
    const float k = std::clamp((top - base) / std::max(1.0f, s.roof - base), 0.0f, 1.0f);
    const float rw = wb - 4 + (s.roofW - (wb - 4)) * k;
    st.p[0] = {wb, base};
    st.p[1] = {(wb + rw) / 2 + 3 * k, base + (top - base) * 0.5f};
    st.p[2] = {rw, top - 12 * k};
    st.p[3] = {rw - 12 * k - 2, top + s.crown * 0.3f * k};
    st.p[4] = {rw * 0.5f, top + s.crown * 0.8f * k};
    st.p[5] = {0, top + s.crown * k};
    return st;
}

// ---- UV projection by view ------------------------------------------------------------------

constexpr float TZ0 = -270, TZ1 = 270, TY0 = -80, TY1 = 260, TX = 165;

UV uvFor(V3 p, V3 n) {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    const float zu = (p.z - TZ0) / (TZ1 - TZ0), yv = (TY1 - p.y) / (TY1 - TY0);
    if (ax >= ay && ax >= az) {
        if (n.x > 0) return {zu, yv * 0.25f};
        return {1 - zu, 0.25f + yv * 0.25f};
    }
    if (ay >= az) return {zu, 0.5f + (p.x + TX) / (2 * TX) * 0.25f};
    if (n.z > 0) return {(TX - p.x) / (2 * TX) * 0.5f, 0.75f + yv * 0.25f};
    return {0.5f + (p.x + TX) / (2 * TX) * 0.5f, 0.75f + yv * 0.25f};
}

// A flat face of the body material with projected UVs.
void bodyTri(Prim& pr, V3 a, V3 b, V3 c, V3 outward) {
    V3 n = cross(b - a, c - a);
    if (length(n) <= 0) return;
    n = normalized(n);
    if (dot(n, outward) < 0) {
        std::swap(b, c);
        n = n * -1.0f;
    }
    const uint32_t i0 = pr.vert(a, n, uvFor(a, n)), i1 = pr.vert(b, n, uvFor(b, n)), i2 = pr.vert(c, n, uvFor(c, n));
    pr.idx.insert(pr.idx.end(), {i0, i1, i2});
}
void bodyQuad(Prim& pr, V3 a, V3 b, V3 c, V3 d, V3 outward) {
    bodyTri(pr, a, b, c, outward);
    bodyTri(pr, a, c, d, outward);
}


struct Mats {
    int body, glass, light, tail, brake, trim, chrome, dark;
};

// The outward direction of a quad of the shell, for its winding: away from the car's middle
// line, flattened along the car so the ends do not tip the sides.
V3 outwardOf(V3 a, V3 b, V3 c, V3 d, float midY) {
    V3 out = (a + b + c + d) * 0.25f - V3{0, midY, 0};
    out.z *= 0.3f;
    return out;
}

// Points of the sections used: all of them near, fewer for the far model.
const std::vector<int> ALL_SHELL = {0, 1, 2, 3, 4, 5, 6, 7, 8}, FAR_SHELL = {0, 2, 3, 4, 6, 8};
const std::vector<int> ALL_CABIN = {0, 1, 2, 3, 4, 5}, FAR_CABIN = {0, 2, 3, 5};

// The shell: sections joined band by band on both sides, and the two ends closed. `use` names
// the section points drawn; `sfx` ends the part names ("_far" for the far model).
void shell(Model& m, const Mats& mt, const Shape& s, const std::vector<Station>& st, const std::vector<int>& use, const std::string& sfx) {
    Prim& body = m.prim("body" + sfx, mt.body);
    Prim& trim = m.prim("body" + sfx, mt.trim);
    const float midY = (s.yB + s.belt) / 2;
    for (size_t i = 0; i + 1 < st.size(); ++i) {
        const Station& a = st[i];
        const Station& b = st[i + 1];
        const bool well = archY(s, a.z) > -1e8f || archY(s, b.z) > -1e8f;
        // Under the cabin the deck is the dark floor seen through the glass.
        const bool floor = !s.open && a.z >= s.zWr - 0.5f && b.z <= s.zWf + 0.5f;
        for (int side = -1; side <= 1; side += 2)
            for (size_t u = 0; u + 1 < use.size(); ++u) {
                const int k = use[u];
                auto P = [&](const Station& q, int j) { return V3{q.p[j].x * float(side), q.p[j].y, q.z}; };
                const V3 p0 = P(a, k), p1 = P(a, use[u + 1]), p2 = P(b, use[u + 1]), p3 = P(b, k);
                if (k == 0) Pen(trim).quad(p0, p1, p2, p3, V3{0, -1, 0});
                // Wheel wells are dark inside: faces looking out and down from the housing.
                else if (k <= 2 && well) Pen(trim).quad(p0, p1, p2, p3, V3{float(side), -0.3f, 0});
                else if (k >= 6 && floor) Pen(trim).quad(p0, p1, p2, p3, V3{0, 1, 0});
                else bodyQuad(body, p0, p1, p2, p3, outwardOf(p0, p1, p2, p3, midY));
            }
    }
    // Nose and tail: the outline of the end sections, fanned from their middle.
    for (int e = 0; e < 2; ++e) {
        const Station& q = e ? st.back() : st.front();
        const V3 dir{0, 0, e ? 1.0f : -1.0f};
        std::vector<V3> ring;
        for (int k : use) ring.push_back({q.p[k].x, q.p[k].y, q.z});
        for (size_t u = use.size() - 2; u >= 1; --u) ring.push_back({-q.p[use[u]].x, q.p[use[u]].y, q.z});
        const V3 mid{0, (q.p[0].y + q.p[SEC - 1].y) / 2, q.z};
        for (size_t k = 0; k < ring.size(); ++k) bodyTri(body, mid, ring[k], ring[(k + 1) % ring.size()], dir);
    }
}

// The cabin on the deck: side glass between the pillars, the windscreen and rear window in the
// slopes, the roof between them. Its foot lies a little inside the shoulder, so the body's
// waist shows all round.
void cabin(Model& m, const Mats& mt, const Shape& s, const std::vector<Station>& st, const std::vector<int>& use, const std::string& sfx) {
    Prim& body = m.prim("body" + sfx, mt.body);
    Prim& glass = m.prim("glass" + sfx, mt.glass);
    const float midY = s.belt, midZ = (s.zWf + s.zWr) / 2;
    for (size_t i = 0; i + 1 < st.size(); ++i) {
        const Station& a = st[i];
        const Station& b = st[i + 1];
        const bool slope = a.z >= s.zRf - 0.5f || b.z <= s.zRr + 0.5f;
        const bool pillar = a.z >= s.zB - s.pillarW / 2 - 0.5f && b.z <= s.zB + s.pillarW / 2 + 0.5f;
        for (int side = -1; side <= 1; side += 2)
            for (size_t u = 0; u + 1 < use.size(); ++u) {
                const int k = use[u];
                auto P = [&](const Station& q, int j) { return V3{q.p[j].x * float(side), q.p[j].y, q.z}; };
                const V3 p0 = P(a, k), p1 = P(a, use[u + 1]), p2 = P(b, use[u + 1]), p3 = P(b, k);
                V3 out = (p0 + p1 + p2 + p3) * 0.25f - V3{0, midY, midZ};
                out.z *= 0.5f;
                const bool isGlass = k <= 1 ? !pillar : (k >= 3 && slope);
                if (isGlass) Pen(glass).quad(p0, p1, p2, p3, out);
                else bodyQuad(body, p0, p1, p2, p3, out);
            }
    }
}

// A bar across the car with a rounded profile (points in z, y from the bar's back), from -half
// to half, closed at both ends.
void bar(Pen& pen, const std::vector<P2>& profile, float half) {
    P2 mid{0, 0};
    for (const P2& p : profile) mid = {mid.x + p.x / float(profile.size()), mid.y + p.y / float(profile.size())};
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        const P2 a = profile[k], b = profile[k + 1];
        const V3 out{0, (a.y + b.y) / 2 - mid.y, (a.x + b.x) / 2 - mid.x};
        pen.quad({-half, a.y, a.x}, {half, a.y, a.x}, {half, b.y, b.x}, {-half, b.y, b.x}, out);
    }
    for (float e : {-half, half}) {
        V3 c{e, 0, 0};
        for (const P2& p : profile) c = c + V3{0, p.y, p.x} * (1.0f / float(profile.size()));
        for (size_t k = 0; k + 1 < profile.size(); ++k)
            pen.tri(c, {e, profile[k].y, profile[k].x}, {e, profile[k + 1].y, profile[k + 1].x}, V3{e, 0, 0});
    }
}

// A filled disc of n sides facing along z at height y, centre x.
void lampDisc(Pen& pen, float x, float y, float z, float r, int n, float facing) {
    for (int k = 0; k < n; ++k) {
        const float a0 = 6.2831853f * float(k) / float(n), a1 = 6.2831853f * float(k + 1) / float(n);
        pen.tri({x, y, z}, {x + std::cos(a0) * r, y + std::sin(a0) * r, z}, {x + std::cos(a1) * r, y + std::sin(a1) * r, z}, {0, 0, facing});
    }
}
void lampRect(Pen& pen, float x, float y, float z, float hw, float hh, float facing) {
    pen.quad({x - hw, y - hh, z}, {x + hw, y - hh, z}, {x + hw, y + hh, z}, {x - hw, y + hh, z}, {0, 0, facing});
}

// Far off the lamps are plain oblongs, and the brake lamp part (drawn at every distance) is
// left to the near model.
void farLights(Model& m, const Mats& mt, const Shape& s, const Station& front, const Station& back) {
    Pen head(m.prim("lights_far", mt.light));
    Pen tail(m.prim("lights_far", mt.tail));
    const float fw = front.p[6].x, hy = std::min(s.nose - 16, front.p[6].y - 12);
    const float bw = back.p[6].x, ty = std::min(s.tail - 18, back.p[6].y - 14);
    for (int side = -1; side <= 1; side += 2) {
        lampRect(head, (fw - 36) * float(side), hy, s.zF + 2, 24, 10, 1);
        lampRect(tail, (bw - 32) * float(side), ty, s.zR - 1.5f, 24, 10, -1);
    }
}

void lights(Model& m, const Mats& mt, const Shape& s, const Station& front, const Station& back) {
    Pen head(m.prim("lights", mt.light));
    Pen tail(m.prim("lights", mt.tail));
    Pen brake(m.prim("blight", mt.brake));
    Pen dark(m.prim("lights", mt.dark));
    // Head lamps on the nose, above the bumper.
    const float fw = front.p[6].x, hy = std::min(s.nose - 16, front.p[6].y - 12), hz = s.zF + 3;
    for (int side = -1; side <= 1; side += 2) {
        const float x = (fw - 36) * float(side);
        switch (s.headStyle) {
            case 0: lampRect(dark, x, hy, hz - 1.5f, 28, 13, 1), lampRect(head, x, hy, hz, 24, 10, 1); break;
            case 1: lampDisc(dark, x, hy, hz - 1.5f, 17, 8, 1), lampDisc(head, x, hy, hz, 14, 8, 1); break;
            case 2: lampRect(dark, x, hy + 2, hz - 1.5f, 32, 8, 1), lampRect(head, x, hy + 2, hz, 28, 5, 1); break;
            default:
                lampRect(dark, x, hy, hz - 1.5f, 28, 12, 1);
                lampDisc(head, x - 13 * float(side), hy, hz, 9, 6, 1), lampDisc(head, x + 13 * float(side), hy, hz, 9, 6, 1);
                break;
        }
    }
    // Tail lamps; the brake lamp glows over them, a little behind.
    const float bw = back.p[6].x, ty = std::min(s.tail - 18, back.p[6].y - 14), tz = s.zR - 1.5f;
    if (s.tailStyle == 2) {
        // One bar across the tail.
        lampRect(tail, 0, ty, tz, bw - 16, 7, -1);
        lampRect(brake, 0, ty, tz - 2, bw - 14, 9, -1);
    } else {
        for (int side = -1; side <= 1; side += 2) {
            const float x = (bw - 32) * float(side);
            switch (s.tailStyle) {
                case 0: lampRect(tail, x, ty, tz, 24, 10, -1), lampRect(brake, x, ty, tz - 2, 28, 13, -1); break;
                case 1:
                    for (float dx : {-13.0f, 13.0f}) lampDisc(tail, x + dx, ty, tz, 10, 6, -1);
                    lampRect(brake, x, ty, tz - 2, 27, 12, -1);
                    break;
                default:
                    lampRect(tail, (bw - 18) * float(side), ty - 6, tz, 10, 20, -1);
                    lampRect(brake, (bw - 18) * float(side), ty - 6, tz - 2, 13, 23, -1);
                    break;
            }
        }
    }
    if (!s.open) {
        // High-mounted brake lamp at the top of the rear window.
        const float z = s.zRr - 6, y = cabinTop(s, z) + 4;
        brake.quad({-30, y - 4, z - 3}, {30, y - 4, z - 3}, {30, y + 4, z + 1}, {-30, y + 4, z + 1}, {0, 0.4f, -1});
    }
}

void details(Model& m, const Mats& mt, const Shape& s, const Station& front, const Station& back) {
    Pen trim(m.prim("parts", mt.trim));
    Pen chrome(m.prim("parts", mt.chrome));
    Prim& body = m.prim("parts", mt.body);
    // Bumpers: rounded bars reaching 10 beyond the nose and the tail.
    {
        const float y0 = s.yB + 6, y1 = s.yB + 36;
        const std::vector<P2> f = {{s.zF - 8, y0}, {s.zF + 6, y0}, {s.zF + 10, y0 + 8}, {s.zF + 10, y1 - 8}, {s.zF + 6, y1}, {s.zF - 8, y1}};
        const std::vector<P2> r = {{s.zR + 8, y0}, {s.zR - 6, y0}, {s.zR - 10, y0 + 8}, {s.zR - 10, y1 - 8}, {s.zR - 6, y1}, {s.zR + 8, y1}};
        bar(trim, f, front.p[4].x - 4);
        bar(trim, r, back.p[4].x - 4);
    }
    // Mirrors on short stalks at the foot of the side glass; their glass faces back.
    if (!s.cage) {
        const float y = s.belt + 18, z = s.zWf - 20;
        for (int side = -1; side <= 1; side += 2) {
            const float sd = float(side), x0 = sd * (halfWidthAt(s, z) - s.ghInset + 2), x1 = sd * (s.w + 12);
            const V3 c[8] = {{x0, y - 5, z - 4}, {x1, y - 9, z - 6}, {x1, y + 9, z - 6}, {x0, y + 5, z - 4},
                             {x0, y - 5, z + 6}, {x1, y - 9, z + 10}, {x1, y + 9, z + 10}, {x0, y + 5, z + 6}};
            bodyQuad(body, c[4], c[5], c[6], c[7], {0, 0, 1});
            bodyQuad(body, c[3], c[2], c[6], c[7], {0, 1, 0});
            bodyQuad(body, c[0], c[1], c[5], c[4], {0, -1, 0});
            bodyQuad(body, c[1], c[2], c[6], c[5], {sd, 0, 0});
            Pen(m.prim("parts", mt.chrome)).quad(c[0], c[1], c[2], c[3], {0, 0, -1});
        }
    }
    if (s.wing == 1) {
        const float y = s.tail + 4;
        bodyQuad(body, {-s.w + 16, y, s.zR + 10}, {s.w - 16, y, s.zR + 10}, {s.w - 16, y + 12, s.zR + 1}, {-s.w + 16, y + 12, s.zR + 1},
                 {0, 1, -0.3f});
    } else if (s.wing == 2) {
        const float y = std::max(s.tail + 55, s.belt + 40), z = s.zR + 24;
        bodyQuad(body, {-s.w + 4, y, z + 30}, {s.w - 4, y, z + 30}, {s.w - 4, y + 8, z - 22}, {-s.w + 4, y + 8, z - 22}, {0, 1, 0});
        bodyQuad(body, {-s.w + 4, y, z + 30}, {s.w - 4, y, z + 30}, {s.w - 4, y - 3, z - 20}, {-s.w + 4, y - 3, z - 20}, {0, -1, 0});
        for (int side = -1; side <= 1; side += 2) {
            trim.box({side * (s.w - 40) - 5, s.tail - 4, z - 8}, {side * (s.w - 40) + 5, y, z + 8});
            trim.box({side * (s.w - 4) - 3, y - 24, z - 24}, {side * (s.w - 4) + 3, y + 14, z + 32});
        }
    }
    if (s.scoop) {
        const float y = deckHeight(s, 150) + s.crown;
        trim.box({-34, y - 4, 110}, {34, y + 16, 185});
    }
    if (s.rack) {
        const float y = s.roof + s.crown + 6;
        for (float z : {s.zRr + 20, (s.zRr + s.zRf) / 2, s.zRf - 20}) chrome.box({-s.roofW + 9, y, z - 4}, {s.roofW - 9, y + 8, z + 4});
        for (int side = -1; side <= 1; side += 2) chrome.box({side * (s.roofW - 10) - 4, y - 6, s.zRr + 10}, {side * (s.roofW - 10) + 4, y + 14, s.zRf - 10});
    }
    if (s.flaps)
        for (int side = -1; side <= 1; side += 2) trim.box({side * WHEEL_X - 30, s.yB - 24, WHEEL_REAR_Z - 96}, {side * WHEEL_X + 30, s.yB + 30, WHEEL_REAR_Z - 92});
    if (s.lightPod) {
        Pen head(m.prim("lights", mt.light));
        const float y = deckHeight(s, s.zF - 20);
        trim.box({-70, y - 4, s.zF - 30}, {70, y + 24, s.zF - 18});
        for (float x : {-46.0f, -16.0f, 16.0f, 46.0f}) lampDisc(head, x, y + 10, s.zF - 15.5f, 11, 6, 1);
    }
    if (s.bullbar) {
        for (int side = -1; side <= 1; side += 2) chrome.box({float(side) * 80 - 6, s.yB + 10, s.zF + 12}, {float(side) * 80 + 6, s.nose + 20, s.zF + 22});
        chrome.box({-90, s.nose + 12, s.zF + 14}, {90, s.nose + 22, s.zF + 20});
        chrome.box({-90, s.yB + 40, s.zF + 14}, {90, s.yB + 50, s.zF + 20});
    }
    if (s.cage) {
        // Roll cage: two hoops joined over the seats.
        // Tubes of different thickness, so where they meet no two faces lie in one plane.
        const float y0 = s.belt - 30, y1 = s.roof, x = s.w - 20;
        for (float z : {s.zRf, s.zRr}) {
            for (int side = -1; side <= 1; side += 2) trim.cylinder({side * x, y0, z}, {0, 1, 0}, 6, y1 - y0, 6, true, false);
            trim.cylinder({-x - 4, y1 - 4, z}, {1, 0, 0}, 5, 2 * x + 8, 6, true, false);
        }
        // A brace from each hoop's top down to the tail.
        for (int side = -1; side <= 1; side += 2) {
            const V3 a{side * (x - 14), y1 - 10, s.zRr}, b{side * (x - 14), s.belt + 4, s.zR + 40};
            trim.cylinder(a, b - a, 3.5f, length(b - a), 5, true, false);
        }
    }
    if (s.open) {
        // Seats in the cockpit and the steering wheel.
        for (int side = -1; side <= 1; side += 2) {
            const float x = float(side) * 50;
            trim.box({x - 30, s.belt - 38, -74}, {x + 30, s.belt - 14, -20});
            trim.box({x - 32, s.belt - 40, -84}, {x + 32, s.belt + 36, -68});
        }
        chrome.cylinder({-50, s.belt + 10, 30}, {0, 0.4f, -1}, 22, 5, 8, false, true);
        if (!s.cage) {
            // Windscreen in a frame, and a roll hoop behind the seats.
            chrome.box({-s.w + 22, s.belt, s.zRf - 2}, {-s.w + 30, s.roof, s.zRf + 4});
            chrome.box({s.w - 30, s.belt, s.zRf - 2}, {s.w - 22, s.roof, s.zRf + 4});
            Pen glass(m.prim("glass", mt.glass));
            glass.quad({-s.w + 26, s.belt + 2, s.zWf}, {s.w - 26, s.belt + 2, s.zWf}, {s.w - 30, s.roof, s.zRf}, {-s.w + 30, s.roof, s.zRf},
                       {0, 0.5f, 1});
            chrome.cylinder({-90, s.belt - 20, s.zRr - 4}, {0, 1, 0}, 6, 70, 6, true, false);
            chrome.cylinder({90, s.belt - 20, s.zRr - 4}, {0, 1, 0}, 6, 70, 6, true, false);
            chrome.cylinder({-90, s.belt + 50, s.zRr - 4}, {1, 0, 0}, 6, 180, 6, true, false);
        }
    }
    // Number plate on the rear bumper.
    chrome.quad({-36, s.yB + 12, s.zR - 12}, {36, s.yB + 12, s.zR - 12}, {36, s.yB + 30, s.zR - 12}, {-36, s.yB + 30, s.zR - 12}, {0, 0, -1});
}

// The far model's details: bumpers as plain boxes and the rear wing, whose outline shows.
void farDetails(Model& m, const Mats& mt, const Shape& s, const Station& front, const Station& back) {
    Pen trim(m.prim("parts_far", mt.trim));
    Prim& body = m.prim("parts_far", mt.body);
    trim.box({-(front.p[4].x - 4), s.yB + 6, s.zF - 8}, {front.p[4].x - 4, s.yB + 36, s.zF + 9});
    trim.box({-(back.p[4].x - 4), s.yB + 6, s.zR - 9}, {back.p[4].x - 4, s.yB + 36, s.zR + 8});
    if (s.wing == 2) {
        const float y = std::max(s.tail + 55, s.belt + 40), z = s.zR + 24;
        bodyQuad(body, {-s.w + 4, y, z + 30}, {s.w - 4, y, z + 30}, {s.w - 4, y + 8, z - 22}, {-s.w + 4, y + 8, z - 22}, {0, 1, 0});
        for (int side = -1; side <= 1; side += 2) trim.box({side * (s.w - 40) - 5, s.tail - 4, z - 8}, {side * (s.w - 40) + 5, y, z + 8});
    }
    if (s.cage) {
        for (float z : {s.zRf, s.zRr}) trim.box({-(s.w - 20), s.roof - 10, z - 6}, {s.w - 20, s.roof, z + 6});
        for (int side = -1; side <= 1; side += 2) trim.box({side * (s.w - 20) - 6, s.belt - 30, s.zRr + 8}, {side * (s.w - 20) + 6, s.roof - 12, s.zRf - 8});
    }
}

// The rectangle the body covers seen from above: the race keeps cars apart by it, so it stays
// what it has always been for each body (mirrors to each side, bumpers, a bull bar, the rear
// number plate) whatever the shell's shape.
struct Footprint {
    float x, zLo, zHi;
};
Footprint footprintOf(const Shape& s) { return {s.cage ? s.w : s.w + 12, s.zR - 12, s.zF + (s.bullbar ? 22.0f : 10.0f)}; }


// ---- Pictures -------------------------------------------------------------------------------

// Pixel of a body point in a view region of the picture.
P2 sidePx(float z, float y, bool right) {
    const float u = (z - TZ0) / (TZ1 - TZ0);
    return {(right ? u : 1 - u) * 512, ((TY1 - y) / (TY1 - TY0) * 0.25f + (right ? 0 : 0.25f)) * 512};
}
P2 topPx(float z, float x) { return {(z - TZ0) / (TZ1 - TZ0) * 512, (0.5f + (x + TX) / (2 * TX) * 0.25f) * 512}; }
P2 frontPx(float x, float y) { return {(TX - x) / (2 * TX) * 0.5f * 512, (0.75f + (TY1 - y) / (TY1 - TY0) * 0.25f) * 512}; }
P2 backPx(float x, float y) { return {(0.5f + (x + TX) / (2 * TX) * 0.5f) * 512, (0.75f + (TY1 - y) / (TY1 - TY0) * 0.25f) * 512}; }

// Seven-segment digits (no font needed) for race numbers.
void digit(Image& img, int d, float x, float y, float h, Rgb c) {
    static const int seg[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const float w = h * 0.5f, t = h * 0.14f;
    const P2 a[7][2] = {{{x, y}, {x + w, y}},         {{x + w, y}, {x + w, y + h / 2}}, {{x + w, y + h / 2}, {x + w, y + h}},
                        {{x, y + h}, {x + w, y + h}}, {{x, y + h / 2}, {x, y + h}},     {{x, y}, {x, y + h / 2}},
                        {{x, y + h / 2}, {x + w, y + h / 2}}};
    for (int k = 0; k < 7; ++k)
        if (seg[d % 10] & (1 << k)) strokePolyline2d(img, {a[k][0], a[k][1]}, t, c, 1);
}
void number(Image& img, int n, float x, float y, float h, Rgb c) {
    if (n >= 10) {
        digit(img, n / 10, x, y, h, c);
        x += h * 0.75f;
    }
    digit(img, n % 10, x, y, h, c);
}

struct Pictures {
    Image base, colour;
};

Pictures bodyPictures(const Shape& s) {
    Pictures p{Image(512, 512), Image(512, 512)};
    // Base layer: dark trim everywhere, with grille and lamp housings.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const float g = float((y / 8) % 2) * 4;  // faint texture without noise, so the picture packs small
            setPixel(p.base, x, y, rgb(s.trim.r + g, s.trim.g + g, s.trim.b + g));
        }
    // Colour layer: white where the paint goes, shaded from top to bottom; transparent on trim.
    auto paintPoly = [&](const std::vector<P2>& pts, float shade) { fillPolygon2d(p.colour, pts, rgb(shade, shade, shade), 1); };
    for (int right = 0; right < 2; ++right) {
        const std::vector<P2> sidePanel = {sidePx(s.zR - 10, s.belt + 30, right), sidePx(s.zF + 10, s.belt + 30, right),
                                           sidePx(s.zF + 10, s.yB + 24, right), sidePx(s.zR - 10, s.yB + 24, right)};
        paintPoly(sidePanel, 240);
        // Upper side and cabin pillars a little lighter.
        paintPoly({sidePx(s.zR - 10, s.roof + 20, right), sidePx(s.zF + 10, s.roof + 20, right), sidePx(s.zF + 10, s.belt + 10, right),
                   sidePx(s.zR - 10, s.belt + 10, right)},
                  255);
        // Door line and handle.
        const float dz = (s.zWf + std::max(s.zRr, -60.0f)) / 2;
        strokePolyline2d(p.colour, {sidePx(dz, s.belt - 4, right), sidePx(dz, s.yB + 26, right)}, 2, rgb(150, 150, 150));
        strokePolyline2d(p.colour, {sidePx(dz - 30, s.belt - 18, right), sidePx(dz - 8, s.belt - 18, right)}, 4, rgb(120, 120, 120));
        // A darker sill band.
        fillPolygon2d(p.colour, {sidePx(s.zR, s.yB + 44, right), sidePx(s.zF, s.yB + 44, right), sidePx(s.zF, s.yB + 24, right),
                                 sidePx(s.zR, s.yB + 24, right)},
                      rgb(200, 200, 200));
    }
    paintPoly({topPx(TZ0, -TX), topPx(TZ1, -TX), topPx(TZ1, TX), topPx(TZ0, TX)}, 255);
    // Hood and roof seams.
    strokePolyline2d(p.colour, {topPx(s.zWf - 6, -s.w), topPx(s.zWf - 6, s.w)}, 2, rgb(170, 170, 170));
    paintPoly({frontPx(-TX, s.roof + 20), frontPx(TX, s.roof + 20), frontPx(TX, s.yB + 40), frontPx(-TX, s.yB + 40)}, 235);
    paintPoly({backPx(-TX, s.roof + 20), backPx(TX, s.roof + 20), backPx(TX, s.yB + 40), backPx(-TX, s.yB + 40)}, 235);
    // Grille: cut out of the paint so the dark base shows, with slats drawn on the base.
    {
        const float gy0 = s.yB + 38, gy1 = std::min(s.nose - 4, gy0 + 40), gx = s.w - 70;
        const P2 a = frontPx(gx, gy1), b = frontPx(-gx, gy0);
        for (int y = int(a.y); y <= int(b.y); ++y)
            for (int x = int(a.x); x <= int(b.x); ++x) {
                if (x < 0 || y < 0 || x >= 512 || y >= 512) continue;
                p.colour.at(x, y)[3] = 0;
                if ((y - int(a.y)) % 6 < 2) setPixel(p.base, x, y, rgb(90, 92, 96));
            }
    }
    return p;
}

Image specialPicture(const Shape& s, int n, const Pictures& plain) {
    // A full livery, opaque everywhere (drawn untinted over the base or on its own).
    static const Rgb schemes[][3] = {
        {{250, 250, 250}, {230, 30, 40}, {20, 40, 140}}, {{20, 20, 26}, {255, 200, 0}, {240, 240, 240}},
        {{30, 90, 200}, {255, 255, 255}, {255, 140, 0}}, {{240, 100, 20}, {20, 20, 20}, {255, 255, 255}},
        {{0, 150, 110}, {250, 230, 60}, {20, 20, 20}},   {{200, 20, 60}, {255, 255, 255}, {40, 40, 40}},
        {{250, 230, 40}, {30, 30, 30}, {220, 30, 30}},
    };
    const Rgb* c = schemes[n % 7];
    Image img = plain.base;
    // Paint colour where the plain paint goes, then stripes and numbers.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const uint8_t* q = plain.colour.rgba.data() + (size_t(y) * 512 + size_t(x)) * 4;
            if (q[3] == 0) continue;
            const float shade = q[0] / 255.0f;
            setPixel(img, x, y, rgb(c[0].r * shade, c[0].g * shade, c[0].b * shade));
        }
    const bool twin = n % 2 == 0;
    // Stripes over the top, from nose to tail.
    for (int k = twin ? -1 : 0; k <= (twin ? 1 : 0); k += 2) {
        const float x = twin ? float(k) * 34 : 0, hw = twin ? 14 : 30;
        fillPolygon2d(img, {topPx(TZ0, x - hw), topPx(TZ1, x - hw), topPx(TZ1, x + hw), topPx(TZ0, x + hw)}, c[1]);
        fillPolygon2d(img, {frontPx(x - hw, s.roof + 20), frontPx(x + hw, s.roof + 20), frontPx(x + hw, s.yB), frontPx(x - hw, s.yB)}, c[1]);
        fillPolygon2d(img, {backPx(x - hw, s.roof + 20), backPx(x + hw, s.roof + 20), backPx(x + hw, s.yB), backPx(x - hw, s.yB)}, c[1]);
    }
    for (int right = 0; right < 2; ++right) {
        // A sweeping band along the side and a number disc on the door.
        fillPolygon2d(img, {sidePx(s.zR, s.yB + 40, right), sidePx(s.zF, s.belt - 20, right), sidePx(s.zF, s.belt - 6, right),
                            sidePx(s.zR, s.yB + 58, right)},
                      c[2]);
        const float dz = (s.zWf + std::max(s.zRr, -60.0f)) / 2 - 10;
        const P2 centre = sidePx(dz, (s.belt + s.yB) / 2 + 10, right);
        fillDisc2d(img, centre, 26, rgb(250, 250, 250));
        fillDisc2d(img, centre, 26, c[1], 0.15f);
        const int num = (n * 7) % 99 + 1;
        number(img, num, centre.x - (num >= 10 ? 15 : 6), centre.y - 14, 28, rgb(20, 20, 20));
    }
    {
        const P2 centre = topPx((s.zRf + s.zRr) / 2, 0);
        fillDisc2d(img, centre, 24, rgb(250, 250, 250));
        number(img, (n * 7) % 99 + 1, centre.x - 14, centre.y - 13, 26, rgb(20, 20, 20));
    }
    return img;
}

}  // namespace

// Bodies with a special livery (bodysp<n>.png); the paint shop offers special paint on these only.
// Every body that a computer entrant or a shipped extra race runs in special paint must be among
// them (10 and 17 in the class A field; 29, 33, 35 and 40 in the extra races), or that car would
// race without its livery.
bool bodyHasSpecialPaint(int n) {
    switch (n) {
        case 2: case 5: case 10: case 13: case 17: case 21: case 24: case 27: case 29: case 30: case 33: case 35: case 36:
        case 39: case 40: return true;
        default: return false;
    }
}

BodyOutput makeBody(int n) {
    const Shape s = shapeOf(n);
    BodyOutput out;
    out.family = s.family;
    Model& m = out.model;
    Mats mt;
    Material body;
    body.name = "body";
    body.texture = "body" + std::to_string(n) + ".png";
    mt.body = m.material(body);
    Material glass;
    glass.name = "window", glass.r = 0.10f, glass.g = 0.14f, glass.b = 0.22f, glass.a = 0.82f, glass.blend = true;
    mt.glass = m.material(glass);
    Material light;
    light.name = "light", light.r = 1, light.g = 0.98f, light.b = 0.86f, light.emissive = 0.9f;
    mt.light = m.material(light);
    Material tail;
    tail.name = "tail", tail.r = 0.55f, tail.g = 0.05f, tail.b = 0.05f, tail.emissive = 0.3f;
    mt.tail = m.material(tail);
    Material brake;
    brake.name = "mat_bl", brake.r = 1, brake.g = 0.12f, brake.b = 0.08f, brake.emissive = 1, brake.blend = true;
    mt.brake = m.material(brake);
    Material trim;
    trim.name = "trim", trim.r = s.trim.r / 255, trim.g = s.trim.g / 255, trim.b = s.trim.b / 255;
    mt.trim = m.material(trim);
    Material chrome;
    chrome.name = "chrome", chrome.r = chrome.g = 0.78f, chrome.b = 0.8f;
    mt.chrome = m.material(chrome);

    Material dark;
    dark.name = "lampcase", dark.r = dark.g = 0.08f, dark.b = 0.09f;
    mt.dark = m.material(dark);

    // Shell sections: close together where the ends round off and round the wheel arches, no
    // more than 45 apart elsewhere.
    std::vector<float> zs;
    for (float t : {0.0f, 0.15f, 0.45f, 1.0f}) zs.push_back(s.zF - s.noseR * t), zs.push_back(s.zR + s.tailR * t);
    for (float wz : {WHEEL_FRONT_Z, WHEEL_REAR_Z})
        for (float dz : {0.0f, 32.0f, 62.0f, ARCH_R, ARCH_R + 2}) zs.push_back(wz + dz), zs.push_back(wz - dz);
    zs.push_back(s.zWf), zs.push_back(s.zWr);
    if (s.open) zs.push_back(s.zWf - 6), zs.push_back(s.zRr + 6);
    if (s.bed) zs.push_back(s.zWr - 6), zs.push_back(s.zR + 20);
    std::sort(zs.begin(), zs.end());
    for (size_t i = 0; i + 1 < zs.size(); ++i)
        if (zs[i + 1] - zs[i] > 45) zs.insert(zs.begin() + long(i) + 1, (zs[i] + zs[i + 1]) / 2), --i;
    std::vector<Station> st;
    for (float z : zs)
        if (z >= s.zR && z <= s.zF && (st.empty() || z - st.back().z > 1.5f)) st.push_back(station(s, z));
    shell(m, mt, s, st, ALL_SHELL, "");
    // The far model: sections at the ends, the windscreen and rear window bases and over each
    // wheel; fewer points round each.
    std::vector<Station> farSt;
    {
        std::vector<float> fz = {s.zR, s.zR + s.tailR * 0.5f, s.zF - s.noseR * 0.5f, s.zF, s.zWf, s.zWr};
        for (float wz : {WHEEL_FRONT_Z, WHEEL_REAR_Z})
            for (float dz : {-ARCH_R - 2, -ARCH_R, 0.0f, ARCH_R, ARCH_R + 2}) fz.push_back(wz + dz);
        std::sort(fz.begin(), fz.end());
        for (float z : fz)
            if (z >= s.zR && z <= s.zF && (farSt.empty() || z - farSt.back().z > 1.5f)) farSt.push_back(station(s, z));
    }
    shell(m, mt, s, farSt, FAR_SHELL, "_far");
    if (!s.open) {
        std::vector<float> cz = {s.zWf, (s.zWf + s.zRf) / 2, s.zRf, s.zB - s.pillarW / 2, s.zB + s.pillarW / 2, s.zRr, (s.zRr + s.zWr) / 2, s.zWr};
        std::sort(cz.begin(), cz.end());
        std::vector<Station> cs;
        for (float z : cz)
            if (cs.empty() || z - cs.back().z > 1.5f) cs.push_back(cabinStation(s, z));
        cabin(m, mt, s, cs, ALL_CABIN, "");
        std::vector<Station> fc;
        for (float z : {s.zWr, s.zRr, s.zRf, s.zWf}) fc.push_back(cabinStation(s, z));
        cabin(m, mt, s, fc, FAR_CABIN, "_far");
    }
    for (Part& part : m.parts)
        for (Prim& pr : part.prims) smoothShade(pr, 38);
    lights(m, mt, s, st.back(), st.front());
    details(m, mt, s, st.back(), st.front());
    farLights(m, mt, s, st.back(), st.front());
    farDetails(m, mt, s, st.back(), st.front());
    // The footprint must not move: check the finished model against it.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const Part& part : m.parts)
        for (const Prim& pr : part.prims)
            for (const V3& v : pr.pos) {
                const float c[3] = {v.x, v.y, v.z};
                for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
            }
    // No two faces of one level of detail may lie over each other in one plane.
    for (const char* level : {"", "_far"}) {
        Model one;
        one.materials = m.materials;
        for (const Part& part : m.parts)
            if ((part.name.size() > 4 && part.name.compare(part.name.size() - 4, 4, "_far") == 0) == (*level != 0)) one.parts.push_back(part);
        std::string where;
        if (const int twice = coplanarOverlaps(one, {}, where)) {
            out.error = "body " + std::to_string(n) + ": " + std::to_string(twice) + " pairs of faces lie over each other " + where;
            return out;
        }
    }
    const Footprint fp = footprintOf(s);
    if (std::fabs(lo[0] + fp.x) > 0.01f || std::fabs(hi[0] - fp.x) > 0.01f || std::fabs(lo[2] - fp.zLo) > 0.01f ||
        std::fabs(hi[2] - fp.zHi) > 0.01f) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "body %d covers x %.2f..%.2f z %.2f..%.2f, not its footprint x +-%.2f z %.2f..%.2f", n, double(lo[0]),
                      double(hi[0]), double(lo[2]), double(hi[2]), double(fp.x), double(fp.zLo), double(fp.zHi));
        out.error = buf;
    }
    Pictures pics = bodyPictures(s);
    if (bodyHasSpecialPaint(n)) out.special = specialPicture(s, n, pics);
    out.base = std::move(pics.base);
    out.colour = std::move(pics.colour);
    return out;
}
