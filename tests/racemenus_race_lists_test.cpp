// The class race lists, the loading picture and the free run's course list: which races the
// grades open, what a race shows (best place, prizes, lap record), and the hand-over to the race
// from every list that shows one course at a time (time attack too).
#include "data/codes.h"
#include "racemenus_fixture.h"

using namespace racemenutest;

namespace {

class RaceLists : public RaceMenus {};

// The course's title picture at (400, 70) and its small picture at (188, 90), as the lists and
// the loading picture place them.
void expectCoursePictures(int course) {
    const E3DDrawnSprite* title = DrawnFrame::lastSpriteNamed("c" + std::to_string(course) + "l.png");
    const E3DDrawnSprite* picture = DrawnFrame::lastSpriteNamed("c" + std::to_string(course) + ".png");
    ASSERT_NE(title, nullptr) << course;
    ASSERT_NE(picture, nullptr) << course;
    EXPECT_FLOAT_EQ(title->x, 400);
    EXPECT_FLOAT_EQ(title->y, 70);
    EXPECT_FLOAT_EQ(picture->x, 188);
    EXPECT_FLOAT_EQ(picture->y, 90);
}

int sceneOf(int raceMode) {
    return raceMode == MODE_CLASS_C ? SCENE_CLASS_C : (raceMode == MODE_CLASS_B ? SCENE_CLASS_B : SCENE_CLASS_A);
}

TEST_F(RaceLists, RightStopsAtTheLastRaceTheGradeOpens) {
    struct Case {
        int raceMode, grade, last, lastCourse;
    };
    const Case cases[] = {
        {MODE_CLASS_C, 0, 1, 1}, {MODE_CLASS_C, 1, 4, 11}, {MODE_CLASS_C, 2, 4, 11}, {MODE_CLASS_C, 3, 4, 11},
        {MODE_CLASS_B, 0, 3, 6}, {MODE_CLASS_B, 1, 6, 13}, {MODE_CLASS_B, 3, 6, 13}, {MODE_CLASS_A, 0, 3, 6},
        {MODE_CLASS_A, 1, 6, 14}, {MODE_CLASS_A, 2, 6, 14}, {MODE_CLASS_A, 3, 7, 8}, {MODE_CLASS_A, 4, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("class " + std::to_string(c.raceMode) + " grade " + std::to_string(c.grade));
        game.progress.classCGrade = game.progress.classBGrade = game.progress.classAGrade = c.grade;
        enter(sceneOf(c.raceMode), 1);
        for (int i = 0; i < 10; ++i) tap(VK_RIGHT);
        EXPECT_EQ(game.menuCursor, c.last);
        EXPECT_EQ(game.courseNumber, c.lastCourse);
        EXPECT_EQ(classRaceLimit(c.raceMode, c.grade), c.last);
        EXPECT_EQ(tap(VK_RIGHT), 0);
        for (int i = 0; i < 10; ++i) tap(VK_LEFT);
        EXPECT_EQ(game.menuCursor, 1);
        EXPECT_EQ(tap(VK_LEFT), 0);
    }
}

// Every position gives its course, one cursor sound per step.
TEST_F(RaceLists, CoursesFollowThePositions) {
    const std::vector<int> courses[3] = {{1, 3, 5, 11}, {2, 4, 6, 12, 9, 13}, {2, 4, 6, 10, 12, 14, 8}};
    game.progress.classCGrade = 3;
    game.progress.classBGrade = 3;
    game.progress.classAGrade = 4;
    for (int mode = MODE_CLASS_C; mode <= MODE_CLASS_A; ++mode) {
        SCOPED_TRACE(mode);
        enter(sceneOf(mode), 1);
        frame();
        EXPECT_EQ(game.courseNumber, courses[mode][0]);
        for (size_t p = 1; p < courses[mode].size(); ++p) {
            EXPECT_EQ(tap(VK_RIGHT), se(SE_CURSOR_ALT));
            EXPECT_EQ(game.courseNumber, courses[mode][p]) << p + 1;
            EXPECT_NE(lastSpriteNamed("c" + std::to_string(courses[mode][p]) + "l.png"), nullptr);
        }
    }
}

// A new game offers race 1 of class C only; a third place there opens the other three.
TEST_F(RaceLists, ThirdPlaceInTheFirstRaceOpensClassC) {
    computeClassGrades();
    enter(SCENE_CLASS_C, 1);
    tap(VK_RIGHT);
    EXPECT_EQ(game.menuCursor, 1);
    game.progress.classCPlaces[0] = 3;
    computeClassGrades();
    tap(VK_RIGHT);
    EXPECT_EQ(game.menuCursor, 2);
    EXPECT_EQ(game.courseNumber, 3);
}

TEST_F(RaceLists, ShowsBestPlacePrizesAndLapRecord) {
    PlayerProgress& p = game.progress;
    p.classBGrade = 1;
    p.classBPlaces[4] = 2;
    p.lapRecordMin[9][1] = 1;
    p.lapRecordSec[9][1] = 5.5f;
    p.lapRecordMin[9][0] = 0;  // another class's record on the same course is not shown
    p.lapRecordSec[9][0] = 50.0f;
    enter(SCENE_CLASS_B, 5);
    frame();
    struct Shown {
        const char8_t* text;
        float x, y;
    };
    const Shown shown[] = {{u8"2位", 50, 405},  {u8"1st", 640, 385}, {u8"900", 690, 385}, {u8"2nd", 640, 405},
                           {u8"600", 690, 405}, {u8"3rd", 640, 425}, {u8"400", 690, 425}, {u8"1.5.500", 40, 467}};
    for (const Shown& s : shown) {
        const E3DDrawnText* t = text(u8s(s.text));
        ASSERT_NE(t, nullptr) << u8s(s.text);
        EXPECT_FLOAT_EQ(t->x, s.x) << u8s(s.text);
        EXPECT_FLOAT_EQ(t->y, s.y) << u8s(s.text);
        EXPECT_EQ(t->font, game.fonts.fontMenu);
    }
    ASSERT_NO_FATAL_FAILURE(expectCoursePictures(9));

    // A race never finished shows "未完走" and the empty record.
    tap(VK_LEFT);
    EXPECT_NE(text(u8s(u8"未完走")), nullptr);
    EXPECT_NE(text("99.59.999"), nullptr);
    EXPECT_NE(text("800"), nullptr);
}

// Every list that shows one course at a time starts its own kind of race on Return, whatever
// raceMode came before, and goes back on Backspace; both start the next scene at frame 0 with the
// cursor on 1.
TEST_F(RaceLists, EnterStartsTheRaceAndBackspaceReturns) {
    struct Case {
        const char* what;
        int scene, cursor, gradeC, gradeA;
        int raceMode, course, backScene, subCursor;
    };
    const Case cases[] = {
        {"class C", SCENE_CLASS_C, 1, 0, 0, MODE_CLASS_C, 1, SCENE_CLASS_SELECT, 0},
        {"class B", SCENE_CLASS_B, 3, 0, 0, MODE_CLASS_B, 6, SCENE_CLASS_SELECT, 0},
        {"class A", SCENE_CLASS_A, 7, 0, 3, MODE_CLASS_A, 8, SCENE_CLASS_SELECT, 0},
        {"time attack", SCENE_TIME_ATTACK, 4, 1, 0, MODE_TIME_ATTACK, 11, SCENE_CLASS_SELECT, 0},
        // The free run also puts the second cursor back on 1.
        {"free run", SCENE_FREE_RUN_COURSES, 5, 0, 0, MODE_FREE_RUN, 13, SCENE_FREE_RUN_CARS, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.progress.classCGrade = c.gradeC;
        game.progress.classAGrade = c.gradeA;
        game.raceMode = 7;
        game.menuSubCursor = 0;
        enter(c.scene, c.cursor);
        EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
        EXPECT_EQ(game.sceneCode, SCENE_LOADING);
        EXPECT_EQ(game.raceMode, c.raceMode);
        EXPECT_EQ(game.courseNumber, c.course);
        EXPECT_EQ(game.menuCursor, 1);
        EXPECT_EQ(game.menuSubCursor, c.subCursor);
        EXPECT_EQ(game.sceneFrames, 0);

        enter(c.scene, c.cursor);
        EXPECT_EQ(tap(VK_BACK), se(SE_BACK));
        EXPECT_EQ(game.sceneCode, c.backScene);
        EXPECT_EQ(game.menuCursor, 1);
        EXPECT_EQ(game.sceneFrames, 0);
    }
}

// A cursor beyond what the grade opens (left by another scene) is brought back into the list.
TEST_F(RaceLists, StrayCursorIsHeldWithinTheOpenRaces) {
    for (int stray : {0, 5, 99, -2}) {
        enter(SCENE_CLASS_C, stray);
        frame();
        EXPECT_EQ(game.menuCursor, 1) << stray;
        EXPECT_EQ(game.courseNumber, 1) << stray;
    }
}

TEST_F(RaceLists, LoadingPictureShowsTheCourseForOneFrame) {
    game.sceneCode = SCENE_LOADING;
    game.courseNumber = 11;
    game.sceneFrames = 7;
    frame();
    EXPECT_EQ(game.sceneCode, SCENE_RACE_SET_UP);
    EXPECT_EQ(game.sceneFrames, 0);
    ASSERT_NO_FATAL_FAILURE(expectCoursePictures(11));
    EXPECT_EQ(text("NOW LOADING."), nullptr);
}

TEST_F(RaceLists, LoadingPictureBeforeTheEndingRunSaysNowLoading) {
    game.progress.gpRound = GP_ENDING_RUN;
    game.sceneCode = SCENE_LOADING;
    game.courseNumber = 10;
    frame();
    EXPECT_EQ(game.sceneCode, SCENE_RACE_SET_UP);
    const E3DDrawnText* t = text("NOW LOADING.");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->font, game.fonts.fontSmall);
    EXPECT_FLOAT_EQ(t->x, 350);
    EXPECT_FLOAT_EQ(t->y, 250);
    EXPECT_EQ(t->colour.r, 255);
    EXPECT_EQ(lastSpriteNamed("c10l.png"), nullptr);
}

// A course number outside 1..14 draws no course picture and overruns nothing.
TEST_F(RaceLists, LoadingPictureOfAnUnknownCourseIsPlain) {
    for (int course : {0, 15, -1, 1000}) {
        game.sceneCode = SCENE_LOADING;
        game.courseNumber = course;
        frame();
        EXPECT_EQ(game.sceneCode, SCENE_RACE_SET_UP);
        for (const E3DDrawnSprite& s : E3DLastFrame().sprites) {
            // Only the file name counts: the build folder's own path may hold anything.
            const std::string name = s.picture.substr(s.picture.rfind('/') + 1);
            const bool coursePicture = name.size() > 1 && name[0] == 'c' && name[1] >= '0' && name[1] <= '9';
            EXPECT_FALSE(coursePicture) << s.picture;
        }
    }
}

TEST_F(RaceLists, FreeRunOffersFiveCourses) {
    const int courses[5] = {1, 3, 8, 9, 13};
    game.carRank = 2;
    game.progress.lapRecordMin[8][2] = 1;
    game.progress.lapRecordSec[8][2] = 23.25f;
    enter(SCENE_FREE_RUN_COURSES, 1);
    frame();
    EXPECT_EQ(game.courseNumber, 1);
    for (int p = 2; p <= 5; ++p) {
        EXPECT_EQ(tap(VK_RIGHT), se(SE_CURSOR_ALT));
        EXPECT_EQ(game.courseNumber, courses[p - 1]);
        if (p == 3) {
            // The record of the course in the column of the car's rank.
            const E3DDrawnText* record = text("1.23.250");
            ASSERT_NE(record, nullptr);
        }
    }
    EXPECT_EQ(tap(VK_RIGHT), 0);
    EXPECT_EQ(game.menuCursor, 5);
}

TEST_F(RaceLists, FreeRunRestartsTheMusicWheneverItStops) {
    enter(SCENE_FREE_RUN_COURSES, 1);
    frame();
    EXPECT_TRUE(bgmPlaying());
    E3DStopSound(game.assets.bgm);
    frame();
    EXPECT_TRUE(bgmPlaying());
}

}  // namespace
