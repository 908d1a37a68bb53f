// Ghost laps (.zkg): the player's best time attack lap on one course with one car rank, kept in
// the per-user data folder as ghosts/cNN_R.zkg (NN the course, R the rank's letter c, b, a, s or
// z) and drawn in later time attacks as a car that touches nothing.
//
// What is kept is the pose the player's car had on every simulated frame from the start signal to
// its finish, not the keys: the pose is exactly what was seen, costs 80 bytes a frame (under 600 KB
// for a two-minute lap), and needs no second simulation beside the race. A lap simulated again
// from its keys would be exact only while everything it met stayed as it was when it was driven
// (the car's parts, the seed's draws, rain); the recorded pose stays right whatever changes.
// Little-endian binary:
//
//   "ZKG1"                 4 bytes
//   version                u32 (GHOST_VERSION)
//   data identity          u64 (raceDataIdentity of the course and the car's body)
//   lap                    8 x i32: course, rank, body, wheel, paint kind, paint red, green, blue
//   lap start              i32: the frame on which the car crossed the line to begin its lap
//   times                  3 x f64: the lap time and the lap clock at the end of sectors 1 and 2
//                          (seconds)
//   frames                 u32 count, then per frame 20 x f32: x, y, z, body heading (degrees),
//                          roll, pitch (radians), steering (degrees), wheel spin, then the four
//                          wheel centres' x, y, z (front left, front right, rear right, rear left)
//   check                  u64 FNV-1a of every byte before it
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t GHOST_VERSION = 1;
constexpr int GHOST_SECTORS = 3;                   // the lap in thirds of the course's checkpoints
constexpr long GHOST_MAX_FRAMES = 60L * 60 * 30;  // half an hour from the start signal
constexpr int GHOST_RANKS = 5;

constexpr int GHOST_POSE_FLOATS = 20;

struct GhostPose {
    float pos[3];
    float bodyHeading, roll, pitch, steer, wheelSpin;
    float wheelPos[4][3];
};

struct GhostLap {
    uint64_t dataIdentity = 0;
    int course = 0, rank = 0, body = 0, wheel = 0, paintKind = 0, paint[3] = {};
    int lapStartFrame = 0;
    double lapTime = 0.0;
    double sectorTimes[GHOST_SECTORS - 1] = {};
    std::vector<GhostPose> frames;
};

// The file's name in the ghosts folder: "c05_b.zkg" for course 5, rank 1.
void ghostFileName(char* buf, int size, int course, int rank);
// The kept lap's file for a course and rank in the per-user data folder (with makeFolder, ghosts/
// is made when missing). 0 on success.
int ghostFilePath(char* buf, int size, int course, int rank, int makeFolder = 0);
// raceDataIdentity of a course without an extra race and one body (game.mediaDir must be set).
uint64_t ghostDataIdentity(int course, int body);

std::vector<unsigned char> encodeGhost(const GhostLap& g);
// 1 when the image is whole and well-formed (lap and sector times in order, the lap start inside
// the frames, every number finite); otherwise 0, g unchanged and why in *why (short, without the
// file's name).
int decodeGhost(const unsigned char* data, size_t size, GhostLap& g, std::string* why);

// The identity of the data a lap on `course` with `body` reads (raceDataIdentity in the game).
using GhostIdentity = uint64_t (*)(int course, int body);

// Reads and checks a ghost file: besides decodeGhost's checks it must be the lap of `course` and
// `rank` and, when identityOf is given, recorded on the data identityOf gives for its course and
// body. A missing file gives -1 and no message; any other fault 0 and a message naming the file in
// *message; g is changed only on success (1).
int readGhostFile(const char* path, int course, int rank, GhostIdentity identityOf, GhostLap& g,
                  std::string* message);
// Writes g as the whole new file (the old one stays whole when the write fails). 1 on success,
// -1 with a line on standard error naming the file.
int writeGhostFile(const char* path, const GhostLap& g);

// Keeps `lap` at path when it is the better lap: when the file holds no lap this game can use
// (missing, damaged, another version or data set) or a slower one. 1 when written, 0 when the
// stored lap stands (as fast or faster), -1 when the write failed.
int keepGhostIfBetter(const char* path, const GhostLap& lap, GhostIdentity identityOf);
