// A hundred race set-ups and teardowns over all fourteen courses and every kind of race leave the
// engine's live objects where they started and the process's memory flat.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/catalog.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race_org/race_org.h"
#include "raceorg_fixture.h"

namespace {

// AddressSanitizer keeps freed memory in quarantine and has its own allocator, so the heap figures say nothing there (its
// leak checker covers that build instead).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryFigures = false;
#else
constexpr bool kMemoryFigures = true;
#endif

int liveObjects() {
    int n = -1;
    E3DGetLiveObjectCount(&n);
    return n;
}

// Heap bytes in use (main arena plus mapped blocks). Unlike the resident size it does not move
// with how the allocator happens to keep freed pages, so growth here means memory kept per race.
long heapInUseKb() {
    const struct mallinfo2 mi = mallinfo2();
    return long((mi.uordblks + mi.hblkhd) / 1024);
}

// Cycles set-up and teardown; returns the resident memory after `settle` cycles and at the end.
void cycleRaces(int cycles, int settle, long* settledKb, long* endKb) {
    const int modes[] = {0, 1, 2, 3, 10, 11, 100};
    for (int i = 0; i < cycles; ++i) {
        game.raceMode = modes[i % 7];
        game.courseNumber = 1 + i % 14;
        game.progress.gpRound = i % 8;
        game.hdrEnabled = (i / 14) % 2;
        extraRace.extraEntrants = 2 + i % 11;
        extraRace.extraLaps = 1 + i % 20;
        extraRace.extraBgm = 4 + i % 8;
        ASSERT_EQ(setUpRace(), 0) << "cycle " << i;
        raceCars[game.playerCar].finalPlace = 1 + i % 12;
        tearDownRace();
        if (raceObjects.gpMenuMusic) E3DDestroySound(raceObjects.gpMenuMusic);  // as the result screen does
        raceObjects.gpMenuMusic = 0;
        // The race's frames end with a present, which also clears the headless frame record that
        // the body paint was drawn into.
        E3DPresent(game.swapChain);
        if (i + 1 == settle) *settledKb = heapInUseKb();
    }
    *endKb = heapInUseKb();
}

void prepareGame(const std::string& media) {
    startHeadlessEngine();
    fillCatalog();
    race = RaceState{};
    raceorg::useRaceData(media);
    game.progress.currentCar = 1;
    game.progress.equippedEngine = 1;
    game.progress.equippedTire = 1;
    for (ExtraRaceCar& r : extraRace.extraCars) r = ExtraRaceCar{5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 0, 0, 10, 20, 30, 0};
}

TEST(RaceLeak, HundredCyclesOnTheFixtureFolder) {
    prepareGame(raceorg::writeRaceData("raceorg_leak"));
    int start = liveObjects();
    long settled = 0, end = 0;
    const int cycles = getenv("ZK_CYCLES") ? atoi(getenv("ZK_CYCLES")) : 100;  // longer runs by hand
    cycleRaces(cycles, 30, &settled, &end);
    EXPECT_EQ(liveObjects(), start);
    std::printf("heap in use after 30 cycles %ld kB, after %d %ld kB\n", settled, cycles, end);
    if (kMemoryFigures) {
        EXPECT_LT(end - settled, 2048) << "memory grows with every race";
    }
    stopEngine();
}

// The same on the data folder the build writes, once its courses and cars are there.
TEST(RaceLeak, HundredCyclesOnTheBuiltData) {
    std::string media = std::string(ZK_BUILD_DIR) + "/data/";
    for (int c = 1; c <= 14; ++c)
        if (!std::filesystem::exists(media + "model/course/" + std::to_string(c) + "/track.sig"))
            GTEST_SKIP() << "the built data folder has no course " << c << " yet";
    if (!std::filesystem::exists(media + "model/car/1/car.sig")) GTEST_SKIP() << "no car models built yet";
    prepareGame(media);
    int start = liveObjects();
    long settled = 0, end = 0;
    cycleRaces(100, 30, &settled, &end);
    EXPECT_EQ(liveObjects(), start);
    std::printf("built data: heap in use after 30 cycles %ld kB, after 100 %ld kB\n", settled, end);
    if (kMemoryFigures) {
        EXPECT_LT(end - settled, 4096) << "memory grows with every race";
    }
    stopEngine();
}

}  // namespace
