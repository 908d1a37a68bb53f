// The scenes that choose a race: the class select, the class race lists, the loading picture,
// the free run's course list, time attack and the extra races. Each frame returns 0, or 1 when
// an engine call failed part-way through it.
#pragma once

constexpr int FREE_RUN_COURSE_COUNT = 5;
constexpr int FREE_RUN_COURSES[FREE_RUN_COURSE_COUNT] = {1, 3, 8, 9, 13};
constexpr int TIME_ATTACK_COURSE_COUNT = 14;
// Course of each time attack position (index = position - 1).
constexpr int TIME_ATTACK_COURSES[TIME_ATTACK_COURSE_COUNT] = {1, 3, 5, 11, 2, 4, 6, 12, 9, 13, 10, 14, 8, 7};

// Scene 2: the six items (class C, B, A, Grand Prix, time attack, extra races), their entry
// conditions and the notice that explains a refusal (game.classSelectNotice, 1..4).
int classSelectFrame();
// Scenes 3, 5 and 6 (raceMode 0, 1, 2): the races of a class, as far as its grade has opened them.
int classRaceListFrame(int raceMode);
// Scene 4: the course's pictures (or "NOW LOADING." before the ending run), then the race set-up.
int loadingScreenFrame();
// Scene 20002: the five courses of the free run.
int freeRunCoursesFrame();
// Scene 10: time attack on the courses progress has opened.
int timeAttackFrame();
// Scene 8: the extra races, one race definition at a time.
int extraRacesFrame();

// Races of the class list of raceMode 0, 1 or 2 that the grade has opened (0 for another mode).
int classRaceLimit(int raceMode, int grade);
// Highest time attack position open to the player's progress, 1..14.
int timeAttackLastPosition();
// The time attack record of the course for the rank, "%d.%5.3f (C)" .. "(Z)".
void formatTimeAttackRecord(char* buf, int size, int course, int rank);

// Reads "race/exrace<index>.rdf" of the data folder into extraRace. Returns 1 on success, -1 when
// the file cannot be opened (extraRace is then cleared; the caller tells the player). A file
// short of lines reads its missing lines as 0 or empty; lines beyond a definition are ignored.
int readRaceDefinition(int index);
// The file the last readRaceDefinition read or tried to read.
const char* raceDefinitionPath();
// Tells the player that the definition file could not be opened, naming it.
void raceDefinitionMissing();
