// Every 3D call refuses bad handles and bad arguments with a non-zero result; the post-processing
// calls record what they drew.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine3d_fixtures.h"

namespace {

// Checks the engine's 3D calls by their results, where 0 means done and anything else means
// refused. Each test gets a freshly started headless engine with a box model, two 64x64 render
// targets with their textures and a tone map, all held as int handles. With those known to be
// good, a table row can spoil a single argument and expect a refusal. The other tests follow the
// quality setting through a series of choices, and run the post-processing calls in a chain before
// reading back the frame's records.
class CallsTest : public ::testing::Test {
protected:
    // startHeadlessEngine reports success with a non-zero value, the reverse of the E3D calls
    // under it. A failed ASSERT here makes the test library skip the test body, but TearDown still
    // runs, so stopEngine is also called after a partial setup.
    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        dir = freshTempDir("engine3d_calls");
        ASSERT_EQ(E3DSigLoad(writeBoxSig(dir).c_str(), 0, 1.0f, &model), 0);
        ASSERT_EQ(E3DCreateRenderTargetTexture({64, 64}, 21, &target, &targetTex, &status, 1), 0);
        // A second target lets a pass draw into one while it reads the other's texture, and gives
        // the Gauss blur a work target apart from its destination.
        ASSERT_EQ(E3DCreateRenderTargetTexture({64, 64}, 21, &target2, &target2Tex, &status, 1), 0);
        ASSERT_EQ(E3DCreateToneMapTexture(4, game.swapChain, &toneMap, &status), 0);
        ASSERT_EQ(E3DCreateQ(&q), 0);
    }
    void TearDown() override { stopEngine(); }
    std::string dir;
    // The three create calls in SetUp share status, so it holds only what the last of them left;
    // the tests judge success by the return value instead.
    int model = 0, target = 0, targetTex = 0, target2 = 0, target2Tex = 0, toneMap = 0, q = 0, status = 0;
};

