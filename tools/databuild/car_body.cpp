// Car bodies: a shell lofted through cross-sections along the car, with wheel arches, a cabin
// of glass and roof, lights, the brake lamp part and family details; and its three pictures.
//
// The body material's picture (512 x 512) is laid out by view: rows 0-127 the right side
// (front to the right), 128-255 the left side (front to the left), 256-383 the top (front to the
// right, the car's left at the top), 384-511 the front (left half) and the back (right half),
// each as seen from outside.
#include <algorithm>
#include <cmath>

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
    // Small differences between bodies of one family.
    s.nose += jitter(n, 1, 8), s.tail += jitter(n, 2, 6), s.roof += jitter(n, 3, 10);
    s.zWf += jitter(n, 4, 12), s.zRr += jitter(n, 5, 12), s.roofW += jitter(n, 6, 6);
    s.belt += jitter(n, 7, 4);
    s.roof = std::max(s.roof, s.belt + 60);
    return s;
}

// ---- Sections -------------------------------------------------------------------------------

constexpr int SEC = 8;  // points of a half section, from the bottom centre round to the top centre

struct Station {
    float z;
    P2 p[SEC];  // x (right half), y
    bool cabin;  // the band p5-p6 is side glass
};

float deckHeight(const Shape& s, float z) {
    // Hood rising from the nose to the windscreen base, trunk falling from the rear window base to the tail.
    if (z >= s.zWf) return s.nose + (s.belt + 4 - s.nose) * std::pow(std::clamp((s.zF - z) / (s.zF - s.zWf), 0.0f, 1.0f), 0.6f);
    if (z <= s.zWr) return s.tail + (s.belt + 4 - s.tail) * std::pow(std::clamp((z - s.zR) / (s.zWr - s.zR), 0.0f, 1.0f), 0.6f);
    return s.belt + 4;
}

float cabinTop(const Shape& s, float z) {
    if (z >= s.zRf) return s.belt + 4 + (s.roof - s.belt - 4) * std::clamp((s.zWf - z) / std::max(1.0f, s.zWf - s.zRf), 0.0f, 1.0f);
    if (z <= s.zRr) return s.belt + 4 + (s.roof - s.belt - 4) * std::clamp((z - s.zWr) / std::max(1.0f, s.zRr - s.zWr), 0.0f, 1.0f);
    return s.roof;
}

float archY(float z) {
    const float R = 90;
    float best = -1e9f;
    for (float wz : {WHEEL_FRONT_Z, WHEEL_REAR_Z}) {
        const float dz = z - wz;
        if (std::fabs(dz) < R) best = std::max(best, WHEEL_Y + std::sqrt(R * R - dz * dz) + 6);
    }
    return best;
}

Station station(const Shape& s, float z) {
    Station st;
    st.z = z;
    const float endT = std::clamp(std::min(s.zF - z, z - s.zR) / 30.0f, 0.0f, 1.0f);  // rounded ends
    const float w = s.w * (0.9f + 0.1f * endT);
    const float ay = archY(z);
    const bool arch = ay > -1e8f && !s.cage;
    const float deck = deckHeight(s, z);
    const bool cabin = !s.open && z < s.zWf && z > s.zWr;
    st.cabin = cabin && z <= s.zRf && z >= s.zRr;
    st.p[0] = {0, s.yB};
    if (arch) {
        const float inner = WHEEL_X - WHEEL_WIDTH / 2 - 6;
        st.p[1] = {inner, s.yB};
        st.p[2] = {inner, std::min(ay, s.belt - 8)};
        st.p[3] = {w, std::min(ay, s.belt - 6)};
    } else {
        st.p[1] = {w * 0.9f, s.yB};
        st.p[2] = {w, s.yB + 22};
        st.p[3] = {w, std::min(s.yB + 23 + 30, s.belt - 6)};
    }
    st.p[4] = {w, s.belt - 4};
    if (cabin) {
        const float top = cabinTop(s, z);
        const float rw = s.roofW + (w - 6 - s.roofW) * std::clamp((s.belt + 4 - top + 60) / 60.0f, 0.0f, 1.0f);
        st.p[5] = {w - 5, s.belt + 4};
        st.p[6] = {rw, top};
        st.p[7] = {0, top + s.crown * 0.4f};
    } else {
        st.p[5] = {w - 4, std::min(deck, s.belt + 4)};
        st.p[6] = {w * 0.62f, deck + s.crown * 0.6f};
        st.p[7] = {0, deck + s.crown};
    }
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
    int body, glass, light, tail, brake, trim, chrome;
};

