// Ground and wall queries per second on a 100,000-triangle course (headless).
#include <time.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine3d_course.h"
#include "cli_args.h"

// Measures how fast the engine answers ground and wall queries, with no window or GL. It writes a
// synthetic road and wall, loads both for collision, and scatters 200,000 points around the ring.
// Three timed loops then run over the same points: a short ground segment, a long one, and a
// sideways step against the walls. Their times are printed as rates and combined into the cost of
// one race frame.
static double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int main(int argc, char** argv) {
    Cli cli{"engine3d_collision_bench", "Ground and wall queries per second on a 100,000-triangle course, headless.", "", nullptr, 0};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    // The headless back end is chosen before E3DInit, which is given no window here.
    E3DUseHeadless(1);
    int swapChain = 0;
    if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &swapChain) != 0) return 1;
    const std::string dir = std::string(ZK_BUILD_DIR) + "/bench-tmp";
    std::filesystem::create_directories(dir);
    // 100,000 triangles each: road 5000 x 10 quads, walls 25000 quads per side.
    std::ofstream(dir + "/road.mqo") << bench3d::roadMqo(5000, 10);
    std::ofstream(dir + "/wall.mqo") << bench3d::wallMqo(25000);
    double t0 = now();
    int road = 0, wall = 0;
    if (E3DLoadMQOFileAsGround((dir + "/road.mqo").c_str(), 1, 0, 0, &road) != 0) return 1;
    if (E3DLoadMQOFileAsMovableArea((dir + "/wall.mqo").c_str(), 1, &wall) != 0) return 1;
    std::printf("load and index of two 100,000-triangle documents: %.0f ms\n", (now() - t0) * 1000);

    // The fixed seed repeats the same points from run to run, so two builds can be compared.
    std::mt19937 rng(1);
    // The road reaches 800 units to each side of the ring's middle, so a spread of 900 leaves
    // about one point in nine beside it and misses are measured too.
    std::uniform_real_distribution<float> angle(0, 6.2831853f), lateral(-900, 900), dir2(-1, 1);
    const int N = 200000;
    std::vector<E3DVec3> pos(N);
    for (auto& p : pos) {
        float a = angle(rng), r = bench3d::RING_RADIUS + lateral(rng);
        p = {r * std::cos(a), bench3d::ringHeight(a) + 100, r * std::sin(a)};
    }
    int hits = 0;
    E3DVec3 pt{}, n{};
    t0 = now();
    for (const auto& p : pos) {
        int hit = 0;
        // The points lie 100 above the road's height, so this segment runs from 300 above it to
        // 180 below.
        E3DChkConfGroundVec({p.x, p.y + 200, p.z}, {p.x, p.y - 280, p.z}, road, 0, 0, -100000, &hit, &pt, &n);
        hits += hit;
    }
    double wheel = now() - t0;
    t0 = now();
    for (const auto& p : pos) {
        int hit = 0;
        E3DChkConfGroundVec(p, {p.x, p.y - 1000, p.z}, road, 0, 0, -100000, &hit, &pt, &n);
        hits += hit;
    }
    double shadow = now() - t0;
    int wallHits = 0;
    t0 = now();
    for (const auto& p : pos) {
        int hit = 0;
        E3DVec3 adj{};
        // A car's step at 300 km/h (about 60 units a frame at the game's scale), any direction.
        float dx = dir2(rng), dz = dir2(rng);
        // The small addend keeps the division below from failing when both random components are
        // zero.
        float len = std::sqrt(dx * dx + dz * dz) + 1e-6f;
        E3DChkConfWallVec(p, {p.x + dx / len * 60, p.y, p.z + dz / len * 60}, wall, 100, &hit, &adj);
        wallHits += hit;
    }
    double walls = now() - t0;
    // The hits come from both ground loops, 2 * N queries, hence 50 instead of 100: 360,000 hits
    // give 90%.
    std::printf("ground, wheel segment (480 units down): %.0f queries/s (%d%% hit)\n", N / wheel, hits * 50 / N);
    std::printf("ground, shadow segment (1000 units down): %.0f queries/s\n", N / shadow);
    std::printf("wall, 60-unit step, distance 100: %.0f queries/s (%.1f%% touching)\n", N / walls, wallHits * 100.0 / N);
    // Four of a car's five ground queries are priced as wheel segments and one as the shadow
    // segment.
    std::printf("per race frame (12 cars x 5 ground + 1 wall): %.3f ms\n",
                12 * (4 * wheel / N + shadow / N + walls / N) * 1000);
    E3DBye();
    return 0;
}
