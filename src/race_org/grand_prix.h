// The Grand Prix: eight races in a fixed order with points, the standings screen before each race
// (scene 7), the result screen after it (scene 999) with the overall result after the eighth race,
// and the championship prize. Each frame returns 0, or 1 when an engine call failed part-way.
#pragma once

constexpr int GP_FIELD = 12;         // cars in every Grand Prix race
// The player's car in every Grand Prix race, and so the player's row on both Grand Prix screens,
// whatever race was set up last (playerCar belongs to that race).
constexpr int GP_PLAYER_CAR = GP_FIELD - 1;
constexpr int GP_NAME_BYTES = 30;
constexpr int GP_POINTS_SCORED = 4;  // the first four of a race score
constexpr int GP_RACE_POINTS[GP_POINTS_SCORED] = {7, 5, 3, 2};
// Championship prize by the player's final standing: 1st, 2nd, 3rd, and 4th or lower.
constexpr int GP_CHAMPION_PRIZES[4] = {10000, 7000, 4000, 3000};

// States of the result screen (menuSubCursor while scene 999 runs).
constexpr int GP_RESULT_ORDER = 0;      // finishing order with the points to come
constexpr int GP_RESULT_AWARD = 1;      // one frame: the points are added
constexpr int GP_RESULT_TOTALS = 2;     // finishing order with the new totals
constexpr int GP_RESULT_STANDINGS = 3;  // standings after the race
constexpr int GP_RESULT_OVERALL = 4;    // overall result after the eighth race

// Names shown on both Grand Prix screens, by car index; filled by the standings screen.
extern char gpDriverNames[GP_FIELD][GP_NAME_BYTES];

// Scene 7: the next race (course, laps, rain chance, prizes) and, from the second race on, the
// standings. Enter starts the race, Backspace returns to the class select; both act when held.
int gpStandingsFrame();
// Scene 999: finishing order, points, standings, and after the eighth race the overall result,
// the championship prize and, for an overall win, the ending run.
int gpResultFrame();

// Fills gpDriverNames: the fixed names, car 9's by gpWins, car 11 the configured player name.
void fillGpDriverNames();
// gpOrder by points only, best first, with buildGpOrder's exchange sort but without its player
// rule: the standings screen's order. With all points equal it is the car order 0..11.
void sortGpStandings();
// gpOrder from the cars' finalPlace: best first. Cars sharing a place keep index order, so the
// later index takes the later position (a retired player, placed 12th, goes behind the car that
// ran last); a place no car holds is closed up; cars without a place inside the field come last.
// Every car of the field appears exactly once.
void buildGpFinishingOrder();
// Points the car at a 0-based position of the finishing order (gpOrder) receives: 7, 5, 3, 2 for
// the first four, nothing for the rest or for a car without a place inside the field.
int gpPointsToCome(int position);
// Adds gpPointsToCome of every position to the car there.
void awardGpPoints();
// The championship prize for the player's 0-based standing position.
int gpChampionPrize(int position);
// 0-based position of the player's car (GP_PLAYER_CAR) in gpOrder (carCount - 1 when it is missing).
int gpPlayerPosition();
// Title of race round 0..7 on the result screen; "" for any other round.
const char* gpRaceTitle(int round);
// Course of race round 0..7, 0 for any other round.
int gpCourseOfRound(int round);
