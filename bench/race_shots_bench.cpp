// Screenshots of the race picture for comparing two builds: on each of five courses (day, dirt in
// full rain, a bright one with the HDR chain, night, desert with HDR) a class C race of 12 cars is
// set up, every car driven by the computer from a fixed seed, and after FRAMES racing frames the
// screen is written to OUTDIR/course<N>.png. The run is repeatable up to the rasteriser's own
// thread timing and the smoke, so two runs of one build give the noise floor of a comparison.
// Run: LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1024x768x24" build/bench/race_shots_bench OUTDIR [FRAMES]
// scripts/compare-shots then compares two folders of these. With --course one course alone, and
// with --at P the shot is taken instead once the player's car has passed P per cent of the
// driving line's points (a place further round the lap, a tunnel say), as course<N>_at<P>.png.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/codes.h"
#include "race_org/race_setup.h"
#include "bench_home.h"
#include "cli_args.h"
#include "support/race_start.h"

namespace {

unsigned fixedSeed() { return 12345u; }

struct Shot {
    int course;
    bool rain;
};
constexpr Shot kShots[] = {{1, false}, {3, true}, {5, false}, {9, false}, {13, false}};

int shoot(const Shot& s, int frames, int atPercent, const std::string& dir) {
    if (racestart::setUpRaceScene(0, s.course) != 0) {
        std::printf("course %d: the race set-up failed\n", s.course);
        return 1;
    }
    raceCars[game.playerCar].driverKind = 1;
    if (s.rain) {
        race.rainEnabled = 1;
        race.rainChance = 1;
        race.rainFrames = 600;  // full rain from the start
    }
    E3DFeedKey(VK_0, 1);
    dispatchScene();
    E3DFeedKey(VK_0, 0);
    while (race.raceStarted == 0) {
        racestart::pump();
        game.measuredFps = 60;
        dispatchScene();
    }
    // Far enough round the lap: past the point asked for, in the first lap (the line's first
    // points come round again at the start of the next).
    const RaceCar& player = raceCars[game.playerCar];
    const int atPoint = atPercent * courseData.aiLineLast / 100;
    auto farEnough = [&](int f) { return atPercent < 0 ? f >= frames : player.aiPoint >= atPoint || player.lap >= 2; };
    for (int f = 0; !farEnough(f) && game.sceneCode == SCENE_RACE; ++f) {
        racestart::pump();
        readInput();
        game.measuredFps = 60;  // particles move by the frame rate: a fixed one repeats them
        if (raceFrameToPresent() != 0) break;
    }
    std::string path = dir + "/course" + std::to_string(s.course);
    if (atPercent >= 0) path += "_at" + std::to_string(atPercent);
    path += ".png";
    const int rc = E3DSaveScreenshot(path.c_str());
    std::printf("course %d%s: %s %s\n", s.course, s.rain ? " (rain)" : "", path.c_str(), rc == 0 ? "written" : "FAILED");
    tearDownRace();
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    const char* quality = "auto";
    int only = 0, rain = 0, atPercent = -1;
    CliOption options[] = {
        {"--quality", "PATH", "the drawing path: light, full or auto (the renderer's own choice; auto)", nullptr, &quality},
        {"--course", "N", "only course N (dry unless it is the rain course of the five)", &only},
        {"--rain", nullptr, "with --course: in full rain", &rain},
        {"--at", "P", "the shot once the player's car has passed P per cent of the driving line, not after FRAMES", &atPercent},
    };
    Cli cli{"race_shots_bench", "Screenshots of the race picture on five courses for comparing two builds; needs a display.",
            "OUTDIR [FRAMES]", options, 4, 1, 2};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (!std::getenv("DISPLAY")) return cliRefuse(cli, "needs a display (DISPLAY is not set)");
    const std::string dir = cli.operand[0];
    const int frames = cli.operandCount > 1 ? std::atoi(cli.operand[1]) : 180;
    if (frames <= 0) return cliRefuse(cli, "FRAMES is a positive number");
    if (atPercent != -1 && (atPercent < 0 || atPercent > 100)) return cliRefuse(cli, "--at takes a per cent from 0 to 100");
    if (useBenchHome("race_shots_bench") != 0) return 1;
    if (racestart::startGame(ZK_BUILD_DIR, false) != 0) {
        std::printf("the game did not start\n");
        return 1;
    }
    const std::string q = quality;
    if (q != "auto" && q != "light" && q != "full") return cliRefuse(cli, "--quality is light, full or auto");
    E3DSetGraphicsQuality(q == "light" ? 0 : q == "full" ? 1 : -1);
    int rc = 0;
    // The five, or the one asked for (in rain when it is the rain course of the five).
    Shot list[5];
    int count = 0;
    for (const Shot& s : kShots)
        if (only <= 0) list[count++] = s;
    if (only > 0) list[count++] = Shot{only, only == 3 || rain == 1};
    for (int i = 0; i < count; ++i) {
        const Shot& s = list[i];
        seedRaceRun(fixedSeed());  // the same race each time: its draws come from this seed
        rc |= shoot(s, frames, atPercent, dir);
    }
    E3DBye();
    return rc;
}
