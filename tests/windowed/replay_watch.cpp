// Watching a replay in the real window: last.zkr in the player's data folder (the script records it
// beforehand) is opened from the replay list (R on the class select), and the playback is checked
// by the game's own frames: the bar is drawn, a pause holds the replay time, a frame step moves it
// by one frame either way, and the slow speeds advance a half and a quarter as fast as the normal
// one. Screenshots of the paused replay with its bar and of the slow motion stay in the pictures'
// folder.
// Arguments: the build folder, a folder for the pictures. Exit code 0 when every check holds.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/progress.h"
#include "race/replay_play.h"
#include "cli_args.h"
#include "race_window.h"

namespace {

using namespace racewindow;

// n frames, whatever the scene (a replay is not the race scene).
void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

// The bar's text line as the last frame drew it ("" when it was not drawn).
std::string barLine() {
    for (const E3DDrawnText& t : E3DLastFrame().texts)
        if (t.y == 556.0f) return t.text;
    return "";
}

// The bar's two text lines (y 556 to 596, x 20 to 440, where both have writing): the white
// pixels of the writing, and the median brightness of all, the backing the bar lays over the race
// picture (the writing is the lesser part).
struct BarPixels {
    int white = 0;
    int median = 0;
};
BarPixels barPixels(const Picture& p) {
    BarPixels b;
    std::vector<int> brightness;
    for (int y = 556; y < 596; ++y)
        for (int x = 20; x < 440; ++x) {
            const unsigned char* c = p.at(x, y);
            b.white += c[0] > 235 && c[1] > 235 && c[2] > 235;
            brightness.push_back((c[0] + c[1] + c[2]) / 3);
        }
    std::nth_element(brightness.begin(), brightness.begin() + long(brightness.size() / 2), brightness.end());
    b.median = brightness[brightness.size() / 2];
    return b;
}

// Frames the replay advances over `display` display frames at the speed it stands at.
long advanceOver(int display) {
    const long from = playbackFrame();
    frames(display);
    return playbackFrame() - from;
}

}  // namespace

int main(int argc, char** argv) {
    Cli cli{"replay_watch", "A replay watched in the real window: bar, pause, frame steps, slow motion.",
            "BUILD_DIR OUT_DIR", nullptr, 0, 2, 2};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (!startWindowedGame("replay_watch", argv[1], argv[2])) return 1;
    resetProgress();
    game.sceneCode = SCENE_CLASS_SELECT;
    game.sceneFrames = 0;
    frames(30);
    key(VK_R);
    check(game.sceneCode == SCENE_REPLAY_LIST, "R on the class select opens the replay list");
    frames(30);
    key(VK_RETURN);  // last.zkr stands first
    check(game.sceneCode == SCENE_REPLAY, "Enter in the list watches the replay");
    if (game.sceneCode != SCENE_REPLAY) {
        E3DBye();
        std::printf("%d failure(s)\n", failures);
        return 1;
    }
    frame();  // the replay's race is set up
    check(replayPlayer.active == 1 && playbackLength() > 1200, "the replay plays (" +
                                                                   std::to_string(playbackLength()) + " frames)");
    // The race's start: its countdown and first seconds, as they were driven.
    check(advanceOver(400) == 400, "at the normal speed the replay runs one race frame a display frame");
    // 400 frames of 1/60 s: 6.66 s (to the hundredth below).
    const std::string bar = barLine();
    check(bar.find("0:06.66 / ") != std::string::npos, "the bar shows the replay time after 400 frames: " + bar);

    key(VK_SPACE);
    const long held = playbackFrame();
    check(replayPlayer.paused == 1, "Space pauses");
    check(advanceOver(90) == 0, "paused, the replay time stands over 90 frames");
    Picture paused;
    if (shot("replay_paused", paused)) {
        const BarPixels b = barPixels(paused);
        check(b.white > 400 && b.median < 60, "the bar and its help line are drawn: " + std::to_string(b.white) +
                                                  " white pixels of writing on a backing of median brightness " +
                                                  std::to_string(b.median));
    }
    key(VK_PERIOD);
    check(playbackFrame() == held + 1, "period steps one frame on");
    frames(30);
    check(playbackFrame() == held + 1 && replayPlayer.paused == 1, "and the replay stays paused on it");
    key(VK_COMMA);
    check(playbackFrame() == held, "comma steps one frame back");

    key(VK_SPACE);
    check(replayPlayer.paused == 0, "Space plays on");
    const long normal = advanceOver(120);
    key(VK_DOWN);
    const long half = advanceOver(120);
    key(VK_DOWN);
    check(playbackSpeedName(replayPlayer.speed) == std::string("1/4"), "down twice: a quarter of the speed");
    const long quarter = advanceOver(120);
    std::printf("      over 120 display frames: %ld race frames at 1, %ld at 1/2, %ld at 1/4\n", normal, half,
                quarter);
    check(normal == 120 && half == 60 && quarter == 30, "slow motion advances a half and a quarter as fast");
    frames(2);
    Picture slow;
    if (shot("replay_slow_motion", slow)) check(barLine().find("x1/4") != std::string::npos, "the bar names x1/4");

    key(VK_BACK);
    check(game.sceneCode == SCENE_REPLAY_LIST && replayPlayer.active == 0, "Backspace leaves for the list");
    E3DBye();
    std::printf("%d failure(s)\n", failures);
    return failures ? 1 : 0;
}
