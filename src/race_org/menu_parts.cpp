/*
 * Wraps the engine's sound, sprite, text and frame calls for the menus, working on the handles
 * kept in game. drawCircles takes its alpha from circleAlpha and draws through drawWhiteSprite.
 * The drawing calls report an engine failure as 1, while the two sound calls report nothing.
 * finishMenuFrame closes and presents the scene, so it comes after the frame's drawing.
 */
#include "race_org/menu_parts.h"

#include "data/codes.h"
#include "data/game_state.h"

namespace menuparts {

void playMenuSound(int number) {
    if (number < SE_FIRST || number > SE_LAST) return;
    E3DPlaySound(game.assets.se[number], 0, 0, 0);
}

void keepBgmPlaying() {
    int playing = 0;
    // A failed query returns early, because playing would still be 0 and the music would be
    // started again.
    if (E3DIsSoundPlaying(game.assets.bgm, &playing) != 0) return;
    if (!playing) E3DPlaySound(game.assets.bgm, 0, 0, 255);
}

int drawWhiteSprite(int sprite, float x, float y, float scale, int alpha, float centre, float degrees) {
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    const E3DColor4UC colour = {static_cast<unsigned char>(alpha), 255, 255, 255};
    if (E3DSetSpriteARGB(sprite, colour) != 0) return 1;
    if (E3DSetSpriteRotation(sprite, E3DVec2{centre, centre}, degrees) != 0) return 1;
    return E3DRenderSprite(sprite, scale, scale, E3DVec3{x, y, 0.0f}) != 0 ? 1 : 0;
}

int drawText(int font, float x, float y, const char* text, E3DColor4UC colour) {
    return E3DDrawTextByFontID(game.swapChain, font, E3DVec2{x, y}, text, colour, -1) != 0 ? 1 : 0;
}

// 12.75 * 20 is 255, so the fade meets the constant without a step; frame 10 gives 127.
int edgeAlpha(int frames) { return frames < 20 ? static_cast<int>(12.75f * static_cast<float>(frames)) : 255; }

int circleAlpha(int frames) {
    if (frames < 20) return frames;
    // Continues the slow start without a jump: frame 19 gives 19, frame 20 gives 20, then 4 a
    // frame up to 140 at frame 50.
    const int alpha = 4 * frames - 60;
    return alpha > 140 ? 140 : alpha;
}

int drawCircles(int frames, float secondDegrees) {
    const int alpha = circleAlpha(frames);
    if (drawWhiteSprite(game.assets.cir[0], -251.6f, 288.4f, 1.1f, alpha, 281.6f, static_cast<float>(frames)))
        return 1;
    return drawWhiteSprite(game.assets.cir[1], 440.4f, -319.6f, 1.6f, alpha, 409.6f, secondDegrees);
}

int finishMenuFrame() {
    if (E3DEndScene() != 0 || E3DPresent(game.swapChain) != 0) return 1;
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : 0;
}

}  // namespace menuparts
