// The time attack ghost: recording the player's lap, keeping the better one, drawing the kept one
// and the gap to it at each sector.
#include "race/ghost.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race/race_draw.h"
#include "race/replay.h"
#include "race_org/car_assembly.h"

// The one state of the ghost, holding both the lap being recorded (lap) and the kept one (best);
// it is reset whole at the start and the end of a race.
GhostRace ghostRace;

namespace {

constexpr float PI = 3.14159265f;
// Nearer than this to the viewed car the ghost fades, down to a sixth of its strength where the
// two stand on each other (at the start and whenever the player drives the same line).
constexpr float FADE_DISTANCE = 600.0f;

RaceCar& player() { return raceCars[game.playerCar >= 0 && game.playerCar < MAX_RACE_CARS ? game.playerCar : 0]; }

double lapClock(const RaceCar& c) { return c.lapMinutes[0] * 60.0 + c.lapSeconds[0]; }

// Roll and pitch stay in radians and are turned to degrees when drawn. The wheels are kept as
// world positions, so drawing does not have to place them again.
GhostPose poseOf(const RaceCar& c) {
    GhostPose p{};
    for (int a = 0; a < 3; ++a) p.pos[a] = c.pos[a];
    p.bodyHeading = c.bodyHeading;
    p.roll = c.roll;
    p.pitch = c.pitch;
    p.steer = c.steer;
    p.wheelSpin = c.wheelSpin;
    for (int w = 0; w < 4; ++w)
        for (int a = 0; a < 3; ++a) p.wheelPos[w][a] = c.wheelPos[w][a];
    return p;
}

// The kept lap's body, wheels and paint, translucent. 0 when loaded; 1 with everything released.
int loadGhostModels(const GhostLap& lap) {
    RaceCar& car = raceObjects.ghostCar;
    releaseCar(&car);
    car.bodyId = lap.body;
    car.wheelId = lap.wheel;
    car.paintKind = lap.paintKind;
    for (int a = 0; a < 3; ++a) car.paintColour[a] = lap.paint[a];
    const bool loaded = loadCarBody(&car) == 0 && loadCarWheels(&car) == 0 && E3DCreateQ(&car.qBody) == 0 &&
                        E3DCreateQ(&car.qSpare) == 0 && composeBodyTexture(&car) == 0;
    if (!loaded) {
        releaseCar(&car);
        return 1;
    }
    E3DRotateInit(car.model);
    return 0;
}

int render(int scene, int model) {
    if (model <= 0) return 0;
    // Both passes, writing no depth: the ghost hides nothing drawn after it.
    return E3DRender(scene, model, 0, 1, 1, 0) != 0 || E3DRender(scene, model, 1, 1, 1, 0) != 0 ? 1 : 0;
}

}  // namespace

int sectorEndPoint(int k, int last) { return (last + 1) * k / GHOST_SECTORS; }

// Returns the number of the last sector ended in this call, counted from 1, or 0. The loop can
// close several at once with the same clock, as when lapArmed becomes 1 with sectors still open.
// The final sector is not stored here: its end is the finish.
int sectorClockStep(SectorClock& s, int coursePoint, int lapArmed, int last, double lapClock) {
    int endedNow = 0;
    while (s.ended < GHOST_SECTORS - 1 && (lapArmed == 1 || coursePoint >= sectorEndPoint(s.ended + 1, last))) {
        s.times[s.ended] = lapClock;
        s.ended += 1;
        endedNow = s.ended;
    }
    return endedNow;
}

// Lines the two laps up at their start frames. With the ghost's at 120, it waits on frame 120
// until the player's lap begins; if that is at 150, then frames = 161 gives 120 + (160 - 150) =
// 130.
long ghostFrameIndex(long frames, long playerLapStart, long ghostLapStart) {
    const long sinceStart = frames - 1;
    if (playerLapStart < 0) return sinceStart < ghostLapStart ? sinceStart : ghostLapStart;
    return ghostLapStart + (sinceStart - playerLapStart);
}

void formatGhostGap(char* buf, int size, double gap) {
    // The sign is taken after rounding, so -0.004 prints as 0.00 with a blank before it and -1.234
    // as -1.23. drawGhostGap picks its colour from this first character.
    const long hundredths = std::lround(gap * 100.0);
    const long a = std::labs(hundredths);
    std::snprintf(buf, size_t(size), "%c%ld.%02ld", hundredths > 0 ? '+' : hundredths < 0 ? '-' : ' ', a / 100, a % 100);
}

