// The start-up values and the new-game values of the player's progress.
#include <gtest/gtest.h>

#include <cstring>

#include "data/game_state.h"
#include "data/progress.h"

namespace {

// Minutes and seconds are stored apart and both must hold their mark. The comparison is exact
// because the marks are assigned, not calculated.
bool emptyRecord(float sec, int min) { return sec == EMPTY_RECORD_SEC && min == EMPTY_RECORD_MIN; }

TEST(Progress, StartUpValues) {
    std::memset(&game, 0, sizeof game);
    // A fill that is neither 0 nor a start-up value shows which fields setStartUpProgress writes.
    // Over zeros, the checks for 0 below would pass even if nothing had been set.
    std::memset(&game.progress, 0x55, sizeof game.progress);
    setStartUpProgress();
    const PlayerProgress& p = game.progress;
    for (int v : p.classCPlaces) EXPECT_EQ(v, 1000);
    for (int v : p.classBPlaces) EXPECT_EQ(v, 1000);
    for (int v : p.classAPlaces) EXPECT_EQ(v, 1000);
    EXPECT_EQ(p.gpWins, 0);
    for (int v : p.gpPoints) EXPECT_EQ(v, 0);
    for (int v : p.padButtons) EXPECT_EQ(v, 999);
    for (int c = 0; c < MAX_COURSES; ++c)
        for (int j = 0; j < RECORD_COLUMNS; ++j) {
            EXPECT_TRUE(emptyRecord(p.lapRecordSec[c][j], p.lapRecordMin[c][j])) << c << "," << j;
            EXPECT_TRUE(emptyRecord(p.taRecordSec[c][j], p.taRecordMin[c][j])) << c << "," << j;
        }
    // Four untouched 0x55 bytes read as one int, so this proves that the call left gold alone.
    EXPECT_EQ(p.gold, 0x55555555);  // not a start-up value
}

// A new game over a played progress: what is reset and what is kept.
TEST(Progress, NewGameResetsPlayAndKeepsTheRest) {
    std::memset(&game, 0, sizeof game);
    // resetProgress takes the number of models to reset from here, and the memset has just made it
    // 0. Without this line no car would be reset.
    game.carModelCount = DEFAULT_CAR_MODELS;
    // A reference, not a copy, so the checks after resetProgress see what it changed.
    PlayerProgress& p = game.progress;
    std::memset(&p, 0, sizeof p);
    p.gold = 99999;
    p.classCGrade = 3;
    p.classBGrade = 2;
    p.classAGrade = 4;
    for (int c = 0; c < MAX_COURSES; ++c)
        for (int j = 0; j < RECORD_COLUMNS; ++j) {
            // The values differ by column, so a record moved to another column would be noticed.
            // Column 3, for example, must come back as 13 seconds and 3 minutes for the lap, and
            // 23 seconds and 4 minutes for the time attack.
            p.lapRecordSec[c][j] = 10.0f + j;
            p.lapRecordMin[c][j] = j;
            p.taRecordSec[c][j] = 20.0f + j;
            p.taRecordMin[c][j] = j + 1;
        }
    for (int m = 0; m < MAX_CAR_MODELS; ++m) {
        p.paintType[m] = 10;
        p.paintRed[m] = p.paintGreen[m] = p.paintBlue[m] = 7;
        p.ownedCars[m] = 1;
    }
    p.currentCar = 30;
    p.equippedEngine = 14;
    p.equippedTire = 14;
    p.equippedTransmission = p.equippedBrake = p.equippedSteering = p.equippedTank = 3;
    p.equippedTurbo = p.equippedTuning = p.equippedWheel = p.equippedAssist = 2;
    for (int& o : p.ownedEngines) o = 1;
    for (int& o : p.ownedAssists) o = 1;
    p.useGamepad = 1;
    p.padAssignWaiting = 1;
    for (int& m : p.padButtons) m = 16;
    p.gpWins = 1;
    p.gpRound = 100;
    for (int& v : p.gpPoints) v = 9;
    p.gpRainRoll = 77;
    // The flags start at 0 so that the ones found at the end were set by resetProgress.
    std::memset(&game.shopListed, 0, sizeof game.shopListed);

    resetProgress();

    EXPECT_EQ(p.gold, 500);
    for (int v : p.classCPlaces) EXPECT_EQ(v, 1000);
    for (int v : p.classAPlaces) EXPECT_EQ(v, 1000);
    EXPECT_EQ(p.classCGrade, 3);
    EXPECT_EQ(p.classBGrade, 2);
    EXPECT_EQ(p.classAGrade, 4);
    for (int c = 0; c < MAX_COURSES; ++c) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_TRUE(emptyRecord(p.lapRecordSec[c][j], p.lapRecordMin[c][j])) << c << "," << j;
            EXPECT_TRUE(emptyRecord(p.taRecordSec[c][j], p.taRecordMin[c][j])) << c << "," << j;
        }
        for (int j = 3; j < 5; ++j) {  // the Grand Prix column and ranks S and Z keep their records
            EXPECT_EQ(p.lapRecordSec[c][j], 10.0f + j);
            EXPECT_EQ(p.lapRecordMin[c][j], j);
            EXPECT_EQ(p.taRecordSec[c][j], 20.0f + j);
            EXPECT_EQ(p.taRecordMin[c][j], j + 1);
        }
    }
    // Models 0..40 are reset, the rest of the 100 slots are beyond the model count.
    for (int m = 0; m < MAX_CAR_MODELS; ++m) {
        // Model 40 is the last to be reset, to paint type 0 with full colour values and not owned;
        // model 41 keeps its 10 and 7. The car in use gets no exception: currentCar becomes 1
        // while ownedCars[1] is 0.
        const bool model = m < DEFAULT_CAR_MODELS;
        EXPECT_EQ(p.paintType[m], model ? 0 : 10) << m;
        EXPECT_EQ(p.paintRed[m], model ? 255 : 7) << m;
        EXPECT_EQ(p.paintBlue[m], model ? 255 : 7) << m;
        EXPECT_EQ(p.ownedCars[m], model ? 0 : 1) << m;
    }
    EXPECT_EQ(p.currentCar, 1);
    const int equipped[] = {p.equippedEngine, p.equippedTire, p.equippedTransmission, p.equippedBrake,
                            p.equippedSteering, p.equippedTank, p.equippedTurbo, p.equippedTuning,
                            p.equippedWheel, p.equippedAssist};
    const int expected[] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(equipped[i], expected[i]) << i;
    // The owned parts have to agree with the equipped ones checked above: index 1 for engine and
    // tire, index 0 for the assists and brakes, and nothing else owned.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(p.ownedEngines[i], i == 1 ? 1 : 0) << i;
    for (int i = 0; i < 15; ++i) EXPECT_EQ(p.ownedTires[i], i == 1 ? 1 : 0) << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.ownedAssists[i], i == 0 ? 1 : 0) << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.ownedBrakes[i], i == 0 ? 1 : 0) << i;
    EXPECT_EQ(p.useGamepad, 1);
    EXPECT_EQ(p.padAssignWaiting, 1);
    for (int m : p.padButtons) EXPECT_EQ(m, 16);
    EXPECT_EQ(p.gpWins, 0);
    EXPECT_EQ(p.gpRound, 0) << "a new career starts the series at its first race";
    for (int v : p.gpPoints) EXPECT_EQ(v, 0);
    // The series goes back to its first race, but the rain roll is not part of the reset and keeps
    // its old value.
    EXPECT_EQ(p.gpRainRoll, 77);
    // Every shop item is listed again, bodies included.
    const int* flags = reinterpret_cast<const int*>(&game.shopListed);
    for (size_t i = 0; i < sizeof game.shopListed / sizeof(int); ++i) EXPECT_EQ(flags[i], 1) << i;
}

// The per-model reset follows the model count and never leaves the 100 slots.
TEST(Progress, NewGameCoversTheModelCount) {
    // The counts lie below, at and beyond both ends of the array: 250 must reset 100 slots and -4
    // none.
    for (int models : {0, 1, 41, 100, 250, -4}) {
        std::memset(&game, 0, sizeof game);
        game.carModelCount = models;
        for (int& o : game.progress.ownedCars) o = 1;
        resetProgress();
        // All slots were set to 1 before the call, so counting the zeros gives the number of slots
        // that were reset.
        int reset = 0;
        for (int o : game.progress.ownedCars) reset += o == 0;
        const int expected = models < 0 ? 0 : (models > 100 ? 100 : models);
        EXPECT_EQ(reset, expected) << models;
    }
}

}  // namespace
