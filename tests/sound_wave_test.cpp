// What the device really plays, caught with OpenAL Soft's wave writer back end: the rate raises
// the pitch, a sound on the right is louder on the right, and streamed music keeps going past
// its first buffers. Each case is one engine session writing the same file; OpenAL Soft reads
// its configuration once per process, so the back end is chosen before the first session.
#include <gtest/gtest.h>

#include <time.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/sound_headless.h"
#include "sound_files.h"
#include "support/test_support.h"

namespace {

struct Capture {
    int rate = 0;
    std::vector<float> left, right;
};

// The configuration fixes the output path for the whole process, so every session writes to g_out
// and each capture must be read before the next session begins.
std::string g_dir, g_out;

void sleepSeconds(double s) {
    // Splits the time into whole seconds and nanoseconds: 1.8 becomes 1 second and about 800
    // million nanoseconds.
    timespec ts{time_t(s), long((s - double(time_t(s))) * 1e9)};
    nanosleep(&ts, nullptr);
}

uint32_t le32(const std::string& b, size_t at) {
    // Each byte goes through uint8_t because plain char may be signed, and a byte of 128 or more
    // would otherwise fill the upper bits with ones. The caller must make sure that four bytes are
    // there.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// Reads the writer's stereo output (16-bit or float samples).
bool readCapture(const std::string& path, Capture& c) {
    std::string b = readFile(path);
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0) return false;
    int format = 0, channels = 0, bits = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        std::string id = b.substr(pos, 4);
        size_t size = le32(b, pos + 4);
        size_t body = pos + 8;
        if (id == "fmt ") {
            format = uint8_t(b[body]) | uint8_t(b[body + 1]) << 8;
            channels = uint8_t(b[body + 2]);
            c.rate = int(le32(b, body + 4));
            bits = uint8_t(b[body + 14]);
            // 0xFFFE marks the extensible WAV format, where the real format tag stands at the
            // start of the subformat field, 24 bytes into the chunk.
            if (format == 0xFFFE) format = uint8_t(b[body + 24]);
        } else if (id == "data") {
            if (size == 0 || body + size > b.size()) size = b.size() - body;  // not yet finalised
            // This also rejects a data chunk that comes before any fmt chunk, since channels is
            // still 0 then.
            if (channels != 2) return false;
            // One step covers a left and a right sample: 4 bytes at 16 bits, 8 bytes for floats.
            // The loop below drops an incomplete frame at the end.
            size_t step = size_t(bits / 8) * 2;
            for (size_t i = body; i + step <= body + size; i += step) {
                float l, r;
                if (format == 3 && bits == 32) {
                    std::memcpy(&l, &b[i], 4);
                    std::memcpy(&r, &b[i + 4], 4);
                } else if (format == 1 && bits == 16) {
                    l = int16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8) / 32768.0f;
                    r = int16_t(uint8_t(b[i + 2]) | uint8_t(b[i + 3]) << 8) / 32768.0f;
                } else {
                    return false;
                }
                c.left.push_back(l);
                c.right.push_back(r);
            }
            return c.rate > 0;
        }
        // RIFF chunks are padded to an even length, so a chunk of 5 bytes takes up 6.
        pos = body + size + (size & 1);
    }
    return false;
}

// The span where either channel carries signal.
void soundingSpan(const Capture& c, size_t& first, size_t& last) {
    // A silent capture leaves both at 0, which is why the callers that go on to measure check that
    // last is greater than first.
    first = last = 0;
    bool any = false;
    for (size_t i = 0; i < c.left.size(); ++i) {
        if (std::fabs(c.left[i]) > 0.02f || std::fabs(c.right[i]) > 0.02f) {
            if (!any) first = i;
            last = i;
            any = true;
        }
    }
}

// Measures pitch from upward zero crossings: n crossings enclose n - 1 full periods. For example,
// 45 crossings spread over 4400 samples at 44100 give 44 x 44100 / 4400 = 441 Hz. Fewer than two
// crossings give 0.
double frequency(const std::vector<float>& x, size_t from, size_t to, int rate) {
    int crossings = 0;
    size_t firstCross = 0, lastCross = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            if (crossings == 0) firstCross = i;
            lastCross = i;
            crossings++;
        }
    }
    if (crossings < 2) return 0;
    return double(crossings - 1) * rate / double(lastCross - firstCross);
}

