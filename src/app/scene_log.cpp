// Developer aid: when the environment variable ZK_SCENE_LOG names a file, every dispatched frame
// appends one line "<frame> <sceneCode> <sceneFrames> <menuCursor> <menuSubCursor> <menuConfirm>
// <menuStamp> <held>" to it, held being the lowest key code the frame read as down (0: none) (frame counts the dispatched frames from 1; while the quit question stands over the
// scene, the scene code is -1 and the frames are the question's). A script driving the real window
// with key presses reads it to wait for a scene's frames rather than for wall time, so the game can
// draw slowly or fast, and to see where each key took the menu before it confirms anything. Off when the variable is unset; a file that cannot be opened is reported
// once and the log stays off.
#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "data/game_state.h"

namespace {
FILE* sceneLog = nullptr;
int sceneLogTried = 0;
long loggedFrames = 0;
}  // namespace

void writeSceneLog() {
    if (!sceneLogTried) {
        sceneLogTried = 1;
        const char* path = std::getenv("ZK_SCENE_LOG");
        if (path == nullptr || path[0] == '\0') return;
        sceneLog = std::fopen(path, "w");
        if (sceneLog == nullptr) std::fprintf(stderr, "scene log: cannot open %s, no scene log\n", path);
    }
    if (sceneLog == nullptr) return;
    loggedFrames += 1;
    int held = 0;
    for (int k = 1; k < 256 && held == 0; ++k)
        if (game.keyState[k] == 1) held = k;
    // The quit question stands over the scene: its frames are logged as those of scene -1.
    const bool asking = game.quitQuestion != 0;
    std::fprintf(sceneLog, "%ld %d %d %d %d %d %d %d\n", loggedFrames, asking ? QUIT_QUESTION_LOG_CODE : game.sceneCode,
                 asking ? game.quitQuestionFrames : game.sceneFrames, game.menuCursor, game.menuSubCursor,
                 game.menuConfirm, game.menuStamp, held);
    std::fflush(sceneLog);
}
