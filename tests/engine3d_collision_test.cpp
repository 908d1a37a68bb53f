// Ground and wall queries on small .mqo fixtures, reading .mqo documents, and pushing bodies
// apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine3d_fixtures.h"

namespace {

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        dir = freshTempDir("engine3d_collision");
        ASSERT_TRUE(writeFile(dir + "/road.mqo", rampMqo()));
        ASSERT_TRUE(writeFile(dir + "/wall.mqo", wallMqo()));
        // Scale 2: the flat runs to z 1000 and the ramp climbs to y 500 at z 2000.
        ASSERT_EQ(E3DLoadMQOFileAsGround((dir + "/road.mqo").c_str(), 2.0f, 0, 0, &road), 0);
        ASSERT_EQ(E3DLoadMQOFileAsMovableArea((dir + "/wall.mqo").c_str(), 1.0f, &wall), 0);
    }
    void TearDown() override { stopEngine(); }
    std::string dir;
    int road = 0, wall = 0;
};

TEST_F(CollisionTest, GroundSegmentsFindHeightAndNormal) {
    const float ny = 1 / std::sqrt(1.25f), nz = -0.5f / std::sqrt(1.25f);
    struct Case {
        const char* what;
        E3DVec3 from, to;
        int hit;
        E3DVec3 point, normal;
    } cases[] = {
        {"flat from above", {100, 1000, 300}, {100, -1000, 300}, 1, {100, 0, 300}, {0, 1, 0}},
        {"ramp half way up", {-200, 1000, 1500}, {-200, -1000, 1500}, 1, {-200, 250, 1500}, {0, ny, nz}},
        {"ramp top edge", {0, 1000, 1999}, {0, 0, 1999}, 1, {0, 499.5f, 1999}, {0, ny, nz}},
        {"flat from below faces down", {100, -500, 300}, {100, 500, 300}, 1, {100, 0, 300}, {0, -1, 0}},
        {"slanted segment", {0, 100, 100}, {100, -100, 100}, 1, {50, 0, 100}, {0, 1, 0}},
        {"beside the road", {2000, 1000, 300}, {2000, -1000, 300}, 0, {}, {}},
        {"segment stops short", {100, 1000, 300}, {100, 10, 300}, 0, {}, {}},
    };
    for (const auto& c : cases) {
        int hit = -1;
        E3DVec3 p{}, n{};
        ASSERT_EQ(E3DChkConfGroundVec(c.from, c.to, road, 0, 0, -100, &hit, &p, &n), 0) << c.what;
        ASSERT_EQ(hit, c.hit) << c.what;
        if (!hit) continue;
        EXPECT_NEAR(p.x, c.point.x, 0.01f) << c.what;
        EXPECT_NEAR(p.y, c.point.y, 0.01f) << c.what;
        EXPECT_NEAR(p.z, c.point.z, 0.01f) << c.what;
        EXPECT_NEAR(n.x, c.normal.x, 1e-4f) << c.what;
        EXPECT_NEAR(n.y, c.normal.y, 1e-4f) << c.what;
        EXPECT_NEAR(n.z, c.normal.z, 1e-4f) << c.what;
    }
    // The floor height drops hits beneath it; the material of a ground face is its .mqo material.
    int hit = -1;
    E3DVec3 p{}, n{};
    ASSERT_EQ(E3DChkConfGroundVec({100, 1000, 300}, {100, -1000, 300}, road, 0, 0, 10, &hit, &p, &n), 0);
    EXPECT_EQ(hit, 0);
    int ramp = -1;
    E3DGetMaterialNoByName(road, "ramp", &ramp);
    EXPECT_EQ(ramp, 1);
    EXPECT_NE(E3DChkConfGroundVec({0, 1, 0}, {0, -1, 0}, 777, 0, 0, -100, &hit, &p, &n), 0);
}

