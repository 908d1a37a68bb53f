// Replay files (.zkr): what a race was set up from and the race keys the player held on every
// frame, so the race can be simulated again exactly. Little-endian binary:
//
//   "ZKR1"                 4 bytes
//   version                u32 (REPLAY_VERSION)
//   data identity          u64 (raceDataIdentity of the course, extra race and bodies)
//   race                   20 x i32: mode, course, extra race, laps, seed, rain chance, rain
//                          enabled, rain from the start, gamepad in use, Grand Prix round, Grand
//                          Prix wins, Grand Prix rain roll, car count, player's car, frames,
//                          player's final place, player's race minutes, player's race
//                          milliseconds, time stamp (seconds since 1970, low 32 bits), spare
//   Grand Prix points      15 x i32 (the standings the grid is ordered by)
//   cars                   car count x 15 x i32: body, paint kind, paint red, green, blue,
//                          engine, tire, transmission, brake, steering, tank, turbo, tuning,
//                          wheel, assist
//   final digest           u64 (raceStateDigest after the last frame)
//   runs                   u32 count, then per run: u16 frames (1 .. 65535), u32 keys
//   check                  u64 FNV-1a of every byte before it
//
// A run's keys: bit k held, bit 16 + k held since this frame (a fresh press), k indexing
// REPLAY_KEY_CODES. The runs' frames add up to the frame count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/race_car.h"

constexpr uint32_t REPLAY_VERSION = 1;
constexpr int REPLAY_KEY_COUNT = 14;
// The race keys a replay carries, by bit: accelerator, brake, steering, shifts, the pause and
// freeze keys, the pause menu's keys, and the developer keys that act on the race (O a mistake of
// the viewed car, 0 the countdown, W and Q the viewed car).
extern const int REPLAY_KEY_CODES[REPLAY_KEY_COUNT];
constexpr long REPLAY_MAX_FRAMES = 60L * 60 * 60 * 2;  // two hours of race
constexpr const char* LAST_REPLAY_NAME = "last.zkr";

struct ReplayCar {
    int body, paintKind, paintRed, paintGreen, paintBlue;
    int engine, tire, transmission, brake, steering, tank, turbo, tuning, wheel, assist;
};

struct ReplayHeader {
    uint64_t dataIdentity = 0;
    int mode = 0, course = 1, extra = 0, laps = 1;
    unsigned seed = 0;
    int rainChance = 0, rainEnabled = 0, rainFromStart = 0, useGamepad = 0;
    int gpRound = 0, gpWins = 0, gpRainRoll = 0;
    int carCount = 0, playerCar = 0;
    int frames = 0;  // race frames recorded
    int finalPlace = 0, raceMinutes = 0, raceMillis = 0;  // the player's result when it ended
    unsigned stamp = 0;
    int spare = 0;  // kept as read
    int gpPoints[MAX_RACE_CARS] = {};
    ReplayCar cars[MAX_RACE_CARS] = {};
    uint64_t finalDigest = 0;
};

struct ReplayRun {
    int frames;
    uint32_t keys;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayRun> runs;
};

// Appends one frame's keys, lengthening the last run when the keys are the same.
void appendReplayFrame(Replay& r, uint32_t keys);
// The file image of r.
std::vector<unsigned char> encodeReplay(const Replay& r);
// Reads a file image into r. 1 when it is whole and well-formed; otherwise 0, r unchanged and
// why in *why (short, without the file's name).
int decodeReplay(const unsigned char* data, size_t size, Replay& r, std::string* why);

// Writes r to path with the platform's safe writer: a temporary file of its own renamed over path
// once it is whole on the disk, so that a write killed at any moment, a failed one or another copy
// of the game writing the same file never leaves path damaged or empty. 1 on success; -1 with a
// line on standard error naming the file and why, errno kept, path as it was.
int writeReplayFile(const char* path, const Replay& r);
// Reads and checks a replay file: a missing, unreadable, damaged or truncated file, another
// format version or one recorded on other data (against dataIdentity unless it is 0) gives 0 and
// a message naming the file in *message; r is changed only on success (1).
int readReplayFile(const char* path, Replay& r, std::string* message);

// The identity of the data a race of `course` reads as it is simulated: the course's data files
// and collision models, the race definition of an extra race (extra >= 0) and the body model of
// every body in `bodies`; FNV-1a over their bytes and names. game.mediaDir must be set.
uint64_t raceDataIdentity(int course, int extra, const int* bodies, int bodyCount);
