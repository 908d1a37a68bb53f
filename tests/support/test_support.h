// Shared helpers for the headless tests.
#pragma once

#include <string>
#include <vector>

// Starts the engine headless (E3DUseHeadless, E3DInit) and resets the game state to zero.
// Returns the swap chain.
int startHeadlessEngine();
void stopEngine();

// A fresh empty folder under the build's test area, removed and made again on each call.
std::string freshTempDir(const std::string& name);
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