// A road as a course has it: a long bending ribbon of thin quads far from the origin, which
// leaves most of its bounding box empty. Straight-down rays must find the road wherever it lies
// beneath them and nothing beside it, whatever cells its faces were filed in.
TEST_F(CollisionTest, RaysFindEveryFaceOfABendingRibbonRoad) {
    const int QUADS = 80;
    std::vector<glm::dvec2> left, right;
    std::string doc = "Metasequoia Document\nFormat Text Ver 1.0\nObject \"road\" {\n\tvertex " +
                      std::to_string(2 * (QUADS + 1)) + " {\n";
    glm::dvec2 c(20000, -30000);
    for (int i = 0; i <= QUADS; ++i) {
        const double a = 0.3 + 0.035 * i;
        const glm::dvec2 fw(std::cos(a), std::sin(a)), side(-fw.y, fw.x);
        left.push_back(c + side * 900.0);
        right.push_back(c - side * 900.0);
        char line[160];
        std::snprintf(line, sizeof line, "\t\t%.3f %d %.3f\n\t\t%.3f %d %.3f\n", left.back().x, 10 * i, left.back().y,
                      right.back().x, 10 * i, right.back().y);
        doc += line;
        left.back() = glm::dvec2(float(left.back().x), float(left.back().y));
        right.back() = glm::dvec2(float(right.back().x), float(right.back().y));
        c += fw * 1500.0;
    }
    doc += "\t}\n\tface " + std::to_string(QUADS) + " {\n";
    for (int i = 0; i < QUADS; ++i)
        doc += "\t\t4 V(" + std::to_string(2 * i) + " " + std::to_string(2 * i + 1) + " " + std::to_string(2 * i + 3) +
               " " + std::to_string(2 * i + 2) + ")\n";
    doc += "\t}\n}\nEof\n";
    ASSERT_TRUE(writeFile(dir + "/ribbon.mqo", doc));
    int ribbon = 0;
    ASSERT_EQ(E3DLoadMQOFileAsGround((dir + "/ribbon.mqo").c_str(), 1.0f, 0, 0, &ribbon), 0);

    // The quad under (x, z), found by the side of each of its edges it lies on; -1 for none, -2
    // when the point lies within a unit of an edge, where either answer is right.
    auto quadUnder = [&](glm::dvec2 p) {
        for (int i = 0; i < QUADS; ++i) {
            const glm::dvec2 q[4] = {left[size_t(i)], right[size_t(i)], right[size_t(i) + 1], left[size_t(i) + 1]};
            double nearest = 1e30;
            int above = 0, below = 0;
            for (int e = 0; e < 4; ++e) {
                const glm::dvec2 a = q[e], b = q[(e + 1) % 4];
                const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                const double d = cross / glm::length(b - a);
                nearest = std::min(nearest, std::fabs(d));
                (d > 0 ? above : below) += 1;
            }
            if (nearest < 1) return -2;
            if (above == 4 || below == 4) return i;
        }
        return -1;
    };
    std::mt19937 rng(11);
    // Rays around the road, about half of them on it.
    std::uniform_int_distribution<int> pick(0, QUADS - 1);
    std::uniform_real_distribution<double> offset(-1800, 1800);
    int onRoad = 0;
    for (int k = 0; k < 20000; ++k) {
        const int i = pick(rng);
        const glm::dvec2 p = (left[size_t(i)] + right[size_t(i) + 1]) * 0.5 + glm::dvec2(offset(rng), offset(rng));
        const int quad = quadUnder(p);
        if (quad == -2) continue;
        int hit = -1;
        E3DVec3 point{}, normal{};
        ASSERT_EQ(E3DChkConfGroundVec({float(p.x), 5000, float(p.y)}, {float(p.x), -5000, float(p.y)}, ribbon, 0, 0,
                                      -1e30f, &hit, &point, &normal),
                  0);
        ASSERT_EQ(hit, quad >= 0 ? 1 : 0) << "ray at " << p.x << ", " << p.y;
        if (quad < 0) continue;
        ++onRoad;
        EXPECT_GE(point.y, 10.0f * quad - 0.01f);
        EXPECT_LE(point.y, 10.0f * (quad + 1) + 0.01f);
    }
    EXPECT_GT(onRoad, 5000);
    EXPECT_EQ(E3DDestroyHandlerSet(ribbon), 0);
}

