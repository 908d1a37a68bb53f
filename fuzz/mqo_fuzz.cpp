// Fuzz target: any bytes as a .mqo document, read as a ground and as a wall area, then drawn and
// queried with segments the way the race queries the road and the walls. A document the reader
// refuses must leave nothing behind; one it takes must answer every query with finite points,
// and destroying it must free every object it made.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine_fuzz.h"

using fuzz::check;

namespace {

bool finite(E3DVec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void queryGround(int ground) {
    const float spots[] = {-100.0f, -1.0f, 0.0f, 0.5f, 1.0f, 10.0f, 100.0f};
    for (float x : spots)
        for (float z : spots) {
            int hit = 0;
            E3DVec3 point{}, normal{};
            check(E3DChkConfGroundVec({x, 10000, z}, {x, -10000, z}, ground, 0, 1, -100, &hit, &point, &normal) == 0);
            if (hit) {
                check(finite(point) && finite(normal));
                const float len = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
                check(std::fabs(len - 1.0f) < 1e-3f);
            }
        }
    int hit = 0;
    E3DVec3 point{}, normal{};
    check(E3DChkConfGroundVec({-1000, 5, -1000}, {1000, -5, 1000}, ground, 1, 0, -100, &hit, &point, &normal) == 0);
    // A car thrown far off the course still asks.
    check(E3DChkConfGroundVec({1e30f, 10, 1e30f}, {-1e30f, -10, -1e30f}, ground, 0, 0, -100, &hit, &point, &normal) == 0);
}

void queryWalls(int area) {
    const E3DVec3 moves[][2] = {{{-1000, 0, -1000}, {1000, 0, 1000}}, {{0, 1, 0}, {5, 1, 0}}, {{0.5f, 0, 0.5f}, {0.5f, 0, 0.6f}},
                                 {{1e30f, 0, -1e30f}, {-1e30f, 0, 1e30f}}};
    for (const auto& m : moves) {
        int hit = 0;
        E3DVec3 adjusted{};
        check(E3DChkConfWallVec(m[0], m[1], area, 1.0f, &hit, &adjusted) == 0);
        check(finite(adjusted));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int swapChain = fuzz::headlessEngine();
    const std::string path = fuzz::scratch("mqo") + "course.mqo";
    fuzz::writeFile(path, data, size);
    const int before = fuzz::liveObjects();

    int ground = 0;
    const int flip = size & 1;
    if (E3DLoadMQOFileAsGround(path.c_str(), 200.0f, flip, 0, &ground) == 0) {
        queryGround(ground);
        fuzz::drawModel(swapChain, ground);
        check(E3DDestroyHandlerSet(ground) == 0);
    }
    check(fuzz::liveObjects() == before);

    int area = 0;
    if (E3DLoadMQOFileAsMovableArea(path.c_str(), 1.0f, &area) == 0) {
        queryWalls(area);
        check(E3DDestroyHandlerSet(area) == 0);
    }
    check(fuzz::liveObjects() == before);
    return 0;
}