void loft(Model& m, const Mats& mt, const Shape& s, const std::vector<Station>& st) {
    Prim& body = m.prim("body", mt.body);
    Prim& glass = m.prim("glass", mt.glass);
    Prim& trim = m.prim("body", mt.trim);
    const V3 centre{0, (s.yB + s.roof) / 2, 0};
    for (size_t i = 0; i + 1 < st.size(); ++i) {
        const Station& a = st[i];
        const Station& b = st[i + 1];
        for (int side = -1; side <= 1; side += 2) {
            for (int k = 0; k + 1 < SEC; ++k) {
                auto P = [&](const Station& q, int j) { return V3{q.p[j].x * float(side), q.p[j].y, q.z}; };
                const V3 p0 = P(a, k), p1 = P(a, k + 1), p2 = P(b, k + 1), p3 = P(b, k);
                V3 out = (p0 + p1 + p2 + p3) * 0.25f - centre;
                out.z *= 0.3f;
                if (k == 1 || k == 2) {
                    // Arch inner surfaces face out and down from the wheel housing.
                    out = V3{float(side), -0.2f, 0};
                }
                const bool windscreen = !s.open && k == 6 &&
                                        ((a.z >= s.zRf - 1 && b.z <= s.zWf + 1 && a.z < s.zWf) ||
                                         (b.z <= s.zRr + 1 && a.z >= s.zWr - 1 && b.z > s.zWr));
                const bool sideGlass = k == 5 && a.cabin && b.cabin;
                Prim& target = (windscreen || sideGlass) ? glass : (k == 0 ? trim : body);
                if (&target == &glass) {
                    Pen(glass).quad(p0, p1, p2, p3, out);
                } else if (&target == &trim) {
                    Pen(trim).quad(p0, p1, p2, p3, V3{0, -1, 0});
                } else {
                    bodyQuad(body, p0, p1, p2, p3, out);
                }
            }
        }
    }
    // End caps: the outline of the first and last sections, fanned from their middle.
    for (int e = 0; e < 2; ++e) {
        const Station& q = e ? st.back() : st.front();
        const V3 dir{0, 0, e ? 1.0f : -1.0f};
        std::vector<V3> ring;
        for (int k = 0; k < SEC; ++k) ring.push_back({q.p[k].x, q.p[k].y, q.z});
        for (int k = SEC - 2; k >= 1; --k) ring.push_back({-q.p[k].x, q.p[k].y, q.z});
        V3 mid{0, 0, q.z};
        for (const V3& p : ring) mid.y += p.y / float(ring.size());
        for (size_t k = 0; k < ring.size(); ++k) bodyTri(body, mid, ring[k], ring[(k + 1) % ring.size()], dir);
    }
}

void lights(Model& m, const Mats& mt, const Shape& s, const Station& front, const Station& back, int n) {
    Pen head(m.prim("lights", mt.light));
    Pen tail(m.prim("lights", mt.tail));
    Pen brake(m.prim("blight", mt.brake));
    const float hy = std::min(s.nose - 14, front.p[4].y - 10), hx = s.w - 42;
    const float round = (n % 3 == 0) ? 1.0f : 0.0f;
    for (int side = -1; side <= 1; side += 2) {
        const float x = hx * float(side);
        const float z = s.zF + 1.5f;
        if (round > 0) {
            // Round lamps: an octagon.
            for (int k = 0; k < 8; ++k) {
                const float a0 = 6.2831853f * float(k) / 8, a1 = 6.2831853f * float(k + 1) / 8;
                head.tri({x, hy, z}, {x + std::cos(a0) * 22, hy + std::sin(a0) * 22, z}, {x + std::cos(a1) * 22, hy + std::sin(a1) * 22, z},
                         {0, 0, 1});
            }
        } else {
            head.quad({x - 30, hy - 12, z}, {x + 30, hy - 12, z}, {x + 30, hy + 12, z}, {x - 30, hy + 12, z}, {0, 0, 1});
        }
        const float ty = std::min(s.tail - 16, back.p[4].y - 12), tx = (s.w - 34) * float(side);
        const float tz = s.zR - 1.5f;
        tail.quad({tx - 26, ty - 10, tz}, {tx + 26, ty - 10, tz}, {tx + 26, ty + 10, tz}, {tx - 26, ty + 10, tz}, {0, 0, -1});
        // The brake lamp glows over the tail lamp, a little behind it.
        brake.quad({tx - 30, ty - 13, tz - 2}, {tx + 30, ty - 13, tz - 2}, {tx + 30, ty + 13, tz - 2}, {tx - 30, ty + 13, tz - 2},
                   {0, 0, -1});
    }
    if (!s.open) {
        // High-mounted brake lamp under the rear window's top.
        const float y = cabinTop(s, s.zRr) - 8, z = s.zRr - 4;
        brake.quad({-34, y - 5, z}, {34, y - 5, z}, {34, y + 5, z}, {-34, y + 5, z}, {0, 0.3f, -1});
    }
}

