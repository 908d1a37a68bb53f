// The settings scene: its exits, save and load with their double confirmation and "完了！",
// and the gamepad page with its switch and the nine button slots.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/codes.h"
#include "data/graphics_setting.h"
#include "data/save_file.h"
#include "data/user_folders.h"
#include "menus_fixture.h"
#include "support/scene_entry.h"

using namespace menutest;

namespace {

class Settings : public MenuScenes {
protected:
    void SetUp() override {
        MenuScenes::SetUp();
        enterScene(SCENE_SETTINGS_FROM_MENU);
    }
    // To the gamepad page with a pad connected, keys accepted.
    void openGamepadPage() {
        game.joypadCount = 1;
        platformFakePad(1, 0);
        runTo(31);
        tap(VK_DOWN);
        tap(VK_DOWN);
        ASSERT_EQ(tap(VK_RETURN), se(SE_DECIDE));
        ASSERT_EQ(game.menuCursor, 2);
        ASSERT_EQ(game.menuSubCursor, 0);
    }
    // The pad's buttons for one frame (folded into the keys when the gamepad is on).
    int padFrame(int state) {
        platformFakePad(1, state);
        return frame();
    }
};

TEST_F(Settings, BackLeadsToTheMainMenuSettingsTabOrToTheTitle) {
    struct Case {
        int code;
        bool viaItem;  // "もどる" with Enter instead of Backspace
        int scene, cursor;
    };
    const Case cases[] = {{1001, false, 1, 5}, {1002, false, 0, 0}, {1001, true, 1, 5}, {1002, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.viaItem ? " via もどる" : " via Backspace"));
        enterScene(c.code);
        game.menuStamp = 1;
        runTo(31);
        if (c.viaItem) {
            for (int i = 0; i < 4; ++i) tap(VK_DOWN);
            EXPECT_EQ(tap(VK_RETURN), se(SE_BACK));
        } else {
            EXPECT_EQ(tap(VK_BACK), se(SE_BACK));
        }
        EXPECT_EQ(game.sceneCode, c.scene);
        EXPECT_EQ(game.menuCursor, c.cursor);
        EXPECT_EQ(game.sceneFrames, 0);
        EXPECT_EQ(game.menuStamp, 0);
        if (c.code == 1002) {
            EXPECT_EQ(game.menuSubCursor, 0);
        }
    }
}

TEST_F(Settings, KeysWaitTheirFramesAndTheCursorStaysOnTheList) {
    tap(VK_DOWN);  // frame 1: too early
    EXPECT_EQ(game.menuSubCursor, 0);
    runTo(19);
    EXPECT_EQ(tap(VK_BACK), 0);  // frame 20: Backspace acts from frame 21
    EXPECT_EQ(game.sceneCode, SCENE_SETTINGS_FROM_MENU);
    EXPECT_EQ(tap(VK_RETURN), 0);  // Enter waits longer, until frame 31
    EXPECT_EQ(game.menuConfirm, 0);
    EXPECT_EQ(tap(VK_UP), 0);
    for (int expected = 1; expected <= 4; ++expected) {
        EXPECT_EQ(tap(VK_DOWN), se(SE_CURSOR));
        EXPECT_EQ(game.menuSubCursor, expected);
        const E3DDrawnText* mark = text(u8s(u8"●"));
        ASSERT_NE(mark, nullptr);
        EXPECT_FLOAT_EQ(mark->x, 20);
        EXPECT_FLOAT_EQ(mark->y, 101.0f + 50.0f * float(expected));
    }
    EXPECT_EQ(tap(VK_DOWN), 0);
    EXPECT_EQ(game.menuSubCursor, 4);
    EXPECT_NE(text(u8s(u8"メインメニューへ戻ります。")), nullptr);
}

