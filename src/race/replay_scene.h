// The replay scenes: watching a replay (scene 102) and the list of the player's replays (scene 11).
#pragma once

// Which replay the watching scene plays, where it goes when left, and why the last one could not
// be played (shown by the list).
struct ReplayRequest {
    char path[600] = {};
    int returnScene = 0;
    int returnCursor = 1;
    char message[400] = {};
};
extern ReplayRequest replayRequest;

// Asks the watching scene to play `path` next, coming back to returnScene.
void requestReplay(const char* path, int returnScene, int returnCursor);

// Scene 102: the replay's race simulated again from its keys and drawn with the race cameras
// (camera keys 1..5): Space pauses, Left and Right jump 10 s back and on, comma and period step
// one frame back and on (pausing), Up and Down change the speed (1/4, 1/2, 1, 2, 4), Backspace
// leaves; with the pad in use its pause button pauses, the shift buttons step, the cursor buttons
// jump and change the speed and cancel leaves, and the help line names those buttons. A bar at the bottom shows the replay time. A file that cannot be played goes back to
// the scene it came from with the reason in replayRequest.message.
int replaySceneFrame();
// Scene 11: the player's replays, last.zkr first, then the kept ones newest first; Enter plays the
// one under the cursor, Backspace goes back to the class select.
int replayListFrame();
