// The sound calls with a real OpenAL Soft device (its null back end, as ctest sets
// ALSOFT_DRIVERS=null): which sounds get voices, and losing the device mid-play.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/sound_headless.h"
#include "engine/sound/sound_internal.h"
#include "sound_files.h"
#include "support/test_support.h"

namespace {

// Sixty calls make up one second of the sound clock, so a one-second recording still plays after
// frames(59) and has ended after frames(60).
void frames(int n) {
    for (int i = 0; i < n; ++i) E3DWaitbyFPS(60, nullptr);
}

E3DSoundInfo infoOf(int sound) {
    E3DSoundInfo i{};
    EXPECT_EQ(E3DGetSoundInfo(sound, &i), 0);
    return i;
}

// The -1 start value keeps a call that fails without writing from being read as playing.
bool playing(int sound) {
    int p = -1;
    EXPECT_EQ(E3DIsSoundPlaying(sound, &p), 0);
    return p == 1;
}

class SoundDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // An engine left open by an earlier test is closed first, because the device request below
        // is made before a new engine starts.
        E3DBye();
        ASSERT_EQ(E3DSoundUseDeviceHeadless(1), 0);
        ASSERT_NE(startHeadlessEngine(), 0);
        // The skip ends SetUp here and the test body does not run, but GoogleTest still calls
        // TearDown.
        if (!E3DSoundDeviceActive()) GTEST_SKIP() << "OpenAL Soft opened no device (null back end missing?)";
        dir = freshTempDir("sound_device");
        ASSERT_TRUE(soundtest::writeToneWav(dir + "/one.wav", 440, 1.0));
        ASSERT_TRUE(soundtest::writeToneOgg(dir + "/music.ogg", 330, 0.7));
    }
    void TearDown() override {
        stopEngine();
        // Withdraws the device request so that it does not carry over to later tests in the same
        // process.
        E3DSoundUseDeviceHeadless(0);
    }
    int load(const std::string& name, int positional) {
        int h = 0;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; a failed
        // load therefore hands back 0.
        EXPECT_EQ(E3DLoadSound((dir + "/" + name).c_str(), positional, 0, 1, &h), 0);
        return h;
    }
    std::string dir;
};

TEST_F(SoundDevice, PlayingSoundsHoldVoicesAndGiveThemBackWhenDone) {
    int effect = load("one.wav", 0);
    int music = load("music.ogg", 0);
    int near = load("one.wav", 1);
    ASSERT_EQ(E3DSet3DSoundMovement(near, {300, 0, 0}, {0, 0, 0}), 0);
    for (int s : {effect, music, near}) EXPECT_EQ(infoOf(s).voiced, 0);
    // Loop count 0 plays the one-second file once, while 255 keeps the other two looping, so only
    // this one can run out during the 60 frames below.
    ASSERT_EQ(E3DPlaySound(effect, 0, 0, 0), 0);
    ASSERT_EQ(E3DPlaySound(music, 0, 0, 255), 0);
    ASSERT_EQ(E3DPlaySound(near, 0, 0, 255), 0);
    for (int s : {effect, music, near}) EXPECT_EQ(infoOf(s).voiced, 1);
    EXPECT_EQ(infoOf(music).streamed, 1);

    // Silenced, a sound gives its voice up and keeps playing by the clock; heard again, it is back.
    ASSERT_EQ(E3DSetSoundVolume(0, music), 0);
    // No frame passes and no update runs before this check, so the volume call itself must have
    // released the voice.
    EXPECT_EQ(infoOf(music).voiced, 0);
    EXPECT_TRUE(playing(music));
    ASSERT_EQ(E3DSetSoundVolume(0.5f, music), 0);
    EXPECT_EQ(infoOf(music).voiced, 1);

    frames(60);
    ASSERT_EQ(E3DUpdateSound(), 0);
    EXPECT_FALSE(playing(effect));
    EXPECT_EQ(infoOf(effect).voiced, 0);
    // A looping sound does not run out, so stopping it is what returns its voice.
    ASSERT_EQ(E3DStopSound(near), 0);
    EXPECT_EQ(infoOf(near).voiced, 0);
    ASSERT_EQ(E3DDestroySound(music), 0);
}

