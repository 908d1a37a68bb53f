// A developer's tool and the career playthrough's driver: drives the player's car in the real game
// window with the race keys, steering by the telemetry the game writes when ZK_TELEMETRY names a
// file (the computer cars' driving line once, then the player's car every frame). Each frame it
// finds the car's place on the line, aims at the line a little ahead (pure pursuit: the steering
// angle that curves the car's path through the aim point) and holds Left/Right until the wheel
// reaches it; it holds C while the way ahead is straight enough for the speed, brakes with X
// before sharp turns, lifts off in a slide, and backs away with Down (reverse) when the car has not
// moved for 3 s. It ends when the telemetry says the car finished.
//
//   build/tests/line_pilot WINDOW_ID TELEMETRY_FILE SECONDS
//
// Exit code 0 when the car finished (the last line's place is printed), 1 when SECONDS passed
// first, 2 on bad arguments or when the X display cannot be used.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double DEG = 3.14159265358979 / 180.0;

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void pause(double seconds) {
    timespec t{};
    t.tv_sec = time_t(seconds);
    t.tv_nsec = long((seconds - double(t.tv_sec)) * 1e9);
    nanosleep(&t, nullptr);
}

double wrap180(double a) {
    while (a > 180.0) a -= 360.0;
    while (a < -180.0) a += 360.0;
    return a;
}

double setting(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0' ? std::atof(v) : fallback;
}

// The race keys, pressed and released through the X server's test extension as the keyboard would.
struct Keys {
    Display* display;
    KeyCode code[6];
    bool down[6] = {false, false, false, false, false, false};
    enum { LEFT, RIGHT, ACCELERATE, BRAKE, SHIFT_UP, SHIFT_DOWN };
    void set(int key, bool on) {
        if (down[key] == on) return;
        XTestFakeKeyEvent(display, code[key], on ? True : False, CurrentTime);
        down[key] = on;
    }
    void releaseAll() {
        for (int k = 0; k < 6; ++k) set(k, false);
        XFlush(display);
    }
};

struct Frame {
    int frame = -1;
    double x = 0, z = 0, heading = 0, speed = 0;
    int lap = -1, finished = 0, finalPlace = -1, coursePoint = 0, started = 0;
    double steer = 0, slide = 0;
    int gear = 0;
    double throttle = 0;
};

// Follows the telemetry file as it grows: the line's points and the latest frame.
struct Telemetry {
    std::string path;
    FILE* file = nullptr;
    std::string partial;
    std::vector<double> lx, lz;
    Frame last;
    bool fresh = false;  // a new frame came in since the last look

