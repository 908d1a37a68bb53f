// Fuzz target: any bytes as savedata.zkf. Whatever the file holds, every loaded value must be one
// the game can use (catalog indices inside their tables, the car inside the model count, flags 0
// or 1, places, grades and records in range), and saving what was loaded must load back the same.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/catalog.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/race_state.h"
#include "data/save_file.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

template <int N>
void flags(const int (&f)[N]) {
    for (int v : f) check(v == 0 || v == 1);
}

void checkProgress(const PlayerProgress& p, int models) {
    check(in(p.gold, 0, 999999999));
    for (int v : p.classCPlaces) check(in(v, 1, 15) || v == 1000);
    for (int v : p.classBPlaces) check(in(v, 1, 15) || v == 1000);
    for (int v : p.classAPlaces) check(in(v, 1, 15) || v == 1000);
    check(in(p.classCGrade, 0, 3) && in(p.classBGrade, 0, 3) && in(p.classAGrade, 0, 4));
    for (int c = 0; c < MAX_COURSES; ++c)
        for (int j = 0; j < RECORD_COLUMNS; ++j) {
            check(in(p.lapRecordMin[c][j], 0, 99) && in(p.taRecordMin[c][j], 0, 99));
            check(std::isfinite(p.lapRecordSec[c][j]) && p.lapRecordSec[c][j] >= 0 && p.lapRecordSec[c][j] < 60);
            check(std::isfinite(p.taRecordSec[c][j]) && p.taRecordSec[c][j] >= 0 && p.taRecordSec[c][j] < 60);
        }
    for (int m = 0; m < MAX_CAR_MODELS; ++m) {
        check(p.paintType[m] == 0 || p.paintType[m] == 10);
        check(in(p.paintRed[m], 0, 255) && in(p.paintGreen[m], 0, 255) && in(p.paintBlue[m], 0, 255));
    }
    check(in(p.currentCar, 0, (models < MAX_CAR_MODELS ? models : MAX_CAR_MODELS) - 1));
    check(in(p.equippedEngine, 0, ENGINE_COUNT - 1) && in(p.equippedTire, 0, TIRE_COUNT - 1));
    check(in(p.equippedTransmission, 0, TRANSMISSION_COUNT - 1) && in(p.equippedBrake, 0, BRAKE_COUNT - 1));
    check(in(p.equippedSteering, 0, STEERING_COUNT - 1) && in(p.equippedTank, 0, TANK_COUNT - 1));
    check(in(p.equippedTurbo, 0, TURBO_COUNT - 1) && in(p.equippedTuning, 0, TUNING_COUNT - 1));
    check(in(p.equippedWheel, 0, WHEEL_COUNT - 1) && in(p.equippedAssist, 0, ASSIST_COUNT - 1));
    flags(p.ownedCars);
    flags(p.ownedEngines);
    flags(p.ownedTires);
    flags(p.ownedTransmissions);
    flags(p.ownedSteering);
    flags(p.ownedTanks);
    flags(p.ownedBrakes);
    flags(p.ownedTurbos);
    flags(p.ownedTunings);
    flags(p.ownedWheels);
    flags(p.ownedAssists);
    check(in(p.useGamepad, 0, 1) && in(p.padAssignWaiting, 0, 1) && in(p.gpWins, 0, 1));
    check(in(p.gpRound, 0, 7) || p.gpRound == GP_ENDING_RUN);
    check(in(p.gpRainRoll, 0, 99));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::memset(&game, 0, sizeof game);
    // The model count comes from carnum.ini; let the input choose it too (1 .. 100).
    game.carModelCount = 1 + int(size % 100);
    setStartUpProgress();
    resetProgress();
    if (game.progress.currentCar >= game.carModelCount) game.progress.currentCar = 0;

    static const uint8_t empty = 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(size ? data : &empty), size ? size : 1, "rb");
    check(f != nullptr);
    if (size == 0) std::fgetc(f);
    loadProgressStream(f);
    std::fclose(f);
    checkProgress(game.progress, game.carModelCount);

    // What was loaded saves and loads back unchanged.
    unsigned char image[SAVE_FILE_BYTES];
    encodeProgress(game.progress, image);
    PlayerProgress again;
    std::memset(&again, 0, sizeof again);
    check(decodeProgress(image, SAVE_FILE_BYTES, again) == SAVE_FILE_BYTES / 4);
    check(std::memcmp(&again, &game.progress, sizeof again) == 0);
    return 0;
}
