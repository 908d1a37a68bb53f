// Replay playback: stepping, snapshots and seeking.
#include "race/replay_play.h"

#include <algorithm>

#include "data/game_state.h"
#include "engine/e3d.h"
#include "race/race.h"
#include "race/race_scene.h"
#include "race/replay.h"

ReplayPlayer replayPlayer;

namespace {

RaceSnapshot takeSnapshot() {
    RaceSnapshot s;
    s.frame = replaySession.frame;
    s.race = race;
    const int n = game.carCount < MAX_RACE_CARS ? game.carCount : MAX_RACE_CARS;
    for (int i = 0; i < n; ++i) s.cars[i] = raceCars[i];
    s.sceneFrames = game.sceneFrames;
    s.menuCursor = game.menuCursor;
    s.menuSubCursor = game.menuSubCursor;
    s.lapCount = game.lapCount;
    s.run = replaySession.run;
    s.inRun = replaySession.inRun;
    return s;
}

void restoreSnapshot(const RaceSnapshot& s) {
    race = s.race;
    const int n = game.carCount < MAX_RACE_CARS ? game.carCount : MAX_RACE_CARS;
    for (int i = 0; i < n; ++i) raceCars[i] = s.cars[i];
    game.sceneFrames = s.sceneFrames;
    game.menuCursor = s.menuCursor;
    game.menuSubCursor = s.menuSubCursor;
    game.lapCount = s.lapCount;
    replaySession.run = s.run;
    replaySession.inRun = s.inRun;
    replaySession.frame = s.frame;
}

// The cap is full: every other snapshot goes (frame 0 stays) and the spacing doubles.
void thinSnapshots() {
    ReplayPlayer& p = replayPlayer;
    p.snapshotSpacing *= 2;
    const long spacing = p.snapshotSpacing;
    std::erase_if(p.snapshots, [spacing](const RaceSnapshot& s) { return s.frame % spacing != 0; });
}

}  // namespace

void beginPlayback() {
    replayPlayer = ReplayPlayer{};
    replayPlayer.active = 1;
    replayPlayer.snapshots.reserve(size_t(std::min<long>(playbackLength() / SNAPSHOT_FRAMES + 1, SNAPSHOT_CAP)));
    replayPlayer.snapshots.push_back(takeSnapshot());
    // The viewer's own pad setting between the race frames: the input and the help line read it.
    game.progress.useGamepad = playersOwnGamepad();
}

void endPlayback() { replayPlayer = ReplayPlayer{}; }

long playbackFrame() { return replaySession.frame; }
long playbackLength() { return replaySession.played.header.frames; }

void playbackStep(int presentation) {
    if (replaySession.frame >= playbackLength()) return;
    const SimOptions kept = simOptions;
    simOptions.presentation = presentation;
    // The race's own keys mean what they meant as it was driven: its pause keys follow its setting.
    const int viewerPad = game.progress.useGamepad;
    game.progress.useGamepad = replaySession.played.header.useGamepad;
    race.raceFrame += 1;
    if (presentation) {
        E3DSet3DSoundListenerMovement(-1);
        E3DUpdateSound();
    }
    raceDecidingSteps();
    if (presentation) raceCameraStep();
    raceRulesStep();
    simOptions = kept;
    game.progress.useGamepad = viewerPad;
    // The rules' request to leave belongs to the race as it was driven; the replay goes on.
    ReplayPlayer& p = replayPlayer;
    const long f = replaySession.frame;
    if (f % p.snapshotSpacing != 0 || (!p.snapshots.empty() && p.snapshots.back().frame >= f)) return;
    if (int(p.snapshots.size()) >= p.snapshotCap) thinSnapshots();
    if (f % p.snapshotSpacing == 0) p.snapshots.push_back(takeSnapshot());
}

void seekPlayback(long frame) {
    if (frame < 0) frame = 0;
    if (frame > playbackLength()) frame = playbackLength();
    const std::vector<RaceSnapshot>& snaps = replayPlayer.snapshots;
    // The latest snapshot at or before the frame; used going back, or going forward past it.
    const RaceSnapshot* from = nullptr;
    for (auto it = snaps.rbegin(); it != snaps.rend(); ++it)
        if (it->frame <= frame) {
            from = &*it;
            break;
        }
    if (from && (frame < replaySession.frame || from->frame > replaySession.frame)) restoreSnapshot(*from);
    while (replaySession.frame < frame - 1) playbackStep(0);
    // The last frame with the picture's work, so the view stands where the race does.
    if (replaySession.frame < frame) playbackStep(1);
    else raceCameraStep();
}

const char* playbackSpeedName(int speed) {
    static const char* const NAMES[PLAYBACK_SPEEDS] = {"1/4", "1/2", "1", "2", "4"};
    return speed >= 0 && speed < PLAYBACK_SPEEDS ? NAMES[speed] : "1";
}

int framesForTick(int speed, int tick) {
    switch (speed) {
        case 0: return tick % 4 == 3 ? 1 : 0;
        case 1: return tick % 2 == 1 ? 1 : 0;
        case 3: return 2;
        case 4: return 4;
        default: return 1;
    }
}
