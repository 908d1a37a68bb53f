// The class select: entry conditions and refusals, the notice window and how it takes Enter and
// the pad, the scrolling column with its highlight, the help lines and the way back.
#include "data/codes.h"
#include "racemenus_fixture.h"

using namespace racemenutest;

namespace {

// One readable definition is on disk and counted, so the extra races item can be entered. Tests
// that need it refused change the count or remove the file.
class ClassSelect : public RaceMenus {
protected:
    void SetUp() override {
        RaceMenus::SetUp();
        game.extraRaceCount = 1;
        writeDefinition(0, definitionText(Definition{}));
    }
};

// Each row sets the car's rank and the three grades, presses Enter on one item and checks the
// scene, mode, notice, sound and cursor that result. Class C takes rank 0 but not 1, class B rank
// 1 but not 2, and class A even rank 4. Class B opens at class C grade 2, class A at class B grade
// 2, and the Grand Prix at class A grade 4.
TEST_F(ClassSelect, EnterOnEachItemFollowsItsCondition) {
    struct Case {
        const char* what;
        int item, rank, gradeC, gradeB, gradeA, extraCount;
        int scene, raceMode, notice, sound, cursor;
    };
    // No race mode has this value, so finding it afterwards proves that a refusal did not write
    // raceMode.
    const int SAME = -99;  // raceMode left as it was
    // Where both grade and rank are wrong, the grade notice wins: class B with grade 1 and rank 2
    // shows notice 2, not 1. The extra races expect cursor 0 because their list counts from 0,
    // while the other rows expect 1.
    const Case cases[] = {
        {"class C, rank C", 1, 0, 0, 0, 0, 1, SCENE_CLASS_C, 0, 0, se(SE_DECIDE), 1},
        {"class C, rank B", 1, 1, 3, 3, 4, 1, SCENE_CLASS_SELECT, SAME, 1, se(SE_REFUSED), 1},
        {"class B, rank B", 2, 1, 2, 0, 0, 1, SCENE_CLASS_B, 1, 0, se(SE_DECIDE), 1},
        {"class B, rank A", 2, 2, 3, 0, 0, 1, SCENE_CLASS_SELECT, SAME, 1, se(SE_REFUSED), 1},
        {"class B, grade low", 2, 0, 1, 0, 0, 1, SCENE_CLASS_SELECT, SAME, 2, se(SE_REFUSED), 1},
        {"class B, grade low and rank A", 2, 2, 1, 0, 0, 1, SCENE_CLASS_SELECT, SAME, 2, se(SE_REFUSED), 1},
        {"class A, rank Z", 3, 4, 0, 2, 0, 1, SCENE_CLASS_A, 2, 0, se(SE_DECIDE), 1},
        {"class A, grade low", 3, 0, 3, 1, 0, 1, SCENE_CLASS_SELECT, SAME, 3, se(SE_REFUSED), 1},
        {"Grand Prix", 4, 3, 0, 0, 4, 1, SCENE_GRAND_PRIX, 3, 0, se(SE_DECIDE), 1},
        {"Grand Prix, grade 3", 4, 0, 3, 3, 3, 1, SCENE_CLASS_SELECT, SAME, 4, se(SE_REFUSED), 1},
        {"time attack", 5, 4, 0, 0, 0, 1, SCENE_TIME_ATTACK, 10, 0, se(SE_DECIDE), 1},
        {"extra races", 6, 0, 0, 0, 0, 1, SCENE_EXTRA_RACES, 11, 0, se(SE_DECIDE), 0},
        {"no extra races", 6, 0, 0, 0, 0, 0, SCENE_CLASS_SELECT, SAME, 0, se(SE_REFUSED), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.carRank = c.rank;
        game.progress.classCGrade = c.gradeC;
        game.progress.classBGrade = c.gradeB;
        game.progress.classAGrade = c.gradeA;
        game.extraRaceCount = c.extraCount;
        game.raceMode = SAME;
        game.classSelectNotice = 0;
        // Any value but 0 would do: it makes the reset to 0 on entering a new scene visible.
        game.menuStamp = 40;
        enter(SCENE_CLASS_SELECT, c.item);
        EXPECT_EQ(tap(VK_RETURN), c.sound);
        EXPECT_EQ(game.sceneCode, c.scene);
        EXPECT_EQ(game.raceMode, c.raceMode);
        EXPECT_EQ(game.classSelectNotice, c.notice);
        EXPECT_EQ(game.menuCursor, c.cursor);
        if (c.scene != SCENE_CLASS_SELECT) {
            EXPECT_EQ(game.sceneFrames, 0);
            // The extra race list uses menuStamp for the race it has read, so the plain reset to 0
            // is not asked of it.
            if (c.scene != SCENE_EXTRA_RACES) {
                EXPECT_EQ(game.menuStamp, 0);
            }
        }
    }
}

// Choosing the extra races reads the first definition before the list shows.
TEST_F(ClassSelect, ExtraRacesReadTheFirstDefinition) {
    // The name and course differ from the definition written in SetUp, so the values found later
    // must come from this file.
    Definition d;
    d.name = "最初のレース";
    d.course = 12;
    writeDefinition(0, definitionText(d));
    enter(SCENE_CLASS_SELECT, 6);
    tap(VK_RETURN);
    ASSERT_EQ(game.sceneCode, SCENE_EXTRA_RACES);
    EXPECT_STREQ(extraRace.extraName, "最初のレース");
    EXPECT_EQ(extraRace.extraCourse, 12);
}

TEST_F(ClassSelect, MissingFirstDefinitionIsReportedAndTheSelectStays) {
    // The count stays at 1, so the item's own condition is met and it is the reading of the file
    // that fails.
    std::filesystem::remove(media + "race/exrace0.rdf");
    // Messages are numbered from 0, so the count before the key press is also the index of the
    // next message.
    const int before = platformMessageCount();
    enter(SCENE_CLASS_SELECT, 6);
    EXPECT_EQ(tap(VK_RETURN), se(SE_REFUSED));
    EXPECT_EQ(game.sceneCode, SCENE_CLASS_SELECT);
    ASSERT_EQ(platformMessageCount(), before + 1);
    EXPECT_EQ(std::string(platformMessageText(before)),
              u8s(u8"追加レースファイルを開けませんでした。\n") + media + "race/exrace0.rdf");
}

TEST_F(ClassSelect, NoticesShowTheirLinesInTheWindowUntilEnter) {
    struct Case {
        int item;
        const char8_t* first;
        const char8_t* second;
    };
    const Case cases[] = {
        {1, u8"装備しているパーツのランクが高すぎます！", nullptr},
        {2, u8"クラスBに参加するためには", u8"クラスCをすべて3位以内入賞しましょう。"},
        {3, u8"クラスAに参加するためには", u8"クラスBをすべて3位以内入賞しましょう。"},
        {4, u8"グランプリに参加するためには", u8"すべてのレースを1位でクリアしましょう。"},
    };
    // Rank 2 is too high for class C, which brings up notice 1. Items 2 to 4 are refused for their
    // grades, so each notice number equals its item.
    game.carRank = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        enter(SCENE_CLASS_SELECT, c.item);
        tap(VK_RETURN);
        ASSERT_EQ(game.classSelectNotice, c.item);
        const E3DDrawnSprite* window = lastSpriteNamed("notice.png");
        ASSERT_NE(window, nullptr);
        EXPECT_FLOAT_EQ(window->x, 200);
        EXPECT_FLOAT_EQ(window->y, 180);
        const E3DDrawnText* first = text(u8s(c.first));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->font, game.fonts.fontMenu);
        EXPECT_FLOAT_EQ(first->x, 210);
        EXPECT_FLOAT_EQ(first->y, 310);
        EXPECT_EQ(first->colour.r, 255);
        EXPECT_EQ(first->colour.b, 255);
        if (c.second) {
            const E3DDrawnText* second = text(u8s(c.second));
            ASSERT_NE(second, nullptr);
            EXPECT_FLOAT_EQ(second->x, 210);
            EXPECT_FLOAT_EQ(second->y, 330);
        }
        // Up and Down do nothing while it shows; Enter only closes it.
        tap(VK_DOWN);
        tap(VK_UP);
        // A refusal puts the cursor on item 1 whichever item was chosen, so 1 is expected for
        // items 2 to 4 as well.
        EXPECT_EQ(game.menuCursor, 1);
        // A result of 0 means no sound: the Enter that closes the window neither confirms the item
        // under it nor plays a refusal.
        EXPECT_EQ(tap(VK_RETURN), 0);
        EXPECT_EQ(game.classSelectNotice, 0);
        EXPECT_EQ(game.sceneCode, SCENE_CLASS_SELECT);
        EXPECT_EQ(lastSpriteNamed("notice.png"), nullptr);
        EXPECT_EQ(text(u8s(c.first)), nullptr);
    }
    // Once closed, Enter confirms again: class C refuses the rank A car once more.
    EXPECT_EQ(tap(VK_RETURN), se(SE_REFUSED));
    // The cursor is still on item 1 and the rank is still 2, so closing the notice has changed
    // nothing that the condition looks at.
    EXPECT_EQ(game.classSelectNotice, 1);
}

