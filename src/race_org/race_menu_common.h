// Pieces the race-choosing scenes share: keys, menu sounds, the menu background, the course
// pictures and the figures they print. Internal to src/race_org.
#pragma once

#include "data/codes.h"
#include "engine/e3d.h"
#include "race_org/menu_parts.h"

namespace racemenu {

// Keys count only once the scene has run this many frames, so a key held from the scene before
// does not act at once.
constexpr int KEY_DELAY = 20;

constexpr E3DColor4UC WHITE = {255, 255, 255, 255};

constexpr int FIRST_COURSE = 1, LAST_COURSE = 14;

// A key is pressed on the first frame it is down, and only once the scene accepts keys.
bool keyPressed(int key);

using menuparts::drawText;
using menuparts::finishMenuFrame;
using menuparts::keepBgmPlaying;
using menuparts::playMenuSound;

// One sprite at (x, y), white, unrotated, with the given alpha and scale. 0 on success.
int drawSprite(int sprite, float x, float y, int alpha = 255, float scale = 1.0f);

// Opens the frame and the sprite pass and draws the menu background: back.png, the frame picture
// edge.png fading in over the first frames, and the heading picture. 0 on success.
int beginMenuFrame(int heading);
// The course's title picture at (400, 70) and its small picture at (smallX, smallY); nothing for
// a number outside 1..14.
int drawCoursePictures(int course, float smallX = 188.0f, float smallY = 90.0f);
// Ends the sprite pass. Text is drawn after it.
int endSprites();

// One frame of the cursor of a list that shows one course at a time (the class race lists, time
// attack, the free run's courses): the cursor held to 1..lastOpen, courseNumber following it
// (courses[position - 1]), Left and Right walking it, Return starting raceMode's race through
// the loading scene, Back going to backScene (both start the next scene at frame 0, cursor 1).
// Returns the position to draw: the new one while the list stays on screen, the one it left on
// otherwise.
int raceListCursorFrame(const int* courses, int lastOpen, int raceMode, int ownScene, int backScene);

// "%d.%5.3f" of a record or lap time into buf (at least 32 bytes).
void formatLapTime(char* buf, int size, int minutes, float seconds);
// "1st", "2nd", "3rd" at x 640 and the three prizes at x 690, rows 385, 405 and 425.
int drawPrizes(const int prizes[3]);

}  // namespace racemenu