TEST_F(CollisionTest, WallStopsAtTheDistanceAndSlides) {
    struct Case {
        const char* what;
        E3DVec3 from, to;
        int hit;
        E3DVec3 expected;
    } cases[] = {
        {"straight at the wall", {-500, 50, 0}, {500, 50, 0}, 1, {-100, 50, 0}},
        {"slides along it", {-500, 50, 0}, {500, 50, 400}, 1, {-100, 50, 400}},
        {"parallel, far enough", {-300, 50, 0}, {-300, 60, 800}, 0, {-300, 60, 800}},
        {"stops short of it", {-500, 50, 0}, {-200, 50, 0}, 0, {-200, 50, 0}},
        {"from the other side", {400, 50, 0}, {-400, 50, -200}, 1, {100, 50, -200}},
        {"starts too close: pushed out", {-50, 50, 0}, {-50, 50, 10}, 1, {-100, 50, 10}},
        {"passes over the top", {-500, 1000, 0}, {500, 1000, 0}, 0, {500, 1000, 0}},
        {"passes beyond its end", {-500, 50, 1500}, {500, 50, 1500}, 0, {500, 50, 1500}},
    };
    for (const auto& c : cases) {
        int hit = -1;
        E3DVec3 adj{};
        ASSERT_EQ(E3DChkConfWallVec(c.from, c.to, wall, 100, &hit, &adj), 0) << c.what;
        EXPECT_EQ(hit, c.hit) << c.what;
        EXPECT_NEAR(adj.x, c.expected.x, 0.05f) << c.what;
        EXPECT_NEAR(adj.y, c.expected.y, 0.05f) << c.what;
        EXPECT_NEAR(adj.z, c.expected.z, 0.05f) << c.what;
    }
}

TEST_F(CollisionTest, FastSegmentsNeverPassTheWall) {
    // Random steps from the left of the wall to far right of it, many much longer than the
    // distance, at every angle; the answer must stay on the left at the kept distance.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> startX(-400, -100.5f), z(-900, 900), endX(1, 100000), endZ(-3000, 3000);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        E3DVec3 from{startX(rng), 50, z(rng)}, to{endX(rng), 50, endZ(rng)};
        int hit = 0;
        E3DVec3 adj{};
        ASSERT_EQ(E3DChkConfWallVec(from, to, wall, 100, &hit, &adj), 0);
        hits += hit;
        // The wall ends at z = +-1000; a slide may carry the body round its end, never through.
        if (std::fabs(adj.z) < 1000) {
            EXPECT_LE(adj.x, -99.9f) << "from " << from.x << "," << from.z << " to " << to.x << "," << to.z;
        }
        // Continuing from the answer keeps it there (no tunnelling on the next frame).
        E3DVec3 again{};
        ASSERT_EQ(E3DChkConfWallVec(adj, {adj.x + 5000, 50, adj.z}, wall, 100, &hit, &again), 0);
        if (std::fabs(again.z) < 1000) {
            EXPECT_LE(again.x, -99.9f);
        }
    }
    EXPECT_GT(hits, 1000);
}

// A body pressed against a wall frame after frame, each frame starting where the last one left
// it, as a car does. Far from the origin a float's step is near 0.01, so a body left at the
// distance starts the next query a little inside or outside it; it must neither slip through
// the wall nor stick to it when it turns away.
TEST_F(CollisionTest, BodyPressedAgainstAFarWallStaysInFront) {
    struct Place {
        const char* what;
        double x, z, dx, dz;  // one end of the wall and its direction
    } places[] = {
        {"slanted wall near x 66000", 66369.8, 28127.92, 480.4, 1761.42},
        {"wall near x 110000", 110000.0, -52000.0, 1.0, 0.3},
        {"wall near x -110000", -110000.0, 61000.0, 0.2, -1.0},
        {"wall near the origin", 500.0, 500.0, 0.0, 1.0},
    };
    const double LENGTH = 30000, RADIUS = 100;
    for (const auto& pl : places) {
        const double len = std::hypot(pl.dx, pl.dz), ux = pl.dx / len, uz = pl.dz / len;
        const double bx = pl.x + ux * LENGTH, bz = pl.z + uz * LENGTH;
        char doc[512];
        std::snprintf(doc, sizeof doc,
                      "Metasequoia Document\nFormat Text Ver 1.0\nObject \"wall\" {\n\tvertex 4 {\n"
                      "\t\t%.3f 0 %.3f\n\t\t%.3f 0 %.3f\n\t\t%.3f 1300 %.3f\n\t\t%.3f 1300 %.3f\n\t}\n"
                      "\tface 1 {\n\t\t4 V(0 1 2 3)\n\t}\n}\nEof\n",
                      pl.x, pl.z, bx, bz, bx, bz, pl.x, pl.z);
        const std::string path = dir + "/far_wall.mqo";
        ASSERT_TRUE(writeFile(path, doc));
        int area = 0;
        ASSERT_EQ(E3DLoadMQOFileAsMovableArea(path.c_str(), 1.0f, &area), 0) << pl.what;
        // Signed distance from the wall's line, positive on the side the body starts on.
        const double nx = -uz, nz = ux;
        auto side = [&](E3DVec3 v) { return (double(v.x) - pl.x) * nx + (double(v.z) - pl.z) * nz; };
        for (double angle : {3.0, 20.0, 60.0, 89.0})
            for (double speed : {30.0, 150.0}) {
                const double a = angle * M_PI / 180;
                const float vx = float((ux * std::cos(a) - nx * std::sin(a)) * speed);
                const float vz = float((uz * std::cos(a) - nz * std::sin(a)) * speed);
                E3DVec3 at{float(pl.x + ux * 1000 + nx * 120), 400, float(pl.z + uz * 1000 + nz * 120)};
                double closest = 1e30;
                int contacts = 0;
                for (int frame = 0; frame < 150; ++frame) {
                    int hit = 0;
                    E3DVec3 adj{};
                    ASSERT_EQ(E3DChkConfWallVec(at, {at.x + vx, 400, at.z + vz}, area, RADIUS, &hit, &adj), 0);
                    contacts += hit;
                    closest = std::min(closest, side(adj));
                    at = adj;
                }
                EXPECT_GT(contacts, 100) << pl.what << " angle " << angle << " speed " << speed;
                EXPECT_GE(closest, RADIUS - 0.5) << pl.what << " angle " << angle << " speed " << speed;
                // Turning straight away from the wall it rests against is no contact.
                int hit = -1;
                E3DVec3 adj{};
                const E3DVec3 away{at.x + float(nx * speed), 400, at.z + float(nz * speed)};
                ASSERT_EQ(E3DChkConfWallVec(at, away, area, RADIUS, &hit, &adj), 0);
                EXPECT_EQ(hit, 0) << pl.what << " angle " << angle << " speed " << speed;
                EXPECT_EQ(adj.x, away.x);
                EXPECT_EQ(adj.z, away.z);
            }
        EXPECT_EQ(E3DDestroyHandlerSet(area), 0);
    }
}

