// Cost of one E3DUpdateSound with 100 positional sounds playing: twelve cars going round a course,
// each with eight sounds (engine, squeal, surfaces, turbo, supercharger, crash) moved and re-pitched
// every frame, plus four at the start line, the listener following the first car. Measured without
// a device and with OpenAL Soft's null device (which mixes in real time on its own thread); the
// paced run also reports how much of a CPU the device's threads take.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/sound_headless.h"
#include "engine/sound/sound_internal.h"
#include "cli_args.h"

namespace {

double now(clockid_t id = CLOCK_MONOTONIC) {
    timespec t;
    clock_gettime(id, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Emits the low byte first, as RIFF requires; masking also handles negative samples, so -2 becomes
// FE FF.
void put16(std::string& s, int v) {
    s += char(v & 255);
    s += char((v >> 8) & 255);
}
void put32(std::string& s, unsigned v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 255);
}

// Builds a whole mono 16-bit PCM WAV in memory, then writes it in one go. At 1.5 seconds n is
// 33075, so the data chunk holds 66150 bytes and the RIFF size is 66186; the 36 covers the header
// bytes that follow the size field. Returns false if the file cannot be opened or closed.
bool writeTone(const std::string& path, double hz, double seconds) {
    const int rate = 22050;
    int n = int(seconds * rate);
    std::string s = "RIFF";
    put32(s, unsigned(36 + n * 2));
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, 1);
    put32(s, rate);
    put32(s, rate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, unsigned(n * 2));
    for (int i = 0; i < n; ++i) put16(s, int(8000 * std::sin(2 * M_PI * hz * i / rate)));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(s.data(), 1, s.size(), f);
    return std::fclose(f) == 0;
}

// Handles are stored in car order, eight to a car, with the four standing sounds last. placeFrame
// finds a sound by car * 8 + k, so the push order in setUp must not change.
struct Race {
    std::vector<int> sounds;
    std::vector<int> engines;
};

// NAMES, EMI and the HZ table in main share one index. Entry 0 must stay the engine, because setUp
// gives index 0 its own volume and records it for re-pitching.
const char* NAMES[8] = {"engine", "skeel", "sand", "grass", "futi", "turbo1", "turbo2", "clash"};
const float EMI[8] = {30000, 20000, 6000, 6000, 6000, 6000, 4000, 4000};

// Needs a started engine and the tone files on disk. Each car loads its own handle for each of the
// eight files, giving 96, and the last four make 100.
Race setUp(const std::string& dir) {
    Race r;
    for (int car = 0; car < 12; ++car) {
        for (int k = 0; k < 8; ++k) {
            int h = 0;
            std::string path = dir + "/" + NAMES[k] + ".wav";
            if (E3DLoadSound(path.c_str(), 1, 0, 1, &h) != 0) std::exit(1);
            E3DSet3DSoundEmiDist(h, EMI[k]);
            E3DSet3DSoundDopplerScaler(h, 0.7f);
            E3DSetSoundVolume(k == 0 ? 0.6f : 0.3f, h);
            E3DPlaySound(h, 0, 0, 255);
            r.sounds.push_back(h);
            if (k == 0) r.engines.push_back(h);
        }
    }
    // These stand at x = 0, 500, 1000 and 1500 with no velocity, and placeFrame leaves them there.
    for (int k = 0; k < 4; ++k) {
        int h = 0;
        E3DLoadSound((dir + "/sand.wav").c_str(), 1, 0, 1, &h);
        E3DSet3DSoundMovement(h, {float(k) * 500, 0, 0}, {0, 0, 0});
        E3DPlaySound(h, 0, 0, 255);
        r.sounds.push_back(h);
    }
    return r;
}

// Places every car's sounds for frame f and the listener behind car 0.
void placeFrame(const Race& r, int f, float radius) {
    for (int car = 0; car < 12; ++car) {
        // Cars start 0.25 radians apart and each laps 3% of the base rate faster than the one
        // before. At frame 100 car 0 is at 0.4 radians and car 11 at 0.532 + 2.75 = 3.282.
        float a = float(f) * 0.004f * (1.0f + 0.03f * float(car)) + float(car) * 0.25f;
        E3DVec3 pos{radius * std::cos(a), 0, radius * std::sin(a)};
        float b = a - 0.004f;
        E3DVec3 prev{radius * std::cos(b), 0, radius * std::sin(b)};
        E3DVec3 vel{pos.x - prev.x, 0, pos.z - prev.z};
        for (int k = 0; k < 8; ++k) E3DSet3DSoundMovement(r.sounds[size_t(car * 8 + k)], pos, vel);
        // The factor swings between 0.6 and 1.1, with each car at a different phase.
        E3DSetSoundFrequency(r.engines[size_t(car)], 0.6f + 0.5f * std::fabs(std::sin(float(f) * 0.01f + float(car))));
        if (car == 0) {
            // Unit tangent of the circle in the direction of travel, so the listener sits 800
            // units behind the car and 450 above it.
            E3DVec3 fwd{-std::sin(a), 0, std::cos(a)};
            e3d::soundSetCameraPose({pos.x - fwd.x * 800, 450, pos.z - fwd.z * 800}, fwd, {0, 1, 0});
        }
    }
    E3DSet3DSoundListenerMovement(-1);
}

// Sorts the caller's samples in place and needs at least one. With 2900 samples the median is
// index 1450 and p99 index 2871.
void report(const char* label, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double v : us) sum += v;
    std::printf("%-34s mean %7.2f us  median %7.2f us  p99 %7.2f us  max %7.2f us\n", label, sum / double(us.size()),
                us[us.size() / 2], us[us.size() * 99 / 100], us.back());
}

