/*
 * Draws the Grand Prix screens' shared background, leaving the sprite pass open for callers to add
 * to and end.
 */
#include "race_org/gp_draw.h"

#include "data/game_state.h"

namespace gpscreen {

int beginMenuFrame(int frames) {
    if (E3DBeginScene(game.swapChain, 0, -1) != 0 || E3DBeginSprite() != 0) return 1;
    const SharedAssets& a = game.assets;
    // Integer halving: frames 5 passes 2.0, not 2.5.
    if (drawSprite(a.back, 0, 0) || ui::drawCircles(frames, static_cast<float>(frames / 2))) return 1;
    return drawSprite(a.edge, 0, 0, {.alpha = ui::edgeAlpha(frames)});
}

}  // namespace gpscreen
