/*
 * Finds a course by linear search in the fixed lists: course 10 in class A is index 3, and course
 * 7 on the Grand Prix calendar has 15 laps.
 */
#include "data/codes.h"
#include "race_org/race_lists.h"

int classRaceIndex(int raceMode, int course) {
    const int* courses = nullptr;
    // A mode that is no class leaves n at 0, so the search is skipped and -1 is returned.
    int n = 0;
    if (raceMode == MODE_CLASS_C) courses = CLASS_C_COURSES, n = CLASS_C_RACES;
    if (raceMode == MODE_CLASS_B) courses = CLASS_B_COURSES, n = CLASS_B_RACES;
    if (raceMode == MODE_CLASS_A) courses = CLASS_A_COURSES, n = CLASS_A_RACES;
    for (int i = 0; i < n; ++i)
        if (courses[i] == course) return i;
    return -1;
}

int gpLapsForCourse(int course) {
    for (int i = 0; i < GP_RACES; ++i)
        if (GP_COURSES[i] == course) return GP_LAPS[i];
    return 0;
}
