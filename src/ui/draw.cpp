/*
 * Wraps the engine's draw calls so that a failure comes back as 1 and callers can chain draws with
 * ||.
 */
#include "ui/ui.h"

#include "data/game_state.h"

namespace ui {

int drawSprite(int sprite, float x, float y, const SpriteStyle& style) {
    // Clamped before the cast to unsigned char, where 256 would wrap to 0 and hide the sprite.
    const int alpha = style.alpha < 0 ? 0 : (style.alpha > 255 ? 255 : style.alpha);
    const E3DColor4UC colour = {static_cast<unsigned char>(alpha), 255, 255, 255};
    if (E3DSetSpriteARGB(sprite, colour) != 0) return 1;
    // The pivot uses one value for both x and y.
    if (E3DSetSpriteRotation(sprite, E3DVec2{style.centre, style.centre}, style.degrees) != 0) return 1;
    return E3DRenderSprite(sprite, style.scaleX, style.scaleY, E3DVec3{x, y, 0.0f}) != 0 ? 1 : 0;
}

int drawText(int font, float x, float y, const char* text, E3DColor4UC colour) {
    return E3DDrawTextByFontID(game.swapChain, font, E3DVec2{x, y}, text, colour, -1) != 0 ? 1 : 0;
}

int drawPlainText(float x, float y, const char* text, E3DColor4UC colour, float scale) {
    return E3DDrawText(E3DVec2{x, y}, scale, colour, text) != 0 ? 1 : 0;
}

}  // namespace ui
