// The computer entrants of the organised races: a base field per kind of race and, per further
// course, the values that differ from it.
#pragma once

#include "data/race_car.h"

constexpr int COMPUTER_ENTRANTS = 11;  // cars 0..10; car 11 is the player's
constexpr int KEEP = -999;            // the race sets nothing: the car keeps its previous value

// Columns of an entrant row, in table order.
enum EntrantField {
    EF_BODY, EF_PAINT, EF_RED, EF_GREEN, EF_BLUE, EF_WHEEL, EF_ENGINE, EF_TIRE, EF_TRANSMISSION, EF_BRAKE,
    EF_STEERING, EF_TANK, EF_TURBO, EF_OPTION, EF_ASSIST, EF_AI_TYPE, EF_AI_MISTAKE, EF_AI_PACE, EF_COUNT
};

struct EntrantRow {
    int v[EF_COUNT];
};

// The row of computer car `car` (0..10) for a race of raceMode (0, 1, 2, 3 or 100) on course.
// gpWins and gpRound choose the Grand Prix field (the ending run takes the first one). A course
// the kind of race has no list entry for gets the base field. Fields holding KEEP are not set.
EntrantRow entrantRow(int raceMode, int course, int gpWins, int gpRound, int car);
// Writes the row into the car record, leaving the KEEP fields as they are.
void applyEntrantRow(const EntrantRow& row, RaceCar* car);