TEST_F(CollisionTest, UnreadableDocumentsAreRefused) {
    const std::string good = wallMqo();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no header", good.substr(good.find('\n') + 1)},
        {"vertex count too high", replaced("vertex 4", "vertex 5")},
        {"vertex count too low", replaced("vertex 4", "vertex 3")},
        {"face vertex out of range", replaced("V(0 1 2 3)", "V(0 1 2 9)")},
        {"material out of range", replaced("M(0)", "M(3)")},
        {"number that does not parse", replaced("0 300 1000", "0 abc 1000")},
        {"object never closes", good.substr(0, good.rfind('}'))},
        {"face line missing its V", replaced("4 V(0 1 2 3) M(0)", "4 M(0)")},
    };
    int before = 0, after = 0;
    E3DGetLiveObjectCount(&before);
    for (const auto& c : cases) {
        const std::string path = dir + "/bad.mqo";
        ASSERT_TRUE(writeFile(path, c.text));
        int h = 0;
        EXPECT_NE(E3DLoadMQOFileAsGround(path.c_str(), 1, 0, 0, &h), 0) << c.what;
        EXPECT_NE(E3DLoadMQOFileAsMovableArea(path.c_str(), 1, &h), 0) << c.what;
    }
    E3DGetLiveObjectCount(&after);
    EXPECT_EQ(after, before);
    int h = 0;
    EXPECT_NE(E3DLoadMQOFileAsGround((dir + "/none.mqo").c_str(), 1, 0, 0, &h), 0);
    EXPECT_NE(E3DChkConfWallVec({0, 0, 0}, {1, 0, 0}, road, 100, &h, nullptr), 0);
}

