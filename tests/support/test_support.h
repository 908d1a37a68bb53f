// Shared helpers for the headless tests.
#pragma once

#include <string>
#include <vector>

#include "engine/e3d_headless.h"

// Starts the engine headless (E3DUseHeadless, E3DInit) and resets the game state to zero.
// Returns the swap chain.
int startHeadlessEngine();
void stopEngine();

// Starts the game on a build's program folder as the entry point does, with the headless engine
// for the window: the media folder from the executable's path, config.ini, the fonts, the parts
// catalog and the shared assets. Returns "" when every step went through, else the step that
// failed, so a fixture can assert on it.
std::string startGameOnBuild(const std::string& buildDir);
// Starts the engine headless with a build's data folder for whole races run by runRace: the media
// and program folders and the runs' player data. Returns "" or the step that failed.
std::string startRaceRunsOnBuild(const std::string& buildDir);

// A fresh empty folder under the build's test area, removed and made again on each call.
std::string freshTempDir(const std::string& name);
// Gives the game a home of its own under dir, as a player's account would be: HOME dir/home,
// XDG_DATA_HOME dir/data and XDG_CONFIG_HOME dir/config, then makes the game's data folder
// dir/data/zk and enters it, so the save file is "savedata.zkf" relative to the working directory
// and no older save lies beside it to be carried over. 0 on success, like chdir.
int enterGameHome(const std::string& dir);

// A loaded car body holds what the race looks up by name: the body material (the paint), the rear
// lamps' material and their part; each one missing fails the test.
void expectCarBodyNames(int model);

// Writes a w x h PNG filled with one RGBA colour.
bool writeSolidPng(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b,
                   unsigned char a);
// Writes a file with exactly the given bytes.
bool writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// Runs one dispatcher frame (it must have a scene) and returns the menu sounds it started,
// bit n for s<n>: every menu sound is stopped first, so only this frame's sounds count.
int dispatchFrameSounds();
// One press: the key is down for one dispatcher frame, then up for a keyboard snapshot with no
// frame, as a finger leaves the key. Returns the frame's menu sounds like dispatchFrameSounds.
int tapKeyFrame(int key);

// Queries of the last recorded frame (E3DLastFrame) for the fixtures that check what a screen
// drew. Pointers stay valid until the next frame is presented; nullptr when nothing matches.
struct DrawnFrame {
    // A drawn sprite's picture file name: its path after the last '/'.
    static std::string pictureName(const E3DDrawnSprite& s);
    // The sprites whose picture file is called name, in drawing order; the last of them.
    static std::vector<E3DDrawnSprite> spritesNamed(const std::string& name);
    static const E3DDrawnSprite* lastSpriteNamed(const std::string& name);
    // Every sprite's picture file name in drawing order.
    static std::vector<std::string> pictureOrder();
    // The first text that reads utf8, that starts with it, or that stands at (x, y).
    static const E3DDrawnText* text(const std::string& utf8);
    static const E3DDrawnText* textStartingWith(const std::string& utf8);
    static const E3DDrawnText* textAt(float x, float y);
};
