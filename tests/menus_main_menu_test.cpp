// The main menu: the held Enter, the tab cursor, the recomputed grades and rank, the question
// that returns to the title, the tab strip's animation and the music.
#include "data/codes.h"
#include "menus_fixture.h"

using namespace menutest;

namespace {

class MainMenu : public MenuScenes {
protected:
    void SetUp() override {
        MenuScenes::SetUp();
        game.sceneCode = SCENE_MAIN_MENU;
        game.menuCursor = 1;
        game.progress.gold = 1234;
        for (int& p : game.progress.classCPlaces) p = EMPTY_PLACE;
        for (int& p : game.progress.classBPlaces) p = EMPTY_PLACE;
        for (int& p : game.progress.classAPlaces) p = EMPTY_PLACE;
    }
};

TEST_F(MainMenu, EnterHeldFromThePreviousSceneActsOnFrame21) {
    E3DFeedKey(VK_RETURN, 1);
    game.sceneCode = 9;  // the frame that left the previous scene
    dispatchScene();
    game.sceneCode = SCENE_MAIN_MENU;
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(frame(), 0) << i;
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(frame(), se(SE_DECIDE));
    EXPECT_EQ(game.sceneCode, SCENE_CLASS_SELECT);  // the race tab
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_EQ(game.sceneFrames, 0);
}

TEST_F(MainMenu, LeftRightAndBackspaceNeedANewPress) {
    for (int key : {VK_LEFT, VK_RIGHT, VK_BACK}) {
        SCOPED_TRACE(key);
        game.sceneFrames = 0;
        game.menuCursor = 3;
        game.menuConfirm = 0;
        E3DFeedKey(key, 1);
        for (int i = 0; i < 25; ++i) frame();  // held across the first 20 frames: never a press
        EXPECT_EQ(game.menuCursor, 3);
        EXPECT_EQ(game.menuConfirm, 0);
        E3DFeedKey(key, 0);
        frame();
    }
    runTo(30);
    tap(VK_RIGHT);
    EXPECT_EQ(game.menuCursor, 4);
}

TEST_F(MainMenu, TabCursorDoesNotWrap) {
    runTo(21);
    EXPECT_EQ(tap(VK_LEFT), 0);
    EXPECT_EQ(game.menuCursor, 1);
    for (int tab = 2; tab <= 5; ++tab) {
        EXPECT_EQ(tap(VK_RIGHT), se(SE_CURSOR_ALT));
        EXPECT_EQ(game.menuCursor, tab);
    }
    EXPECT_EQ(tap(VK_RIGHT), 0);
    EXPECT_EQ(game.menuCursor, 5);
    EXPECT_EQ(tap(VK_LEFT), se(SE_CURSOR_ALT));
    EXPECT_EQ(game.menuCursor, 4);
}

// Every tab, the settings included, brings the grades and the car's rank up to date first.
TEST_F(MainMenu, EveryTabLeadsToItsSceneAndRecomputesGradesAndRank) {
    const int scenes[6] = {0, 2, 501, 601, 701, 1001};
    for (int tab = 1; tab <= 5; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        for (int& p : game.progress.classCPlaces) p = 1;
        for (int& p : game.progress.classBPlaces) p = 2;
        for (int& p : game.progress.classAPlaces) p = EMPTY_PLACE;
        game.progress.classAPlaces[6] = 3;
        game.progress.classCGrade = game.progress.classBGrade = game.progress.classAGrade = -7;
        game.carRank = -7;
        game.sceneCode = SCENE_MAIN_MENU;
        game.sceneFrames = 25;
        game.menuCursor = tab;
        game.menuSubCursor = 4;
        EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
        EXPECT_EQ(game.sceneCode, scenes[tab]);
        EXPECT_EQ(game.menuCursor, 1);
        EXPECT_EQ(game.menuSubCursor, 0);
        EXPECT_EQ(game.sceneFrames, 0);
        EXPECT_EQ(game.progress.classCGrade, 3);  // all four won
        EXPECT_EQ(game.progress.classBGrade, 2);  // all six placed, none won
        EXPECT_EQ(game.progress.classAGrade, 3);  // the seventh race placed overrides grade 0
        EXPECT_GE(game.carRank, 0);
        EXPECT_LE(game.carRank, 4);
    }
}

TEST_F(MainMenu, QuestionReturnsToTheTitleOrIsCancelled) {
    runTo(21);
    EXPECT_EQ(tap(VK_BACK), se(SE_BACK));
    EXPECT_EQ(game.menuConfirm, 1);
    EXPECT_EQ(game.sceneFrames, 0);
    const E3DDrawnText* q = text(u8s(u8"タイトル画面にもどる？ Enter / Back"));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->font, game.fonts.fontHelp);
    EXPECT_FLOAT_EQ(q->x, 300);
    EXPECT_FLOAT_EQ(q->y, 500);
    EXPECT_EQ(q->colour.b, 100);

