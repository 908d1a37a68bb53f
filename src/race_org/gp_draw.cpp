#include "race_org/gp_draw.h"

#include "data/game_state.h"

namespace gpscreen {

bool keyHeld(int key) { return game.keyState[key] == 1; }
bool keyPressed(int key) { return game.keyState[key] == 1 && game.keyCount[key] < 2; }

int drawSprite(int sprite, float x, float y, int alpha) { return menuparts::drawWhiteSprite(sprite, x, y, 1.0f, alpha); }

int beginMenuFrame(int frames) {
    if (E3DBeginScene(game.swapChain, 0, -1) != 0 || E3DBeginSprite() != 0) return 1;
    const SharedAssets& a = game.assets;
    if (drawSprite(a.back, 0, 0) || menuparts::drawCircles(frames, static_cast<float>(frames / 2))) return 1;
    return drawSprite(a.edge, 0, 0, menuparts::edgeAlpha(frames));
}

}  // namespace gpscreen