TEST_F(ClassSelect, BackspaceLeavesEvenWithANoticeAndClearsIt) {
    game.carRank = 3;
    enter(SCENE_CLASS_SELECT, 1);
    tap(VK_RETURN);
    ASSERT_EQ(game.classSelectNotice, 1);
    // Backspace is not held back by the window as Up and Down are: one press leaves the scene and
    // clears the notice together.
    EXPECT_EQ(tap(VK_BACK), se(SE_BACK));
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_EQ(game.sceneFrames, 0);
    EXPECT_EQ(game.classSelectNotice, 0);  // the pad's cursor buttons work again elsewhere
}

// The pad's cursor buttons are silent while a notice shows; its confirm button still closes it.
TEST_F(ClassSelect, PadCursorButtonsAreSilentWhileANoticeShows) {
    game.joypadCount = 1;
    game.progress.useGamepad = 1;
    // Slot i answers to bit i, so slot 0 has the value 1 and slot 5 the value 32. CONFIRM and
    // DOWN_BUTTON below rely on this layout.
    for (int i = 0; i < PAD_BUTTON_SLOTS; ++i) game.progress.padButtons[i] = 1 << i;
    const int CONFIRM = 1 << 0, DOWN_BUTTON = 1 << 5;
    // Holds the buttons for one frame and releases them for another, so that each call counts as a
    // new press. The sound returned is that of the frame with the buttons down.
    auto padTap = [&](int bits) {
        platformFakePad(1, bits);
        const int s = frame();
        platformFakePad(1, 0);
        frame();
        return s;
    };
    game.carRank = 1;
    enter(SCENE_CLASS_SELECT, 1);
    EXPECT_EQ(padTap(CONFIRM), se(SE_REFUSED));
    ASSERT_EQ(game.classSelectNotice, 1);
    padTap(DOWN_BUTTON);
    EXPECT_EQ(game.menuCursor, 1);
    padTap(CONFIRM);
    EXPECT_EQ(game.classSelectNotice, 0);
    // The same button that was ignored a moment ago now moves the cursor, so it was the notice
    // alone that held it back.
    EXPECT_EQ(padTap(DOWN_BUTTON), se(SE_CURSOR));
    EXPECT_EQ(game.menuCursor, 2);
}