    // The question waits its own 20 frames; then Backspace cancels it.
    tap(VK_BACK);
    EXPECT_EQ(game.menuConfirm, 1);
    runTo(21);
    EXPECT_EQ(tap(VK_BACK), se(SE_BACK));
    EXPECT_EQ(game.menuConfirm, 0);
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(text(u8s(u8"タイトル画面にもどる？ Enter / Back")), nullptr);

    // Asked again and confirmed with Enter held.
    game.menuCursor = 4;
    tap(VK_BACK);
    E3DFeedKey(VK_RETURN, 1);
    for (int i = 1; i <= 20; ++i) frame();
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(frame(), se(SE_BACK));
    E3DFeedKey(VK_RETURN, 0);
    EXPECT_EQ(game.sceneCode, SCENE_TITLE);
    EXPECT_EQ(game.menuConfirm, 0);
    EXPECT_EQ(game.menuCursor, 0);
    EXPECT_EQ(game.menuStamp, 0);  // the title waits for Enter again
    EXPECT_FLOAT_EQ(mainMenuAnimation.scroll, 0.0f);
}

TEST_F(MainMenu, TabStripGlidesTowardTheHighlightedTabAndZoomsIt) {
    mainMenuAnimation = MainMenuAnimation{};
    game.menuCursor = 3;
    frame();
    EXPECT_FLOAT_EQ(mainMenuAnimation.scroll, 0.1f);
    EXPECT_FLOAT_EQ(mainMenuAnimation.zoom, 0.1f);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_NEAR(mainMenuAnimation.scroll, 3.0f, 0.11f);  // settled next to the tab
    const float settled = mainMenuAnimation.scroll;
    frame();
    EXPECT_FLOAT_EQ(mainMenuAnimation.scroll, settled);
    EXPECT_GE(mainMenuAnimation.zoom, 1.0f);

    // Tab k at x = 400 + 163 (k - 1) - 81.5 s - 163 (scroll - 1); the highlighted one enlarged
    // and drawn a second time on top.
    const float zoom = mainMenuAnimation.zoom, scroll = mainMenuAnimation.scroll;
    for (int k = 1; k <= 5; ++k) {
        auto tab = spritesNamed("menutab" + std::to_string(k) + ".png");
        const float s = k == 3 ? 1.0f + zoom / 2.0f : 1.0f;
        ASSERT_EQ(tab.size(), k == 3 ? 2u : 1u) << k;
        EXPECT_FLOAT_EQ(tab[0].x, 400.0f + 163.0f * float(k - 1) - 81.5f * s - 163.0f * (scroll - 1.0f)) << k;
        EXPECT_FLOAT_EQ(tab[0].y, 270.0f - 72.5f * (s - 1.0f)) << k;
        EXPECT_FLOAT_EQ(tab[0].scaleX, s) << k;
    }
    auto order = pictureOrder();
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[order.size() - 3], "menutab3.png");
    EXPECT_EQ(order[order.size() - 2], "gold.png");
    EXPECT_EQ(order.back(), "menu_title1.png");

    // A move restarts the zoom.
    runTo(25);
    tap(VK_LEFT);
    EXPECT_FLOAT_EQ(mainMenuAnimation.zoom, 0.1f);
}

