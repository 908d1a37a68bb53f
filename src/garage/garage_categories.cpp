// The eleven goods categories of the shop and the customize scene, and the rules by which the
// shop offers an item: unlocked by the class progress, listed, and not owned yet.
#include "data/game_state.h"
#include "garage/garage_common.h"

namespace garage_ui {

namespace {

// The catalog kind of categories 2..11 (index category - 2).
constexpr int KIND_OF_CATEGORY[10] = {PART_ENGINE,   PART_TIRE,  PART_TRANSMISSION, PART_STEERING, PART_BRAKE,
                                      PART_TANK,     PART_TURBO, PART_TUNING,       PART_WHEEL,    PART_ASSIST};

// Gives -1 for bodies and unknown categories, which have no catalog table. The offset of 2 maps
// engines (2) to element 0 and assists (11) to element 9.
int kindOf(int category) {
    return category >= CATEGORY_ENGINES && category <= CATEGORY_ASSISTS ? KIND_OF_CATEGORY[category - 2] : -1;
}

// A slot that is never read for goods: out-of-range requests land here instead of outside an array.
int g_nowhere;

// The range test comes before the array is touched, so a null array with count 0 is allowed. The
// spare value is zeroed on each such request, so something written through an earlier out-of-range
// pointer does not read back as an owned or listed flag.
int* slot(int* array, int count, int index) {
    if (index < 0 || index >= count) {
        g_nowhere = 0;
        return &g_nowhere;
    }
    return &array[index];
}

// Index limits by progress: an item is offered when its index is below the limit. Each later
// condition that holds overrides the earlier ones; -1 leaves the limit as it was.
struct UnlockRow {
    // The first two columns are alternatives chosen by the class C grade and are used without a
    // test for -1, so both need a real limit in each row that is read.
    int gradeC01, gradeC23, gradeB2, gradeA4, gpWon;
};
// Indexed by the category itself, unlike KIND_OF_CATEGORY, which is why rows 0 and 1 exist. The
// rows must stay in category order.
const UnlockRow UNLOCKS[12] = {
    {0, 0, 0, 0, 0},       // (no category 0)
    {0, 0, 0, 0, 0},       // bodies: all, handled apart
    {6, 10, 12, 14, 15},   // engines
    {0, 0, 0, 0, 0},       // tires: by level, handled apart
    {1, 7, 9, 10, 10},     // transmissions: the eleventh is never offered
    {1, 3, 4, -1, 5},      // steering
    {1, 3, 4, -1, 5},      // brakes
    {1, 3, 4, -1, 4},      // fuel tanks
    {1, 2, 2, 4, 4},       // turbos
    {1, 3, -1, -1, -1},    // tuning options
    {4, 4, 4, 4, 4},       // wheels
    {1, 3, -1, -1, -1},    // assists
};

}  // namespace

// An unknown category has no items, so both list builders return an empty list for it.
int categoryItemCount(int category) {
    if (category == CATEGORY_BODIES) {
        const int n = game.carModelCount;
        return n < 0 ? 0 : n > LIST_CAPACITY ? LIST_CAPACITY : n;
    }
    const int kind = kindOf(category);
    return kind < 0 ? 0 : partCount(kind);
}

// Returns a pointer so that one lookup serves reading and writing the flag. The index is checked
// against the size of the array, not against the number of car models in use.
int* categoryOwned(int category, int index) {
    PlayerProgress& p = game.progress;
    switch (category) {
        case CATEGORY_BODIES: return slot(p.ownedCars, MAX_CAR_MODELS, index);
        case CATEGORY_ENGINES: return slot(p.ownedEngines, ENGINE_COUNT, index);
        case CATEGORY_TIRES: return slot(p.ownedTires, TIRE_COUNT, index);
        case CATEGORY_TRANSMISSIONS: return slot(p.ownedTransmissions, TRANSMISSION_COUNT, index);
        case CATEGORY_STEERING: return slot(p.ownedSteering, STEERING_COUNT, index);
        case CATEGORY_BRAKES: return slot(p.ownedBrakes, BRAKE_COUNT, index);
        case CATEGORY_TANKS: return slot(p.ownedTanks, TANK_COUNT, index);
        case CATEGORY_TURBOS: return slot(p.ownedTurbos, TURBO_COUNT, index);
        case CATEGORY_TUNINGS: return slot(p.ownedTunings, TUNING_COUNT, index);
        case CATEGORY_WHEELS: return slot(p.ownedWheels, WHEEL_COUNT, index);
        case CATEGORY_ASSISTS: return slot(p.ownedAssists, ASSIST_COUNT, index);
        default: return slot(nullptr, 0, index);
    }
}

int* categoryListed(int category, int index) {
    ShopListing& l = game.shopListed;
    switch (category) {
        case CATEGORY_BODIES: return slot(l.cars, MAX_CAR_MODELS, index);
        case CATEGORY_ENGINES: return slot(l.engines, ENGINE_COUNT, index);
        case CATEGORY_TIRES: return slot(l.tires, TIRE_COUNT, index);
        case CATEGORY_TRANSMISSIONS: return slot(l.transmissions, TRANSMISSION_COUNT, index);
        case CATEGORY_STEERING: return slot(l.steering, STEERING_COUNT, index);
        case CATEGORY_BRAKES: return slot(l.brakes, BRAKE_COUNT, index);
        case CATEGORY_TANKS: return slot(l.tanks, TANK_COUNT, index);
        case CATEGORY_TURBOS: return slot(l.turbos, TURBO_COUNT, index);
        case CATEGORY_TUNINGS: return slot(l.tunings, TUNING_COUNT, index);
        case CATEGORY_WHEELS: return slot(l.wheels, WHEEL_COUNT, index);
        case CATEGORY_ASSISTS: return slot(l.assists, ASSIST_COUNT, index);
        default: return slot(nullptr, 0, index);
    }
}

// The pointer leads straight into the player's progress, so customizeFrame equips an item by
// writing through it. The stored index is not range-checked here; an unknown category yields the
// spare slot.
int* categoryEquipped(int category) {
    PlayerProgress& p = game.progress;
    switch (category) {
        case CATEGORY_BODIES: return &p.currentCar;
        case CATEGORY_ENGINES: return &p.equippedEngine;
        case CATEGORY_TIRES: return &p.equippedTire;
        case CATEGORY_TRANSMISSIONS: return &p.equippedTransmission;
        case CATEGORY_STEERING: return &p.equippedSteering;
        case CATEGORY_BRAKES: return &p.equippedBrake;
        case CATEGORY_TANKS: return &p.equippedTank;
        case CATEGORY_TURBOS: return &p.equippedTurbo;
        case CATEGORY_TUNINGS: return &p.equippedTuning;
        case CATEGORY_WHEELS: return &p.equippedWheel;
        case CATEGORY_ASSISTS: return &p.equippedAssist;
        default: return slot(nullptr, 0, -1);
    }
}

const PartEntry* categoryEntry(int category, int index) { return partEntry(kindOf(category), index); }

// Bodies share one flat price. An item without a catalog entry costs 0, so a price of 0 does not
// show that the item exists.
int categoryPrice(int category, int index) {
    if (category == CATEGORY_BODIES) return BODY_PRICE;
    const PartEntry* e = categoryEntry(category, index);
    return e ? e->price : 0;
}

int shopUnlockLimit(int category) {
    if (category == CATEGORY_BODIES) return categoryItemCount(category);
    // Tires get 0 because the indices they offer have gaps that a single limit cannot express;
    // buildShopList asks tireOffered for them instead.
    if (category < CATEGORY_ENGINES || category > CATEGORY_ASSISTS || category == CATEGORY_TIRES) return 0;
    const PlayerProgress& p = game.progress;
    const UnlockRow& u = UNLOCKS[category];
    // The tests are independent and the last one that holds wins. For engines, class C and B
    // grades of 2 give 10, then 12; a class A grade of 4 gives 14 even if the B grade is below 2.
    // For steering that A grade has -1, so the limit from the earlier tests stays.
    int limit = p.classCGrade >= 2 ? u.gradeC23 : u.gradeC01;
    if (p.classBGrade >= 2 && u.gradeB2 >= 0) limit = u.gradeB2;
    if (p.classAGrade >= 4 && u.gradeA4 >= 0) limit = u.gradeA4;
    if (p.gpWins >= 1 && u.gpWon >= 0) limit = u.gpWon;
    return limit;
}

// Uses the same grade thresholds as shopUnlockLimit, but the class B and class A conditions lead
// to the same level 3. One grand prix win gives level 4 whatever the grades are.
int tireLevel() {
    const PlayerProgress& p = game.progress;
    int level = p.classCGrade >= 2 ? 2 : 1;
    if (p.classBGrade >= 2 || p.classAGrade >= 4) level = 3;
    if (p.gpWins >= 1) level = 4;
    return level;
}

bool tireOffered(int level, int index) {
    // Needed before the switch, because the default case accepts whatever index reaches it.
    if (index < 0 || index >= TIRE_COUNT) return false;
    switch (level) {
        // Level 1 offers 0, 1, 2 and 8; level 2 offers 0 to 12 without 5 and 6; level 3 adds those
        // two and 13. Other levels, 4 among them, offer the whole table.
        case 1: return index <= 2 || index == 8;
        case 2: return index <= 12 && index != 5 && index != 6;
        case 3: return index <= 13;
        default: return true;
    }
}

void buildShopList(int category, ItemList* list) {
    list->count = 0;
    const int n = categoryItemCount(category);
    const int limit = shopUnlockLimit(category);
    const int level = tireLevel();
    // The capacity test protects the items array, since only the body count is capped beforehand.
    // Walking upward keeps the indices ascending.
    for (int i = 0; i < n && list->count < LIST_CAPACITY; ++i) {
        const bool unlocked = category == CATEGORY_TIRES ? tireOffered(level, i) : i < limit;
        // The three conditions are separate: an unlocked item stays out of the shop until its
        // listing flag is exactly 1, and drops out once its owned flag is 1.
        if (unlocked && *categoryListed(category, i) == 1 && *categoryOwned(category, i) != 1)
            list->items[list->count++] = i;
    }
}

// Unlock limits and shop listing play no part here, so an owned item can be equipped whatever the
// class progress is.
void buildOwnedList(int category, ItemList* list) {
    list->count = 0;
    const int n = categoryItemCount(category);
    for (int i = 0; i < n && list->count < LIST_CAPACITY; ++i)
        if (*categoryOwned(category, i) != 0) list->items[list->count++] = i;
}

}  // namespace garage_ui
