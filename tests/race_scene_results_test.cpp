// Leaving a race: the pause menu, retiring, the finish and result sequence with its texts, and the
// scene each kind of race leads to.
#include <cmath>

#include "data/codes.h"
#include "race_scene_fixture.h"

namespace {

using racetest::RaceScene;
using racetest::u8s;

TEST_F(RaceScene, PauseMenuFreezesAndResumes) {
    startRace(MODE_CLASS_C, 1);
    runToStart();
    frames(10);
    frame({VK_ESCAPE});
    EXPECT_EQ(race.pauseMenuOpen, 1);
    EXPECT_EQ(race.simFrozen, 1);
    EXPECT_EQ(pictureOrder().back(), "pausemenu.png");  // over everything else
    const float clock = race.countdown;  // runs on for 4 s after the start
    const float z = raceCars[0].pos[2];
    frames(10);
    EXPECT_EQ(race.countdown, clock);
    EXPECT_EQ(raceCars[0].pos[2], z);
    frame({VK_BACK});
    EXPECT_EQ(race.pauseMenuOpen, 0);
    EXPECT_EQ(race.simFrozen, 0);
    EXPECT_TRUE(spritesNamed("pausemenu.png").empty());
    frame();
    EXPECT_LT(race.countdown, clock);
    // Esc again while frozen closes it: open, then close with the same key.
    frame({VK_ESCAPE});
    frame({VK_ESCAPE});
    EXPECT_EQ(race.pauseMenuOpen, 0);
    EXPECT_EQ(race.simFrozen, 0);
}

// The pause menu's keys in both input modes: the key that opens it, each key that closes it, and
// the legend picture of that input. While the menu is drawn the race never runs; the key that closes
// it leaves no freeze behind (with the keyboard P is also the freeze key).
struct PauseCase {
    int useGamepad;
    int openKey, closeKey;
    const char* legend;
};

class PauseKeys : public RaceScene, public ::testing::WithParamInterface<PauseCase> {
protected:
    void TearDown() override {
        game.progress.useGamepad = 0;  // the next tests of this program race with the keyboard
        RaceScene::TearDown();
    }
};

TEST_P(PauseKeys, OpenNothingRunsClose) {
    const PauseCase k = GetParam();
    game.progress.useGamepad = k.useGamepad;
    startRace(0, 1);
    runToStart();
    frames(10);
    frame({k.openKey});
    ASSERT_EQ(race.pauseMenuOpen, 1);
    EXPECT_EQ(pictureOrder().back(), k.legend);
    const float clock = race.countdown;  // runs on for 4 s after the start
    const float z = raceCars[0].pos[2];
    for (int f = 0; f < 5; ++f) {
        frame();
        EXPECT_EQ(pictureOrder().back(), k.legend);
    }
    EXPECT_EQ(race.countdown, clock);
    EXPECT_EQ(raceCars[0].pos[2], z);
    frame({k.closeKey});
    EXPECT_EQ(race.pauseMenuOpen, 0);
    EXPECT_EQ(race.simFrozen, 0);
    EXPECT_TRUE(spritesNamed("pausemenu.png").empty());
    EXPECT_TRUE(spritesNamed("pausemenu_pad.png").empty());
    frame();
    EXPECT_LT(race.countdown, clock);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PauseKeys,
                         ::testing::Values(PauseCase{0, VK_ESCAPE, VK_BACK, "pausemenu.png"},      // keyboard
                                           PauseCase{0, VK_ESCAPE, VK_ESCAPE, "pausemenu.png"},
                                           PauseCase{0, VK_ESCAPE, VK_P, "pausemenu.png"},
                                           PauseCase{1, VK_P, VK_BACK, "pausemenu_pad.png"},  // pad switched on
                                           PauseCase{1, VK_P, VK_X, "pausemenu_pad.png"},
                                           PauseCase{1, VK_P, VK_P, "pausemenu_pad.png"}));

struct RetireCase {
    int raceMode;
    int course;
    int nextScene;
};

class Retiring : public RaceScene, public ::testing::WithParamInterface<RetireCase> {};

TEST_P(Retiring, LeavesForTheRightSceneOutOfEveryRecord) {
    const RetireCase k = GetParam();
    game.progress.gold = 700;
    startRace(k.raceMode, k.course);
    runToStart();
    frames(30);
    frame({VK_ESCAPE});
    ASSERT_EQ(race.pauseMenuOpen, 1);
    frame({VK_RETURN});
    // The frame of the retirement is the last one: it says so and the race is gone after it.
    EXPECT_NE(text("NOW LOADING."), nullptr);
    EXPECT_EQ(game.sceneCode, k.nextScene);
    EXPECT_EQ(game.menuSubCursor, 0);
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_EQ(game.sceneFrames, 0);
    EXPECT_EQ(race.pauseMenuOpen, 0);
    EXPECT_EQ(race.raceFrame, 0);       // the teardown ran
    EXPECT_EQ(raceCars[game.playerCar].finalPlace, 12);
    EXPECT_EQ(race.prizeAward, 0);
    EXPECT_EQ(game.progress.gold, 700);
    for (int c = 0; c < MAX_COURSES; ++c)
        for (int m = 0; m < RECORD_COLUMNS; ++m) {
            EXPECT_EQ(game.progress.lapRecordMin[c][m], EMPTY_RECORD_MIN);
            EXPECT_EQ(game.progress.taRecordMin[c][m], EMPTY_RECORD_MIN);
        }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Retiring,
                         ::testing::Values(RetireCase{MODE_CLASS_C, 1, SCENE_MAIN_MENU},     // main menu
                                           RetireCase{MODE_GRAND_PRIX, 8, SCENE_GP_RESULT},  // its result
                                           RetireCase{MODE_TIME_ATTACK, 1, SCENE_MAIN_MENU},
                                           RetireCase{MODE_FREE_RUN, 1, SCENE_FREE_RUN_CARS}  // preset cars
                                           ));

TEST_F(RaceScene, RetiringAClassRaceBooksTwelfth) {
    startRace(MODE_CLASS_C, 3);  // class C race 2
    runToStart();
    frame({VK_ESCAPE});
    frame({VK_RETURN});
    EXPECT_EQ(game.progress.classCPlaces[1], 12);
}

TEST_F(RaceScene, FinishPictureResultAndLeaving) {
    game.progress.gold = 100;
    startRace(MODE_CLASS_C, 1);
    runToStart();
    frames(5);
    finishPlayer(2);
    frame();
    EXPECT_EQ(game.sceneFrames, 1);
    EXPECT_EQ(player().driverKind, 1);  // the computer drives the car on
    EXPECT_EQ(race.prizeAward, game.racePrize[1]);  // decided by the finish, shown from frame 330
    auto finish = spritesNamed("finish.png");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].x, 200);
    EXPECT_EQ(finish[0].colour.a, 10);
    EXPECT_TRUE(spritesNamed("hud_base.png").empty());  // no gauges once finished
    EXPECT_EQ(textAt(60, 67), nullptr);                 // nor racing text
    while (game.sceneFrames < 26) frame();
    EXPECT_EQ(spritesNamed("finish.png")[0].colour.a, 255);
    while (game.sceneFrames < 299) frame();
    frame({VK_RETURN});  // 300: too early to leave
    EXPECT_EQ(game.sceneCode, SCENE_RACE);
    EXPECT_TRUE(spritesNamed("finish.png").empty());
    auto result = spritesNamed("result.png");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].colour.a, 0);
    EXPECT_EQ(race.cameraMode, 3);
    EXPECT_EQ(race.prizeAward, game.racePrize[1]);
    EXPECT_GT(race.prizeAward, 0);
    const int prize = race.prizeAward;
    // Enter counts from frame 301 on; the result picture stays up on the frame that leaves.
    frame({VK_RETURN});
    EXPECT_EQ(spritesNamed("result.png")[0].colour.a, 10);
    EXPECT_NE(text("NOW LOADING."), nullptr);
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(game.progress.gold, 100 + prize);
    EXPECT_EQ(game.progress.classCPlaces[0], 2);
}

