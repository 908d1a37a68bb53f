#include "garage/garage_common.h"

#include "data/game_state.h"

GarageState garage;

namespace garage_ui {

bool keyPressed(int key) { return game.keyState[key] == 1 && game.keyCount[key] < 2; }
bool keyHeld(int key) { return game.keyState[key] == 1; }
int keyHeldFrames(int key) { return game.keyState[key] == 1 ? game.keyCount[key] : 0; }

void playSound(int number) {
    if (number < SE_FIRST || number > SE_LAST) return;
    E3DPlaySound(game.assets.se[number], 0, 0, 0);
}

int drawText(int font, float x, float y, const char* text, E3DColor4UC colour) {
    return E3DDrawTextByFontID(game.swapChain, font, E3DVec2{x, y}, text, colour, -1);
}

int drawSprite(int sprite, float x, float y, float scaleX, float scaleY, E3DColor4UC colour) {
    // Colour and rotation are set for every draw: another scene may have left its own on the sprite.
    if (E3DSetSpriteARGB(sprite, colour) != 0) return 1;
    if (E3DSetSpriteRotation(sprite, E3DVec2{0.0f, 0.0f}, 0.0f) != 0) return 1;
    return E3DRenderSprite(sprite, scaleX, scaleY, E3DVec3{x, y, 0.0f});
}

int edgeFadeAlpha(int frames) { return frames < 20 ? static_cast<int>(static_cast<float>(frames) * 12.75f) : 255; }

const char* rankLetter(int rank) {
    static const char* const LETTERS[RANK_COUNT] = {"C", "B", "A", "S", "Z"};
    return rank >= 0 && rank < RANK_COUNT ? LETTERS[rank] : "C";
}

}  // namespace garage_ui
