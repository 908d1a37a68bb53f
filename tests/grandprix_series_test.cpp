// A whole Grand Prix on the built data folder, headless, through the dispatcher: from the main
// menu's race tab through the class select into the standings, eight races with the player's car
// on the best parts driven by the computer, the result screen after each, a save and a restart
// half-way, the overall result and the championship prize, the ending run with its credits, and
// back to the main menu. The save file is written before, half-way and after.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/config.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/race_state.h"
#include "data/save_file.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race/race.h"
#include "race_org/race_org.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
constexpr long RACE_FRAME_LIMIT = 60L * 60 * 25;  // 25 minutes of racing: the 15-lap oval takes about 11

std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

int frame() { return dispatchScene(); }

void tap(int key) {
    E3DFeedKey(key, 1);
    frame();
    E3DFeedKey(key, 0);
    int scratch[256];
    E3DGetKeyboardState(scratch);  // the key is seen up before the next press
}

// Runs the menu scene until it takes keys, then presses the key once.
void pressWhenReady(int key) {
    const int scene = game.sceneCode;
    while (game.sceneFrames < 21 && game.sceneCode == scene) frame();
    tap(key);
}

bool playing(int sound) {
    int on = 0;
    return sound && E3DIsSoundPlaying(sound, &on) == 0 && on;
}

// Any sound of the race other than its music: start lights, engines, tires, crashes, turbos.
bool raceSoundPlaying() {
    if (playing(game.assets.sig1) || playing(game.assets.sig2)) return true;
    for (int i = 0; i < game.carCount; ++i) {
        const RaceCar& c = raceCars[i];
        for (int s : {c.engineSound, c.squealSound, c.wetSound, c.sandSound, c.snowSound, c.crashSound, c.turboSound,
                      c.superchargerSound})
            if (playing(s)) return true;
    }
    return false;
}

bool drewText(const std::string& utf8) {
    for (const E3DDrawnText& t : E3DLastFrame().texts)
        if (t.text == utf8) return true;
    return false;
}

// The series' fields as the save file holds them.
struct SavedSeries {
    int gold, gpWins, gpRound, gpRainRoll;
    int gpPoints[15];
};

int le32(const std::string& bytes, size_t offset) {
    unsigned v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + size_t(i)]);
    return static_cast<int>(v);
}

SavedSeries readSave() {
    const std::string bytes = readFile("savedata.zkf");
    SavedSeries s{};
    EXPECT_EQ(bytes.size(), 3716u);
    if (bytes.size() != 3716u) return s;
    s.gold = le32(bytes, 0);
    s.gpWins = le32(bytes, 3644);
    s.gpRound = le32(bytes, 3648);
    for (int i = 0; i < 15; ++i) s.gpPoints[i] = le32(bytes, 3652 + 4 * size_t(i));
    s.gpRainRoll = le32(bytes, 3712);
    return s;
}

// The player's car on the best part of every kind; every class race won, so the Grand Prix is open.
void giveWinningCar() {
    PlayerProgress& p = game.progress;
    for (int& place : p.classCPlaces) place = 1;
    for (int& place : p.classBPlaces) place = 1;
    for (int& place : p.classAPlaces) place = 1;
    p.equippedEngine = 14;
    p.equippedTire = 14;
    p.equippedTransmission = 10;
    p.equippedBrake = 4;
    p.equippedSteering = 4;
    p.equippedTank = 3;
    p.equippedTurbo = 3;
    p.ownedEngines[14] = p.ownedTires[14] = p.ownedTransmissions[10] = p.ownedBrakes[4] = 1;
    p.ownedSteering[4] = p.ownedTanks[3] = p.ownedTurbos[3] = 1;
    p.ownedCars[p.currentCar] = 1;
}

class GrandPrixSeries : public ::testing::Test {
protected:
    char oldDir[4096] = {};
    void SetUp() override {
        const std::string build = ZK_BUILD_DIR;
        for (int course : GP_COURSES)
            if (!fs::exists(build + "/data/model/course/" + std::to_string(course) + "/track.sig"))
                GTEST_SKIP() << "course " << course << " is not built";
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        ASSERT_EQ(enterGameHome(freshTempDir("grandprix-series")), 0);  // the save file lives here
        ASSERT_EQ(startGameOnBuild(build), "");
        race = RaceState{};
        raceObjects = RaceObjects{};
        for (RaceCar& c : raceCars) c = RaceCar{};
    }
    void TearDown() override {
        if (game.sceneCode == SCENE_RACE) tearDownRace();
        if (raceObjects.gpMenuMusic) E3DDestroySound(raceObjects.gpMenuMusic);
        raceObjects.gpMenuMusic = 0;
        stopEngine();
        if (oldDir[0]) {
            EXPECT_EQ(chdir(oldDir), 0);
        }
    }

