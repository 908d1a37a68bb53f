// The built courses, read the way the race reads them: the course files through loadCourseData,
// the road and walls through the engine's ground and wall queries. A course passes when every
// place a car is put or sent (grid slots, checkpoints, line points, pit line) stands on the road,
// the lines and the checkpoint chain run round the lap in order without crossing a wall, the
// start and pit areas sit where the lap counting and the pit stop need them, and the map dots
// land on the map's road.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race_org/course_files.h"
#include "support/test_support.h"

namespace {

const std::string DATA = std::string(ZK_BUILD_DIR) + "/data/";

bool courseBuilt(int course) {
    FILE* f = std::fopen((DATA + "model/course/" + std::to_string(course) + "/lset.tdf").c_str(), "r");
    if (f) std::fclose(f);
    return f != nullptr;
}

struct Pt {
    float x, y, z;
};
float flatDistance(Pt a, Pt b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct CourseFixture {
    int road = 0, walls = 0;
    std::vector<Pt> checkpoints, ai, pit;
    std::vector<int> aiCue;
    unsigned char* map = nullptr;
    int mapW = 0, mapH = 0;

    bool load(int course) {
        std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", DATA.c_str());
        if (loadCourseData(course) != 1) return false;
        const std::string dir = DATA + "model/course/" + std::to_string(course) + "/";
        if (E3DLoadMQOFileAsGround((dir + "road.mqo").c_str(), 200, 0, 0, &road) != 0) return false;
        if (E3DLoadMQOFileAsMovableArea((dir + "wall.mqo").c_str(), 200, &walls) != 0) return false;
        const CourseData& d = courseData;
        for (int i = 0; i <= d.courseLineLast; ++i) checkpoints.push_back({d.courseLine.x[i], d.courseLine.y[i], d.courseLine.z[i]});
        for (int i = 0; i <= d.aiLineLast; ++i) {
            ai.push_back({d.aiLine.x[i], d.aiLine.y[i], d.aiLine.z[i]});
            aiCue.push_back(int(d.aiLine.cue[i]));
        }
        for (int i = 0; i <= d.pitAiLineLast; ++i) pit.push_back({d.pitAiLine.x[i], d.pitAiLine.y[i], d.pitAiLine.z[i]});
        int ch = 0;
        map = stbi_load((dir + "map.png").c_str(), &mapW, &mapH, &ch, 4);
        return map != nullptr;
    }
    ~CourseFixture() {
        if (road) E3DDestroyHandlerSet(road);
        if (walls) E3DDestroyHandlerSet(walls);
        if (map) stbi_image_free(map);
    }

    // Height of the road under (x, z), searched from well above to well below y.
    bool onRoad(Pt p, float* groundY = nullptr) const {
        int hit = 0;
        E3DVec3 point{}, normal{};
        E3DChkConfGroundVec({p.x, p.y + 3000, p.z}, {p.x, p.y - 3000, p.z}, road, 0, 1, -100, &hit, &point, &normal);
        if (hit && groundY) *groundY = point.y;
        return hit == 1 && normal.y > 0.9f;
    }
    // A car body moving from a to b at its ride height meets a wall.
    bool wallBetween(Pt a, Pt b) const {
        float ya = a.y, yb = b.y;
        onRoad(a, &ya);
        onRoad(b, &yb);
        int hit = 0;
        E3DVec3 adjusted{};
        E3DChkConfWallVec({a.x, ya + 98.74f, a.z}, {b.x, yb + 98.74f, b.z}, walls, 100, &hit, &adjusted);
        return hit == 1;
    }
    bool mapShowsRoad(float x, float z) const {
        const CourseDisplay& m = courseData.display;
        // Image pixel of a world point: the HUD puts the picture's corner at screen origin -
        // image origin and the dot at screen origin + (-scale x, scale z).
        const int px = int(std::floor(m.mapImageOrigin[0] - m.mapScale * x));
        const int py = int(std::floor(m.mapImageOrigin[1] + m.mapScale * z));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int u = px + dx, v = py + dy;
                if (u < 0 || v < 0 || u >= mapW || v >= mapH) continue;
                const unsigned char* q = map + (size_t(v) * size_t(mapW) + size_t(u)) * 4;
                if (q[3] > 128 && q[0] > 150) return true;  // the light road band
            }
        return false;
    }
};

bool insideStart(float x, float z) { return insideCourseArea(courseData.startArea, x, z) == 1; }
bool insidePit(float x, float z) { return insideCourseArea(courseData.pitArea, x, z) == 1; }

// Follows a line (its points in order from `from`, wrapping, `count` steps) in steps of 100 units
// and runs the race's checkpoint rule on the way: the next checkpoint is taken within 5500.
struct Walk {
    int checkpoint = 0, wraps = 0, lapsCounted = 0;
    bool armed = false, wasInStart = false, visitedPit = false, outOfOrder = false;
    void step(Pt p, const std::vector<Pt>& cps) {
        if (flatDistance(p, cps[size_t(checkpoint)]) < 5500) {
            checkpoint++;
            if (checkpoint == int(cps.size())) checkpoint = 0, wraps++, armed = true;
        }
        // A later checkpoint far closer than the current one means the line skipped ahead.
        for (size_t k = 0; k < cps.size(); ++k) {
            const size_t ahead = (k + cps.size() - size_t(checkpoint)) % cps.size();
            if (ahead >= 2 && ahead <= cps.size() / 2 && flatDistance(p, cps[k]) < 1500) outOfOrder = true;
        }
        const bool in = insideStart(p.x, p.z);
        if (in && !wasInStart && armed) lapsCounted++, armed = false;
        wasInStart = in;
        if (insidePit(p.x, p.z)) visitedPit = true;
    }
};

void walkLine(const std::vector<Pt>& line, size_t from, size_t steps, const std::vector<Pt>& cps, Walk& w) {
    for (size_t k = 0; k < steps; ++k) {
        const Pt a = line[(from + k) % line.size()], b = line[(from + k + 1) % line.size()];
        const int n = std::max(1, int(flatDistance(a, b) / 100));
        for (int i = 0; i < n; ++i) {
            const float t = float(i) / float(n);
            w.step({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}, cps);
        }
    }
}

class BuiltCourse : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(courseBuilt(GetParam())) << "course " << GetParam() << " not built";
        startHeadlessEngine();
        ASSERT_TRUE(c.load(GetParam())) << "course " << GetParam() << " does not load";
    }
    void TearDown() override { stopEngine(); }
    CourseFixture c;
};