// A vertex that the load scale carries past the float range refuses the document; one spread over
// nearly the whole range still loads and answers queries, near it and far from it.
TEST_F(CollisionTest, DocumentsAtTheEdgeOfTheFloatRange) {
    auto triangle = [](const char* a, const char* b, const char* c) {
        return std::string("Metasequoia Document\nFormat Text Ver 1.0\nObject \"o\" {\n\tvertex 3 {\n\t\t") + a +
               "\n\t\t" + b + "\n\t\t" + c + "\n\t}\n\tface 1 {\n\t\t3 V(0 1 2)\n\t}\n}\nEof\n";
    };
    int before = 0, after = 0, h = 0;
    E3DGetLiveObjectCount(&before);
    const std::string far = dir + "/far.mqo";
    ASSERT_TRUE(writeFile(far, triangle("1e37 0 0", "0 0 1", "1 0 0")));
    EXPECT_NE(E3DLoadMQOFileAsGround(far.c_str(), 200, 0, 0, &h), 0);
    EXPECT_NE(E3DLoadMQOFileAsMovableArea(far.c_str(), 200, &h), 0);
    const std::string wide = dir + "/wide.mqo";
    ASSERT_TRUE(writeFile(wide, triangle("3e38 -1 0", "-3e38 1 1", "1 0 -3e38")));
    int area = 0, ground = 0;
    ASSERT_EQ(E3DLoadMQOFileAsMovableArea(wide.c_str(), 1, &area), 0);
    ASSERT_EQ(E3DLoadMQOFileAsGround(wide.c_str(), 1, 0, 0, &ground), 0);
    const E3DVec3 moves[][2] = {{{0, 0, 0}, {5, 0, 5}}, {{1e30f, 0, -1e30f}, {-1e30f, 0, 1e30f}}};
    for (const auto& m : moves) {
        int hit = 0;
        E3DVec3 adjusted{}, point{}, normal{};
        EXPECT_EQ(E3DChkConfWallVec(m[0], m[1], area, 1.0f, &hit, &adjusted), 0);
        EXPECT_TRUE(std::isfinite(adjusted.x) && std::isfinite(adjusted.z));
        EXPECT_EQ(E3DChkConfGroundVec(m[0], m[1], ground, 0, 0, -100, &hit, &point, &normal), 0);
    }
    // A face so large that its cross product's squared length overflows still answers with its
    // unit normal (it came back as zero), flat or tilted.
    const struct {
        const char* a;
        const char* b;
        const char* c;
        E3DVec3 up;
    } huge[] = {
        {"-1e10 0 -1e10", "0 0 1e10", "1e10 0 -1e10", {0, 1, 0}},
        {"-1e10 -1e10 -1e10", "0 0 1e10", "1e10 1e10 -1e10", {-0.7071068f, 0.7071068f, 0}},
    };
    for (const auto& f : huge) {
        const std::string big = dir + "/huge.mqo";
        ASSERT_TRUE(writeFile(big, triangle(f.a, f.b, f.c)));
        int g = 0, hit = 0;
        E3DVec3 point{}, normal{};
        ASSERT_EQ(E3DLoadMQOFileAsGround(big.c_str(), 1, 0, 0, &g), 0) << f.b;
        ASSERT_EQ(E3DChkConfGroundVec({0, 1000, 0}, {0, -1000, 0}, g, 0, 0, -100, &hit, &point, &normal), 0);
        ASSERT_EQ(hit, 1) << f.a;
        EXPECT_NEAR(normal.x, f.up.x, 1e-4f) << f.a;
        EXPECT_NEAR(normal.y, f.up.y, 1e-4f) << f.a;
        EXPECT_NEAR(normal.z, f.up.z, 1e-4f) << f.a;
        EXPECT_EQ(E3DDestroyHandlerSet(g), 0);
    }
    EXPECT_EQ(E3DDestroyHandlerSet(area), 0);
    EXPECT_EQ(E3DDestroyHandlerSet(ground), 0);
    E3DGetLiveObjectCount(&after);
    EXPECT_EQ(after, before);
}

TEST_F(CollisionTest, SeparateFromPushesBodiesApartToTheDistance) {
    int a = 0, b = 0;
    ASSERT_EQ(E3DSigLoad(writeBoxSig(dir).c_str(), 0, 100.0f, &a), 0);
    ASSERT_EQ(E3DSigLoad(writeBoxSig(dir).c_str(), 0, 100.0f, &b), 0);
    // The box is 200 wide and about 210 long (the lamp sticks out behind). Beyond the end of the
    // fixture's wall, which the pushes are swept against.
    E3DSetPos(a, {0, 0, 3000});
    E3DSetPos(b, {150, 30, 3020});
    int moved = 0;
    ASSERT_EQ(E3DSeparateFrom(a, b, 70, &moved), 0);
    EXPECT_EQ(moved, 1);
    E3DVec3 pa{}, pb{};
    E3DGetPos(a, &pa);
    E3DGetPos(b, &pb);
    EXPECT_NEAR(pb.x - pa.x, 178, 0.01f);  // across their forward axes: 14 each at most in one call
    for (int k = 0; k < 10; ++k) ASSERT_EQ(E3DSeparateFrom(a, b, 70, &moved), 0);
    EXPECT_EQ(moved, 0);
    E3DGetPos(a, &pa);
    E3DGetPos(b, &pb);
    EXPECT_NEAR(pb.x - pa.x, 270, 0.01f);  // gap 70 between the footprints
    EXPECT_NEAR(pa.x + pb.x, 150, 0.01f);  // half each
    EXPECT_FLOAT_EQ(pa.z, 3000);
    EXPECT_FLOAT_EQ(pb.z, 3020);
    EXPECT_FLOAT_EQ(pb.y, 30);
    // Far enough apart: nothing moves.
    ASSERT_EQ(E3DSeparateFrom(a, b, 70, &moved), 0);
    EXPECT_EQ(moved, 0);
    // A turned body: its footprint turns with it.
    E3DSetPos(b, {0, 0, 3150});
    E3DRotateY(b, 90);
    ASSERT_EQ(E3DSeparateFrom(a, b, 10, &moved), 0);
    EXPECT_EQ(moved, 1);
    // At most 5 each a call with a distance of 10: the next calls finish the job.
    for (int k = 0; k < 20 && moved; ++k) ASSERT_EQ(E3DSeparateFrom(a, b, 10, &moved), 0);
    E3DGetPos(a, &pa);
    E3DGetPos(b, &pb);
    EXPECT_GT(pb.z - pa.z, 200 + 10 - 0.01f);
    EXPECT_NE(E3DSeparateFrom(a, a, 70, &moved), 0);
}

