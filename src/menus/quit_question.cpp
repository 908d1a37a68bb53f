// The question asked before a quit that would lose progress: Esc on the title or the window's
// close button while the progress in memory is not what the save file holds. It stands over
// whatever scene was running, which waits (no scene frame runs) until it is answered: Enter quits
// without saving, S saves and then quits, Backspace goes back.
#include "data/game_state.h"
#include "data/save_file.h"
#include "engine/platform.h"
#include "menus/menu_common.h"
#include "menus/menus.h"

using namespace menus;

namespace {


int drawQuestion() {
    const SharedAssets& a = game.assets;
    const int f = game.quitQuestionFrames;
    if (E3DBeginScene(game.swapChain, 0, -1) || E3DBeginSprite()) return 1;
    if (drawSprite(a.back, 0, 0) || drawSprite(a.edge, 0, 0, {.alpha = edgeAlpha(f)}) || E3DEndSprite()) return 1;
    const int font = game.fonts.fontHelp;
    if (drawText(game.fonts.fontMenu, 200, 250, "セーブしていない進み具合があります。", WHITE) ||
        drawText(font, 200, 290, "終了しますか？ Enter / Back", HELP_COLOUR) ||
        drawText(font, 200, 320, "S：セーブしてから終了", HELP_COLOUR))
        return 1;
    if (E3DEndScene() || E3DPresent(game.swapChain)) return 1;
    return 0;
}

}  // namespace

void askBeforeQuitting() {
    if (game.quitQuestion) return;
    if (!progressUnsaved()) platformExitNow(0);
    game.quitQuestion = 1;
    game.quitQuestionFrames = 0;
    playMenuSound(SE_DECIDE);
}

int quitQuestionFrame() {
    ++game.quitQuestionFrames;
    if (keyPressed(VK_RETURN, AT_ONCE)) platformExitNow(0);
    if (keyPressed(VK_S, AT_ONCE)) {
        // A save that fails has told the player why (saveProgress); the question stays.
        if (saveProgress() == 1) platformExitNow(0);
        playMenuSound(SE_REFUSED);
    }
    if (keyPressed(VK_BACK, AT_ONCE)) {
        game.quitQuestion = 0;
        playMenuSound(SE_BACK);
        return 0;
    }
    if (drawQuestion()) return 1;
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : 0;
}
