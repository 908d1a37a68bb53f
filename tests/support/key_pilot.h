// The line pilot as the player's hands in a headless race run: before each frame it decides the
// race keys from the player's car as the last frame left it, feeds them to the engine's keyboard
// and reads them into the key arrays, as the game's dispatcher does. Optionally it retires from
// the pause menu at a chosen frame (Esc, then Enter), so a recorded race can hold a retirement.
// Pass pressPilotKeys as RunnerOptions::beforeFrame with a KeyPilot as its context, and set
// RunnerOptions::playerKeys.
#pragma once

#include <vector>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d_headless.h"
#include "support/line_pilot.h"
#include "support/line_pilot_race.h"

struct KeyPilot {
    linepilot::Pilot pilot;
    int ready = 0;
    long frame = 0;
    long retireAt = -1;  // >= 0: Esc on this frame, Enter two frames later
};

// The keys for the coming frame into the engine's keyboard (the dispatcher reads them).
inline void feedPilotKeys(KeyPilot& k) {
    if (!k.ready) {
        std::vector<double> x, z;
        for (int i = 0; i <= courseData.aiLineLast && i < COURSE_POINTS; ++i) {
            x.push_back(courseData.aiLine.x[i]);
            z.push_back(courseData.aiLine.z[i]);
        }
        k.pilot.tune = linepilot::tuningFromEnvironment();
        k.pilot.tune.latency = 0;
        k.pilot.setLine(x, z);
        E3DResetKeys();
        k.ready = 1;
    }
    const RaceCar& me = raceCars[game.playerCar];
    const linepilot::Keys keys = me.finished ? linepilot::Keys{} : k.pilot.decide(linepilot::frameOf(me));
    E3DFeedKey(VK_LEFT, keys.left);
    E3DFeedKey(VK_RIGHT, keys.right);
    E3DFeedKey(VK_C, keys.accelerate);
    E3DFeedKey(VK_X, keys.brake);
    E3DFeedKey(VK_UP, keys.shiftUp);
    E3DFeedKey(VK_DOWN, keys.shiftDown);
    if (k.retireAt >= 0) {
        E3DFeedKey(VK_ESCAPE, k.frame == k.retireAt);
        E3DFeedKey(VK_RETURN, k.frame == k.retireAt + 2);
    }
    k.frame += 1;
}

inline void pressPilotKeys(void* context) {
    feedPilotKeys(*static_cast<KeyPilot*>(context));
    readInput();
}
