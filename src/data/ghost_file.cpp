// Ghost lap files: encoding, the checking reader and the better-lap rule.
#include "data/ghost_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/byte_io.h"
#include "data/replay_file.h"
#include "data/user_folders.h"
#include "engine/platform.h"

namespace {

constexpr unsigned char MAGIC[4] = {'Z', 'K', 'G', '1'};
constexpr int LAP_FIELDS = 8;
constexpr size_t POSE_BYTES = GHOST_POSE_FLOATS * 4;
constexpr size_t FIXED_BYTES = 4 + 4 + 8 + LAP_FIELDS * 4 + 4 + GHOST_SECTORS * 8 + 4 + 8;
constexpr size_t MAX_FILE_BYTES = FIXED_BYTES + size_t(GHOST_MAX_FRAMES) * POSE_BYTES;
// Indexed by rank, 0 for c up to 4 for z; the extra element holds the terminator.
constexpr const char RANK_LETTERS[GHOST_RANKS + 1] = "cbasz";

// Encoder and decoder both walk these fields through this one table, so the two sides cannot
// disagree on the order. The order is the file layout: moving an entry changes the meaning of
// files already written.
int* lapField(GhostLap& g, int k) {
    int* f[LAP_FIELDS] = {&g.course, &g.rank, &g.body, &g.wheel, &g.paintKind, &g.paint[0], &g.paint[1], &g.paint[2]};
    return f[k];
}

// The pose's numbers in the file's order.
template <class Pose, class Float>
void poseFields(Pose& p, Float* (&f)[GHOST_POSE_FLOATS]) {
    // Pose and Float are deduced together, so the same table yields read-only pointers for
    // encoding and checking and writable ones for decoding. The wheel positions follow these
    // eight: wheel 2, axis 1 lands at 8 + 3 * 2 + 1 = 15.
    Float* head[8] = {&p.pos[0], &p.pos[1], &p.pos[2], &p.bodyHeading, &p.roll, &p.pitch, &p.steer, &p.wheelSpin};
    for (int k = 0; k < 8; ++k) f[k] = head[k];
    for (int w = 0; w < 4; ++w)
        for (int a = 0; a < 3; ++a) f[8 + 3 * w + a] = &p.wheelPos[w][a];
}

// What a lap must hold to be drawn and raced against.
const char* lapFault(const GhostLap& g) {
    if (g.course < 1 || g.course > 14) return "a course number out of range";
    if (g.rank < 0 || g.rank >= GHOST_RANKS) return "a car rank out of range";
    if (g.body < 0 || g.body > 9999 || g.wheel < 0 || g.wheel > 99) return "a car out of range";
    if (g.frames.empty()) return "no frames";
    // At least one frame must follow the start frame: with 100 frames the highest start allowed is
    // 98. This also keeps the unsigned subtraction below from wrapping.
    if (g.lapStartFrame < 0 || size_t(g.lapStartFrame) + 1 >= g.frames.size()) return "its lap starts outside its frames";
    // The lap ends on the last frame: its clock ran on the frames after the one that crossed the
    // line to start it.
    const double lapFrames = double(g.frames.size() - 1 - size_t(g.lapStartFrame));
    // The clock may differ from the frame count by one and a half frames at 60 per second. With
    // 3700 frames and a start at 99, 3600 frames remain, so about 59.975 to 60.025 seconds pass.
    // The negated comparison also turns away a NaN lap time, which a plain "<= 0" would let
    // through.
    if (!(g.lapTime > 0.0) || std::fabs(g.lapTime - lapFrames / 60.0) > 1.5 / 60.0)
        return "a lap time that does not match its frames";
    double before = 0.0;
    for (double t : g.sectorTimes) {
        // Sector times count from the start of the lap, so they may repeat but not fall, and none
        // may exceed the lap time. Both tests are negated so that a NaN fails them.
        if (!(t >= before) || !(t <= g.lapTime)) return "sector times out of order";
        before = t;
    }
    for (const GhostPose& p : g.frames) {
        const float* f[GHOST_POSE_FLOATS];
        poseFields(p, f);
        for (const float* v : f)
            if (!std::isfinite(*v)) return "a frame that is no number";
    }
    return nullptr;
}

}  // namespace