// Shuts the engine down first so that each configuration starts afresh; the headless and device
// choices are made before E3DInit.
void run(const std::string& dir, bool device, float radius) {
    E3DBye();
    E3DUseHeadless(1);
    E3DSoundUseDeviceHeadless(device ? 1 : 0);
    int swap = 0;
    if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &swap) != 0) std::exit(1);
    if (device && !E3DSoundDeviceActive()) {
        std::printf("no OpenAL device opened; skipping the device run\n");
        E3DBye();
        return;
    }
    Race r = setUp(dir);
    const int FRAMES = 3000;
    std::vector<double> update, frame;
    for (int f = 0; f < FRAMES; ++f) {
        double t0 = now();
        placeFrame(r, f, radius);
        double t1 = now();
        E3DUpdateSound();
        double t2 = now();
        E3DWaitbyFPS(60, nullptr);
        // The first 100 frames are warm-up and go unrecorded, leaving 2900 samples.
        if (f >= 100) {
            update.push_back((t2 - t1) * 1e6);
            frame.push_back((t2 - t0) * 1e6);
        }
    }
    int voiced = 0;
    for (int h : r.sounds) {
        E3DSoundInfo i{};
        E3DGetSoundInfo(h, &i);
        voiced += i.voiced;
    }
    std::printf("%s, cars on a circle of radius %.0f: %zu positional sounds playing, %d mixed by the device\n",
                device ? "null device" : "no device", radius, r.sounds.size(), voiced);
    report("  E3DUpdateSound", update);
    report("  all sound calls of a frame", frame);
    if (device) {
        // Three seconds paced at 60 frames per second: the device's threads mix in real time.
        const int PACED = 180;
        // Process CPU time less this thread's own leaves what the other threads used. For example,
        // 0.15 s of it over 3 s of wall time prints 5%.
        double wall0 = now(), proc0 = now(CLOCK_PROCESS_CPUTIME_ID), self0 = now(CLOCK_THREAD_CPUTIME_ID);
        for (int f = 0; f < PACED; ++f) {
            double start = now();
            // Frame numbers carry on from the first loop, so the cars do not jump.
            placeFrame(r, FRAMES + f, radius);
            E3DUpdateSound();
            E3DWaitbyFPS(60, nullptr);
            // Sleeps in half-millisecond steps until the frame has lasted 1/60 s.
            while (now() - start < 1.0 / 60) {
                timespec ts{0, 500000};
                nanosleep(&ts, nullptr);
            }
        }
        double wall = now() - wall0;
        double others = (now(CLOCK_PROCESS_CPUTIME_ID) - proc0) - (now(CLOCK_THREAD_CPUTIME_ID) - self0);
        std::printf("  device threads (mixer, streams): %.1f%% of one CPU over %.1f s\n", 100 * others / wall, wall);
    }
    E3DBye();
}

}  // namespace

int main(int argc, char** argv) {
    Cli cli{"sound_update_bench", "Cost of one sound update with 100 positional sounds playing.", "", nullptr, 0};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    // Set before the first E3DInit, and only when the caller has not already picked a driver.
    if (!std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 1);
    std::string dir = std::string(ZK_BUILD_DIR) + "/bench-tmp-sound";
    std::string mk = "mkdir -p '" + dir + "'";
    if (std::system(mk.c_str()) != 0) return 1;
    const double HZ[8] = {110, 600, 300, 350, 400, 900, 1200, 200};
    for (int k = 0; k < 8; ++k)
        if (!writeTone(dir + "/" + NAMES[k] + ".wav", HZ[k], 1.5)) return 1;
    // A course-sized circle (most cars out of hearing) and a tight pack (every sound in hearing,
    // more than the device's 64 voices).
    for (float radius : {20000.0f, 1500.0f}) {
        run(dir, false, radius);
        run(dir, true, radius);
    }
    return 0;
}
