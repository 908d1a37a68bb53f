// The gauge HUD: the sprites drawn over the race picture for the viewed car.
#include <cmath>
#include <cstdlib>

#include "data/catalog.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race/race_draw.h"
#include "race/race_scene.h"

using namespace racedraw;

namespace {

int roundedAlpha(double fraction) { return clampAlpha(int(std::lround(fraction * 255.0))); }

void drawTachometer(const RaceCar& c) {
    const HudSprites& h = raceObjects.hud;
    const float s = 0.65f;
    drawSprite(h.tako, 650.0f - float(h.takoSize[0]) * 0.5f * s, 500.0f - float(h.takoSize[1]) * 0.5f * s,
               {.scaleX = s, .scaleY = s});
    if (h.h1 <= 0) return;
    // The needle turns about a point 10 pixels left of its picture's centre: 22.5 degrees per
    // 1000 rpm, from -45 at a standstill.
    const float cx = (float(h.h1Size[0]) * 0.5f - 10.0f) * s;
    const float cy = float(h.h1Size[1]) * 0.5f * s;
    E3DSetSpriteARGB(h.h1, WHITE);
    E3DSetSpriteRotation(h.h1, E3DVec2{cx, cy}, c.rpm / 1000.0f * 22.5f - 45.0f);
    E3DRenderSprite(h.h1, s, s, E3DVec3{650.0f - cx, 500.0f - cy, 0.0f});
}

// Three digit pictures; leading zeros are left out, and from 1000 km/h on nothing is shown.
void drawSpeed(const RaceCar& c) {
    const double k = std::fabs(double(c.speed)) * 3.6;
    // A speed that is no number (a car the physics lost) or too fast to show draws nothing, and
    // never reaches the int conversions below.
    if (!(k < 1000.0)) return;
    const int hundreds = int(k / 100.0);
    const int tens = int((k - 100.0 * hundreds) / 10.0);
    const int units = int(k - 100.0 * hundreds - 10.0 * tens);
    const int* digit = raceObjects.hud.digits;
    if (hundreds != 0) drawSprite(digit[hundreds], 620.0f, 492.0f);
    if (hundreds != 0 || tens != 0) drawSprite(digit[tens % 10], 640.0f, 492.0f);
    drawSprite(digit[units % 10], 660.0f, 492.0f);
}

void drawBase() {
    const HudSprites& h = raceObjects.hud;
    drawSprite(h.hudBase, 0.0f, 0.0f);
    for (int lap = 2; lap <= game.lapCount && lap <= MAX_LAP_TIMES; ++lap)
        drawSprite(h.hudLap, 0.0f, 21.0f * float(lap - 1));
}

void drawGauges(const RaceCar& c) {
    const HudSprites& h = raceObjects.hud;
    float capacity = 0.0f;
    if (c.tankId >= 0 && c.tankId < TANK_COUNT) capacity = catalog.tanks[c.tankId].capacity;
    float f = capacity > 0.0f ? c.fuel / capacity : 0.0f;
    if (f < 0.0f) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    drawSprite(h.fuel2, 730.0f, (1.0f - f) * float(h.fuel1Size[1]) * 0.8f + 480.0f,
               {.scaleX = 0.8f, .scaleY = 0.8f * f});
    drawSprite(h.fuel1, 730.0f, 480.0f, {.scaleX = 0.8f, .scaleY = 0.8f});

    const float tireX[2] = {720.0f, 771.0f};
    const float wear[2] = {c.tireWearFront, c.tireWearRear};
    const float tireY[2] = {350.0f, 401.0f};
    for (int row = 0; row < 2; ++row)
        for (float x : tireX) {
            drawSprite(h.tire2, x, tireY[row], {.scaleY = 0.8f});
            drawSprite(h.tire1, x, tireY[row], {.scaleY = 0.8f, .alpha = roundedAlpha(wear[row] / 100.0)});
        }

    drawSprite(h.engineCnd2, 745.0f, 348.0f);
    const double condition = c.engineConditionStart > 0.0f ? c.engineCondition / c.engineConditionStart : 0.0;
    drawSprite(h.engineCnd1, 745.0f, 348.0f, {.alpha = roundedAlpha(condition)});
    drawSprite(h.carInfo, 719.0f, 339.0f);
}

}  // namespace

void drawGaugeHud() {
    if (race.viewCar < 0 || race.viewCar >= MAX_RACE_CARS) return;
    const RaceCar& c = raceCars[race.viewCar];
    drawTachometer(c);
    drawSpeed(c);
    drawBase();
    drawGauges(c);
    const CourseDisplay& d = courseData.display;
    drawSprite(raceObjects.mapSprite, d.mapScreenOrigin[0] - d.mapImageOrigin[0],
               d.mapScreenOrigin[1] - d.mapImageOrigin[1]);
}
