// Pieces the three front scenes share: keys, menu sounds and the drawing calls they repeat.
// Internal to src/menus.
#pragma once

#include "data/codes.h"
#include "engine/e3d.h"

namespace menus {

constexpr E3DColor4UC WHITE = {255, 255, 255, 255};
constexpr E3DColor4UC HELP_COLOUR = {255, 255, 255, 100};  // help lines and prompts
constexpr E3DColor4UC GREY = {255, 155, 155, 155};

// A key is pressed on the first frame it is down; held on every frame it is down.
bool keyPressed(int key);
bool keyHeld(int key);

// Plays one menu sound effect once. A sound that cannot play is not an error for the menu.
void playMenuSound(int number);
// The menu music: started looping when it is not playing, or stopped when it is.
void keepBgmPlaying();
void stopBgm();

// One sprite at (x, y) with scale and alpha, its colour otherwise white and unrotated. 0 on success.
int drawSprite(int sprite, float x, float y, float scale = 1.0f, int alpha = 255);
// The same, rotated by degrees about a point given from the sprite's top-left corner.
int drawRotatedSprite(int sprite, float x, float y, float scale, int alpha, float centre, float degrees);
// Text in one of the game's fonts.
int drawText(int font, float x, float y, const char* text, E3DColor4UC colour);

// Alpha of the frame picture edge.png: fading in over the first 20 frames.
int edgeAlpha(int frames);
// Alpha of the two rotating circles of the menu background.
int circleAlpha(int frames);
// The two rotating circles of the title's and the settings' background (both cir.png handles):
// the first turns by one degree a frame, the second by secondDegrees.
int drawCircles(int frames, float secondDegrees);

}  // namespace menus