// The drawing path: Enter goes round auto, light and full; each choice is shown, handed to the
// engine at once and kept in the player's graphics.ini, which the next start reads back.
TEST_F(Settings, GraphicsItemGoesRoundThePathsAndKeepsTheChoice) {
    game.graphicsQuality = GRAPHICS_AUTO;
    ASSERT_EQ(E3DSetGraphicsQuality(-1), 0);
    runTo(31);
    for (int i = 0; i < 3; ++i) tap(VK_DOWN);
    frame();
    EXPECT_NE(text(u8s(u8"画質：自動（軽量）")), nullptr);  // headless: the light path by itself
    struct Step {
        int setting, engineQuality;
        const char8_t* label;
        const char* word;
    };
    const Step steps[] = {{GRAPHICS_LIGHT, 0, u8"画質：軽量", "light"},
                          {GRAPHICS_FULL, 1, u8"画質：高画質", "full"},
                          {GRAPHICS_AUTO, 0, u8"画質：自動（軽量）", "auto"}};
    char path[1100];
    ASSERT_EQ(userConfigFolder(path, sizeof path), 0);
    std::strcat(path, "graphics.ini");
    for (const Step& st : steps) {
        SCOPED_TRACE(st.word);
        EXPECT_EQ(tap(VK_RETURN), se(SE_SWITCH));
        EXPECT_EQ(game.graphicsQuality, st.setting);
        int quality = -1;
        ASSERT_EQ(E3DGetGraphicsQuality(&quality, nullptr), 0);
        EXPECT_EQ(quality, st.engineQuality);
        frame();
        EXPECT_NE(text(u8s(st.label)), nullptr);
        FILE* f = std::fopen(path, "rb");
        ASSERT_NE(f, nullptr);
        char kept[16] = {};
        ASSERT_NE(std::fgets(kept, sizeof kept, f), nullptr);
        std::fclose(f);
        EXPECT_EQ(std::string(kept), std::string(st.word) + "\n");
        game.graphicsQuality = -7;  // as at the next start
        EXPECT_EQ(readGraphicsSetting(), st.setting);
    }
}

// Save: Enter on "セーブ", then Enter on "本当に？"; "完了！" for 60 frames. Then a changed game is
// loaded back the same way, the gamepad set-up included, on the very frame of the load.
TEST_F(Settings, SaveAndLoadRoundTripThroughTheScene) {
    game.progress.gold = 4321;
    game.progress.useGamepad = 1;
    for (int i = 0; i < PAD_BUTTON_SLOTS; ++i) game.progress.padButtons[i] = 1 << i;
    runTo(31);
    EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
    EXPECT_EQ(game.menuConfirm, 1);
    frame();
    const E3DDrawnText* ask = text(u8s(u8"本当に？ Enter / Back"));
    ASSERT_NE(ask, nullptr);
    EXPECT_FLOAT_EQ(ask->x, 350);
    EXPECT_FLOAT_EQ(ask->y, 280);
    EXPECT_EQ(tap(VK_DOWN), 0);  // the cursor is held while the question shows
    EXPECT_EQ(game.menuSubCursor, 0);
    EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
    const int saved = game.sceneFrames;
    EXPECT_EQ(game.menuStamp, saved);
    EXPECT_EQ(game.menuConfirm, 0);
    struct stat st {};
    ASSERT_EQ(stat("savedata.zkf", &st), 0);
    EXPECT_EQ(st.st_size, 3716);

    for (int f = saved + 1; f <= saved + 60; ++f) {
        frame();
        ASSERT_NE(text(u8s(u8"完了！")), nullptr) << f;
    }
    frame();  // the 61st frame after the save
    EXPECT_EQ(text(u8s(u8"完了！")), nullptr);

    game.progress.gold = 5;
    game.progress.useGamepad = 0;
    for (int& m : game.progress.padButtons) m = 999;
    tap(VK_DOWN);
    ASSERT_EQ(game.menuSubCursor, 1);
    EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
    EXPECT_EQ(game.progress.gold, 5);  // nothing loaded before the second Enter
    EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
    EXPECT_EQ(game.progress.gold, 4321);
    EXPECT_EQ(game.progress.useGamepad, 1);
    for (int i = 0; i < PAD_BUTTON_SLOTS; ++i) EXPECT_EQ(game.progress.padButtons[i], 1 << i) << i;
    frame();
    EXPECT_NE(text(u8s(u8"完了！")), nullptr);
}

