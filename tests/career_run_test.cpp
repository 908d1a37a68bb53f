// The career as a player meets it, headless on the built data and through the game's own menus
// (tests/support/career_run.h): a new game's first purchase and class C race 1 with its prize
// booked by the race scene's finish and teardown and the other class C races opened by it; and
// the last Grand Prix race of a series the player leads, with the championship prize, the
// overall win and the ending run's credits back to the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "data/codes.h"
#include "support/career_run.h"
#include "support/test_support.h"

namespace {

class CareerRun : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string build = ZK_BUILD_DIR;
        if (!std::filesystem::exists(build + "/data/model/course/1/track.sig")) GTEST_SKIP() << "the data is not built";
        // A working folder without a save file: the start-up reads one from there.
        const std::string dir = freshTempDir("career-run");
        ASSERT_EQ(enterGameHome(dir), 0);
        ASSERT_EQ(career::startGame(build), "");
        ASSERT_TRUE(career::newGame(1));
    }
    void TearDown() override { stopEngine(); }
};

TEST_F(CareerRun, FirstPurchaseAndClassCRace1AreBookedAndOpenTheClass) {
    PlayerProgress& p = game.progress;
    ASSERT_EQ(p.gold, 500);
    std::string fault;
    const std::vector<career::Purchase> bought = career::shopAndEquip(0, &fault);
    ASSERT_EQ(fault, "");
    // The best class C engine 500 Gold pays for is the only one bought; the money left buys no
    // better tires.
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].category, garage_ui::CATEGORY_ENGINES);
    EXPECT_EQ(p.equippedEngine, bought[0].item);
    EXPECT_EQ(p.gold, 500 - bought[0].price);

    // Before the first race the list holds race 1 only.
    career::RaceOutcome refused = career::classRace(0, 2, 1, 0, 0);
    EXPECT_EQ(refused.ok, 0);
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);

    const int gold = p.gold;
    const career::RaceOutcome o = career::classRace(0, 1, 1, 0, 0);
    ASSERT_EQ(o.ok, 1) << o.fault;
    ASSERT_EQ(o.finished, 1);
    ASSERT_GE(o.place, 1);
    ASSERT_LE(o.place, 3) << "the new game's car with its first engine must reach the podium";
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(p.classCPlaces[0], o.place);
    EXPECT_EQ(p.gold, gold + game.prizes.classCPrizes[0][o.place - 1]);
    // A podium in race 1 opens the other three: race 4 is reached and raced.
    const career::RaceOutcome last = career::classRace(0, 4, 2, 0, 0);
    EXPECT_EQ(last.ok, 1) << last.fault;
    EXPECT_EQ(last.course, CLASS_C_COURSES[3]);
}

TEST_F(CareerRun, GrandPrixWinLeadsThroughTheEndingRunBackToTheMainMenu) {
    PlayerProgress& p = game.progress;
    // Every class race won: the Grand Prix is open. The series stands at its
    // last race with the player (car 11) so far ahead that any result wins it.
    for (int& v : p.classCPlaces) v = 1;
    for (int& v : p.classBPlaces) v = 1;
    for (int& v : p.classAPlaces) v = 1;
    p.gpRound = GP_RACES - 1;
    for (int i = 0; i < GP_FIELD; ++i) p.gpPoints[i] = i == GP_FIELD - 1 ? 40 : 10;
    int overall = 0;
    const int gold = p.gold;
    const career::RaceOutcome o = career::gpRace(3, 0, 0, &overall);
    ASSERT_EQ(o.ok, 1) << o.fault;
    EXPECT_EQ(overall, GP_CHAMPION_PRIZES[0]);
    const int racePrize = o.place >= 1 && o.place <= 3 ? game.prizes.classAPrizes[0][o.place - 1] : 0;
    EXPECT_EQ(p.gold, gold + racePrize + GP_CHAMPION_PRIZES[0]);
    EXPECT_EQ(p.gpWins, 1);
    for (int i = 0; i < GP_FIELD; ++i) EXPECT_EQ(p.gpPoints[i], 0) << "car " << i;
    bool thanks = false;
    EXPECT_EQ(career::endingRun(&thanks), "");
    EXPECT_TRUE(thanks) << "the credits' last line was not shown";
    EXPECT_EQ(p.gpRound, 0);
    EXPECT_EQ(p.gpWins, 1);
}

}  // namespace
