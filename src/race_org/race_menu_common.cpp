/*
 * Supplies the frame opening, list cursor and printed figures of the race-choosing scenes. A frame
 * runs from beginMenuFrame through the sprite drawing to endSprites, then the text, then
 * finishMenuFrame. raceListCursorFrame turns the shared game.menuCursor into game.courseNumber and
 * lets raceListKeys move the cursor or switch the scene.
 */
#include "race_org/race_menu_common.h"

#include <cstdio>

#include "data/codes.h"
#include "data/game_state.h"

namespace racemenu {

int beginMenuFrame(int heading) {
    const SharedAssets& a = game.assets;
    if (E3DBeginScene(game.swapChain, 0, -1) != 0 || E3DBeginSprite() != 0) return 1;
    if (drawSprite(a.back, 0, 0) || drawSprite(a.edge, 0, 0, {.alpha = ui::edgeAlpha(game.sceneFrames)})) return 1;
    return drawSprite(heading, 0, 0);
}

int drawCoursePictures(int course, float smallX, float smallY) {
    if (course < FIRST_COURSE || course > LAST_COURSE) return 0;
    if (drawSprite(game.assets.courseLarge[course], 400, 70)) return 1;
    return drawSprite(game.assets.courseSmall[course], smallX, smallY);
}

int endSprites() { return E3DEndSprite() != 0 ? 1 : 0; }

namespace {

void raceListKeys(int lastOpen, int raceMode, int backScene) {
    if (keyPressed(VK_LEFT, MENU_KEY_DELAY) && game.menuCursor > 1) {
        --game.menuCursor;
        playMenuSound(SE_CURSOR_ALT);
    }
    if (keyPressed(VK_RIGHT, MENU_KEY_DELAY) && game.menuCursor < lastOpen) {
        ++game.menuCursor;
        playMenuSound(SE_CURSOR_ALT);
    }
    // Return is handled before Back and leaves at once, so when both are pressed the race starts.
    if (keyPressed(VK_RETURN, MENU_KEY_DELAY)) {
        game.raceMode = raceMode;
        game.sceneFrames = 0;
        // Resetting the cursor does not lose the choice, since raceListCursorFrame has already
        // stored the course in courseNumber.
        game.menuCursor = 1;
        game.sceneCode = SCENE_LOADING;
        playMenuSound(SE_DECIDE);
        return;
    }
    if (keyPressed(VK_BACK, MENU_KEY_DELAY)) {
        game.sceneFrames = 0;
        game.menuCursor = 1;
        game.sceneCode = backScene;
        playMenuSound(SE_BACK);
    }
}

}  // namespace

int raceListCursorFrame(const int* courses, int lastOpen, int raceMode, int ownScene, int backScene) {
    // lastOpen must be at least 1, because the cursor less one indexes courses.
    if (game.menuCursor < 1) game.menuCursor = 1;
    if (game.menuCursor > lastOpen) game.menuCursor = lastOpen;
    const int position = game.menuCursor;
    // Set before the keys are read, so that leaving with Return carries the chosen course. In the
    // class C list, cursor 3 gives course 5; pressing Right with lastOpen 4 then gives course 11
    // below.
    game.courseNumber = courses[position - 1];
    raceListKeys(lastOpen, raceMode, backScene);
    // courseNumber follows the cursor; the frame that leaves still shows the course it left on.
    if (game.sceneCode != ownScene) return position;
    game.courseNumber = courses[game.menuCursor - 1];
    return game.menuCursor;
}

void formatLapTime(char* buf, int size, int minutes, float seconds) {
    // The width of 5 is already filled by one digit and three decimals, so 1 minute 5.25 seconds
    // prints as "1.5.250", without a leading zero.
    std::snprintf(buf, static_cast<size_t>(size), "%d.%5.3f", minutes, static_cast<double>(seconds));
}

int drawPrizes(const int prizes[3]) {
    static const char* const labels[3] = {"1st", "2nd", "3rd"};
    static const float rows[3] = {385.0f, 405.0f, 425.0f};
    for (int i = 0; i < 3; ++i) {
        // Sixteen bytes hold any 32-bit int with its sign and terminator.
        char figure[16];
        std::snprintf(figure, sizeof figure, "%d", prizes[i]);
        if (drawText(game.fonts.fontMenu, 640, rows[i], labels[i]) || drawText(game.fonts.fontMenu, 690, rows[i], figure))
            return 1;
    }
    return 0;
}

}  // namespace racemenu
