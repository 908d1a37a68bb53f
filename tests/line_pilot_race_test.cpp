// The line pilot that drives the career playthrough's race in the real window, here headless on
// the built data: class C race 1 with the career playthrough's car (a new game's car with the
// second engine bought and equipped). The keys it presses must get that car onto the podium, with
// its keys reaching the game at once, late, late by a varying amount, and in the rain; a fault in
// what the race keys do (accelerator, brake, steering, slides, the automatic gearbox) or a field
// a new player's car cannot beat shows here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/game_state.h"
#include "support/test_support.h"
#include "support/line_pilot_race.h"

namespace {

TEST(LinePilotRace, CareerCarReachesThePodiumInClassCRace1) {
    const std::string build = ZK_BUILD_DIR;
    if (!std::filesystem::exists(build + "/data/model/course/1/track.sig")) GTEST_SKIP() << "course 1 is not built";
    ASSERT_NE(startHeadlessEngine(), 0);
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s/data/", build.c_str());
    std::snprintf(game.programDir, sizeof game.programDir, "%s/", build.c_str());
    ASSERT_EQ(prepareRaceRuns(), 0);
    game.progress.currentCar = 8;  // the second body of a new game
    game.progress.ownedEngines[2] = 1;
    game.progress.equippedEngine = 2;

    struct Case {
        int latency, jitter, rain;
        unsigned seed;
    };
    const Case cases[] = {{0, 0, 0, 1}, {2, 2, 0, 2}, {5, 3, 0, 3}, {2, 1, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("latency " + std::to_string(c.latency) + "+" + std::to_string(c.jitter) + " rain " +
                     std::to_string(c.rain) + " seed " + std::to_string(c.seed));
        const linepilot::PilotRace r = linepilot::drivePilotRace(1, c.seed, c.latency, c.jitter, c.rain, 0);
        ASSERT_EQ(r.ok, 1);
        EXPECT_EQ(r.finished, 1);
        EXPECT_GE(r.place, 1);
        EXPECT_LE(r.place, 3);
        // Every lap was driven, none in less than the computer cars' best less a third.
        ASSERT_EQ(int(r.laps.size()), r.lapCount);
        for (double t : r.laps) EXPECT_GT(t, r.fieldBest * 2.0 / 3.0);
    }
    stopEngine();
}

}  // namespace
