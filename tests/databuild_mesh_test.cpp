// The builder's smooth shading: curved surfaces share one normal per point, folds stay sharp,
// and corners merge only when they agree in position, normal and picture coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "mesh.h"

namespace {

// Two quads meeting along the edge x = 0 (from (0, 0, 0) to (0, 0, 100)): the first lies flat
// on the ground from x = -100, the second rises from the edge at `foldDeg` degrees.
Prim fold(float foldDeg, bool sameUv) {
    Prim p;
    Pen pen(p);
    const float a = foldDeg * 3.14159265f / 180.0f;
    const V3 far{100 * std::cos(a), 100 * std::sin(a), 0};
    pen.quad({-100, 0, 0}, {0, 0, 0}, {0, 0, 100}, {-100, 0, 100}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1, 0});
    const UV e0 = sameUv ? UV{1, 0} : UV{0.5f, 0}, e1 = sameUv ? UV{1, 1} : UV{0.5f, 1};
    pen.quad({0, 0, 0}, far, far + V3{0, 0, 100}, {0, 0, 100}, e0, {2, 0}, {2, 1}, e1, V3{-std::sin(a), std::cos(a), 0});
    return p;
}

TEST(SmoothShade, CurvesShareNormalsAndFoldsStaySharp) {
    struct Case {
        const char* what;
        float foldDeg;
        bool sameUv;
        size_t vertices;    // after merging
        bool edgeShared;    // the corners on the edge take one normal between both faces
    };
    const Case cases[] = {
        {"a flat sheet", 0, true, 6, true},
        {"a gentle bend, within the crease angle", 20, true, 6, true},
        {"a fold past the crease angle", 60, true, 8, false},
        {"a gentle bend where the picture has a seam", 20, false, 8, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Prim p = fold(k.foldDeg, k.sameUv);
        ASSERT_EQ(p.idx.size(), 12u);
        smoothShade(p, 38);
        EXPECT_EQ(p.idx.size(), 12u) << "the faces stay";
        EXPECT_EQ(p.pos.size(), k.vertices);
        const float a = k.foldDeg * 3.14159265f / 180.0f;
        for (size_t i = 0; i < p.pos.size(); ++i) {
            const V3 n = p.nrm[i];
            EXPECT_NEAR(length(n), 1, 1e-4f);
            const bool onEdge = std::fabs(p.pos[i].x) < 1e-3f && std::fabs(p.pos[i].y) < 1e-3f;
            if (!onEdge) continue;
            if (k.edgeShared) {
                // Between the two faces' normals, and the same for every corner at that point.
                const float tilt = std::atan2(-n.x, n.y);
                if (k.foldDeg == 0) {
                    EXPECT_NEAR(tilt, 0, 1e-4f);
                } else {
                    EXPECT_TRUE(tilt > 0.1f * a && tilt < 0.9f * a) << tilt;
                }
                for (size_t j = 0; j < p.pos.size(); ++j) {
                    if (length(p.pos[j] - p.pos[i]) < 1e-3f) {
                        EXPECT_LT(length(p.nrm[j] - n), 1e-5f);
                    }
                }
            } else {
                const bool flatFace = std::fabs(n.x) < 1e-4f;
                EXPECT_TRUE(flatFace || std::fabs(n.x + std::sin(a)) < 1e-3f) << n.x << " " << n.y;
            }
        }
        // Every face still turns the way its normal says (the winding is kept).
        for (size_t t = 0; t < p.idx.size(); t += 3) {
            const V3 f = cross(p.pos[p.idx[t + 1]] - p.pos[p.idx[t]], p.pos[p.idx[t + 2]] - p.pos[p.idx[t]]);
            EXPECT_GT(dot(f, p.nrm[p.idx[t]]), 0);
        }
    }
}

}  // namespace
