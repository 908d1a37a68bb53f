// A developer's tool: drives the player's car in the real game window with the race keys, as a
// player at the keyboard would. On every frame the game presents it reads the window's picture,
// finds the road's edges beside the car in the chase camera's view (grey asphalt against grass,
// painted lines, kerbs and walls) and the way the course turns ahead on the course map, and holds
// or releases Left/Right to keep the car on the road, C to accelerate where the wheel is straight
// (a turned wheel with the accelerator down above 60 km/h makes the car slide), X for a moment
// when a sharp turn comes in sight, and backs away with Down, C and Up from a wall it is stuck at.
// It ends when the race's result panel has shown. It gets round the first bends of class C race 1
// but not yet a whole lap reliably, so no test relies on it.
//
//   build/tests/key_pilot WINDOW_ID SECONDS [DUMP_DIR]
//   build/tests/key_pilot --look IN.ppm OUT.ppm
//
// Exit code 0 when the result panel showed, 1 when SECONDS passed first, 2 on bad arguments or
// when the X display or the window cannot be read. With DUMP_DIR, a picture every two seconds is
// written there as a PPM file; --look reads one such picture (or any screenshot of the window in
// PPM form) and writes it with what the pilot sees in it drawn in, for tuning.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

// The picture is read at the game's 800 x 600; the places below are in that frame.
constexpr int WIDTH = 800, HEIGHT = 600;
// The chase camera shows the player's car in this box, the same in every frame.
constexpr int CAR_LEFT = 285, CAR_RIGHT = 535, CAR_TOP = 195, CAR_BOTTOM = 372;
constexpr int CENTRE = 410;  // the car's middle column
// Scan lines near the horizon show where the road goes; those beside the car where its edges are.
constexpr int FAR_ROWS[] = {236, 242, 248, 254};
constexpr int NEAR_ROWS[] = {292, 312, 334, 358};
constexpr int FAR_COUNT = 4, NEAR_COUNT = 4;
// Non-road pixels the road may hold without ending there: tyre marks, texture, a car far ahead.
constexpr int NEAR_GAP = 8, FAR_GAP = 24;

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

struct Rgb {
    int r, g, b;
};

// The window's picture, 0x00RRGGBB pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned> pixels;
    Rgb at(int x, int y) const {
        const unsigned p = pixels[size_t(y) * size_t(width) + size_t(x)];
        return {int(p >> 16 & 255u), int(p >> 8 & 255u), int(p & 255u)};
    }
    void set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        pixels[size_t(y) * size_t(width) + size_t(x)] = unsigned(c.r) << 16 | unsigned(c.g) << 8 | unsigned(c.b);
    }
};

bool grab(Display* display, Window window, Picture& out) {
    XImage* image = XGetImage(display, window, 0, 0, WIDTH, HEIGHT, AllPlanes, ZPixmap);
    if (!image) return false;
    out.width = image->width;
    out.height = image->height;
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
                        image->blue_mask == 0xff;
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const unsigned*>(image->data + size_t(y) * size_t(image->bytes_per_line));
        for (int x = 0; x < out.width; ++x) {
            const unsigned long p = direct ? row[x] : XGetPixel(image, x, y);
            out.pixels[size_t(y) * size_t(out.width) + size_t(x)] = unsigned(p) & 0xffffffu;
        }
    }
    XDestroyImage(image);
    return true;
}

bool readPpm(const char* path, Picture& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    int w = 0, h = 0, max = 0;
    const bool header = std::fscanf(f, "P6 %d %d %d", &w, &h, &max) == 3 && std::fgetc(f) != EOF;
    if (!header || w != WIDTH || h != HEIGHT || max != 255) {
        std::fclose(f);
        return false;
    }
    std::vector<unsigned char> bytes(size_t(w) * size_t(h) * 3);
    const bool whole = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    if (!whole) return false;
    out.width = w;
    out.height = h;
    out.pixels.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = unsigned(bytes[3 * i]) << 16 | unsigned(bytes[3 * i + 1]) << 8 | unsigned(bytes[3 * i + 2]);
    return true;
}