TEST_P(BuiltCourse, GridSlotsStandOnTheRoadBehindTheStartArea) {
    const CoursePoint o = courseData.gridOrigin;
    for (int layout = 0; layout < 2; ++layout)
        for (int h = 0; h < 12; ++h) {
            // Class races (y + 250) and the Grand Prix (y + 700) lay the same slots out.
            const Pt slot{o.x + (h % 2 == 0 ? GRID_LATERAL : -GRID_LATERAL), o.y + (layout ? 700.0f : 250.0f),
                          o.z + 200 + GRID_SPACING * float(h)};
            // The whole car, 300 x 500, stands on the road, clear of the walls.
            for (float dx : {-150.0f, 150.0f})
                for (float dz : {-250.0f, 250.0f}) EXPECT_TRUE(c.onRoad({slot.x + dx, slot.y, slot.z + dz})) << "slot " << h;
            EXPECT_FALSE(c.wallBetween({o.x, o.y, slot.z}, slot)) << "slot " << h << " behind a wall";
            float y = 0;
            ASSERT_TRUE(c.onRoad(slot, &y));
            EXPECT_LT(y, slot.y - 100) << "a car is put above the road, never under it";
            EXPECT_LT(slot.z + 250, courseData.startArea[0].z) << "slot " << h << " is not behind the line";
            EXPECT_FALSE(insidePit(slot.x, slot.z)) << "slot " << h << " in the pit area";
        }
}

