// Entrant tables as data: base fields, then per-course changes applied over them.
#include "race_org/entrants.h"

#include <initializer_list>

#include "data/codes.h"
#include "data/race_state.h"

namespace {

using Field = EntrantRow;

// Body, paint, red, green, blue, wheel, engine, tire, transmission, brake, steering, tank, turbo,
// option, assist, aiType, aiMistake, aiPace.
const Field CLASS_C_BASE[COMPUTER_ENTRANTS] = {
    {{24, 0, 255, 255, 255, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0}},
    {{16, 0, 185, 20, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0}},
    {{25, 0, 50, 50, 50, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 0}},
    {{6, 0, 160, 160, 160, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1}},
    {{7, 0, 100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {{9, 0, 0, 0, 180, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {{19, 0, 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {{20, 0, 255, 255, 255, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {{22, 0, 175, 200, 200, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {{3, 0, 0, 65, 157, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {{13, 0, 250, 250, 250, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// All cars share tire 3 and brake, steering and tank 2; the engines range from 6 to 8. Turbo,
// option and assist are 0 here, which is a real value that gets written to the car, unlike KEEP.
const Field CLASS_B_BASE[COMPUTER_ENTRANTS] = {
    {{21, 0, 120, 0, 0, 2, 8, 3, 6, 2, 2, 2, 0, 0, 0, 9, 0, 0}},
    {{11, 0, 150, 150, 0, 1, 8, 3, 3, 2, 2, 2, 0, 0, 0, 6, 0, 0}},
    {{29, 0, 0, 0, 100, 0, 8, 3, 2, 2, 2, 2, 0, 0, 0, 6, 1, 0}},
    {{1, 0, 200, 200, 200, 1, 7, 3, 4, 2, 2, 2, 0, 0, 0, 3, 0, 1}},
    {{6, 0, 160, 160, 160, 0, 6, 3, 6, 2, 2, 2, 0, 0, 0, 0, 0, 1}},
    {{3, 0, 0, 65, 157, 0, 7, 3, 6, 2, 2, 2, 0, 0, 0, 0, 0, 1}},
    {{19, 0, 200, 200, 0, 1, 6, 3, 3, 2, 2, 2, 0, 0, 0, 0, 0, 1}},
    {{23, 0, 255, 0, 0, 1, 6, 3, 3, 2, 2, 2, 0, 0, 0, 0, 0, 1}},
    {{22, 0, 175, 200, 200, 1, 6, 3, 3, 2, 2, 2, 0, 0, 0, 0, 0, 1}},
    {{8, 0, 200, 200, 200, 1, 6, 3, 3, 2, 2, 2, 0, 0, 0, 0, 0, 1}},
    {{14, 0, 250, 250, 250, 0, 6, 3, 3, 2, 2, 2, 0, 0, 0, 0, 0, 1}},
};

// Cars 0 and 1 use paint kind 10, the special paint, and the rest the normal kind 0. Turbo is 1
// for cars 0, 2, 3 and 8 and 0 for the others, a split that A_TURBO_KEPT depends on.
const Field CLASS_A_BASE[COMPUTER_ENTRANTS] = {
    {{10, 10, 255, 255, 255, 2, 11, 5, 7, 4, 3, 3, 1, 0, 0, 9, 0, 0}},
    {{17, 10, 255, 255, 255, 1, 10, 5, 7, 4, 3, 3, 0, 0, 0, 6, 0, 0}},
    {{4, 0, 200, 200, 0, 0, 9, 5, 7, 4, 3, 3, 1, 0, 0, 4, 0, 1}},
    {{38, 0, 0, 20, 0, 1, 10, 5, 6, 4, 3, 3, 1, 0, 0, 6, 0, 0}},
    {{27, 0, 250, 0, 0, 1, 10, 5, 7, 4, 3, 3, 0, 0, 0, 5, 0, 1}},
    {{26, 0, 200, 200, 200, 0, 10, 5, 7, 4, 3, 3, 0, 0, 0, 5, 0, 1}},
    {{31, 0, 200, 0, 0, 1, 10, 5, 7, 4, 3, 3, 0, 0, 0, 5, 0, 1}},
    {{22, 0, 175, 200, 200, 0, 10, 5, 7, 4, 3, 3, 0, 0, 0, 5, 0, 1}},
    {{30, 0, 100, 100, 100, 2, 9, 5, 7, 4, 3, 3, 1, 0, 0, 5, 0, 1}},
    {{18, 0, 200, 200, 250, 1, 10, 5, 7, 4, 3, 3, 0, 0, 0, 5, 0, 1}},
    {{15, 0, 255, 255, 255, 2, 10, 5, 7, 4, 3, 3, 0, 0, 0, 6, 0, 1}},
};

// Grand Prix while no Grand Prix has been won, and in the ending run.
const Field GP_FIRST_BASE[COMPUTER_ENTRANTS] = {
    {{5, 0, 120, 175, 255, 2, 12, 5, 8, 4, 4, 3, 3, 0, 0, 9, 0, 0}},
    {{24, 0, 255, 255, 255, 1, 13, 5, 8, 4, 4, 3, 1, 0, 0, 9, 1, 0}},
    {{29, 0, 0, 0, 70, 0, 11, 5, 8, 4, 3, 3, 1, 0, 0, 7, 1, 0}},
    {{3, 0, 60, 80, 60, 1, 11, 5, 9, 4, 3, 3, 1, 0, 0, 6, 0, 0}},
    {{25, 0, 250, 0, 0, 2, 11, 6, 8, 4, 3, 3, 3, 0, 0, 8, 0, 0}},
    {{6, 0, 225, 190, 90, 0, 12, 5, 8, 4, 3, 3, 2, 0, 0, 9, 1, 0}},
    {{32, 0, 255, 245, 245, 0, 11, 5, 8, 4, 3, 3, 2, 0, 0, 8, 0, 0}},
    {{19, 0, 200, 200, 0, 2, 11, 5, 8, 4, 3, 3, 2, 0, 0, 7, 1, 0}},
    {{1, 0, 100, 100, 100, 1, 11, 5, 8, 4, 4, 3, 0, 0, 0, 7, 1, 1}},
    {{31, 0, 200, 200, 255, 1, 11, 5, 8, 4, 3, 3, 2, 0, 0, 8, 0, 0}},
    {{13, 0, 255, 255, 255, 1, 11, 5, 9, 4, 3, 3, 0, 0, 0, 9, 1, 0}},
};

// Grand Prix once it has been won.
const Field GP_STRONG_BASE[COMPUTER_ENTRANTS] = {
    {{5, 0, 120, 175, 255, 2, 12, 5, 8, 4, 4, 3, 3, 0, 0, 9, 1, 0}},
    {{11, 0, 41, 62, 137, 1, 13, 5, 9, 4, 4, 3, 3, 0, 0, 8, 1, 0}},
    {{29, 0, 0, 0, 70, 0, 11, 5, 8, 4, 4, 3, 1, 0, 0, 7, 1, 0}},
    {{3, 0, 60, 80, 60, 1, 11, 5, 9, 4, 4, 3, 1, 0, 0, 6, 1, 0}},
    {{26, 0, 200, 200, 200, 2, 11, 6, 8, 4, 4, 3, 3, 0, 0, 8, 1, 0}},
    {{6, 0, 225, 190, 90, 0, 12, 5, 8, 4, 4, 3, 2, 0, 0, 9, 1, 0}},
    {{32, 0, 255, 245, 245, 0, 11, 5, 8, 4, 4, 3, 2, 0, 0, 8, 1, 0}},
    {{19, 0, 200, 200, 0, 2, 11, 5, 8, 4, 4, 3, 2, 0, 0, 7, 1, 0}},
    {{1, 0, 100, 100, 100, 1, 11, 5, 8, 4, 4, 3, 0, 0, 0, 9, 1, 1}},
    {{39, 0, 20, 20, 20, 1, 14, 5, 8, 4, 4, 3, 2, 0, 0, 8, 1, 0}},
    {{13, 0, 255, 255, 255, 1, 11, 5, 9, 4, 4, 3, 0, 0, 0, 9, 2, 0}},
};

// The bodies are those of class B in the same order, but with brake 3, tank 1 and a turbo on cars
// 1 and 9.
const Field FREE_RUN_BASE[COMPUTER_ENTRANTS] = {
    {{21, 0, 120, 0, 0, 2, 7, 3, 3, 3, 2, 1, 0, 0, 0, 9, 1, 0}},
    {{11, 0, 99, 0, 20, 1, 8, 3, 3, 3, 2, 1, 1, 0, 0, 8, 1, 2}},
    {{29, 0, 0, 0, 100, 0, 7, 3, 2, 3, 2, 1, 0, 0, 0, 6, 2, 0}},
    {{1, 0, 200, 200, 200, 1, 6, 3, 2, 3, 2, 1, 0, 0, 0, 3, 0, 1}},
    {{6, 0, 160, 160, 160, 2, 6, 3, 6, 3, 2, 1, 0, 0, 0, 3, 0, 0}},
    {{3, 0, 0, 50, 157, 2, 6, 3, 6, 3, 2, 1, 0, 0, 0, 3, 0, 0}},
    {{19, 0, 200, 200, 0, 1, 7, 3, 3, 3, 2, 1, 0, 0, 0, 3, 0, 0}},
    {{23, 0, 255, 0, 0, 0, 6, 3, 3, 3, 2, 1, 0, 0, 0, 3, 0, 0}},
    {{22, 0, 175, 200, 200, 0, 6, 3, 3, 3, 2, 1, 0, 0, 0, 3, 0, 0}},
    {{8, 0, 100, 100, 100, 1, 6, 3, 3, 3, 2, 1, 1, 0, 0, 9, 1, 0}},
    {{14, 0, 250, 250, 250, 0, 6, 3, 3, 3, 2, 1, 0, 0, 0, 3, 0, 0}},
};

// A change: field set to value for the cars in the mask (bit n = car n).
struct Change {
    // Used directly as the index into EntrantRow::v.
    EntrantField field;
    unsigned mask;
    // KEEP is allowed here too: it replaces the base value, so applyEntrantRow then leaves that
    // field of the car as it was.
    int value;
};

// Eleven bits, one for each row of the base tables; a different number of entrants needs a
// different mask.
constexpr unsigned ALL = 0x7FF;  // cars 0..10
// Turns car numbers into a mask at compile time: cars({1, 5}) gives binary 100010, or 0x22.
constexpr unsigned cars(std::initializer_list<int> list) {
    unsigned m = 0;
    for (int c : list) m |= 1u << c;
    return m;
}
// For example, allBut(4) is 0x7FF without 0x10, which is 0x7EF.
constexpr unsigned allBut(int car) { return ALL & ~(1u << car); }

// A list of changes for one or more courses of one kind of race (or one Grand Prix field).
struct CourseChanges {
    // An entry applies only when the mode, the course and, for a Grand Prix, the field all match.
    int raceMode;
    int field;    // Grand Prix: 0 first field, 1 stronger field, -1 both; others -1
    int courses[6];  // terminated by 0
    // The pointer and the count below are filled together by the CHANGES macro.
    const Change* changes;
    int count;
};

// Car 10 stays on engine 0 while the others get engine 1. The wheel change takes in exactly the
// cars whose base wheel is 1; cars 0 and 2 keep wheel 2.
const Change C_COURSE3[] = {
    {EF_ENGINE, ALL & ~(1u << 10), 1}, {EF_TIRE, ALL, 8},         {EF_STEERING, ALL, 1},
    {EF_WHEEL, cars({1, 5, 7, 8, 9}), 0}, {EF_TURBO, ALL, KEEP}, {EF_OPTION, ALL, KEEP},
    {EF_ASSIST, ALL, KEEP},
};
// Differs from C_COURSE3 in tire 9 instead of 8 and in the added tank 1.
const Change C_COURSE11[] = {
    {EF_ENGINE, ALL & ~(1u << 10), 1}, {EF_TIRE, ALL, 9},         {EF_STEERING, ALL, 1},
    {EF_TANK, ALL, 1},                 {EF_WHEEL, cars({1, 5, 7, 8, 9}), 0}, {EF_TURBO, ALL, KEEP},
    {EF_OPTION, ALL, KEEP},            {EF_ASSIST, ALL, KEEP},
};
// The wheel mask again names the cars with base wheel 1, so it has to follow when a wheel in
// CLASS_B_BASE changes.
const Change B_COURSE4[] = {
    {EF_TIRE, ALL, 9},      {EF_WHEEL, cars({1, 3, 6, 7, 8, 9}), 0}, {EF_TURBO, ALL, KEEP},
    {EF_OPTION, ALL, KEEP}, {EF_ASSIST, ALL, KEEP},
};
// The same as B_COURSE4 except that the base tire 3 stays.
const Change B_COURSE12[] = {
    {EF_WHEEL, cars({1, 3, 6, 7, 8, 9}), 0}, {EF_TURBO, ALL, KEEP}, {EF_OPTION, ALL, KEEP},
    {EF_ASSIST, ALL, KEEP},
};
// These are the cars with turbo 0 in CLASS_A_BASE. Their turbo field is left alone on the listed
// courses, while cars 0, 2, 3 and 8 still get turbo 1.
constexpr unsigned A_TURBO_KEPT = cars({1, 4, 5, 6, 7, 9, 10});
const Change A_COURSE4[] = {
    {EF_TIRE, ALL, 9},      {EF_WHEEL, cars({1, 3, 4, 6, 9}), 0}, {EF_OPTION, ALL, KEEP},
    {EF_ASSIST, ALL, KEEP}, {EF_TURBO, A_TURBO_KEPT, KEEP},
};
// A_COURSE4 without the tire change, so the cars run on base tire 5.
const Change A_COURSE10[] = {
    {EF_WHEEL, cars({1, 3, 4, 6, 9}), 0}, {EF_OPTION, ALL, KEEP}, {EF_ASSIST, ALL, KEEP},
    {EF_TURBO, A_TURBO_KEPT, KEEP},
};
// After the pace change only car 2 still has pace 1, since cars 0, 1 and 3 have 0 in the base
// table.
const Change A_COURSE8[] = {
    {EF_WHEEL, cars({1, 3, 4, 6, 9}), 0}, {EF_OPTION, ALL, KEEP},         {EF_ASSIST, ALL, KEEP},
    {EF_TURBO, A_TURBO_KEPT, KEEP},      {EF_AI_PACE, cars({4, 5, 6, 7, 8, 9, 10}), 0},
};
// Serves both Grand Prix fields and also replaces the tire 6 of car 4.
const Change GP_WET_TIRES[] = {{EF_TIRE, ALL, 9}};
// The masks skip cars that already hold the wanted value, so the whole field ends up with tire 6,
// transmission 9, turbo 0 and pace 0. Engines become 11 as well, except for car 1, which keeps 13.
const Change GP_FIRST_COURSE7[] = {
    {EF_ENGINE, cars({0, 5}), 11},
    {EF_TIRE, allBut(4), 6},
    {EF_TRANSMISSION, cars({0, 1, 2, 4, 5, 6, 7, 8, 9}), 9},
    {EF_TURBO, allBut(8), 0},
    {EF_AI_PACE, cars({8}), 0},
};
// Less even than the first field's version: cars 4 and 9 stay on transmission 8, and cars 1, 4 and
// 9 keep their turbos 3, 3 and 2. Engines 13 and 14 of cars 1 and 9 also remain.
const Change GP_STRONG_COURSE7[] = {
    {EF_ENGINE, cars({0, 5}), 11},
    {EF_TIRE, allBut(4), 6},
    {EF_TRANSMISSION, cars({0, 2, 5, 6, 7, 8}), 9},
    {EF_TURBO, cars({0, 2, 3, 5, 6, 7}), 0},
    {EF_AI_PACE, cars({8}), 0},
};
// Cars 1 and 9 are left out of the turbo change because their base turbo 1 is to be written; for
// the others the base 0 gives way to KEEP.
const Change FREE_COURSE3[] = {
    {EF_TIRE, ALL, 9},
    {EF_BRAKE, ALL, 2},
    {EF_TANK, ALL, 2},
    {EF_TURBO, ALL & ~cars({1, 9}), KEEP},
};
const Change FREE_COURSE9[] = {{EF_BRAKE, ALL, 2}};

// Expands to two initializers, the pointer and the element count. It needs the array itself, as
// sizeof on a pointer would give a wrong count.
#define CHANGES(list) list, int(sizeof list / sizeof list[0])

// No two entries here match the same mode, course and field, so their order does not matter at
// present. With an overlap, the later entry would win for the fields both set.
const CourseChanges COURSE_CHANGES[] = {
    {MODE_CLASS_C, -1, {3, 5}, CHANGES(C_COURSE3)},
    {MODE_CLASS_C, -1, {11}, CHANGES(C_COURSE11)},
    {MODE_CLASS_B, -1, {4, 6, 13}, CHANGES(B_COURSE4)},
    {MODE_CLASS_B, -1, {12, 9}, CHANGES(B_COURSE12)},
    {MODE_CLASS_A, -1, {4, 6, 12, 14}, CHANGES(A_COURSE4)},
    {MODE_CLASS_A, -1, {10}, CHANGES(A_COURSE10)},
    {MODE_CLASS_A, -1, {8}, CHANGES(A_COURSE8)},
    {MODE_GRAND_PRIX, -1, {6, 12, 14, 4}, CHANGES(GP_WET_TIRES)},
    {MODE_GRAND_PRIX, 0, {7}, CHANGES(GP_FIRST_COURSE7)},
    {MODE_GRAND_PRIX, 1, {7}, CHANGES(GP_STRONG_COURSE7)},
    {MODE_FREE_RUN, -1, {3, 13}, CHANGES(FREE_COURSE3)},
    {MODE_FREE_RUN, -1, {9}, CHANGES(FREE_COURSE9)},
};

#undef CHANGES

// Elements left out of a courses initializer are zero, which ends the list: {3, 5} is stored as 3,
// 5, 0, 0, 0, 0. The zero test comes first, so course 0 never matches.
bool listsCourse(const CourseChanges& c, int course) {
    for (int k : c.courses) {
        if (k == 0) return false;
        if (k == course) return true;
    }
    // Reached when all six places are filled and no terminator is left.
    return false;
}

}  // namespace

// Copies the base row of the mode and lays the matching course changes over it. The tables stay
// untouched, so the same arguments give the same row each time.
EntrantRow entrantRow(int raceMode, int course, int gpWins, int gpRound, int car) {
    EntrantRow row{};
    // This check has to precede both the table lookups and the shift by car further down.
    if (car < 0 || car >= COMPUTER_ENTRANTS) {
        // All KEEP makes applyEntrantRow change nothing; a row of zeros would instead set body 0,
        // part 0 and black paint.
        for (int& v : row.v) v = KEEP;
        return row;
    }
    // The stronger field needs at least one win, and the ending run goes back to the first field
    // however many wins there are.
    int gpField = (gpWins >= 1 && gpRound != GP_ENDING_RUN) ? 1 : 0;
    switch (raceMode) {
        case MODE_CLASS_C: row = CLASS_C_BASE[car]; break;
        case MODE_CLASS_B: row = CLASS_B_BASE[car]; break;
        case MODE_CLASS_A: row = CLASS_A_BASE[car]; break;
        case MODE_GRAND_PRIX: row = gpField ? GP_STRONG_BASE[car] : GP_FIRST_BASE[car]; break;
        case MODE_FREE_RUN: row = FREE_RUN_BASE[car]; break;
        default:
            // Modes without an entrant table also leave the car as it is.
            for (int& v : row.v) v = KEEP;
            return row;
    }
    // The scan goes on after a match, so several entries could add to one row.
    for (const CourseChanges& c : COURSE_CHANGES) {
        if (c.raceMode != raceMode || !listsCourse(c, course)) continue;
        // A negative field means both Grand Prix fields, and it also lets the other modes through,
        // where gpField has no meaning.
        if (c.field >= 0 && c.field != gpField) continue;
        // Changes run in list order, so a later one for the same field and car replaces an earlier
        // one.
        for (int i = 0; i < c.count; ++i)
            if (c.changes[i].mask & (1u << car)) row.v[c.changes[i].field] = c.changes[i].value;
    }
    return row;
}

// Writes only the numbers into the car and loads nothing. The body, wheel, part and paint fields
// are among those assembleCar expects to be set beforehand.
void applyEntrantRow(const EntrantRow& row, RaceCar* car) {
    // The order must match the EntrantField values and the columns of the base tables, because the
    // position alone links a value to its field. A swapped pair would still compile and put values
    // into the wrong fields.
    int* target[EF_COUNT] = {&car->bodyId,        &car->paintKind,      &car->paintColour[0], &car->paintColour[1],
                             &car->paintColour[2], &car->wheelId,        &car->engineId,       &car->tireId,
                             &car->transmissionId, &car->brakeId,        &car->steeringId,     &car->tankId,
                             &car->turboId,        &car->optionId,       &car->assistKind,     &car->aiType,
                             &car->aiMistake,      &car->aiPace};
    // Fields marked KEEP are skipped, so whatever the car held before the call survives.
    for (int f = 0; f < EF_COUNT; ++f)
        if (row.v[f] != KEEP) *target[f] = row.v[f];
}
