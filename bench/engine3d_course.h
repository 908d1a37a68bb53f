// Synthetic courses for the engine3d benchmarks: a hilly ring road with walls on both sides,
// written as .mqo documents, and car-like .sig models.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/sig_writer.h"

namespace bench3d {

// Builds the benchmarks' stand-alone geometry in code: text documents for the road and walls, and
// part descriptions for rounded bodies. Road and walls take their radius, width and height from
// the same constants and height function, so the walls follow the road's edges. Both list their
// vertices row by row around the ring and then faces that refer to them by index, so the face
// loops depend on the vertex order. The bodies are returned as arrays for the model writer.
constexpr float RING_RADIUS = 20000;
constexpr float ROAD_WIDTH = 1600;

// Both waves fit a whole number of times into the circle, so the height at the full turn equals
// that at zero and the ring closes without a step. It stays within 420 of zero.
inline float ringHeight(float angle) { return 300 * std::sin(angle * 7) + 120 * std::sin(angle * 23); }

// The road surface: segments around the ring, `across` quads wide (2 triangles each).
inline std::string roadMqo(int segments, int across) {
    std::string s = "Metasequoia Document\nFormat Text Ver 1.0\nMaterial 2 {\n\t\"r1\"\n\t\"s1\"\n}\nObject \"road\" {\n";
    char line[128];
    std::snprintf(line, sizeof line, "\tvertex %d {\n", segments * (across + 1));
    s += line;
    for (int i = 0; i < segments; ++i) {
        float a = float(i) / float(segments) * 6.2831853f;
        for (int j = 0; j <= across; ++j) {
            float r = RING_RADIUS - ROAD_WIDTH / 2 + ROAD_WIDTH * float(j) / float(across);
            std::snprintf(line, sizeof line, "\t\t%.3f %.3f %.3f\n", r * std::cos(a), ringHeight(a), r * std::sin(a));
            s += line;
        }
    }
    s += "\t}\n";
    std::snprintf(line, sizeof line, "\tface %d {\n", segments * across);
    s += line;
    for (int i = 0; i < segments; ++i) {
        // The last segment joins back to row 0, so no closing row is stored.
        int n = (i + 1) % segments;
        for (int j = 0; j < across; ++j) {
            // A row holds across + 1 vertices. With across = 10 the first quad is 0, 1, 12, 11.
            int a = i * (across + 1) + j, b = n * (across + 1) + j;
            // The outermost quad on either side takes the second material, the rest the first.
            std::snprintf(line, sizeof line, "\t\t4 V(%d %d %d %d) M(%d)\n", a, a + 1, b + 1, b, (j == 0 || j == across - 1) ? 1 : 0);
            s += line;
        }
    }
    s += "\t}\n}\nEof\n";
    return s;
}

// Two walls (inner and outer edge), 400 high, `segments` quads each.
inline std::string wallMqo(int segments) {
    std::string s = "Metasequoia Document\nFormat Text Ver 1.0\nMaterial 1 {\n\t\"wall\"\n}\nObject \"wall\" {\n";
    char line[128];
    std::snprintf(line, sizeof line, "\tvertex %d {\n", segments * 4);
    s += line;
    for (int i = 0; i < segments; ++i) {
        float a = float(i) / float(segments) * 6.2831853f;
        for (float r : {RING_RADIUS - ROAD_WIDTH / 2, RING_RADIUS + ROAD_WIDTH / 2})
            for (float h : {-200.0f, 400.0f}) {
                // Four vertices a step, in the order inner foot, inner top, outer foot, outer top.
                // The foot is 200 below the road, so no gap shows under the wall.
                std::snprintf(line, sizeof line, "\t\t%.3f %.3f %.3f\n", r * std::cos(a), ringHeight(a) + h, r * std::sin(a));
                s += line;
            }
    }
    s += "\t}\n";
    std::snprintf(line, sizeof line, "\tface %d {\n", segments * 2);
    s += line;
    for (int i = 0; i < segments; ++i) {
        int n = (i + 1) % segments;
        for (int w = 0; w < 2; ++w) {
            // w picks the wall's pair within the step: for the outer wall at i = 0 the quad is 2,
            // 3, 7, 6.
            int a = i * 4 + w * 2, b = n * 4 + w * 2;
            std::snprintf(line, sizeof line, "\t\t4 V(%d %d %d %d) M(0)\n", a, a + 1, b + 1, b);
            s += line;
        }
    }
    s += "\t}\n}\nEof\n";
    return s;
}

// A rounded body: a `res` x `res` grid on each of six box faces pushed towards an ellipsoid.
inline e3d::SigPartDesc blob(const char* name, float sx, float sy, float sz, int res, int material) {
    e3d::SigPartDesc p;
    p.name = name;
    for (int f = 0; f < 6; ++f) {
        // Positions hold three floats a vertex. Every box face has its own (res + 1) * (res + 1)
        // vertices, so edges are stored twice and indices start from this base.
        uint32_t base = uint32_t(p.positions.size() / 3);
        for (int j = 0; j <= res; ++j)
            for (int i = 0; i <= res; ++i) {
                float u = float(i) / float(res) * 2 - 1, v = float(j) / float(res) * 2 - 1;
                float c[3];
                // Faces 0 and 1 lie on the x axis, 2 and 3 on y, 4 and 5 on z; the odd one is the
                // negative side.
                int ax = f / 2;
                float sign = (f % 2) ? -1.0f : 1.0f;
                c[ax] = sign;
                // Mirroring u on the negative sides keeps the triangles turning the same way as
                // seen from outside.
                c[(ax + 1) % 3] = u * sign;
                c[(ax + 2) % 3] = v;
                float len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
                float n[3] = {c[0] / len, c[1] / len, c[2] / len};
                p.positions.insert(p.positions.end(), {n[0] * sx, n[1] * sy, n[2] * sz});
                p.normals.insert(p.normals.end(), {n[0], n[1], n[2]});
                p.uvs.insert(p.uvs.end(), {u * 0.5f + 0.5f, v * 0.5f + 0.5f});
            }
        for (int j = 0; j < res; ++j)
            for (int i = 0; i < res; ++i) {
                uint32_t a = base + uint32_t(j * (res + 1) + i), b = a + 1, c = a + uint32_t(res + 1), d = c + 1;
                p.indices.insert(p.indices.end(), {a, b, d, a, d, c});
                // Materials are listed per triangle, so a quad adds two.
                p.faceMaterials.insert(p.faceMaterials.end(), {material, material});
            }
    }
    return p;
}

}  // namespace bench3d