void ghostFileName(char* buf, int size, int course, int rank) {
    // Course 3 with rank 3 gives "c03_s.zkg"; a rank outside the table gets the letter x instead
    // of reading past it.
    const char letter = rank >= 0 && rank < GHOST_RANKS ? RANK_LETTERS[rank] : 'x';
    std::snprintf(buf, size_t(size), "c%02d_%c.zkg", course, letter);
}

// Returns 0 with the path in buf, or 1 when there is no data folder, the folder cannot be made or
// a buffer is too small. With makeFolder 0 nothing is created on disk.
int ghostFilePath(char* buf, int size, int course, int rank, int makeFolder) {
    char data[512], name[32], folder[600];
    if (userDataFolder(data, sizeof data) != 0) return 1;
    ghostFileName(name, sizeof name, course, rank);
    // The data folder's text is joined without a separator, so it has to bring its own trailing
    // slash.
    const int f = std::snprintf(folder, sizeof folder, "%sghosts/", data);
    if (f <= 0 || f >= int(sizeof folder) || (makeFolder && platformMakeFolders(folder) != 0)) return 1;
    const int n = std::snprintf(buf, size_t(size), "%s%s", folder, name);
    return n > 0 && n < size ? 0 : 1;
}

uint64_t ghostDataIdentity(int course, int body) { return raceDataIdentity(course, -1, &body, 1); }

// Writes the fields in exactly the order decodeGhost takes them, with the check sum last. The lap
// is not tested here; a faulty one is refused only when it is read back.
std::vector<unsigned char> encodeGhost(const GhostLap& g) {
    bytes::Out o;
    o.b.reserve(FIXED_BYTES + g.frames.size() * POSE_BYTES);
    o.b.insert(o.b.end(), MAGIC, MAGIC + 4);
    o.u32(GHOST_VERSION);
    o.u64(g.dataIdentity);
    // lapField hands out writable pointers, so it needs a copy of the constant lap.
    GhostLap h = g;
    for (int k = 0; k < LAP_FIELDS; ++k) o.i32(*lapField(h, k));
    o.i32(g.lapStartFrame);
    o.f64(g.lapTime);
    for (double t : g.sectorTimes) o.f64(t);
    o.u32(uint32_t(g.frames.size()));
    for (const GhostPose& p : g.frames) {
        const float* f[GHOST_POSE_FLOATS];
        poseFields(p, f);
        for (const float* v : f) o.f32(*v);
    }
    o.check();
    return o.b;
}

// Returns 1 and replaces g only after every test has passed; on 0 g is untouched and why, if
// given, holds the reason.
int decodeGhost(const unsigned char* data, size_t size, GhostLap& g, std::string* why) {
    auto refuse = [why](const std::string& text) {
        if (why) *why = text;
        return 0;
    };
    if (size < 8 || std::memcmp(data, MAGIC, 4) != 0) return refuse("it is not a ghost lap file");
    bytes::In in{data, size};
    in.take(4);
    const uint32_t version = uint32_t(in.take(4));
    // Tested before the length and the check sum, so a file of another format version is reported
    // as such and not as damaged.
    if (version != GHOST_VERSION)
        return refuse("it was written by another version of the game (ghost format " + std::to_string(version) +
                      ", this game reads " + std::to_string(GHOST_VERSION) + ")");
    if (size > MAX_FILE_BYTES) return refuse("it is longer than any ghost lap");
    GhostLap got;
    got.dataIdentity = in.take(8);
    for (int k = 0; k < LAP_FIELDS; ++k) *lapField(got, k) = in.i32();
    got.lapStartFrame = in.i32();
    got.lapTime = in.f64();
    for (double& t : got.sectorTimes) t = in.f64();
    const uint32_t count = uint32_t(in.take(4));
    // The count comes from the file, so it is held against the limit and the bytes really left
    // before resize allocates memory for it.
    if (in.ok && count > uint32_t(GHOST_MAX_FRAMES)) return refuse("it is damaged (too many frames)");
    if (in.ok && size - in.at < size_t(count) * POSE_BYTES + 8) return refuse("it ends before its last frame (cut short)");
    if (in.ok) got.frames.resize(count);
    for (GhostPose& p : got.frames) {
        float* f[GHOST_POSE_FLOATS];
        poseFields(p, f);
        for (float* v : f) *v = in.f32();
    }
    if (!in.ok || size - in.at < 8) return refuse("it ends before its last frame (cut short)");
    // Exactly the 8 bytes of the check sum may remain after the last frame.
    if (size - in.at > 8) return refuse("it is damaged (bytes after its last frame)");
    if (!in.checkSumFollows()) return refuse("it is damaged (its check sum is wrong)");
    // A matching check sum proves only that the bytes are as written, so the values themselves are
    // still tested.
    if (const char* fault = lapFault(got)) return refuse(std::string("it is damaged (") + fault + ")");
    g = std::move(got);
    return 1;
}