TEST_F(RaceScene, ResultCamerasAlternateEvery600Frames) {
    startRace(MODE_CLASS_C, 1);
    runToStart();
    finishPlayer(5);
    const int expected[][2] = {{300, 3}, {599, 3}, {600, 2}, {1199, 2}, {1200, 3}};
    for (const auto& e : expected) {
        while (game.sceneFrames < e[0]) frame();
        EXPECT_EQ(race.cameraMode, e[1]) << "frame " << e[0];
    }
    EXPECT_EQ(race.prizeAward, 0);  // fifth place wins nothing
}

TEST_F(RaceScene, PlaceAndPrizeFadeInShakingAndSettle) {
    startRace(MODE_CLASS_C, 1);
    runToStart();
    finishPlayer(1);
    auto findNear = [](float x, float y) -> const E3DDrawnText* {
        for (const E3DDrawnText& t : E3DLastFrame().texts)
            if (t.x >= x && t.x < x + 5 && t.y >= y && t.y < y + 5 && t.font == game.fonts.fontTitle2) return &t;
        return nullptr;
    };
    while (game.sceneFrames < 329) frame();
    EXPECT_EQ(findNear(650, 270), nullptr);
    int placeShaken = 0, prizeShaken = 0;
    for (int f = 330; f <= 460; ++f) {
        frame();
        ASSERT_EQ(game.sceneFrames, f);
        const E3DDrawnText* place = findNear(650, 270);
        const E3DDrawnText* prize = findNear(650, 370);
        ASSERT_NE(place, nullptr) << f;
        ASSERT_NE(prize, nullptr) << f;
        EXPECT_EQ(place->text, "1");
        EXPECT_EQ(prize->text, std::to_string(race.prizeAward));
        if (f <= 415) {
            EXPECT_EQ(place->colour.a, (3 * f + 34) % 256) << f;
            if (place->x != 650 || place->y != 270) ++placeShaken;
        } else {
            EXPECT_EQ(place->colour.a, 255);
            EXPECT_EQ(place->x, 650) << f;
            EXPECT_EQ(place->y, 270) << f;
        }
        if (f <= 457) {
            EXPECT_EQ(prize->colour.a, (2 * f + 108) % 256) << f;
            if (prize->x != 650 || prize->y != 370) ++prizeShaken;
        } else {
            EXPECT_EQ(prize->colour.a, 255);
            EXPECT_EQ(prize->x, 650) << f;
            EXPECT_EQ(prize->y, 370) << f;
        }
    }
    EXPECT_GT(placeShaken, 0);
    EXPECT_GT(prizeShaken, 0);
}

