// Watching a replay: the race simulated again from its keys, frame by frame, with snapshots of the
// race record every few seconds so that any moment is reached at once: rewinding restores the
// nearest snapshot at or before it and simulates on from there without drawing. The snapshots are
// held to a fixed number: when a long race fills them, every other one goes and they are taken half
// as often from then on, so they stay evenly spread over the race and a rewind never simulates more
// than one spacing's frames.
#pragma once

#include <cstddef>
#include <vector>

#include "data/race_car.h"
#include "data/race_state.h"

constexpr int SNAPSHOT_FRAMES = 180;  // three seconds between snapshots, until they are thinned
// The most snapshots kept (each is sizeof(RaceSnapshot), about 20 KB with twelve cars): 480 cover
// 24 minutes at the first spacing; a two-hour replay ends with one every 24 s.
constexpr int SNAPSHOT_CAP = 480;
constexpr int PLAYBACK_SPEEDS = 5;    // 1/4, 1/2, 1, 2, 4
constexpr int NORMAL_SPEED = 2;

// Everything a race frame changes: the race record, the cars, the shared fields the rules set and
// where the replay's keys stand.
struct RaceSnapshot {
    long frame = 0;
    RaceState race;
    RaceCar cars[MAX_RACE_CARS];
    int sceneFrames = 0, menuCursor = 0, menuSubCursor = 0, lapCount = 0;
    std::size_t run = 0;
    int inRun = 0;
};

struct ReplayPlayer {
    int active = 0;
    int paused = 0;
    int speed = NORMAL_SPEED;  // index into the speeds
    int tick = 0;              // display frames since the last simulated one (slow speeds)
    int snapshotCap = SNAPSHOT_CAP;        // 2 or more
    long snapshotSpacing = SNAPSHOT_FRAMES;  // SNAPSHOT_FRAMES doubled once per thinning
    std::vector<RaceSnapshot> snapshots;     // by frame, every multiple of the spacing reached so far
};
extern ReplayPlayer replayPlayer;

// The race stands set up by setUpReplayRace: playback starts at frame 0, paused or not.
void beginPlayback();
void endPlayback();
// Frames simulated so far and in all.
long playbackFrame();
long playbackLength();
// One race frame of the replay without drawing: the deciding steps, the camera, the rules; a
// snapshot every SNAPSHOT_FRAMES. presentation 0 leaves out what only the picture and the sound
// read. Nothing past the replay's last frame. A snapshot on every multiple of the spacing reached
// for the first time; when the cap is full, the snapshots are thinned first.
void playbackStep(int presentation);
// Takes the race to the state after `frame` frames (held to 0 .. length): from the nearest
// snapshot at or before it when going back (or when it is far ahead), simulating without drawing.
void seekPlayback(long frame);
// The speeds' names and their frames per display frame (numerator / denominator).
const char* playbackSpeedName(int speed);
// How many race frames the display frame `tick` (counted from 0) of the speed simulates.
int framesForTick(int speed, int tick);
