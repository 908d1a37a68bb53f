// How long a replay's rewind takes: a whole race on the course with the longest lap (or the one
// --course names), recorded with the line pilot at the keys, is played through once without
// drawing (taking its snapshots), then rewound by 10 s from --rewinds points spread over it and
// stepped one frame back from as many. Prints the time of each kind (mean, 95th percentile,
// worst) and the snapshots' memory and spacing. The goal for a rewind is under a tenth of a second;
// a long race (--laps 20 on course 12 lasts 42 minutes) shows it with the snapshots thinned, and
// a smaller --cap there gives the spacing a longer replay ends with (--cap 120: a two-hour one's).
//
//   build/bench/replay_rewind_bench [--course N] [--mode M] [--laps N] [--rewinds 50] [--seed S] [--cap N]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race/race.h"
#include "race/replay.h"
#include "race/replay_play.h"
#include "../tests/support/key_pilot.h"
#include "cli_args.h"

namespace {

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    std::printf("%s: %zu, mean %.2f ms, p95 %.2f ms, worst %.2f ms\n", what, ms.size(), sum / double(ms.size()),
                ms[size_t(double(ms.size() - 1) * 0.95)], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    int course = 0, mode = MODE_CLASS_C, laps = 0, rewinds = 50, seed = 3, cap = SNAPSHOT_CAP;
    CliOption options[] = {
        {"--course", "N", "the course (the one with the longest lap)", &course},
        {"--mode", "M", "race kind (0, class C)", &mode},
        {"--laps", "N", "laps (the race's own)", &laps},
        {"--rewinds", "N", "rewinds and frame steps back to time (50)", &rewinds},
        {"--seed", "S", "the race's seed (3)", &seed},
        {"--cap", "N", "the most snapshots kept (the game's own)", &cap},
    };
    Cli cli{"replay_rewind_bench", "Times a replay's 10 s rewind and one frame back on a whole recorded race.", "",
            options, int(sizeof options / sizeof options[0])};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (course < 0 || course > 14 || rewinds < 1 || cap < 2)
        return cliRefuse(cli, "--course is 1 to 14, --rewinds 1 or more, --cap 2 or more");
    E3DUseHeadless(1);
    if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &game.swapChain) != 0) return 1;
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s/data/", ZK_BUILD_DIR);
    if (prepareRaceRuns() != 0) {
        std::fprintf(stderr, "replay_rewind_bench: no data under %s\n", game.mediaDir);
        return 1;
    }
    if (course == 0) {
        // The course whose lap the field takes longest over.
        double longest = 0;
        for (int c = 1; c <= 14; ++c) {
            RunnerOptions o;
            o.course = c;
            o.laps = 1;
            o.seed = unsigned(seed);
            const RunnerResult r = runRace(o);
            if (r.ok && r.car[0].bestLap > longest) longest = r.car[0].bestLap, course = c;
        }
        std::printf("longest lap: course %d (%.1f s)\n", course, longest);
    }
    const std::string path = "/tmp/replay_rewind_bench-" + std::to_string(getpid()) + ".zkr";
    KeyPilot pilot;
    RunnerOptions rec;
    rec.course = course;
    rec.mode = mode;
    rec.laps = laps;
    rec.seed = unsigned(seed);
    rec.playerKeys = 1;
    rec.beforeFrame = pressPilotKeys;
    rec.beforeFrameContext = &pilot;
    rec.record = path.c_str();
    const RunnerResult recorded = runRace(rec);
    Replay replay;
    std::string message;
    if (!recorded.ok || recorded.recorded != 1 || !readReplayFile(path.c_str(), replay, &message)) {
        std::fprintf(stderr, "replay_rewind_bench: the race could not be recorded %s\n", message.c_str());
        return 1;
    }
    std::remove(path.c_str());
    if (!setUpReplayRace(replay, path.c_str(), &message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    beginPlayback();
    replayPlayer.snapshotCap = cap;
    const long length = playbackLength();
    double t0 = now();
    while (playbackFrame() < length) playbackStep(0);
    const double through = now() - t0;
    std::printf("race: course %d, %d laps, %ld frames (%.1f s of race), played through in %.3f s; %zu snapshots "
                "(cap %d) of %zu bytes (%.1f MB, %.1f MB at the cap), one every %ld frames\n",
                course, game.lapCount, length, double(length) / 60.0, through, replayPlayer.snapshots.size(),
                replayPlayer.snapshotCap, sizeof(RaceSnapshot),
                double(replayPlayer.snapshots.size() * sizeof(RaceSnapshot)) / 1e6,
                double(size_t(replayPlayer.snapshotCap) * sizeof(RaceSnapshot)) / 1e6, replayPlayer.snapshotSpacing);
    std::vector<double> back10, back1;
    for (int k = 0; k < rewinds; ++k) {
        const long at = 600 + (length - 600) * (k + 1) / (rewinds + 1);
        seekPlayback(at);
        t0 = now();
        seekPlayback(at - 600);
        back10.push_back((now() - t0) * 1000.0);
        t0 = now();
        seekPlayback(at - 601);
        back1.push_back((now() - t0) * 1000.0);
    }
    report("rewind 10 s", back10);
    report("one frame back", back1);
    // From the last point rewound to, frame by frame to the end: the recorded end again.
    while (playbackFrame() < length) playbackStep(0);
    const bool same = raceStateDigest() == replay.header.finalDigest;
    std::printf("played on after the rewinds, the race ends at the recorded digest: %s\n", same ? "yes" : "NO");
    endPlayback();
    endReplayRace();
    return same ? 0 : 1;
}
