// Developer aid: when the environment variable ZK_TELEMETRY names a file, every race frame of the
// player's car is written there as one text line, so a tool outside the process (the windowed
// race pilot) can follow the race. Off when the variable is unset; a file that cannot be opened
// only turns it off for that race. The file is rewritten at the first frame of each race:
//   L <n> then n lines "P <i> <x> <z>"  the computer cars' driving line (course units)
//   F <frame> <x> <z> <heading> <speed> <lap> <finished> <finalPlace> <coursePoint> <started>
//     <steer> <slide> <gear> <throttle> <wallHit>
// heading, steer and slide are in degrees (heading h points along (sin h, cos h) in x, z; steer
// is negative to the left), throttle in percent, speed in course units per second (x 3.6 is the km/h the HUD shows),
// wallHit 1 when the frame's wall step had to change the car's path.
#include <cstdio>
#include <cstdlib>

#include "data/race_state.h"
#include "race/race.h"

namespace {
FILE* telemetryFile = nullptr;
int telemetryTried = 0;  // 1 once this race tried to open the file
}  // namespace

void writeRaceTelemetry() {
    if (race.raceFrame <= 1) {
        if (telemetryFile) std::fclose(telemetryFile);
        telemetryFile = nullptr;
        telemetryTried = 0;
    }
    if (!telemetryTried) {
        telemetryTried = 1;
        const char* path = std::getenv("ZK_TELEMETRY");
        if (path == nullptr || path[0] == '\0') return;
        telemetryFile = std::fopen(path, "w");
        if (telemetryFile == nullptr) {
            std::fprintf(stderr, "telemetry: cannot open %s, no telemetry for this race\n", path);
            return;
        }
        const int last = courseData.aiLineLast;
        std::fprintf(telemetryFile, "L %d\n", last + 1 > 0 ? last + 1 : 0);
        for (int i = 0; i <= last && i < COURSE_POINTS; ++i)
            std::fprintf(telemetryFile, "P %d %.1f %.1f\n", i, courseData.aiLine.x[i], courseData.aiLine.z[i]);
    }
    if (telemetryFile == nullptr) return;
    const int p = game.playerCar;
    if (p < 0 || p >= MAX_RACE_CARS) return;
    const RaceCar& c = raceCars[p];
    std::fprintf(telemetryFile, "F %d %.1f %.1f %.2f %.2f %d %d %d %d %d %.2f %.2f %d %.1f %d\n", race.raceFrame, c.pos[0], c.pos[2],
                 c.heading, c.speed, c.lap, c.finished, c.finalPlace, c.coursePoint, race.raceStarted,
                 c.steer, c.slide, c.gear, c.throttle, c.wallHit);
    std::fflush(telemetryFile);
}
