// The widget floor every scene draws and reads its keys through: the key helpers with the
// scene-start delay spelt out on every call, one sprite call with its look named in a style record,
// text, the pulsing help line, the menu background, sounds and the end of a menu frame.
#pragma once

#include "engine/e3d.h"

namespace ui {

// ---- Keys ----------------------------------------------------------------------------------------
// A scene that ignores keys for its first frames (so that a key held from the scene before does
// not act at once) passes how many frames it waits.

// Keys count from the scene's first frame, whatever the frame counter holds.
constexpr int AT_ONCE = 0;
// The menus' usual wait: keys count once the scene has run more than 20 frames.
constexpr int MENU_KEY_DELAY = 20;

// Pressed: down on this frame and not on the one before (the engine's press counter below 2).
// Held: down on this frame. With a delay above 0 either is true only once sceneFrames > delay.
bool keyPressed(int key, int delay);
bool keyHeld(int key, int delay);
// Frames in a row the key has been down (1 on the first frame), 0 when it is up.
int keyHeldFrames(int key);

// ---- Sprites and text ----------------------------------------------------------------------------
// e.g. drawSprite(a.logo, 170, y, {.scaleX = 0.7f, .scaleY = 0.7f, .alpha = logoAlpha(f)})

constexpr E3DColor4UC WHITE = {255, 255, 255, 255};

struct SpriteStyle {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int alpha = 255;       // held to 0..255; the sprite is drawn white with this alpha
    float centre = 0.0f;   // the turning point (centre, centre) from the sprite's top-left corner
    float degrees = 0.0f;  // turned by this many degrees about it
};

// The sprite at (x, y), depth 0. Colour and rotation are set on every draw, since another scene
// may have left its own on the sprite. 0 on success, 1 when an engine call failed (a sprite that
// failed to load, handle 0, fails at the first call and draws nothing).
int drawSprite(int sprite, float x, float y, const SpriteStyle& style = {});

// Text in one of the game's fonts at (x, y). 0 on success, 1 when it could not be drawn.
int drawText(int font, float x, float y, const char* text, E3DColor4UC colour = WHITE);
// Text in the engine's own face. 0 on success, 1 when it could not be drawn.
int drawPlainText(float x, float y, const char* text, E3DColor4UC colour, float scale = 1.0f);

// Draws the text in fontMenu at the integer parts of x and y, white, its alpha the integer part of
// |sin(sceneFrames x 3.14 / 180)| x 255: it fades in and out every 180 frames. Returns the
// engine's result.
int drawPulsingText(const char* text, float x, float y);
// drawPulsingText for a line that has to end before x = right (the menus' bottom line beside the
// Gold plate): a text too wide for one line is wrapped (wrapText), its lines 20 pixels apart and
// moved up by half a line for each line more, so they keep clear of the bottom edge. Returns the
// engine's result.
int drawPulsingTextBefore(const char* text, float x, float y, float right);

// Wraps CP932 text into at most maxLines lines no wider than width pixels in the game's
// fixed-pitch face of the given height (a single-byte character is half the height wide, a
// double-byte one the whole height). Lines break only between characters, never inside a
// double-byte character, a word of kana, letters or digits, before a closing mark or after an
// opening one; a word longer than a line is cut after the last character that fits. Spaces at a
// break are dropped. Text beyond maxLines lines is left out. Returns the number of lines.
constexpr int WRAP_LINE_BYTES = 128;
int wrapText(const char* text, int width, int fontHeight, char lines[][WRAP_LINE_BYTES], int maxLines);

// ---- Backings -----------------------------------------------------------------------------------
// Texts that stand over a busy picture (the turning showroom, say) get a dark backing.

// A dark, half-transparent box (black.png scaled to it); call inside a sprite pass.
int drawBacking(float x0, float y0, float x1, float y1);
// One line in fontHelp at (x, y) on a backing of its own, a few pixels larger than the text (it
// opens and closes a sprite pass): a question asked over a scene.
int drawQuestion(float x, float y, const char* text, E3DColor4UC colour);

// ---- Menu pieces ---------------------------------------------------------------------------------

// Plays the menu sound effect s<number> (SE_FIRST..SE_LAST) once. A sound that cannot play is no
// error for a menu.
void playMenuSound(int number);
// Starts the menu music looping again when it has stopped; stopBgm stops it when it plays.
void keepBgmPlaying();
void stopBgm();

// Alpha of the frame picture edge.png: fading in over the first 20 frames.
int edgeAlpha(int frames);
// Alpha of the two turning circles of the menu background.
int circleAlpha(int frames);
// The two turning circles of the menu background (both cir.png handles): the first turns by one
// degree a frame, the second by secondDegrees.
int drawCircles(int frames, float secondDegrees);

// Ends the scene, presents it and holds 60 frames a second. 0 on success.
int finishMenuFrame();

}  // namespace ui