// A save or load that fails is never shown as done: no "完了！", the refusal sound; a failed
// save also says so in a message box, and the old save is left as it was.
TEST_F(Settings, FailedSaveOrLoadIsNotShownAsDone) {
    struct Case {
        const char* what;
        int item;  // 0 save, 1 load
        bool saveFileBefore, anotherCopySaving;
        int messages;
    };
    const Case cases[] = {
        {"save: another copy of the game is saving", 0, true, true, 1},
        {"load: no save file", 1, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("savedata.zkf");
        int held = -1;
        if (c.saveFileBefore) {
            ASSERT_EQ(saveProgress(), 1);
        }
        if (c.anotherCopySaving) {
            held = platformTryLock("savedata.zkf.lock");  // another copy of the game is saving
            ASSERT_GE(held, 0);
        }
        enterScene(SCENE_SETTINGS_FROM_MENU);
        runTo(31);
        for (int i = 0; i < c.item; ++i) tap(VK_DOWN);
        ASSERT_EQ(tap(VK_RETURN), se(SE_DECIDE));
        const int before = platformMessageCount();
        EXPECT_EQ(tap(VK_RETURN), se(SE_REFUSED));
        EXPECT_EQ(platformMessageCount(), before + c.messages);
        EXPECT_EQ(game.menuStamp, 0);
        frame();
        EXPECT_EQ(text(u8s(u8"完了！")), nullptr);
        if (c.saveFileBefore) {
            EXPECT_EQ(readFile("savedata.zkf").size(), 3716u);
        }
        if (c.anotherCopySaving) {
            platformUnlock(held);
        }
    }
}

TEST_F(Settings, BackspaceCancelsTheQuestionWithTheRefusalSound) {
    runTo(31);
    tap(VK_RETURN);
    ASSERT_EQ(game.menuConfirm, 1);
    EXPECT_EQ(tap(VK_BACK), se(SE_REFUSED));
    EXPECT_EQ(game.menuConfirm, 0);
    EXPECT_EQ(game.sceneCode, SCENE_SETTINGS_FROM_MENU);  // still in the settings
    EXPECT_EQ(std::fopen("savedata.zkf", "rb"), nullptr);
}

TEST_F(Settings, WithoutAPadTheGamepadItemIsGreyAndRefused) {
    game.joypadCount = 0;
    runTo(31);
    const E3DDrawnText* grey = text(u8s(u8"ゲームパッド設定(パッドが接続されていません！)"));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->colour.r, 155);
    EXPECT_EQ(grey->colour.g, 155);
    EXPECT_EQ(grey->colour.b, 155);
    tap(VK_DOWN);
    tap(VK_DOWN);
    EXPECT_EQ(tap(VK_RETURN), se(SE_REFUSED));
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_EQ(game.menuSubCursor, 2);
}

TEST_F(Settings, WithTheGamepadOffDownStaysOnTheSwitch) {
    openGamepadPage();
    frame();  // Enter acts after the frame is drawn: the page shows on the next one
    EXPECT_NE(text(u8s(u8"ゲームパッド：使用しない")), nullptr);
    tap(VK_DOWN);
    EXPECT_EQ(game.menuSubCursor, 0);
    EXPECT_EQ(tap(VK_RETURN), se(SE_SWITCH));
    EXPECT_EQ(game.progress.useGamepad, 1);
    frame();
    EXPECT_NE(text(u8s(u8"ゲームパッド：使用する")), nullptr);
    for (int expected = 1; expected <= 10; ++expected) {
        tap(VK_DOWN);
        EXPECT_EQ(game.menuSubCursor, expected);
    }
    tap(VK_DOWN);
    EXPECT_EQ(game.menuSubCursor, 10);
    const E3DDrawnText* mark = text(u8s(u8"●"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->x, 230);
    EXPECT_FLOAT_EQ(mark->y, 451);
    // "完了" returns to the list on the gamepad item.
    EXPECT_EQ(tap(VK_RETURN), se(SE_BACK));
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_EQ(game.menuSubCursor, 2);
}

TEST_F(Settings, PageShowsTheSlotsAndTheRawPadState) {
    openGamepadPage();
    game.progress.padButtons[0] = 999;                    // unassigned: the standard buttons, marked
    game.progress.padButtons[8] = 2048;                   // Start
    game.progress.padButtons[2] = (1 << 1) | (1 << 16);   // D-pad left and a button past the named ones
    padFrame(1 << 6);
    const E3DDrawnText* first = text(u8s(u8"アクセル/決定　ボタン：A+RT（標準）"));
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->x, 250);
    EXPECT_FLOAT_EQ(first->y, 180);
    EXPECT_NE(text(u8s(u8"ハンドル,左　ボタン：十字←+ボタン17")), nullptr);
    const E3DDrawnText* last = text(u8s(u8"ポーズ　ボタン：Start"));
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->y, 420);
    const E3DDrawnText* raw = text(u8s(u8"ゲームパッド入力状態：X"));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->font, game.fonts.fontHelp);
    EXPECT_FLOAT_EQ(raw->x, 60);
    EXPECT_FLOAT_EQ(raw->y, 500);
}

