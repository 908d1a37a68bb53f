// The Grand Prix result screen: the finishing order, the points, the standings after a race, the
// next race's rain roll and round, the overall result after race 8 with its timed texts, the
// championship prize and the start of the ending run; the menu music's lifetime.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "data/codes.h"
#include "grandprix_fixture.h"

using namespace gptest;

namespace {

const std::string TITLES[8] = {
    u8s(u8"第1戦 ディウトインフィールド"),        u8s(u8"第2戦 サマーアイランド ロングコース"),
    u8s(u8"第3戦 ナイトハイウェイ ロングコース"),  u8s(u8"第4戦 トレインロード ロングコース"),
    u8s(u8"第5戦 デスデザート ロングコース"),      u8s(u8"第6戦 ZKサーキット ロングコース"),
    u8s(u8"第7戦 レイクサイドフォレスト ロングコース"), u8s(u8"第8戦 ディウトオーバル"),
};

const std::vector<int> IN_CAR_ORDER = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

class Result : public GrandPrixScreens {
protected:
    void SetUp() override {
        GrandPrixScreens::SetUp();
        loadMenuMusic();
        fillGpDriverNames();
        enterResult();
    }
    // As the race leaves it after a Grand Prix race.
    static void enterResult() {
        game.sceneCode = SCENE_GP_RESULT;
        game.sceneFrames = 0;
        game.menuSubCursor = 0;
    }
    // State 0 -> 1 -> 2 -> 3 with three presses, some frames apart.
    void throughToStandings() {
        runTo(30);
        tap(VK_RETURN);
        frame();
        tap(VK_RETURN);
        frame();
        ASSERT_EQ(game.menuSubCursor, 3);
    }
    // The eighth race won by the player (40 points, the others none) and the result screen run
    // on to frame 400 of its overall result.
    void winTheSeriesToFrame400() {
        game.progress.gpRound = 7;
        setPoints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40});
        setPlaces(IN_CAR_ORDER);
        ASSERT_NO_FATAL_FAILURE(throughToStandings());
        tap(VK_RETURN);
        runTo(400);
    }
    static std::string pointsText(int row) { return textAtOr(300, 150.0f + 30.0f * float(row)); }
    static std::string nameText(int row) { return textAtOr(150, 150.0f + 30.0f * float(row)); }
};

// The order of the race from finalPlace, the points to come for the first four, then the totals:
// 7, 5, 3 and 2 for places 1 to 4 and nothing for 5th or lower.
TEST_F(Result, FinishingOrderAndPointsForPlacesOneToFour) {
    setPlaces({5, 12, 2, 8, 1, 9, 4, 10, 3, 11, 7, 6});
    setPoints({10, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 20});
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(order(), (std::vector<int>{4, 2, 8, 6, 0, 11, 10, 3, 5, 7, 9, 1}));
    EXPECT_EQ(textAtOr(80, 80), u8s(u8"第1戦 ディウトインフィールド"));
    EXPECT_EQ(textAtOr(70, 120), "P");
    EXPECT_EQ(textAtOr(140, 120), "NAME");
    EXPECT_EQ(textAtOr(290, 120), "POINT");
    const std::vector<std::string> toCome = {"0 + 7", "0 + 5", "0 + 3", "0 + 2", "10", "20", "0", "4", "0", "0", "0", "0"};
    for (int row = 0; row < 12; ++row) EXPECT_EQ(pointsText(row), toCome[size_t(row)]) << row;
    EXPECT_EQ(nameText(0), u8s(u8"アキ"));
    EXPECT_EQ(nameText(5), "Driver");
    EXPECT_TRUE(sameColour(textAt(300, 300)->colour, YELLOW));
    EXPECT_TRUE(sameColour(textAt(80, 300)->colour, YELLOW));
    EXPECT_TRUE(sameColour(textAt(150, 270)->colour, WHITE));

    runTo(30);
    EXPECT_EQ(tap(VK_RETURN), se(SE_CURSOR));
    EXPECT_EQ(game.menuSubCursor, 1);
    EXPECT_EQ(game.progress.gpPoints[4], 0) << "added on the next frame";
    EXPECT_EQ(frame(), se(SE_CURSOR));
    EXPECT_EQ(game.menuSubCursor, 2);
    const int after[12] = {10, 0, 5, 4, 7, 0, 2, 0, 3, 0, 0, 20};
    for (int car = 0; car < 12; ++car) EXPECT_EQ(game.progress.gpPoints[car], after[car]) << car;
    const std::vector<std::string> totals = {"7", "5", "3", "2", "10", "20", "0", "4", "0", "0", "0", "0"};
    for (int row = 0; row < 12; ++row) EXPECT_EQ(pointsText(row), totals[size_t(row)]) << row;
    EXPECT_EQ(order()[0], 4) << "the totals are shown in finishing order";
}

