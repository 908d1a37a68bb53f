// Scenes 1001 and 1002, the settings: save and load (each asked twice), and the gamepad page with
// the on/off switch and the nine button slots. The two scenes differ only in where "back" leads.
#include <cstdio>

#include "data/codes.h"
#include "data/graphics_setting.h"
#include "data/game_state.h"
#include "data/pad_layout.h"
#include "data/save_file.h"
#include "data/text_helpers.h"
#include "engine/platform.h"
#include "menus/menu_common.h"
#include "menus/menus.h"

using namespace menus;

namespace {

constexpr int PAGE_LIST = 1, PAGE_GAMEPAD = 2;
constexpr int ITEM_SAVE = 0, ITEM_LOAD = 1, ITEM_GAMEPAD = 2, ITEM_GRAPHICS = 3, ITEM_BACK = 4;
constexpr int ITEM_SWITCH = 0, ITEM_DONE = 10;  // items 1..9 are the button slots
constexpr int STAMP_FRAMES = 60;                 // "完了！" stays this many frames

// Each slot shows the buttons it acts on by name (data/pad_layout.h), the standard ones marked
// while the player has not assigned the slot.
const char* const SLOT_LABELS[PAD_BUTTON_SLOTS] = {
    "アクセル/決定　ボタン：%s", "ブレーキ/取消　ボタン：%s", "ハンドル,左　ボタン：%s",
    "ハンドル,右　ボタン：%s",   "ハンドル,上　ボタン：%s",   "ハンドル,下　ボタン：%s",
    "シフトアップ　ボタン：%s",   "シフトダウン　ボタン：%s",   "ポーズ　ボタン：%s",
};
const char* const LIST_HELP[5] = {"データを保存します。", "データを読み込みます。", "ゲームパッドの設定",
                                  "レースの画質：自動はGPUで高画質、ソフトウェア描画で軽量になります。",
                                  "メインメニューへ戻ります。"};

int& page() { return game.menuCursor; }
int& item() { return game.menuSubCursor; }
int& waiting() { return game.progress.padAssignWaiting; }

void leave(int fromTitle) {
    game.sceneFrames = 0;
    if (fromTitle == 0) {
        game.sceneCode = SCENE_MAIN_MENU;
        game.menuCursor = 5;  // the main menu keeps its settings tab highlighted
    } else {
        game.sceneCode = SCENE_TITLE;
        game.menuCursor = 0;
        game.menuSubCursor = 0;
    }
    game.menuConfirm = 0;
    game.menuStamp = 0;
    playMenuSound(SE_BACK);
}

void backToList() {
    page() = PAGE_LIST;
    item() = ITEM_GAMEPAD;
    game.menuConfirm = 0;
    game.menuStamp = 0;
    playMenuSound(SE_BACK);
}

void moveCursor() {
    if (game.sceneFrames < 21 || game.menuConfirm == 1 || waiting() != 0) return;
    if (keyPressed(VK_UP, AT_ONCE) && item() >= 1) {
        --item();
        playMenuSound(SE_CURSOR);
    }
    if (keyPressed(VK_DOWN, AT_ONCE) && ((page() == PAGE_LIST && item() < ITEM_BACK) ||
                                (page() == PAGE_GAMEPAD && item() < ITEM_DONE))) {
        ++item();
        playMenuSound(SE_CURSOR);
    }
}

void limitCursor() {
    if (item() < 0) item() = 0;
    if (page() == PAGE_LIST && item() > ITEM_BACK) item() = ITEM_BACK;
    if (page() == PAGE_GAMEPAD) {
        if (item() > ITEM_DONE) item() = ITEM_DONE;
        // The slots and "完了" are reachable only with the gamepad switched on.
        if (game.progress.useGamepad != 1) item() = ITEM_SWITCH;
    }
}

void handleBackspace(int fromTitle) {
    if (!keyPressed(VK_BACK, 20) || waiting() != 0) return;
    if (page() == PAGE_GAMEPAD) {
        backToList();
    } else if (game.menuConfirm == 1) {
        game.menuConfirm = 0;
        playMenuSound(SE_REFUSED);
    } else {
        leave(fromTitle);
    }
}

void handleEnter(int fromTitle) {
    if (!keyPressed(VK_RETURN, 30) || waiting() != 0) return;
    if (page() == PAGE_LIST && item() == ITEM_GAMEPAD) {
        if (game.joypadCount != 0) {
            page() = PAGE_GAMEPAD;
            item() = ITEM_SWITCH;
            playMenuSound(SE_DECIDE);
        } else {
            playMenuSound(SE_REFUSED);
        }
    } else if (page() == PAGE_GAMEPAD) {
        if (item() == ITEM_SWITCH) {
            game.progress.useGamepad = game.progress.useGamepad == 1 ? 0 : 1;
            playMenuSound(SE_SWITCH);
        } else if (item() >= 1 && item() <= PAD_BUTTON_SLOTS) {
            waiting() = 1;
            playMenuSound(SE_DECIDE);
        } else if (item() == ITEM_DONE) {
            backToList();
        }
    }
    if (page() != PAGE_LIST) return;
    if (item() == ITEM_SAVE || item() == ITEM_LOAD) {
        if (game.menuConfirm == 0) {
            game.menuConfirm = 1;  // "本当に？": the second Enter does it
            playMenuSound(SE_DECIDE);
        } else if (game.menuConfirm == 1) {
            game.menuConfirm = 0;
            // "完了！" only for a save or load that worked; a failed one gets the refusal sound
            // (a failed save also a message box, from saveProgress).
            const int done = item() == ITEM_SAVE ? saveProgress() : loadProgress();
            if (done == 1) game.menuStamp = game.sceneFrames;
            playMenuSound(done == 1 ? SE_DECIDE : SE_REFUSED);
        }
    } else if (item() == ITEM_GRAPHICS) {
        // auto, light, full and round again; kept at once and used from the next frame drawn.
        game.graphicsQuality = (game.graphicsQuality + 1) % 3;
        E3DSetGraphicsQuality(graphicsQualityForEngine(game.graphicsQuality));
        playMenuSound(writeGraphicsSetting() == 1 ? SE_SWITCH : SE_REFUSED);
    } else if (item() == ITEM_BACK) {
        leave(fromTitle);
    }
}

int drawListTexts() {
    const int font = game.fonts.fontMenu;
    if (drawText(font, 40, 100, "セーブ", WHITE) || drawText(font, 40, 150, "ロード", WHITE)) return 1;
    if (game.joypadCount != 0) {
        if (drawText(font, 40, 200, "ゲームパッド設定", WHITE)) return 1;
    } else if (drawText(font, 40, 200, "ゲームパッド設定(パッドが接続されていません！)", GREY)) {
        return 1;
    }
    int quality = 0, automatic = 0;
    E3DGetGraphicsQuality(&quality, &automatic);
    const char* graphics = game.graphicsQuality == GRAPHICS_LIGHT  ? "画質：軽量"
                           : game.graphicsQuality == GRAPHICS_FULL ? "画質：高画質"
                           : automatic == 1                        ? "画質：自動（高画質）"
                                                                   : "画質：自動（軽量）";
    if (drawText(font, 40, 250, graphics, WHITE)) return 1;
    return drawText(font, 40, 300, "もどる", WHITE);
}

int drawGamepadTexts(int padState) {
    const int font = game.fonts.fontMenu;
    if (drawText(font, 200, 100, "ゲームパッド設定", WHITE)) return 1;
    const char* onOff = game.progress.useGamepad == 1 ? "ゲームパッド：使用する" : "ゲームパッド：使用しない";
    if (drawText(font, 250, 150, onOff, WHITE)) return 1;
    char line[100], names[64];
    for (int slot = 0; slot < PAD_BUTTON_SLOTS; ++slot) {
        padSlotNames(game.progress, slot, names, sizeof names);
        formatText100(line, SLOT_LABELS[slot], names);
        if (drawText(font, 250, 180.0f + 30.0f * static_cast<float>(slot), line, WHITE)) return 1;
    }
    if (drawText(font, 250, 450, "完了", WHITE)) return 1;
    padMaskNames(padState, names, sizeof names);
    formatText100(line, "ゲームパッド入力状態：%s", names);
    return drawText(game.fonts.fontHelp, 60, 500, line, HELP_COLOUR);
}

int drawPrompts() {
    const int font = game.fonts.fontHelp;
    if (page() == PAGE_LIST && item() >= 0 && item() <= ITEM_BACK &&
        drawText(font, 60, 500, LIST_HELP[item()], HELP_COLOUR))
        return 1;
    if (game.menuConfirm == 1 && drawText(font, 350, 280, "本当に？ Enter / Back", HELP_COLOUR)) return 1;
    if (game.menuStamp != 0 && game.menuConfirm == 0 && game.sceneFrames <= game.menuStamp + STAMP_FRAMES &&
        drawText(font, 400, 300, "完了！", HELP_COLOUR))
        return 1;
    return 0;
}

}  // namespace

