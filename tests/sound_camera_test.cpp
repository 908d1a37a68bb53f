// The listener rides on the engine's camera: what the camera calls do is what the player hears.
#include <gtest/gtest.h>

#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/sound_headless.h"
#include "sound_files.h"
#include "support/test_support.h"

namespace {

TEST(SoundCamera, ListenerTakesTheCameraPoseWhenAskedEachFrame) {
    ASSERT_NE(startHeadlessEngine(), 0);
    std::string dir = freshTempDir("sound_camera");
    ASSERT_TRUE(soundtest::writeToneWav(dir + "/one.wav", 440, 1.0));
    int s = 0;
    ASSERT_EQ(E3DLoadSound((dir + "/one.wav").c_str(), 1, 0, 1, &s), 0);
    ASSERT_EQ(E3DSet3DSoundMovement(s, {0, 0, 0}, {0, 0, 0}), 0);
    struct Case {
        const char* what;
        E3DVec3 pos, target;
        float forward;  // camera move after aiming
        float right;    // camera shift after aiming
        float pan;      // where the sound at the origin is heard
        float gain;
    } cases[] = {
        {"east of it looking west", {1000, 0, 0}, {0, 0, 0}, 0, 0, 0, 1},
        {"south of it looking east", {0, 0, -1000}, {1000, 0, -1000}, 0, 0, -1, 1},
        {"north of it looking east", {0, 0, 1000}, {1000, 0, 1000}, 0, 0, 1, 1},
        {"moved on past it", {0, 0, -6000}, {0, 0, 0}, 12000, 0, 0, 0.1667f},  // 1250/6000 x 4/5
        {"shifted right of it", {0, 0, -1000}, {0, 0, 0}, 0, 1000, -0.7071f, 0.8839f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(E3DSetCameraPos(c.pos), 0);
        ASSERT_EQ(E3DSetCameraTarget(c.target, {0, 1, 0}), 0);
        if (c.forward != 0) {
            ASSERT_EQ(E3DCameraPosForward(c.forward), 0);
        }
        if (c.right != 0) {
            ASSERT_EQ(E3DCameraShiftRight(c.right), 0);
        }
        ASSERT_EQ(E3DSet3DSoundListenerMovement(-1), 0);
        ASSERT_EQ(E3DUpdateSound(), 0);
        E3DSoundInfo i{};
        ASSERT_EQ(E3DGetSoundInfo(s, &i), 0);
        EXPECT_NEAR(i.heardPan, c.pan, 0.01f);
        EXPECT_NEAR(i.heardGain, c.gain, 0.002f);
        E3DWaitbyFPS(60, nullptr);
    }
    stopEngine();
}

}  // namespace
