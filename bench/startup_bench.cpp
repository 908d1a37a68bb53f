// Start-up to the first title frame: the game's own start on the built data folder (window,
// folders, config.ini, engine, fonts, catalog, every shared picture, model and sound, the save
// file) and the title scene's first frame through the dispatcher, presented. Prints the time from
// main and the time the process took to reach main (loading the program and its libraries).
// Windowed when a display is there (software GL under a virtual X server:
//   LP_NUM_THREADS=2 xvfb-run -a build/bench/startup_bench), headless otherwise.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_home.h"
#include "cli_args.h"
#include "data/codes.h"
#include "support/race_start.h"

namespace {

double monotonicNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Seconds since the process was started, from its start time in /proc (clock ticks since boot)
// and the time since boot.
double processAge() {
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buf[2048] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    const char* p = std::strrchr(buf, ')');  // the command name may hold spaces
    if (!p) return -1;
    // Field 22 (starttime) counts from field 3, the first after the name.
    int field = 2;
    for (; *p && field < 22; ++p)
        if (*p == ' ') ++field;
    const double startTicks = std::atof(p);
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    return double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9 - startTicks / double(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
    Cli cli{"startup_bench", "Start-up to the first title frame on the built data folder.", "", nullptr, 0};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (useBenchHome("startup_bench") != 0) return 1;
    const double toMain = processAge();
    const double t0 = monotonicNow();
    const bool headless = std::getenv("DISPLAY") == nullptr;
    const std::string work = std::string(ZK_BUILD_DIR) + "/bench-tmp";
    const std::string mk = "mkdir -p " + work;
    if (std::system(mk.c_str()) != 0 || chdir(work.c_str()) != 0) return 1;  // no save file there
    if (racestart::startGame(ZK_BUILD_DIR, headless) != 0) {
        std::printf("start-up: the game did not start\n");
        return 1;
    }
    const double t1 = monotonicNow();
    game.sceneCode = SCENE_TITLE;
    if (dispatchScene() != 0 || E3DPresentCount() < 1) {
        std::printf("start-up: the title frame was not presented\n");
        return 1;
    }
    const double t2 = monotonicNow();
    std::printf("start-up (%s): %.1f ms from main to the first title frame (start %.1f ms, title frame %.1f ms), "
                "%.0f ms from the process start to main\n",
                headless ? "headless" : "windowed", (t2 - t0) * 1000.0, (t1 - t0) * 1000.0, (t2 - t1) * 1000.0,
                toMain * 1000.0);
    E3DBye();
    return 0;
}
