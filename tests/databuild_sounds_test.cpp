// The built data folder: every sound and piece of music the game opens loads through the engine
// as the game loads it; loops run on without a click; engine loops sound at their engine speed.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/e3d.h"
#include "support/test_support.h"

namespace {

const std::string DATA = std::string(ZK_BUILD_DIR) + "/data/";

struct EngineSound {
    const char* stem;
    float rpm;  // the engine speed at which the recording plays at its own pitch
};
// Stems and engine speeds of the fifteen engines (engines 1 and 3 share "engine").
const EngineSound ENGINE_SOUNDS[] = {{"engine13", 4000}, {"engine", 5000},   {"engine2", 5000},    {"engine3", 3000},
                                     {"engine5", 7000},  {"engine14", 7000}, {"engine9", 6000},    {"engine8", 5000},
                                     {"engine6", 6000},  {"engine7", 6500},  {"engine10", 6000},   {"engine10-2", 7000},
                                     {"engine11", 7000}, {"engine99", 2000}};

const char* const EFFECTS[] = {"turbo1", "turbo2", "skeel", "sand", "grass", "futi", "clash"};
const char* const LOOPS[] = {"turbo2", "skeel", "sand", "grass", "futi"};

struct Pcm {
    int rate = 0, channels = 0;
    std::vector<float> mono;  // channels averaged
};

// Reads a 16-bit PCM WAV by walking its chunks.
Pcm readWav(const std::string& path) {
    Pcm p;
    const std::string b = readFile(path);
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return p;
    auto u32 = [&](size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
                                       uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24; };
    auto u16 = [&](size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
    int bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t len = u32(at + 4);
        if (id == "fmt ") {
            p.channels = u16(at + 10);
            p.rate = int(u32(at + 12));
            bits = u16(at + 22);
        } else if (id == "data" && bits == 16 && p.channels > 0) {
            const size_t frames = std::min(len, b.size() - at - 8) / size_t(2 * p.channels);
            for (size_t i = 0; i < frames; ++i) {
                float sum = 0;
                for (int c = 0; c < p.channels; ++c)
                    sum += float(int16_t(u16(at + 8 + (i * size_t(p.channels) + size_t(c)) * 2))) / 32768.0f;
                p.mono.push_back(sum / float(p.channels));
            }
        }
        at += 8 + len + (len & 1);
    }
    return p;
}

Pcm readOgg(const std::string& path) {
    Pcm p;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return p;
    const vorbis_info* vi = ov_info(&vf, -1);
    p.rate = int(vi->rate);
    p.channels = vi->channels;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        for (long i = 0; i < n; ++i) {
            float sum = 0;
            for (int c = 0; c < p.channels; ++c) sum += pcm[c][i];
            p.mono.push_back(sum / float(p.channels));
        }
    }
    ov_clear(&vf);
    return p;
}

// The step from the last sample back to the first, against the steps inside the sound: a loop
// that clicks has a seam far larger than almost every step it makes while it plays.
void expectSeamless(const Pcm& p, const std::string& what) {
    ASSERT_GT(p.mono.size(), 1000u) << what;
    std::vector<float> steps;
    for (size_t i = 1; i < p.mono.size(); ++i) steps.push_back(std::fabs(p.mono[i] - p.mono[i - 1]));
    std::sort(steps.begin(), steps.end());
    const float p999 = steps[steps.size() * 999 / 1000];
    const float seam = std::fabs(p.mono.front() - p.mono.back());
    EXPECT_LE(seam, p999) << what << ": seam " << seam << " against the 99.9th percentile step " << p999;
}

TEST(DataSounds, EverySoundTheGameOpensLoadsAsTheGameLoadsIt) {
    ASSERT_NE(startHeadlessEngine(), 0);
    struct Load {
        std::string path;
        int positional;
    };
    std::vector<Load> loads;
    // Start-up: the menu sounds, the race signals and the menu music, all flat.
    for (const char* n : {"s1", "s2", "s3", "s4", "sig1", "sig2", "s5", "s6", "s7", "s8"})
        loads.push_back({std::string("se/") + n + ".wav", 0});
    loads.push_back({"bgm/1.ogg", 0});
    // Race set-up and teardown: course music, the ending run, the Grand Prix menu music.
    for (int n = 2; n <= 11; ++n) loads.push_back({"bgm/" + std::to_string(n) + ".ogg", 0});
    // Car assembly: the engine and the effect sounds, positional.
    for (const EngineSound& e : ENGINE_SOUNDS) loads.push_back({std::string("model/engine/1/") + e.stem + ".wav", 1});
    for (const char* n : EFFECTS) loads.push_back({std::string("se/") + n + ".wav", 1});
    for (const Load& l : loads) {
        int sound = 0;
        EXPECT_EQ(E3DLoadSound((DATA + l.path).c_str(), l.positional, 0, 1, &sound), 0) << l.path;
        if (sound) E3DDestroySound(sound);
    }
    stopEngine();
}

