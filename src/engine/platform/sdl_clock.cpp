// SDL's clock: seconds from the performance counter, and the frame pacing of the windowed game.
#include "engine/platform/sdl_clock.h"

#include <SDL.h>

#include <thread>  // with its durations: <chrono> itself fails under the CP932 execution charset

namespace e3d {

namespace {

struct Pacing {
    double lastFrameTime = 0;  // when the last frame's time began
    int measuredFps = 60;
};
Pacing g_pacing;

}  // namespace

double sdlSeconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

void sdlStartFrames() {
    g_pacing.lastFrameTime = sdlSeconds();
    g_pacing.measuredFps = 60;
}

int sdlPaceFrame(int fps) {
    // Sleep most of the wait, then spin the last millisecond for an even frame rate.
    const double period = 1.0 / fps;
    double target = g_pacing.lastFrameTime + period;
    double now = sdlSeconds();
    if (now < target) {
        double remain = target - now;
        if (remain > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(remain - 0.0015));
        while (sdlSeconds() < target) {
        }
        now = sdlSeconds();
    }
    // A frame far behind (a load, a stall) restarts the schedule instead of racing to catch up.
    g_pacing.lastFrameTime = (now - target > period) ? now : target;
    static double windowStart = now;
    static int framesInWindow = 0;
    framesInWindow++;
    if (now - windowStart >= 1.0) {
        g_pacing.measuredFps = int(framesInWindow / (now - windowStart) + 0.5);
        windowStart = now;
        framesInWindow = 0;
    }
    return g_pacing.measuredFps;
}

}  // namespace e3d
