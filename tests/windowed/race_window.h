// What the windowed race programs share: the game started in a window on the build folder, a
// dispatcher frame with the window's events taken, a key tapped for one frame, and screenshots
// read back and checked for being a drawn scene.
#pragma once

#include <cstdio>
#include <string>

#include "data/codes.h"
#include "shots.h"
#include "support/race_start.h"

namespace racewindow {

using namespace shots;

// The folder the screenshots go to.
inline std::string outDir;

// One dispatcher frame; the dispatcher's result.
inline int frame() {
    racestart::pump();
    return dispatchScene();
}

// n frames, fewer once the race scene is left.
inline void raceFrames(int n) {
    for (int i = 0; i < n && game.sceneCode == SCENE_RACE; ++i) frame();
}

// The key down for one frame, then up.
inline void key(int vk) {
    E3DFeedKey(vk, 1);
    frame();
    E3DFeedKey(vk, 0);
}

// The window's picture now, written as outDir/name.png and read back; a failed check when it cannot
// be taken or is not 800 x 600.
inline bool screenshot(const std::string& name, Picture& p) {
    const std::string path = outDir + "/" + name + ".png";
    if (E3DSaveScreenshot(path.c_str()) != 0 || !load(path, p) || p.w != 800 || p.h != 600) {
        check(false, name + ": screenshot");
        return false;
    }
    return true;
}

// screenshot, and a check that the picture looks like a drawn scene.
inline bool shot(const std::string& name, Picture& p) {
    if (!screenshot(name, p)) return false;
    std::string why;
    check(looksLikeScene(p, why), name + " looks like a scene (" + why + ")");
    return true;
}

// The game started in a window on the build folder (program, config.ini, data/), with outDir set;
// false, said on stderr with the program's name, when it did not start.
inline bool startWindowedGame(const char* program, const char* buildDir, const char* out) {
    outDir = out;
    const int started = racestart::startGame(buildDir, false);
    if (started != 0) std::fprintf(stderr, "%s: the game did not start (%d)\n", program, started);
    return started == 0;
}

}  // namespace racewindow
