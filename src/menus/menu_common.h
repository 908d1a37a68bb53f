// Pieces the three front scenes share: the widget floor's calls and the colours they repeat.
// Internal to src/menus.
#pragma once

#include "data/codes.h"
#include "engine/e3d.h"
#include "ui/ui.h"

namespace menus {

using ui::AT_ONCE;
using ui::circleAlpha;
using ui::drawCircles;
using ui::drawPlainText;
using ui::drawPulsingText;
using ui::drawPulsingTextBefore;
using ui::drawSprite;
using ui::drawText;
using ui::edgeAlpha;
using ui::keepBgmPlaying;
using ui::keyHeld;
using ui::keyPressed;
using ui::playMenuSound;
using ui::stopBgm;
using ui::WHITE;

constexpr E3DColor4UC HELP_COLOUR = {255, 255, 255, 100};  // help lines and prompts
constexpr E3DColor4UC GREY = {255, 155, 155, 155};

}  // namespace menus