// The rows share one engine and run in table order, so some lean on what earlier ones left alone.
// "UserShader textures unset" passes a good shader number and target and is refused only because
// no texture was ever put in a slot: both UserTex rows before it are refused themselves. A new row
// that fills the slots must not go ahead of it.
TEST_F(CallsTest, BadHandlesAndArgumentsAreRefused) {
    // Stands for a handle that no call returned; the rows that use it depend on nothing being
    // created under this number.
    const int BAD = 9999;
    const float NaN = std::nanf("");
    // These only give the calls somewhere to write; their contents are never checked.
    int i = 0;
    E3DVec3 v{};
    E3DVec2 s{};
    // Each call is wrapped in a lambda, so nothing runs while the table is built, only in the loop
    // at the end. The captures are by reference, so the rows see the handles as they are at that
    // moment.
    struct Case {
        const char* what;
        std::function<int()> call;
    } cases[] = {
        {"SetPos", [&] { return E3DSetPos(BAD, {0, 0, 0}); }},
        {"SetPos NaN", [&] { return E3DSetPos(model, {NaN, 0, 0}); }},
        {"GetPos", [&] { return E3DGetPos(BAD, &v); }},
        {"SetDir", [&] { return E3DSetDir(BAD, {0, 0, 0}); }},
        {"RotateInit", [&] { return E3DRotateInit(BAD); }},
        {"RotateY", [&] { return E3DRotateY(BAD, 1); }},
        {"PosForward", [&] { return E3DPosForward(BAD, 1); }},
        {"SetScale part", [&] { return E3DSetScale(model, 7, {1, 1, 1}, 0); }},
        {"GetDirQ2 model", [&] { return E3DGetDirQ2(BAD, q); }},
        {"GetDirQ2 q", [&] { return E3DGetDirQ2(model, BAD); }},
        {"SetDirQ2", [&] { return E3DSetDirQ2(model, BAD); }},
        {"InitQ", [&] { return E3DInitQ(BAD); }},
        {"DestroyQ", [&] { return E3DDestroyQ(BAD); }},
        {"NormalizeQ", [&] { return E3DNormalizeQ(BAD); }},
        {"LookAtQ", [&] { return E3DLookAtQ(BAD, {0, 1, 0}, {0, 1, 0}, 1, 0); }},
        {"PartNo name null", [&] { return E3DGetPartNoByName(model, nullptr, &i); }},
        {"MaterialNo model", [&] { return E3DGetMaterialNoByName(BAD, "top", &i); }},
        {"SetShaderType", [&] { return E3DSetShaderType(BAD, 7); }},
        {"ChkInView scene", [&] { return E3DChkInView(BAD, model); }},
        {"ScreenPos scene", [&] { return E3DGetScreenPos3FVec(BAD, {0, 0, 0}, &s); }},
        {"PickFace model", [&] { return E3DPickFace(game.swapChain, BAD, {1, 1}, 100, &i, &i); }},
        {"PickFace distance", [&] { return E3DPickFace(game.swapChain, model, {1, 1}, -5, &i, &i); }},
        {"Light", [&] { return E3DSetDirectionalLight(BAD, {0, -1, 0}, {255, 255, 255, 255}); }},
        {"Light zero direction", [&] {
             // The light is really created first, so the zero direction is the only thing left to
             // refuse.
             int l = 0;
             E3DCreateLight(&l);
             return E3DSetDirectionalLight(l, {0, 0, 0}, {255, 255, 255, 255});
         }},
        {"DestroyLight", [&] { return E3DDestroyLight(BAD); }},
        {"Fog", [&] { return E3DSetLinearFogParams(1, {255, 0, 0, 0}, 0, 1, BAD); }},
        {"Camera NaN", [&] { return E3DSetCameraPos({0, NaN, 0}); }},
        {"GroundVec", [&] { return E3DChkConfGroundVec({0, 1, 0}, {0, -1, 0}, BAD, 0, 0, -100, &i, &v, &v); }},
        {"WallVec on a plain model", [&] { return E3DChkConfWallVec({0, 0, 0}, {1, 0, 0}, model, 100, &i, &v); }},
        {"WallVec distance", [&] { return E3DChkConfWallVec({0, 0, 0}, {1, 0, 0}, model, 0, &i, &v); }},
        {"SeparateFrom", [&] { return E3DSeparateFrom(model, BAD, 70); }},
        {"Render model", [&] { return E3DRender(game.swapChain, BAD, 0, 1, 0, 0); }},
        {"Render scene", [&] { return E3DRender(BAD, model, 0, 1, 0, 0); }},
        {"ZandN both skipped", [&] { return E3DRenderZandN(-1, -1, model, 7, 27); }},
        {"ZandN into the screen", [&] { return E3DRenderZandN(-1, game.swapChain, model, 7, 27); }},
        {"ZandN sizes differ", [&] {
             // Both targets exist, 32x32 here against the fixture's 64x64, so the refusal can only
             // come from the differing sizes.
             int sc = 0, tx = 0, st = 0;
             E3DCreateRenderTargetTexture({32, 32}, 21, &sc, &tx, &st, 1);
             return E3DRenderZandN(sc, target, model, 7, 27);
         }},
        {"UserTex slot", [&] { return E3DShaderConstUserTex(4, targetTex); }},
        {"UserTex texture", [&] { return E3DShaderConstUserTex(0, BAD); }},
        {"UserFL4 NaN", [&] { return E3DShaderConstUserFL4(0, {NaN, 0, 0, 0}); }},
        {"UserShader unknown", [&] { return E3DCallUserShader(3, 0, target); }},
        {"UserShader textures unset", [&] { return E3DCallUserShader(0, 0, target); }},
        {"ToneMap levels", [&] { return E3DCreateToneMapTexture(0, game.swapChain, &i, &status); }},
        {"ToneMap destroy", [&] { return E3DDestroyToneMapTexture(BAD); }},
        {"RenderToneMap", [&] { return E3DRenderToneMap(BAD, targetTex); }},
        {"Down4 into the screen", [&] { return E3DDownScaleRTTexture4x4(game.swapChain, targetTex); }},
        {"Down2 texture", [&] { return E3DDownScaleRTTexture2x2(target, BAD); }},
        {"BrightPass tone map", [&] { return E3DBrightPassRTTextureHDR(target, targetTex, 0.6f, 0.9f, 1.2f, BAD); }},
        {"Gauss5x5 scene", [&] { return E3DBlurTextureGauss5x5(BAD, targetTex, 10, 0); }},
        {"Gauss work is source", [&] { return E3DBlurTextureGauss(target, target2, target2Tex, 1, 0); }},
        {"HDRFinal bloom", [&] { return E3DRenderHDRFinal(target, targetTex, BAD, toneMap, 0.6f); }},
        {"Particle count", [&] { return E3DCreateParticle(0, "x.png", 1, 1, 1, 0, 0, &i); }},
        {"Particle set", [&] { return E3DSetParticleLife(BAD, 1); }},
        {"CreateTexture missing", [&] { return E3DCreateTexture((dir + "/none.png").c_str(), 0, 0, &i); }},
        {"DestroyTexture of a target", [&] { return E3DDestroyTexture(targetTex); }},
        {"Encode null", [&] { return E3DEncodeBeta(nullptr, 4, nullptr, nullptr); }},
        {"LoadFromBuf empty", [&] { return E3DSigLoadFromBuf(dir.c_str(), reinterpret_cast<const unsigned char*>("x"), 0, 0, 1, &i); }},
        {"SigLoad scale 0", [&] { return E3DSigLoad((dir + "/box.sig").c_str(), 0, 0.0f, &i); }},
        {"GraphicsQuality -2", [&] { return E3DSetGraphicsQuality(-2); }},
        {"GraphicsQuality 2", [&] { return E3DSetGraphicsQuality(2); }},
    };
    // EXPECT rather than ASSERT, so one call that wrongly succeeds does not hide the rows after
    // it; what names the row.
    for (const auto& c : cases) EXPECT_NE(c.call(), 0) << c.what;
}

