// Time attack against a ghost in the real window: a first lap on course 1 (the computer at the
// player's keys, simulated without drawing) is kept as the ghost; in the second the player's car
// coasts for a second after crossing the line, so the ghost runs ahead of it. Screenshots:
// the ghost ahead of the car, the same frame drawn without the ghost (the two must differ where
// the ghost stands), and the HUD's gap at the end of the first third of the lap.
// Arguments: the build folder, a folder for the pictures. Exit code 0 when every check holds.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli_args.h"
#include "data/ghost_file.h"
#include "race/ghost.h"
#include "race/race_flow.h"
#include "race_window.h"

namespace {

using namespace racewindow;

// Pixels whose colour differs by more than 24 in some channel, and their bounding box.
long differing(const Picture& a, const Picture& b, int box[4]) {
    long n = 0;
    box[0] = a.w, box[1] = a.h, box[2] = -1, box[3] = -1;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const unsigned char* p = a.at(x, y);
            const unsigned char* q = b.at(x, y);
            if (std::abs(p[0] - q[0]) > 24 || std::abs(p[1] - q[1]) > 24 || std::abs(p[2] - q[2]) > 24) {
                ++n;
                if (x < box[0]) box[0] = x;
                if (y < box[1]) box[1] = y;
                if (x > box[2]) box[2] = x;
                if (y > box[3]) box[3] = y;
            }
        }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    Cli cli{"ghost_race", "Time attack against a ghost in the real window: the ghost ahead, the gap on the HUD.",
            "BUILD_DIR OUT_DIR", nullptr, 0, 2, 2};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (!startWindowedGame("ghost_race", argv[1], argv[2])) return 1;

    // The first lap, without drawing, then left as Enter leaves it: the lap is kept.
    if (racestart::setUpRaceScene(MODE_TIME_ATTACK, 1, 3) != 0) {
        std::fprintf(stderr, "ghost_race: the race set-up failed\n");
        E3DBye();
        return 1;
    }
    check(ghostRace.active == 1 && ghostRace.shown == 0, "the first time attack has no ghost to race");
    raceCars[game.playerCar].driverKind = 1;
    for (long f = 0; f < 60L * 60 * 3 && raceCars[game.playerCar].finished != 1; ++f) {
        race.raceFrame += 1;
        raceDecidingSteps();
        raceRulesStep();
    }
    const double firstLap = raceCars[game.playerCar].lapMinutes[0] * 60.0 + raceCars[game.playerCar].lapSeconds[0];
    check(raceCars[game.playerCar].finished == 1, "the first lap finished in " + std::to_string(firstLap) + " s");
    game.menuSubCursor = LEAVE_RACE;
    leaveRaceIfAsked();
    char path[700];
    GhostLap kept;
    std::string message;
    check(ghostFilePath(path, sizeof path, 1, game.carRank) == 0 &&
              readGhostFile(path, 1, game.carRank, ghostDataIdentity, kept, &message) == 1 && kept.lapTime == firstLap,
          "the lap is kept as the ghost " + message);

    // The second: the car coasting for a second after it crossed the line, the ghost ahead of it.
    if (racestart::setUpRaceScene(MODE_TIME_ATTACK, 1, 3) != 0) {
        std::fprintf(stderr, "ghost_race: the second set-up failed\n");
        E3DBye();
        return 1;
    }
    check(ghostRace.shown == 1 && raceObjects.ghostCar.model > 0, "the second time attack races the kept lap");
    raceCars[game.playerCar].driverKind = 1;
    while (game.sceneCode == SCENE_RACE && raceCars[game.playerCar].lap < 0) frame();
    raceCars[game.playerCar].driverKind = 0;  // no keys pressed: the car coasts
    raceFrames(60);
    raceCars[game.playerCar].driverKind = 1;
    raceFrames(200);
    Picture with, without;
    const bool shotWith = shot("ghost_ahead", with);
    // The same frame again without the ghost.
    ghostRace.shown = 0;
    drawRaceFrame(nullptr);
    ghostRace.shown = 1;
    if (shotWith && shot("ghost_hidden", without)) {
        int box[4];
        const long n = differing(with, without, box);
        check(n > 400, "the ghost shows on the screen: " + std::to_string(n) + " pixels differ, within (" +
                           std::to_string(box[0]) + ", " + std::to_string(box[1]) + ") - (" + std::to_string(box[2]) +
                           ", " + std::to_string(box[3]) + ")");
    }

    // The end of the first third: the gap stands on the HUD, the car behind.
    while (game.sceneCode == SCENE_RACE && ghostRace.gapSector < 1 && raceCars[game.playerCar].finished != 1) frame();
    raceFrames(20);
    Picture gap;
    if (shot("ghost_gap", gap)) {
        char text[32];
        formatGhostGap(text, sizeof text, ghostRace.gap);
        check(ghostRace.gapSector == 1 && ghostRace.gap > 0.3 && ghostRace.gapFrames > 0,
              std::string("the first sector's gap on the HUD: S1 ") + text);
    }
    E3DBye();
    std::printf("%d failure(s)\n", failures);
    return failures ? 1 : 0;
}