// The screen's keys need a new press: an Enter held from the race, or held on a state, moves
// nothing on by itself.
TEST_F(Result, EnterNeedsANewPress) {
    setPlaces(IN_CAR_ORDER);
    game.progress.gpRound = 7;
    E3DFeedKey(VK_RETURN, 1);  // pressed on the race's last frame
    game.sceneCode = 9;
    dispatchScene();
    enterResult();
    for (int i = 0; i < 500; ++i) frame();
    EXPECT_EQ(game.menuSubCursor, 0);
    E3DFeedKey(VK_RETURN, 0);
    frame();
    tap(VK_RETURN);
    frame();
    ASSERT_EQ(game.menuSubCursor, 2);
    E3DFeedKey(VK_RETURN, 1);  // the first frame is a press, the others are not
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(game.menuSubCursor, 3) << "one press moves one state";
    E3DFeedKey(VK_RETURN, 0);
    frame();
    tap(VK_RETURN);
    ASSERT_EQ(game.menuSubCursor, 4);
    E3DFeedKey(VK_RETURN, 1);
    for (int i = 0; i < 400; ++i) frame();
    EXPECT_EQ(game.sceneCode, SCENE_GP_RESULT) << "a held Enter does not leave the overall result";
    EXPECT_GT(game.sceneFrames, 401);
    E3DFeedKey(VK_RETURN, 0);
}

// A retired player (placed 12th) shares the place with the car that ran last, and the place the
// player held is left empty: every car still appears once, the player last, and the points go
// by position, so the race's best car takes the 7.
TEST_F(Result, SharedAndEmptyPlacesAfterARetirement) {
    // The player ran 1st when retiring: nobody holds place 1, cars 0 and 11 hold 12.
    setPlaces({12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    frame();
    std::vector<int> o = order();
    EXPECT_EQ(o, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11}));
    std::vector<int> sorted = o;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    runTo(30);
    tap(VK_RETURN);
    frame();
    EXPECT_EQ(game.progress.gpPoints[1], 7);
    EXPECT_EQ(game.progress.gpPoints[2], 5);
    EXPECT_EQ(game.progress.gpPoints[3], 3);
    EXPECT_EQ(game.progress.gpPoints[4], 2);
    EXPECT_EQ(game.progress.gpPoints[11], 0) << "a retirement scores nothing";
    EXPECT_EQ(game.progress.gpPoints[0], 0);
}

// Cars without a place inside the field (a record never filled) go last and score nothing, even
// when that puts them among the first four.
TEST_F(Result, CarsWithoutAPlaceComeLastAndScoreNothing) {
    setPlaces({-1, 1, 0, 2, 1000, 3, 4, 5, 6, 7, 8, 9});
    frame();
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 5, 6, 7, 8, 9, 10, 11, 0, 2, 4}));
    game.carCount = 3;  // a field of three: only three cars take part
    setPlaces({0, 0, 0});
    game.sceneFrames = 0;
    frame();
    EXPECT_EQ(pointsText(0), "0") << "no points to come for a car without a place";
    runTo(30);
    tap(VK_RETURN);
    frame();
    for (int car = 0; car < 12; ++car) EXPECT_EQ(game.progress.gpPoints[car], 0) << car;
}

