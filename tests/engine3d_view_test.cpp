// Orientation against known directions, look-at, camera projection, view-volume culling,
// picking a face, answers that follow every camera change, and particles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine3d_fixtures.h"

namespace {

constexpr float PI = 3.14159265f;

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        dir = freshTempDir("engine3d_view");
        ASSERT_EQ(E3DSigLoad(writeBoxSig(dir).c_str(), 0, 100.0f, &box), 0);
        ASSERT_EQ(E3DCreateQ(&q), 0);
        ASSERT_EQ(E3DCreateQ(&q2), 0);
        ASSERT_EQ(E3DCreateQ(&q3), 0);
    }
    void TearDown() override { stopEngine(); }
    // Where the box's forward axis points under q: move it 1 forward from the origin.
    E3DVec3 forwardOf(int quat) {
        E3DSetPos(box, {0, 0, 0});
        EXPECT_EQ(E3DSetDirQ2(box, quat), 0);
        E3DPosForward(box, 1.0f);
        E3DVec3 p{};
        E3DGetPos(box, &p);
        return p;
    }
    std::string dir;
    int box = 0, q = 0, q2 = 0, q3 = 0;
};

void expectNear(E3DVec3 a, E3DVec3 b, const char* what, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(ViewTest, LocalRotationsTurnTheForwardAxisAsDocumented) {
    const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;
    struct Step {
        char axis;
        float deg;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        E3DVec3 forward;
    } cases[] = {
        {"Y +90 turns the nose right", {{'Y', 90}}, {1, 0, 0}},
        {"Y -90 gives the left axis", {{'Y', -90}}, {-1, 0, 0}},
        {"X -90 gives the down axis", {{'X', -90}}, {0, -1, 0}},
        {"X +30 raises the nose", {{'X', 30}}, {0, s30, c30}},
        {"Z +30 raises the left side", {{'Z', 30}, {'Y', -90}}, {-c30, s30, 0}},
        {"local axes: Y 90 then X 90 points up", {{'Y', 90}, {'X', 90}}, {0, 1, 0}},
        {"local axes: X 30 then Y 90 points right", {{'X', 30}, {'Y', 90}}, {1, 0, 0}},
        {"Z alone keeps forward", {{'Z', 77}}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(E3DInitQ(q), 0);
        for (const auto& st : c.steps) {
            if (st.axis == 'X') E3DRotateQLocalX(q, st.deg);
            if (st.axis == 'Y') E3DRotateQLocalY(q, st.deg);
            if (st.axis == 'Z') E3DRotateQLocalZ(q, st.deg);
        }
        expectNear(forwardOf(q), c.forward, c.what);
    }
}

TEST_F(ViewTest, ModelTurnsAndCompositionFollowTheSameConventions) {
    // E3DRotateY after E3DRotateInit sets the heading; E3DSetDir is heading, pitch, roll.
    E3DRotateInit(box);
    E3DRotateY(box, 90);
    E3DSetPos(box, {10, 0, 0});
    E3DPosForward(box, 2);
    E3DVec3 p{};
    E3DGetPos(box, &p);
    expectNear(p, {12, 0, 0}, "heading 90");
    E3DSetDir(box, {30, 90, 0});
    E3DGetDirQ2(box, q);
    expectNear(forwardOf(q), {std::sqrt(3.0f) / 2, 0.5f, 0}, "SetDir pitch 30 heading 90");
    // MultQ(r, a, b): b first, in a's frame; the order matters.
    E3DInitQ(q);
    E3DRotateQLocalY(q, 90);
    E3DInitQ(q2);
    E3DRotateQLocalX(q2, 30);
    E3DMultQ(q3, q, q2);
    expectNear(forwardOf(q3), {std::sqrt(3.0f) / 2, 0.5f, 0}, "Y90 * X30");
    E3DMultQ(q3, q2, q);
    expectNear(forwardOf(q3), {1, 0, 0}, "X30 * Y90");
    // Normalising after many small turns keeps a unit rotation.
    E3DInitQ(q);
    for (int i = 0; i < 3600; ++i) E3DRotateQLocalY(q, 0.1f);
    E3DNormalizeQ(q);
    expectNear(forwardOf(q), {0, 0, 1}, "full turn", 2e-3f);
    EXPECT_NE(E3DMultQ(q3, q, 999), 0);
    EXPECT_NE(E3DRotateQLocalX(12345, 1), 0);
}

TEST_F(ViewTest, LookAtAlignsTheUpAxisWithANormal) {
    // Up axis of a body under a quaternion: forward after a local X turn of +90.
    auto upOf = [&](int quat) {
        E3DMultQ(q3, quat, q3);  // q3 holds X(+90) on entry
        return forwardOf(q3);
    };
    const float n[3] = {0.3f, 1.0f, -0.2f};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const E3DVec3 unit{n[0] / len, n[1] / len, n[2] / len};
    ASSERT_EQ(E3DLookAtQ(q, {n[0], n[1], n[2]}, {0, 1, 0}, 3, 0), 0);
    E3DInitQ(q3);
    E3DRotateQLocalX(q3, 90);
    expectNear(upOf(q), unit, "mode 0 jumps to the normal");
    // Shadow: the look-at times a heading keeps the up axis on the normal and forward across it.
    E3DInitQ(q2);
    E3DRotateQLocalY(q2, 45);
    int shadow = 0;
    E3DCreateQ(&shadow);
    E3DMultQ(shadow, q, q2);
    E3DInitQ(q3);
    E3DRotateQLocalX(q3, 90);
    expectNear(upOf(shadow), unit, "look * heading keeps the normal");
    E3DVec3 f = forwardOf(shadow);
    EXPECT_NEAR(f.x * unit.x + f.y * unit.y + f.z * unit.z, 0.0f, 1e-4f);
    // Smoothing: from the identity, each call covers a third of the remaining angle.
    E3DInitQ(q);
    ASSERT_EQ(E3DLookAtQ(q, {1, 1, 0}, {0, 1, 0}, 3, 2), 0);
    E3DInitQ(q3);
    E3DRotateQLocalX(q3, 90);
    E3DVec3 up = upOf(q);
    EXPECT_NEAR(std::acos(up.y) * 180 / PI, 15.0f, 0.05f);
    for (int i = 0; i < 40; ++i) E3DLookAtQ(q, {1, 1, 0}, {0, 1, 0}, 3, 2);
    E3DInitQ(q3);
    E3DRotateQLocalX(q3, 90);
    up = upOf(q);
    EXPECT_NEAR(std::acos(up.y) * 180 / PI, 45.0f, 0.05f);
    EXPECT_NE(E3DLookAtQ(q, {0, 0, 0}, {0, 1, 0}, 1, 0), 0);
}

TEST_F(ViewTest, ScreenPositionsFollowTheCamera) {
    ASSERT_EQ(E3DSetProjection(10, 10000, 60), 0);
    E3DSetCameraPos({0, 0, -1000});
    E3DSetCameraTarget({0, 0, 0}, {0, 1, 0});
    const float k = 1.0f / std::tan(30 * PI / 180);  // cot(fov / 2)
    struct Case {
        E3DVec3 world;
        float x, y;
        int front;
    } cases[] = {
        {{0, 0, 0}, 400, 300, 1},
        {{100, 0, 0}, 400 + 100.0f / 1000 * k / (800.0f / 600) * 400, 300, 1},
        {{0, 100, 0}, 400, 300 - 100.0f / 1000 * k * 300, 1},
        {{-50, -50, 1000}, 400 - 50.0f / 2000 * k / (800.0f / 600) * 400, 300 + 50.0f / 2000 * k * 300, 1},
        {{0, 0, -2000}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        E3DVec2 s{};
        int front = -1;
        ASSERT_EQ(E3DGetScreenPos3FVec(game.swapChain, c.world, &s, &front), 0);
        EXPECT_EQ(front, c.front);
        if (!c.front) continue;
        EXPECT_NEAR(s.x, c.x, 0.01f);
        EXPECT_NEAR(s.y, c.y, 0.01f);
    }
    // Looking straight down after E3DSetCameraDeg(0, 0): +Z is the top of the picture, +X right.
    E3DSetCameraPos({500, 1000, 500});
    E3DSetCameraDeg(0, 0);
    E3DSetCameraTarget({500, 0, 500}, {0, 1, 0});
    E3DVec2 s{}, up{}, right{};
    E3DGetScreenPos3FVec(game.swapChain, {500, 0, 500}, &s);
    E3DGetScreenPos3FVec(game.swapChain, {500, 0, 600}, &up);
    E3DGetScreenPos3FVec(game.swapChain, {600, 0, 500}, &right);
    EXPECT_NEAR(s.x, 400, 0.01f);
    EXPECT_NEAR(s.y, 300, 0.01f);
    EXPECT_LT(up.y, 299);
    EXPECT_NEAR(up.x, 400, 0.01f);
    EXPECT_GT(right.x, 401);
    // Camera moves: forward along the view, shift to the picture's right.
    E3DSetCameraPos({0, 0, 0});
    E3DSetCameraTarget({0, 0, 100}, {0, 1, 0});
    E3DCameraPosForward(50);
    E3DCameraShiftRight(20);
    E3DVec3 cam{};
    E3DGetCameraPos(&cam);
    expectNear(cam, {20, 0, 50}, "camera moves");
}

TEST_F(ViewTest, ViewVolumeDecidesWhatIsDrawn) {
    ASSERT_EQ(E3DSetProjection(10, 5000, 60), 0);
    E3DSetCameraPos({0, 0, -1000});
    E3DSetCameraTarget({0, 0, 0}, {0, 1, 0});
    struct Case {
        const char* what;
        E3DVec3 pos;
        int inView;
    } cases[] = {
        {"ahead", {0, 0, 0}, 1},      {"behind the camera", {0, 0, -1500}, 0}, {"beyond the far plane", {0, 0, 4500}, 0},
        {"far left", {-3000, 0, 0}, 0}, {"partly in at the edge", {-860, 0, 0}, 1}, {"above", {0, 2000, 0}, 0},
    };
    for (const auto& c : cases) {
        E3DSetPos(box, c.pos);
        int inView = -1;
        ASSERT_EQ(E3DChkInView(game.swapChain, box, &inView), 0);
        EXPECT_EQ(inView, c.inView) << c.what;
        int partIn = -1;
        ASSERT_EQ(E3DGetInViewFlag(box, 0, &partIn), 0);
        EXPECT_EQ(partIn, c.inView) << c.what;
        ASSERT_EQ(E3DRender(game.swapChain, box, 0, 1, 0, 0), 0);
        EXPECT_EQ(E3DCurrentFrame().models.back().triangles > 0 ? 1 : 0, c.inView) << c.what;
    }
    EXPECT_NE(E3DChkInView(game.swapChain, 4242, nullptr), 0);
    EXPECT_NE(E3DRender(game.swapChain, 4242, 0, 1, 0, 0), 0);
}

TEST_F(ViewTest, PickingFindsTheFaceUnderAPixelAndItsMaterial) {
    E3DSetProjection(10, 100000, 60);
    E3DSetPos(box, {300, 0, 200});
    // Straight above the box: the ray hits the top face.
    E3DSetCameraPos({300, 1000, 200});
    E3DSetCameraDeg(0, 0);
    E3DSetCameraTarget({300, 0, 200}, {0, 1, 0});
    E3DVec2 s{};
    E3DGetScreenPos3FVec(game.swapChain, {300, 0, 200}, &s);
    int part = -9, face = -9, mat = -1, top = -1;
    E3DVec3 hit{};
    float dist = 0;
    ASSERT_EQ(E3DPickFace(game.swapChain, box, {int(s.x), int(s.y)}, 3000, &part, &face, &hit, &dist), 0);
    ASSERT_EQ(part, 0);
    ASSERT_EQ(E3DGetMaterialNo(box, part, face, &mat), 0);
    E3DGetMaterialNoByName(box, "top", &top);
    EXPECT_EQ(mat, top);
    EXPECT_NEAR(hit.y, 100, 0.5f);
    EXPECT_NEAR(dist, 900, 0.5f);
    // Too short a reach, a pixel beside the box, or the part hidden: no face.
    ASSERT_EQ(E3DPickFace(game.swapChain, box, {int(s.x), int(s.y)}, 800, &part, &face), 0);
    EXPECT_EQ(part, -1);
    EXPECT_EQ(face, -1);
    ASSERT_EQ(E3DPickFace(game.swapChain, box, {10, 10}, 3000, &part, &face), 0);
    EXPECT_EQ(part, -1);
    E3DSetInvisibleFlag(box, 0, 1);
    ASSERT_EQ(E3DPickFace(game.swapChain, box, {int(s.x), int(s.y)}, 3000, &part, &face), 0);
    EXPECT_EQ(part, -1);
    // From the side, through the box's middle: a side face.
    E3DSetInvisibleFlag(box, 0, 0);
    E3DSetCameraPos({300, 0, -800});
    E3DSetCameraTarget({300, 0, 200}, {0, 1, 0});
    ASSERT_EQ(E3DPickFace(game.swapChain, box, {400, 300}, 3000, &part, &face, &hit), 0);
    ASSERT_EQ(part, 0);
    E3DGetMaterialNo(box, part, face, &mat);
    EXPECT_NE(mat, top);
    EXPECT_NEAR(hit.z, 100, 0.5f);
}

// Where a pinhole camera at pos looking at target (up as given) shows a world point on the
// 800 x 600 screen; front is 0 for a point not beyond the near plane.
struct Projected {
    float x, y;
    int front;
};
Projected project(E3DVec3 pos, E3DVec3 target, E3DVec3 up, float fovDeg, float nearPlane, E3DVec3 w) {
    auto sub = [](E3DVec3 a, E3DVec3 b) { return E3DVec3{a.x - b.x, a.y - b.y, a.z - b.z}; };
    auto dot = [](E3DVec3 a, E3DVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto cross = [](E3DVec3 a, E3DVec3 b) {
        return E3DVec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    auto unit = [&](E3DVec3 a) {
        const float l = std::sqrt(dot(a, a));
        return E3DVec3{a.x / l, a.y / l, a.z / l};
    };
    const E3DVec3 f = unit(sub(target, pos)), r = unit(cross(up, f)), u = cross(f, r), d = sub(w, pos);
    const float vx = dot(d, r), vy = dot(d, u), vz = dot(d, f);
    const float k = 1.0f / std::tan(fovDeg * PI / 360), aspect = 800.0f / 600;
    return {400 + vx / vz * k / aspect * 400, 300 - vy / vz * k * 300, vz > nearPlane ? 1 : 0};
}

TEST_F(ViewTest, EveryCameraAndProjectionChangeReachesScreenPositionsPicksAndViewTests) {
    // Each case starts from the same camera, asks every question once (so that whatever the
    // engine keeps between calls is filled), changes one thing and asks again: the answers must
    // be those of the new camera. The box (half size 100) stands at the origin.
    const E3DVec3 start{0, 0, -1000}, ahead{0, 0, 0}, up{0, 1, 0}, w{60, 40, 0};
    const float s3 = std::sin(3 * PI / 180), c3 = std::cos(3 * PI / 180);
    struct Case {
        const char* what;
        std::function<void()> change;
        E3DVec3 pos, target, up;
        float fov, nearPlane;
        int pickPart;        // the part under the middle pixel (-1: none)
        float pickDistance;  // and how far along the ray
        int inView;
    } cases[] = {
        {"moved back", [] { E3DSetCameraPos({0, 0, -2000}); }, {0, 0, -2000}, ahead, up, 60, 10, 0, 1900, 1},
        {"looks beside the box", [&] { E3DSetCameraTarget({300, 0, 0}, up); }, start, {300, 0, 0}, up, 60, 10, -1, 0, 1},
        // The middle pixel's centre lies just below the axis: upside down, just above it, where
        // the quad in front of the box is.
        {"turned upside down", [&] { E3DSetCameraTarget(ahead, {0, -1, 0}); }, start, ahead, {0, -1, 0}, 60, 10, 1, 895,
         1},
        {"heading 3 degrees", [] { E3DSetCameraDeg(3, 0); }, start, {1000 * s3, 0, -1000 + 1000 * c3}, up, 60, 10, 0,
         900 / c3, 1},
        {"turned round", [] { E3DSetCameraDeg(180, 0); }, start, {0, 0, -2000}, up, 60, 10, -1, 0, 0},
        {"moved forward", [] { E3DCameraPosForward(400); }, {0, 0, -600}, {0, 0, 400}, up, 60, 10, 0, 500, 1},
        {"shifted right", [] { E3DCameraShiftRight(150); }, {150, 0, -1000}, {150, 0, 0}, up, 60, 10, -1, 0, 1},
        {"narrower view", [] { E3DSetProjection(10, 10000, 30); }, start, ahead, up, 30, 10, 0, 900, 1},
        {"near plane beyond the box", [] { E3DSetProjection(1200, 10000, 60); }, start, ahead, up, 60, 1200, 0, 900, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(E3DSetProjection(10, 10000, 60), 0);
        E3DSetCameraPos(start);
        E3DSetCameraTarget(ahead, up);
        int part = -9, face = -9, flag = -1, any = -1;
        float dist = 0;
        E3DVec2 s{};
        for (int round = 0; round < 2; ++round) {
            if (round == 1) c.change();
            ASSERT_EQ(E3DGetScreenPos3FVec(game.swapChain, w, &s, &flag), 0);
            ASSERT_EQ(E3DPickFace(game.swapChain, box, {400, 300}, 5000, &part, &face, nullptr, &dist), 0);
            ASSERT_EQ(E3DChkInView(game.swapChain, box, &any), 0);
            ASSERT_EQ(E3DChkInView(game.swapChain, box), 0);
        }
        const Projected want = project(c.pos, c.target, c.up, c.fov, c.nearPlane, w);
        EXPECT_EQ(flag, want.front);
        if (want.front) {
            EXPECT_NEAR(s.x, want.x, 0.05f);
            EXPECT_NEAR(s.y, want.y, 0.05f);
        }
        EXPECT_EQ(part, c.pickPart);
        if (c.pickPart >= 0) {
            EXPECT_NEAR(dist, c.pickDistance, 0.5f);
        }
        EXPECT_EQ(any, c.inView);
        ASSERT_EQ(E3DGetInViewFlag(box, 0, &flag), 0);
        EXPECT_EQ(flag, c.inView);
    }
}

TEST_F(ViewTest, AViewTestWithoutAnAnswerHoldsForTheMomentItWasAsked) {
    // E3DChkInView without a result may be worked out later; the flags it leaves must still be
    // those of the camera, placement and scale at the call.
    ASSERT_EQ(E3DSetProjection(10, 10000, 60), 0);
    E3DSetCameraPos({0, 0, -1000});
    E3DSetCameraTarget({0, 0, 0}, {0, 1, 0});
    auto flagOf = [&] {
        int f = -1;
        EXPECT_EQ(E3DGetInViewFlag(box, 0, &f), 0);
        return f;
    };
    ASSERT_EQ(E3DChkInView(game.swapChain, box), 0);
    E3DSetCameraDeg(180, 0);  // the box is now behind the camera
    EXPECT_EQ(flagOf(), 1) << "camera turned after the test";
    ASSERT_EQ(E3DChkInView(game.swapChain, box), 0);
    E3DSetPos(box, {0, 0, -2000});  // now in front of it
    EXPECT_EQ(flagOf(), 0) << "box moved after the test";
    ASSERT_EQ(E3DChkInView(game.swapChain, box), 0);
    EXPECT_EQ(flagOf(), 1) << "tested where it stands";
    // Just outside the left edge of the view; three times the size, it reaches in.
    E3DSetCameraDeg(0, 0);
    E3DSetPos(box, {-1100, 0, 0});
    ASSERT_EQ(E3DChkInView(game.swapChain, box), 0);
    ASSERT_EQ(E3DSetScale(box, 0, {3, 3, 3}, 0), 0);
    EXPECT_EQ(flagOf(), 0) << "scaled after the test";
    int any = -1;
    ASSERT_EQ(E3DChkInView(game.swapChain, box, &any), 0);
    EXPECT_EQ(any, 1);
    EXPECT_EQ(flagOf(), 1) << "tested at its new size";
}

TEST_F(ViewTest, ParticlesEmitAgeAndRespectTheirLimit) {
    ASSERT_TRUE(writeSolidPng(dir + "/smoke.png", 4, 4, 200, 200, 200, 128));
    int p = 0;
    ASSERT_EQ(E3DCreateParticle(10, (dir + "/smoke.png").c_str(), 500, 500, 1, 0, 0, &p), 0);
    E3DSetParticlePos(p, {0, 0, 0});
    E3DSetParticleGravity(p, -87.5f);
    E3DSetParticleVel0(p, {-4, -87.5f, -3.5f}, {4, -75, 3.5f});
    E3DSetParticleRotation(p, 0);
    // One every ten frames, living 18 frames: never more than two alive.
    E3DSetParticleLife(p, 0.3f);
    E3DSetParticleEmitNum(p, 0.1f);
    int most = 0, count = 0;
    for (int f = 0; f < 120; ++f) {
        ASSERT_EQ(E3DRenderParticle(game.swapChain, p, 60, 0), 0);
        E3DGetParticleCount(p, &count);
        most = std::max(most, count);
    }
    EXPECT_EQ(most, 2);
    // A flood is held at the emitter's limit.
    E3DSetParticleEmitNum(p, 5);
    for (int f = 0; f < 30; ++f) E3DRenderParticle(game.swapChain, p, 60, 0);
    E3DGetParticleCount(p, &count);
    EXPECT_EQ(count, 10);
    // Off: life 0 and no emission; the alive ones die out within their life.
    E3DSetParticleLife(p, 0);
    E3DSetParticleEmitNum(p, 0);
    for (int f = 0; f < 19; ++f) E3DRenderParticle(game.swapChain, p, 60, 0);
    E3DGetParticleCount(p, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(E3DDestroyParticle(p), 0);
    EXPECT_NE(E3DRenderParticle(game.swapChain, p, 60, 0), 0);
    EXPECT_NE(E3DCreateParticle(10, (dir + "/missing.png").c_str(), 500, 500, 1, 0, 0, &p), 0);
}

}  // namespace
