// Replay files: encoding, the checking reader, the careful writer and the identity of the data a
// race reads.
#include "data/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/byte_io.h"
#include "data/codes.h"
#include "data/fnv.h"
#include "data/game_state.h"
#include "engine/platform.h"

// The order is part of the file format: a key's index is its bit, so VK_LEFT at index 2 is held
// bit 2 (0x4) and fresh-press bit 18 (0x40000). Reordering entries would make existing replays
// steer with other keys.
const int REPLAY_KEY_CODES[REPLAY_KEY_COUNT] = {VK_C,      VK_X,      VK_LEFT,   VK_RIGHT, VK_UP,
                                                VK_DOWN,   VK_P,      VK_ESCAPE, VK_BACK,  VK_RETURN,
                                                VK_O,      VK_0,      VK_W,      VK_Q};

namespace {

constexpr unsigned char MAGIC[4] = {'Z', 'K', 'R', '1'};
constexpr int RACE_FIELDS = 20;
constexpr int CAR_FIELDS = 15;
// With 15 cars this is 4 + 4 + 8 + 80 + 60 + 8 + 4 + 8 = 176 bytes.
constexpr size_t FIXED_BYTES = 4 + 4 + 8 + RACE_FIELDS * 4 + MAX_RACE_CARS * 4 + 8 + 4 + 8;  // everything but the cars and runs
constexpr size_t RUN_BYTES = 6;
// The worst case has a full field and a new run on every frame: 176 + 900 + 432000 * 6 = 2593076
// bytes. It bounds what is read into memory.
constexpr size_t MAX_FILE_BYTES = FIXED_BYTES + MAX_RACE_CARS * CAR_FIELDS * 4 + size_t(REPLAY_MAX_FRAMES) * RUN_BYTES;

using bytes::fnv;
using bytes::In;
using bytes::Out;

// The array order is the order on disk. Encoder and decoder both go through this table, so they
// cannot disagree, but moving an entry changes the format. k must be 0 .. CAR_FIELDS - 1.
int* carField(ReplayCar& c, int k) {
    int* f[CAR_FIELDS] = {&c.body,  &c.paintKind,    &c.paintRed, &c.paintGreen, &c.paintBlue,
                          &c.engine, &c.tire,        &c.transmission, &c.brake, &c.steering,
                          &c.tank,  &c.turbo,        &c.tuning,   &c.wheel,      &c.assist};
    return f[k];
}

// Works like carField for the race block. The two unsigned fields are reached as int, which keeps
// all their bits. carCount has to stay in this block because the decoder needs it before it
// reaches the cars.
int* raceField(ReplayHeader& h, int k) {
    int* f[RACE_FIELDS] = {&h.mode,     &h.course,      &h.extra,      &h.laps,       reinterpret_cast<int*>(&h.seed),
                           &h.rainChance, &h.rainEnabled, &h.rainFromStart, &h.useGamepad, &h.gpRound,
                           &h.gpWins,   &h.gpRainRoll,  &h.carCount,   &h.playerCar,  &h.frames,
                           &h.finalPlace, &h.raceMinutes, &h.raceMillis, reinterpret_cast<int*>(&h.stamp), &h.spare};
    return f[k];
}

bool knownMode(int m) {
    return isClassMode(m) || m == MODE_GRAND_PRIX || m == MODE_TIME_ATTACK || m == MODE_EXTRA_RACE || m == MODE_FREE_RUN;
}

// What a header must hold to be raced again: a race the game can set up, a field the car table
// holds, the player inside it.
const char* headerFault(const ReplayHeader& h) {
    if (!knownMode(h.mode)) return "an unknown race kind";
    if (h.course < 1 || h.course > 14) return "a course number out of range";
    if (h.laps < 1 || h.laps > MAX_LAP_TIMES) return "a lap count out of range";
    // Checked before playerCar, whose upper bound is this count.
    if (h.carCount < 1 || h.carCount > MAX_RACE_CARS) return "a car count out of range";
    if (h.playerCar < 0 || h.playerCar >= h.carCount) return "the player's car outside the field";
    if (h.frames < 0 || h.frames > REPLAY_MAX_FRAMES) return "a frame count out of range";
    if (h.extra < 0 || h.extra > 1000000) return "an extra race number out of range";
    return nullptr;
}

}  // namespace

