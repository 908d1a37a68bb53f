// zk-race: runs whole races without a window on the built data, the player's car driven by the
// computer too, and prints one line per car, a digest of the final state and the throughput.
//
//   zk-race --course N | --all  [--mode M | --mode all] [--laps N] [--seed S] [--seeds K]
//           [--frames N] [--data DIR] [--quiet] [--trace CAR [--trace-every N]] [--full-frame]
//           [--rain] [--body N] [--record FILE [--retire-at FRAME]]
//   zk-race --replay FILE [--data DIR] [--quiet] [--full-frame]
//
// --mode is a race kind: 0 class C (default), 1 class B, 2 class A, 3 Grand Prix, 10 time
// attack, 100 free run, 11 extra race (each shipped definition on its own course, or the one
// --extra K names); "all" runs each of them. --seeds K runs seeds S .. S+K-1. --frames
// limits every race to that many frames. --trace prints one car's state every
// --trace-every frames (30). --full-frame runs the race scene's whole frame, drawing included
// (recorded by the headless engine), instead of its simulation part, and prints a digest of what
// every frame drew. --rain makes it rain from the start on every course. Each race line and the
// summary also count barrier crossings (a car's body centre ending a frame on the far side of a
// wall edge), snap-backs (a frame's sideways jump over 60 units that the car's own step cannot
// explain), the longest time pinned to a wall (wall hits in a row) and overtakes (changes of
// order between two cars off the pit line that last half a second). The exit code is 0 when
// --record drives the player's car with the race keys (the line pilot's driving; with --retire-at
// it retires from the pause menu on that frame) and writes the race's replay to FILE (one race:
// one course, one kind, one seed). --replay simulates the race a replay file holds again from its
// keys and prints the same lines, then whether the final digest is the recorded one; a file that
// cannot be played (missing, damaged, cut short, another format version, other data) stops it
// with a message naming the file and exit status 2. The exit code is 0 when
// every car of every race finished without a long stop or a long run backwards, 1 otherwise or
// on a failed set-up, 2 on bad
// arguments.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/codes.h"
#include "data/config.h"
#include "data/fnv.h"
#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race/race.h"
#include "race/replay.h"
#include "support/key_pilot.h"
#include "cli_args.h"