// The standings after a race come from buildGpOrder: the player goes ahead of a car level on points,
// where the standings screen's plain sort keeps the other car ahead.
TEST_F(Result, StandingsAfterTheRaceUseThePlayerRule) {
    setPoints({0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 5});
    setPlaces({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 1});  // car 11 wins: 12 points; car 10 5
    frame();
    runTo(30);
    tap(VK_RETURN);
    frame();
    game.progress.gpPoints[3] = 12;  // car 3 level with the player
    sortGpStandings();
    EXPECT_EQ(order()[0], 3) << "plain sort";
    tap(VK_RETURN);
    ASSERT_EQ(game.menuSubCursor, 3);
    EXPECT_EQ(order()[0], 11);
    EXPECT_EQ(order()[1], 3);
    EXPECT_EQ(nameText(0), "Driver") << "drawn on the frame of the press";
    EXPECT_EQ(pointsText(0), "12");
}

// The player's rows and the overall result follow the Grand Prix's player car 11, not the
// playerCar of whatever race was set up before (a time attack leaves 0, an extra race its field
// size - 1, a restart 0).
TEST_F(Result, PlayerIsCarElevenWhateverRaceCameBefore) {
    for (int lastPlayerCar : {0, 6, -1}) {
        SCOPED_TRACE(lastPlayerCar);
        enterResult();
        game.progress.gpRound = 7;
        setPoints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 33});
        setPlaces(IN_CAR_ORDER);  // car 0 wins this race; the player is last but leads the series
        game.playerCar = lastPlayerCar;
        frame();
        const E3DDrawnText* last = textAt(150, 150.0f + 30.0f * 11.0f);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->text, "Driver");
        EXPECT_TRUE(sameColour(last->colour, YELLOW));
        EXPECT_TRUE(sameColour(textAt(150, 150)->colour, WHITE));
        ASSERT_NO_FATAL_FAILURE(throughToStandings());
        tap(VK_RETURN);
        ASSERT_EQ(game.menuSubCursor, 4);
        runTo(400);
        EXPECT_EQ(textAtOr(150, 150), "Driver");
        EXPECT_EQ(game.progress.gpRound, GP_ENDING_RUN) << "the player won the series";
    }
}

// Races 1 to 7: Enter in the standings draws the next race's rain, moves to the next round and
// returns to the main menu; the menu music is destroyed.
TEST_F(Result, AfterRacesOneToSevenTheSeriesMovesOn) {
    for (int round = 0; round < 7; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) loadMenuMusic();
        enterResult();
        game.progress.gpRound = round;
        game.progress.gpRainRoll = -5;
        setPlaces(IN_CAR_ORDER);
        const int objects = liveObjects();
        const int gold = game.progress.gold;
        throughToStandings();
        EXPECT_EQ(game.progress.gpRainRoll, -5);
        EXPECT_EQ(tap(VK_RETURN), se(SE_CURSOR));
        EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
        EXPECT_EQ(game.progress.gpRound, round + 1);
        EXPECT_EQ(game.menuSubCursor, 0);
        EXPECT_EQ(game.menuCursor, 1);
        EXPECT_EQ(game.sceneFrames, 2);
        EXPECT_GE(game.progress.gpRainRoll, 0);
        EXPECT_LE(game.progress.gpRainRoll, 99);
        EXPECT_EQ(raceObjects.gpMenuMusic, 0);
        EXPECT_EQ(liveObjects(), objects - 1);
        EXPECT_EQ(game.progress.gold, gold) << "no championship prize before the last race";
        EXPECT_EQ(textAtOr(80, 80), TITLES[round]) << "the last frame still shows this race";
    }
    EXPECT_EQ(game.progress.gpPoints[0], 49) << "car 0 won seven races";
    EXPECT_EQ(game.progress.gpPoints[3], 14);
}

