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
    // Far from the origin and turned, the faces' rounded planes can agree while they lie apart:
    // a board and the posts 18 behind it are not faces lying twice; a second board in its place is.
    for (const float gap : {18.0f, 0.0f}) {
        SCOPED_TRACE("a board and a box " + std::to_string(int(gap)) + " behind it, far out");
        Model m;
        Material mat;
        mat.name = "stand";
        Pen p(m.prim("scenery", m.material(mat)));
        const V3 at{70000, 300, -73000};
        const float yaw = 98.7f;
        const V3 back = rightOf(headingDir(yaw));
        p.orientedBox(at, {2, 125, 900}, yaw);
        p.orientedBox(at + back * (gap + 14) + headingDir(yaw) * 300, {12, 200, 12}, yaw);
        std::string where;
        EXPECT_EQ(coplanarOverlaps(m, {}, where) > 0, gap == 0) << where;
    }
}

}  // namespace
