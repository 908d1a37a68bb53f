// The title screen: its animation frames, the prompt, the menu and where each item leads.
#include <cmath>
#include <cstdio>

#include "data/codes.h"
#include "data/save_file.h"
#include "menus_fixture.h"

using namespace menutest;

namespace {

class Title : public MenuScenes {
protected:
    void SetUp() override {
        MenuScenes::SetUp();
        game.sceneCode = SCENE_TITLE;
    }
    void openMenu() {
        tap(VK_RETURN);
        ASSERT_EQ(game.menuStamp, 1);
    }
};

TEST_F(Title, EscIsIgnoredForTwentyFramesThenEndsTheProgramWithCodeZero) {
    EXPECT_EXIT(
        {
            E3DFeedKey(VK_ESCAPE, 1);
            for (int i = 0; i < 20; ++i) frame();
            std::fprintf(stderr, "alive at frame %d\n", game.sceneFrames);
            frame();
            std::fprintf(stderr, "still alive\n");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "alive at frame 20\n$");
}

// The animated layers frame by frame: logo glide and fade, circle and frame fade, the fade from
// black over the first 25 frames, and the prompt from frame 70.
TEST_F(Title, AnimationAndPromptFollowTheFrameCount) {
    struct Row {
        int frame;
        float logoY;
        int logoAlpha, circleAlpha, edgeAlpha, blackAlpha;  // -1: not drawn
        bool prompt;
    };
    const Row rows[] = {
        {1, 60, 0, 1, 12, 245, false},    {19, 60, 0, 19, 242, 65, false},  {20, 60, 0, 20, 255, 55, false},
        {21, 61, 0, 24, 255, 45, false},  {25, 65, 0, 40, 255, 5, false},   {26, 66, 0, 44, 255, -1, false},
        {29, 69, 0, 56, 255, -1, false},  {30, 70, 90, 60, 255, -1, false}, {49, 89, 166, 136, 255, -1, false},
        {50, 90, 170, 140, 255, -1, false}, {69, 90, 245, 140, 255, -1, false}, {70, 90, 245, 140, 255, -1, true},
    };
    for (const Row& r : rows) {
        runTo(r.frame);
        SCOPED_TRACE("frame " + std::to_string(r.frame));
        auto logo = spritesNamed("logo.png");
        ASSERT_EQ(logo.size(), 1u);
        EXPECT_FLOAT_EQ(logo[0].y, r.logoY);
        EXPECT_EQ(logo[0].colour.a, r.logoAlpha);
        EXPECT_EQ(spritesNamed("cir1.png")[0].colour.a, r.circleAlpha);
        EXPECT_EQ(spritesNamed("cir2.png")[0].colour.a, r.circleAlpha);
        EXPECT_EQ(spritesNamed("edge.png")[0].colour.a, r.edgeAlpha);
        auto black = spritesNamed("black.png");
        if (r.blackAlpha < 0) {
            EXPECT_TRUE(black.empty());
        } else {
            ASSERT_EQ(black.size(), 1u);
            EXPECT_EQ(black[0].colour.a, r.blackAlpha);
        }
        EXPECT_EQ(text("Push Enter Key!!") != nullptr, r.prompt);
    }
    const E3DDrawnText* prompt = text("Push Enter Key!!");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->font, 0);  // the engine's own face
    EXPECT_FLOAT_EQ(prompt->x, 320);
    EXPECT_FLOAT_EQ(prompt->y, 450);
    EXPECT_FLOAT_EQ(prompt->scale, 0.8f);
    // The circles turn: one degree a frame, and half that (whole degrees) for the second.
    EXPECT_FLOAT_EQ(spritesNamed("cir1.png")[0].rotDegrees, 70);
    EXPECT_FLOAT_EQ(spritesNamed("cir2.png")[0].rotDegrees, 35);
    runTo(71);
    EXPECT_FLOAT_EQ(spritesNamed("cir2.png")[0].rotDegrees, 35);

    tap(VK_RETURN);  // the menu replaces the prompt
    EXPECT_EQ(text("Push Enter Key!!"), nullptr);
    EXPECT_EQ(spritesNamed("title_menu1.png").size(), 1u);
}

TEST_F(Title, LayersAreDrawnInOrderAndTheHighlightedItemWobbles) {
    tap(VK_RETURN);  // frame 1: the menu opens at once, under the fade
    const std::vector<std::string> first = {"back.png",        "cir1.png",        "cir2.png",        "edge.png",
                                            "title_pic.png",   "logo.png",        "to.png",          "title_menu1.png",
                                            "title_menu2.png", "title_menu3.png", "title_menu4.png", "black.png"};
    EXPECT_EQ(pictureOrder(), first);
    runTo(40);
    tap(VK_DOWN);  // frame 41, item 1 highlighted
    const int f = game.sceneFrames;
    for (int item = 0; item < 4; ++item) {
        auto s = spritesNamed("title_menu" + std::to_string(item + 1) + ".png");
        ASSERT_EQ(s.size(), 1u);
        const float baseY = 330.0f + 50.0f * float(item);
        if (item == 1) {
            EXPECT_FLOAT_EQ(s[0].x, 250.0f + std::sin(float(f)));
            EXPECT_FLOAT_EQ(s[0].y, baseY + std::sin(float(f) / 2.0f));
        } else {
            EXPECT_FLOAT_EQ(s[0].x, 250.0f);
            EXPECT_FLOAT_EQ(s[0].y, baseY);
        }
    }
    auto logo = spritesNamed("logo.png");
    EXPECT_FLOAT_EQ(logo[0].scaleX, 0.7f);
    EXPECT_FLOAT_EQ(spritesNamed("cir2.png")[0].scaleX, 1.6f);
}

// Whichever item is highlighted is the one seen at a glance: drawn at full strength while the
// others are dimmed, with the row marker beside it (and nowhere else).
TEST_F(Title, TheHighlightedItemIsMarked) {
    tap(VK_RETURN);
    runTo(40);
    for (int cursor = 0; cursor < 4; ++cursor) {
        SCOPED_TRACE(cursor);
        if (cursor > 0) tap(VK_DOWN);
        ASSERT_EQ(game.menuSubCursor, cursor);
        for (int item = 0; item < 4; ++item) {
            auto s = spritesNamed("title_menu" + std::to_string(item + 1) + ".png");
            ASSERT_EQ(s.size(), 1u);
            if (item == cursor) EXPECT_EQ(s[0].colour.a, 255) << item;
            else EXPECT_LE(s[0].colour.a, 160) << item;
        }
        int markers = 0;
        for (const E3DDrawnText& t : E3DLastFrame().texts) {
            if (t.text != reinterpret_cast<const char*>(u8"◆")) continue;
            ++markers;
            const float itemY = 330.0f + 50.0f * float(cursor);
            EXPECT_GE(t.y, itemY);
            EXPECT_LE(t.y + 20.0f, itemY + 44.0f);  // within the item's 44-pixel picture
            EXPECT_LT(t.x + 20.0f, 252.0f);         // left of it
        }
        EXPECT_EQ(markers, 1);
    }
}

TEST_F(Title, EnterHeldFromThePreviousSceneDoesNotOpenTheMenu) {
    E3DFeedKey(VK_RETURN, 1);
    game.sceneCode = 9;  // no scene: only the input is read, as the frame that left another scene
    EXPECT_EQ(dispatchScene(), 1);
    game.sceneCode = SCENE_TITLE;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(game.menuStamp, 0);
    E3DFeedKey(VK_RETURN, 0);
    frame();
    EXPECT_EQ(tap(VK_RETURN), 0);  // opening the menu makes no sound
    EXPECT_EQ(game.menuStamp, 1);
    EXPECT_EQ(game.menuSubCursor, 0);
    EXPECT_EQ(game.sceneCode, SCENE_TITLE);
}

TEST_F(Title, CursorStopsAtTheFirstAndLastItemsWithoutWrapping) {
    tap(VK_DOWN);  // before the menu opens the cursor does not move
    EXPECT_EQ(game.menuSubCursor, 0);
    openMenu();
    EXPECT_EQ(tap(VK_UP), 0);
    EXPECT_EQ(game.menuSubCursor, 0);
    for (int expected = 1; expected <= 3; ++expected) {
        EXPECT_EQ(tap(VK_DOWN), se(SE_CURSOR_ALT));
        EXPECT_EQ(game.menuSubCursor, expected);
    }
    EXPECT_EQ(tap(VK_DOWN), 0);
    EXPECT_EQ(game.menuSubCursor, 3);
    E3DFeedKey(VK_DOWN, 1);  // held: one step, not one a frame
    frame();
    frame();
    E3DFeedKey(VK_DOWN, 0);
    EXPECT_EQ(tap(VK_UP), se(SE_CURSOR_ALT));
    EXPECT_EQ(game.menuSubCursor, 2);
}

TEST_F(Title, ItemsLeadToTheirScenes) {
    struct Case {
        int item;
        bool saveFile;
        int scene, sound;
    };
    const Case cases[] = {
        {0, false, SCENE_BODY_SELECTION, se(SE_DECIDE)},       // new game: body selection
        {1, true, SCENE_MAIN_MENU, se(SE_DECIDE)},             // continue: the saved game in the main menu
        {1, false, SCENE_TITLE, se(SE_REFUSED)},               // continue without a save file is refused
        {2, false, SCENE_FREE_RUN_CARS, se(SE_DECIDE)},        // free run: preset car selection
        {3, false, SCENE_SETTINGS_FROM_TITLE, se(SE_DECIDE)},  // settings opened from the title
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item) + (c.saveFile ? " with a save" : ""));
        std::remove("savedata.zkf");
        game.progress.gold = 777;
        if (c.saveFile) {
            ASSERT_EQ(saveProgress(), 1);
            game.progress.gold = 12;  // what the save holds comes back
        }
        game.sceneCode = SCENE_TITLE;
        game.sceneFrames = 0;
        game.menuStamp = 1;
        game.menuSubCursor = c.item;
        game.menuCursor = 4;
        game.menuConfirm = 1;
        EXPECT_EQ(tap(VK_RETURN), c.sound);
        EXPECT_EQ(game.sceneCode, c.scene);
        if (c.scene == SCENE_TITLE) {
            EXPECT_EQ(game.menuSubCursor, 1);
            EXPECT_EQ(game.progress.gold, 777);
            continue;
        }
        EXPECT_EQ(game.sceneFrames, 0);
        EXPECT_EQ(game.menuCursor, 1);
        EXPECT_EQ(game.menuSubCursor, 0);
        EXPECT_EQ(game.menuConfirm, 0);
        EXPECT_EQ(game.menuStamp, 1);  // back on the title, the menu shows at once
        EXPECT_EQ(game.progress.gold, c.item == 0 ? 500 : 777);  // a new game's purse, or as it was
    }
}

TEST_F(Title, StopsTheMenuMusic) {
    ASSERT_EQ(E3DPlaySound(game.assets.bgm, 0, 0, 255), 0);
    frame();
    EXPECT_FALSE(bgmPlaying());
}

}  // namespace
