// Time attack against the ghost of the best lap: the player's car's pose recorded on every
// simulated frame from the start signal to the finish, kept per course and car rank when the lap
// beats the one kept (data/ghost_file.h); the kept lap drawn as a translucent car that touches
// nothing, its lap running with the player's from the line; and the gap to it at the end of each
// third of the lap on the HUD. Nothing here writes the race record or the cars: the race runs the same with
// and without a ghost.
#pragma once

#include <cstdint>
#include <string>

#include "data/ghost_file.h"
#include "engine/e3d.h"

constexpr int GHOST_GAP_FRAMES = 240;  // a sector's gap stands four seconds on the HUD
constexpr float GHOST_ALPHA = 0.4f;
constexpr E3DColor4UC GHOST_MAP_DOT = {255, 150, 210, 255};  // the ghost's dot on the course map

// The lap clock at the end of each sector of the lap being driven. The sectors are the thirds of
// the course's checkpoint line as the laps code counts it (coursePoint 0 .. last, lapArmed once
// the last is passed); the third one ends at the finish.
struct SectorClock {
    int ended = 0;  // sectors ended so far (0 .. GHOST_SECTORS - 1)
    double times[GHOST_SECTORS - 1] = {};
};
// The checkpoint that ends sector k (1 .. GHOST_SECTORS - 1) on a line of checkpoints 0 .. last.
int sectorEndPoint(int k, int last);
// One frame of the lap: the sector (1 .. GHOST_SECTORS - 1) that ended on it, its lap clock kept
// in s.times, or 0. A sector ends on the first frame the car's checkpoint reaches its end point
// (or the lap is armed); sectors passed in one frame all end on it, the last one returned.
int sectorClockStep(SectorClock& s, int coursePoint, int lapArmed, int last, double lapClock);
// The kept lap's frame to draw after `frames` simulated frames since the start signal (>= 1), the
// player's lap having begun on frame `playerLapStart` (-1: not yet) and the kept lap on
// `ghostLapStart`: until the player crosses the line the ghost runs its own run-up and waits on
// the line; from then on both laps' clocks run together, so the ghost stands where the kept lap
// was at the same lap time, the gap the HUD gives.
long ghostFrameIndex(long frames, long playerLapStart, long ghostLapStart);
// A gap in seconds as the HUD shows it: "+0.42" behind the ghost, "-0.42" ahead, " 0.00" level
// (to the hundredth).
void formatGhostGap(char* buf, int size, double gap);

struct GhostRace {
    int active = 0;      // a time attack the player drives
    int recording = 0;   // the player's poses are being appended to `lap`
    long frame = 0;      // simulated frames since the start signal
    GhostLap lap;        // the lap being driven
    SectorClock sectors;
    int lapDone = 0;     // 1 once the player finished the lap
    int shown = 0;       // 1 while `best` is drawn (its models loaded)
    GhostLap best;       // the kept lap raced against
    int gapSector = 0;   // the sector whose gap the HUD shows (GHOST_SECTORS: the whole lap), 0 none
    double gap = 0.0;
    int gapFrames = 0;   // frames the gap stays on the HUD
    std::string message; // why the kept lap is not raced against ("" when it is, or there is none)
};
extern GhostRace ghostRace;

// After the set-up of a race the player drives: in time attack the recording starts, and the kept
// lap of the course and the car's rank is loaded and shown unless the player turned the ghost off
// (a file that cannot be used is reported on standard error and in ghostRace.message). Any other
// race (a replay too) runs without.
void startGhostRace();
// After every simulated frame (the race frame calls it; it changes nothing the race reads).
void ghostSimulatedFrame();
// When the race is left: the finished lap kept when it is better. 1 when it was written.
int keepGhostLap();
// Ends the ghost of the race (its models are released with the race's).
void endGhostRace();

// The pose the ghost is drawn in on this frame; nullptr when none is shown now.
const GhostPose* ghostPoseNow();
// Draws the ghost into the scene's 3D pass (after the cars): 1 when an engine call failed.
int drawGhostCar(int scene);
// The HUD's gap text under the lap rows: 1 when an engine text call failed.
int drawGhostGap();