TEST_P(BuiltCourse, StartAreaSpansTheRoadAcrossTheLine) {
    const CoursePoint* s = courseData.startArea;
    const float zMid = (s[0].z + s[3].z) / 2;
    // Deep enough that the fastest car (about 250 units a frame) is inside on some frame.
    EXPECT_GE(s[3].z - s[0].z, 300.0f);
    // Every point of the road across the line, between its walls, counts as inside.
    const Pt centre{courseData.gridOrigin.x, courseData.gridOrigin.y, zMid};
    ASSERT_TRUE(c.onRoad(centre));
    for (float dx = -6000; dx <= 6000; dx += 100) {
        const Pt p{centre.x + dx, centre.y, zMid};
        if (!c.onRoad(p) || c.wallBetween(centre, p)) continue;
        EXPECT_TRUE(insideStart(p.x, p.z)) << "road at x offset " << dx << " outside the start area";
    }
}

TEST_P(BuiltCourse, PointsStandOnTheRoad) {
    for (size_t i = 0; i < c.checkpoints.size(); ++i) EXPECT_TRUE(c.onRoad(c.checkpoints[i])) << "checkpoint " << i;
    for (size_t i = 0; i < c.ai.size(); ++i) {
        EXPECT_TRUE(c.onRoad(c.ai[i])) << "line point " << i;
        // Cars aim 130 to either side of the point by their place.
        EXPECT_TRUE(c.onRoad({c.ai[i].x - 130, c.ai[i].y, c.ai[i].z - 130})) << "line point " << i;
        EXPECT_TRUE(c.onRoad({c.ai[i].x + 130, c.ai[i].y, c.ai[i].z + 130})) << "line point " << i;
    }
    for (size_t i = 0; i < c.pit.size(); ++i) EXPECT_TRUE(c.onRoad(c.pit[i])) << "pit line point " << i;
    if (GetParam() != 11 && GetParam() != 12)
        for (int k = 0; k < 4; ++k) {
            const CoursePoint p = courseData.pitArea[k];
            EXPECT_TRUE(c.onRoad({p.x, p.y, p.z})) << "pit area corner " << k;
        }
    for (int i = 0; i <= courseData.replayCameraLast; ++i) {
        const Pt cam{courseData.replayCameras.x[i], courseData.replayCameras.y[i], courseData.replayCameras.z[i]};
        // Beside the course: not on the drivable road, but near it.
        float nearest = 1e30f;
        for (const Pt& p : c.ai) nearest = std::min(nearest, flatDistance(p, cam));
        EXPECT_LT(nearest, 8000.0f) << "replay camera " << i << " far from the course";
        EXPECT_GT(nearest, 1500.0f) << "replay camera " << i << " on the racing line";
    }
}

