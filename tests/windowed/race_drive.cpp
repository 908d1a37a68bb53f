// A race to drive by hand in the real window, for developers: the game starts on the build's
// data folder, the race named on the command line is set up through scene 100, and the dispatcher
// runs it with the keyboard until the race is left (or the window is closed).
//   build/tests/race_drive BUILD_DIR [raceMode] [course] [screenshot.png]
// Keys: C accelerate, X brake, arrows steer and shift, 1..5 cameras, Esc pause (Enter retires),
// P freeze, W / Q view the car ahead / behind, Enter on the result screen leaves.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli_args.h"
#include "data/codes.h"
#include "support/race_start.h"

int main(int argc, char** argv) {
    Cli cli{"race_drive", "Drives a race in the real window.",
            "BUILD_DIR [RACE_MODE [COURSE [SCREENSHOT]]]", nullptr, 0, 1, 4};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    // No options: the arguments are the operands, argv[1] on.
    const int mode = argc > 2 ? std::atoi(argv[2]) : 0;
    const int course = argc > 3 ? std::atoi(argv[3]) : 1;
    if (racestart::startGame(argv[1], false) != 0) return 1;
    if (racestart::setUpRaceScene(mode, course) != 0) {
        std::fprintf(stderr, "race_drive: the race set-up failed\n");
        E3DBye();
        return 1;
    }
    while (game.sceneCode == SCENE_RACE) {
        racestart::pump();
        if (platformQuitReceived()) break;  // the window was closed
        dispatchScene();
        if (argc > 4 && race.raceFrame % 60 == 0) E3DSaveScreenshot(argv[4]);
    }
    std::printf("race left for scene %d; player's place %d\n", game.sceneCode, raceCars[game.playerCar].finalPlace);
    E3DBye();
    return 0;
}
