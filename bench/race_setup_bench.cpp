// Time of the race set-up and teardown per course: a twelve-car class race on each of the
// fourteen courses, repeated, on the headless back end (file reading, decoding, collision grids,
// sounds; no GL uploads). Usage: race_setup_bench [data folder, default build/data/] [repeats]
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/catalog.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race_org/race_org.h"
#include "cli_args.h"

namespace {

// Reads the monotonic clock, so a change of the system time during a run cannot bend a measured
// span. A reading of 2 s and 500000000 ns comes out as 2500.0.
double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Takes the second number of statm, the resident pages, and counts each page as 4 kB: 2500 pages
// give 10000. The first number is read only to get past it. Returns -1 when the file cannot be
// opened.
long residentKb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident * 4;
}

}  // namespace

int main(int argc, char** argv) {
    Cli cli{"race_setup_bench", "Race set-up and teardown time per course, headless.", "[DATA_DIR [REPEATS]]", nullptr, 0, 0,
            2};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    const char* media = cli.operandCount > 0 ? cli.operand[0] : ZK_BUILD_DIR "/data/";
    // atoi gives 0 for a word that is no number, so the check below turns that away together with
    // zero and negative counts.
    const int repeats = cli.operandCount > 1 ? std::atoi(cli.operand[1]) : 5;
    if (repeats <= 0) return cliRefuse(cli, "REPEATS is a positive number");
    E3DUseHeadless(1);
    int swapChain = 0;
    if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &swapChain) != 0) return 1;
    game.swapChain = swapChain;
    // Paths are joined straight onto mediaDir, so it has to end in a slash: "data" becomes
    // "data/", while "data/" stays as it is.
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s%s", media, media[std::strlen(media) - 1] == '/' ? "" : "/");
    fillCatalog();
    game.bgmVolume = game.effectVolume = game.squealVolume = game.crashVolume = 0.5;
    game.progress.currentCar = 1;
    game.progress.equippedEngine = game.progress.equippedTire = 1;
    game.hdrEnabled = 1;
    // Indexed by the course number itself. Courses start at 1, so entry 0 is only filler.
    const int modeOf[15] = {0, 0, 1, 0, 1, 0, 1, 3, 2, 1, 2, 0, 1, 1, 2};  // a class that races each course

    std::printf("race set-up and teardown, 12 cars, %d repeats, data %s\n", repeats, game.mediaDir);
    std::printf("course  set-up mean ms  set-up max ms  teardown mean ms\n");
    double total = 0, worst = 0;
    // Counted after the engine start and the catalog, so what those leave alive is in both figures
    // and a difference at the end comes from the races.
    int live0 = 0;
    E3DGetLiveObjectCount(&live0);
    long rss0 = residentKb();
    int measured = 0;
    for (int course = 1; course <= 14; ++course) {
        char probe[400];
        // One file of the course stands for the whole of it. A course without it is skipped and
        // stays out of the means.
        std::snprintf(probe, sizeof probe, "%smodel/course/%d/lset.tdf", game.mediaDir, course);
        if (FILE* f = std::fopen(probe, "r")) {
            std::fclose(f);
        } else {
            std::printf("%6d  not built\n", course);
            continue;
        }
        ++measured;
        double sum = 0, max = 0, down = 0;
        for (int r = 0; r < repeats; ++r) {
            game.raceMode = modeOf[course];
            game.courseNumber = course;
            double t0 = nowMs();
            int failed = setUpRace();
            double t1 = nowMs();
            // Runs after a failed set-up too, since the result is looked at only once the clean-up
            // is done.
            tearDownRace();
            double t2 = nowMs();
            // No result screen follows here to free this music, so it is freed by hand, after the
            // last clock reading. Zeroing the handle keeps the next repeat from freeing it twice.
            if (raceObjects.gpMenuMusic) E3DDestroySound(raceObjects.gpMenuMusic);
            raceObjects.gpMenuMusic = 0;
            E3DPresent(swapChain);
            if (failed) {
                std::printf("course %d: the set-up failed (see the messages above)\n", course);
                return 1;
            }
            sum += t1 - t0;
            down += t2 - t1;
            if (t1 - t0 > max) max = t1 - t0;
        }
        std::printf("%6d  %14.2f  %13.2f  %16.2f\n", course, sum / repeats, max, down / repeats);
        // Adds the course's mean, not its sum, so dividing by the courses measured gives a mean
        // per set-up.
        total += sum / repeats;
        if (max > worst) worst = max;
    }
    int live1 = 0;
    E3DGetLiveObjectCount(&live1);
    if (measured) std::printf("mean over %d courses %.2f ms, slowest set-up %.2f ms\n", measured, total / measured, worst);
    std::printf("live engine objects before %d after %d; resident memory %ld kB -> %ld kB\n", live0, live1, rss0,
                residentKb());
    E3DBye();
    return 0;
}