bool writePpm(const std::string& path, const Picture& p) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6 %d %d 255\n", p.width, p.height);
    for (unsigned px : p.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(px >> 16), static_cast<unsigned char>(px >> 8),
                                      static_cast<unsigned char>(px)};
        std::fwrite(rgb, 1, 3, f);
    }
    return std::fclose(f) == 0;
}

// Asphalt is a middle grey with at most a touch of blue; grass is green, kerbs and barriers are
// coloured, painted lines and the sky are bright, the shade under walls is dark.
bool isRoad(Rgb c) {
    const int hi = std::max(c.r, std::max(c.g, c.b)), lo = std::min(c.r, std::min(c.g, c.b));
    const int lum = (c.r + c.g + c.b) / 3;
    return hi - lo <= 16 && lum >= 55 && lum <= 140 && c.b - c.r >= -6 && c.b - c.r <= 14;
}

// The parts of the window the race's gauges cover: the minimap, the speedometer and the tyre
// picture, the time and lap panels.
bool underGauges(int x, int y) {
    return (x < 185 && y > 385) || (x > 565 && y > 410) || (x > 705 && y > 330) || (y < 150 && (x < 180 || x > 595));
}

struct Row {
    int y;
    int left, right;            // the stretch of road chosen on this line
    bool found;
    bool leftOpen, rightOpen;   // that side's edge is not in sight (picture edge, gauge, the car)
    bool atCar;                 // the stretch runs beside the car (else the car is off the road)
};

// The road on scan line y: the stretch that reaches the car, the car's own box counting as road,
// gaps up to `gap` pixels bridged; when none reaches it (the car is off the road), the widest
// stretch on the line, the way back.
Row scanRow(const Picture& p, int y, int gap) {
    Row r{y, 0, 0, false, false, false, false};
    const bool crossesCar = y >= CAR_TOP && y <= CAR_BOTTOM;
    bool road[WIDTH + 1] = {};
    for (int x = 0; x < WIDTH; ++x) {
        const bool box = crossesCar && x >= CAR_LEFT && x <= CAR_RIGHT;
        road[x] = box || (!underGauges(x, y) && isRoad(p.at(x, y)));
    }
    // Bridge short gaps between road pixels.
    for (int x = 0, last = -1; x < WIDTH; ++x) {
        if (!road[x]) continue;
        if (last >= 0 && x - last - 1 <= gap)
            for (int k = last + 1; k < x; ++k) road[k] = true;
        last = x;
    }
    int bestWidth = 0;
    for (int x = 0; x < WIDTH;) {
        if (!road[x]) {
            ++x;
            continue;
        }
        int end = x;
        while (end + 1 < WIDTH && road[end + 1]) ++end;
        const bool atCar = x <= CENTRE && end >= CENTRE;
        const int own = crossesCar ? (std::min(end, CAR_RIGHT) - std::max(x, CAR_LEFT) + 1) : 0;
        const int width = end - x + 1 - std::max(own, 0);
        if (atCar && width >= 10) {
            r = {y, x, end, true, false, false, true};
            bestWidth = 1 << 30;
        } else if (!atCar && width >= 20 && width > bestWidth) {
            r = {y, x, end, true, false, false, false};
            bestWidth = width;
        }
        x = end + 1;
    }
    if (!r.found) return r;
    r.leftOpen = r.left == 0 || underGauges(r.left - 1, y) || (crossesCar && r.atCar && r.left == CAR_LEFT);
    r.rightOpen = r.right == WIDTH - 1 || underGauges(r.right + 1, y) || (crossesCar && r.atCar && r.right == CAR_RIGHT);
    return r;
}

// The chase camera stands 800 units behind the car and looks down at it at atan(150 / 800) with a
// 70 degree field of view; the road lies about 270 units below it. A road pixel below the horizon
// is thus a point on the ground: its distance ahead of the car and its offset right of the car's
// line, both in course units, so that the road's width is the same on every scan line.
constexpr double FOCAL = 300.0 / 0.70020753820971;  // half the height over tan(35 degrees)
constexpr double PITCH = 0.18534794999;             // atan(150 / 800)
constexpr double EYE_HEIGHT = 270.0, CAMERA_BEHIND = 800.0;