// Recording starts for a time attack whether or not a kept lap can be shown; the returns after
// active is set only leave shown at 0.
void startGhostRace() {
    releaseCar(&raceObjects.ghostCar);
    ghostRace = GhostRace{};
    if (game.raceMode != MODE_TIME_ATTACK || replaySession.playing) return;
    GhostRace& g = ghostRace;
    const RaceCar& p = player();
    GhostLap& lap = g.lap;
    lap.course = game.courseNumber;
    lap.rank = game.carRank;
    lap.body = p.bodyId;
    lap.wheel = p.wheelId;
    lap.paintKind = p.paintKind;
    for (int a = 0; a < 3; ++a) lap.paint[a] = p.paintColour[a];
    lap.dataIdentity = ghostDataIdentity(lap.course, lap.body);
    lap.lapStartFrame = -1;
    g.active = 1;
    g.recording = 1;
    if (game.ghostHidden) return;
    char path[700];
    if (ghostFilePath(path, sizeof path, lap.course, lap.rank) != 0) return;
    GhostLap best;
    const int read = readGhostFile(path, lap.course, lap.rank, ghostDataIdentity, best, &g.message);
    if (read == 0) std::fprintf(stderr, "%s\n", g.message.c_str());
    if (read != 1) return;
    if (loadGhostModels(best) != 0) {
        g.message = std::string("The ghost lap ") + path + " is not shown: its car " + carAssemblyFailure() +
                    " cannot be loaded.";
        std::fprintf(stderr, "%s\n", g.message.c_str());
        return;
    }
    // Moved in only once the models are loaded, so shown = 1 means that both the lap and its car
    // are there.
    g.best = std::move(best);
    g.shown = 1;
}

void ghostSimulatedFrame() {
    GhostRace& g = ghostRace;
    if (!g.active || race.raceStarted != 1) return;
    const RaceCar& p = player();
    // The gap at the finish, where gapSector equals GHOST_SECTORS, is not counted down and so
    // stays on screen.
    if (g.gapFrames > 0 && g.gapSector < GHOST_SECTORS) g.gapFrames -= 1;
    if (g.recording) {
        if (long(g.lap.frames.size()) >= GHOST_MAX_FRAMES || race.playerRetired) {
            g.recording = 0;  // a lap this long, or given up, is no lap to keep
            g.lap.frames.clear();
        } else {
            g.lap.frames.push_back(poseOf(p));
        }
    }
    const int last = courseData.courseLineLast;
    // The pose of this frame has just been added, so size - 1 is its index; the lap number is
    // below 0 until the lap begins.
    if (g.recording && g.lap.lapStartFrame < 0 && p.lap >= 0) g.lap.lapStartFrame = int(g.lap.frames.size()) - 1;
    if (g.recording && p.lap == 0 && p.finished != 1 && last >= 0) {
        const int sector = sectorClockStep(g.sectors, p.coursePoint, p.lapArmed, last, lapClock(p));
        if (sector > 0 && g.shown) {
            g.gapSector = sector;
            g.gap = g.sectors.times[sector - 1] - g.best.sectorTimes[sector - 1];
            g.gapFrames = GHOST_GAP_FRAMES;
        }
    }
    // Clearing recording makes this run once. Without a start frame the lap does not count as
    // done, and keepGhostLap will not store it.
    if (g.recording && p.finished == 1 && !race.playerRetired) {
        g.recording = 0;
        g.lapDone = g.lap.lapStartFrame >= 0 ? 1 : 0;
        g.lap.lapTime = lapClock(p);
        // Sectors that had not ended take the lap time, so that each entry holds a value to
        // compare.
        for (int k = 0; k < GHOST_SECTORS - 1; ++k) g.lap.sectorTimes[k] = k < g.sectors.ended ? g.sectors.times[k] : g.lap.lapTime;
        if (g.shown) {
            g.gapSector = GHOST_SECTORS;
            g.gap = g.lap.lapTime - g.best.lapTime;
            g.gapFrames = GHOST_GAP_FRAMES;
        }
    }
    // Goes on after recording stops, so a slower ghost still drives to its end after the player
    // has finished.
    g.frame += 1;
}

int keepGhostLap() {
    GhostRace& g = ghostRace;
    if (!g.active || !g.lapDone || race.playerRetired) return 0;
    char path[700];
    if (ghostFilePath(path, sizeof path, g.lap.course, g.lap.rank, 1) != 0) return 0;
    return keepGhostIfBetter(path, g.lap, ghostDataIdentity) == 1 ? 1 : 0;
}

