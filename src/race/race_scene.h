// The race scene: one frame of a race per call (clock, keys, the simulation of every car, the
// race rules, rendering, overlays, leaving), its cameras
// and render passes, the gauge HUD, the text layer with the result texts and the ending credits.
#pragma once

// ---- The race frame --------------------------------------------------------------------------

// One frame of the race scene (scene code 101): the whole frame in its fixed order, drawing and
// presenting included. Returns 0 after a normal frame and 1 when a render or present call of the
// engine failed (the frame then stops at that point). Runs the same with the headless back end,
// which records what a frame drew; tools run whole races through it.
int raceSceneFrame();
// The same frame up to and including present, without the pacing and the leaving that follow it
// (benchmarks time the work of a frame with it). 1 when a render or present call failed.
int raceFrameToPresent();

// The part of the race frame that decides the race, the same with or without drawing: the race
// keys (from the player, or from the replay being played, or into the one being recorded), the
// countdown, the developer and view keys, the freeze key, and the simulation unless frozen.
void raceDecidingSteps();

// The drawing part of the race frame: the 3D passes, the sprite pass with its overlays, the text
// layer, then moreText (when given) over everything, and present. 1 when an engine call failed.
int drawRaceFrame(int (*moreText)());
// The camera keys 1..5 alone.
void raceCameraKeys();

// The developer and view keys (HDR tuning, computer-driver mistake, cameras 1..5, countdown skip,
// viewing the car ahead or behind): they act whether or not the simulation is frozen.
void raceViewKeys();

// ---- Cameras and rendering -------------------------------------------------------------------

// Places the camera and the sky for race.cameraMode (-1 start, 0 chase, 1 course camera, 2 side,
// 3 wide course camera, 4 far).
void raceCameraStep();
// The 3D passes into the scene target (depth-and-normal pass with lean and engine shake, user
// shader, opaque and transparent passes, smoke and shadows). Non-zero when an engine render call
// failed.
int renderRaceScene();
// The HDR chain when both the setting and the course ask for it; *ran receives 1 when it ran.
// Non-zero when a post-processing call failed.
int renderRaceHdr(int* ran);
// 1 when car i is drawn in full (wheels, smoke, shadow): its place is within drawPlaceWindow of
// the viewed car's.
int carIsNear(int i);

// ---- HUD -------------------------------------------------------------------------------------

// The gauge HUD sprites of the viewed car (tachometer, needle, speed digits, base and lap rows,
// fuel, tires, engine, car info, map). Drawn inside the sprite pass.
void drawGaugeHud();
// The text layer: ending credits, "NOW LOADING.", the racing text and the result texts. Drawn after
// E3DEndSprite. Returns 0, or 1 when an engine text call failed.
int drawRaceText();
// The credits of the ending run, timed by race.raceFrame. Returns 0, or 1 on a failed text call.
int drawEndingCredits();
// The result texts after the player's finish. Returns 0, or 1 on a failed text call.
int drawResultTexts();
// The bands under the free run's result times (one lap row each and one for the total), with the
// alpha of the result picture; the other races show no times and draw nothing here.
void drawResultTimeBands(int alpha);
// A race or lap time as the HUD prints it: "%d.%5.3f " (minutes, seconds). buffer: 40 bytes.
void formatRaceTime(char* buffer, double minutes, double seconds);
