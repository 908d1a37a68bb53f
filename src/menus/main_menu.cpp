// Scene 1, the main menu: five tabs in a strip that glides toward the highlighted one, the
// player's Gold, and the question that leads back to the title.
#include <cstdio>

#include "data/catalog.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/text_helpers.h"
#include "menus/menu_common.h"
#include "menus/menus.h"
#include "race_org/race_org.h"

using namespace menus;

MainMenuAnimation mainMenuAnimation;

namespace {

struct Tab {
    const char* help;
    int scene;
};
// Tabs 1..5 at index 0..4.
const Tab TABS[5] = {
    {"レースに参加します。", SCENE_CLASS_SELECT},
    {"車のカスタマイズを行います。", SCENE_CUSTOMIZE},
    {"パーツを購入することができます。", SCENE_PARTS_SHOP},
    {"ボディのカラーリングを変更できます。", SCENE_PAINT_SHOP},
    {"セーブ/ロード、コントローラーの設定などを行います。", SCENE_SETTINGS_FROM_MENU},
};
// The help line ends before the Gold plate, which stands from x 550.
constexpr float HELP_LINE_RIGHT = 545.0f;

void confirmTab() {
    // The class grades and the car's rank are brought up to date before any scene that reads them.
    game.menuConfirm = 0;
    computeClassGrades();
    computeCarRank();
    game.sceneFrames = 0;
    game.menuSubCursor = 0;
    game.sceneCode = TABS[game.menuCursor - 1].scene;
    game.menuCursor = 1;
    playMenuSound(SE_DECIDE);
}

void backToTitle() {
    mainMenuAnimation.scroll = 0.0f;
    mainMenuAnimation.zoom = 0.0f;
    game.menuConfirm = 0;
    game.menuCursor = 0;
    game.menuSubCursor = 0;
    game.sceneFrames = 0;
    game.menuStamp = 0;  // the title waits for Enter again
    game.sceneCode = SCENE_TITLE;
    playMenuSound(SE_BACK);
}

void handleKeys() {
    const bool ready = game.sceneFrames >= 21;
    if (!ready) return;
    if (game.menuConfirm == 0) {
        // Enter acts while held: a press carried over from the previous scene confirms as soon as
        // the menu accepts keys.
        if (keyHeld(VK_RETURN, AT_ONCE)) {
            confirmTab();
            return;
        }
        if (keyPressed(VK_LEFT, AT_ONCE) && game.menuCursor >= 2) {
            mainMenuAnimation.zoom = 0.0f;
            --game.menuCursor;
            playMenuSound(SE_CURSOR_ALT);
        }
        if (keyPressed(VK_RIGHT, AT_ONCE) && game.menuCursor < 5) {
            mainMenuAnimation.zoom = 0.0f;
            ++game.menuCursor;
            playMenuSound(SE_CURSOR_ALT);
        }
        if (keyPressed(VK_BACK, AT_ONCE)) {
            game.sceneFrames = 0;  // the question takes keys only after its own 20 frames
            game.menuConfirm = 1;
            playMenuSound(SE_BACK);
        }
    } else if (game.menuConfirm == 1) {
        if (keyHeld(VK_RETURN, AT_ONCE)) {
            backToTitle();
        } else if (keyPressed(VK_BACK, AT_ONCE)) {
            game.menuConfirm = 0;
            playMenuSound(SE_BACK);
        }
    }
}

void animate() {
    MainMenuAnimation& m = mainMenuAnimation;
    const float target = static_cast<float>(game.menuCursor);
    if (m.scroll < target) m.scroll += 0.1f;
    if (m.scroll > target) m.scroll -= 0.1f;
    if (m.zoom < 1.0f) m.zoom += 0.1f;
}

int drawTab(int k, float scroll, float zoom) {
    const float s = k == game.menuCursor ? 1.0f + zoom / 2.0f : 1.0f;
    const float x = 400.0f + 163.0f * static_cast<float>(k - 1) - 81.5f * s - 163.0f * (scroll - 1.0f);
    const float y = 270.0f - 72.5f * (s - 1.0f);
    return drawSprite(game.assets.menuTab[k - 1], x, y, {.scaleX = s, .scaleY = s});
}

int drawMenu() {
    const SharedAssets& a = game.assets;
    const MainMenuAnimation& m = mainMenuAnimation;
    if (E3DBeginScene(game.swapChain, 0, -1) || E3DBeginSprite()) return 1;
    if (drawSprite(a.back, 0, 0) || drawSprite(a.edge, 0, 0, {.alpha = edgeAlpha(game.sceneFrames)})) return 1;
    for (int k = 1; k <= 5; ++k)
        if (drawTab(k, m.scroll, m.zoom)) return 1;
    // The highlighted tab once more, on top of its neighbours.
    if (game.menuCursor >= 1 && game.menuCursor <= 5 && drawTab(game.menuCursor, m.scroll, m.zoom)) return 1;
    if (drawSprite(a.gold, 550, 550) || drawSprite(a.menuTitle[1], 0, 0) || E3DEndSprite()) return 1;

    if (game.menuCursor >= 1 && game.menuCursor <= 5 &&
        drawPulsingTextBefore(TABS[game.menuCursor - 1].help, 50.0f, 560.0f, HELP_LINE_RIGHT))
        return 1;
    char gold[32];
    std::snprintf(gold, sizeof gold, "%d", game.progress.gold);
    if (drawText(game.fonts.fontMenu, 640, 563, gold, WHITE)) return 1;
    if (game.menuConfirm == 1 &&
        drawText(game.fonts.fontHelp, 300, 500, "タイトル画面にもどる？ Enter / Back", HELP_COLOUR))
        return 1;
    if (E3DEndScene() || E3DPresent(game.swapChain)) return 1;
    return 0;
}

}  // namespace

int mainMenuFrame() {
    ++game.sceneFrames;
    game.menuStamp = 0;
    keepBgmPlaying();
    // Scenes that hand over here name the tab to highlight; anything else falls back to the
    // nearest real tab.
    if (game.menuCursor < 1) game.menuCursor = 1;
    if (game.menuCursor > 5) game.menuCursor = 5;
    handleKeys();
    animate();
    if (drawMenu()) return 1;
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : 0;
}