TEST_P(BuiltCourse, LinesRunRoundTheLapInOrderWithoutCrossingWalls) {
    ASSERT_GE(c.ai.size(), 12u);
    ASSERT_LE(c.ai.size(), 101u);
    ASSERT_EQ(c.pit.size(), c.ai.size()) << "both lines share the computer drivers' point index";
    // Consecutive points: far enough apart that each is taken on its own, close enough to aim at.
    for (size_t i = 0; i < c.ai.size(); ++i) {
        const Pt a = c.ai[i], b = c.ai[(i + 1) % c.ai.size()];
        const float d = flatDistance(a, b);
        EXPECT_GT(d, 1000.0f) << "line points " << i << ", " << i + 1;
        EXPECT_LT(d, 6000.0f) << "line points " << i << ", " << i + 1;
        EXPECT_FALSE(c.wallBetween(a, b)) << "wall between line points " << i << " and " << i + 1;
        const Pt p = c.pit[i], q = c.pit[(i + 1) % c.pit.size()];
        EXPECT_FALSE(c.wallBetween(p, q)) << "wall between pit line points " << i << " and " << i + 1;
        EXPECT_GE(c.aiCue[i], 0);
        EXPECT_LE(c.aiCue[i], 4);
    }
    // Every car on the grid aims at the first point, ahead of the leader by more than the reach.
    const Pt leader{courseData.gridOrigin.x + GRID_LATERAL, courseData.gridOrigin.y, courseData.gridOrigin.z + 200};
    EXPECT_GT(flatDistance(leader, c.ai[0]), 3400.0f);
    // From the grid round the main line twice: every checkpoint in order, two laps counted.
    {
        Walk w;
        std::vector<Pt> start{leader, c.ai[0]};
        walkLine(start, 0, 1, c.checkpoints, w);
        walkLine(c.ai, 0, 2 * c.ai.size(), c.checkpoints, w);
        EXPECT_EQ(w.wraps, 2) << "checkpoints missed along the line";
        EXPECT_EQ(w.lapsCounted, 2);
        EXPECT_FALSE(w.outOfOrder);
        EXPECT_FALSE(w.visitedPit) << "the racing line runs through the pit area";
    }
    // Into the pit line where a computer car decides (point 6), round to where it leaves it (5):
    // through the pit area, across the line, every checkpoint still in order.
    if (GetParam() != 11 && GetParam() != 12) {
        Walk w;
        w.checkpoint = 0;
        // Start the walk on the main line from the grid to point 6, then the pit line.
        std::vector<Pt> start{leader, c.ai[0]};
        walkLine(start, 0, 1, c.checkpoints, w);
        walkLine(c.ai, 0, 6, c.checkpoints, w);
        walkLine(c.pit, 6, c.pit.size() - 1, c.checkpoints, w);
        walkLine(c.ai, 5, 1, c.checkpoints, w);
        EXPECT_TRUE(w.visitedPit) << "the pit line misses the pit area";
        EXPECT_EQ(w.wraps, 1);
        EXPECT_EQ(w.lapsCounted, 1);
        EXPECT_FALSE(w.outOfOrder);
        for (int i : {5, 6}) EXPECT_FALSE(insidePit(c.pit[size_t(i)].x, c.pit[size_t(i)].z));
    } else {
        EXPECT_FALSE(insideCourseArea(courseData.pitArea, courseData.pitArea[0].x + 1, courseData.pitArea[0].z))
            << "courses without pit stops have no pit area";
    }
}

TEST_P(BuiltCourse, RoadIsWalledInAndClearAcross) {
    // Across the paved road at every line point no wall stands, and beyond the run-off one does.
    for (size_t i = 0; i < c.ai.size(); ++i) {
        const Pt a = c.ai[i], b = c.ai[(i + 1) % c.ai.size()];
        const float dx = b.x - a.x, dz = b.z - a.z, l = std::hypot(dx, dz);
        const float rx = dz / l, rz = -dx / l;  // to the right of the direction of travel
        for (float side : {-1.0f, 1.0f}) {
            const Pt edge{a.x + rx * side * 900, a.y, a.z + rz * side * 900};
            EXPECT_TRUE(c.onRoad(edge)) << "line point " << i;
            EXPECT_FALSE(c.wallBetween(a, edge)) << "wall across the road at line point " << i;
            const Pt far{a.x + rx * side * 12000, a.y, a.z + rz * side * 12000};
            EXPECT_TRUE(c.wallBetween(a, far)) << "no wall beside the road at line point " << i;
        }
    }
}

TEST_P(BuiltCourse, MapDotsLandOnTheMapsRoad) {
    int misses = 0;
    for (size_t i = 0; i < c.ai.size(); ++i) {
        const Pt a = c.ai[i], b = c.ai[(i + 1) % c.ai.size()];
        for (int k = 0; k < 10; ++k) {
            const float t = float(k) / 10;
            misses += !c.mapShowsRoad(a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t);
        }
    }
    EXPECT_EQ(misses, 0);
    // The map fits its corner of the screen.
    const CourseDisplay& m = courseData.display;
    const float left = m.mapScreenOrigin[0] - m.mapImageOrigin[0], top = m.mapScreenOrigin[1] - m.mapImageOrigin[1];
    EXPECT_GE(left, 0.0f);
    EXPECT_LE(left + float(c.mapW), 800.0f);
    EXPECT_GE(top, 300.0f);
    EXPECT_LE(top + float(c.mapH), 600.0f);
}

INSTANTIATE_TEST_SUITE_P(AllCourses, BuiltCourse, ::testing::Range(1, 15));

}  // namespace