void details(Model& m, const Mats& mt, const Shape& s) {
    Pen trim(m.prim("parts", mt.trim));
    Pen chrome(m.prim("parts", mt.chrome));
    Prim& body = m.prim("parts", mt.body);
    // Bumpers.
    trim.box({-s.w + 8, s.yB + 6, s.zF - 10}, {s.w - 8, s.yB + 34, s.zF + 10});
    trim.box({-s.w + 8, s.yB + 6, s.zR - 10}, {s.w - 8, s.yB + 34, s.zR + 10});
    // Mirrors.
    if (!s.cage) {
        const float y = s.belt + 14, z = s.zWf - 14;
        for (int side = -1; side <= 1; side += 2) trim.box({side * (s.w + 2) - 10, y - 8, z - 8}, {side * (s.w + 2) + 10, y + 8, z + 8});
    }
    if (s.wing == 1) {
        const float y = s.tail + 4;
        bodyQuad(body, {-s.w + 10, y, s.zR + 8}, {s.w - 10, y, s.zR + 8}, {s.w - 10, y + 14, s.zR - 4}, {-s.w + 10, y + 14, s.zR - 4},
                 {0, 1, -0.3f});
    } else if (s.wing == 2) {
        const float y = std::max(s.tail + 55, s.belt + 40), z = s.zR + 24;
        bodyQuad(body, {-s.w + 4, y, z + 30}, {s.w - 4, y, z + 30}, {s.w - 4, y + 8, z - 22}, {-s.w + 4, y + 8, z - 22}, {0, 1, 0});
        for (int side = -1; side <= 1; side += 2) {
            trim.box({side * (s.w - 40) - 5, s.tail - 4, z - 8}, {side * (s.w - 40) + 5, y, z + 8});
            trim.box({side * (s.w - 4) - 3, y - 24, z - 24}, {side * (s.w - 4) + 3, y + 14, z + 32});
        }
    }
    if (s.scoop) trim.box({-34, deckHeight(s, 150) + 6, 110}, {34, deckHeight(s, 150) + 26, 185});
    if (s.rack) {
        const float y = s.roof + 8;
        for (float z : {s.zRr + 20, (s.zRr + s.zRf) / 2, s.zRf - 20}) chrome.box({-s.roofW + 6, y, z - 4}, {s.roofW - 6, y + 8, z + 4});
        for (int side = -1; side <= 1; side += 2) chrome.box({side * (s.roofW - 10) - 4, y, s.zRr + 10}, {side * (s.roofW - 10) + 4, y + 14, s.zRf - 10});
    }
    if (s.flaps)
        for (int side = -1; side <= 1; side += 2) trim.box({side * WHEEL_X - 30, s.yB - 24, WHEEL_REAR_Z - 96}, {side * WHEEL_X + 30, s.yB + 30, WHEEL_REAR_Z - 92});
    if (s.lightPod) {
        Pen head(m.prim("lights", mt.light));
        trim.box({-70, s.nose - 6, s.zF - 4}, {70, s.nose + 24, s.zF + 8});
        for (float x : {-46.0f, -16.0f, 16.0f, 46.0f}) head.quad({x - 11, s.nose - 2, s.zF + 9}, {x + 11, s.nose - 2, s.zF + 9},
                                                                   {x + 11, s.nose + 20, s.zF + 9}, {x - 11, s.nose + 20, s.zF + 9}, {0, 0, 1});
    }
    if (s.bullbar) {
        for (int side = -1; side <= 1; side += 2) chrome.box({float(side) * 80 - 6, s.yB + 10, s.zF + 10}, {float(side) * 80 + 6, s.nose + 20, s.zF + 22});
        chrome.box({-90, s.nose + 12, s.zF + 10}, {90, s.nose + 22, s.zF + 22});
        chrome.box({-90, s.yB + 40, s.zF + 10}, {90, s.yB + 50, s.zF + 22});
    }
    if (s.cage) {
        // Roll cage: two hoops joined over the seats.
        const float y0 = s.belt - 4, y1 = s.roof;
        for (float z : {s.zRf, s.zRr}) {
            for (int side = -1; side <= 1; side += 2) trim.box({side * (s.w - 14) - 6, y0, z - 6}, {side * (s.w - 14) + 6, y1, z + 6});
            trim.box({-(s.w - 14), y1 - 10, z - 6}, {s.w - 14, y1, z + 6});
        }
        for (int side = -1; side <= 1; side += 2) trim.box({side * (s.w - 14) - 6, y1 - 10, s.zRr}, {side * (s.w - 14) + 6, y1, s.zRf});
        // Seat and steering wheel.
        trim.box({-60, s.belt - 10, -60}, {60, s.belt + 50, -20});
        chrome.cylinder({-30, s.belt + 40, 30}, {0, 0.4f, -1}, 22, 6, 8, false, true);
    } else if (s.open) {
        // Roadster: seats, windscreen frame and a roll hoop behind the seats.
        trim.box({-100, s.belt - 16, -70}, {100, s.belt + 46, -36});
        chrome.box({-s.w + 14, s.belt, s.zRf - 2}, {-s.w + 22, s.roof, s.zRf + 4});
        chrome.box({s.w - 22, s.belt, s.zRf - 2}, {s.w - 14, s.roof, s.zRf + 4});
        Pen glass(m.prim("glass", mt.glass));
        glass.quad({-s.w + 18, s.belt + 2, s.zWf}, {s.w - 18, s.belt + 2, s.zWf}, {s.w - 22, s.roof, s.zRf}, {-s.w + 22, s.roof, s.zRf},
                   {0, 0.5f, 1});
        trim.box({-110, s.belt, s.zRr - 6}, {110, s.belt + 60, s.zRr + 6});
    }
    if (s.bed) {
        // Pickup bed: a floor with sides behind the cab.
        trim.box({-s.w + 14, s.belt - 40, s.zR + 14}, {s.w - 14, s.belt - 32, s.zWr - 4});
    }
    // Number plate at the back.
    chrome.quad({-40, s.yB + 40, s.zR - 12}, {40, s.yB + 40, s.zR - 12}, {40, s.yB + 64, s.zR - 12}, {-40, s.yB + 64, s.zR - 12}, {0, 0, -1});
}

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

    std::vector<float> zs;
    for (float z = s.zR; z <= s.zF + 0.1f; z += 20) zs.push_back(z);
    for (float wz : {WHEEL_FRONT_Z, WHEEL_REAR_Z})
        for (float dz : {-90.0f, -84.0f, -70.0f, -50.0f, -26.0f, 0.0f, 26.0f, 50.0f, 70.0f, 84.0f, 90.0f}) zs.push_back(wz + dz);
    for (float z : {s.zF, s.zR, s.zWf, s.zRf, s.zRr, s.zWr}) zs.push_back(z);
    std::sort(zs.begin(), zs.end());
    std::vector<Station> st;
    for (float z : zs)
        if (z >= s.zR && z <= s.zF && (st.empty() || z - st.back().z > 3)) st.push_back(station(s, z));
    loft(m, mt, s, st);
    lights(m, mt, s, st.back(), st.front(), n);
    details(m, mt, s);
    Pictures pics = bodyPictures(s);
    if (bodyHasSpecialPaint(n)) out.special = specialPicture(s, n, pics);
    out.base = std::move(pics.base);
    out.colour = std::move(pics.colour);
    return out;
}
