#include "data/progress.h"

#include "data/game_state.h"

namespace {

template <int N>
void fill(int (&values)[N], int value) {
    for (int& v : values) v = value;
}

// Owned flags of a new game: only the given default entry is owned.
template <int N>
void ownOnly(int (&owned)[N], int index) {
    fill(owned, 0);
    owned[index] = 1;
}

void emptyRecords(PlayerProgress& p, int firstColumn, int endColumn) {
    for (int course = 0; course < MAX_COURSES; ++course)
        for (int col = firstColumn; col < endColumn; ++col) {
            p.lapRecordSec[course][col] = EMPTY_RECORD_SEC;
            p.lapRecordMin[course][col] = EMPTY_RECORD_MIN;
            p.taRecordSec[course][col] = EMPTY_RECORD_SEC;
            p.taRecordMin[course][col] = EMPTY_RECORD_MIN;
        }
}

}  // namespace

void setStartUpProgress() {
    PlayerProgress& p = game.progress;
    fill(p.classCPlaces, EMPTY_PLACE);
    fill(p.classBPlaces, EMPTY_PLACE);
    fill(p.classAPlaces, EMPTY_PLACE);
    p.gpWins = 0;
    fill(p.gpPoints, 0);
    emptyRecords(p, 0, RECORD_COLUMNS);
    fill(p.padButtons, DEFAULT_PAD_MASK);
}

void resetProgress() {
    PlayerProgress& p = game.progress;
    p.gold = 500;
    fill(p.classCPlaces, EMPTY_PLACE);
    fill(p.classBPlaces, EMPTY_PLACE);
    fill(p.classAPlaces, EMPTY_PLACE);
    emptyRecords(p, 0, 3);  // the Grand Prix column and the S and Z time-attack columns stay

    int models = game.carModelCount;
    if (models < 0) models = 0;
    if (models > MAX_CAR_MODELS) models = MAX_CAR_MODELS;
    for (int m = 0; m < models; ++m) {
        p.paintType[m] = 0;
        p.paintRed[m] = 255;
        p.paintGreen[m] = 255;
        p.paintBlue[m] = 255;
        p.ownedCars[m] = 0;
    }

    p.currentCar = 1;
    p.equippedEngine = 1;
    p.equippedTire = 1;
    p.equippedTransmission = 0;
    p.equippedBrake = 0;
    p.equippedSteering = 0;
    p.equippedTank = 0;
    ownOnly(p.ownedEngines, 1);
    ownOnly(p.ownedTires, 1);
    ownOnly(p.ownedTransmissions, 0);
    ownOnly(p.ownedSteering, 0);
    ownOnly(p.ownedTanks, 0);
    ownOnly(p.ownedBrakes, 0);
    ownOnly(p.ownedTurbos, 0);
    ownOnly(p.ownedTunings, 0);
    ownOnly(p.ownedWheels, 0);
    ownOnly(p.ownedAssists, 0);
    p.equippedTurbo = 0;
    p.equippedTuning = 0;
    p.equippedWheel = 0;
    p.equippedAssist = 0;
    p.gpWins = 0;
    // A new career starts the Grand Prix at its first race: with the points cleared, a round kept
    // from the old career would resume a series nobody has driven.
    p.gpRound = 0;
    fill(p.gpPoints, 0);

    ShopListing& s = game.shopListed;
    fill(s.cars, 1);
    fill(s.engines, 1);
    fill(s.tires, 1);
    fill(s.transmissions, 1);
    fill(s.brakes, 1);
    fill(s.steering, 1);
    fill(s.tanks, 1);
    fill(s.turbos, 1);
    fill(s.tunings, 1);
    fill(s.wheels, 1);
    fill(s.assists, 1);
}