namespace {

constexpr float STUCK_LIMIT = 5.0f;    // seconds a car may stand still (a spin, a wall)
constexpr float REVERSE_LIMIT = 5.0f;  // seconds a car may drive away from its next checkpoint

const int ALL_MODES[] = {MODE_CLASS_C, MODE_CLASS_B, MODE_CLASS_A, MODE_GRAND_PRIX, MODE_TIME_ATTACK, MODE_FREE_RUN, MODE_EXTRA_RACE};

// What the repeatable options collect, one value per call.
std::vector<int> courses, modes, extras;

bool inRange(const char* v, long lo, long hi, long& x) {
    char* end = nullptr;
    x = std::strtol(v, &end, 10);
    return end != v && *end == '\0' && x >= lo && x <= hi;
}
bool addCourse(const char* v) {
    long x = 0;
    if (!inRange(v, 1, 14, x)) return false;
    courses.push_back(int(x));
    return true;
}
bool addMode(const char* v) {
    if (std::strcmp(v, "all") == 0) {
        modes.assign(std::begin(ALL_MODES), std::end(ALL_MODES));
        return true;
    }
    long x = 0;
    if (!inRange(v, 0, 100, x) || std::find(std::begin(ALL_MODES), std::end(ALL_MODES), int(x)) == std::end(ALL_MODES))
        return false;
    modes.push_back(int(x));
    return true;
}
bool addExtra(const char* v) {
    long x = 0;
    if (!inRange(v, 0, 1000000, x)) return false;
    extras.push_back(int(x));
    return true;
}
bool allCourses(const char*) {
    for (int c = 1; c <= 14; ++c) courses.push_back(c);
    return true;
}

std::string clock(double seconds) {
    const int m = int(seconds / 60.0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%06.3f", m, seconds - m * 60.0);
    return buf;
}

// FNV-1a over what every frame of a --full-frame run drew (pictures by file, texts, 3D calls), so
// two builds can be shown to draw the same race.
struct FrameDigest : Fnv {
    void str(const std::string& s) { add(s.data(), s.size() + 1); }
};

void digestFrame(void* context) {
    FrameDigest& d = *static_cast<FrameDigest*>(context);
    const E3DFrameRecord& f = E3DLastFrame();
    for (const E3DDrawnSprite& s : f.sprites) {
        d.str(s.picture);
        for (float v : {s.x, s.y, s.z, s.scaleX, s.scaleY, s.rotCenter.x, s.rotCenter.y, s.rotDegrees}) d.put(v);
        d.put(s.colour);
    }
    for (const E3DDrawnText& t : f.texts) {
        d.str(t.text);
        for (float v : {t.x, t.y, t.scale}) d.put(v);
        d.put(t.font);
        d.put(t.colour);
    }
    for (const E3DDrawnModel& m : f.models)
        for (int v : {m.scene, m.kind, m.handle, m.pass, m.pieces, m.triangles}) d.put(v);
    d.put(f.sceneBegins);
}

std::string exeDataDir() {
    char exe[1024] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "data";
    std::string p(exe, size_t(n));
    return p.substr(0, p.rfind('/')) + "/data";
}

}  // namespace

int main(int argc, char** argv) {
    RunnerOptions base;
    long seeds = 1;
    int quiet = 0, all = 0, lapsArg = base.laps, seed = int(base.seed), trace = base.traceCar,
        traceEvery = base.traceEvery, rain = 0, fullFrame = 0, retireAt = -1, body = -1;
    const char* recordPath = nullptr;
    const char* replayPath = nullptr;
    long frameLimit = base.frameLimit;
    std::string data = exeDataDir();
    const char* dataArg = nullptr;
    CliOption options[] = {
        {"--course", "N", "a course, 1 to 14 (may come again)", nullptr, nullptr, nullptr, nullptr, addCourse},
        {"--all", nullptr, "every course", &all, nullptr, nullptr, nullptr, allCourses},
        {"--mode", "M|all", "race kind: 0 class C (default), 1 B, 2 A, 3 Grand Prix, 10 time attack, 100 free run, "
                            "11 extra race; all: each",
         nullptr, nullptr, nullptr, nullptr, addMode},
        {"--extra", "K", "extra race K (race/exraceK.rdf) for mode 11; all of them by default", nullptr, nullptr, nullptr,
         nullptr, addExtra},
        {"--laps", "N", "laps, 1 to 20", &lapsArg},
        {"--seed", "S", "the first seed", &seed},
        {"--seeds", "K", "run seeds S .. S+K-1 (1)", nullptr, nullptr, &seeds},
        {"--frames", "N", "limit every race to N frames", nullptr, nullptr, &frameLimit},
        {"--data", "DIR", "the data folder (the one beside this program)", nullptr, &dataArg},
        {"--trace", "CAR", "print one car's state every --trace-every frames", &trace},
        {"--trace-every", "N", "frames between trace lines (30)", &traceEvery},
        {"--rain", nullptr, "rain from the start on every course", &rain},
        {"--body", "N", "the player's car on body N (model/car/N), below the data's car count", &body},
        {"--full-frame", nullptr, "the race scene's whole frame, drawing included", &fullFrame},
        {"--record", "FILE", "drive the player's car with the race keys and write the replay", nullptr, &recordPath},
        {"--retire-at", "FRAME", "with --record: retire from the pause menu on that frame", &retireAt},
        {"--replay", "FILE", "simulate the race of a replay file again", nullptr, &replayPath},
        {"--quiet", nullptr, "only the summary", &quiet},
    };
    Cli cli{"zk-race",
            "Whole races without a window on the built data, every car driven by the computer. Exit 0 when every car\n"
            "of every race finished without a long stop or a long run backwards, 1 otherwise or on a failed set-up.",
            "", options, int(sizeof options / sizeof options[0])};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (lapsArg != 0 && (lapsArg < 1 || lapsArg > 20)) return cliRefuse(cli, "--laps is 1 to 20");
    if (seed < 0 || seeds < 1 || frameLimit < 0 || trace < -1 || traceEvery < 1)
        return cliRefuse(cli, "--seed, --trace are 0 or more; --seeds, --trace-every, --frames 1 or more");
    if (dataArg) data = dataArg;
    base.laps = lapsArg;
    base.seed = unsigned(seed);
    base.frameLimit = frameLimit;
    base.traceCar = trace;
    base.traceEvery = traceEvery;
    base.rain = rain;
    base.fullFrame = fullFrame;
    if (body < -1) return cliRefuse(cli, "--body is 0 or more");
    if (body >= 0 && replayPath) return cliRefuse(cli, "--replay takes the player's body from the file");
    if (recordPath && replayPath) return cliRefuse(cli, "--record and --replay exclude each other");
    if (retireAt < -1 || (retireAt >= 0 && !recordPath)) return cliRefuse(cli, "--retire-at is 0 or more, with --record");
    if (replayPath && (!courses.empty() || !modes.empty())) return cliRefuse(cli, "--replay takes its race from the file");
    if (recordPath && (courses.size() != 1 || modes.size() > 1 || seeds != 1 || extras.size() > 1))
        return cliRefuse(cli, "--record writes one race: one course, one kind, one seed");
    if (modes.empty()) modes.push_back(MODE_CLASS_C);
    bool onlyExtra = true;
    for (int m : modes)
        if (m != MODE_EXTRA_RACE) onlyExtra = false;
    if (courses.empty() && !onlyExtra && !replayPath) return cliRefuse(cli, "no course: --course N or --all");
    E3DUseHeadless(1);
    if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &game.swapChain) != 0) return 1;
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s/", data.c_str());
    std::snprintf(game.programDir, sizeof game.programDir, "%s/../", data.c_str());
    if (base.fullFrame && createFonts() != 0) return 1;  // the race frame's text layer draws in them
    // The whole frame draws as the game would: with the settings of the program folder's
    // config.ini (how many cars are drawn in full, every car in the reflection's pass or not),
    // or those of an empty one when it has none.
    if (base.fullFrame && readConfig() != 1) {
        std::fprintf(stderr, "zk-race: no config.ini in %s, drawing with the default settings\n", game.programDir);
        std::FILE* none = std::tmpfile();
        if (none) readConfigStream(none), std::fclose(none);
    }
    if (prepareRaceRuns() != 0) {
        std::fprintf(stderr, "zk-race: no car models under %s (build the data first)\n", game.mediaDir);
        return 1;
    }
    if (body >= game.carModelCount) {
        std::fprintf(stderr, "zk-race: no body %d: %smodel/car/carnum.ini counts %d\n", body, game.mediaDir,
                     game.carModelCount);
        return 1;
    }
    if (body >= 0) game.progress.currentCar = body;

    static Replay replay;
    if (replayPath) {
        std::string message;
        if (!readReplayFile(replayPath, replay, &message)) {
            std::fprintf(stderr, "zk-race: %s\n", message.c_str());
            return 2;
        }
        modes.assign(1, replay.header.mode);
        courses.assign(1, replay.header.course);
        extras.assign(1, replay.header.extra);
        base.seed = replay.header.seed;
        base.replay = &replay;
        base.replayName = replayPath;
    }
    KeyPilot pilot;
    if (recordPath) {
        base.record = recordPath;
        base.playerKeys = 1;
        pilot.retireAt = retireAt;
        base.beforeFrame = pressPilotKeys;
        base.beforeFrameContext = &pilot;
    }

    double carSeconds = 0, cpu = 0;
    int races = 0, problems = 0, failedSetUps = 0;
    int carResults = 0, notFinished = 0, carsSpun = 0, spins = 0, longSlides = 0, laps = 0;
    int crossings = 0, snapBacks = 0, overtakes = 0;
    float worstStuck = 0, worstJump = 0, worstPinned = 0;
    double lapTime = 0;
    // Extra races (kind 11) run on the course of their definition, once per definition.
    int extraCount = 0;
    {
        char path[400];
        std::snprintf(path, sizeof path, "%srace/racenum.ini", game.mediaDir);
        if (FILE* f = std::fopen(path, "r")) {
            char line[32] = {};
            if (std::fgets(line, sizeof line, f)) extraCount = std::atoi(line);
            std::fclose(f);
        }
    }
    if (extras.empty())
        for (int e = 0; e < extraCount; ++e) extras.push_back(e);
    struct Job {
        int mode, course, extra;
    };
    std::vector<Job> jobs;
    for (int course : courses)
        for (int mode : modes)
            if (mode != MODE_EXTRA_RACE) jobs.push_back({mode, course, 0});
    for (int mode : modes)
        if (mode == MODE_EXTRA_RACE)
            for (int e : extras) jobs.push_back({11, 0, e});
    for (const Job& job : jobs) {
        {
            const int mode = job.mode, course = job.course;
            for (long s = 0; s < seeds; ++s) {
                RunnerOptions opt = base;
                opt.course = course;
                opt.mode = mode;
                opt.extra = job.extra;
                opt.seed = base.seed + unsigned(s);
                FrameDigest frames;
                if (opt.fullFrame) {
                    opt.afterFrame = digestFrame;
                    opt.afterFrameContext = &frames;
                }
                const RunnerResult r = runRace(opt);
                if (!r.ok && replayPath) {
                    std::fprintf(stderr, "zk-race: %s\n", r.message.c_str());
                    return 2;
                }
                if (!r.ok) {
                    std::printf("race mode %d course %d extra %d: the set-up failed\n", mode, course, job.extra);
                    ++failedSetUps;
                    continue;
                }
                ++races;
                const double simulated = double(r.frames) / 60.0;
                carSeconds += simulated * r.cars;
                cpu += r.cpuSeconds;
                int unfinished = 0;
                for (int i = 0; i < r.cars; ++i) {
                    const RunnerCarResult& c = r.car[i];
                    const bool bad = !c.finished || c.worstStuck > STUCK_LIMIT || c.worstReverse > REVERSE_LIMIT;
                    if (!c.finished) ++unfinished;
                    if (bad) ++problems;
                    if (quiet && !bad) continue;
                    std::printf("  car %2d body %2d %s place %2d race %s best %s fuel %6.1f tires %5.1f/%5.1f "
                                "engine %5.1f stuck %4.1fs reverse %4.1fs spins %d slides %d beyond %5.1fs crossings %d "
                                "snap-backs %d pinned %4.1fs  (engine %d tire %d type %d pace %d mistake %d)\n",
                                i, c.body, c.finished ? "finished    " : "NOT FINISHED", c.place, clock(c.raceTime).c_str(),
                                clock(c.bestLap).c_str(), c.fuel, c.tireFront, c.tireRear, c.engine, c.worstStuck,
                                c.worstReverse, c.spins, c.longSlides, c.beyondGrip, c.crossings, c.snapBacks, c.worstPinned, c.engineId, c.tireId, c.aiType,
                                c.aiPace, c.aiMistake);
                }
                int raceSpins = 0, raceSlides = 0, raceLaps = 0, raceCrossings = 0, raceSnaps = 0;
                float raceJump = 0, racePinned = 0;
                double raceLapTime = 0;
                for (int i = 0; i < r.cars; ++i) {
                    const RunnerCarResult& c = r.car[i];
                    raceSpins += c.spins;
                    raceSlides += c.longSlides;
                    for (int l = 0; l < c.lapsDone && l < 20; ++l) raceLapTime += c.lapTimes[l];
                    raceLaps += c.lapsDone < 20 ? c.lapsDone : 20;
                    if (c.worstStuck > worstStuck) worstStuck = c.worstStuck;
                    if (c.spins > 0) ++carsSpun;
                    raceCrossings += c.crossings;
                    raceSnaps += c.snapBacks;
                    if (c.worstSideJump > raceJump) raceJump = c.worstSideJump;
                    if (c.worstPinned > racePinned) racePinned = c.worstPinned;
                }
                spins += raceSpins;
                longSlides += raceSlides;
                crossings += raceCrossings;
                snapBacks += raceSnaps;
                overtakes += r.overtakes;
                if (raceJump > worstJump) worstJump = raceJump;
                if (racePinned > worstPinned) worstPinned = racePinned;
                lapTime += raceLapTime;
                laps += raceLaps;
                notFinished += unfinished;
                carResults += r.cars;
                std::printf("race mode %d course %d laps %d seed %u: %d cars, %d finished, %d pit entries, %d services, "
                            "%d spins, %d long slides, %d crossings, %d snap-backs (widest %.0f), pinned %.1f s, "
                            "%d overtakes, mean lap %.2f s, %.1f s simulated, digest %016llx, %.0f car-s per CPU-s\n",
                            mode, r.course, r.laps, opt.seed, r.cars, r.cars - unfinished, r.pitStops, r.pitServices,
                            raceSpins, raceSlides, raceCrossings, raceSnaps, raceJump, racePinned, r.overtakes,
                            raceLaps ? raceLapTime / raceLaps : 0.0, simulated,
                            (unsigned long long)r.digest, r.cpuSeconds > 0 ? simulated * r.cars / r.cpuSeconds : 0.0);
                if (opt.fullFrame) std::printf("  drawn frames digest %016llx\n", (unsigned long long)frames.h);
                if (recordPath && r.recorded != 1) ++failedSetUps;
                if (recordPath && r.recorded == 1) std::printf("  replay written to %s (%d frames)\n", recordPath, replaySession.recorded.header.frames);
                if (replayPath)
                    std::printf("  replay %s: %ld frames, final digest %s the recorded %016llx\n", replayPath, r.frames,
                                r.replayDigestMatches ? "equals" : "DIFFERS FROM",
                                (unsigned long long)replay.header.finalDigest);
                if (replayPath && !r.replayDigestMatches) ++problems;
                std::fflush(stdout);
            }
        }
    }
    std::printf("%d races, %d car results out of bounds, %d set-ups failed\n", races, problems, failedSetUps);
    std::printf("cars: %d results, %d not finished, %d spun at least once, %d spins, %d long slides, "
                "longest standstill %.1f s, mean lap %.2f s over %d laps\n",
                carResults, notFinished, carsSpun, spins, longSlides, worstStuck, laps ? lapTime / laps : 0.0, laps);
    std::printf("contact: %d barrier crossings, %d snap-backs over %.0f units (widest sideways jump %.0f), "
                "longest pinned to a wall %.1f s, %d overtakes (%.2f per race)\n",
                crossings, snapBacks, 60.0, worstJump, worstPinned, overtakes, races ? double(overtakes) / races : 0.0);
    std::printf("throughput: %.0f simulated car-seconds per CPU-second (%.0f car-seconds in %.2f CPU-seconds)\n",
                cpu > 0 ? carSeconds / cpu : 0.0, carSeconds, cpu);
    if (failedSetUps) return 1;
    return problems ? 1 : 0;
}
