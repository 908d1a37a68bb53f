// Time attack: the positions progress opens, the course of each position, the record shown for
// the car's rank, the ghost line and its key (the hand-over to the race is checked with the other
// lists).
#include <filesystem>

#include "data/codes.h"
#include "data/ghost_file.h"
#include "data/ghost_setting.h"
#include "racemenus_fixture.h"

using namespace racemenutest;

namespace {

class TimeAttack : public RaceMenus {};

TEST_F(TimeAttack, ProgressOpensThePositions) {
    struct Case {
        int gradeC, gradeB, gradeA, gpWins, last;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1},   // a new game: course 1 only
        {1, 0, 0, 0, 4},  {3, 0, 0, 0, 4},  {1, 1, 0, 0, 7},  {0, 1, 0, 0, 7},   {2, 2, 0, 0, 10},
        {3, 3, 0, 0, 10}, {3, 3, 1, 0, 12}, {3, 3, 3, 0, 12}, {3, 0, 2, 0, 12},  {3, 3, 4, 0, 13},
        {0, 0, 0, 1, 14},  // the first Grand Prix win opens all fourteen, whatever the grades
        {3, 3, 4, 1, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gradeC << c.gradeB << c.gradeA << c.gpWins);
        game.progress.classCGrade = c.gradeC;
        game.progress.classBGrade = c.gradeB;
        game.progress.classAGrade = c.gradeA;
        game.progress.gpWins = c.gpWins;
        EXPECT_EQ(timeAttackLastPosition(), c.last);
        enter(SCENE_TIME_ATTACK, 1);
        for (int i = 0; i < 15; ++i) tap(VK_RIGHT);
        EXPECT_EQ(game.menuCursor, c.last);
        EXPECT_EQ(tap(VK_RIGHT), 0);
    }
}

TEST_F(TimeAttack, PositionsMapToTheirCourses) {
    const int courses[14] = {1, 3, 5, 11, 2, 4, 6, 12, 9, 13, 10, 14, 8, 7};
    game.progress.gpWins = 1;
    enter(SCENE_TIME_ATTACK, 1);
    frame();
    EXPECT_EQ(game.courseNumber, 1);
    for (int p = 2; p <= 14; ++p) {
        EXPECT_EQ(tap(VK_RIGHT), se(SE_CURSOR_ALT));
        EXPECT_EQ(game.courseNumber, courses[p - 1]) << p;
    }
    for (int p = 13; p >= 1; --p) {
        EXPECT_EQ(tap(VK_LEFT), se(SE_CURSOR_ALT));
        EXPECT_EQ(game.courseNumber, courses[p - 1]) << p;
    }
    EXPECT_EQ(tap(VK_LEFT), 0);
}

// The record shown is the one of the car's current rank: a car that moves from rank C to rank B
// shows the "(B)" record of the same course.
TEST_F(TimeAttack, RecordFollowsTheCarsRank) {
    const char* expected[5] = {"1.10.125 (C)", "1.9.500 (B)", "1.8.000 (A)", "0.59.750 (S)", "99.59.999 (Z)"};
    PlayerProgress& p = game.progress;
    const float seconds[4] = {10.125f, 9.5f, 8.0f, 59.75f};
    for (int r = 0; r < 4; ++r) {
        p.taRecordMin[1][r] = r == 3 ? 0 : 1;
        p.taRecordSec[1][r] = seconds[r];
    }
    p.lapRecordMin[1][0] = 0;  // the class records are another table
    for (int rank = 0; rank < 5; ++rank) {
        SCOPED_TRACE(rank);
        game.carRank = rank;
        enter(SCENE_TIME_ATTACK, 1);
        frame();
        const E3DDrawnText* t = text(expected[rank]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->font, game.fonts.fontMenu);
        EXPECT_FLOAT_EQ(t->x, 40);
        EXPECT_FLOAT_EQ(t->y, 467);
        EXPECT_EQ(t->colour.g, 255);
        for (int other = 0; other < 5; ++other) {
            if (other != rank) {
                EXPECT_EQ(text(expected[other]), nullptr) << other;
            }
        }
    }
}

