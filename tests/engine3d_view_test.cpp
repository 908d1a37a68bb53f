// Orientation against known directions, look-at, camera projection, view-volume culling,
// picking a face, and particles.
#include <gtest/gtest.h>

#include <cmath>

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
