// Drawing, keys and sounds of the two Grand Prix screens. Internal to src/race_org.
#pragma once

#include "data/codes.h"
#include "engine/e3d.h"
#include "ui/ui.h"

namespace gpscreen {

using ui::WHITE;
constexpr E3DColor4UC PLAYER_YELLOW = {255, 255, 255, 50};  // the player's row in a table

using ui::AT_ONCE;
using ui::drawPulsingText;
using ui::drawSprite;
using ui::drawText;
using ui::finishMenuFrame;
using ui::keyHeld;
using ui::keyPressed;
using ui::MENU_KEY_DELAY;
using ui::playMenuSound;

// Opens the frame and the sprite pass and draws the animated menu background for the frame
// counter: back.png, the two turning cir.png circles fading in, edge.png fading in. 0 on success.
int beginMenuFrame(int frames);

}  // namespace gpscreen
