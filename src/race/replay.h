// Recording a race's keys into a replay and playing a replay's keys back into the race frame.
// The race frame calls raceInputStep once, first thing; everything the race does after it runs
// the same whether its keys came from the player or from a replay.
#pragma once

#include <cstdint>
#include <string>

#include "data/replay_file.h"

struct ReplaySession {
    int recording = 0;  // 1 while the race's keys are appended to `recorded`
    int playing = 0;    // 1 while the race's keys come from `played`
    Replay recorded;
    Replay played;
    size_t run = 0;     // the run of `played` the next frame reads, and frames of it used
    int inRun = 0;
    long frame = 0;     // frames fed so far
};
extern ReplaySession replaySession;

// The keys of the replay's key list as the key arrays hold them now.
uint32_t currentReplayKeys();
// Writes keys into the key arrays (held: state 1, fresh presses count 1, held ones 2).
void applyReplayKeys(uint32_t keys);

// Once per race frame before anything reads a key: the played replay's next keys into the key
// arrays, or the keys as they are into the recording.
void raceInputStep();

// Starts recording the race just set up (after any change to its laps or rain): the header from
// the race as it stands.
void startReplayRecording();
// Ends the recording: the player's result and the digest of the race as it stands now.
void finishReplayRecording();
// Stops recording or playing without anything more.
void stopReplaySession();

// FNV-1a of every car's state (position, speed, heading, slide, engine, gear, laps, places, fuel,
// wear, lap and race times, the computer driver's timers and counters).
uint64_t raceStateDigest();

// Sets up the race a replay holds and starts playing its keys: the race parameters and the
// player's car and Grand Prix standing from the replay (the player's own progress is kept aside
// and put back by endReplayRace), the set-up with the replay's seed, then its laps and rain. The
// set-up must give the field the replay was recorded with; when the data folder differs, or the
// set-up fails, 0 with a message naming `name` (the race is then abandoned and the progress put
// back). 1 when the race stands ready at its first frame.
int setUpReplayRace(const Replay& r, const char* name, std::string* message);
// The player's own gamepad setting (1 on), also while a played race has lent the replay's.
int playersOwnGamepad();
// Tears a played race down and puts the player's own progress back, whatever the race booked.
void endReplayRace();
