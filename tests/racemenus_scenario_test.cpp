// Whole paths through the race menus into a race on the small race data folder: from the main
// menu's race tab through the class select, the class C list and the loading picture into a
// running race, a retirement and back to the main menu with the result booked; and the set-ups
// that the time attack list and the extra race list hand over.
#include "data/catalog.h"
#include "data/codes.h"
#include "data/progress.h"
#include "race_org/race_definition.h"
#include "racemenus_fixture.h"
#include "raceorg_fixture.h"

using namespace racemenutest;

namespace {

std::string programFolderName() {
    char exe[512] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string path(exe, n > 0 ? size_t(n) : 0);
    return path.substr(path.rfind('/') + 1);
}

class Scenario : public RaceMenus {
protected:
    static std::string raceData;
    static void SetUpTestSuite() {
        raceData = raceorg::writeRaceData("racemenus/" + programFolderName());
        for (const char* p : {"finish", "result", "pausemenu", "pausemenu_pad", "rain", "reverse"})
            raceorg::writePng(raceorg::sub(raceData, std::string("image/") + p + ".png"));
        writeFile(raceorg::sub(raceData, "se/sig1.wav"), raceorg::shortWav());
        writeFile(raceorg::sub(raceData, "se/sig2.wav"), raceorg::shortWav());
    }

    void SetUp() override {
        RaceMenus::SetUp();
        fillCatalog();
        race = RaceState{};
        courseData = CourseData{};
        for (RaceCar& c : raceCars) c = RaceCar{};
        resetProgress();  // a new game
        media = raceData;
        raceorg::useRaceData(raceData);
        game.drawPlaceWindow = 12;
        SharedAssets& a = game.assets;
        for (auto [name, handle] : {std::pair{"finish", &a.finish}, std::pair{"result", &a.result},
                                    std::pair{"pausemenu", &a.pauseMenu}, std::pair{"pausemenu_pad", &a.pauseMenuPad},
                                    std::pair{"rain", &a.rain},
                                    std::pair{"reverse", &a.reverse}}) {
            const std::string path = raceData + "image/" + name + ".png";
            ASSERT_EQ(E3DCreateSprite(path.c_str(), 0, nullptr, handle), 0) << name;
        }
        for (auto [name, handle] : {std::pair{"sig1", &a.sig1}, std::pair{"sig2", &a.sig2}}) {
            const std::string path = raceData + "se/" + name + ".wav";
            ASSERT_EQ(E3DLoadSound(path.c_str(), 0, 0, 1, handle), 0) << name;
        }
    }
    void TearDown() override {
        if (game.sceneCode == SCENE_RACE) tearDownRace();
        if (raceObjects.gpMenuMusic) E3DDestroySound(raceObjects.gpMenuMusic);
        raceObjects.gpMenuMusic = 0;
        RaceMenus::TearDown();
    }

