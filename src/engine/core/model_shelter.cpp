// The shelter grid of a ground: where its roofs keep the sky's light off the road, walls and cars
// under them (the light drawing path looks it up per vertex).
#include <algorithm>
#include <cmath>

#include "engine/core/model_internal.h"

namespace e3d {

void findShelter(Model& m) {
    m.shelter = Model::Shelter{};
    if (!m.castsShadow || !m.isGround) return;
    // The roofs: faces of "tunnel" parts that look down.
    std::vector<size_t> roofs;
    glm::vec2 lo(1e30f), hi(-1e30f);
    const size_t faces = m.tri.size() / 3;
    for (size_t f = 0; f < faces; ++f) {
        const int part = f < m.triPart.size() ? m.triPart[f] : -1;
        if (part < 0 || size_t(part) >= m.parts.size() || m.parts[size_t(part)].name.find("tunnel") == std::string::npos)
            continue;
        const glm::vec3 a = m.pos[m.tri[3 * f]], b = m.pos[m.tri[3 * f + 1]], c = m.pos[m.tri[3 * f + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len <= 0 || std::fabs(n.y) < 0.7f * len) continue;  // a wall, not a roof
        roofs.push_back(f);
        for (const glm::vec3& p : {a, b, c}) lo = glm::min(lo, glm::vec2(p.x, p.z)), hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    if (roofs.empty()) return;
    // Cells of 200 units or more, at most 512 a side, and one open cell round the edge.
    constexpr int MAX_CELLS = 512;
    Model::Shelter s;
    s.cell = std::max({200.0f, (hi.x - lo.x) / float(MAX_CELLS - 4), (hi.y - lo.y) / float(MAX_CELLS - 4)});
    s.origin = lo - glm::vec2(2 * s.cell);
    s.nx = int(std::ceil((hi.x - s.origin.x) / s.cell)) + 2;
    s.nz = int(std::ceil((hi.y - s.origin.y) / s.cell)) + 2;
    s.roof.assign(size_t(s.nx) * size_t(s.nz), SHELTER_OPEN);
    // Each roof face's height at the middle of every cell it covers (the highest where two meet).
    for (size_t f : roofs) {
        const glm::vec3 a = m.pos[m.tri[3 * f]], b = m.pos[m.tri[3 * f + 1]], c = m.pos[m.tri[3 * f + 2]];
        const glm::vec2 a2(a.x, a.z), b2(b.x, b.z), c2(c.x, c.z);
        const float area = (b2.x - a2.x) * (c2.y - a2.y) - (b2.y - a2.y) * (c2.x - a2.x);
        if (std::fabs(area) < 1e-6f) continue;
        const glm::vec2 fmin = glm::min(a2, glm::min(b2, c2)), fmax = glm::max(a2, glm::max(b2, c2));
        const int x0 = std::max(0, int((fmin.x - s.origin.x) / s.cell)), x1 = std::min(s.nx - 1, int((fmax.x - s.origin.x) / s.cell));
        const int z0 = std::max(0, int((fmin.y - s.origin.y) / s.cell)), z1 = std::min(s.nz - 1, int((fmax.y - s.origin.y) / s.cell));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 p = s.origin + (glm::vec2(float(x), float(z)) + 0.5f) * s.cell;
                const float u = ((c2.x - b2.x) * (p.y - b2.y) - (c2.y - b2.y) * (p.x - b2.x)) / area;
                const float v = ((a2.x - c2.x) * (p.y - c2.y) - (a2.y - c2.y) * (p.x - c2.x)) / area;
                const float w = 1 - u - v;
                if (u < 0 || v < 0 || w < 0) continue;
                float& r = s.roof[size_t(z) * size_t(s.nx) + size_t(x)];
                r = std::max(r, u * a.y + v * b.y + w * c.y);
            }
    }
    // Grown by one cell, so that the walls and the road's edges under a roof's edge count as
    // covered whichever cell their corners fall in.
    std::vector<float> grown = s.roof;
    for (int z = 1; z + 1 < s.nz; ++z)
        for (int x = 1; x + 1 < s.nx; ++x) {
            float& g = grown[size_t(z) * size_t(s.nx) + size_t(x)];
            if (g != SHELTER_OPEN) continue;
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) g = std::max(g, s.roof[size_t(z + dz) * size_t(s.nx) + size_t(x + dx)]);
        }
    s.roof = std::move(grown);
    m.shelter = std::move(s);
}

}  // namespace e3d
