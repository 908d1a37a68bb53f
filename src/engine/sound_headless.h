// Sound calls for tests and benchmarks: what a sound's state is, and control over the device.
// The game itself never calls these.
#pragma once

#include "engine/e3d.h"

struct E3DSoundInfo {
    int playing;        // as E3DIsSoundPlaying
    int positional;     // loaded as a 3D sound
    int streamed;       // read from disk while it plays
    int loopCount;      // of the current or last play
    double position;    // seconds into the recording, counting every pass of a loop
    double duration;    // seconds of one pass at the recorded pitch
    float volume, rate, emiDist, doppler;
    E3DVec3 pos, velocity;
    // How the listener hears it, as computed at the last placement or E3DUpdateSound:
    float heardGain;    // volume x distance fade (flat sounds: the volume)
    float heardPan;     // -1 fully left .. 0 ahead or behind .. 1 fully right
    float heardRate;    // rate x Doppler shift: the rate the device plays it at
    int voiced;         // 1 while the device mixes it
};
int E3DGetSoundInfo(int sound, E3DSoundInfo* info);

// Before E3DInit: 1 makes the headless back end open the sound device too (tests that listen to
// the device's output); the play clock stays the frame clock.
int E3DSoundUseDeviceHeadless(int on);
// 1 while a sound device is open and connected.
int E3DSoundDeviceActive();
// Behaves as if the device had been unplugged: from now on nothing reaches it.
int E3DSoundLoseDevice();