double rms(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(x[i]) * x[i];
    // An empty range gives 0 instead of dividing by zero.
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

class SoundWave : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_dir = freshTempDir("sound_wave");
        g_out = g_dir + "/out.wav";
        // Stereo and int16 are a layout that readCapture accepts, and the fixed frequency matches
        // the test tones, so playing at rate 1 needs no resampling.
        std::string conf = "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                           "hrtf = false\n[wave]\nfile = " + g_out + "\n";
        ASSERT_TRUE(writeFile(g_dir + "/alsoft.conf", conf));
        // Both variables are set once for the suite, before any session opens a device. The final
        // 1 overrides values already in the environment, such as a null driver choice.
        setenv("ALSOFT_CONF", (g_dir + "/alsoft.conf").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    // Opens a session writing to the wave file; false when the back end is not there.
    bool begin() {
        // The old capture is removed so that a session that writes nothing cannot pass with the
        // previous session's sound.
        std::remove(g_out.c_str());
        E3DBye();
        E3DSoundUseDeviceHeadless(1);
        if (!startHeadlessEngine()) return false;
        return E3DSoundDeviceActive() == 1;
    }
    // Lets the device play for the given time, closes the session and reads what it wrote.
    Capture end(double seconds) {
        sleepSeconds(seconds);
        // The engine is stopped before the file is read, so the device has finished writing by
        // then.
        stopEngine();
        E3DSoundUseDeviceHeadless(0);
        Capture c;
        EXPECT_TRUE(readCapture(g_out, c)) << g_out;
        return c;
    }
    int load(const std::string& path, int positional) {
        int h = 0;
        EXPECT_EQ(E3DLoadSound(path.c_str(), positional, 0, 1, &h), 0);
        return h;
    }
};

TEST_F(SoundWave, RateRaisesThePitchAndShortensThePlay) {
    const std::string tone = g_dir + "/tone.wav";
    ASSERT_TRUE(soundtest::writeToneWav(tone, 440, 0.6, 44100, 1));
    struct Case {
        float rate;
    } cases[] = {{1.0f}, {1.5f}};
    double measured[2] = {};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(cases[k].rate);
        // Every rate gets a session of its own, so each capture holds exactly one play.
        if (!begin()) GTEST_SKIP() << "OpenAL Soft's wave back end did not open";
        int s = load(tone, 0);
        ASSERT_EQ(E3DSetSoundFrequency(s, cases[k].rate), 0);
        ASSERT_EQ(E3DPlaySound(s, 0, 0, 0), 0);
        // One second of real time is longer than the slowest case, 0.6 seconds at rate 1, so the
        // tone's end is captured too.
        Capture c = end(1.0);
        size_t first = 0, last = 0;
        soundingSpan(c, first, last);
        ASSERT_GT(last, first);
        double seconds = double(last - first) / c.rate;
        // At rate 1.5 the 0.6 seconds shrink to 0.4.
        EXPECT_NEAR(seconds, 0.6 / cases[k].rate, 0.02);
        // A fiftieth of a second, 882 samples at 44100, is left out at both ends so that the
        // tone's start and end do not disturb the count of crossings.
        size_t margin = size_t(c.rate / 50);
        measured[k] = frequency(c.left, first + margin, last - margin, c.rate);
        EXPECT_NEAR(measured[k], 440.0 * cases[k].rate, 440.0 * cases[k].rate * 0.01);
    }
    // The ratio checks the change of pitch directly, whatever small error both measurements share.
    EXPECT_NEAR(measured[1] / measured[0], 1.5, 0.015);
}

TEST_F(SoundWave, ASoundOnTheRightIsLouderOnTheRight) {
    const std::string tone = g_dir + "/tone.wav";
    ASSERT_TRUE(soundtest::writeToneWav(tone, 440, 0.5, 44100, 1));
    struct Case {
        float x;
        bool rightLouder;
    } cases[] = {{1000, true}, {-1000, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x);
        if (!begin()) GTEST_SKIP() << "OpenAL Soft's wave back end did not open";
        int s = load(tone, 1);
        ASSERT_EQ(E3DSet3DSoundListenerMovement(-1), 0);  // origin, facing +Z: +X is on the right
        ASSERT_EQ(E3DSet3DSoundMovement(s, {k.x, 0, 0}, {0, 0, 0}), 0);
        // Listener, place and update all come before the play call, so the tone is on its side
        // from its first sample.
        ASSERT_EQ(E3DUpdateSound(), 0);
        ASSERT_EQ(E3DPlaySound(s, 0, 0, 0), 0);
        Capture c = end(0.9);
        size_t first = 0, last = 0;
        soundingSpan(c, first, last);
        ASSERT_GT(last, first);
        double l = rms(c.left, first, last), r = rms(c.right, first, last);
        // The near side must have more than twice the level of the other, so a slight imbalance is
        // not enough to pass.
        if (k.rightLouder)
            EXPECT_GT(r, 2 * l) << "left " << l << " right " << r;
        else
            EXPECT_GT(l, 2 * r) << "left " << l << " right " << r;
    }
}

TEST_F(SoundWave, StreamedMusicLoopsOnPastItsFirstBuffers) {
    const std::string music = g_dir + "/music.ogg";
    // 0.3 seconds at 440 Hz hold exactly 132 cycles, so the tone runs on evenly where one pass
    // joins the next.
    ASSERT_TRUE(soundtest::writeToneOgg(music, 440, 0.3, 44100, 2));
    if (!begin()) GTEST_SKIP() << "OpenAL Soft's wave back end did not open";
    int s = load(music, 0);
    ASSERT_EQ(E3DPlaySound(s, 0, 0, 255), 0);
    // Real time passes here without any frame or update call, about six passes of the music, so
    // the stream has to refill its buffers unaided.
    sleepSeconds(1.8);
    int p = 0;
    ASSERT_EQ(E3DIsSoundPlaying(s, &p), 0);
    EXPECT_EQ(p, 1);
    // Stopping the music before the session closes leaves silence at the end of the capture, which
    // the upper limit on the length below depends on.
    ASSERT_EQ(E3DStopSound(s), 0);
    Capture c = end(0.3);
    size_t first = 0, last = 0;
    soundingSpan(c, first, last);
    double seconds = double(last - first) / c.rate;
    // Four quarter-second buffers hold one second: anything beyond came from the stream thread.
    EXPECT_GT(seconds, 1.6);
    EXPECT_LT(seconds, 2.0);
    // The pitch is taken over half a second around the middle, which is longer than one pass and
    // so always includes a join between two passes.
    size_t mid = (first + last) / 2;
    EXPECT_NEAR(frequency(c.left, mid - size_t(c.rate / 4), mid + size_t(c.rate / 4), c.rate), 440, 5);
}

}  // namespace
