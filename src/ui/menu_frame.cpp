/*
 * Shared parts of a menu frame: sounds, music restarted once it stops, fade-ins driven by a frame
 * count, and the closing present and wait.
 */
#include "data/codes.h"
#include "data/game_state.h"
#include "ui/ui.h"

namespace ui {

void playMenuSound(int number) {
    if (number < SE_FIRST || number > SE_LAST) return;
    E3DPlaySound(game.assets.se[number], 0, 0, 0);
}

void keepBgmPlaying() {
    int playing = 0;
    if (E3DIsSoundPlaying(game.assets.bgm, &playing) != 0) return;
    if (!playing) E3DPlaySound(game.assets.bgm, 0, 0, 255);
}

void stopBgm() {
    int playing = 0;
    if (E3DIsSoundPlaying(game.assets.bgm, &playing) == 0 && playing) E3DStopSound(game.assets.bgm);
}

// 12.75 * 20 = 255, so the ramp meets full alpha at frame 20 without a jump.
int edgeAlpha(int frames) { return frames < 20 ? static_cast<int>(12.75f * static_cast<float>(frames)) : 255; }

int circleAlpha(int frames) {
    if (frames < 20) return frames;
    // Joins the slow ramp at frame 20 (4 * 20 - 60 = 20) and reaches the 140 cap at frame 50.
    const int alpha = 4 * frames - 60;
    return alpha > 140 ? 140 : alpha;
}

int drawCircles(int frames, float secondDegrees) {
    const int alpha = circleAlpha(frames);
    // The centre follows the scale: 256 * 1.1 = 281.6.
    if (drawSprite(game.assets.cir[0], -251.6f, 288.4f, {.scaleX = 1.1f, .scaleY = 1.1f, .alpha = alpha, .centre = 281.6f, .degrees = static_cast<float>(frames)}))
        return 1;
    return drawSprite(game.assets.cir[1], 440.4f, -319.6f, {.scaleX = 1.6f, .scaleY = 1.6f, .alpha = alpha, .centre = 409.6f, .degrees = secondDegrees});
}

int finishMenuFrame() {
    if (E3DEndScene() != 0 || E3DPresent(game.swapChain) != 0) return 1;
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : 0;
}

}  // namespace ui
