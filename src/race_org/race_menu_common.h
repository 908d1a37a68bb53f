// Pieces the race-choosing scenes share: the widget floor's calls, the menu background, the
// course pictures and the figures they print. Internal to src/race_org.
#pragma once

#include "data/codes.h"
#include "engine/e3d.h"
#include "ui/ui.h"

namespace racemenu {

constexpr int FIRST_COURSE = 1, LAST_COURSE = 14;

// These scenes take their keys once they have run MENU_KEY_DELAY frames.
using ui::drawPulsingText;
using ui::drawSprite;
using ui::drawText;
using ui::finishMenuFrame;
using ui::keepBgmPlaying;
using ui::keyPressed;
using ui::MENU_KEY_DELAY;
using ui::playMenuSound;
using ui::WHITE;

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
