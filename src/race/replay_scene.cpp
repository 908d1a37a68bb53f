// Watching a replay: the viewer's keys, the race frames the speed asks for, the race's own picture
// and the bar with the replay time.
#include "race/replay_scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/pad_layout.h"
#include "data/race_state.h"
#include "data/replay_file.h"
#include "data/text_helpers.h"
#include "engine/e3d.h"
#include "race/race.h"
#include "race/race_draw.h"
#include "race/race_scene.h"
#include "race/replay.h"
#include "race/replay_play.h"

using namespace racedraw;

ReplayRequest replayRequest;

namespace {

constexpr long JUMP_FRAMES = 600;  // 10 s

void leaveReplay() {
    endPlayback();
    endReplayRace();
    game.sceneCode = replayRequest.returnScene;
    game.menuCursor = replayRequest.returnCursor;
    game.menuSubCursor = 0;
    game.sceneFrames = 0;
}

int startPlaying() {
    replayRequest.message[0] = '\0';
    Replay r;
    std::string message;
    const std::string name = replayRequest.path;
    if (!readReplayFile(name.c_str(), r, &message) || !setUpReplayRace(r, name.c_str(), &message)) {
        std::snprintf(replayRequest.message, sizeof replayRequest.message, "%s", message.c_str());
        std::fprintf(stderr, "%s\n", message.c_str());
        game.sceneCode = replayRequest.returnScene;
        game.menuCursor = replayRequest.returnCursor;
        game.sceneFrames = 0;
        return 0;
    }
    game.sceneFrames = 0;
    game.menuSubCursor = 0;
    beginPlayback();
    raceCameraStep();
    return 1;
}

// The viewer's keys are all read before anything steps the race: a step writes the replay's own
// race keys into the key arrays.
void viewerKeys() {
    ReplayPlayer& p = replayPlayer;
    const bool pause = keyPressed(VK_SPACE, AT_ONCE), faster = keyPressed(VK_UP, AT_ONCE),
               slower = keyPressed(VK_DOWN, AT_ONCE), back = keyPressed(VK_LEFT, AT_ONCE),
               on = keyPressed(VK_RIGHT, AT_ONCE), frameBack = keyPressed(VK_COMMA, AT_ONCE),
               frameOn = keyPressed(VK_PERIOD, AT_ONCE);
    raceCameraKeys();
    if (pause) p.paused = p.paused ? 0 : 1;
    if (faster && p.speed < PLAYBACK_SPEEDS - 1) p.speed += 1, p.tick = 0;
    if (slower && p.speed > 0) p.speed -= 1, p.tick = 0;
    if (back) seekPlayback(playbackFrame() - JUMP_FRAMES);
    if (on) seekPlayback(playbackFrame() + JUMP_FRAMES);
    if (frameBack || frameOn) {
        p.paused = 1;
        seekPlayback(playbackFrame() + (frameOn ? 1 : -1));
    }
}

void clockText(char* buf, int size, long frames) {
    const long cs = frames * 100 / 60;
    std::snprintf(buf, size_t(size), "%ld:%02ld.%02ld", cs / 6000, (cs / 100) % 60, cs % 100);
}

// The viewer's keys, or while the pad is in use its buttons as the player assigned them (the input
// folds them into the keys): pause, the 10 s jumps, the frame steps, the speeds and leaving.
void helpLine(char* buf, int size) {
    if (game.progress.useGamepad != 1) {
        std::snprintf(buf, size_t(size), "Space:一時停止 ←→:10秒 ,.:1コマ ↑↓:速さ 1-5:カメラ BackSpace:戻る");
        return;
    }
    // Slots: 1 cancel, 2 left, 3 right, 4 up, 5 down, 6 shift up, 7 shift down, 8 pause.
    char names[9][64];
    for (int slot = 1; slot < 9; ++slot) padMaskNames(padSlotMask(game.progress, slot), names[slot], sizeof names[slot]);
    std::snprintf(buf, size_t(size), "%s:一時停止 %s/%s:10秒 %s/%s:1コマ %s/%s:速さ 1-5:カメラ %s:戻る", names[8],
                  names[2], names[3], names[7], names[6], names[4], names[5], names[1]);
}

// The bar: how far the replay stands, its time and length, the speed, and the keys.
int drawReplayBar() {
    const long now = playbackFrame(), all = playbackLength();
    constexpr int CELLS = 24;
    const int done = all > 0 ? int(now * CELLS / all) : 0;
    std::string bar;
    for (int i = 0; i < CELLS; ++i) bar += i < done ? "■" : "□";
    char t1[32], t2[32], line[256];
    clockText(t1, sizeof t1, now);
    clockText(t2, sizeof t2, all);
    std::snprintf(line, sizeof line, "リプレイ %s %s / %s  x%s%s", bar.c_str(), t1, t2,
                  playbackSpeedName(replayPlayer.speed), replayPlayer.paused ? "  一時停止" : "");
    char help[400];
    helpLine(help, sizeof help);
    // A dark backing under both lines, over the HUD's lower edge and its frame counter.
    constexpr int FONT_SMALL_HEIGHT = 15;
    const int width = std::max(fixedPitchTextWidth(line, FONT_SMALL_HEIGHT), fixedPitchTextWidth(help, FONT_SMALL_HEIGHT));
    if (E3DBeginSprite() != 0 || ui::drawBacking(12.0f, 551.0f, 28.0f + float(width), 600.0f) != 0 || E3DEndSprite() != 0)
        return 1;
    if (drawText(game.fonts.fontSmall, 20.0f, 556.0f, line, WHITE)) return 1;
    return drawText(game.fonts.fontSmall, 20.0f, 576.0f, help, WHITE);
}

}  // namespace

void requestReplay(const char* path, int returnScene, int returnCursor) {
    std::snprintf(replayRequest.path, sizeof replayRequest.path, "%s", path);
    replayRequest.returnScene = returnScene;
    replayRequest.returnCursor = returnCursor;
    replayRequest.message[0] = '\0';
}

int replaySceneFrame() {
    if (!replayPlayer.active) {
        if (!startPlaying()) return 0;
    } else {
        if (keyPressed(VK_BACK, AT_ONCE)) {
            leaveReplay();
            return 0;
        }
        viewerKeys();
        ReplayPlayer& p = replayPlayer;
        if (!p.paused) {
            const int n = framesForTick(p.speed, p.tick++);
            for (int i = 0; i < n; ++i) playbackStep(i == n - 1 ? 1 : 0);
            if (playbackFrame() >= playbackLength()) p.paused = 1;
        } else {
            raceCameraStep();
        }
    }
    if (drawRaceFrame(drawReplayBar)) return 1;
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : 0;
}
