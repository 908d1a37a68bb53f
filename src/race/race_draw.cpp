// Race keys and drawing shorthands.
#include "race/race_draw.h"

#include "data/game_state.h"

namespace racedraw {

bool keyHeld(int key) { return game.keyState[key & 255] == 1; }

bool keyJustPressed(int key) { return game.keyState[key & 255] == 1 && game.keyCount[key & 255] < 2; }

int wrapAlpha(int value) { return ((value % 256) + 256) % 256; }

int clampAlpha(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

void drawSprite(int sprite, float x, float y, float scaleX, float scaleY, int alpha) {
    if (sprite <= 0) return;
    E3DSetSpriteARGB(sprite, withAlpha(clampAlpha(alpha)));
    E3DSetSpriteRotation(sprite, E3DVec2{0.0f, 0.0f}, 0.0f);
    E3DRenderSprite(sprite, scaleX, scaleY, E3DVec3{x, y, 0.0f});
}

int drawFontText(int font, float x, float y, const char* text, E3DColor4UC colour) {
    return E3DDrawTextByFontID(game.swapChain, font, E3DVec2{x, y}, text, colour, -1) != 0 ? 1 : 0;
}

int drawPlainText(float x, float y, const char* text, E3DColor4UC colour, float scale) {
    return E3DDrawText(E3DVec2{x, y}, scale, colour, text) != 0 ? 1 : 0;
}

}  // namespace racedraw