void endGhostRace() {
    releaseCar(&raceObjects.ghostCar);
    ghostRace = GhostRace{};
}

const GhostPose* ghostPoseNow() {
    const GhostRace& g = ghostRace;
    if (!g.shown || raceObjects.ghostCar.model <= 0 || g.best.frames.empty()) return nullptr;
    // On the grid before the start signal, gone once its lap is over.
    const long at = g.frame > 0 ? ghostFrameIndex(g.frame, g.lap.lapStartFrame, g.best.lapStartFrame) : 0;
    if (at < 0 || at >= long(g.best.frames.size())) return nullptr;
    return &g.best.frames[size_t(at)];
}

int drawGhostCar(int scene) {
    RaceCar& car = raceObjects.ghostCar;
    const GhostPose* now = ghostPoseNow();
    if (!now) return 0;
    const GhostPose& p = *now;
    const RaceCar& viewed = raceCars[race.viewCar >= 0 && race.viewCar < MAX_RACE_CARS ? race.viewCar : 0];
    const float dx = p.pos[0] - viewed.pos[0], dy = p.pos[1] - viewed.pos[1], dz = p.pos[2] - viewed.pos[2];
    const float near = std::sqrt(dx * dx + dy * dy + dz * dz) / FADE_DISTANCE;
    // At 300 from the viewed car near is 0.5, which gives 3.5 / 6, about 0.58 of GHOST_ALPHA; at
    // 600 the formula reaches 1, so there is no jump.
    const float alpha = GHOST_ALPHA * (near >= 1.0f ? 1.0f : (1.0f + 5.0f * near) / 6.0f);
    // The turns add up, so the quaternion is reset first. The order Y, Z, X is that of bodyAxes,
    // which placeWheels uses for the wheels; another order would tilt the body away from them.
    E3DInitQ(car.qBody);
    E3DRotateQLocalY(car.qBody, p.bodyHeading);
    E3DRotateQLocalZ(car.qBody, p.roll * 180.0f / PI);
    E3DRotateQLocalX(car.qBody, p.pitch * 180.0f / PI);
    E3DSetDirQ2(car.model, car.qBody);
    E3DSetPos(car.model, {p.pos[0], p.pos[1], p.pos[2]});
    E3DSetMaterialAlpha(car.model, -1, alpha);
    if (render(scene, car.model)) return 1;
    for (int k = 0; k < 4; ++k) {
        const int wheel = car.wheelModels[k];
        if (wheel <= 0) continue;
        E3DSetPos(wheel, {p.wheelPos[k][0], p.wheelPos[k][1], p.wheelPos[k][2]});
        // Each wheel starts from the body's orientation. Steering, for the front pair only, comes
        // before the spin, which would otherwise carry the steering axis round with it.
        E3DGetDirQ2(car.model, car.qSpare);
        if (k < 2) E3DRotateQLocalY(car.qSpare, p.steer);
        E3DRotateQLocalX(car.qSpare, -p.wheelSpin);
        E3DSetDirQ2(wheel, car.qSpare);
        E3DSetMaterialAlpha(wheel, -1, alpha);
        if (render(scene, wheel)) return 1;
    }
    return 0;
}

int drawGhostGap() {
    const GhostRace& g = ghostRace;
    if (!g.shown || g.gapSector <= 0 || g.gapFrames <= 0) return 0;
    char gap[32], text[64];
    formatGhostGap(gap, sizeof gap, g.gap);
    if (g.gapSector < GHOST_SECTORS) std::snprintf(text, sizeof text, "S%d %s", g.gapSector, gap);
    else std::snprintf(text, sizeof text, "GHOST %s", gap);
    // Red behind the ghost, green ahead of it, white level.
    const E3DColor4UC behind = {255, 255, 110, 90}, ahead = {255, 110, 255, 120};
    const E3DColor4UC colour = gap[0] == '+' ? behind : gap[0] == '-' ? ahead : racedraw::WHITE;
    // One row of 21 per lap time pushes the gap down: with three laps it stands at 67 + 63 = 130.
    const int rows = game.lapCount < MAX_LAP_TIMES ? game.lapCount : MAX_LAP_TIMES;
    return racedraw::drawPlainText(690.0f, 67.0f + 21.0f * float(rows), text, colour);
}