TEST_F(CollisionTest, SeparateFromNeverPushesABodyThroughAWall) {
    int a = 0, b = 0;
    ASSERT_EQ(E3DSigLoad(writeBoxSig(dir).c_str(), 0, 100.0f, &a), 0);
    ASSERT_EQ(E3DSigLoad(writeBoxSig(dir).c_str(), 0, 100.0f, &b), 0);
    // The wall stands at x 0 from z -1000 to 1000; the boxes face +z. With a distance of 70 a
    // body moves at most 14 across its forward axis and 35 along it in one call. a, swept as a
    // circle of 100 (half its 200 width), goes as far as 100 from the wall, or nowhere when it
    // is already nearer, and b takes the rest.
    struct Case {
        const char* what;
        E3DVec3 a, b;
        int calls;
        E3DVec3 aAfter, bAfter;
    } cases[] = {
        {"a stops 100 short of the wall, b takes the rest", {-110, 50, 0}, {-300, 50, 0}, 1, {-100, 50, 0}, {-314, 50, 0}},
        {"a already nearer: held, b goes 14", {-50, 50, 0}, {-200, 50, 0}, 1, {-50, 50, 0}, {-214, 50, 0}},
        {"the gap still short is made up by the next calls", {-50, 50, 0}, {-200, 50, 0}, 20, {-50, 50, 0}, {-320, 50, 0}},
        {"deep overlap across: 14 each a call", {-1200, 50, 0}, {-1190, 50, 0}, 1, {-1214, 50, 0}, {-1176, 50, 0}},
        {"deep overlap along: 35 each a call", {-1200, 50, 0}, {-1200, 50, 100}, 1, {-1200, 50, -35}, {-1200, 50, 135}},
    };
    for (const auto& c : cases) {
        E3DSetPos(a, c.a);
        E3DSetPos(b, c.b);
        for (int k = 0; k < c.calls; ++k) ASSERT_EQ(E3DSeparateFrom(a, b, 70), 0) << c.what;
        E3DVec3 pa{}, pb{};
        E3DGetPos(a, &pa);
        E3DGetPos(b, &pb);
        EXPECT_NEAR(pa.x, c.aAfter.x, 0.05f) << c.what;
        EXPECT_NEAR(pa.z, c.aAfter.z, 0.05f) << c.what;
        EXPECT_NEAR(pb.x, c.bAfter.x, 0.05f) << c.what;
        EXPECT_NEAR(pb.z, c.bAfter.z, 0.05f) << c.what;
    }
    // Whatever the overlap and the side, repeated pushes never carry either body across.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> off(-260.0f, 260.0f), along(-600.0f, 600.0f);
    for (int k = 0; k < 300; ++k) {
        const float ax = off(rng), bx = off(rng), z = along(rng);
        E3DSetPos(a, {ax, 50, z});
        E3DSetPos(b, {bx, 50, z + off(rng) * 0.5f});
        for (int call = 0; call < 4; ++call) E3DSeparateFrom(a, b, 70);
        E3DVec3 pa{}, pb{};
        E3DGetPos(a, &pa);
        E3DGetPos(b, &pb);
        EXPECT_EQ(pa.x < 0, ax < 0) << ax << " -> " << pa.x;
        EXPECT_EQ(pb.x < 0, bx < 0) << bx << " -> " << pb.x;
    }
}

}  // namespace
