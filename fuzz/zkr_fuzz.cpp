// Fuzz target: any bytes as a replay file (.zkr). Whatever it holds, the reader either refuses it
// with a reason or gives a replay the race can be set up from (a known race kind, a course, laps
// and a field in range, the player inside the field, runs that add up to the frames), and writing
// what was read gives back the very same bytes.
#include <cstdint>
#include <cstring>
#include <string>

#include "data/codes.h"
#include "data/replay_file.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Replay r;
    r.header.course = -7;  // a marker: a refused file must leave the record as it was
    std::string why;
    if (!decodeReplay(data, size, r, &why)) {
        check(!why.empty());
        check(r.header.course == -7 && r.runs.empty());
        return 0;
    }
    const ReplayHeader& h = r.header;
    const int m = h.mode;
    check(isClassMode(m) || m == MODE_GRAND_PRIX || m == MODE_TIME_ATTACK || m == MODE_EXTRA_RACE || m == MODE_FREE_RUN);
    check(h.course >= 1 && h.course <= 14);
    check(h.laps >= 1 && h.laps <= MAX_LAP_TIMES);
    check(h.carCount >= 1 && h.carCount <= MAX_RACE_CARS);
    check(h.playerCar >= 0 && h.playerCar < h.carCount);
    long frames = 0;
    for (const ReplayRun& run : r.runs) {
        check(run.frames >= 1 && run.frames <= 65535);
        frames += run.frames;
    }
    check(frames == h.frames && frames <= REPLAY_MAX_FRAMES);
    const std::vector<unsigned char> again = encodeReplay(r);
    check(again.size() == size && std::memcmp(again.data(), data, size) == 0);
    return 0;
}
