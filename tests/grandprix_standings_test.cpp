// The Grand Prix standings screen: the next race of the calendar, the names, the plain sort of the
// standings, the rain chance and its colours, and the held keys.
#include "data/codes.h"
#include "grandprix_fixture.h"

using namespace gptest;

namespace {

class Standings : public GrandPrixScreens {
protected:
    void SetUp() override {
        GrandPrixScreens::SetUp();
        game.sceneCode = SCENE_GRAND_PRIX;
        game.sceneFrames = 0;
    }
};

TEST_F(Standings, FirstRaceShowsTheCalendarAndPrizesButNoTable) {
    game.progress.lapRecordMin[8][2] = 1;
    game.progress.lapRecordSec[8][2] = 5.25f;
    game.progress.lapRecordMin[8][3] = 0;  // the Grand Prix column is not the one shown
    frame();
    EXPECT_EQ(game.courseNumber, 8);
    EXPECT_EQ(game.lapCount, 5);
    EXPECT_EQ(game.carCount, 12);
    const std::vector<std::string> pictures = pictureOrder();
    const std::vector<std::string> expected = {"back.png", "cir1.png", "cir2.png", "edge.png", "menu_title10.png",
                                               "cinfo1.png", "cinfo2.png", "c8l.png", "c8.png"};
    EXPECT_EQ(pictures, expected);
    ASSERT_EQ(spritesNamed("c8l.png").size(), 1u);
    EXPECT_EQ(spritesNamed("c8l.png")[0].x, 400);
    EXPECT_EQ(spritesNamed("c8.png")[0].x, 188);
    EXPECT_EQ(spritesNamed("cinfo2.png")[0].x, 288);
    struct Expected {
        float x, y;
        std::string text;
    };
    const Expected texts[] = {
        {50, 405, "---"},
        {620, 385, "1st"}, {690, 385, "1100"}, {620, 405, "2nd"}, {690, 405, "800"}, {620, 425, "3rd"}, {690, 425, "600"},
        {620, 465, u8s(u8"総合優勝")}, {690, 465, "10000"}, {620, 485, u8s(u8"総合2位")}, {690, 485, "7000"},
        {620, 505, u8s(u8"総合3位")}, {690, 505, "4000"},
        {40, 467, "1.5.250"},
        {640, 180, u8s(u8"しゅうかいすう：5")},
        {640, 150, u8s(u8"第1戦　(全8戦)")},
    };
    for (const Expected& e : texts) EXPECT_EQ(textAtOr(e.x, e.y), e.text) << e.x << "," << e.y;
    EXPECT_EQ(textAt(30, 70), nullptr) << "no standings before the first race";
    EXPECT_EQ(text("NAME"), nullptr);
    // The race lines at the right edge and the championship labels before their figures are in
    // the narrow face, everything else in fontMenu.
    for (const E3DDrawnText& t : E3DLastFrame().texts) {
        const bool narrow = t.x == 640 || (t.x == 620 && t.y >= 465);
        EXPECT_EQ(t.font, narrow ? game.fonts.fontNarrow : game.fonts.fontMenu) << t.text;
    }
}

// Every round of the calendar: its course picture, laps and race number.
TEST_F(Standings, CalendarByRound) {
    const int courses[8] = {8, 6, 10, 12, 14, 2, 4, 7};
    const int laps[8] = {5, 5, 5, 3, 5, 5, 5, 15};
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        game.progress.gpRound = round;
        game.sceneFrames = 0;
        frame();
        EXPECT_EQ(game.courseNumber, courses[round]);
        EXPECT_EQ(game.lapCount, laps[round]);
        EXPECT_EQ(spritesNamed("c" + std::to_string(courses[round]) + "l.png").size(), 1u);
        EXPECT_EQ(textAtOr(640, 180), u8s(u8"しゅうかいすう：") + std::to_string(laps[round]));
        EXPECT_EQ(textAtOr(640, 150), u8s(u8"第") + std::to_string(round + 1) + u8s(u8"戦　(全8戦)"));
    }
}

TEST_F(Standings, NamesFollowGpWinsAndThePlayersNameIsPlainText) {
    std::strcpy(game.playerName, "100% Gas");
    game.progress.gpRound = 1;
    for (int wins : {0, 1}) {
        SCOPED_TRACE(wins);
        game.progress.gpWins = wins;
        game.sceneFrames = 0;
        frame();
        EXPECT_STREQ(gpDriverNames[9], wins ? "クロヌリ" : "ニュル");
        EXPECT_STREQ(gpDriverNames[0], "ヨンマルガルフ");
        EXPECT_STREQ(gpDriverNames[10], "はたらくくるま");
        EXPECT_STREQ(gpDriverNames[11], "100% Gas");
        EXPECT_NE(text("100% Gas"), nullptr);
        EXPECT_NE(text(wins ? u8s(u8"クロヌリ") : u8s(u8"ニュル")), nullptr);
    }
}

// All points equal: the car order with the player last; the table starts with race 2 and the
// player's row is yellow.
TEST_F(Standings, EqualPointsKeepTheCarOrderWithThePlayerLast) {
    game.progress.gpRound = 1;
    setPoints({});
    frame();
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(textAtOr(30, 70), "P");
    EXPECT_EQ(textAtOr(100, 70), "NAME");
    EXPECT_EQ(textAtOr(220, 70), "POINT");
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const float y = 100.0f + 20.0f * float(i);
        const E3DDrawnText* pos = textAt(32, y);
        const E3DDrawnText* name = textAt(105, y);
        const E3DDrawnText* points = textAt(225, y);
        ASSERT_TRUE(pos && name && points);
        EXPECT_EQ(pos->text, std::to_string(i + 1));
        EXPECT_EQ(points->text, "0");
        // A name wider than the 116 pixels before the points column (seven full-width characters
        // in fontLabel) is drawn in the narrow face.
        const bool wide = name->text == u8s(u8"ヨンマルガルフ") || name->text == u8s(u8"はたらくくるま");
        EXPECT_EQ(name->font, wide ? game.fonts.fontNarrow : game.fonts.fontLabel) << name->text;
        const E3DColor4UC want = i == 11 ? YELLOW : WHITE;
        EXPECT_TRUE(sameColour(pos->colour, want) && sameColour(name->colour, want) && sameColour(points->colour, want));
    }
    EXPECT_EQ(textAtOr(105, 320), "Driver");
}

