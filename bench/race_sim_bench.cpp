// Throughput of the race simulation: whole class C races of twelve cars on the built courses,
// every car driven by the computer, timed in process CPU time. Prints simulated car-seconds per
// CPU-second without and with the presentation work (view tests, wheel and shadow models,
// smoke, lamps, sounds), and the digests, which must agree between the two.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race/race.h"
#include "cli_args.h"

int main(int argc, char** argv) {
    int laps = 3, seeds = 3, courses = 14;
    CliOption options[] = {
        {"--laps", "N", "laps per race (3)", &laps},
        {"--seeds", "N", "seeds per course (3)", &seeds},
        {"--courses", "N", "the first N courses (14)", &courses},
    };
    Cli cli{"race_sim_bench", "Simulated car-seconds per CPU-second of whole class C races, without and with the presentation work.", "", options, int(sizeof options / sizeof options[0])};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    E3DUseHeadless(1);
    if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &game.swapChain) != 0) return 1;
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s/data/", ZK_BUILD_DIR);
    std::snprintf(game.programDir, sizeof game.programDir, "%s/", ZK_BUILD_DIR);
    if (prepareRaceRuns() != 0) {
        std::fprintf(stderr, "race_sim_bench: no data under %s (build first)\n", game.mediaDir);
        return 1;
    }
    for (int presentation = 0; presentation <= 1; ++presentation) {
        double carSeconds = 0, cpu = 0;
        int races = 0;
        for (int course = 1; course <= courses; ++course) {
            for (int s = 1; s <= seeds; ++s) {
                RunnerOptions opt;
                opt.course = course;
                opt.laps = laps;
                opt.seed = unsigned(s);
                opt.presentation = presentation;
                const RunnerResult r = runRace(opt);
                if (!r.ok) break;  // a course not built yet
                ++races;
                carSeconds += double(r.frames) / 60.0 * r.cars;
                cpu += r.cpuSeconds;
                std::printf("  course %2d seed %d presentation %d: %6.1f s simulated, %5.0f car-s per CPU-s, digest %016llx\n",
                            course, s, presentation, double(r.frames) / 60.0, double(r.frames) / 60.0 * r.cars / r.cpuSeconds,
                            (unsigned long long)r.digest);
            }
        }
        std::printf("%s: %d races, %.0f car-seconds in %.2f CPU-seconds: %.0f simulated car-seconds per CPU-second\n",
                    presentation ? "with presentation" : "simulation only", races, carSeconds, cpu,
                    cpu > 0 ? carSeconds / cpu : 0.0);
        std::fflush(stdout);
    }
    E3DBye();
    return 0;
}