struct Ground {
    double ahead, right;
};

Ground groundAt(int x, int y) {
    const double u = (x - WIDTH / 2) / FOCAL, v = (HEIGHT / 2 - y) / FOCAL;
    const double down = std::sin(PITCH) - v * std::cos(PITCH);
    if (down <= 1e-3) return {1e9, 0.0};
    const double t = EYE_HEIGHT / down;
    return {t * (v * std::sin(PITCH) + std::cos(PITCH)) - CAMERA_BEHIND, t * u};
}

// What the pilot makes of one picture.
struct View {
    Row far[FAR_COUNT], near[NEAR_COUNT];
    bool farSeen = false;
    double farAngle = 0.0;  // degrees right of the car's line to the far road's middle
    double push = 0.0;      // away from the road's edges beside the car: + to the right
    bool result = false;    // the result panel is on the screen
    bool hud = false;       // the speedometer is on the screen (the race is running)
    bool redLight = false;  // a red lamp of the start lights is lit
};

bool orange(Rgb c) { return c.r > 200 && c.g > 90 && c.g < 200 && c.b < 90; }
bool navy(Rgb c) { return c.b >= c.r + 15 && c.b >= c.g + 10 && c.r < 120; }
bool red(Rgb c) { return c.r > 200 && c.g < 150 && c.b < 150 && c.r - c.g > 80; }

int count(const Picture& p, int x0, int x1, int y0, int y1, int step, bool (*test)(Rgb)) {
    int n = 0;
    for (int x = x0; x < x1; x += step)
        for (int y = y0; y < y1; y += step) n += test(p.at(x, y)) ? 1 : 0;
    return n;
}

// How hard an edge at `distance` course units beside the car's line pushes it away: not at all
// from past EDGE_REACH, fully when the edge touches the car's side.
constexpr double CAR_HALF_WIDTH = 250.0, EDGE_REACH = 1200.0;
double edgePush(double distance) {
    return std::clamp((EDGE_REACH - distance) / (EDGE_REACH - CAR_HALF_WIDTH), 0.0, 1.5);
}

View look(const Picture& p) {
    View v;
    v.result = count(p, 690, 780, 200, 230, 3, orange) > 240;  // the panel's heading
    v.hud = count(p, 600, 700, 450, 470, 4, navy) > 60;        // the dial around the figures
    v.redLight = count(p, 320, 340, 240, 260, 2, red) > 50;     // the first lamp, lit first
    double angles = 0.0;
    int farFound = 0;
    for (int i = 0; i < FAR_COUNT; ++i) {
        const Row& r = v.far[i] = scanRow(p, FAR_ROWS[i], FAR_GAP);
        if (!r.found) continue;
        angles += std::atan((0.5 * (r.left + r.right) - CENTRE) / FOCAL) * 57.29578;
        ++farFound;
    }
    v.farSeen = farFound > 0;
    if (farFound) v.farAngle = angles / farFound;
    double push = 0.0;
    int nearFound = 0;
    for (int i = 0; i < NEAR_COUNT; ++i) {
        const Row& r = v.near[i] = scanRow(p, NEAR_ROWS[i], NEAR_GAP);
        if (!r.found) continue;
        ++nearFound;
        if (!r.atCar) {
            push += r.left > CENTRE ? 1.5 : -1.5;  // back to the road
            continue;
        }
        if (!r.leftOpen) push += edgePush(-groundAt(r.left, r.y).right);
        if (!r.rightOpen) push -= edgePush(groundAt(r.right, r.y).right);
    }
    if (nearFound) v.push = push / nearFound;
    return v;
}

// Wheel steps wanted per degree of the far road's angle, and for a full push off an edge.
constexpr double FAR_GAIN = 0.1, NEAR_GAIN = 6.0;
double wantedWheel(const View& v) { return FAR_GAIN * v.farAngle + NEAR_GAIN * v.push; }

