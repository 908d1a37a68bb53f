// The builder's scenery clearance check, and the scenery it places: the check refuses what
// stands in the road corridor or a replay camera's view (a small model on course 1 for each
// case), every course's own scenery passes it, and the stands are built without faces lying on
// top of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "course.h"

namespace {

const CourseLayout& layoutOf(int course) {
    static std::map<int, CourseLayout> layouts;
    auto it = layouts.find(course);
    if (it == layouts.end()) {
        CourseLayout c;
        EXPECT_TRUE(layoutCourse(courseDescs()[size_t(course - 1)], c));
        it = layouts.emplace(course, c).first;
    }
    return it->second;
}

struct Case {
    const char* what;
    const char* part;
    float s;        // along the lap
    float lateral;  // of the box's centre, from the centre line (positive right)
    float up;       // of its bottom, above the road
    V3 half;        // half extents across, up, along the road
    const char* expect;  // a piece of the refusal, or empty for a pass
};

TEST(SceneryClearance, RefusesWhatStandsInTheRoadCorridorOrACamerasView) {
    const CourseLayout& c = layoutOf(1);
    // A place on the lap well away from every replay camera, so that only the corridor counts.
    float s0 = 10000;
    auto nearestCamera = [&](float s) {
        const V3 p = roadPoint(c, s, 0);
        float best = 1e30f;
        for (const LinePoint& cam : c.cameras) best = std::min(best, std::hypot(cam.x - p.x, cam.z - p.z));
        return best;
    };
    for (float s = 10000; s < 40000; s += 250)
        if (nearestCamera(s) > nearestCamera(s0)) s0 = s;
    ASSERT_GT(nearestCamera(s0), 3500);
    const CentreSample at = sampleAt(c, s0);
    const float leftWall = leftWallAt(c, at), rightWall = rightWallAt(c, at);
    const LinePoint& cam = c.cameras[3];
    const Case cases[] = {
        {"a box on the road", "scenery", s0, 0, 0, {200, 200, 200}, "road corridor"},
        {"a box just inside the margin behind the left barrier", "scenery", s0, leftWall - CORRIDOR_MARGIN + 150, 0,
         {100, 300, 300}, "road corridor"},
        // The long face of a stand turned across the road: every corner lies beyond the barriers.
        {"a thin wall across the road, its ends beyond both barriers", "scenery", s0, (leftWall + rightWall) / 2, 0,
         {(rightWall - leftWall) / 2 + 2000, 800, 20}, "road corridor"},
        {"a canopy at the chase camera's height over the road", "railway", s0, 0, 700, {1500, 40, 1500}, "road corridor"},
        {"a box beside the road, clear of the margin", "scenery", s0, rightWall + CORRIDOR_MARGIN + 300, 0, {200, 800, 800}, ""},
        {"a board over the road above the chase camera", "scenery", s0, 0, CHASE_CLEARANCE + 200, {2500, 150, 40}, ""},
        {"the barrier itself, part of the course", "barrier", s0, rightWall, 0, {10, 350, 2000}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Model m;
        Material mat;
        mat.name = "steel";
        const CentreSample cs = sampleAt(c, k.s);
        const V3 centre = roadPoint(c, k.s, k.lateral) + V3{0, k.up + k.half.y, 0};
        Pen(m.prim(k.part, m.material(mat))).orientedBox(centre, {k.half.x, k.half.y, k.half.z}, cs.heading);
        const std::string why = sceneryClearance(c, m);
        if (*k.expect) EXPECT_NE(why.find(k.expect), std::string::npos) << why;
        else EXPECT_EQ(why, "");
    }
    {
        SCOPED_TRACE("a tree at a replay camera's high viewpoint");
        Model m;
        Pen(m.prim("scenery", m.material(Material{}))).orientedBox({cam.x, cam.y + REPLAY_CAMERA_HIGH, cam.z}, {150, 150, 150}, 0);
        const std::string why = sceneryClearance(c, m);
        EXPECT_NE(why.find("replay camera"), std::string::npos) << why;
    }
}

// Faces of one model that lie in one plane and overlap by more than a sliver there: the GPU
// draws both at the same depth and they flicker through each other. Returns how many pairs.
int coplanarOverlaps(const Model& m, const std::vector<std::string>& materials, std::string& example) {
    struct Tri {
        V3 p[3];
    };
    std::map<std::tuple<int, int, int, int>, std::vector<Tri>> planes;
    for (const Part& part : m.parts)
        for (const Prim& pr : part.prims) {
            if (std::find(materials.begin(), materials.end(), m.materials[size_t(pr.material)].name) == materials.end()) continue;
            for (size_t t = 0; t + 2 < pr.idx.size(); t += 3) {
                Tri tri{{pr.pos[pr.idx[t]], pr.pos[pr.idx[t + 1]], pr.pos[pr.idx[t + 2]]}};
                V3 n = normalized(cross(tri.p[1] - tri.p[0], tri.p[2] - tri.p[0]));
                if (n.x < -1e-4f || (std::fabs(n.x) <= 1e-4f && (n.y < -1e-4f || (std::fabs(n.y) <= 1e-4f && n.z < 0)))) n = n * -1.0f;
                const float d = dot(n, tri.p[0]);
                planes[{int(std::lround(n.x * 200)), int(std::lround(n.y * 200)), int(std::lround(n.z * 200)), int(std::lround(d / 2))}]
                    .push_back(tri);
            }
        }
    int found = 0;
    for (auto& [key, tris] : planes) {
        if (tris.size() < 2) continue;
        const V3 n = normalized(cross(tris[0].p[1] - tris[0].p[0], tris[0].p[2] - tris[0].p[0]));
        const V3 e1 = normalized(std::fabs(n.y) < 0.9f ? cross(n, V3{0, 1, 0}) : cross(n, V3{1, 0, 0})), e2 = cross(n, e1);
        auto flat = [&](const Tri& t, int i) { return std::pair<float, float>{dot(t.p[i], e1), dot(t.p[i], e2)}; };
        // Separating axes of two triangles in the plane: the normals of their six edges.
        auto overlap = [&](const Tri& a, const Tri& b) {
            std::pair<float, float> pa[3], pb[3];
            for (int i = 0; i < 3; ++i) pa[i] = flat(a, i), pb[i] = flat(b, i);
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < 3; ++i) {
                    const auto* q = side ? pb : pa;
                    const float ax = -(q[(i + 1) % 3].second - q[i].second), ay = q[(i + 1) % 3].first - q[i].first;
                    const float len = std::hypot(ax, ay);
                    if (len <= 0) return false;
                    float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
                    for (int k = 0; k < 3; ++k) {
                        const float va = (pa[k].first * ax + pa[k].second * ay) / len, vb = (pb[k].first * ax + pb[k].second * ay) / len;
                        amin = std::min(amin, va), amax = std::max(amax, va), bmin = std::min(bmin, vb), bmax = std::max(bmax, vb);
                    }
                    if (std::min(amax, bmax) - std::max(amin, bmin) < 5) return false;  // apart, or sharing an edge
                }
            return true;
        };
        for (size_t i = 0; i < tris.size(); ++i)
            for (size_t j = i + 1; j < tris.size(); ++j)
                if (overlap(tris[i], tris[j])) {
                    if (!found) {
                        const V3 p = tris[i].p[0];
                        example = "near (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ", " + std::to_string(int(p.z)) + ")";
                    }
                    ++found;
                }
    }
    return found;
}

