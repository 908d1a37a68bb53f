// What every menu screen draws and plays the same way: the race-choosing scenes, the Grand Prix
// screens and the front menus. In a namespace of its own so that a screen's own helpers of the
// same name stay unambiguous.
#pragma once

#include "engine/e3d.h"

namespace menuparts {

// Plays the menu sound effect s<number> (1..8) once. A sound that cannot play is no error for a
// menu.
void playMenuSound(int number);
// Starts the menu music looping again when it has stopped.
void keepBgmPlaying();

// The sprite at (x, y), white with the alpha (held to 0..255), scaled, turned by degrees about
// the point (centre, centre) from its top-left corner. 0 on success, 1 when an engine call failed.
int drawWhiteSprite(int sprite, float x, float y, float scale, int alpha, float centre = 0.0f, float degrees = 0.0f);
// Text in one of the game's fonts at (x, y). 0 on success, 1 when it could not be drawn.
int drawText(int font, float x, float y, const char* text, E3DColor4UC colour = {255, 255, 255, 255});

// Alpha of the frame picture edge.png: fading in over the first 20 frames.
int edgeAlpha(int frames);
// Alpha of the two turning circles of the menu background.
int circleAlpha(int frames);
// The two turning circles of the menu background (both cir.png handles): the first turns by one
// degree a frame, the second by secondDegrees.
int drawCircles(int frames, float secondDegrees);

// Ends the scene, presents it and holds 60 frames a second. 0 on success.
int finishMenuFrame();

}  // namespace menuparts
