// Computer entrant tables: base fields, per-course changes and the fields a race keeps.
#include <gtest/gtest.h>

#include "data/codes.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "race_org/entrants.h"

namespace {

// Runs the field of one race over the cars, as the set-up does before the player's car is set.
void runField(RaceCar* cars, int raceMode, int course, int gpWins = 0, int gpRound = 0) {
    // Covers the computer cars and leaves the remaining records of the array as they were.
    for (int h = 0; h < COMPUTER_ENTRANTS; ++h) {
        // Clears the wheel first, so a row that leaves the field alone ends with 0 and not with
        // the wheel of an earlier race. The other fields get no such reset, which is what the
        // carry-over test depends on.
        cars[h].wheelId = 0;
        applyEntrantRow(entrantRow(raceMode, course, gpWins, gpRound, h), &cars[h]);
    }
}

// A dash in the tables is the value KEEP: applying the row leaves that field of the car as it was.
// Settings from one race can therefore reach the next, and the result depends on the order of the
// races.
TEST(Entrants, DashesKeepThePreviousRacesValues) {
    // All records start at zero, so the turbo found after the first field must come from its row.
    RaceCar cars[MAX_RACE_CARS] = {};
    // Class A on course 2 fits turbos to cars 0, 2, 3 and 8.
    runField(cars, MODE_CLASS_A, 2);
    ASSERT_EQ(cars[0].turboId, 1);
    cars[4].optionId = 2;  // as if an earlier race had set them
    cars[5].assistKind = 1;

    // Both follow-up races start from the same state: class C course 3 runs on this copy, class C
    // course 1 on the original array.
    RaceCar afterCourse3[MAX_RACE_CARS];
    std::copy(cars, cars + MAX_RACE_CARS, afterCourse3);
    runField(afterCourse3, MODE_CLASS_C, 3);  // class C course 3: turbo, option and assist are dashes
    EXPECT_EQ(afterCourse3[0].turboId, 1);
    EXPECT_EQ(afterCourse3[8].turboId, 1);
    EXPECT_EQ(afterCourse3[4].optionId, 2);
    EXPECT_EQ(afterCourse3[5].assistKind, 1);
    // Course 3 sets the engine, unlike the turbo, so this value comes from the new row and is not
    // carried over.
    EXPECT_EQ(afterCourse3[0].engineId, 1);
    EXPECT_EQ(afterCourse3[10].engineId, 0);  // the car ahead of the player keeps the base engine
    EXPECT_EQ(afterCourse3[3].tireId, 8);

    runField(cars, MODE_CLASS_C, 1);  // class C course 1: the base table sets everything
    // The turbos fitted on course 2 and the option and assist set by hand are all back to 0,
    // because here the row holds real zeros and not KEEP.
    for (int h = 0; h < COMPUTER_ENTRANTS; ++h) {
        EXPECT_EQ(cars[h].turboId, 0) << h;
        EXPECT_EQ(cars[h].optionId, 0) << h;
        EXPECT_EQ(cars[h].assistKind, 0) << h;
    }
}

TEST(Entrants, RowsAfterTheNamedRaces) {
    // field picks one entry of the row. A want of KEEP means the row leaves that field alone,
    // which differs from a want of 0, where the row writes a zero.
    struct Case {
        const char* name;
        int raceMode, course, gpWins, gpRound, car;
        EntrantField field;
        int want;
    };
    // Rows combine a base table with changes per course, so cases come in pairs that differ in one
    // input. In the Grand Prix, gpWins 0 takes the first field and 1 the strong one: car 9 has
    // body 31 or 39. GP_ENDING_RUN goes back to the first field even with a win. gpRound counts
    // from 0, so the case named round 2 passes 1.
    const Case cases[] = {
        {"C 1 car 0 body", MODE_CLASS_C, 1, 0, 0, 0, EF_BODY, 24},
        {"C 11 tire", MODE_CLASS_C, 11, 0, 0, 4, EF_TIRE, 9},
        {"C 11 tank", MODE_CLASS_C, 11, 0, 0, 10, EF_TANK, 1},
        {"C 5 wheel of car 5", MODE_CLASS_C, 5, 0, 0, 5, EF_WHEEL, 0},
        {"C 5 wheel of car 2", MODE_CLASS_C, 5, 0, 0, 2, EF_WHEEL, 2},
        {"C 3 steering", MODE_CLASS_C, 3, 0, 0, 10, EF_STEERING, 1},
        {"B 2 car 3 trans", MODE_CLASS_B, 2, 0, 0, 3, EF_TRANSMISSION, 4},
        {"B 13 tire", MODE_CLASS_B, 13, 0, 0, 0, EF_TIRE, 9},
        {"B 9 tire stays", MODE_CLASS_B, 9, 0, 0, 0, EF_TIRE, 3},
        {"B 12 wheel car 3", MODE_CLASS_B, 12, 0, 0, 3, EF_WHEEL, 0},
        {"B 12 turbo dash", MODE_CLASS_B, 12, 0, 0, 0, EF_TURBO, KEEP},
        {"A 4 turbo set for car 0", MODE_CLASS_A, 4, 0, 0, 0, EF_TURBO, 1},
        {"A 4 turbo dash for car 1", MODE_CLASS_A, 4, 0, 0, 1, EF_TURBO, KEEP},
        {"A 10 tire stays 5", MODE_CLASS_A, 10, 0, 0, 0, EF_TIRE, 5},
        {"A 14 tire 9", MODE_CLASS_A, 14, 0, 0, 0, EF_TIRE, 9},
        {"A 8 pace of car 4", MODE_CLASS_A, 8, 0, 0, 4, EF_AI_PACE, 0},
        {"A 8 pace of car 2", MODE_CLASS_A, 8, 0, 0, 2, EF_AI_PACE, 1},
        {"A 8 tire stays 5", MODE_CLASS_A, 8, 0, 0, 6, EF_TIRE, 5},
        {"A 2 car 1 special paint", MODE_CLASS_A, 2, 0, 0, 1, EF_PAINT, 10},
        {"GP strong car 9 body", MODE_GRAND_PRIX, 8, 1, 0, 9, EF_BODY, 39},
        {"GP strong car 9 red", MODE_GRAND_PRIX, 8, 1, 0, 9, EF_RED, 20},
        {"GP strong car 9 engine", MODE_GRAND_PRIX, 8, 1, 0, 9, EF_ENGINE, 14},
        {"GP strong car 10 mistake", MODE_GRAND_PRIX, 8, 1, 0, 10, EF_AI_MISTAKE, 2},
        {"GP first car 9 body", MODE_GRAND_PRIX, 8, 0, 0, 9, EF_BODY, 31},
        {"GP ending run takes the first field", MODE_GRAND_PRIX, 10, 1, GP_ENDING_RUN, 9, EF_BODY, 31},
        {"GP ending run car 10 mistake", MODE_GRAND_PRIX, 10, 1, GP_ENDING_RUN, 10, EF_AI_MISTAKE, 1},
        {"GP round 2 tire", MODE_GRAND_PRIX, 6, 1, 1, 3, EF_TIRE, 9},
        {"GP round 3 no change", MODE_GRAND_PRIX, 10, 0, 2, 4, EF_TIRE, 6},
        {"GP 7 first trans car 1", MODE_GRAND_PRIX, 7, 0, 7, 1, EF_TRANSMISSION, 9},
        {"GP 7 strong trans car 1", MODE_GRAND_PRIX, 7, 1, 7, 1, EF_TRANSMISSION, 9},  // the base already has 9
        {"GP 7 strong trans car 4", MODE_GRAND_PRIX, 7, 1, 7, 4, EF_TRANSMISSION, 8},
        {"GP 7 first turbo car 8", MODE_GRAND_PRIX, 7, 0, 7, 8, EF_TURBO, 0},
        {"GP 7 first turbo car 4", MODE_GRAND_PRIX, 7, 0, 7, 4, EF_TURBO, 0},
        {"GP 7 strong turbo car 4", MODE_GRAND_PRIX, 7, 1, 7, 4, EF_TURBO, 3},
        {"GP 7 tire car 4", MODE_GRAND_PRIX, 7, 0, 7, 4, EF_TIRE, 6},
        {"GP 7 tire car 3", MODE_GRAND_PRIX, 7, 0, 7, 3, EF_TIRE, 6},
        {"GP 7 engine car 5", MODE_GRAND_PRIX, 7, 0, 7, 5, EF_ENGINE, 11},
        {"GP 7 pace car 8", MODE_GRAND_PRIX, 7, 1, 7, 8, EF_AI_PACE, 0},
        {"free 3 turbo car 1", MODE_FREE_RUN, 3, 0, 0, 1, EF_TURBO, 1},
        {"free 13 turbo dash car 0", MODE_FREE_RUN, 13, 0, 0, 0, EF_TURBO, KEEP},
        {"free 9 brake", MODE_FREE_RUN, 9, 0, 0, 7, EF_BRAKE, 2},
        {"free 8 brake", MODE_FREE_RUN, 8, 0, 0, 7, EF_BRAKE, 3},
        {"time attack sets nothing", MODE_TIME_ATTACK, 1, 0, 0, 0, EF_BODY, KEEP},
    };
    for (const Case& c : cases) {
        // Reads the row itself without applying it to a car, because KEEP would no longer be
        // visible in a car record.
        EXPECT_EQ(entrantRow(c.raceMode, c.course, c.gpWins, c.gpRound, c.car).v[c.field], c.want) << c.name;
    }
}

// Takes the same row as the "GP strong car 9" cases, so body 39, red 20 and engine 14 must agree
// with that table. Here the question is whether applyEntrantRow puts each entry into the matching
// member of the car. If the order of the row's fields changes, this test has to follow.
TEST(Entrants, RowFillsTheCarRecordInOrder) {
    RaceCar car{};
    applyEntrantRow(entrantRow(MODE_GRAND_PRIX, 8, 1, 0, 9), &car);
    EXPECT_EQ(car.bodyId, 39);
    EXPECT_EQ(car.paintKind, 0);
    // Index 0 is the red that the table above reads as EF_RED, and index 2 is the last of the
    // three colour parts.
    EXPECT_EQ(car.paintColour[0], 20);
    EXPECT_EQ(car.paintColour[2], 20);
    EXPECT_EQ(car.wheelId, 1);
    EXPECT_EQ(car.engineId, 14);
    EXPECT_EQ(car.tireId, 5);
    EXPECT_EQ(car.transmissionId, 8);
    EXPECT_EQ(car.brakeId, 4);
    EXPECT_EQ(car.steeringId, 4);
    EXPECT_EQ(car.tankId, 3);
    EXPECT_EQ(car.turboId, 2);
    EXPECT_EQ(car.aiType, 8);
    EXPECT_EQ(car.aiMistake, 1);
    EXPECT_EQ(car.aiPace, 0);
}

}  // namespace
