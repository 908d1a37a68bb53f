// A developer's tool and the career playthrough's driver: drives the player's car in the real game
// window with the race keys, steering by the telemetry the game writes when ZK_TELEMETRY names a
// file (the computer cars' driving line once, then the player's car every frame). The driving
// itself is line_pilot.h, which the headless line pilot bench runs too; this program only reads
// the file and presses the keys through the X server's test extension. It ends when the
// telemetry says the car finished.
//
//   build/tests/line_pilot WINDOW_ID TELEMETRY_FILE SECONDS
//
// Exit code 0 when the car finished (the last line's place is printed), 1 when the game wrote no
// telemetry frame for SECONDS (it stalled or ended; a slow machine only takes longer), 2 on bad arguments or when the X display cannot be used. The LP_* variables of
// line_pilot.h change its tuning; LP_LATENCY is the frames the keys take to reach the game.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli_args.h"
#include "support/line_pilot.h"

namespace {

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
    // Before the program ends: the releases must have reached the server, or the keys stay down
    // for the game after the race (seen as a menu key lost after the race).
    void releaseAll() {
        for (int k = 0; k < 6; ++k) set(k, false);
        XSync(display, False);
    }
};

// Follows the telemetry file as it grows: the line's points and the latest frame.
struct Telemetry {
    std::string path;
    FILE* file = nullptr;
    std::string partial;
    std::vector<double> lx, lz;
    linepilot::Frame last;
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
            linepilot::Frame f;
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
    Cli cli{"line_pilot",
            "Drives the race in the game window WINDOW_ID with the race keys, steering by the telemetry file;\n"
            "gives up when no telemetry frame came for SECONDS. Exit 0 when the car finished, 1 when it gave up.",
            "WINDOW_ID TELEMETRY_FILE SECONDS", nullptr, 0, 3, 3};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    char* end = nullptr;
    const Window window = Window(std::strtoul(cli.operand[0], &end, 0));
    if (*end != '\0' || window == 0) return cliRefuse(cli, "WINDOW_ID is a window number");
    const double limit = std::strtod(cli.operand[2], &end);
    if (*end != '\0' || limit <= 0) return cliRefuse(cli, "SECONDS is a positive number");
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

    linepilot::Pilot pilot;
    pilot.tune = linepilot::tuningFromEnvironment();
    Telemetry tel;
    tel.path = cli.operand[1];
    const double t0 = now();
    size_t lineSize = 0;
    int lastReport = 0;
    // How late the keys reach the game: from a release of the accelerator to the first frame it
    // has fallen, the longest seen (for the log).
    int releasedAt = -1, worstLatency = -1;
    bool accelerating = false;
    double lastFrameAt = t0;
    int lastFrame = -1;
    while (now() - lastFrameAt < limit) {
        tel.poll();
        if (tel.last.frame != lastFrame) {
            lastFrame = tel.last.frame;
            lastFrameAt = now();
        }
        if (!tel.fresh || tel.lx.size() < 3) {
            pause(0.002);
            continue;
        }
        tel.fresh = false;
        if (tel.lx.size() != lineSize) {
            lineSize = tel.lx.size();
            pilot.setLine(tel.lx, tel.lz);
        }
        const linepilot::Frame f = tel.last;
        if (f.finished) {
            keys.releaseAll();
            std::printf("line_pilot: finished at frame %d, lap %d, place %d, %.0f s; keys up to %d frames late\n", f.frame,
                        f.lap, f.finalPlace, now() - t0, worstLatency);
            return 0;
        }
        if (releasedAt >= 0 && f.throttle < 99.0 && f.throttle > 0.0) {
            worstLatency = std::max(worstLatency, f.frame - releasedAt - 1);
            releasedAt = -1;
        }
        const linepilot::Keys k = pilot.decide(f);
        if (accelerating && !k.accelerate && f.throttle >= 100.0 && releasedAt < 0) releasedAt = f.frame;
        if (k.accelerate) releasedAt = -1;
        accelerating = k.accelerate;
        keys.set(Keys::LEFT, k.left);
        keys.set(Keys::RIGHT, k.right);
        keys.set(Keys::ACCELERATE, k.accelerate);
        keys.set(Keys::BRAKE, k.brake);
        keys.set(Keys::SHIFT_DOWN, k.shiftDown);
        keys.set(Keys::SHIFT_UP, k.shiftUp);
        XFlush(display);
        if (f.frame - lastReport >= 120) {
            lastReport = f.frame;
            std::printf("frame %d lap %d idx %d speed %.1f allowed %.1f steer %.1f/%.1f slide %.1f throttle %.0f gear %d%s\n",
                        f.frame, f.lap, pilot.index, f.speed, pilot.lastAllowed, f.steer, pilot.lastWant, f.slide,
                        f.throttle, f.gear, pilot.lifting ? " lift" : "");
            std::fflush(stdout);
        }
    }
    keys.releaseAll();
    std::printf("line_pilot: no telemetry frame for %.0f s, after %.0f s (frame %d, lap %d)\n", limit, now() - t0,
                tel.last.frame, tel.last.lap);
    return 1;
}
