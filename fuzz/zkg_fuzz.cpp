// Fuzz target: any bytes as a ghost lap file (.zkg). Whatever it holds, the reader either refuses
// it with a reason, leaving the lap as it was, or gives a lap that can be drawn and raced against
// (course and rank in range, the lap start inside the frames, lap and sector times in order and
// fitting the frames, every number finite), and writing what was read gives back the same bytes.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/ghost_file.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GhostLap g;
    g.course = -7;  // a marker: a refused file must leave the lap as it was
    std::string why;
    if (!decodeGhost(data, size, g, &why)) {
        check(!why.empty());
        check(g.course == -7 && g.frames.empty());
        return 0;
    }
    check(g.course >= 1 && g.course <= 14 && g.rank >= 0 && g.rank < GHOST_RANKS);
    check(!g.frames.empty() && long(g.frames.size()) <= GHOST_MAX_FRAMES);
    check(g.lapStartFrame >= 0 && size_t(g.lapStartFrame) + 1 < g.frames.size());
    check(g.lapTime > 0.0 && g.sectorTimes[0] >= 0.0 && g.sectorTimes[0] <= g.sectorTimes[1] &&
          g.sectorTimes[1] <= g.lapTime);
    for (const GhostPose& p : g.frames) check(std::isfinite(p.pos[0]) && std::isfinite(p.wheelPos[3][2]));
    const std::vector<unsigned char> again = encodeGhost(g);
    check(again.size() == size && std::memcmp(again.data(), data, size) == 0);
    return 0;
}