// A cursor beyond the open positions (the grades fell after a new game) comes back in range.
TEST_F(TimeAttack, CursorBeyondTheOpenPositionsIsHeld) {
    enter(SCENE_TIME_ATTACK, 9);
    frame();
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_EQ(game.courseNumber, 1);
    EXPECT_NE(lastSpriteNamed("menu_title7.png"), nullptr);
}

// Under the record: the kept ghost lap of the course and rank (or why its file cannot be used),
// and G, named in the help line, turning ghosts off and on, the choice kept in ghost.ini.
TEST_F(TimeAttack, GhostLineAndItsKey) {
    game.carRank = 0;
    game.ghostHidden = 0;
    enter(SCENE_TIME_ATTACK, 1);
    frame();
    const E3DDrawnText* line = text("GHOST -");
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->x, 40);
    EXPECT_FLOAT_EQ(line->y, 497);
    const E3DDrawnText* help = text(menutest::u8s(u8"Gキー: ゴーストを表示しない"));
    ASSERT_NE(help, nullptr);
    EXPECT_FLOAT_EQ(help->y, 560);
    EXPECT_NE(lastSpriteNamed("menu_title7.png"), nullptr);  // the list itself as it was

    const std::string setting = dir + "/config/zk/" + GHOST_SETTING_NAME;
    EXPECT_EQ(tap(VK_G), se(SE_SWITCH));
    EXPECT_EQ(game.ghostHidden, 1);
    EXPECT_EQ(readFile(setting), "off\n");
    frame();
    EXPECT_NE(text("GHOST (OFF)"), nullptr);
    EXPECT_NE(text(menutest::u8s(u8"Gキー: ゴーストを表示する")), nullptr);
    game.ghostHidden = 0;
    EXPECT_EQ(readGhostSetting(), 1);  // as the next start reads it
    EXPECT_EQ(tap(VK_G), se(SE_SWITCH));
    EXPECT_EQ(readFile(setting), "on\n");
    EXPECT_EQ(game.courseNumber, 1);  // G moves nothing else
    EXPECT_EQ(game.sceneCode, SCENE_TIME_ATTACK);

    // A kept lap of course 1 with rank C shows its time; damaged, the reason with its name.
    GhostLap lap;
    lap.course = 1;
    lap.body = 3;
    lap.dataIdentity = ghostDataIdentity(1, 3);
    lap.frames.resize(3 + 60 * 62 + 30);
    lap.lapStartFrame = 2;
    lap.lapTime = double(lap.frames.size() - 3) / 60.0;  // 62.5 s
    lap.sectorTimes[0] = 20.0;
    lap.sectorTimes[1] = 40.0;
    char path[700];
    ASSERT_EQ(ghostFilePath(path, sizeof path, 1, 0, 1), 0);
    ASSERT_EQ(writeGhostFile(path, lap), 1);
    frame();
    EXPECT_NE(text("GHOST 1.2.500"), nullptr);
    ASSERT_TRUE(writeFile(path, std::string("ZKG1\x01\0\0\0", 8) + "abc"));
    frame();
    EXPECT_NE(text("GHOST -"), nullptr);
    const E3DDrawnText* why = nullptr;
    for (const E3DDrawnText& t : E3DLastFrame().texts)
        if (t.text.find("c01_c.zkg") != std::string::npos) why = &t;
    ASSERT_NE(why, nullptr);
    EXPECT_NE(why->text.find("cut short"), std::string::npos) << why->text;
    EXPECT_EQ(why->text.find(dir), std::string::npos) << "the whole path: " << why->text;
    EXPECT_NE(why->text.find("ghosts/c01_c.zkg"), std::string::npos) << why->text;
    EXPECT_FLOAT_EQ(why->y, 520);
}

}  // namespace
