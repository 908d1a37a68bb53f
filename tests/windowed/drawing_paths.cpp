// Both drawing paths in the real window. The full path, as the player's graphics.ini in the
// program's home asks for it: class C race 1 at the start and after a few seconds of racing, which
// builds its programs, the sun's shadow map and the soft particles' depth. Then the light path on
// the night highway, which builds its night programs (lamps, beams and the tunnel's shelter).
// Each picture is checked for being a scene over the whole window and in the 3D view between the
// HUD panels; a program the GL cannot build is reported on standard error (the script reads it).
// Arguments: the build folder, a folder for the pictures. Exit code 0 when every view holds.
#include <cstdio>
#include <string>

#include "data/graphics_setting.h"
#include "race_org/race_setup.h"
#include "cli_args.h"
#include "race_window.h"

namespace {

using namespace racewindow;

// The picture of the window now, checked whole and in the view between the HUD's panels; a night
// view may be near black over more of that (maxShare).
void shot(const std::string& name, double maxShare) {
    Picture p;
    if (!racewindow::shot(name, p)) return;
    std::string why;
    const bool view = boxLooksLikeScene(p, 180, 130, 620, 420, why, maxShare);
    check(view, name + ": the 3D view between the panels too (" + why + ")");
}

// A class C race on the course, started quickly (key 0 cuts the countdown short), every car driven
// by the computer; shots at the start and after `racing` frames.
void raceOn(int course, const std::string& name, int racing, double maxShare) {
    if (racestart::setUpRaceScene(MODE_CLASS_C, course) != 0) {
        check(false, name + ": the race set-up");
        return;
    }
    raceCars[game.playerCar].driverKind = 1;
    raceFrames(30);
    key(VK_0);
    while (game.sceneCode == SCENE_RACE && race.raceStarted == 0) frame();
    check(race.raceStarted == 1, name + ": the race starts");
    shot(name + "_start", maxShare);
    raceFrames(racing);
    check(raceCars[game.playerCar].speed > 5, name + ": the player's car is under way");
    shot(name + "_racing", maxShare);
    tearDownRace();
}

}  // namespace

int main(int argc, char** argv) {
    Cli cli{"drawing_paths", "Both drawing paths in the real window: class C race 1 on the full path, the night highway on "
                             "the light path.",
            "BUILD_DIR OUT_DIR", nullptr, 0, 2, 2};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (!startWindowedGame("drawing_paths", argv[1], argv[2])) return 1;
    // As the game's start does: the kept setting, then the engine's path from it.
    readGraphicsSetting();
    check(game.graphicsQuality == GRAPHICS_FULL, "graphics.ini asks for the full path");
    E3DSetGraphicsQuality(graphicsQualityForEngine(game.graphicsQuality));
    int quality = -1, automatic = -1;
    E3DGetGraphicsQuality(&quality, &automatic);
    check(quality == 1, "the engine draws the full path");
    std::printf("      the renderer's own choice: %s\n", automatic ? "full" : "light");
    raceOn(1, "full", 240, 0.8);

    E3DSetGraphicsQuality(0);
    raceOn(9, "light_night", 240, 0.9);
    E3DBye();
    std::printf("%d failure(s)\n", failures);
    return failures ? 1 : 0;
}