// The music starts with the screen unless it is already playing, and a missing music (the
// teardown could not load it) leaves the screen silent but working.
// The rain roll draws from a generator of its own: the C library's rand goes on where it stood,
// and rolls one after another (within one second, too) are not all the same.
TEST_F(Result, RainRollsLeaveTheLibraryRandAlone) {
    std::srand(4242);
    const int first = std::rand(), second = std::rand();
    std::srand(4242);
    ASSERT_EQ(std::rand(), first);
    std::vector<int> rolls;
    for (int round = 0; round < 7; ++round) {
        enterResult();
        game.progress.gpRound = round;
        setPlaces(IN_CAR_ORDER);
        throughToStandings();
        tap(VK_RETURN);
        ASSERT_EQ(game.sceneCode, SCENE_MAIN_MENU);
        rolls.push_back(game.progress.gpRainRoll);
    }
    EXPECT_EQ(std::rand(), second) << "a rain roll reseeded rand";
    EXPECT_NE(std::count(rolls.begin(), rolls.end(), rolls[0]), 7) << "seven rolls, one value";
}

TEST_F(Result, MenuMusicStartsOnceAndMayBeMissing) {
    setPlaces(IN_CAR_ORDER);
    frame();
    int playing = 0;
    E3DIsSoundPlaying(raceObjects.gpMenuMusic, &playing);
    EXPECT_EQ(playing, 1);
    E3DDestroySound(raceObjects.gpMenuMusic);
    raceObjects.gpMenuMusic = 0;
    enterResult();
    throughToStandings();
    tap(VK_RETURN);
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(game.progress.gpRound, 1);
}

