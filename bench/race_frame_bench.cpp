// The full race frame of a twelve-car class race on the built data folder: the work of a frame
// (simulation, passes, sprites, text, present) timed frame by frame, in the windowed back end and
// in the headless one, as percentiles; and the heap allocations made inside race frames, which
// should be none once the race runs (nothing is loaded or grown during a race).
// Run: bench/race_frame_bench [windowed frames] [headless frames]
//      bench/race_frame_bench --passes N   (the windowed drawing by pass over N frames)
// The windowed part needs a display: under a virtual X server, with software GL on two threads:
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1024x768x24" build/bench/race_frame_bench
// Without a display the windowed part is skipped.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench_home.h"
#include "cli_args.h"
#include "data/codes.h"
#include "support/race_start.h"

// Every C++ heap allocation is counted; the frames read the count before and after.
static std::atomic<long> g_allocations{0};
void* operator new(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

// Seconds on a clock. Besides wall time, the CPU time of the whole process (every rasteriser
// thread of software GL) and of this thread alone (the game and the GL calls' own work): steadier
// than wall time on a busy machine.
double clockSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double now() { return clockSeconds(CLOCK_MONOTONIC); }

// Resident memory now and at its peak so far (VmRSS, VmHWM of /proc/self/status), in MB: printed
// at the steps of a run to show where the memory goes (the GL driver's share included).
void memoryPoint(const char* label, const char* step) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    long rss = -1, hwm = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmRSS: %ld", &rss) == 1) continue;
        std::sscanf(line, "VmHWM: %ld", &hwm);
    }
    std::fclose(f);
    std::printf("%-34s memory %-26s resident %7.1f MB, peak %7.1f MB\n", label, step, double(rss) / 1024.0,
                double(hwm) / 1024.0);
    if (!std::getenv("ZK_BENCH_MAPS")) return;
    // With ZK_BENCH_MAPS set: the resident memory by mapping (shared libraries by file, the rest
    // as heap or anonymous), largest first, to tell the game's share from the driver's.
    FILE* m = std::fopen("/proc/self/smaps", "r");
    if (!m) return;
    std::vector<std::pair<long, std::string>> byName;
    std::string name;
    while (std::fgets(line, sizeof line, m)) {
        unsigned long lo = 0, hi = 0;
        char path[200] = "";
        long kb = 0;
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %199s", &lo, &hi, path) >= 2) {
            name = path[0] ? path : "[anonymous]";
        } else if (std::sscanf(line, "Rss: %ld", &kb) == 1 && kb > 0) {
            auto it = std::find_if(byName.begin(), byName.end(), [&](const auto& e) { return e.second == name; });
            if (it == byName.end())
                byName.push_back({kb, name});
            else
                it->first += kb;
        }
    }
    std::fclose(m);
    std::sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < byName.size() && i < 8; ++i)
        std::printf("%-34s   %8.1f MB  %s\n", label, double(byName[i].first) / 1024.0, byName[i].second.c_str());
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(q * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void report(const char* name, const std::vector<double>& ms) {
    double sum = 0;
    for (double m : ms) sum += m;
    std::printf("%-34s frames %5zu  mean %6.2f  p50 %6.2f  p90 %6.2f  p99 %6.2f  max %6.2f ms\n", name, ms.size(),
                ms.empty() ? 0.0 : sum / double(ms.size()), percentile(ms, 0.5), percentile(ms, 0.9),
                percentile(ms, 0.99), ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

// Hands the player's car to the computer driver and runs the countdown quickly (key 0 skips to
// 3.2 s) up to the start.
void startRacing() {
    raceCars[game.playerCar].driverKind = 1;
    E3DFeedKey(VK_0, 1);
    dispatchScene();
    E3DFeedKey(VK_0, 0);
    while (race.raceStarted == 0) {
        racestart::pump();
        dispatchScene();
    }
}

// Runs the countdown quickly (key 0 skips to 3.2 s), then `frames` racing frames with every car,
// the player's too, driven by the computer. Frames are timed up to present; the pacing follows as
// in the game.
int g_quality = -1;  // the windowed drawing path asked for: -1 the renderer's choice, 0 light, 1 full
int g_course = 1;    // the class C race's course

int run(bool headless, int frames, const char* label) {
    const std::string build = ZK_BUILD_DIR;
    memoryPoint(label, "before start-up");
    if (racestart::startGame(build, headless) != 0) {
        std::printf("%s: the game did not start\n", label);
        return 1;
    }
    if (!headless) E3DSetGraphicsQuality(g_quality);
    int quality = 0, automatic = 0;
    E3DGetGraphicsQuality(&quality, &automatic);
    std::printf("%-34s drawing path %s (the renderer's own choice: %s)\n", label, quality ? "full" : "light",
                automatic ? "full" : "light");
    memoryPoint(label, "game started");
    const double s0 = now();
    if (racestart::setUpRaceScene(MODE_CLASS_C, g_course) != 0) {
        std::printf("%s: the race set-up failed\n", label);
        E3DBye();
        return 1;
    }
    std::printf("%-34s race set-up through the dispatcher %.1f ms\n", label, (now() - s0) * 1000.0);
    memoryPoint(label, "race set up");
    startRacing();
    std::vector<double> work, paced, cpuAll, cpuOwn;
    long allocFrames = 0, allocMax = 0, allocTotal = 0;
    double last = now();
    for (int f = 0; f < frames + 60 && game.sceneCode == SCENE_RACE; ++f) {
        racestart::pump();
        readInput();
        const long a0 = g_allocations.load();
        const double t0 = now(), c0 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID), o0 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
        raceFrameToPresent();
        const double t1 = now(), c1 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID), o1 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
        const long made = g_allocations.load() - a0;
        E3DWaitbyFPS(60, &game.measuredFps);
        const double t2 = now();
        if (f < 60) {  // the first second: caches and pools fill
            last = t2;
            continue;
        }
        work.push_back((t1 - t0) * 1000.0);
        cpuAll.push_back((c1 - c0) * 1000.0);
        cpuOwn.push_back((o1 - o0) * 1000.0);
        paced.push_back((t2 - last) * 1000.0);
        last = t2;
        allocTotal += made;
        allocMax = std::max(allocMax, made);
        allocFrames += made > 0;
    }
    char name[80];
    std::snprintf(name, sizeof name, "%s frame work", label);
    report(name, work);
    if (!headless) {
        std::snprintf(name, sizeof name, "%s frame interval (60 fps pacing)", label);
        report(name, paced);
        // The rasteriser threads finish a frame's drawing during the next frames' calls, so these
        // are shares of a steady stream rather than one frame's exact cost.
        std::snprintf(name, sizeof name, "%s CPU, all threads", label);
        report(name, cpuAll);
        std::snprintf(name, sizeof name, "%s CPU, calling thread", label);
        report(name, cpuOwn);
    }
    std::printf("%-34s frames with heap allocations %ld of %zu, at most %ld in one frame, %ld in all\n", label,
                allocFrames, work.size(), allocMax, allocTotal);
    const RaceCar& p = raceCars[game.playerCar];
    std::printf("%-34s after the run: player lap %d, place %d, %.0f km/h\n", label, p.lap, p.place, p.speed * 3.6);
    memoryPoint(label, "after the race frames");
    tearDownRace();
    E3DBye();
    memoryPoint(label, "engine shut down");
    return 0;
}

// The race frame's drawing by pass: the models labelled by what they are in the race, then
// `frames` racing frames with the segment profile on.
int passes(int frames) {
    if (racestart::startGame(ZK_BUILD_DIR, false) != 0 || racestart::setUpRaceScene(0, g_course) != 0) {
        std::printf("passes: the race did not start\n");
        return 1;
    }
    startRacing();
    E3DProfileLabelModel(raceObjects.skyModel, "sky");
    E3DProfileLabelModel(raceObjects.trackGround, "course");
    for (const RaceCar& c : raceCars) {
        if (c.model > 0) E3DProfileLabelModel(c.model, "car bodies");
        for (int w : c.wheelModels)
            if (w > 0) E3DProfileLabelModel(w, "wheels");
        if (c.shadowModel > 0) E3DProfileLabelModel(c.shadowModel, "shadows");
    }
    for (int f = 0; f < 30 && game.sceneCode == SCENE_RACE; ++f) {
        racestart::pump();
        readInput();
        raceFrameToPresent();
    }
    E3DProfileStart();
    for (int f = 0; f < frames && game.sceneCode == SCENE_RACE; ++f) {
        racestart::pump();
        readInput();
        raceFrameToPresent();
    }
    std::string report;
    E3DProfileStop(report);
    size_t at = 0;
    while (at < report.size()) {
        const size_t end = report.find('\n', at);
        std::printf("pass %s\n", report.substr(at, end - at).c_str());
        at = end == std::string::npos ? report.size() : end + 1;
    }
    tearDownRace();
    E3DBye();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int passFrames = 0;
    const char* quality = "auto";
    CliOption options[] = {
        {"--passes", "N", "instead: the windowed race frame's drawing by pass over N frames", &passFrames},
        {"--quality", "PATH", "the windowed drawing path: light, full or auto (the renderer's own choice; auto)", nullptr,
         &quality},
        {"--course", "N", "the course of the race (1)", &g_course},
    };
    Cli cli{"race_frame_bench", "The full race frame of a twelve-car class race, windowed (with a display) and headless.",
            "[WINDOWED_FRAMES [HEADLESS_FRAMES]]", options, int(sizeof options / sizeof options[0]), 0, 2};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (useBenchHome("race_frame_bench") != 0) return 1;
    if (passFrames < 0) return cliRefuse(cli, "--passes takes a positive number of frames");
    if (g_course < 1 || g_course > 14) return cliRefuse(cli, "--course takes a course from 1 to 14");
    if (passFrames > 0) {
        if (!std::getenv("DISPLAY")) {
            std::printf("passes: skipped (no display)\n");
            return 0;
        }
        return passes(passFrames);
    }
    const int windowedFrames = cli.operandCount > 0 ? std::atoi(cli.operand[0]) : 600;
    const int headlessFrames = cli.operandCount > 1 ? std::atoi(cli.operand[1]) : 3000;
    if (windowedFrames < 0 || headlessFrames <= 0) return cliRefuse(cli, "frame counts are positive numbers");
    g_quality = std::string(quality) == "light" ? 0 : std::string(quality) == "full" ? 1 : -1;
    if (g_quality < 0 && std::string(quality) != "auto") return cliRefuse(cli, "--quality is light, full or auto");
    std::printf("race frame, class C race on course %d, 12 cars, LP_NUM_THREADS=%s\n", g_course,
                std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(unset)");
    int rc = 0;
    if (std::getenv("DISPLAY"))
        rc |= run(false, windowedFrames, "windowed");
    else
        std::printf("windowed: skipped (no display)\n");
    rc |= run(true, headlessFrames, "headless");
    return rc;
}
