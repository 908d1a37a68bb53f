#include "race_org/gp_draw.h"

#include "data/game_state.h"

namespace gpscreen {

namespace {

E3DColor4UC whiteWithAlpha(int alpha) {
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    return E3DColor4UC{static_cast<unsigned char>(alpha), 255, 255, 255};
}

int drawTurning(int sprite, float x, float y, float scale, int alpha, float centre, float degrees) {
    if (E3DSetSpriteARGB(sprite, whiteWithAlpha(alpha)) != 0) return 1;
    if (E3DSetSpriteRotation(sprite, E3DVec2{centre, centre}, degrees) != 0) return 1;
    return E3DRenderSprite(sprite, scale, scale, E3DVec3{x, y, 0.0f}) != 0 ? 1 : 0;
}

}  // namespace

bool keyHeld(int key) { return game.keyState[key] == 1; }
bool keyPressed(int key) { return game.keyState[key] == 1 && game.keyCount[key] < 2; }

void playMenuSound(int number) {
    if (number < 1 || number > 8) return;
    E3DPlaySound(game.assets.se[number], 0, 0, 0);
}

int drawSprite(int sprite, float x, float y, int alpha) { return drawTurning(sprite, x, y, 1.0f, alpha, 0.0f, 0.0f); }

int drawText(int font, float x, float y, const char* text, E3DColor4UC colour) {
    return E3DDrawTextByFontID(game.swapChain, font, E3DVec2{x, y}, text, colour, -1) != 0 ? 1 : 0;
}

int beginMenuFrame(int frames) {
    if (E3DBeginScene(game.swapChain, 0, -1) != 0 || E3DBeginSprite() != 0) return 1;
    const SharedAssets& a = game.assets;
    int circleAlpha = frames < 20 ? frames : 4 * frames - 60;
    if (circleAlpha > 140) circleAlpha = 140;
    const int edgeAlpha = frames < 20 ? static_cast<int>(12.75f * static_cast<float>(frames)) : 255;
    if (drawSprite(a.back, 0, 0)) return 1;
    if (drawTurning(a.cir[0], -251.6f, 288.4f, 1.1f, circleAlpha, 281.6f, static_cast<float>(frames))) return 1;
    if (drawTurning(a.cir[1], 440.4f, -319.6f, 1.6f, circleAlpha, 409.6f, static_cast<float>(frames / 2))) return 1;
    return drawSprite(a.edge, 0, 0, edgeAlpha);
}

int finishMenuFrame() {
    if (E3DEndScene() != 0 || E3DPresent(game.swapChain) != 0) return 1;
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : 0;
}

}  // namespace gpscreen