    void parse(const char* s) {
        if (s[0] == 'L') {
            lx.clear();
            lz.clear();
        } else if (s[0] == 'P') {
            int i = 0;
            double x = 0, z = 0;
            if (std::sscanf(s, "P %d %lf %lf", &i, &x, &z) == 3) {
                lx.push_back(x);
                lz.push_back(z);
            }
        } else if (s[0] == 'F') {
            Frame f;
            if (std::sscanf(s, "F %d %lf %lf %lf %lf %d %d %d %d %d %lf %lf %d %lf", &f.frame, &f.x, &f.z, &f.heading,
                            &f.speed, &f.lap, &f.finished, &f.finalPlace, &f.coursePoint, &f.started, &f.steer,
                            &f.slide, &f.gear, &f.throttle) == 14) {
                last = f;
                fresh = true;
            }
        }
    }
    void poll() {
        if (file == nullptr) {
            file = std::fopen(path.c_str(), "r");
            if (file == nullptr) return;
        }
        char buf[4096];
        for (;;) {
            const size_t n = std::fread(buf, 1, sizeof buf, file);
            if (n == 0) break;
            partial.append(buf, n);
        }
        std::clearerr(file);
        size_t start = 0;
        for (;;) {
            const size_t end = partial.find('\n', start);
            if (end == std::string::npos) break;
            parse(partial.substr(start, end - start).c_str());
            start = end + 1;
        }
        partial.erase(0, start);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: line_pilot WINDOW_ID TELEMETRY_FILE SECONDS\n");
        return 2;
    }
    const Window window = Window(std::strtoul(argv[1], nullptr, 0));
    const double limit = std::atof(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "line_pilot: no X display\n");
        return 2;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "line_pilot: the X server has no test extension\n");
        return 2;
    }
    Keys keys{display, {XKeysymToKeycode(display, XK_Left), XKeysymToKeycode(display, XK_Right),
                        XKeysymToKeycode(display, XK_c), XKeysymToKeycode(display, XK_x),
                        XKeysymToKeycode(display, XK_Up), XKeysymToKeycode(display, XK_Down)}};
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);

    // Tuning, for trying other settings from the shell: top and slowest allowed speed (course units
    // per second), the steering beyond which the accelerator is released above 60 km/h, and the
    // smallest steering worth holding a key for (degrees).
    const double top = setting("LP_TOP", 60.0), slow = setting("LP_SLOW", 20.0);
    const double steerMax = setting("LP_STEERMAX", 8.0), band = setting("LP_BAND", 1.5);

    Telemetry tel;
    tel.path = argv[2];
    const double t0 = now();
    int index = -1;            // the car's place on the line
    double px = 0, pz = 0;     // position at the last frame looked at
    int pframe = -1;
    double step = 0;           // distance moved per frame, smoothed
    int stillSince = -1;       // frame since which the car has hardly moved
    int reverseUntil = -1;     // frame up to which the car backs away
    int lastReport = 0;
    while (now() - t0 < limit) {
        tel.poll();
        if (!tel.fresh || tel.lx.size() < 3) {
            pause(0.004);
            continue;
        }
        tel.fresh = false;
        const Frame f = tel.last;
        if (f.finished) {
            keys.releaseAll();
            std::printf("line_pilot: finished at frame %d, lap %d, place %d, %.0f s\n", f.frame, f.lap, f.finalPlace,
                        now() - t0);
            return 0;
        }
        const int n = int(tel.lx.size());
        auto dist = [&](int i) {
            i = ((i % n) + n) % n;
            return std::hypot(tel.lx[i] - f.x, tel.lz[i] - f.z);
        };
        // The car's place on the line: the nearest point, searched a few points on from the last.
        if (index < 0) {
            index = 0;
            for (int i = 1; i < n; ++i)
                if (dist(i) < dist(index)) index = i;
        } else {
            int best = index;
            for (int k = -1; k <= 6; ++k)
                if (dist(index + k) < dist(best)) best = ((index + k) % n + n) % n;
            index = best;
        }
        if (pframe >= 0 && f.frame > pframe) {
            const double moved = std::hypot(f.x - px, f.z - pz) / double(f.frame - pframe);
            step = step * 0.8 + moved * 0.2;
        }
        px = f.x;
        pz = f.z;
        pframe = f.frame;

        // The aim: the first line point past the nearest one that lies far enough ahead.
        const double reach = 2500.0 + std::fabs(f.speed) * 40.0;
        int aim = index + 1;
        while (aim < index + n / 2 && dist(aim) < reach) ++aim;
        const int ai = aim % n;
        const double want = std::atan2(tel.lx[ai] - f.x, tel.lz[ai] - f.z) / DEG;
        const double alpha = wrap180(want - f.heading);
        const double d = dist(ai);
        // Pure pursuit: turning rate (degrees per frame) that curves the path through the aim;
        // the heading turns by steer * 2 / 60 degrees per frame.
        const double rate = std::max(step, 1.0) * 2.0 * std::sin(alpha * DEG) / std::max(d, 1.0) / DEG;
        double wantSteer = rate * 30.0;
        if (std::fabs(f.speed) < 3.0) wantSteer = alpha > 5 ? 18 : alpha < -5 ? -18 : 0;
        if (wantSteer > 18) wantSteer = 18;
        if (wantSteer < -18) wantSteer = -18;

        // How sharply the line turns over the next stretch: the speed allowed falls with it.
        double turn = 0;
        for (int k = 1; k <= 4; ++k) {
            const int a = (index + k) % n, b = (index + k + 1) % n;
            const double dir = std::atan2(tel.lx[b] - tel.lx[a], tel.lz[b] - tel.lz[a]) / DEG;
            turn = std::max(turn, std::fabs(wrap180(dir - f.heading)));
        }
        double allowed = top - (top - slow) * std::min(1.0, turn / 90.0);
        allowed -= std::fabs(alpha) * 0.3;
        if (allowed < slow) allowed = slow;

        // Small corrections are left to the self-centring wheel; above 60 km/h the accelerator only
        // goes down with the wheel nearly straight, since a turned wheel on the accelerator builds
        // a slide there.
        if (std::fabs(wantSteer) < band) wantSteer = 0;
        bool accelerate = f.speed < allowed && std::fabs(f.slide) < 8.0 &&
                          (std::fabs(f.steer) <= steerMax || f.speed < 16.0);
        bool brake = f.speed > allowed + 4.0;
        bool left = false, right = false, backUp = false;
        if (f.started) {
            if (std::fabs(f.speed) < 1.0) {
                if (stillSince < 0) stillSince = f.frame;
                if (f.frame - stillSince > 180 && reverseUntil < f.frame) reverseUntil = f.frame + 120;
            } else {
                stillSince = -1;
            }
        }
        if (f.frame < reverseUntil) {
            // Backing away from a wall: reverse gear, the wheel turned the other way.
            backUp = true;
            accelerate = true;
            brake = false;
            wantSteer = alpha > 0 ? -18 : 18;
            stillSince = -1;
        }
        if (f.steer < wantSteer - 1.0) right = true;
        else if (f.steer > wantSteer + 1.0) left = true;
        keys.set(Keys::LEFT, left);
        keys.set(Keys::RIGHT, right);
        keys.set(Keys::ACCELERATE, accelerate);
        keys.set(Keys::BRAKE, brake);
        // Automatic gearbox: Down in first selects reverse, Up in reverse goes back to first.
        keys.set(Keys::SHIFT_DOWN, backUp && f.gear >= 0);
        keys.set(Keys::SHIFT_UP, !backUp && f.gear < 0);
        XFlush(display);
        if (f.frame - lastReport >= 120) {
            lastReport = f.frame;
            std::printf("frame %d lap %d idx %d aim %d alpha %.0f turn %.0f speed %.1f allowed %.1f steer %.1f/%.1f "
                        "slide %.1f gear %d\n",
                        f.frame, f.lap, index, ai, alpha, turn, f.speed, allowed, f.steer, wantSteer, f.slide, f.gear);
            std::fflush(stdout);
        }
    }
    keys.releaseAll();
    std::printf("line_pilot: time up after %.0f s (frame %d, lap %d)\n", now() - t0, tel.last.frame, tel.last.lap);
    return 1;
}