void drawRow(Picture& p, const Row& r) {
    if (!r.found) return;
    for (int x = r.left; x <= r.right; ++x) p.set(x, r.y, r.atCar ? Rgb{255, 0, 255} : Rgb{255, 128, 0});
    for (int d = -4; d <= 4; ++d) {
        if (!r.leftOpen) p.set(r.left, r.y + d, {255, 255, 0});
        if (!r.rightOpen) p.set(r.right, r.y + d, {0, 255, 255});
    }
}

void drawView(Picture& p, const View& v) {
    for (const Row& r : v.far) drawRow(p, r);
    for (const Row& r : v.near) drawRow(p, r);
    if (!v.farSeen) return;
    const int x = CENTRE + int(std::lround(std::tan(v.farAngle / 57.29578) * FOCAL));
    for (int d = -8; d <= 8; ++d) {
        p.set(x + d, FAR_ROWS[0] - 12, {255, 0, 0});
        p.set(x, FAR_ROWS[0] - 12 + d, {255, 0, 0});
    }
}

int lookAtFile(const char* in, const char* out) {
    Picture p;
    if (!readPpm(in, p)) {
        std::fprintf(stderr, "key_pilot: %s is not an 800 x 600 PPM picture\n", in);
        return 2;
    }
    const View v = look(p);
    auto print = [](const Row& r) {
        std::printf("line %3d: %s %3d%s .. %3d%s%s\n", r.y, r.found ? "road" : "none", r.left, r.leftOpen ? "+" : "",
                    r.right, r.rightOpen ? "+" : "", r.found && !r.atCar ? " (away from the car)" : "");
    };
    for (const Row& r : v.far) print(r);
    for (const Row& r : v.near) print(r);
    std::printf("far road %s %.1f deg, push %.2f, wheel wanted %.1f, hud %d, result %d, red light %d\n",
                v.farSeen ? "at" : "unseen", v.farAngle, v.push, wantedWheel(v), v.hud, v.result, v.redLight);
    drawView(p, v);
    return writePpm(out, p) ? 0 : 2;
}

// The course map in the lower left corner: a light outline of the course, the player's car a red
// dot on it. The outline is learnt over the frames (the pixels that keep its colour while the
// scene behind the map moves); the dot's track gives the direction the car goes on the map, and
// the outline a little ahead of the dot the direction the course goes there.
constexpr int MAP_LEFT = 10, MAP_TOP = 390, MAP_WIDTH = 175, MAP_HEIGHT = 200;

bool outlineColour(Rgb c) {
    return c.r >= 200 && c.r <= 245 && c.g >= 205 && c.b >= 215 && c.b - c.r >= 5 && c.b - c.r <= 30;
}
bool dotColour(Rgb c) { return c.r >= 200 && c.g <= 80 && c.b <= 80; }
bool carDotColour(Rgb c) { return c.g >= 180 && c.r <= 80 && c.b <= 80; }

struct CourseMap {
    int frames = 0;
    std::vector<int> outlineCount = std::vector<int>(MAP_WIDTH * MAP_HEIGHT, 0);
    struct Point {
        double x, y;
    };
    std::vector<Point> track;  // the dot's places, the latest last
    bool dotSeen = false;

    bool outline(int x, int y) const {
        if (x < 0 || y < 0 || x >= MAP_WIDTH || y >= MAP_HEIGHT || frames < 60) return false;
        return outlineCount[size_t(y * MAP_WIDTH + x)] * 10 >= frames * 8;
    }