int settingsFrame(int fromTitle) {
    ++game.sceneFrames;
    if (game.sceneFrames == 1) {
        // A stamp left by another scene (the title keeps 1 in it) is not a save done here.
        game.menuStamp = 0;
    }
    // Waiting for a button belongs to the gamepad page only; a save file that holds the flag
    // must not lock the list, where no button could clear it.
    if (page() != PAGE_GAMEPAD) waiting() = 0;
    const int padState = game.joypadCount != 0 ? platformPadState(1) : 0;

    // A button (or a chord of buttons) down while a slot waits is stored as that slot's mask.
    if (page() == PAGE_GAMEPAD && waiting() == 1 && padState != 0) {
        if (item() >= 1 && item() <= PAD_BUTTON_SLOTS) game.progress.padButtons[item() - 1] = padState;
        waiting() = 0;
    }

    const SharedAssets& a = game.assets;
    const int f = game.sceneFrames;
    if (E3DBeginScene(game.swapChain, 0, -1) || E3DBeginSprite()) return 1;
    // One sprite batch for the whole frame: the texts drawn while it is open land on top of
    // every picture, the frame and the heading included.
    if (drawSprite(a.back, 0, 0) || drawSprite(a.edge, 0, 0, {.alpha = edgeAlpha(f)}) ||
        drawCircles(f, static_cast<float>(f) * 0.5f))
        return 1;
    if (drawListTexts()) return 1;
    if (page() == PAGE_GAMEPAD && drawGamepadTexts(padState)) return 1;
    if (drawPrompts()) return 1;
    moveCursor();
    limitCursor();
    if (waiting() == 1 && drawText(game.fonts.fontHelp, 500, 300, "設定するボタンを押してください", HELP_COLOUR))
        return 1;
    const float markX = page() == PAGE_GAMEPAD ? 230.0f : 20.0f;
    const float markY = page() == PAGE_GAMEPAD ? 151.0f + 30.0f * static_cast<float>(item())
                                               : 101.0f + 50.0f * static_cast<float>(item());
    if (drawText(game.fonts.fontHelp, markX, markY, "●", WHITE)) return 1;
    if (drawSprite(a.edge, 0, 0, {.alpha = edgeAlpha(f)}) || drawSprite(a.gold, 550, 550) ||
        drawSprite(a.menuTitle[5], 0, 0))
        return 1;
    char gold[32];
    std::snprintf(gold, sizeof gold, "%d", game.progress.gold);
    if (drawText(game.fonts.fontMenu, 640, 563, gold, WHITE) || E3DEndSprite()) return 1;
    if (E3DEndScene() || E3DPresent(game.swapChain)) return 1;

    handleBackspace(fromTitle);
    handleEnter(fromTitle);
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : 0;
}