TEST_F(MainMenu, HelpLineFollowsTheTabAndGoldIsShown) {
    // The settings tab's line would reach the Gold plate (x 550): its rest goes one line lower.
    const struct {
        const char8_t* first;
        const char8_t* rest;
    } help[5] = {{u8"レースに参加します。", nullptr},
                 {u8"車のカスタマイズを行います。", nullptr},
                 {u8"パーツを購入することができます。", nullptr},
                 {u8"ボディのカラーリングを変更できます。", nullptr},
                 {u8"セーブ/ロード、", u8"コントローラーの設定などを行います。"}};
    runTo(21);
    for (int tab = 1; tab <= 5; ++tab) {
        if (tab > 1) tap(VK_RIGHT);
        const E3DDrawnText* line = text(u8s(help[tab - 1].first));
        ASSERT_NE(line, nullptr) << tab;
        EXPECT_FLOAT_EQ(line->x, 50);
        // A wrapped help line moves up by half a line, clear of the bottom edge.
        EXPECT_FLOAT_EQ(line->y, help[tab - 1].rest ? 550 : 560);
        if (!help[tab - 1].rest) {
            for (const E3DDrawnText& t : E3DLastFrame().texts) EXPECT_NE(t.y, 580) << tab << " " << t.text;
            continue;
        }
        const E3DDrawnText* rest = text(u8s(help[tab - 1].rest));
        ASSERT_NE(rest, nullptr) << tab;
        EXPECT_FLOAT_EQ(rest->x, 50);
        EXPECT_FLOAT_EQ(rest->y, 570);
    }
    const E3DDrawnText* gold = text("1234");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->font, game.fonts.fontMenu);
    EXPECT_FLOAT_EQ(gold->x, 640);
    EXPECT_FLOAT_EQ(gold->y, 563);
}

TEST_F(MainMenu, StartsTheMusicAndClearsTheStamp) {
    game.menuStamp = 40;
    EXPECT_FALSE(bgmPlaying());
    frame();
    EXPECT_TRUE(bgmPlaying());
    EXPECT_EQ(game.menuStamp, 0);
}

TEST_F(MainMenu, AStrayCursorFallsBackToARealTab) {
    for (int stray : {0, -3, 6, 1001}) {
        game.menuCursor = stray;
        game.sceneFrames = 30;
        game.sceneCode = SCENE_MAIN_MENU;
        tap(VK_RETURN);
        EXPECT_EQ(game.sceneCode, stray > 5 ? 1001 : 2) << stray;
    }
}

}  // namespace

namespace {

// The front menus handing over to each other through the dispatcher, as a player goes round.
TEST_F(MainMenu, RoundTripThroughSettingsAndTheTitle) {
    game.menuCursor = 5;
    runTo(21);
    tap(VK_RETURN);
    ASSERT_EQ(game.sceneCode, SCENE_SETTINGS_FROM_MENU);
    EXPECT_EQ(game.menuCursor, 1);  // the settings open on their list, item 0
    EXPECT_EQ(game.menuSubCursor, 0);
    EXPECT_TRUE(bgmPlaying());      // the music goes on in the settings
    runTo(25);
    EXPECT_EQ(tap(VK_BACK), se(SE_BACK));
    ASSERT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    frame();
    EXPECT_EQ(game.menuCursor, 5);  // back on the settings tab
    EXPECT_EQ(spritesNamed("menutab5.png").size(), 2u);

    runTo(21);
    tap(VK_BACK);
    E3DFeedKey(VK_RETURN, 1);  // held through the question's 20 frames
    for (int i = 0; i < 21 && game.sceneCode == SCENE_MAIN_MENU; ++i) frame();
    E3DFeedKey(VK_RETURN, 0);
    ASSERT_EQ(game.sceneCode, SCENE_TITLE);
    frame();
    EXPECT_FALSE(bgmPlaying());
    EXPECT_EQ(spritesNamed("title_menu1.png").size(), 0u);  // the title waits for Enter again
    tap(VK_RETURN);
    for (int i = 0; i < 3; ++i) tap(VK_DOWN);
    tap(VK_RETURN);
    ASSERT_EQ(game.sceneCode, SCENE_SETTINGS_FROM_TITLE);
    runTo(25);
    tap(VK_BACK);
    ASSERT_EQ(game.sceneCode, SCENE_TITLE);
    EXPECT_EQ(game.menuStamp, 0);
    EXPECT_EQ(game.menuSubCursor, 0);
}

}  // namespace