// Choosing a slot with the pad's own confirm button: still held on the next frame, its bits are
// what the slot gets. A chord gives the combined mask; while waiting no key acts.
TEST_F(Settings, SlotsTakeTheHeldButtonAndChords) {
    const int masks[PAD_BUTTON_SLOTS] = {1 << 4, 1 << 5, 1 << 1, 1 << 2, 1 << 3, 1 << 0, 1 << 9, 1 << 8, 1 << 11};
    std::memcpy(game.progress.padButtons, masks, sizeof masks);
    openGamepadPage();
    tap(VK_RETURN);  // the gamepad on
    ASSERT_EQ(game.progress.useGamepad, 1);
    for (int i = 0; i < 9; ++i) tap(VK_DOWN);  // slot 9: pause
    ASSERT_EQ(game.menuSubCursor, 9);
    const int confirm = masks[0];
    EXPECT_EQ(padFrame(confirm), se(SE_DECIDE));  // the pad's confirm button chooses the slot
    EXPECT_EQ(game.progress.padAssignWaiting, 1);
    EXPECT_EQ(padFrame(confirm), 0);  // still held: assigned, and no new press
    EXPECT_EQ(game.progress.padAssignWaiting, 0);
    EXPECT_EQ(game.progress.padButtons[8], confirm);
    padFrame(0);

    for (int i = 0; i < 6; ++i) tap(VK_UP);  // slot 3: steer left
    ASSERT_EQ(game.menuSubCursor, 3);
    EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
    for (int key : {VK_BACK, VK_DOWN, VK_RETURN}) {  // no button yet: the scene waits and ignores the keys
        EXPECT_EQ(tap(key), 0) << key;
        EXPECT_EQ(game.menuSubCursor, 3);
        EXPECT_EQ(game.menuCursor, 2);
        EXPECT_NE(text(u8s(u8"設定するボタンを押してください")), nullptr);
    }
    const int chord = (1 << 6) | (1 << 7);
    padFrame(chord);
    EXPECT_EQ(game.progress.padButtons[2], chord);
    EXPECT_EQ(game.progress.padAssignWaiting, 0);
    padFrame(0);
    EXPECT_NE(text(u8s(u8"ハンドル,左　ボタン：X+Y")), nullptr);

    // The pad's cancel button leaves the page as Backspace does.
    EXPECT_EQ(padFrame(masks[1]), se(SE_BACK));
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_EQ(game.menuSubCursor, 2);
}

TEST_F(Settings, EnteringFromTheTitleShowsNoStaleDone) {
    enterScene(SCENE_SETTINGS_FROM_TITLE);
    game.menuStamp = 1;  // the title keeps its menu open with this
    frame();
    EXPECT_EQ(text(u8s(u8"完了！")), nullptr);
    EXPECT_EQ(game.menuStamp, 0);
    EXPECT_NE(text(u8s(u8"データを保存します。")), nullptr);
}

// A save file can hold the waiting flag; on the list no button could clear it, so it must not
// lock the keys there.
TEST_F(Settings, ALoadedWaitingFlagDoesNotLockTheList) {
    game.progress.padAssignWaiting = 1;
    runTo(31);
    EXPECT_EQ(tap(VK_DOWN), se(SE_CURSOR));
    EXPECT_EQ(game.menuSubCursor, 1);
    EXPECT_EQ(game.progress.padAssignWaiting, 0);
}

}  // namespace