TEST_F(ClassSelect, KeysWaitTwentyFramesAndActOnTheFrameTheyGoDown) {
    game.sceneCode = SCENE_CLASS_SELECT;
    game.menuCursor = 1;
    game.sceneFrames = 0;
    // A key held from the scene before never counts, however long it stays down.
    E3DFeedKey(VK_DOWN, 1);
    // Thirty frames run well past the waiting time with the key still down. The cursor must not
    // move even then, because a press counts on the frame the key goes down.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(frame(), 0) << i;
    EXPECT_EQ(game.menuCursor, 1);
    // The release needs a frame of its own; without it the next tap would look like the same long
    // press.
    E3DFeedKey(VK_DOWN, 0);
    frame();
    // Frame 20 is still too early; frame 21 takes the press.
    game.sceneFrames = 19;
    EXPECT_EQ(tap(VK_DOWN), 0);
    // A tap advances the scene by one frame, so 19 became 20 and the tap that follows falls on
    // frame 21.
    EXPECT_EQ(game.sceneFrames, 20);
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_EQ(tap(VK_DOWN), se(SE_CURSOR));
    EXPECT_EQ(game.menuCursor, 2);
}

TEST_F(ClassSelect, CursorStaysWithinTheSixItems) {
    enter(SCENE_CLASS_SELECT, 1);
    // The column does not wrap: Up on the first item and Down on the last leave the cursor where
    // it is and make no sound.
    EXPECT_EQ(tap(VK_UP), 0);
    EXPECT_EQ(game.menuCursor, 1);
    for (int item = 2; item <= 6; ++item) {
        EXPECT_EQ(tap(VK_DOWN), se(SE_CURSOR));
        EXPECT_EQ(game.menuCursor, item);
    }
    EXPECT_EQ(tap(VK_DOWN), 0);
    EXPECT_EQ(game.menuCursor, 6);
    // A cursor another scene left out of range comes back to the nearest item.
    for (int stray : {0, -4, 7, 100}) {
        enter(SCENE_CLASS_SELECT, stray);
        frame();
        EXPECT_EQ(game.menuCursor, stray < 1 ? 1 : 6) << stray;
    }
}