TEST(SceneryClearance, EveryCoursesSceneryStandsClearWithStandsOfSeparateFaces) {
    for (int course = 1; course <= 14; ++course) {
        SCOPED_TRACE("course " + std::to_string(course));
        const CourseLayout& c = layoutOf(course);
        std::vector<NamedImage> textures;
        const Model track = courseTrackModel(c, textures);
        EXPECT_EQ(sceneryClearance(c, track), "");
        const Theme theme = c.desc->theme;
        if (theme == Theme::Circuit || theme == Theme::Oval) {
            const int crowd = track.findMaterial("crowd");
            size_t faces = 0;
            for (const Part& p : track.parts)
                for (const Prim& pr : p.prims)
                    if (pr.material == crowd) faces += pr.idx.size() / 3;
            EXPECT_GE(faces, 24u) << "at least two stands with their crowd";
            std::string where;
            EXPECT_EQ(coplanarOverlaps(track, {"crowd", "stand", "wallc", "steel"}, where), 0) << where;
        }
    }
}

TEST(SceneryClearance, OverlapCheckFindsFacesLyingTwice) {
    // The old stands were boxes like these: the second one's faces meet the first one's.
    struct Pair {
        const char* what;
        V3 lo, hi;  // the second box; the first is (0, 0, 0) to (500, 300, 4000)
        bool overlaps;
    };
    const Pair pairs[] = {
        {"a box around the first, on the same floor and ends", {0, 0, 0}, {1000, 600, 4000}, true},
        {"a box beside the first, touching it along a face", {500, 0, 0}, {1000, 600, 4000}, true},
        {"a box standing on the first's corner edge only", {500, 300, 0}, {1000, 600, 4000}, false},
        {"a box a little apart", {510, 0, 0}, {1000, 600, 4000}, false},
    };
    for (const Pair& k : pairs) {
        SCOPED_TRACE(k.what);
        Model m;
        Material mat;
        mat.name = "stand";
        Pen p(m.prim("scenery", m.material(mat)));
        p.box({0, 0, 0}, {500, 300, 4000});
        p.box(k.lo, k.hi);
        std::string where;
        EXPECT_EQ(coplanarOverlaps(m, {"stand"}, where) > 0, k.overlaps) << where;
    }
}

}  // namespace
