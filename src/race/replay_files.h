// The player's own replays in the per-user data folder: last.zkr, written for every race the
// player drives when it is left, and the replays kept from the result screen under a name with
// the date in replays/.
#pragma once

constexpr int REPLAY_NAME = 64;
// The result screen's texts, and its replay key, from this frame after the player's finish.
constexpr int RESULT_TEXT_FRAME = 331;

struct ReplayKeeping {
    int kept = 0;                  // 1 once this race's replay was kept under keptName
    int failed = 0;                // 1 when keeping it could not write the file
    char why[96] = {};             // then why (the system's reason)
    char keptName[REPLAY_NAME] = {};  // the file name in the replays folder
    int watchAfter = 0;            // 1: the result screen asked to watch the race once it is left
};
extern ReplayKeeping replayKeeping;

// The per-user data folder's replays/ and last.zkr in it, the folder made when missing. 0 on
// success; 1 when the folder cannot be made (errno tells why; the path is filled in all the same
// when it fits).
int replayFolderPath(char* buf, int size);
int lastReplayPath(char* buf, int size);

// After the game's set-up of a race the player drives (not a replay, not the ending run after a
// Grand Prix win): its keys are recorded from the first frame.
void startPlayersRaceRecording();
// When the race is left: its replay as last.zkr, and again under the kept name when it was kept
// (so the kept file holds the race to its end). A file that cannot be written is named with the
// reason on standard error and the game goes on.
void saveLastReplay();
// When the race has been left (the next scene chosen): the race's replay is watched first when the
// result screen asked for it, coming back to that scene afterwards.
void watchReplayIfAsked();
// The result screen's key: the race so far under "YYYY-MM-DD_HH-MM-SS_cNN.zkr" in replays/.
// 1 when written.
int keepRaceReplay();
