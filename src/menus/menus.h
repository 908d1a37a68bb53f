// The front menus: title screen, main menu and settings. Each scene frame returns 0, or 1 when
// an engine call failed part-way through the frame.
#pragma once

// Scene 0: the animated title, "Push Enter Key!!", then the four-item menu (new game, continue,
// free run, settings). Esc after the first 20 frames ends the program, at once when nothing
// would be lost, else after the quit question.
int titleScreenFrame();

// A quit asked for by the player (Esc on the title, the window's close button): ends the program
// at once when the progress is saved, else opens the quit question (game.quitQuestion 1), which the
// dispatcher then runs in place of the scene until it is answered.
void askBeforeQuitting();
// One frame of the quit question: Enter quits without saving, S saves and quits, Backspace
// returns to the scene. 0, or 1 when an engine call failed.
int quitQuestionFrame();

// Scene 1: the hub with five tabs (race, customize, shop, paint, settings) and the question that
// returns to the title.
int mainMenuFrame();

// Scenes 1001 (fromTitle 0, back leads to the main menu) and 1002 (fromTitle 1, back leads to the
// title): save, load and the gamepad set-up.
int settingsFrame(int fromTitle);

// The main menu's animation, kept between its frames for the whole run: the tab strip's scroll
// position (it glides toward the highlighted tab) and the highlighted tab's zoom, 0..1.
struct MainMenuAnimation {
    float scroll;
    float zoom;
};
extern MainMenuAnimation mainMenuAnimation;