// Returns 1 with the lap in g, 0 with a message when a file exists but is refused, and -1 without
// a message when there is none.
int readGhostFile(const char* path, int course, int rank, GhostIdentity identityOf, GhostLap& g,
                  std::string* message) {
    auto say = [message, path](const std::string& why) {
        if (message) *message = std::string("The ghost lap ") + path + " is not used: " + why + ".";
        return 0;
    };
    FILE* f = nullptr;
    char reason[200] = "";
    const int opened = platformOpenRegularFile(path, &f, reason, sizeof reason);
    if (opened == 1) return -1;
    if (opened != 0) return say(std::string("it cannot be read (") + reason + ")");
    std::vector<unsigned char> image;
    unsigned char chunk[1 << 16];
    size_t n = 0;
    bool tooLong = false;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        image.insert(image.end(), chunk, chunk + n);
        // Checked after each chunk, so an oversized file is given up at most one 64 KiB chunk past
        // the limit.
        if (image.size() > MAX_FILE_BYTES) {
            tooLong = true;
            break;
        }
    }
    // The error flag has to be fetched before fclose ends the stream.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return say("it cannot be read (a read error)");
    if (tooLong) return say("it is longer than any ghost lap");
    GhostLap got;
    std::string why;
    if (!decodeGhost(image.data(), image.size(), got, &why)) return say(why);
    // The file name is no proof of the content: a file copied or renamed to another course or rank
    // is caught here.
    if (got.course != course || got.rank != rank) return say("it holds the lap of another course or car rank");
    // The identity is worked out for the body stored in the lap, not one the caller names; a null
    // identityOf skips the test.
    if (identityOf && got.dataIdentity != identityOf(got.course, got.body))
        return say("it was driven on other game data (the course or the car's body differ)");
    g = std::move(got);
    return 1;
}

int writeGhostFile(const char* path, const GhostLap& g) {
    const std::vector<unsigned char> image = encodeGhost(g);
    if (platformWriteFileSafely(path, image.data(), int(image.size())) != 0) {
        std::fprintf(stderr, "The ghost lap %s could not be written: %s\n", path, std::strerror(errno));
        return -1;
    }
    return 1;
}

// Returns 0 when the stored lap stays, otherwise writeGhostFile's 1 or -1. An equal time keeps the
// stored lap: 61.2 against 61.2 writes nothing. A missing, damaged or refused file does not count
// as a rival, so the new lap replaces it whatever its time.
int keepGhostIfBetter(const char* path, const GhostLap& lap, GhostIdentity identityOf) {
    GhostLap stored;
    std::string message;
    if (readGhostFile(path, lap.course, lap.rank, identityOf, stored, &message) == 1 &&
        stored.lapTime <= lap.lapTime)
        return 0;
    return writeGhostFile(path, lap);
}