void appendReplayFrame(Replay& r, uint32_t keys) {
    // A run's length is stored in 16 bits, so 65536 equal frames become runs of 65535 and 1. A
    // fresh-press bit changes the word and so splits the run: keys 0x10001, 0x1, 0x1 give {1,
    // 0x10001} and {2, 0x1}.
    if (!r.runs.empty() && r.runs.back().keys == keys && r.runs.back().frames < 65535) {
        r.runs.back().frames += 1;
    } else {
        r.runs.push_back({1, keys});
    }
    // Counted in step with the runs, since decodeReplay refuses a file whose runs add up to
    // another total.
    r.header.frames += 1;
}

std::vector<unsigned char> encodeReplay(const Replay& r) {
    Out o;
    o.b.insert(o.b.end(), MAGIC, MAGIC + 4);
    o.u32(REPLAY_VERSION);
    o.u64(r.header.dataIdentity);
    // A copy, because raceField and carField hand out writable pointers and r is const.
    ReplayHeader h = r.header;
    for (int k = 0; k < RACE_FIELDS; ++k) {
        const int* f = raceField(h, k);
        o.u32(uint32_t(f ? *f : 0));
    }
    for (int p : h.gpPoints) o.u32(uint32_t(p));
    // Clamped so that the loop stays inside h.cars whatever the header says.
    const int cars = h.carCount < 0 ? 0 : (h.carCount > MAX_RACE_CARS ? MAX_RACE_CARS : h.carCount);
    for (int i = 0; i < cars; ++i)
        for (int k = 0; k < CAR_FIELDS; ++k) o.u32(uint32_t(*carField(h.cars[i], k)));
    o.u64(h.finalDigest);
    o.u32(uint32_t(r.runs.size()));
    for (const ReplayRun& run : r.runs) {
        o.u16(uint32_t(run.frames));
        o.u32(run.keys);
    }
    // The hash is computed before u64 appends it, so it covers everything up to but not including
    // itself.
    o.u64(fnv(o.b.data(), o.b.size()));
    return o.b;
}

int decodeReplay(const unsigned char* data, size_t size, Replay& r, std::string* why) {
    auto refuse = [why](const char* text) {
        if (why) *why = text;
        return 0;
    };
    // Eight bytes cover the magic and the version, so both can be read once this passes.
    if (size < 8 || std::memcmp(data, MAGIC, 4) != 0) return refuse("it is not a replay file");
    In in{data, size};
    in.take(4);
    const uint32_t version = uint32_t(in.take(4));
    // Tested before the size and the layout, as another format may differ in both and should not
    // be reported as damage.
    if (version != REPLAY_VERSION) {
        if (why) *why = "it was written by another version of the game (replay format " + std::to_string(version) +
                        ", this game reads " + std::to_string(REPLAY_VERSION) + ")";
        return 0;
    }
    if (size > MAX_FILE_BYTES) return refuse("it is longer than any replay");
    // The layout first, so that a file cut short is told apart from one damaged inside.
    Replay got;
    ReplayHeader& h = got.header;
    h.dataIdentity = in.take(8);
    for (int k = 0; k < RACE_FIELDS; ++k) {
        const int v = in.i32();
        if (int* f = raceField(h, k)) *f = v;
    }
    for (int& p : h.gpPoints) p = in.i32();
    // carCount was filled by the loop above. A count out of range reads no cars instead of running
    // past h.cars; the later checks then refuse the file.
    const int cars = h.carCount >= 1 && h.carCount <= MAX_RACE_CARS ? h.carCount : 0;
    for (int i = 0; i < cars; ++i)
        for (int k = 0; k < CAR_FIELDS; ++k) *carField(h.cars[i], k) = in.i32();
    h.finalDigest = in.take(8);
    const uint32_t runs = uint32_t(in.take(4));
    // Bounded before the reserve below, so a damaged count cannot ask for billions of runs.
    if (in.ok && runs > uint32_t(REPLAY_MAX_FRAMES)) return refuse("it is damaged (too many runs)");
    long frames = 0;
    bool emptyRun = false;
    if (in.ok) got.runs.reserve(runs);
    for (uint32_t i = 0; i < runs && in.ok; ++i) {
        const int n = int(in.take(2));
        const uint32_t keys = uint32_t(in.take(4));
        if (!in.ok) break;
        // Only noted here, so that a cut or a wrong check sum is reported first.
        emptyRun = emptyRun || n < 1;
        frames += n;
        got.runs.push_back({n, keys});
    }
    // Exactly the 8 check bytes must remain after the runs: fewer means a cut file, more means
    // trailing bytes.
    if (!in.ok || size - in.at < 8) return refuse("it ends before its last frame (cut short)");
    if (size - in.at > 8) return refuse("it is damaged (bytes after its last frame)");
    uint64_t stored = 0;
    // Read by hand so that in.at stays at the end of the hashed bytes. The lowest byte comes
    // first: 01 02 followed by zeros gives 0x0201.
    for (int i = 0; i < 8; ++i) stored |= uint64_t(data[in.at + size_t(i)]) << (8 * i);
    if (fnv(data, in.at) != stored) return refuse("it is damaged (its check sum is wrong)");
    if (const char* fault = headerFault(h)) {
        if (why) *why = std::string("it is damaged (") + fault + ")";
        return 0;
    }
    if (emptyRun) return refuse("it is damaged (an empty run)");
    if (frames != h.frames) return refuse("it is damaged (its runs do not add up to its frames)");
    // The only write to r, after every check has passed.
    r = std::move(got);
    return 1;
}

