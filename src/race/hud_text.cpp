// The race's text layer, drawn after the sprites: ending credits, the loading line while the race
// is left, the racing text of the viewed car (times, frame rate, gear, place, rpm, map dots) and
// the result texts once the player has finished.
#include <cstdio>

#include "data/game_state.h"
#include "data/race_state.h"
#include "race/ghost.h"
#include "race/race_draw.h"
#include "race/race_scene.h"

using namespace racedraw;

namespace {

// A number of the HUD as an int: one that is no number (a car the physics lost) shows as 0, and
// one out of the shown range is held to it.
int shownInt(double v, int hi) {
    if (!(v > -double(hi))) return v < 0 ? -hi : 0;
    return v < double(hi) ? int(v) : hi;
}

}  // namespace

void formatRaceTime(char* buffer, double minutes, double seconds) {
    std::snprintf(buffer, 40, "%d.%5.3f ", shownInt(minutes, 9999), seconds);
}

namespace {

int drawNumber(float x, float y, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return drawPlainText(x, y, text, WHITE);
}

int drawMapDot(const float* pos, E3DColor4UC colour) {
    const CourseDisplay& d = courseData.display;
    // The map picture is mirrored in x against the world.
    const float x = -pos[0] * d.mapScale - 5.0f + d.mapScreenOrigin[0];
    const float y = pos[2] * d.mapScale - 5.0f + d.mapScreenOrigin[1];
    return drawText(game.fonts.fontSmall, x, y, "●", colour);
}

int drawMapDots() {
    const E3DColor4UC green = {255, 0, 255, 0}, red = {255, 255, 0, 0};
    // The time attack ghost under the cars.
    if (const GhostPose* ghost = ghostPoseNow(); ghost && drawMapDot(ghost->pos, GHOST_MAP_DOT)) return 1;
    for (int i = 0; i < game.carCount && i < MAX_RACE_CARS; ++i)
        if (drawMapDot(raceCars[i].pos, i == race.viewCar ? red : green)) return 1;
    return 0;
}

int drawRacingText(const RaceCar& c) {
    char text[64];
    formatRaceTime(text, c.raceMinutes, c.raceSeconds);
    if (drawPlainText(60.0f, 67.0f, text, WHITE)) return 1;
    for (int lap = 1; lap <= game.lapCount && lap <= MAX_LAP_TIMES; ++lap) {
        std::snprintf(text, sizeof text, "%d      %d.%5.3f ", lap, shownInt(c.lapMinutes[lap - 1], 9999),
                      c.lapSeconds[lap - 1]);
        if (drawPlainText(626.0f, 67.0f + 21.0f * float(lap - 1), text, WHITE)) return 1;
    }
    std::snprintf(text, sizeof text, "fps:%d", game.measuredFps);
    if (drawPlainText(10.0f, 580.0f, text, WHITE, 1.3f)) return 1;
    if (drawNumber(715.0f, 560.0f, c.gear) || drawNumber(40.0f, 117.0f, c.place) ||
        drawNumber(72.0f, 123.0f, game.carCount) || drawNumber(633.0f, 475.0f, shownInt(c.rpm, 99999)) ||
        drawGhostGap())
        return 1;
    return drawMapDots();
}

}  // namespace

int drawRaceText() {
    const bool endingRun = game.progress.gpRound == GP_ENDING_RUN;
    if (endingRun && drawEndingCredits()) return 1;
    const bool finished =
        game.playerCar >= 0 && game.playerCar < MAX_RACE_CARS && raceCars[game.playerCar].finished == 1;
    // The camera that hides the HUD hides only the racing text: once the player has finished, the
    // result and the way out of it are shown whatever the camera.
    if (race.hudVisible == 0 && !(finished && !endingRun)) return 0;
    if (game.menuSubCursor == LEAVE_RACE &&
        drawText(game.fonts.fontSmall, 350.0f, 250.0f, "NOW LOADING.", WHITE))
        return 1;
    if (game.playerCar < 0 || game.playerCar >= MAX_RACE_CARS) return 0;
    if (!finished && !endingRun && race.viewCar >= 0 && race.viewCar < MAX_RACE_CARS &&
        drawRacingText(raceCars[race.viewCar]))
        return 1;
    if (finished || endingRun) return drawResultTexts();
    return 0;
}
