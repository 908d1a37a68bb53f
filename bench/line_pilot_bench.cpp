// The line pilot in whole class C races without a window: the new-game car with the second engine
// (as the career playthrough buys and equips it), driven with the race keys by the windowed
// pilot's own driving logic, against the computer field. Each race is the game's set-up, the
// countdown, the simulation frames and the running order, thousands of frames a second, with the
// pilot's keys reaching the game a chosen number of frames late, as they do through the X server.
// Prints the place, the pilot's and the field's lap times for each seed and latency.
//
//   build/bench/line_pilot_bench [--course 1] [--seeds 5] [--latency 0,2,4] [--jitter J] [--rain 0|1]
//                                [--trace N] [--mode 0|1|2|3] [--car engine,tire,transmission,steering,brake]
//
// --jitter J: each frame's keys come from up to J frames earlier still. --trace N: the pilot's
// view every N frames. --mode: the field of class C (0), B (1), A (2) or the Grand Prix (3).
// --car: the player's parts by catalog index instead of the career playthrough's car. The pilot's
// tuning is read from the LP_* variables as the windowed pilot reads it; it assumes the base
// latency unless LP_LATENCY says otherwise.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race/race.h"
#include "race_org/race_org.h"
#include "cli_args.h"
#include "support/line_pilot_race.h"

int main(int argc, char** argv) {
    int course = 1, seeds = 5, rain = 0, trace = 0, jitter = 0, mode = MODE_CLASS_C;
    int parts[5] = {2, 1, 0, 0, 0};  // engine, tire, transmission, steering, brake
    std::vector<int> latencies = {0, 2, 4};
    const char* car = nullptr;
    const char* latencyList = nullptr;
    CliOption options[] = {
        {"--course", "N", "the course (1)", &course},
        {"--seeds", "N", "races per latency (5)", &seeds},
        {"--latency", "L,L,...", "frames the keys come late, one run each (0,2,4)", nullptr, &latencyList},
        {"--jitter", "J", "each frame's keys up to J frames earlier still (0)", &jitter},
        {"--rain", "0|1", "rain from the start (0)", &rain},
        {"--trace", "N", "the pilot's view every N frames (0: off)", &trace},
        {"--mode", "0|1|2|3", "the field of class C, B, A or the Grand Prix (0)", &mode},
        {"--car", "E,T,M,S,B", "the player's parts by catalog index (2,1,0,0,0)", nullptr, &car},
    };
    Cli cli{"line_pilot_bench", "The line pilot in whole class races without a window, against the computer field.", "", options, int(sizeof options / sizeof options[0])};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (car && std::sscanf(car, "%d,%d,%d,%d,%d", &parts[0], &parts[1], &parts[2], &parts[3], &parts[4]) != 5)
        return cliRefuse(cli, "--car wants five part numbers, E,T,M,S,B");
    if (latencyList) {
        latencies.clear();
        for (const char* p = latencyList; *p;) {
            char* end = nullptr;
            latencies.push_back(int(std::strtol(p, &end, 10)));
            if (end == p || (*end != ',' && *end != '\0')) return cliRefuse(cli, "--latency wants numbers like 0,2,4");
            p = *end == ',' ? end + 1 : end;
        }
    }
    E3DUseHeadless(1);
    if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &game.swapChain) != 0) return 1;
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s/data/", ZK_BUILD_DIR);
    std::snprintf(game.programDir, sizeof game.programDir, "%s/", ZK_BUILD_DIR);
    if (prepareRaceRuns() != 0) {
        std::fprintf(stderr, "line_pilot_bench: no data under %s (build first)\n", game.mediaDir);
        return 1;
    }
    // The career playthrough's car unless --car says otherwise: the second body of a new game, the
    // second engine bought and equipped.
    game.progress.currentCar = 8;
    game.progress.equippedEngine = parts[0];
    game.progress.equippedTire = parts[1];
    game.progress.equippedTransmission = parts[2];
    game.progress.equippedSteering = parts[3];
    game.progress.equippedBrake = parts[4];
    int podiums = 0, races = 0;
    for (int latency : latencies) {
        for (int s = 1; s <= seeds; ++s) {
            const linepilot::PilotRace o = linepilot::drivePilotRace(course, unsigned(s), latency, jitter, rain, trace, mode);
            if (!o.ok) {
                std::fprintf(stderr, "line_pilot_bench: course %d could not be set up\n", course);
                return 1;
            }
            ++races;
            podiums += o.finished && o.place <= 3;
            std::printf("course %d latency %d+%d seed %d: %s place %2d, %ld frames, laps", course, latency, jitter, s,
                        o.finished ? "finished" : "NOT finished", o.place, o.frames);
            for (double t : o.laps) std::printf(" %.2f", t);
            std::printf(" s; field's laps %.2f .. %.2f s; beyond grip %.1f s\n", o.fieldBest, o.fieldWorst, o.beyondGrip);
            std::fflush(stdout);
        }
    }
    std::printf("podium in %d of %d races\n", podiums, races);
    E3DBye();
    return 0;
}