TEST_F(RaceScene, TimeAttackResultShowsTheRecordItRaced) {
    game.carRank = 2;
    game.progress.taRecordMin[1][2] = 1;
    game.progress.taRecordSec[1][2] = 10.5f;
    startRace(MODE_TIME_ATTACK, 1);
    runToStart();
    RaceCar& p = player();
    p.lapMinutes[0] = 1.0;
    p.lapSeconds[0] = 5.25;
    p.raceMinutes = 1.0;
    p.raceSeconds = 5.25;
    finishPlayer(1);
    while (game.sceneFrames < 330) frame();
    EXPECT_FALSE(spritesNamed("hud_basemin.png").empty());
    EXPECT_TRUE(spritesNamed("result.png").empty());
    EXPECT_EQ(textAt(60, 67), nullptr);  // from frame 331
    frame();
    const E3DDrawnText* time = textAt(60, 67);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text, "1.5.250 ");
    EXPECT_EQ(time->colour.a, (2 * 331 + 108) % 256);
    ASSERT_NE(textAt(626, 67), nullptr);
    EXPECT_EQ(textAt(626, 67)->text, "1      1.5.250 ");
    EXPECT_EQ(textAt(626, 88), nullptr);  // one lap, one row
    ASSERT_NE(text(u8s(u8"現在のコースレコード(クラスA)")), nullptr);
    ASSERT_NE(textAt(60, 109), nullptr);
    EXPECT_EQ(textAt(60, 109)->text, " 1.10.500 ");
    EXPECT_NE(text(u8s(u8"ベストラップ更新！！")), nullptr);
    EXPECT_NE(text(u8s(u8"ENTERキーでメニューに戻ります")), nullptr);
    EXPECT_EQ(textAt(650, 270), nullptr);  // no place or prize in a time attack
    while (game.sceneFrames < 458) frame();
    EXPECT_EQ(textAt(60, 67)->colour.a, 255);
    // A slower lap is no new best.
    p.lapSeconds[0] = 11.0;
    frame();
    EXPECT_EQ(text(u8s(u8"ベストラップ更新！！")), nullptr);
    frame({VK_RETURN});
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(game.progress.taRecordMin[1][2], 1);
    EXPECT_FLOAT_EQ(game.progress.taRecordSec[1][2], 10.5f);  // 1:11.0 keeps the record
}