// The column scrolls up with the cursor, 60 pixels an item, as far as it stays between the header
// bar (to y 60) and the help line's bar (from y 540): every item is always seen whole. The help line
// follows the cursor.
TEST_F(ClassSelect, ColumnScrollsAndHelpFollowsTheCursor) {
    const char* pictures[6] = {"cc.png", "cb.png", "ca.png", "gp.png", "ta.png", "cex.png"};
    const char8_t* help[6] = {u8"初心者向けの簡単なコース中心のクラス", u8"Cクラスをすべて入賞した中級者が参加できるクラス",
                              u8"各レースを突破した上級者が参戦するクラス", u8"複数のレースから構成されるグランプリレース",
                              u8"最速タイムを目指し、じっくり練習しよう", u8"追加レース"};
    // Larger than any screen position, so the first cursor passes the comparison with no earlier
    // one to measure against. The cursor > 1 test below keeps that first step from counting as
    // scrolling.
    float lastTop = 1e9f;
    bool scrolled = false;
    for (int cursor = 1; cursor <= 6; ++cursor) {
        SCOPED_TRACE(cursor);
        enter(SCENE_CLASS_SELECT, cursor);
        frame();
        const E3DDrawnSprite* sel = lastSpriteNamed(pictures[cursor - 1]);
        ASSERT_NE(sel, nullptr);
        // The first item's height stands for the whole column, since the others are checked to lie
        // at fixed steps from it. It may stay or rise as the cursor goes down, but not drop back.
        const float top = lastSpriteNamed(pictures[0])->y;
        EXPECT_LE(top, lastTop);
        scrolled = scrolled || (cursor > 1 && top < lastTop);
        lastTop = top;
        for (int k = 1; k <= 6; ++k) {
            const E3DDrawnSprite* item = lastSpriteNamed(pictures[k - 1]);
            ASSERT_NE(item, nullptr) << k;
            EXPECT_GE(item->y, 60.0f) << k;
            // An item is taken as 54 pixels high, so its top may lie between 60 and 486. Six items
            // span 5 * 60 + 54 = 354 pixels, which fits in the 480 between the bars.
            EXPECT_LE(item->y + 54.0f, 540.0f) << k;
            // With the cursor on item 3, item 5 must lie 120 pixels below it and item 1 120 pixels
            // above.
            EXPECT_FLOAT_EQ(item->y - sel->y, 60.0f * float(k - cursor)) << k;
            // The selected item is left out because it slides away from x 550 and is drawn more
            // opaque than the rest.
            if (k != cursor) {
                EXPECT_FLOAT_EQ(item->x, 550) << k;
                EXPECT_LT(item->colour.a, sel->colour.a) << k;
            }
        }
        const E3DDrawnText* line = text(u8s(help[cursor - 1]));
        ASSERT_NE(line, nullptr);
        EXPECT_FLOAT_EQ(line->x, 50);
        EXPECT_FLOAT_EQ(line->y, 560);
    }
    ASSERT_NE(lastSpriteNamed("menu_title6.png"), nullptr);
    EXPECT_TRUE(scrolled);
}

TEST_F(ClassSelect, EachMoveRestartsTheHighlight) {
    enter(SCENE_CLASS_SELECT, 1);
    for (int i = 0; i < 10; ++i) frame();
    // Ten frames are enough for the stamp to reach its ceiling of 63, so the restart after the
    // move shows clearly.
    EXPECT_EQ(game.menuStamp, 63);
    tap(VK_DOWN);
    // Each frame doubles the stamp and adds one: 1 gives 3, 3 gives 7, and so on up to 63. The
    // second 63 shows that it stops there instead of going on to 127.
    const int expected[] = {3, 7, 15, 31, 63, 63};
    EXPECT_EQ(game.menuStamp, 1);
    for (int e : expected) {
        frame();
        EXPECT_EQ(game.menuStamp, e);
    }
    // The selected item slides out of the column as it grows.
    EXPECT_LT(lastSpriteNamed("cb.png")->x, 550.0f);
}

TEST_F(ClassSelect, KeepsTheMenuMusicPlaying) {
    // Nothing plays before the scene is entered, so the music heard after one frame was started by
    // the class select itself.
    EXPECT_FALSE(bgmPlaying());
    enter(SCENE_CLASS_SELECT, 1);
    frame();
    EXPECT_TRUE(bgmPlaying());
}

}  // namespace
