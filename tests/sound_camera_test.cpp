// The listener rides on the engine's camera: what the camera calls do is what the player hears.
#include <gtest/gtest.h>

#include <cmath>

#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/sound_headless.h"
#include "sound_files.h"
#include "support/test_support.h"

namespace {

TEST(SoundCamera, ListenerTakesTheCameraPoseWhenAskedEachFrame) {
    // This helper reports success with a nonzero value, the reverse of the E3D calls below, which
    // return 0.
    ASSERT_NE(startHeadlessEngine(), 0);
    std::string dir = freshTempDir("sound_camera");
    ASSERT_TRUE(soundtest::writeToneWav(dir + "/one.wav", 440, 1.0));
    int s = 0;
    ASSERT_EQ(E3DLoadSound((dir + "/one.wav").c_str(), 1, 0, 1, &s), 0);
    // The sound lies still at the origin, so pan and gain depend on the camera alone.
    ASSERT_EQ(E3DSet3DSoundMovement(s, {0, 0, 0}, {0, 0, 0}), 0);
    struct Case {
        const char* what;
        E3DVec3 pos, target;
        float forward;  // camera move after aiming
        float right;    // camera shift after aiming
        // From -1 for fully left to 1 for fully right. Looking east from z = -1000 the origin is
        // on the left, from z = 1000 on the right.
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
        // Position first, then target, then the moves: the aim is taken from the position, and the
        // forward and sideways moves follow the aimed view.
        ASSERT_EQ(E3DSetCameraPos(c.pos), 0);
        ASSERT_EQ(E3DSetCameraTarget(c.target, {0, 1, 0}), 0);
        // From z = -6000 a move of 12000 ends at z = 6000, still facing the same way, so the sound
        // is now behind the camera at distance 6000.
        if (c.forward != 0) {
            ASSERT_EQ(E3DCameraPosForward(c.forward), 0);
        }
        if (c.right != 0) {
            // Ends at (1000, 0, -1000), with the origin 45 degrees to the left at distance 1414:
            // pan -0.7071 and gain 1250 / 1414 = 0.8839. The rows at distance 1000 are within 1250
            // and keep full gain.
            ASSERT_EQ(E3DCameraShiftRight(c.right), 0);
        }
        // Has to follow all camera moves, since the listener takes the pose the camera has at this
        // moment; the update after it works out what is heard.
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

// A pose set in one call leaves the camera and the listener exactly where the three steps leave
// them, from the same earlier pose: the same screen positions, and the sound heard the same.
TEST(SoundCamera, APoseInOneCallIsTheThreeStepsInARow) {
    ASSERT_NE(startHeadlessEngine(), 0);
    std::string dir = freshTempDir("sound_camera_pose");
    ASSERT_TRUE(soundtest::writeToneWav(dir + "/one.wav", 440, 1.0));
    int s = 0;
    ASSERT_EQ(E3DLoadSound((dir + "/one.wav").c_str(), 1, 0, 1, &s), 0);
    ASSERT_EQ(E3DSet3DSoundMovement(s, {300, 0, 100}, {0, 0, 0}), 0);
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        E3DVec3 pos, target, up;
        // In the two straight-down rows the line of sight is parallel to the up vector, and the
        // heading is the only input that differs between them.
        float heading;
    } cases[] = {
        {"straight down, heading 0", {500, 1000, 500}, {500, 0, 500}, {0, 1, 0}, 0},
        {"straight down, heading 90", {500, 1000, 500}, {500, 0, 500}, {0, 1, 0}, 90},
        {"aslant", {-200, 300, -900}, {100, 0, 0}, {0, 1, 0}, 33},
        {"up tilted", {0, 0, -1000}, {0, 0, 0}, {1, 1, 0}, 0},
        {"at its own target", {40, 50, 60}, {40, 50, 60}, {0, 1, 0}, 10},
        {"no up", {0, 0, -1000}, {0, 0, 0}, {0, 0, 0}, 10},
        {"no position", {nan, 0, 0}, {0, 0, 0}, {0, 1, 0}, 10},
        {"no heading", {0, 0, -1000}, {0, 0, 0}, {0, 1, 0}, nan},
    };
    const E3DVec3 points[] = {{500, 0, 500}, {500, 0, 600}, {600, 10, 500}, {0, 0, 0}};
    struct Seen {
        E3DVec2 screen[4];
        E3DVec3 pos;
        E3DSoundInfo sound;
    };
    // Runs one case from a fixed earlier pose, either in one call or in three steps, and returns
    // what is seen and heard. The earlier pose matters because an input that cannot be used, such
    // as a NaN or a zero up vector, may leave part of it in place.
    auto look = [&](const Case& c, bool oneCall) {
        // The same earlier pose, heard once, each time.
        E3DSetCameraPos({7, 8, -900});
        E3DSetCameraDeg(45, 10);
        E3DSetCameraTarget({0, 0, 0}, {0, 1, 0});
        E3DSet3DSoundListenerMovement(-1);
        if (oneCall) {
            E3DSetCameraPose(c.pos, c.target, c.up, c.heading);
        } else {
            E3DSetCameraPos(c.pos);
            E3DSetCameraDeg(c.heading, 0);
            E3DSetCameraTarget(c.target, c.up);
        }
        Seen seen{};
        // The 4 is the size of both points and Seen::screen and must change with them.
        for (int k = 0; k < 4; ++k) E3DGetScreenPos3FVec(game.swapChain, points[k], &seen.screen[k]);
        E3DGetCameraPos(&seen.pos);
        E3DSet3DSoundListenerMovement(-1);
        E3DUpdateSound();
        E3DGetSoundInfo(s, &seen.sound);
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen steps = look(c, false), one = look(c, true);
        // Compared exactly, without a tolerance. A NaN is not equal to itself, so the rows with
        // NaN input also fail if one reaches any of the compared values.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(one.screen[k].x, steps.screen[k].x);
            EXPECT_EQ(one.screen[k].y, steps.screen[k].y);
        }
        EXPECT_EQ(one.pos.x, steps.pos.x);
        EXPECT_EQ(one.pos.z, steps.pos.z);
        EXPECT_EQ(one.sound.heardPan, steps.sound.heardPan);
        EXPECT_EQ(one.sound.heardGain, steps.sound.heardGain);
        EXPECT_EQ(one.sound.heardRate, steps.sound.heardRate);
    }
    stopEngine();
}

}  // namespace