// The player's row is the Grand Prix's own player car 11, whatever race was set up last: 0 after
// a restart or a time attack, the entrant count - 1 after an extra race.
TEST_F(Standings, PlayersRowIsCarElevenWhateverRaceCameBefore) {
    game.progress.gpRound = 2;
    setPoints({9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
    for (int lastPlayerCar : {0, 5, 11, -1, 99}) {
        SCOPED_TRACE(lastPlayerCar);
        game.playerCar = lastPlayerCar;
        game.sceneFrames = 0;
        frame();
        for (int i = 0; i < 12; ++i) {
            const E3DDrawnText* name = textAt(105, 100.0f + 20.0f * float(i));
            ASSERT_NE(name, nullptr) << i;
            const bool player = name->text == "Driver";
            EXPECT_TRUE(sameColour(name->colour, player ? YELLOW : WHITE)) << name->text;
        }
    }
}

// The standings screen sorts by points alone; buildGpOrder puts the player first among equals.
TEST_F(Standings, PlainSortAgainstThePlayerRuleOfBuildGpOrder) {
    game.progress.gpRound = 3;
    setPoints({2, 0, 5, 12, 0, 7, 0, 3, 0, 0, 0, 12});
    frame();
    const std::vector<int> plain = order();
    EXPECT_EQ(plain, (std::vector<int>{3, 11, 5, 2, 7, 0, 6, 4, 8, 9, 10, 1}));
    EXPECT_EQ(textAtOr(105, 100), u8s(u8"プリンス"));
    EXPECT_EQ(textAtOr(105, 120), "Driver");
    EXPECT_TRUE(sameColour(textAt(105, 120)->colour, YELLOW));
    buildGpOrder();
    EXPECT_EQ(order()[0], 11);
    EXPECT_EQ(order()[1], 3);
    // The standings are sorted on the first frame only.
    game.progress.gpPoints[10] = 50;
    frame();
    EXPECT_EQ(order()[0], 11);
}

TEST_F(Standings, RainChanceAndItsColours) {
    struct Case {
        int round, roll, shown;
        E3DColor4UC colour;
    };
    const Case cases[] = {
        {0, 50, 50, WHITE},
        {0, 51, 51, {255, 250, 170, 0}},
        {1, 70, 70, {255, 250, 170, 0}},
        {3, 71, 71, {255, 250, 80, 80}},
        {4, 99, 99, {255, 250, 80, 80}},
        {2, 85, 0, WHITE},  // course 10 never rains
        {7, 0, 0, WHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.round) + "/" + std::to_string(c.roll));
        game.progress.gpRound = c.round;
        game.progress.gpRainRoll = c.roll;
        game.sceneFrames = 0;
        frame();
        EXPECT_EQ(game.progress.gpRainRoll, c.shown) << "the value shown is the value stored";
        const E3DDrawnText* t = textAt(640, 210);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, u8s(u8"こうすいかくりつ：") + std::to_string(c.shown) + u8s(u8"％"));
        EXPECT_TRUE(sameColour(t->colour, c.colour));
    }
}

// Enter and Backspace act while held, from frame 21: a key held from the class select starts the
// race or goes back at once.
TEST_F(Standings, HeldKeysActFromFrame21) {
    struct Case {
        int key, scene, sound;
    };
    for (const Case& c : {Case{VK_RETURN, SCENE_LOADING, se(SE_SWITCH)}, Case{VK_BACK, SCENE_CLASS_SELECT, 0}}) {
        SCOPED_TRACE(c.key);
        game.sceneCode = SCENE_GRAND_PRIX;
        game.sceneFrames = 0;
        game.menuCursor = 5;
        game.raceMode = MODE_GRAND_PRIX;
        game.progress.gpRound = 4;
        E3DFeedKey(c.key, 1);
        for (int i = 1; i <= 20; ++i) ASSERT_EQ(frame(), 0) << i;
        EXPECT_EQ(game.sceneCode, SCENE_GRAND_PRIX);
        EXPECT_EQ(frame(), c.sound);
        EXPECT_EQ(game.sceneCode, c.scene);
        EXPECT_EQ(game.sceneFrames, 0);
        EXPECT_EQ(game.menuCursor, 1);
        EXPECT_EQ(game.courseNumber, 14);
        EXPECT_EQ(game.raceMode, MODE_GRAND_PRIX);
        EXPECT_EQ(game.progress.gpRound, 4) << "leaving keeps the series where it is";
        E3DFeedKey(c.key, 0);
        E3DResetKeys();
    }
}

// A damaged save can hold any round: the screen then shows the first race instead of reading
// outside the calendar.
TEST_F(Standings, RoundOutsideTheCalendarStartsAtTheFirstRace) {
    for (int round : {8, 100, -1, 1 << 30}) {
        SCOPED_TRACE(round);
        game.progress.gpRound = round;
        game.sceneFrames = 0;
        frame();
        EXPECT_EQ(game.progress.gpRound, 0);
        EXPECT_EQ(game.courseNumber, 8);
    }
}

}  // namespace
