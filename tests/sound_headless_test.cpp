// The sound calls on the headless back end: play state by the frame clock, volume, rate, place
// and Doppler as the listener hears them, and refusal of bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/sound_headless.h"
#include "engine/sound/sound_internal.h"
#include "sound_files.h"
#include "support/test_support.h"

namespace {

using soundtest::writeBytes;
using soundtest::writeToneWav;

// Time moves for the sounds only through these calls, so the tests can name the exact frame on
// which a sound ends.
void frames(int n) {
    for (int i = 0; i < n; ++i) E3DWaitbyFPS(60, nullptr);
}

bool playing(int sound) {
    int p = -1;
    // The call's own result says whether the handle was accepted; the play state comes back
    // through p.
    EXPECT_EQ(E3DIsSoundPlaying(sound, &p), 0);
    return p == 1;
}

E3DSoundInfo infoOf(int sound) {
    E3DSoundInfo i{};
    EXPECT_EQ(E3DGetSoundInfo(sound, &i), 0);
    return i;
}

class SoundHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        dir = freshTempDir("sound_headless");
        // One second at the default rate of 22050, which makes 60 frames of play at rate 1.
        ASSERT_TRUE(writeToneWav(dir + "/one.wav", 440, 1.0));
    }
    void TearDown() override { stopEngine(); }
    int load(const std::string& name, int positional) {
        int h = 0;
        EXPECT_EQ(E3DLoadSound((dir + "/" + name).c_str(), positional, 0, 1, &h), 0);
        return h;
    }
    std::string dir;
};

TEST_F(SoundHeadless, PlayLastsAsLongAsTheRecordingTimesItsPasses) {
    // The loop count is the number of extra passes: 0 gives one pass of 60 frames, 2 gives three
    // passes and 180 frames. A negative count acts like 0.
    struct Case {
        int loopCount;
        int lastPlayingFrame;  // frames after the start at which it still plays
    } cases[] = {{0, 59}, {-5, 59}, {2, 179}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loopCount);
        // Each case loads its own sound, so no play state carries over from the case before.
        int s = load("one.wav", 0);
        ASSERT_EQ(E3DPlaySound(s, 0, 0, c.loopCount), 0);
        EXPECT_TRUE(playing(s));
        frames(c.lastPlayingFrame);
        EXPECT_TRUE(playing(s));
        frames(1);
        EXPECT_FALSE(playing(s));
        ASSERT_EQ(E3DDestroySound(s), 0);
    }
}

TEST_F(SoundHeadless, LoopingPlaysUntilStoppedAndStopRewinds) {
    int s = load("one.wav", 1);
    ASSERT_EQ(E3DPlaySound(s, 0, 0, 255), 0);
    frames(600);
    EXPECT_TRUE(playing(s));
    // The position counts all the time played and does not wrap at the end of the recording: 600
    // frames give 10.0 seconds of a one-second file.
    EXPECT_NEAR(infoOf(s).position, 10.0, 1e-6);
    ASSERT_EQ(E3DStopSound(s), 0);
    EXPECT_FALSE(playing(s));
    // Stopping sets the position back to exactly 0, which is why the next play starts from the
    // beginning.
    EXPECT_EQ(infoOf(s).position, 0.0);
    EXPECT_EQ(E3DStopSound(s), 0);  // stopping again is fine
    // Played again it starts from the beginning and runs its full second.
    ASSERT_EQ(E3DPlaySound(s, 0, 0, 0), 0);
    // The new play's loop count of 0 replaces the earlier 255, so the sound now ends after a
    // single pass.
    frames(59);
    EXPECT_TRUE(playing(s));
    frames(1);
    EXPECT_FALSE(playing(s));
}