    void add(const Picture& p) {
        ++frames;
        double sx = 0.0, sy = 0.0;
        int n = 0;
        for (int y = 0; y < MAP_HEIGHT; ++y) {
            for (int x = 0; x < MAP_WIDTH; ++x) {
                const Rgb c = p.at(MAP_LEFT + x, MAP_TOP + y);
                // The cars' dots lie on the course too, and cover it at the start for a while.
                if (outlineColour(c) || dotColour(c) || carDotColour(c)) ++outlineCount[size_t(y * MAP_WIDTH + x)];
                // The dot's inside, not the thin red start line: red with red above and below.
                if (dotColour(c) && y >= 2 && y + 2 < MAP_HEIGHT && dotColour(p.at(MAP_LEFT + x, MAP_TOP + y - 2)) &&
                    dotColour(p.at(MAP_LEFT + x, MAP_TOP + y + 2))) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        dotSeen = n >= 6;
        if (!dotSeen) return;
        track.push_back({sx / n, sy / n});
        if (track.size() > 4000) track.erase(track.begin(), track.begin() + 2000);
    }

    // The way the dot went lately, from the last place at least MOTION_PIXELS back.
    bool motion(double* mx, double* my) const {
        if (!dotSeen || track.size() < 2) return false;
        const Point here = track.back();
        for (size_t i = track.size() - 1; i-- > 0;) {
            const double dx = here.x - track[i].x, dy = here.y - track[i].y;
            if (dx * dx + dy * dy >= MOTION_PIXELS * MOTION_PIXELS) {
                *mx = dx;
                *my = dy;
                return true;
            }
        }
        return false;
    }

    // Which way round the course goes (1 clockwise on the picture, -1 the other way), taken from
    // the car's motion about the outline's middle on the start straight. False until known.
    int orientation = 0;
    double middleX = 0.0, middleY = 0.0;
    bool fixOrientation() {
        if (orientation) return true;
        double mx = 0.0, my = 0.0;
        if (frames < 60 || !motion(&mx, &my)) return false;
        double sx = 0.0, sy = 0.0;
        int n = 0;
        for (int y = 0; y < MAP_HEIGHT; ++y)
            for (int x = 0; x < MAP_WIDTH; ++x)
                if (outline(x, y)) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        if (n < 50) return false;
        middleX = sx / n;
        middleY = sy / n;
        const Point here = track.back();
        orientation = (here.x - middleX) * my - (here.y - middleY) * mx > 0.0 ? 1 : -1;
        return true;
    }

    // Degrees the car must turn to the right (negative: left) from the way it has been going on
    // the map to the way the course goes a little ahead of the dot; false while either is unknown.
    // Going the wrong way round, that is close to a half turn.
    bool turnAhead(double* degrees) const {
        double mx = 0.0, my = 0.0;
        if (!orientation || !motion(&mx, &my)) return false;
        const Point here = track.back();
        const double rx = here.x - middleX, ry = here.y - middleY;
        double ax = 0.0, ay = 0.0;
        int n = 0;
        for (int y = int(here.y) - AHEAD_FAR; y <= int(here.y) + AHEAD_FAR; ++y) {
            for (int x = int(here.x) - AHEAD_FAR; x <= int(here.x) + AHEAD_FAR; ++x) {
                const double dx = x - here.x, dy = y - here.y, d = std::hypot(dx, dy);
                if (d < AHEAD_NEAR || d > AHEAD_FAR || !outline(x, y)) continue;
                if ((rx * dy - ry * dx) * orientation <= 0.0) continue;  // behind, the way round
                ax += dx / d;
                ay += dy / d;
                ++n;
            }
        }
        if (n < 5) return false;
        // The picture's y runs down, so a positive cross product turns clockwise: to the right.
        *degrees = std::atan2(mx * ay - my * ax, mx * ax + my * ay) * 57.29578;
        return true;
    }

    // The dot has stayed within a pixel and a half over the last STOP_FRAMES frames it showed.
    bool stopped() const {
        if (track.size() < size_t(STOP_FRAMES)) return false;
        const Point& a = track[track.size() - size_t(STOP_FRAMES)];
        return std::hypot(track.back().x - a.x, track.back().y - a.y) < 1.5;
    }

    static constexpr int STOP_FRAMES = 150;
    static constexpr double MOTION_PIXELS = 4.0;
    static constexpr int AHEAD_NEAR = 7, AHEAD_FAR = 14;
};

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

// A sparse fingerprint of the road area: it changes with every frame the game presents while the
// car moves, so the pilot counts the game's frames with it.
unsigned long fingerprint(const Picture& p) {
    unsigned long h = 1469598103934665603ul;
    for (int y = 160; y < 420; y += 7)
        for (int x = 3; x < WIDTH; x += 13) h = (h ^ p.pixels[size_t(y) * size_t(p.width) + size_t(x)]) * 1099511628211ul;
    return h;
}

// The steering angle the game has built up from the keys, in its own steps: each frame the wheel
// comes back by one step, a held key turns it by two, and it stops at the lock.
struct Wheel {
    double angle = 0.0;
    static constexpr double LOCK = 18.0;
    static double next(double a, int turn) {
        a -= a > 0 ? std::min(a, 1.0) : std::max(a, -1.0);
        a += 2.0 * turn;
        return std::clamp(a, -LOCK, LOCK);
    }
};

constexpr double ROLL_WHEEL = 0.5;   // wheel steps beyond which the pilot is off the accelerator
constexpr double SHARP_TURN = 40.0;  // degrees the course map turns ahead: off the accelerator
constexpr double MAP_GAIN = 0.15;    // wheel steps per degree the course turns ahead
constexpr double DEAD_BAND = 1.5;    // wheel steps wanted below which the wheel stays straight
constexpr double MAP_MOST = 8.0;     // wheel steps the course map asks for at most
constexpr long BRAKE_FRAMES = 45;    // frames of braking when a sharp turn comes in sight on the map
constexpr long RECOVERY_FRAMES = 125;  // frames of backing away from a wall and shifting forward

// Frames after the start lights turn green before the pilot steers: the grid's cars pull away
// straight ahead first.
constexpr long STRAIGHT_AFTER_START = 200;

int drive(Window window, double limit, const std::string& dump) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "key_pilot: cannot open the X display\n");
        return 2;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "key_pilot: the X server has no test extension\n");
        return 2;
    }
    Keys keys{display, {XKeysymToKeycode(display, XK_Left), XKeysymToKeycode(display, XK_Right),
                        XKeysymToKeycode(display, XK_c), XKeysymToKeycode(display, XK_x),
                        XKeysymToKeycode(display, XK_Up), XKeysymToKeycode(display, XK_Down)}};
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    Picture picture;
    const double start = now();
    double lastReport = start, lastDump = start;
    Wheel wheel;
    CourseMap map;
    unsigned long lastPrint = 0;
    long frames = 0, blind = 0, greenAt = -1, recoverFrom = -1;
    int backTurn = 0, recoveries = 0;
    long brakeFrom = -1;
    bool inSharpTurn = false;
    int hudGone = 0, status = 1, turn = 0;
    bool hudSeen = false, redSeen = false, finished = false;
    while (now() - start < limit) {
        if (!grab(display, window, picture)) {
            std::fprintf(stderr, "key_pilot: cannot read window 0x%lx\n", window);
            status = 2;
            break;
        }
        const unsigned long print = fingerprint(picture);
        if (print == lastPrint) {
            pause(0.003);
            continue;
        }
        lastPrint = print;
        ++frames;
        wheel.angle = Wheel::next(wheel.angle, turn);  // the frame just shown used the keys held

        const View v = look(picture);
        map.add(picture);
        double turnAhead = 0.0;
        const bool mapKnown = map.turnAhead(&turnAhead);
        if (v.result) {
            status = 0;
            std::printf("key_pilot: the result panel shows after %.1f s\n", now() - start);
            break;
        }
        if (v.redLight) redSeen = true;
        if (redSeen && !v.redLight && greenAt < 0) {
            greenAt = frames;
            std::printf("key_pilot: green light after %.1f s\n", now() - start);
        }
        if (v.hud) {
            hudSeen = true;
            hudGone = 0;
        } else if (hudSeen && ++hudGone > 45 && !finished) {
            // The gauges go when the player's car has crossed the line for the last time; the
            // computer drives it from there.
            finished = true;
            keys.releaseAll();
            std::printf("key_pilot: finished after %.1f s\n", now() - start);
        }

        if (!v.farSeen) ++blind;
        const bool steering = greenAt >= 0 && frames - greenAt > STRAIGHT_AFTER_START && map.fixOrientation();
        double want =
            steering ? std::clamp(wantedWheel(v) + (mapKnown ? std::clamp(MAP_GAIN * turnAhead, -MAP_MOST, MAP_MOST) : 0.0),
                                  -Wheel::LOCK, Wheel::LOCK)
                     : 0.0;
        if (std::fabs(want) < DEAD_BAND) want = 0.0;  // small corrections wait: the wheel stays straight
        // The key for the next frame: the one that brings the wheel nearest to the angle wanted.
        turn = 0;
        double best = std::fabs(Wheel::next(wheel.angle, 0) - want);
        for (int t : {-1, 1}) {
            const double d = std::fabs(Wheel::next(wheel.angle, t) - want);
            if (d < best - 0.25) {
                best = d;
                turn = t;
            }
        }
        // Above 60 km/h a turned wheel with the accelerator down makes the car slide: the pilot
        // lets it roll while the wheel is turned and accelerates where it is straight.
        const bool rolling = steering && (std::fabs(wheel.angle) > ROLL_WHEEL || std::fabs(turnAhead) > SHARP_TURN);
        // Against a wall or a barrier the car's dot stops on the map: the pilot backs away with
        // the wheel turned the other way, so that the car's nose swings round to the road.
        if (steering && !finished && recoverFrom < 0 && map.stopped()) {
            recoverFrom = frames;
            backTurn = want > 0.0 ? -1 : 1;
            ++recoveries;
            std::printf("key_pilot: stuck after %.1f s, backing away\n", now() - start);
        }
        const long r = recoverFrom >= 0 ? frames - recoverFrom : -1;
        if (r >= RECOVERY_FRAMES) {
            recoverFrom = -1;
            map.track.clear();
        }
        if (!finished && recoverFrom >= 0) {
            turn = r >= 8 && r < 110 ? backTurn : 0;
            keys.set(Keys::LEFT, turn < 0);
            keys.set(Keys::RIGHT, turn > 0);
            keys.set(Keys::BRAKE, false);
            keys.set(Keys::SHIFT_DOWN, r < 3);                // into reverse
            keys.set(Keys::ACCELERATE, r >= 8 && r < 110);    // back away
            keys.set(Keys::SHIFT_UP, r >= 113 && r < 116);    // forward again
            XFlush(display);
        } else if (!finished) {
            // A sharp turn coming in sight: brake for a moment, once for each turn.
            const bool sharpTurn = steering && std::fabs(turnAhead) > SHARP_TURN;
            if (sharpTurn && !inSharpTurn) brakeFrom = frames;
            inSharpTurn = sharpTurn;
            const bool braking = brakeFrom >= 0 && frames - brakeFrom < BRAKE_FRAMES;
            keys.set(Keys::LEFT, turn < 0);
            keys.set(Keys::RIGHT, turn > 0);
            keys.set(Keys::ACCELERATE, !rolling && !braking);
            keys.set(Keys::BRAKE, braking);
            XFlush(display);
        }
        const double t = now();
        if (t - lastReport >= 1.0) {
            std::printf("%6.1f s frame %5ld far %5.1f deg push %5.2f map %s%5.1f deg wheel %5.1f want %5.1f%s%s\n",
                        t - start, frames, v.farAngle, v.push, mapKnown ? "" : "?", turnAhead, wheel.angle, want,
                        v.farSeen ? "" : " blind", finished ? " finished" : "");
            std::fflush(stdout);
            lastReport = t;
        }
        if (!dump.empty() && t - lastDump >= 2.0) {
            char name[64];
            std::snprintf(name, sizeof name, "/pilot-%05ld.ppm", frames);
            writePpm(dump + name, picture);
            lastDump = t;
        }
    }
    keys.releaseAll();
    std::printf("key_pilot: %ld frames seen, %ld without the far road, %d times backed away, %s\n", frames, blind,
                recoveries,
                status == 0 ? "result shown" : status == 1 ? "time limit reached" : "stopped");
    XCloseDisplay(display);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--look") == 0) return lookAtFile(argv[2], argv[3]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: key_pilot WINDOW_ID SECONDS [DUMP_DIR] | --look IN.ppm OUT.ppm\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long window = std::strtoul(argv[1], &end, 0);
    const double limit = std::atof(argv[2]);
    if (!end || *end || window == 0 || !(limit > 0)) {
        std::fprintf(stderr, "key_pilot: bad window id or time limit\n");
        return 2;
    }
    return drive(Window(window), limit, argc > 3 ? argv[3] : "");
}
