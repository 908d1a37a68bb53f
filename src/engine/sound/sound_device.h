// The sound device (OpenAL Soft): buffers, a fixed pool of voices, music streams and the thread
// that keeps the streams fed. The sound core decides what plays; this side only carries it out.
// Every call here is made with soundMutex() held (the stream thread takes it too).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "engine/sound/sound_decode.h"

namespace e3d {

constexpr int MAX_VOICES = 64;

std::mutex& soundMutex();

// Opens the default device and starts the stream thread. False when no device opens (the game
// then runs silent).
bool devOpen();
// Stops the stream thread. Called without the lock held, before devClose.
void devStopThread();
void devClose();
// Open, connected and not given up on.
bool devUsable();
// Gives the device up (it was unplugged, or a test asks): nothing reaches it any more.
void devMarkLost();
// Asks the device whether it is still connected; marks it lost when it is not.
void devCheckConnected();

unsigned devBufferFromPcm(const Pcm& pcm);  // 0 when the device refuses it
void devBufferDelete(unsigned buffer);

// A music file read piece by piece into a queue of buffers while it plays.
struct StreamSource;
StreamSource* devStreamCreate(const std::string& path, SoundFileInfo& info, std::string& error);
void devStreamDestroy(StreamSource* stream);

// How a voice is heard: gain, pitch (playback rate) and, for positional sounds, the position
// relative to the listener (x right, y up, z ahead).
struct VoiceParams {
    float gain = 1, pitch = 1;
    bool positional = false;
    float x = 0, y = 0, z = 0;
};

// A free voice, or -1 when all are taken.
int devVoiceAcquire();
// Stops the voice and frees it.
void devVoiceRelease(int voice);
// Plays a buffer: passes 0 loops until released, otherwise that many passes in all (at most 255);
// startFrame: where in the first pass to begin.
bool devVoiceStartBuffer(int voice, unsigned buffer, int passes, int64_t startFrame, const VoiceParams& p);
bool devVoiceStartStream(int voice, StreamSource* stream, int passes, int64_t startFrame, const VoiceParams& p);
void devVoiceApply(int voice, const VoiceParams& p);

// Brackets a frame's worth of voice changes so the mixer takes them all at once.
void devBeginBatch();
void devEndBatch();

}  // namespace e3d