TEST_F(SoundHeadless, PlayingAgainWhilePlayingGoesOnWithoutRestart) {
    int s = load("one.wav", 0);
    ASSERT_EQ(E3DPlaySound(s, 0, 0, 0), 0);
    // If each call restarted the sound, it would run 60 frames from the last call. It has to end
    // 60 frames after the first one instead.
    for (int i = 0; i < 59; ++i) {
        frames(1);
        ASSERT_EQ(E3DPlaySound(s, 0, 0, 0), 0);  // a beep started on every frame of its stage
    }
    EXPECT_TRUE(playing(s));
    frames(1);
    EXPECT_FALSE(playing(s));
}

TEST_F(SoundHeadless, StartSampleSkipsIntoTheRecording) {
    int s = load("one.wav", 0);  // 22050 frames
    // Starting at 11025 of 22050 leaves half a second, which is 30 frames.
    ASSERT_EQ(E3DPlaySound(s, 11025, 0, 0), 0);
    frames(29);
    EXPECT_TRUE(playing(s));
    frames(1);
    EXPECT_FALSE(playing(s));
    ASSERT_EQ(E3DPlaySound(s, 999999, 0, 0), 0);  // past the end: from the start
    // Still playing after 59 frames shows that the oversized start was neither refused nor taken
    // as the end of the recording.
    frames(59);
    EXPECT_TRUE(playing(s));
}

TEST_F(SoundHeadless, RateRunsTheClockAndChangesMidPlayCountFromThen) {
    int s = load("one.wav", 0);
    // At rate 2 the one-second recording passes in 30 frames.
    ASSERT_EQ(E3DSetSoundFrequency(s, 2.0f), 0);
    ASSERT_EQ(E3DPlaySound(s, 0, 0, 0), 0);
    frames(29);
    EXPECT_TRUE(playing(s));
    frames(1);
    EXPECT_FALSE(playing(s));

    // Half the recording at rate 1, then the other half at 0.5: 30 + 60 frames.
    ASSERT_EQ(E3DSetSoundFrequency(s, 1.0f), 0);
    ASSERT_EQ(E3DPlaySound(s, 0, 0, 0), 0);
    frames(30);
    ASSERT_EQ(E3DSetSoundFrequency(s, 0.5f), 0);
    // The half already played stays counted at rate 1. Applying 0.5 to the whole elapsed time
    // would put the position back to a quarter and make the sound last 90 more frames instead of
    // 60.
    frames(59);
    EXPECT_TRUE(playing(s));
    frames(1);
    EXPECT_FALSE(playing(s));
}

TEST_F(SoundHeadless, OutOfRangeVolumesAndRatesAreClampedOrIgnored) {
    int s = load("one.wav", 0);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Volumes are held between 0 and 1, and NaN becomes silence. The 1/250 case shows that a very
    // small volume is kept and not rounded to 0.
    struct VolumeCase {
        float given, kept;
    } volumes[] = {{0.4f, 0.4f}, {1.0f / 250, 1.0f / 250}, {-1, 0}, {nan, 0}, {7, 1}, {inf, 1}, {-inf, 0}};
    for (const VolumeCase& c : volumes) {
        SCOPED_TRACE(c.given);
        ASSERT_EQ(E3DSetSoundVolume(c.given, s), 0);
        EXPECT_FLOAT_EQ(infoOf(s).volume, c.kept);
        // A flat sound has no distance loss, so the gain heard equals the volume that was kept.
        EXPECT_FLOAT_EQ(infoOf(s).heardGain, c.kept);
    }
    // Rates are held between 1/64 and 16. NaN ends at the upper limit here, whereas a NaN volume
    // ends at the lower one, so the two clamps cannot simply share one NaN rule.
    struct RateCase {
        float given, kept;
    } rates[] = {{1.5f, 1.5f}, {0, 1.0f / 64}, {-3, 1.0f / 64}, {1000, 16}, {nan, 16}, {inf, 16}};
    for (const RateCase& c : rates) {
        SCOPED_TRACE(c.given);
        ASSERT_EQ(E3DSetSoundFrequency(s, c.given), 0);
        EXPECT_FLOAT_EQ(infoOf(s).rate, c.kept);
    }
}