// A generator that goes unstable writes silence or noise at full scale; every sound must be heard
// and none may sit at the clipping level.
TEST(DataSounds, EverySoundIsAudibleAndNotClipped) {
    std::vector<std::string> files;
    for (const char* n : {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "sig1", "sig2"}) files.push_back(std::string("se/") + n + ".wav");
    for (const char* n : EFFECTS) files.push_back(std::string("se/") + n + ".wav");
    for (const EngineSound& e : ENGINE_SOUNDS) files.push_back(std::string("model/engine/1/") + e.stem + ".wav");
    for (const std::string& f : files) {
        const Pcm p = readWav(DATA + f);
        ASSERT_FALSE(p.mono.empty()) << f;
        double sum = 0;
        float peak = 0;
        for (float v : p.mono) {
            sum += double(v) * v;
            peak = std::max(peak, std::fabs(v));
        }
        const double rms = std::sqrt(sum / double(p.mono.size()));
        EXPECT_GT(rms, 0.02) << f << " is nearly silent";
        EXPECT_LT(rms, 0.7) << f;
        EXPECT_LT(peak, 0.99f) << f << " clips";
    }
}

TEST(DataSounds, LoopingSoundsRunOnWithoutAClick) {
    for (const char* n : LOOPS) expectSeamless(readWav(DATA + "se/" + n + ".wav"), n);
    for (const EngineSound& e : ENGINE_SOUNDS) expectSeamless(readWav(DATA + "model/engine/1/" + e.stem + ".wav"), e.stem);
}

TEST(DataSounds, MusicLoopsForAtLeastAMinuteWithoutAClick) {
    for (int n = 1; n <= 11; ++n) {
        const std::string path = DATA + "bgm/" + std::to_string(n) + ".ogg";
        const Pcm p = readOgg(path);
        ASSERT_GT(p.rate, 0) << path;
        EXPECT_GE(double(p.mono.size()) / p.rate, 60.0) << path;
        expectSeamless(p, path);
    }
}

// The race plays an engine loop at rate rpm / engineSoundRpm (times a constant), so the loop must
// sound like its engine at engineSoundRpm: its strongest short period is a firing or crank period
// of that engine speed, not some other pitch.
TEST(DataSounds, EngineLoopsAreRecordedAtTheirEngineSpeed) {
    for (const EngineSound& e : ENGINE_SOUNDS) {
        const Pcm p = readWav(DATA + "model/engine/1/" + e.stem + ".wav");
        ASSERT_GT(p.mono.size(), 4000u) << e.stem;
        const size_t n = std::min<size_t>(p.mono.size(), size_t(p.rate));
        const int minLag = p.rate / 1500, maxLag = p.rate / 12;
        std::vector<double> r(size_t(maxLag) + 1, 0.0);
        double energy = 0;
        for (size_t i = 0; i < n; ++i) energy += double(p.mono[i]) * p.mono[i];
        double best = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double s = 0;
            for (size_t i = 0; i < n; ++i) s += double(p.mono[i]) * p.mono[(i + size_t(lag)) % p.mono.size()];
            r[size_t(lag)] = s / energy;
            best = std::max(best, r[size_t(lag)]);
        }
        ASSERT_GT(best, 0.5) << e.stem << " has no steady period";
        // The first local peak that comes close to the best one is the pitch period.
        int period = 0;
        for (int lag = minLag + 1; lag < maxLag && period == 0; ++lag)
            if (r[size_t(lag)] >= 0.85 * best && r[size_t(lag)] >= r[size_t(lag - 1)] && r[size_t(lag)] >= r[size_t(lag + 1)])
                period = lag;
        ASSERT_GT(period, 0) << e.stem;
        const double hz = double(p.rate) / period;
        const double perRev = hz / (e.rpm / 60.0);
        bool engineOrder = false;
        for (double k : {0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0})
            engineOrder = engineOrder || std::fabs(perRev - k) <= 0.025 * k;
        EXPECT_TRUE(engineOrder) << e.stem << ": period of " << hz << " Hz is " << perRev << " per revolution at " << e.rpm
                                 << " rpm";
    }
}

}  // namespace