    // From the main menu: the race tab, the Grand Prix item of the class select, the standings.
    void openStandings() {
        ASSERT_EQ(game.sceneCode, SCENE_MAIN_MENU);
        pressWhenReady(VK_RETURN);
        ASSERT_EQ(game.sceneCode, SCENE_CLASS_SELECT);
        ASSERT_EQ(game.menuCursor, 1);
        pressWhenReady(VK_DOWN);
        tap(VK_DOWN);
        tap(VK_DOWN);
        tap(VK_RETURN);
        ASSERT_EQ(game.sceneCode, SCENE_GRAND_PRIX);
        ASSERT_EQ(game.raceMode, MODE_GRAND_PRIX);
    }

    // Scene 4 and the set-up; the player's car is handed to the computer driver.
    void setUpTheRace() {
        ASSERT_EQ(game.sceneCode, SCENE_LOADING);
        frame();
        ASSERT_EQ(game.sceneCode, SCENE_RACE_SET_UP);
        frame();
        ASSERT_EQ(game.sceneCode, SCENE_RACE);
        ASSERT_EQ(race.setUpFailed, 0);
        raceCars[game.playerCar].driverKind = 1;
    }
};

TEST_F(GrandPrixSeries, EightRacesThroughTheCreditsAndBackToTheMainMenu) {
    PlayerProgress& pr = game.progress;
    giveWinningCar();
    std::strcpy(game.playerName, "Tester");
    game.sceneCode = SCENE_MAIN_MENU;
    game.menuCursor = 1;
    game.sceneFrames = 0;
    ASSERT_EQ(saveProgress(), 1);
    SavedSeries before = readSave();
    EXPECT_EQ(before.gpRound, 0);
    EXPECT_EQ(before.gpWins, 0);
    for (int p : before.gpPoints) EXPECT_EQ(p, 0);

    int wins = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("race " + std::to_string(round + 1));
        openStandings();
        ASSERT_FALSE(HasFatalFailure());
        frame();
        EXPECT_EQ(game.courseNumber, GP_COURSES[round]);
        EXPECT_EQ(drewText("NAME"), round > 0) << "the table from race 2 on";
        EXPECT_TRUE(drewText(u8s(u8"第") + std::to_string(round + 1) + u8s(u8"戦　(全8戦)")));
        if (round == 2) {
            EXPECT_EQ(pr.gpRainRoll, 0);
        }
        const int rain = pr.gpRainRoll;
        const std::vector<int> pointsBefore(pr.gpPoints, pr.gpPoints + 12);
        E3DFeedKey(VK_RETURN, 1);  // held: the race starts from frame 21
        while (game.sceneCode == SCENE_GRAND_PRIX) frame();
        E3DFeedKey(VK_RETURN, 0);
        setUpTheRace();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(game.lapCount, GP_LAPS[round]);
        EXPECT_EQ(race.rainChance, rain);
        EXPECT_EQ(game.racePrize[0], 1100);
        // The grid follows the standings: the leader starts from slot 0.
        buildGpOrder();
        EXPECT_EQ(raceCars[game.gpOrder[0]].carNo, 0);

        RaceCar& player = raceCars[game.playerCar];
        long frames = 0;
        while (player.finished != 1 && frames < RACE_FRAME_LIMIT) {
            ASSERT_EQ(frame(), 0);
            ++frames;
        }
        ASSERT_EQ(player.finished, 1) << "the player's car did not finish";
        while (game.sceneFrames < 301) frame();
        const int gold = pr.gold;
        const int prize = race.prizeAward;
        tap(VK_RETURN);
        ASSERT_EQ(game.sceneCode, SCENE_GP_RESULT);
        EXPECT_EQ(pr.gold, gold + prize);
        EXPECT_NE(raceObjects.gpMenuMusic, 0);
        std::vector<int> finalPlace(12);
        for (int i = 0; i < 12; ++i) finalPlace[size_t(i)] = raceCars[i].finalPlace;
        if (finalPlace[11] == 1) ++wins;
        std::printf("race %d (course %d): %ld frames, player %d, prize %d\n", round + 1, GP_COURSES[round], frames,
                    finalPlace[11], prize);

        frame();  // the finishing order: the winner on top with the 7 to come
        bool winnerOnTop = false;
        for (const E3DDrawnText& t : E3DLastFrame().texts)
            winnerOnTop |= t.x == 300 && t.y == 150 && t.text.size() > 4 && t.text.compare(t.text.size() - 4, 4, " + 7") == 0;
        EXPECT_TRUE(winnerOnTop);
        tap(VK_RETURN);
        frame();  // the points are added
        const int points[4] = {7, 5, 3, 2};
        for (int car = 0; car < 12; ++car) {
            const int p = finalPlace[size_t(car)];
            EXPECT_EQ(pr.gpPoints[car], pointsBefore[size_t(car)] + (p >= 1 && p <= 4 ? points[p - 1] : 0)) << car;
        }
        tap(VK_RETURN);  // the standings
        ASSERT_EQ(game.menuSubCursor, 3);
        tap(VK_RETURN);
        if (round < 7) {
            ASSERT_EQ(game.sceneCode, SCENE_MAIN_MENU);
            EXPECT_EQ(pr.gpRound, round + 1);
            EXPECT_EQ(raceObjects.gpMenuMusic, 0);
        }

        if (round == 3) {
            // Saved half-way, then a restart: the progress comes back from the file alone.
            ASSERT_EQ(saveProgress(), 1);
            const SavedSeries half = readSave();
            EXPECT_EQ(half.gpRound, 4);
            for (int i = 0; i < 12; ++i) EXPECT_EQ(half.gpPoints[i], pr.gpPoints[i]);
            EXPECT_EQ(half.gpRainRoll, pr.gpRainRoll);
            const PlayerProgress kept = pr;
            pr.gpRound = 0;
            for (int& p : pr.gpPoints) p = 0;
            pr.gpRainRoll = 0;
            ASSERT_EQ(loadProgress(), 1);
            EXPECT_EQ(std::memcmp(&kept, &pr, sizeof pr), 0);
        }
    }

    // The overall result.
    ASSERT_EQ(game.sceneCode, SCENE_GP_RESULT);
    ASSERT_EQ(game.menuSubCursor, 4);
    buildGpOrder();
    const bool champion = game.gpOrder[0] == 11;
    std::printf("races won %d, points %d, champion %d\n", wins, pr.gpPoints[11], champion ? 1 : 0);
    ASSERT_TRUE(champion) << "the player on the best parts did not win the series";
    EXPECT_EQ(pr.gpRound, GP_ENDING_RUN);
    const int gold = pr.gold;
    while (game.sceneFrames < 401) frame();
    EXPECT_EQ(pr.gold, gold + 10000);
    EXPECT_EQ(pr.gpWins, 1);
    EXPECT_TRUE(drewText(u8s(u8"優勝")));
    tap(VK_RETURN);  // frame 402
    ASSERT_EQ(game.sceneCode, SCENE_LOADING);
    EXPECT_EQ(game.courseNumber, 10);
    for (int p : pr.gpPoints) EXPECT_EQ(p, 0);

    // The ending run: 99 laps on course 10, the computer driving, the first field, the credits.
    frame();
    EXPECT_TRUE(drewText("NOW LOADING."));
    ASSERT_EQ(game.sceneCode, SCENE_RACE_SET_UP);
    frame();
    ASSERT_EQ(game.sceneCode, SCENE_RACE);
    ASSERT_EQ(race.setUpFailed, 0);
    EXPECT_EQ(game.lapCount, 99);
    EXPECT_EQ(game.raceMode, MODE_GRAND_PRIX);
    EXPECT_EQ(raceCars[game.playerCar].driverKind, 1);
    EXPECT_EQ(raceCars[9].bodyId, 31) << "the first field, though gpWins is 1";
    bool header = false, veil = false, thanks = false, sounds = false, music = false;
    while (!(race.raceStarted == 1 && race.raceFrame > 3240)) {
        ASSERT_EQ(frame(), 0);
        sounds |= raceSoundPlaying();
        music |= playing(raceObjects.bgmSound);
        header |= drewText(u8s(u8"～ZK制作メンバー～"));
        for (const E3DDrawnSprite& s : E3DLastFrame().sprites) veil |= s.sprite == game.assets.black && s.colour.a == 150;
        ASSERT_EQ(game.sceneCode, SCENE_RACE);
    }
    frame();
    thanks = drewText("Thank You For Playing!");
    EXPECT_TRUE(header);
    EXPECT_TRUE(veil);
    EXPECT_TRUE(thanks);
    EXPECT_FALSE(sounds) << "the ending run starts no sound";
    EXPECT_TRUE(music) << "only its music";
    EXPECT_EQ(raceCars[game.playerCar].finished, 0) << "99 laps take longer than the credits";
    tap(VK_RETURN);
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(pr.gpRound, 0);
    EXPECT_EQ(game.raceMode, MODE_ENDING_RUN_LEFT);
    frame();  // the main menu
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);

    ASSERT_EQ(saveProgress(), 1);
    const SavedSeries after = readSave();
    EXPECT_EQ(after.gpWins, 1);
    EXPECT_EQ(after.gpRound, 0);
    for (int p : after.gpPoints) EXPECT_EQ(p, 0);
    EXPECT_GE(after.gold, before.gold + 10000);
}

}  // namespace
