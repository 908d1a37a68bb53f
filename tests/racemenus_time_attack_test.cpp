// Time attack: the positions progress opens, the course of each position, the record shown for
// the car's rank (the hand-over to the race is checked with the other lists).
#include "data/codes.h"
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

}  // namespace
