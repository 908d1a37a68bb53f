// Lap counting at the start line, pit stops in the pit box and progress along the course's
// checkpoint line.
#include <cmath>

#include "data/codes.h"
#include "data/race_state.h"
#include "race/car_parts.h"
#include "race/race.h"
#include "race_org/course_files.h"

using namespace carmodel;

// The lap clock of the car's current lap has run at least three seconds. Laps from the 21st on
// keep no time, so only the armed test guards their crossings.
static bool lapOldEnough(const RaceCar& c) {
    if (c.lap < 0 || c.lap >= MAX_LAP_TIMES) return true;
    return c.lapMinutes[c.lap] >= 1.0 || c.lapSeconds[c.lap] >= 3.0;
}

// Fresh tires or fuel: the car leaves the box in first gear at pit-lane speed.
static void pitService(RaceCar& c) {
    putInFirstGear(c);
    c.speed = 15.0f;
    c.throttle = 0.0f;
    c.engineOmega = 0.0f;
}

static void countCrossing(RaceCar& c) {
    const int lapCount = game.lapCount;
    if (c.lap == lapCount - 1) {
        if (c.finished == 1) return;
        c.lapArmed = 0;
        c.finished = 1;
        if (c.finalPlace == -1) c.finalPlace = c.place;
    } else {
        c.lap += 1;
        c.lapArmed = 0;
        if (c.lap < MAX_LAP_TIMES) {
            c.lapSeconds[c.lap] = 0.0;
            c.lapMinutes[c.lap] = 0.0;
        }
        if (game.raceMode == MODE_TIME_ATTACK) {
            c.engineCondition = c.engineConditionStart;
            c.tireWearFront = 100.0f;
            c.tireWearRear = 100.0f;
        }
        if (c.lap == lapCount - 1) {
            c.aiMistake += 1;
            if (c.place > 4) c.aiMistake += 1;
            if (c.carNo == game.playerCar - 1) c.aiMistake += 2;
        }
    }
    if (c.tireWearFront <= 40.0f) c.aiMistake -= 1;
    if (c.engineCondition <= 20.0f) c.aiMistake -= 1;
    if (c.aiMistake < 0) c.aiMistake = 0;
}

void lapAndPit(RaceCar& c) {
    if (race.raceStarted != 1) return;
    if (insideCourseArea(courseData.startArea, c.pos[0], c.pos[2])) {
        if (c.lap < 0) {
            c.lap = 0;
            c.lapStarted = 1;
        } else if (c.lapArmed == 1 && lapOldEnough(c)) {
            countCrossing(c);
        }
    }
    if (insideCourseArea(courseData.pitArea, c.pos[0], c.pos[2])) {
        if (c.tireWearFront < 90.0f) {
            c.tireWearFront = 100.0f;
            pitService(c);
        }
        if (c.tireWearRear < 90.0f) {
            c.tireWearRear = 100.0f;
            pitService(c);
        }
        if (c.tireWearFront > 100.0f) c.tireWearFront = 100.0f;
        if (c.tireWearRear > 100.0f) c.tireWearRear = 100.0f;
        const float capacity = tankOf(c).capacity;
        if (c.fuel < 0.8f * capacity) {
            c.fuel = capacity;
            pitService(c);
        }
    }
}

void courseProgress(RaceCar& c) {
    const int last = courseData.courseLineLast;
    if (last < 0) return;
    if (c.coursePoint < 0 || c.coursePoint > last) c.coursePoint = 0;
    const float dx = c.pos[0] - courseData.courseLine.x[c.coursePoint];
    const float dz = c.pos[2] - courseData.courseLine.z[c.coursePoint];
    c.pointDistance = std::sqrt(dx * dx + dz * dz);
    c.reverseFrames = c.pointDistance > c.prevPointDistance ? c.reverseFrames + 1 : 0;
    c.prevPointDistance = c.pointDistance;
    if (c.pointDistance < 5500.0f) {
        c.coursePoint += 1;
        if (c.coursePoint > last) {
            c.coursePoint = 0;
            c.lapArmed = 1;
        }
    }
}