// The listener stands at the origin facing +Z with +X on its right until a camera is reported.
TEST_F(SoundHeadless, PlaceDecidesSideAndLoudness) {
    int s = load("one.wav", 1);
    ASSERT_EQ(E3DSet3DSoundEmiDist(s, 8000), 0);  // full volume within 1000, silent from 8000
    ASSERT_EQ(E3DSet3DSoundListenerMovement(-1), 0);
    // Beyond 1000 the gain is 1000 / distance, and from 4000 on it is also multiplied by (8000 -
    // distance) / 4000. At 2000 only the first part applies, giving 0.5. The pan follows direction
    // alone, so it is still 1 at 30000, where nothing is heard.
    struct Case {
        E3DVec3 pos;
        float pan;   // expected, within 0.01
        float gain;  // expected, within 0.001
    } cases[] = {
        {{500, 0, 0}, 1, 1},         // right, near
        {{-500, 0, 0}, -1, 1},       // left, near
        {{0, 0, 900}, 0, 1},         // ahead
        {{0, 0, -2000}, 0, 0.5f},    // behind, inverse distance
        {{0, 0, 6000}, 0, 0.0833f},  // in the fade: 1000/6000 x (8000-6000)/4000
        {{0, 0, 8000}, 0, 0},        // at the emission distance: silent
        {{30000, 0, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.z);
        ASSERT_EQ(E3DSet3DSoundMovement(s, c.pos, {0, 0, 0}), 0);
        // The values are read straight after the move with no update between, so they must reflect
        // the new place at once.
        E3DSoundInfo i = infoOf(s);
        EXPECT_NEAR(i.heardPan, c.pan, 0.01f);
        EXPECT_NEAR(i.heardGain, c.gain, 0.001f);
    }
    // Volume scales what is heard.
    ASSERT_EQ(E3DSet3DSoundMovement(s, {0, 0, -2000}, {0, 0, 0}), 0);
    ASSERT_EQ(E3DSetSoundVolume(0.5f, s), 0);
    // Volume 0.5 times the distance gain 1000 / 2000 gives 0.25.
    EXPECT_NEAR(infoOf(s).heardGain, 0.25f, 0.001f);
}

TEST_F(SoundHeadless, ListenerFollowsTheCameraWhenAsked) {
    int s = load("one.wav", 1);
    ASSERT_EQ(E3DSet3DSoundMovement(s, {1000, 0, 0}, {0, 0, 0}), 0);
    // A camera at (1000, 0, 2000) looking towards -Z has the sound straight ahead; one at
    // (1000, 0, -500) looking along +X has it on its left.
    e3d::soundSetCameraPose({1000, 0, 2000}, {0, 0, -1}, {0, 1, 0});
    ASSERT_EQ(E3DSet3DSoundListenerMovement(-1), 0);
    ASSERT_EQ(E3DUpdateSound(), 0);
    // The camera shares the sound's X of 1000, so the sound lies on its line of sight and the pan
    // is 0.
    EXPECT_NEAR(infoOf(s).heardPan, 0, 0.01f);
    e3d::soundSetCameraPose({1000, 0, -500}, {1, 0, 0}, {0, 1, 0});
    // Only the pose has been reported at this point. An update alone must not move the listener,
    // so the pan stays as it was.
    ASSERT_EQ(E3DUpdateSound(), 0);
    EXPECT_NEAR(infoOf(s).heardPan, 0, 0.01f) << "the listener moves only when asked";
    // This call takes over the pose reported above. Looking along +X with +Y up puts +Z on the
    // left, and the sound is 500 away in that direction.
    ASSERT_EQ(E3DSet3DSoundListenerMovement(-1), 0);
    ASSERT_EQ(E3DUpdateSound(), 0);
    EXPECT_NEAR(infoOf(s).heardPan, -1, 0.01f);
    // The listener call accepts -1 in these tests, while 3 is refused with the result 1.
    EXPECT_EQ(E3DSet3DSoundListenerMovement(3), 1);
}

TEST_F(SoundHeadless, DopplerRaisesApproachingAndLowersReceding) {
    int s = load("one.wav", 1);
    // A rate other than 1 shows that the shift multiplies the set rate instead of replacing it.
    ASSERT_EQ(E3DSetSoundFrequency(s, 1.2f), 0);
    ASSERT_EQ(E3DSet3DSoundListenerMovement(-1), 0);
    // 76 units per frame is a tenth of the speed of sound.
    ASSERT_EQ(E3DSet3DSoundMovement(s, {0, 0, 3000}, {0, 0, -76}), 0);
    // Sound travels 760 units per frame here, and an approaching source divides by 760 - 76 = 684:
    // 1.2 x 1.111 is about 1.333.
    EXPECT_NEAR(infoOf(s).heardRate, 1.2f * 760 / 684, 1e-4);
    ASSERT_EQ(E3DSet3DSoundMovement(s, {0, 0, 3000}, {0, 0, 76}), 0);
    // Moving away divides by 760 + 76 = 836, which lowers the rate to about 1.091.
    EXPECT_NEAR(infoOf(s).heardRate, 1.2f * 760 / 836, 1e-4);
    ASSERT_EQ(E3DSet3DSoundMovement(s, {0, 0, 3000}, {76, 0, 0}), 0);  // crossing: no shift
    EXPECT_NEAR(infoOf(s).heardRate, 1.2f, 1e-5);
    ASSERT_EQ(E3DSet3DSoundDopplerScaler(s, 0.5f), 0);
    ASSERT_EQ(E3DSet3DSoundMovement(s, {0, 0, 3000}, {0, 0, -76}), 0);
    // The scaler multiplies the speed: 76 x 0.5 = 38, and 760 - 38 = 722.
    EXPECT_NEAR(infoOf(s).heardRate, 1.2f * 760 / 722, 1e-4);
    // A NaN scaler is accepted and acts as 0, so the shift disappears and the plain rate remains.
    ASSERT_EQ(E3DSet3DSoundDopplerScaler(s, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_NEAR(infoOf(s).heardRate, 1.2f, 1e-5);

    // The listener's own movement counts too: a camera closing in at 76 units per frame.
    ASSERT_EQ(E3DSet3DSoundDopplerScaler(s, 1), 0);
    // The source is put at rest so that any shift below comes from the listener alone.
    ASSERT_EQ(E3DSet3DSoundMovement(s, {0, 0, 3000}, {0, 0, 0}), 0);
    // The listener's speed is the distance between the poses of two listener calls, so a first
    // pose has to be taken over before the second one can count as movement.
    e3d::soundSetCameraPose({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    ASSERT_EQ(E3DSet3DSoundListenerMovement(-1), 0);
    e3d::soundSetCameraPose({0, 0, 76}, {0, 0, 1}, {0, 1, 0});
    ASSERT_EQ(E3DSet3DSoundListenerMovement(-1), 0);
    ASSERT_EQ(E3DUpdateSound(), 0);
    // A moving listener changes the numerator: (760 + 76) / 760 is 1.1, giving a rate of 1.32.
    EXPECT_NEAR(infoOf(s).heardRate, 1.2f * 836 / 760, 1e-4);
    // A camera cut (a jump beyond the speed of sound) is no movement.
    e3d::soundSetCameraPose({0, 0, -5000}, {0, 0, 1}, {0, 1, 0});
    // From Z 76 to -5000 is a jump of 5076 units, far more than 760 in one step, so it must leave
    // no speed behind.
    ASSERT_EQ(E3DSet3DSoundListenerMovement(-1), 0);
    ASSERT_EQ(E3DUpdateSound(), 0);
    EXPECT_NEAR(infoOf(s).heardRate, 1.2f, 1e-5);

    // Flat sounds have no place: no pan, no fade, no shift.
    int flat = load("one.wav", 0);
    // The place and speed are accepted for a flat sound without an error, but change nothing that
    // is heard.
    ASSERT_EQ(E3DSet3DSoundMovement(flat, {90000, 0, 0}, {0, 0, -300}), 0);
    E3DSoundInfo f = infoOf(flat);
    EXPECT_FLOAT_EQ(f.heardGain, 1);
    EXPECT_FLOAT_EQ(f.heardPan, 0);
    EXPECT_FLOAT_EQ(f.heardRate, 1);
}

TEST_F(SoundHeadless, OggVorbisMusicStreamsAndPositionalOggDoesNot) {
    ASSERT_TRUE(soundtest::writeToneOgg(dir + "/music.ogg", 330, 2.0));
    int music = load("music.ogg", 0);
    // The same file is loaded a second time as positional, so the positional flag alone decides
    // whether it is streamed.
    int effect = load("music.ogg", 1);
    E3DSoundInfo m = infoOf(music), e = infoOf(effect);
    EXPECT_EQ(m.streamed, 1);
    EXPECT_EQ(e.streamed, 0);
    EXPECT_NEAR(m.duration, 2.0, 0.01);
    EXPECT_NEAR(e.duration, 2.0, 0.01);
    ASSERT_EQ(E3DPlaySound(music, 0, 0, 255), 0);
    // 1200 frames are 20 seconds, ten times the length of the music, so it must have looped.
    frames(1200);
    EXPECT_TRUE(playing(music));
}

TEST_F(SoundHeadless, DamagedOrMissingFilesFailAndCreateNothing) {
    using soundtest::put16;
    using soundtest::put32;
    std::string good = soundtest::wavBytes(soundtest::tone(440, 0.1, 8000, 1), 8000, 1);
    // Offsets into the 44-byte header: 20 is the format tag, 22 the channels, 24 the rate and 34
    // the bits per sample. Zeroing the low half at 24 makes the whole rate 0, because 8000 fits in
    // 16 bits.
    auto withField = [&](size_t at, int value) {  // a copy with one 16-bit header field changed
        std::string b = good;
        b[at] = char(value & 255);
        b[at + 1] = char((value >> 8) & 255);
        return b;
    };
    // 12 bytes of RIFF header and 24 of fmt chunk, so the file stops just before its data chunk.
    std::string noData = good.substr(0, 36);
    std::string dataFirst = "RIFF";
    put32(dataFirst, 28);
    dataFirst += "WAVEdata";
    put32(dataFirst, 4);
    dataFirst += "abcd";
    std::string hugeChunk = good.substr(0, 12) + "JUNK";
    // The chunk's body would start at byte 20. Adding this size in 32 bits wraps round to 4, so a
    // reader must not advance with 32-bit sums.
    put32(hugeChunk, 0xFFFFFFF0u);
    struct Case {
        const char* name;
        std::string bytes;  // nothing written for "missing"
    } cases[] = {
        {"missing", ""},
        {"empty", std::string()},
        {"short", "RI"},
        {"text", "this is not a sound at all"},
        {"riff-not-wave", std::string("RIFF\x04\0\0\0AVI ", 12)},
        {"no-data", noData},
        {"data-before-fmt", dataFirst},
        {"chunk-past-end", hugeChunk},
        {"12-bit", withField(34, 12)},
        {"adpcm", withField(20, 2)},
        {"no-channels", withField(22, 0)},
        {"six-channels", withField(22, 6)},
        {"rate-zero", withField(24, 0)},
        {"ogg-garbage", "OggS" + std::string(200, 'x')},
    };
    std::string oggBytes;
    ASSERT_TRUE(soundtest::writeToneOgg(dir + "/whole.ogg", 330, 0.5));
    oggBytes = readFile(dir + "/whole.ogg");
    // The count is taken before the first bad load, so an object left behind by any failed load
    // shows up in the comparison at the end.
    int before = 0;
    ASSERT_EQ(E3DGetLiveObjectCount(&before), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/" + c.name + ".wav";
        if (std::string(c.name) != "missing") {
            ASSERT_TRUE(writeBytes(path, c.bytes));
        }
        // Flat and positional sounds can be loaded differently, as streaming shows, so every bad
        // file is tried as both.
        for (int positional : {0, 1}) {
            // -7 is a marker: a failed load must leave the caller's handle variable untouched, not
            // set it to 0.
            int h = -7;
            EXPECT_NE(E3DLoadSound(path.c_str(), positional, 0, 1, &h), 0);
            EXPECT_EQ(h, -7);
        }
    }
    // An Ogg file cut inside its headers.
    ASSERT_TRUE(writeBytes(dir + "/cut.ogg", oggBytes.substr(0, 60)));
    int h = -7;
    EXPECT_NE(E3DLoadSound((dir + "/cut.ogg").c_str(), 0, 0, 1, &h), 0);
    EXPECT_NE(E3DLoadSound(nullptr, 0, 0, 1, &h), 0);
    EXPECT_EQ(h, -7);
    int after = 0;
    ASSERT_EQ(E3DGetLiveObjectCount(&after), 0);
    EXPECT_EQ(after, before);
}

TEST_F(SoundHeadless, WavCutShortPlaysWhatIsThere) {
    std::string whole = soundtest::wavBytes(soundtest::tone(440, 1.0, 8000, 1), 8000, 1);
    ASSERT_TRUE(writeBytes(dir + "/cut.wav", whole.substr(0, 44 + 8000)));  // half the samples
    int s = load("cut.wav", 0);
    // The header still claims 16000 bytes of samples but only 8000 are there: 4000 samples at 8000
    // per second last 0.5 seconds.
    EXPECT_NEAR(infoOf(s).duration, 0.5, 1e-9);
}

TEST_F(SoundHeadless, BadHandlesFailAndDestroyFreesTheHandle) {
    int before = 0, during = 0, after = 0;
    ASSERT_EQ(E3DGetLiveObjectCount(&before), 0);
    int s = load("one.wav", 1);
    ASSERT_EQ(E3DGetLiveObjectCount(&during), 0);
    EXPECT_EQ(during, before + 1);
    ASSERT_EQ(E3DPlaySound(s, 0, 0, 255), 0);
    // The sound is destroyed while it is still looping, which must work without a stop first.
    ASSERT_EQ(E3DDestroySound(s), 0);
    ASSERT_EQ(E3DGetLiveObjectCount(&after), 0);
    EXPECT_EQ(after, before);
    int p = 0;
    // The list includes s, so a handle that was valid a moment ago has to be refused like one that
    // was never given out.
    for (int bad : {0, -1, s, 9999}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(E3DPlaySound(bad, 0, 0, 0), 0);
        EXPECT_NE(E3DStopSound(bad), 0);
        EXPECT_NE(E3DIsSoundPlaying(bad, &p), 0);
        EXPECT_NE(E3DSetSoundVolume(1, bad), 0);
        EXPECT_NE(E3DSetSoundFrequency(bad, 1), 0);
        EXPECT_NE(E3DSet3DSoundMovement(bad, {0, 0, 0}, {0, 0, 0}), 0);
        EXPECT_NE(E3DSet3DSoundEmiDist(bad, 100), 0);
        EXPECT_NE(E3DSet3DSoundDopplerScaler(bad, 1), 0);
        EXPECT_NE(E3DDestroySound(bad), 0);
    }
    // The update still succeeds after a playing sound has been destroyed.
    EXPECT_EQ(E3DUpdateSound(), 0);
}

TEST(SoundBeforeInit, CallsFailWithoutAnEngine) {
    // This test has no fixture, so it closes any engine an earlier test may have left open.
    E3DBye();
    int h = 0;
    EXPECT_NE(E3DLoadSound("x.wav", 0, 0, 1, &h), 0);
    EXPECT_NE(E3DPlaySound(1, 0, 0, 0), 0);
}

}  // namespace
