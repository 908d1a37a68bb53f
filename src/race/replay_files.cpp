// The player's replay files: where they live, last.zkr at the end of every race the player drives
// and the replays kept from the result screen.
#include "race/replay_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "data/user_folders.h"
#include "engine/platform.h"
#include "race/replay.h"
#include "race/replay_scene.h"

ReplayKeeping replayKeeping;

namespace {

// The recording as it stands, its result and digest taken now, the recording going on.
Replay recordingSoFar() {
    ReplaySession& s = replaySession;
    const int wasRecording = s.recording;
    finishReplayRecording();
    s.recording = wasRecording;
    return s.recorded;
}

bool exists(const char* path) {
    struct stat st {};
    return stat(path, &st) == 0;
}

// The line on standard error when the folder a replay goes into (the data folder or replays/ in
// it, given as `folder`, errno telling why) cannot be made: nothing is written, the game goes on.
void folderFailed(const char* folder) {
    std::fprintf(stderr, "The replay could not be written: the folder %s cannot be made (%s)\n", folder,
                 std::strerror(errno));
}

// Keeping failed: the result screen says so, with errno's reason.
void keepingFailed() {
    replayKeeping.failed = 1;
    std::snprintf(replayKeeping.why, sizeof replayKeeping.why, "%s", std::strerror(errno));
}

}  // namespace

int replayFolderPath(char* buf, int size) {
    char data[512];
    if (userDataFolder(data, sizeof data) != 0) return 1;
    const int n = std::snprintf(buf, size_t(size), "%sreplays/", data);
    if (n <= 0 || n >= size) return 1;
    return platformMakeFolders(buf) != 0 ? 1 : 0;
}

int lastReplayPath(char* buf, int size) {
    char data[512];
    if (userDataFolder(data, sizeof data) != 0) return 1;
    const int n = std::snprintf(buf, size_t(size), "%s%s", data, LAST_REPLAY_NAME);
    if (n <= 0 || n >= size) return 1;
    return platformMakeFolders(data) != 0 ? 1 : 0;
}

void startPlayersRaceRecording() {
    replayKeeping = ReplayKeeping{};
    if (replaySession.playing) return;
    if (game.raceMode == MODE_GRAND_PRIX && game.progress.gpRound == GP_ENDING_RUN) {
        stopReplaySession();
        return;
    }
    startReplayRecording();
}

void saveLastReplay() {
    if (!replaySession.recording) return;
    finishReplayRecording();
    char path[600];
    if (lastReplayPath(path, sizeof path) != 0) folderFailed(path);
    else writeReplayFile(path, replaySession.recorded);
    if (replayKeeping.kept) {
        char folder[600];
        if (replayFolderPath(folder, sizeof folder) != 0) {
            folderFailed(folder);
        } else {
            std::snprintf(path, sizeof path, "%s%s", folder, replayKeeping.keptName);
            writeReplayFile(path, replaySession.recorded);
        }
    }
}

int keepRaceReplay() {
    if (!replaySession.recording) return 0;
    char folder[600];
    if (replayFolderPath(folder, sizeof folder) != 0) {
        keepingFailed();
        folderFailed(folder);
        return 0;
    }
    if (!replayKeeping.kept) {
        const std::time_t now = std::time(nullptr);
        std::tm t {};
        localtime_r(&now, &t);
        char path[700];
        for (int n = 0; n < 100; ++n) {
            char suffix[8] = "";
            if (n > 0) std::snprintf(suffix, sizeof suffix, "-%d", n);
            std::snprintf(replayKeeping.keptName, sizeof replayKeeping.keptName,
                          "%04d-%02d-%02d_%02d-%02d-%02d_c%02d%s.zkr", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                          t.tm_hour, t.tm_min, t.tm_sec, game.courseNumber % 100, suffix);
            std::snprintf(path, sizeof path, "%s%s", folder, replayKeeping.keptName);
            if (!exists(path)) break;
        }
    }
    char path[700];
    std::snprintf(path, sizeof path, "%s%s", folder, replayKeeping.keptName);
    if (writeReplayFile(path, recordingSoFar()) != 1) {
        keepingFailed();
        return 0;
    }
    replayKeeping.kept = 1;
    replayKeeping.failed = 0;
    replayKeeping.why[0] = '\0';
    return 1;
}

void watchReplayIfAsked() {
    if (!replayKeeping.watchAfter) return;
    replayKeeping.watchAfter = 0;
    char path[600];
    if (lastReplayPath(path, sizeof path) != 0) return;
    requestReplay(path, game.sceneCode, game.menuCursor);
    game.sceneCode = SCENE_REPLAY;
    game.sceneFrames = 0;
}