int writeReplayFile(const char* path, const Replay& r) {
    const std::vector<unsigned char> image = encodeReplay(r);
    if (platformWriteFileSafely(path, image.data(), int(image.size())) != 0) {
        // Saved because fprintf may change errno, which the caller is promised.
        const int why = errno;
        std::fprintf(stderr, "The replay %s could not be written: %s\n", path, std::strerror(why));
        errno = why;
        return -1;
    }
    return 1;
}

int readReplayFile(const char* path, Replay& r, std::string* message) {
    auto say = [message, path](const std::string& why) {
        if (message) *message = std::string("The replay ") + path + " cannot be played: " + why + ".";
        return 0;
    };
    // O_NONBLOCK: a pipe or a device named as a replay is refused at once instead of waiting.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return say(std::string("it cannot be opened (") + std::strerror(errno) + ")");
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return say("it is not a plain file");
    }
    // Checked before the buffer is allocated from this size.
    if (size_t(st.st_size) > MAX_FILE_BYTES) {
        close(fd);
        return say("it is longer than any replay");
    }
    std::vector<unsigned char> image(size_t(st.st_size));
    size_t done = 0;
    // read may return less than asked, or be interrupted by a signal and retried.
    while (done < image.size()) {
        const ssize_t n = read(fd, image.data() + done, image.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    close(fd);
    // If the file shrank or a read failed, only the bytes obtained are kept, and decodeReplay
    // judges them as a shortened file.
    image.resize(done);
    std::string why;
    Replay got;
    if (!decodeReplay(image.data(), image.size(), got, &why)) return say(why);
    r = std::move(got);
    return 1;
}

uint64_t raceDataIdentity(int course, int extra, const int* bodies, int bodyCount) {
    static const char* const COURSE_FILES[] = {"lset.tdf", "sset.tdf", "aiset.tdf", "pit_aiset.tdf", "rset.tdf",
                                               "mset.tdf", "pset.tdf", "track.sig", "road.mqo", "wall.mqo"};
    Fnv h;
    std::vector<unsigned char> buf(1 << 16);
    auto addFile = [&](const char* tail) {
        char path[600];
        std::snprintf(path, sizeof path, "%s%s", game.mediaDir, tail);
        // The terminating zero is hashed too, separating name from contents: otherwise "ab"
        // holding "c" would hash like "a" holding "bc". Only the tail is used, so moving the media
        // folder keeps the identity.
        h.add(tail, std::strlen(tail) + 1);
        FILE* f = platformReadableAsFile(path) ? std::fopen(path, "rb") : nullptr;
        if (!f) {
            h.add("-", 1);  // a missing file counts as missing
            return;
        }
        size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) h.add(buf.data(), n);
        std::fclose(f);
    };
    char tail[200];
    for (const char* file : COURSE_FILES) {
        std::snprintf(tail, sizeof tail, "model/course/%d/%s", course, file);
        addFile(tail);
    }
    if (extra >= 0) {
        std::snprintf(tail, sizeof tail, "race/exrace%d.rdf", extra);
        addFile(tail);
    }
    for (int i = 0; i < bodyCount; ++i) {
        bool seen = false;
        // Each body is hashed once, at its first appearance: {3, 5, 3} hashes 3, then 5. Order
        // still counts, so {5, 3} feeds the hash differently.
        for (int j = 0; j < i; ++j) seen = seen || bodies[j] == bodies[i];
        if (seen) continue;
        std::snprintf(tail, sizeof tail, "model/car/%d/car.sig", bodies[i]);
        addFile(tail);
    }
    return h.h;
}