    // Runs the scene until it accepts keys, then presses the key once.
    void pressWhenReady(int key) {
        const int scene = game.sceneCode;
        while (game.sceneFrames < 21) {
            frame();
            ASSERT_EQ(game.sceneCode, scene);
        }
        tap(key);
    }
};

std::string Scenario::raceData;

TEST_F(Scenario, ClassCRaceFromTheMainMenuAndBackAfterRetiring) {
    game.sceneCode = SCENE_MAIN_MENU;
    game.menuCursor = 1;
    game.sceneFrames = 0;
    const int gold = game.progress.gold;

    pressWhenReady(VK_RETURN);  // the race tab
    ASSERT_EQ(game.sceneCode, SCENE_CLASS_SELECT);
    EXPECT_EQ(game.carRank, 0);  // the new game's parts are all rank C
    EXPECT_EQ(game.progress.classCGrade, 0);

    pressWhenReady(VK_RETURN);  // class C
    ASSERT_EQ(game.sceneCode, SCENE_CLASS_C);
    EXPECT_EQ(game.raceMode, MODE_CLASS_C);

    pressWhenReady(VK_RIGHT);  // a new game has race 1 only
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_NE(text(u8s(u8"未完走")), nullptr);
    tap(VK_RETURN);
    ASSERT_EQ(game.sceneCode, SCENE_LOADING);
    EXPECT_EQ(game.courseNumber, 1);

    frame();  // the loading picture
    ASSERT_EQ(game.sceneCode, SCENE_RACE_SET_UP);
    EXPECT_NE(lastSpriteNamed("c1l.png"), nullptr);

    frame();  // the set-up
    ASSERT_EQ(game.sceneCode, SCENE_RACE);
    ASSERT_EQ(race.setUpFailed, 0);
    EXPECT_EQ(game.carCount, 12);
    EXPECT_EQ(game.playerCar, 11);
    EXPECT_EQ(game.lapCount, 2);
    EXPECT_EQ(game.racePrize[0], 350);

    for (int i = 0; i < 1000 && race.raceStarted == 0; ++i) frame();
    ASSERT_EQ(race.raceStarted, 1);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_GT(race.raceFrame, 0);

    tap(VK_ESCAPE);  // the pause menu
    ASSERT_EQ(race.pauseMenuOpen, 1);
    tap(VK_RETURN);  // retire
    ASSERT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(game.progress.classCPlaces[0], 12);  // booked: raced, not placed
    EXPECT_EQ(game.progress.gold, gold);
    EXPECT_EQ(game.progress.lapRecordMin[1][0], EMPTY_RECORD_MIN);

    // Back through the menus, the list shows the booked place.
    pressWhenReady(VK_RETURN);
    ASSERT_EQ(game.sceneCode, SCENE_CLASS_SELECT);
    EXPECT_EQ(game.progress.classCGrade, 0);
    pressWhenReady(VK_RETURN);
    ASSERT_EQ(game.sceneCode, SCENE_CLASS_C);
    frame();
    EXPECT_NE(text(u8s(u8"12位")), nullptr);
    EXPECT_EQ(text(u8s(u8"未完走")), nullptr);
}

TEST_F(Scenario, TimeAttackSetsUpOneCarForOneLap) {
    game.progress.classCGrade = 1;
    enter(SCENE_TIME_ATTACK, 1);
    tap(VK_RIGHT);
    tap(VK_RIGHT);
    tap(VK_RETURN);
    ASSERT_EQ(game.sceneCode, SCENE_LOADING);
    frame();
    frame();
    ASSERT_EQ(game.sceneCode, SCENE_RACE);
    ASSERT_EQ(race.setUpFailed, 0);
    EXPECT_EQ(game.raceMode, MODE_TIME_ATTACK);
    EXPECT_EQ(game.courseNumber, 5);
    EXPECT_EQ(game.carCount, 1);
    EXPECT_EQ(game.playerCar, 0);
    EXPECT_EQ(game.lapCount, 1);
    EXPECT_EQ(raceCars[0].driverKind, 0);
}

// The definition's figures reach the race: 21 laps asked for run 15, line 6 of 10 gives twelve
// cars with the player's car in the last row, a paint kind of 3 is special paint.
TEST_F(Scenario, ExtraRaceSetUpTakesTheDefinition) {
    Definition d;
    d.laps = 20;
    d.entrants = 10;
    d.course = 6;
    d.bgm = 7;
    for (int c = 0; c < EXTRA_CARS; ++c) {
        d.rows[c][0] = 2 + c;  // body
        d.rows[c][14] = 10 * c;  // paint red
    }
    d.rows[4][17] = 3;
    d.rows[11][0] = 30;  // the player's row: replaced by the player's own car
    writeDefinition(0, definitionText(d));
    game.extraRaceCount = 1;
    game.progress.currentCar = 40;

    enter(SCENE_CLASS_SELECT, 6);
    tap(VK_RETURN);
    ASSERT_EQ(game.sceneCode, SCENE_EXTRA_RACES);
    frame();
    EXPECT_NE(text(u8s(u8"周回数：15")), nullptr);  // 21 asked, raced as 15
    pressWhenReady(VK_RETURN);
    ASSERT_EQ(game.sceneCode, SCENE_LOADING);
    frame();
    frame();
    ASSERT_EQ(game.sceneCode, SCENE_RACE);
    ASSERT_EQ(race.setUpFailed, 0);
    EXPECT_EQ(game.raceMode, MODE_EXTRA_RACE);
    EXPECT_EQ(game.courseNumber, 6);
    EXPECT_EQ(game.carCount, 12);
    EXPECT_EQ(game.playerCar, 11);
    EXPECT_EQ(game.lapCount, 15);
    for (int c = 0; c < 11; ++c) {
        EXPECT_EQ(raceCars[c].bodyId, 2 + c) << c;
        EXPECT_EQ(raceCars[c].driverKind, 1) << c;
        EXPECT_EQ(raceCars[c].paintColour[0], 10 * c) << c;
    }
    EXPECT_EQ(raceCars[4].paintKind, 10);
    EXPECT_EQ(raceCars[3].paintKind, 0);
    EXPECT_EQ(raceCars[11].bodyId, 40);
    EXPECT_EQ(raceCars[11].driverKind, 0);
    EXPECT_EQ(game.racePrize[0], 600);
}

}  // namespace
