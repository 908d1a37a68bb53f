/*
 * Gives the menus input, sound and drawing helpers, nearly all of them thin forwards to menuparts,
 * while key tests read the shared game state directly.
 */
#include "menus/menu_common.h"

#include "data/game_state.h"
#include "race_org/menu_parts.h"

namespace menus {

// Adds a limit to keyHeld's test: once keyCount reaches 2 this turns false, while keyHeld stays
// true.
bool keyPressed(int key) { return game.keyState[key] == 1 && game.keyCount[key] < 2; }
bool keyHeld(int key) { return game.keyState[key] == 1; }

void playMenuSound(int number) { menuparts::playMenuSound(number); }
void keepBgmPlaying() { menuparts::keepBgmPlaying(); }

// The stop is sent only if the query succeeds and reports the music as playing.
void stopBgm() {
    int playing = 0;
    if (E3DIsSoundPlaying(game.assets.bgm, &playing) == 0 && playing) E3DStopSound(game.assets.bgm);
}

int drawSprite(int sprite, float x, float y, float scale, int alpha) {
    return menuparts::drawWhiteSprite(sprite, x, y, scale, alpha);
}

int drawRotatedSprite(int sprite, float x, float y, float scale, int alpha, float centre, float degrees) {
    return menuparts::drawWhiteSprite(sprite, x, y, scale, alpha, centre, degrees);
}

int drawText(int font, float x, float y, const char* text, E3DColor4UC colour) {
    return menuparts::drawText(font, x, y, text, colour);
}

int edgeAlpha(int frames) { return menuparts::edgeAlpha(frames); }
int circleAlpha(int frames) { return menuparts::circleAlpha(frames); }
int drawCircles(int frames, float secondDegrees) { return menuparts::drawCircles(frames, secondDegrees); }

}  // namespace menus