// After race 8, by the player's standing: the place text, the prize at frame 400 and its text
// from 401, the prompt from 461, Enter from 402; points cleared, gpWins set only by a win.
TEST_F(Result, OverallResultAfterRaceEight) {
    struct Case {
        int playerPoints;  // cars 0, 1, 2 hold 30, 20, 10; the last race gives cars 3..6 7, 5, 3, 2
        int position, prize;
        std::string place, prompt;
    };
    const Case cases[] = {
        {40, 0, 10000, u8s(u8"優勝"), u8s(u8"ENTERでエンディングへ...")},
        {25, 1, 7000, u8s(u8"2 位"), u8s(u8"ENTERでもどる")},
        {15, 2, 4000, u8s(u8"3 位"), u8s(u8"ENTERでもどる")},
        {8, 3, 3000, u8s(u8"4 位"), u8s(u8"ENTERでもどる")},
        // Level with four cars on 0, but the sort leaves the player in the last position, which
        // the player rule of buildGpOrder does not reach.
        {0, 11, 3000, u8s(u8"12 位"), u8s(u8"ENTERでもどる")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        if (!raceObjects.gpMenuMusic) loadMenuMusic();
        enterResult();
        game.progress.gpRound = 7;
        game.progress.gpWins = 0;
        game.progress.gold = 500;
        setPoints({30, 20, 10, 0, 0, 0, 0, 0, 0, 0, 0, c.playerPoints});
        game.progress.gpPoints[13] = 99;  // slots beyond the field are cleared too
        setPlaces({5, 6, 7, 1, 2, 3, 4, 8, 9, 10, 11, 12});
        throughToStandings();
        const int objects = liveObjects();
        tap(VK_RETURN);
        EXPECT_EQ(game.sceneCode, SCENE_GP_RESULT);
        EXPECT_EQ(game.menuSubCursor, 4);
        EXPECT_EQ(game.sceneFrames, 100);
        EXPECT_EQ(game.progress.gpRound, c.position == 0 ? GP_ENDING_RUN : 7);
        EXPECT_EQ(raceObjects.gpMenuMusic, 0);
        EXPECT_EQ(liveObjects(), objects - 1);
        EXPECT_EQ(textAtOr(80, 100), u8s(u8"グランプリ総合結果"));
        EXPECT_EQ(textAtOr(80, 150), std::to_string(c.position + 1));
        EXPECT_EQ(textAtOr(150, 150), "Driver");
        EXPECT_EQ(textAtOr(300, 150), std::to_string(c.playerPoints));
        EXPECT_EQ(textAt(320, 210), nullptr);

        runTo(280);
        EXPECT_EQ(textAt(320, 210), nullptr);
        frame();
        ASSERT_NE(textAt(320, 210), nullptr);
        EXPECT_EQ(textAt(320, 210)->text, c.place);
        EXPECT_EQ(textAt(320, 210)->font, game.fonts.fontLarge);
        runTo(340);
        EXPECT_EQ(text(u8s(u8"賞金")), nullptr);
        frame();
        ASSERT_NE(text(u8s(u8"賞金")), nullptr);
        EXPECT_EQ(text(u8s(u8"賞金"))->font, game.fonts.fontTitle2);
        runTo(399);
        EXPECT_EQ(game.progress.gold, 500);
        frame();
        EXPECT_EQ(game.sceneFrames, 400);
        EXPECT_EQ(game.progress.gold, 500 + c.prize);
        EXPECT_EQ(game.progress.gpWins, c.position == 0 ? 1 : 0);
        EXPECT_EQ(textAt(340, 370), nullptr);
        tap(VK_RETURN);  // frame 401: too early
        EXPECT_EQ(game.sceneCode, SCENE_GP_RESULT);
        EXPECT_EQ(textAtOr(340, 370), std::to_string(c.prize) + " Gold");
        EXPECT_EQ(textAt(550, 500), nullptr) << "the prompt comes later";
        for (int f = 402; f <= 461; ++f) frame();
        EXPECT_EQ(game.progress.gold, 500 + c.prize) << "booked once";
        EXPECT_EQ(textAtOr(550, 500), c.prompt);
        EXPECT_EQ(tap(VK_RETURN), se(SE_SWITCH));
        EXPECT_EQ(game.menuSubCursor, 0);
        EXPECT_EQ(game.sceneFrames, 0);
        EXPECT_EQ(game.menuCursor, 1);
        for (int p : game.progress.gpPoints) EXPECT_EQ(p, 0);
        if (c.position == 0) {
            EXPECT_EQ(game.sceneCode, SCENE_LOADING);
            EXPECT_EQ(game.courseNumber, 10);
            EXPECT_EQ(game.progress.gpRound, GP_ENDING_RUN);
        } else {
            EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
            EXPECT_EQ(game.progress.gpRound, 0);
        }
        EXPECT_EQ(textAtOr(550, 500), c.prompt) << "the last frame still shows the overall result";
        EXPECT_EQ(textAtOr(300, 150), std::to_string(c.playerPoints));
    }
}

// The ending run is reached from frame 402 on, although the prompt shows only from 461.
TEST_F(Result, AnOverallWinStartsTheEndingRunFromFrame402) {
    ASSERT_NO_FATAL_FAILURE(winTheSeriesToFrame400());
    EXPECT_EQ(game.progress.gpWins, 1);
    frame();  // 401
    EXPECT_EQ(tap(VK_RETURN), se(SE_SWITCH));  // 402
    EXPECT_EQ(game.sceneCode, SCENE_LOADING);
    EXPECT_EQ(game.courseNumber, 10);
    EXPECT_EQ(game.progress.gpRound, GP_ENDING_RUN);
    EXPECT_EQ(game.progress.gpWins, 1);
}

// A second overall win books the prize again and leaves gpWins at 1.
TEST_F(Result, GpWinsStaysOne) {
    game.progress.gpWins = 1;
    ASSERT_NO_FATAL_FAILURE(winTheSeriesToFrame400());
    EXPECT_EQ(game.progress.gpWins, 1);
}

// A state value the screen does not know (only a stray value left in the shared field) starts
// the screen from the finishing order.
TEST_F(Result, UnknownStateStartsFromTheFinishingOrder) {
    setPlaces(IN_CAR_ORDER);
    game.menuSubCursor = 77;
    frame();
    EXPECT_EQ(game.menuSubCursor, 0);
    EXPECT_EQ(pointsText(0), "0 + 7");
}

}  // namespace
