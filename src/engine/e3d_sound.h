// Sound: loading, playing, volume, rate, 3D position and Doppler. Included by e3d.h; game code
// includes e3d.h only.
//
// How the sound calls behave, on every machine:
// - A sound is one recording with one playing instance. Its play state (playing or not, how far
//   in) follows a clock: the wall clock in the windowed back end, and in the headless back end
//   1/60 s per E3DWaitbyFPS call, so "is it playing" is exact frame by frame in tests.
// - The device only follows that state. A machine without a sound device, or one whose device
//   goes away while the game runs, plays nothing but keeps the same state: every call succeeds
//   and E3DIsSoundPlaying still tells the truth by the clock. No call waits for the device.
// - Positions are world coordinates (left-handed, X right, Y up, Z forward); velocities are world
//   units per frame (1/60 s), the change in position from one frame to the next. Sound travels
//   760 world units per frame (343 m/s at 132 world units per metre).
// - Numbers out of range never fail a call: a volume is clamped to 0..1 (NaN is 0), a rate to
//   1/64..16, and a non-finite rate, position or distance leaves the previous value in place.
// - Many sounds may play at once (a race keeps about a hundred going). All of them keep their
//   state; the device mixes the ones heard loudest (up to 64 at a time) and leaves out the ones
//   too far away or too quiet to be heard, picking up their playback where the clock has them
//   when they come back into hearing.
#pragma once

#include "engine/e3d.h"

// Loads a sound file. path: a WAV file (PCM 8, 16, 24 or 32-bit integer, or 32-bit float; mono or
//   stereo) or an Ogg Vorbis file (mono or stereo), recognised by its contents, not its name.
// positional: 1 makes a 3D sound, heard from the place given by E3DSet3DSoundMovement relative to
//   the listener, fading with distance (see E3DSet3DSoundEmiDist) and shifted by Doppler; its
//   recording is mixed down to mono. 0 makes a flat sound, heard the same from everywhere (menu
//   sounds, music). A flat Ogg Vorbis file is streamed from disk while it plays (music); every
//   other sound is decoded into memory once, shared by all sounds loaded from the same file.
// reverb: accepted for compatibility (pass 0); no reverb is applied.
// bufferCount: accepted for compatibility (pass 1); a sound always plays one instance at a time.
// sound: receives the handle. Fails (non-zero, nothing created) on a missing, damaged or
//   unsupported file, with a line on standard error naming the file and the reason.
int E3DLoadSound(const char* path, int positional, int reverb, int bufferCount, int* sound);

// Starts the sound. If it is already playing it goes on from where it is (playing it again every
// frame does not stutter it) and only takes the new loop count.
// startSample: where to start, in sample frames from the beginning of the recording (0 from the
//   start; values past the end count as 0).
// reserved: pass 0.
// loopCount: 0 plays once, n from 1 to 254 plays n + 1 times, 255 (or more) loops until
//   E3DStopSound; negative values count as 0.
int E3DPlaySound(int sound, int startSample, int reserved, int loopCount);
// Stops the sound and rewinds it to the beginning. Stopping a stopped sound succeeds.
int E3DStopSound(int sound);
// playing receives 1 while the sound plays (started and not yet stopped or run out), else 0.
int E3DIsSoundPlaying(int sound, int* playing);
// volume: linear amplitude, 0 silent to 1 full (as recorded); clamped to 0..1, NaN counts as 0.
// Note the order: the volume comes first, then the sound.
int E3DSetSoundVolume(float volume, int sound);
// rate: the playback rate against the recording's own: 1 plays at the recorded pitch, 1.5 a fifth
//   higher and 1.5 times as fast, 0.5 an octave lower and half as fast. Clamped to 1/64..16; a
//   non-finite rate keeps the previous one. The play clock runs at this rate.
int E3DSetSoundFrequency(int sound, float rate);

// Places a positional sound. pos: world position; velocity: world units per frame (for the
// Doppler shift; pass the change in position since the previous frame). Flat sounds accept and
// ignore it.
int E3DSet3DSoundMovement(int sound, E3DVec3 pos, E3DVec3 velocity);
// Moves the listener. listener: -1 puts the listener where the camera is, facing where the camera
// looks, with the camera's up direction; its velocity is the camera's movement since the previous
// call (a jump of more than the speed of sound counts as a cut, velocity 0). Call it once per
// frame. Before any camera is set the listener stands at the origin facing +Z. Other values fail
// (1): only the camera can carry the listener.
int E3DSet3DSoundListenerMovement(int listener);
// distance: the emission distance of a positional sound in world units (default 10000). Within an
// eighth of it the sound plays at its full volume; farther out it falls with the inverse of the
// distance, and over the second half of the distance it fades on to silence, reached at the
// emission distance itself. Values below 1 count as 1; a non-finite value keeps the previous one.
int E3DSet3DSoundEmiDist(int sound, float distance);
// scaler: strength of the sound's Doppler shift, 0 none, 1 natural (default 1), up to 10.
// Negative or NaN counts as 0.
int E3DSet3DSoundDopplerScaler(int sound, float scaler);
// Hands the listener and every positional sound to the device, ends plays that have run out and
// chooses which sounds the device mixes. Call once per frame after placing sounds and listener.
// Flat sounds play without it (menus need not call it).
int E3DUpdateSound();
// Stops and frees the sound; the handle becomes invalid.
int E3DDestroySound(int sound);
