// Drawing, keys and sounds of the two Grand Prix screens. Internal to src/race_org.
#pragma once

#include "data/codes.h"
#include "engine/e3d.h"
#include "race_org/menu_parts.h"

namespace gpscreen {

constexpr int KEY_DELAY = 20;  // the standings screen takes its keys once it has run 20 frames

constexpr E3DColor4UC WHITE = {255, 255, 255, 255};
constexpr E3DColor4UC PLAYER_YELLOW = {255, 255, 255, 50};  // the player's row in a table

// Held: down on this frame. Pressed: down on this frame and not on the one before.
bool keyHeld(int key);
bool keyPressed(int key);
using menuparts::drawText;
using menuparts::finishMenuFrame;
using menuparts::playMenuSound;

// One sprite at (x, y), white with the given alpha, unrotated. 0 on success.
int drawSprite(int sprite, float x, float y, int alpha = 255);

// Opens the frame and the sprite pass and draws the animated menu background for the frame
// counter: back.png, the two turning cir.png circles fading in, edge.png fading in. 0 on success.
int beginMenuFrame(int frames);

}  // namespace gpscreen
