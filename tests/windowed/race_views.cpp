// A class race on the built data folder in the real window: screenshots at the start lights,
// mid-race from cameras 0 to 4, in rain, and on the result screen. Each picture is checked for
// being a drawn scene and kept in the work folder for a look.
// Arguments: the build folder, a folder for the pictures. Exit code 0 when every view holds.
#include <cstdio>
#include <string>

#include "cli_args.h"
#include "race_window.h"

namespace {

using namespace racewindow;

// Mean brightness of a box.
double brightness(const Picture& p, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += p.at(x, y)[0] + p.at(x, y)[1] + p.at(x, y)[2];
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

}  // namespace

int main(int argc, char** argv) {
    Cli cli{"race_views", "A class race in the real window: lights, cameras, rain, the result.",
            "BUILD_DIR OUT_DIR", nullptr, 0, 2, 2};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    // No options: the arguments are the operands, argv[1] on.
    if (!startWindowedGame("race_views", argv[1], argv[2])) return 1;
    if (racestart::setUpRaceScene(MODE_CLASS_C, 1) != 0) {
        std::fprintf(stderr, "race_views: the race set-up failed\n");
        E3DBye();
        return 1;
    }

    // The start lights: the first of the three (the countdown skipped ahead to 3.2 s with key 0).
    raceFrames(30);
    key('0');
    while (game.sceneCode == SCENE_RACE && race.countdown > 2.6f) frame();
    Picture lights;
    if (shot("race_start_lights", lights)) check(race.countdown > 2.0f && race.countdown < 3.0f, "first light is on");

    // The computer drives the player's car too, so the field races round the course.
    raceCars[game.playerCar].driverKind = 1;
    while (game.sceneCode == SCENE_RACE && race.raceStarted == 0) frame();
    raceFrames(600);
    check(raceCars[game.playerCar].lapStarted == 1, "the player's car is under way");
    for (int camera = 0; camera <= 4; ++camera) {
        key('1' + camera);
        raceFrames(20);
        Picture view;
        if (!shot("race_camera_" + std::to_string(camera), view)) continue;
        // The gauges sit in the lower right except with the far camera.
        const double gauges = brightness(view, 600, 440, 800, 600);
        if (camera == 4)
            std::printf("      far camera, gauge corner brightness %.0f\n", gauges);
        else
            check(race.hudVisible == 1, "camera " + std::to_string(camera) + " shows the HUD");
    }
    key('1');

    // Rain at its heaviest: the fog closes in.
    Picture dry, wet;
    raceFrames(2);
    shot("race_dry", dry);
    // Rain grows only on a day with a chance of it; the day's chance is drawn at the set-up and can
    // be 0, so it is set here with the rain.
    race.rainEnabled = 1;
    race.rainChance = 50;
    race.rainFrames = 598;
    raceFrames(20);
    if (shot("race_rain", wet)) check(race.rainFrames == 600, "rain has grown to its full strength");

    // The finish, then the result screen with the place and the prize settled.
    RaceCar& p = raceCars[game.playerCar];
    p.finished = 1;
    p.finalPlace = p.place;
    while (game.sceneCode == SCENE_RACE && game.sceneFrames < 470) frame();
    Picture result;
    if (shot("race_result", result)) check(game.sceneFrames >= 470, "result screen reached");
    key(VK_RETURN);
    check(game.sceneCode == SCENE_MAIN_MENU, "Enter leaves the result for the main menu");
    E3DBye();
    std::printf("%d failure(s)\n", failures);
    return failures ? 1 : 0;
}