// The headless back end always starts on the light path (its recorded frames must not depend on
// the machine); a chosen path holds until -1 hands the choice back.
TEST_F(CallsTest, GraphicsQualityStartsLightHeadlessAndFollowsTheChoice) {
    // Started at -1, so reading 0 back proves that the call wrote both values.
    int quality = -1, automatic = -1;
    ASSERT_EQ(E3DGetGraphicsQuality(&quality, &automatic), 0);
    EXPECT_EQ(quality, 0);
    EXPECT_EQ(automatic, 0);
    // Pairs of the choice set and the quality then expected. The second {1, 1} matters: it leaves
    // the quality at 1, so the 0 after -1 shows a real return to the automatic choice and not a
    // leftover from {0, 0}.
    const int choices[][2] = {{1, 1}, {0, 0}, {1, 1}, {-1, 0}};
    for (const auto& c : choices) {
        ASSERT_EQ(E3DSetGraphicsQuality(c[0]), 0);
        // The second output may be null when only the quality is wanted.
        ASSERT_EQ(E3DGetGraphicsQuality(&quality, nullptr), 0);
        EXPECT_EQ(quality, c[1]) << c[0];
    }
    EXPECT_NE(E3DSetGraphicsQuality(5), 0);
    ASSERT_EQ(E3DGetGraphicsQuality(&quality, nullptr), 0);
    EXPECT_EQ(quality, 0) << "a refused choice changes nothing";
}

TEST_F(CallsTest, PostProcessingChainRunsAndIsRecorded) {
    int tex = 0;
    ASSERT_TRUE(writeSolidPng(dir + "/sphere.png", 8, 8, 255, 255, 0, 255));
    ASSERT_EQ(E3DCreateTexture((dir + "/sphere.png").c_str(), 0, 0, &tex), 0);
    ASSERT_EQ(E3DShaderConstUserTex(0, targetTex), 0);
    ASSERT_EQ(E3DShaderConstUserTex(1, target2Tex), 0);
    // User shader 0 needs slots 0, 1 and 2 all filled before it is called; the end of this test
    // shows that losing slot 2 alone is enough for a refusal.
    ASSERT_EQ(E3DShaderConstUserTex(2, tex), 0);
    EXPECT_EQ(E3DCallUserShader(0, 0, target), 0);
    EXPECT_EQ(E3DDownScaleRTTexture4x4(target2, targetTex), 0);
    // Reads the texture of target2, which the 4x4 downscale has just drawn; the bright pass and
    // the final pass then take this tone map.
    EXPECT_EQ(E3DRenderToneMap(toneMap, target2Tex), 0);
    EXPECT_EQ(E3DBrightPassRTTextureHDR(target2, targetTex, 0.6f, 0.9f, 1.2f, toneMap), 0);
    // The source is targetTex because target2 is the work target here: passing target2Tex instead
    // is the "Gauss work is source" row of the refusal table.
    EXPECT_EQ(E3DBlurTextureGauss(target, target2, targetTex, 1, 0), 0);
    EXPECT_EQ(E3DRenderHDRFinal(target, targetTex, target2Tex, toneMap, 0.6f), 0);
    const auto& rec = E3DCurrentFrame().models;
    // One record for each of the six drawing calls above, in call order; creating the texture and
    // filling the slots add none. It has to stop the test on a mismatch, since rec[0] is read
    // next.
    ASSERT_EQ(rec.size(), 6u);
    // The user shader is recorded as kind 3 along with the target it drew into; the five built-in
    // passes after it are kind 4.
    EXPECT_EQ(rec[0].kind, 3);
    EXPECT_EQ(rec[0].scene, target);
    for (size_t k = 1; k < rec.size(); ++k) EXPECT_EQ(rec[k].kind, 4);
    // A destroyed texture leaves the shader slots: the shader then refuses to run.
    ASSERT_EQ(E3DDestroyTexture(tex), 0);
    // Same arguments as the call that succeeded above, and slots 0 and 1 still hold live textures,
    // so the emptied slot 2 is what stops it.
    EXPECT_NE(E3DCallUserShader(0, 0, target), 0);
    EXPECT_EQ(E3DDestroyToneMapTexture(toneMap), 0);
    // This call returned 0 earlier with the same arguments, so the refusal shows that the
    // destroyed tone map's handle is no longer accepted.
    EXPECT_NE(E3DRenderToneMap(toneMap, target2Tex), 0);
}

}  // namespace