TEST_F(RaceScene, FreeRunResultShowsItsTimes) {
    startRace(MODE_FREE_RUN, 1);
    runToStart();
    RaceCar& p = player();
    for (int l = 0; l < game.lapCount; ++l) {
        p.lapMinutes[l] = 0.0;
        p.lapSeconds[l] = 40.0 + l;
    }
    p.raceMinutes = 2.0;
    p.raceSeconds = 3.0;
    finishPlayer(4);
    while (game.sceneFrames < 331) frame();
    ASSERT_NE(textAt(655, 143), nullptr);
    EXPECT_EQ(textAt(655, 143)->text, "2.3.000 ");
    for (int l = 1; l <= game.lapCount; ++l) {
        const E3DDrawnText* row = textAt(626, 80 + 21 * (l - 1));
        ASSERT_NE(row, nullptr) << l;
        EXPECT_EQ(row->text, std::to_string(l) + "      0." + std::to_string(39 + l) + ".000 ");
    }
    frame({VK_RETURN});
    EXPECT_EQ(game.sceneCode, SCENE_FREE_RUN_CARS);
    EXPECT_EQ(game.menuCursor, 1);
}

TEST_F(RaceScene, AfterTheFinishThePauseMenuNoLongerRetires) {
    startRace(MODE_CLASS_C, 1);
    runToStart();
    finishPlayer(1);
    frames(10);
    frame({VK_ESCAPE});
    frame({VK_RETURN});
    EXPECT_EQ(game.sceneCode, SCENE_RACE);
    EXPECT_EQ(player().finalPlace, 1);
}

// Camera 5 (key 5) hides the HUD; a finish seen through it must still show the result, its times
// and the way out.
struct CameraFiveCase {
    int raceMode;
    float x, y;  // a result text of that kind of race
};

class FinishedOnCameraFive : public RaceScene, public ::testing::WithParamInterface<CameraFiveCase> {};

TEST_P(FinishedOnCameraFive, ResultTextsStillShow) {
    const CameraFiveCase k = GetParam();
    startRace(k.raceMode, 1);
    runToStart();
    frame({VK_0 + 5});
    ASSERT_EQ(race.cameraMode, 4);
    EXPECT_EQ(textAt(60, 67), nullptr);  // racing text hidden, as it should be
    finishPlayer(1);
    while (game.sceneFrames < 460) frame();
    EXPECT_NE(textAt(k.x, k.y), nullptr);
    frame({VK_RETURN});
    EXPECT_NE(text("NOW LOADING."), nullptr);
    EXPECT_NE(game.sceneCode, SCENE_RACE);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FinishedOnCameraFive,
                         ::testing::Values(CameraFiveCase{MODE_CLASS_C, 650, 270},    // class race: the place
                                           CameraFiveCase{MODE_TIME_ATTACK, 60, 67},     // time attack: the race time
                                           CameraFiveCase{MODE_FREE_RUN, 655, 143}   // free run: its total time
                                           ));

}  // namespace
