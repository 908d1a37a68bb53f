// The fixed race lists: the courses, laps and prize rows of the class races, and the Grand Prix
// calendar. Shared by the race menus and the race set-up.
#pragma once

constexpr int CLASS_C_RACES = 4;
constexpr int CLASS_B_RACES = 6;
constexpr int CLASS_A_RACES = 7;
constexpr int GP_RACES = 8;

// Course of each race position (index = position - 1).
constexpr int CLASS_C_COURSES[CLASS_C_RACES] = {1, 3, 5, 11};
constexpr int CLASS_B_COURSES[CLASS_B_RACES] = {2, 4, 6, 12, 9, 13};
constexpr int CLASS_A_COURSES[CLASS_A_RACES] = {2, 4, 6, 10, 12, 14, 8};
constexpr int CLASS_C_LAPS[CLASS_C_RACES] = {2, 2, 3, 2};
constexpr int CLASS_B_LAPS[CLASS_B_RACES] = {3, 2, 2, 2, 3, 3};
constexpr int CLASS_A_LAPS[CLASS_A_RACES] = {3, 2, 2, 2, 2, 2, 3};

// Grand Prix calendar by gpRound 0..7.
constexpr int GP_COURSES[GP_RACES] = {8, 6, 10, 12, 14, 2, 4, 7};
constexpr int GP_LAPS[GP_RACES] = {5, 5, 5, 3, 5, 5, 5, 15};

constexpr int FREE_RUN_LAPS = 3;
constexpr int GP_ENDING_RUN_LAPS = 99;
constexpr int GP_ENDING_RUN_COURSE = 10;
constexpr int MAX_EXTRA_LAPS = 15;

// Position (0-based) of course in the race list of class raceMode 0, 1 or 2; -1 when the class
// has no race on that course.
int classRaceIndex(int raceMode, int course);
// Laps of the course in the Grand Prix calendar; 0 when it is not on the calendar.
int gpLapsForCourse(int course);