TEST_F(SoundDevice, TheLoudestSoundsGetTheVoicesAndFarOnesNone) {
    // 100 positional sounds in a row along +Z, 300 apart; audible up to 20000.
    std::vector<int> s(100);
    // Sound i stands at 300 x (i + 1): sound 65 at 19800 is the last one in range, and sound 66 at
    // 20100 is already beyond 20000.
    for (int i = 0; i < 100; ++i) {
        s[size_t(i)] = load("one.wav", 1);
        ASSERT_EQ(E3DSet3DSoundEmiDist(s[size_t(i)], 20000), 0);
        ASSERT_EQ(E3DSet3DSoundMovement(s[size_t(i)], {0, 0, 300.0f * float(i + 1)}, {0, 0, 0}), 0);
    }
    // Started farthest first, so the voices handed out at once go to the wrong ones.
    for (int i = 99; i >= 0; --i) ASSERT_EQ(E3DPlaySound(s[size_t(i)], 0, 0, 255), 0);
    ASSERT_EQ(E3DSet3DSoundListenerMovement(-1), 0);
    ASSERT_EQ(E3DUpdateSound(), 0);
    int voiced = 0;
    for (int i = 0; i < 100; ++i) voiced += infoOf(s[size_t(i)]).voiced;
    // With 66 sounds in range and at most 64 voices, some audible sounds go without. Indices 40 to
    // 65 are left unchecked one by one, so the exact cut-off may vary.
    EXPECT_LE(voiced, 64);
    EXPECT_GE(voiced, 40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(infoOf(s[size_t(i)]).voiced, 1) << "near sound " << i;
    for (int i = 66; i < 100; ++i) EXPECT_EQ(infoOf(s[size_t(i)]).voiced, 0) << "far sound " << i;

    // The listener walks to the far end: the voices follow it.
    e3d::soundSetCameraPose({0, 0, 30000}, {0, 0, 1}, {0, 1, 0});
    ASSERT_EQ(E3DSet3DSoundListenerMovement(-1), 0);
    ASSERT_EQ(E3DUpdateSound(), 0);
    // The listener now stands on sound 99. Sound 70 at 21300 is 8700 away, while sound 29 at 9000
    // is 21000 away and out of range.
    for (int i = 99; i >= 70; --i) EXPECT_EQ(infoOf(s[size_t(i)]).voiced, 1) << "sound " << i;
    for (int i = 0; i < 30; ++i) EXPECT_EQ(infoOf(s[size_t(i)]).voiced, 0) << "sound " << i;
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(playing(s[size_t(i)]));  // heard or not
}

TEST_F(SoundDevice, LosingTheDeviceLeavesEveryCallWorkingAndTheClockTrue) {
    int once = load("one.wav", 0);
    int loop = load("one.wav", 1);
    int music = load("music.ogg", 0);
    ASSERT_EQ(E3DPlaySound(once, 0, 0, 0), 0);
    ASSERT_EQ(E3DPlaySound(loop, 0, 0, 255), 0);
    ASSERT_EQ(E3DPlaySound(music, 0, 0, 255), 0);
    // Half of the one-second sound has been played when the device goes.
    frames(30);
    ASSERT_EQ(E3DSoundLoseDevice(), 0);
    EXPECT_EQ(E3DSoundDeviceActive(), 0);
    for (int s : {once, loop, music}) {
        EXPECT_EQ(infoOf(s).voiced, 0);
        EXPECT_TRUE(playing(s));
    }
    // 30 frames before the loss and 29 after make 59, so the sound must end on the next frame,
    // neither restarted nor delayed by the loss.
    frames(29);
    EXPECT_TRUE(playing(once));
    frames(1);
    EXPECT_FALSE(playing(once));
    // Everything still answers, and new sounds load and play by the clock.
    EXPECT_EQ(E3DSetSoundVolume(0.3f, loop), 0);
    EXPECT_EQ(E3DSetSoundFrequency(loop, 1.4f), 0);
    EXPECT_EQ(E3DSet3DSoundMovement(loop, {10, 0, 10}, {1, 0, 0}), 0);
    EXPECT_EQ(E3DSet3DSoundListenerMovement(-1), 0);
    EXPECT_EQ(E3DUpdateSound(), 0);
    int late = load("one.wav", 0);
    ASSERT_EQ(E3DPlaySound(late, 0, 0, 0), 0);
    EXPECT_EQ(infoOf(late).voiced, 0);
    // This sound started after the loss and gets its own full 60 frames, counted from its own
    // start.
    frames(59);
    EXPECT_TRUE(playing(late));
    frames(1);
    EXPECT_FALSE(playing(late));
    EXPECT_TRUE(playing(loop));
    EXPECT_TRUE(playing(music));
    EXPECT_EQ(E3DDestroySound(music), 0);
}

}  // namespace
