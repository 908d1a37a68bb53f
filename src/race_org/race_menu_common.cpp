#include "race_org/race_menu_common.h"

#include <cstdio>

#include "data/game_state.h"

namespace racemenu {

bool keyPressed(int key) {
    return game.sceneFrames > KEY_DELAY && game.keyState[key] == 1 && game.keyCount[key] < 2;
}

void playMenuSound(int number) {
    if (number < 1 || number > 8) return;
    E3DPlaySound(game.assets.se[number], 0, 0, 0);
}

void keepBgmPlaying() {
    int playing = 0;
    if (E3DIsSoundPlaying(game.assets.bgm, &playing) != 0) return;
    if (!playing) E3DPlaySound(game.assets.bgm, 0, 0, 255);
}

int drawSprite(int sprite, float x, float y, int alpha, float scale) {
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    const E3DColor4UC colour = {static_cast<unsigned char>(alpha), 255, 255, 255};
    if (E3DSetSpriteARGB(sprite, colour) != 0) return 1;
    if (E3DSetSpriteRotation(sprite, E3DVec2{0.0f, 0.0f}, 0.0f) != 0) return 1;
    return E3DRenderSprite(sprite, scale, scale, E3DVec3{x, y, 0.0f}) != 0 ? 1 : 0;
}

int drawText(int font, float x, float y, const char* text, E3DColor4UC colour) {
    return E3DDrawTextByFontID(game.swapChain, font, E3DVec2{x, y}, text, colour, -1) != 0 ? 1 : 0;
}

int beginMenuFrame(int heading) {
    const SharedAssets& a = game.assets;
    if (E3DBeginScene(game.swapChain, 0, -1) != 0 || E3DBeginSprite() != 0) return 1;
    const int f = game.sceneFrames;
    const int edgeAlpha = f < 20 ? static_cast<int>(12.75f * static_cast<float>(f)) : 255;
    if (drawSprite(a.back, 0, 0) || drawSprite(a.edge, 0, 0, edgeAlpha)) return 1;
    return drawSprite(heading, 0, 0);
}

int drawCoursePictures(int course, float smallX, float smallY) {
    if (course < FIRST_COURSE || course > LAST_COURSE) return 0;
    if (drawSprite(game.assets.courseLarge[course], 400, 70)) return 1;
    return drawSprite(game.assets.courseSmall[course], smallX, smallY);
}

int endSprites() { return E3DEndSprite() != 0 ? 1 : 0; }

int finishMenuFrame() {
    if (E3DEndScene() != 0 || E3DPresent(game.swapChain) != 0) return 1;
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : 0;
}

namespace {

void raceListKeys(int lastOpen, int raceMode, int backScene) {
    if (keyPressed(VK_LEFT) && game.menuCursor > 1) {
        --game.menuCursor;
        playMenuSound(SE_CURSOR_H);
    }
    if (keyPressed(VK_RIGHT) && game.menuCursor < lastOpen) {
        ++game.menuCursor;
        playMenuSound(SE_CURSOR_H);
    }
    if (keyPressed(VK_RETURN)) {
        game.raceMode = raceMode;
        game.sceneFrames = 0;
        game.menuCursor = 1;
        game.sceneCode = SCENE_LOADING;
        playMenuSound(SE_DECIDE);
        return;
    }
    if (keyPressed(VK_BACK)) {
        game.sceneFrames = 0;
        game.menuCursor = 1;
        game.sceneCode = backScene;
        playMenuSound(SE_BACK);
    }
}

}  // namespace

int raceListCursorFrame(const int* courses, int lastOpen, int raceMode, int ownScene, int backScene) {
    if (game.menuCursor < 1) game.menuCursor = 1;
    if (game.menuCursor > lastOpen) game.menuCursor = lastOpen;
    const int position = game.menuCursor;
    game.courseNumber = courses[position - 1];
    raceListKeys(lastOpen, raceMode, backScene);
    // courseNumber follows the cursor; the frame that leaves still shows the course it left on.
    if (game.sceneCode != ownScene) return position;
    game.courseNumber = courses[game.menuCursor - 1];
    return game.menuCursor;
}

void formatLapTime(char* buf, int size, int minutes, float seconds) {
    std::snprintf(buf, static_cast<size_t>(size), "%d.%5.3f", minutes, static_cast<double>(seconds));
}

int drawPrizes(const int prizes[3]) {
    static const char* const labels[3] = {"1st", "2nd", "3rd"};
    static const float rows[3] = {385.0f, 405.0f, 425.0f};
    for (int i = 0; i < 3; ++i) {
        char figure[16];
        std::snprintf(figure, sizeof figure, "%d", prizes[i]);
        if (drawText(game.fonts.fontMenu, 640, rows[i], labels[i]) || drawText(game.fonts.fontMenu, 690, rows[i], figure))
            return 1;
    }
    return 0;
}

}  // namespace racemenu
