// Scene 0, the title: an animated picture that waits for Enter, then the four-item menu.
#include <cmath>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "engine/platform.h"
#include "menus/menu_common.h"
#include "menus/menus.h"

using namespace menus;

namespace {

constexpr int ITEM_NEW_GAME = 0, ITEM_CONTINUE = 1, ITEM_FREE_RUN = 2, ITEM_SETTINGS = 3;
constexpr float ITEM_Y[4] = {330.0f, 380.0f, 430.0f, 480.0f};

// Leaves the title for another scene with the decide sound. The title's menu stays open
// (menuStamp 1) for when the player comes back.
void leaveTitleFor(int sceneCode) {
    game.sceneFrames = 0;
    game.menuCursor = 1;
    game.menuSubCursor = 0;
    game.menuConfirm = 0;
    game.sceneCode = sceneCode;
    playMenuSound(SE_DECIDE);
}

void confirmItem() {
    switch (game.menuSubCursor) {
    case ITEM_NEW_GAME:
        resetProgress();
        markNewGameUnsaved();  // quitting before the first save asks first
        leaveTitleFor(SCENE_BODY_SELECTION);
        break;
    case ITEM_CONTINUE:
        // Continue from the save file; without one there is nothing to continue.
        if (loadProgress() == 1)
            leaveTitleFor(SCENE_MAIN_MENU);
        else
            playMenuSound(SE_REFUSED);
        break;
    case ITEM_FREE_RUN:
        leaveTitleFor(SCENE_FREE_RUN_CARS);
        break;
    case ITEM_SETTINGS:
        leaveTitleFor(SCENE_SETTINGS_FROM_TITLE);
        break;
    default:
        break;
    }
}

void handleKeys() {
    // Esc ends the game, but not in the first frames, so a key held from before cannot. With
    // progress unsaved it asks first, on a fresh press, so the Esc that was held while the player
    // answered "back" does not ask again at once.
    if (keyHeld(VK_ESCAPE, 20)) {
        if (!progressUnsaved()) platformExitNow(0);
        if (keyPressed(VK_ESCAPE, AT_ONCE)) {
            askBeforeQuitting();
            return;
        }
    }

    // Another scene may have left its own cursor here; the menu has items 0..3 only.
    if (game.menuSubCursor < 0 || game.menuSubCursor > 3) game.menuSubCursor = 0;
    if (keyPressed(VK_RETURN, AT_ONCE)) {
        // The first Enter opens the menu with item 0 highlighted. A stamp other scenes left
        // behind counts as "waiting" too, so the title can never stand without its menu.
        if (game.menuStamp != 1) {
            game.menuStamp = 1;
            game.menuSubCursor = 0;
        }
        else
            confirmItem();
    }
    if (game.menuStamp != 1) return;
    if (keyPressed(VK_UP, AT_ONCE) && game.menuSubCursor > 0) {
        --game.menuSubCursor;
        playMenuSound(SE_CURSOR_ALT);
    }
    if (keyPressed(VK_DOWN, AT_ONCE) && game.menuSubCursor < 3) {
        ++game.menuSubCursor;
        playMenuSound(SE_CURSOR_ALT);
    }
}

float logoY(int frames) {
    if (frames < 20) return 60.0f;
    if (frames >= 50) return 90.0f;
    return static_cast<float>(frames + 40);
}

int logoAlpha(int frames) {
    if (frames < 30) return 0;
    const int alpha = 4 * frames - 30;
    return alpha > 245 ? 245 : alpha;
}

// The highlighted item is drawn at full strength and wobbles gently; the others stand back, dimmed,
// so the choice is seen at a glance. The row marker beside it is drawn with the texts.
constexpr int ITEM_ALPHA_HIGHLIGHTED = 255;
constexpr int ITEM_ALPHA_OTHER = 120;
constexpr E3DColor4UC MARKER_YELLOW = {255, 255, 220, 60};

int drawMenuItems(int frames) {
    const SharedAssets& a = game.assets;
    for (int item = 0; item < 4; ++item) {
        float x = 250.0f, y = ITEM_Y[item];
        const bool highlighted = item == game.menuSubCursor;
        if (highlighted) {
            x += std::sin(static_cast<float>(frames));
            y += std::sin(static_cast<float>(frames) / 2.0f);
        }
        if (drawSprite(a.titleMenu[item], x, y, {.alpha = highlighted ? ITEM_ALPHA_HIGHLIGHTED : ITEM_ALPHA_OTHER}))
            return 1;
    }
    return 0;
}

// The row marker left of the highlighted item, as the garage lists mark their cursor row.
int drawItemMarker() {
    const int item = game.menuSubCursor >= 0 && game.menuSubCursor < 4 ? game.menuSubCursor : 0;
    return drawText(game.fonts.fontMenu, 222.0f, ITEM_Y[item] + 12.0f, "◆", MARKER_YELLOW);
}

int drawTitle() {
    const SharedAssets& a = game.assets;
    const int f = game.sceneFrames;
    if (E3DBeginScene(game.swapChain, 0, -1) || E3DBeginSprite()) return 1;
    if (drawSprite(a.back, 0, 0) || drawCircles(f, static_cast<float>(f / 2)) ||
        drawSprite(a.edge, 0, 0, {.alpha = edgeAlpha(f)}) || drawSprite(a.titlePic, 0, 0) ||
        drawSprite(a.logo, 170, logoY(f), {.scaleX = 0.7f, .scaleY = 0.7f, .alpha = logoAlpha(f)}) ||
        drawSprite(a.to, 20, 540, {.scaleX = 0.3f, .scaleY = 0.3f}))
        return 1;
    if (game.menuStamp == 1 && drawMenuItems(f)) return 1;
    if (E3DEndSprite()) return 1;
    if (game.menuStamp == 1 && drawItemMarker()) return 1;
    if (game.menuStamp != 1 && f >= 70 &&
        drawPlainText(320.0f, 450.0f, "Push Enter Key!!", WHITE, 0.8f))
        return 1;
    if (f < 26) {  // the fade-in from black, over the prompt and everything else
        if (E3DBeginSprite() || drawSprite(a.black, 0, 0, {.alpha = 255 - 10 * f}) || E3DEndSprite()) return 1;
    }
    if (E3DEndScene() || E3DPresent(game.swapChain)) return 1;
    return 0;
}

}  // namespace

int titleScreenFrame() {
    ++game.sceneFrames;
    stopBgm();
    handleKeys();
    if (drawTitle()) return 1;
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : 0;
}
