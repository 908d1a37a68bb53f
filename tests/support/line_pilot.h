// The line pilot's driving, shared by the windowed pilot (which reads the car from the telemetry
// file and presses the keys through the X server) and the headless race bench (which reads the
// car from the race state and feeds the keys to the engine). Given one frame of the player's car
// and the computer cars' driving line, it decides which race keys are held.
//
// What the keys do, for the new-game parts (steering 18 degrees at 2 per frame): a steering key
// moves the wheel 2 degrees a frame while the self-centring takes 1 back, so the wheel follows a
// held key at 1 degree a frame and returns to straight at 1 a frame; the heading turns by
// steer / 30 degrees a frame whatever the speed. The accelerator is full the frame C goes down
// and falls by 10 a frame once released. Above 16.7 speed units a turned wheel with any
// accelerator builds the slide by about 6.5 a frame; past 280 the car slides beyond grip (grip
// cut, heavy drag). A slide within grip is gone the frame after it shrinks: a frame with the
// wheel straight, turned the other way, or with the accelerator at 0.
//
// So the pilot plans a speed for every point of the line from how sharply the line turns there
// (the turn a wheel can give at that speed, braking in good time before it), keeps the
// accelerator down whenever the car is below that speed, steers by pure pursuit towards the
// line ahead, and before the slide reaches grip either lets the wheel straighten for a frame (a
// small steering angle) or lifts off until the accelerator is at 0. The keys it sends reach the
// game `latency` frames later: it predicts the wheel and the slide over that time from the keys
// still on their way.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace linepilot {

constexpr double DEG = 3.14159265358979 / 180.0;
constexpr double UNITS_PER_FRAME = 2.2;  // course units moved per frame per speed unit
constexpr double STEER_LIMIT = 18.0;
constexpr double SLIDE_GRIP = 280.0;
constexpr double SLIDE_SPEED = 16.666668;  // above it a turned wheel on the accelerator slides
constexpr double SLIDE_PER_FRAME = 6.7;    // the slide's growth per frame, a little above its mean

inline double wrap180(double a) {
    while (a > 180.0) a -= 360.0;
    while (a < -180.0) a += 360.0;
    return a;
}

// One frame of the player's car, as the telemetry file carries it.
struct Frame {
    int frame = -1;
    double x = 0, z = 0, heading = 0, speed = 0;
    int lap = -1, finished = 0, finalPlace = -1, coursePoint = 0, started = 0;
    double steer = 0, slide = 0;
    int gear = 0;
    double throttle = 0;
};

struct Keys {
    bool left = false, right = false, accelerate = false, brake = false, shiftUp = false, shiftDown = false;
};

struct Tuning {
    double top = 60.0;          // no plan above this speed
    double cornerRate = 0.7;    // heading change per frame (degrees) the corner speeds allow for
    double brakeDecel = 12.0;   // speed units lost per second on the brake, for the plan
    double lookBase = 2500.0;   // pure pursuit aim distance: base + per speed unit
    double lookPerSpeed = 60.0;
    double slideMargin = 60.0;  // slide kept below grip, beyond what the latency adds
    double smallSteer = 6.0;    // a wheel below this straightens to clear a slide; above, lift off
    int latency = 2;            // frames from a decision to its effect in the game
};

// The tuning with any LP_* variable of the environment in place of its value, for trying other
// settings from the shell.
inline Tuning tuningFromEnvironment() {
    Tuning t;
    auto read = [](const char* name, double& v) {
        const char* s = std::getenv(name);
        if (s != nullptr && s[0] != '\0') v = std::atof(s);
    };
    read("LP_TOP", t.top);
    read("LP_CORNER_RATE", t.cornerRate);
    read("LP_BRAKE_DECEL", t.brakeDecel);
    read("LP_LOOK_BASE", t.lookBase);
    read("LP_LOOK_PER_SPEED", t.lookPerSpeed);
    read("LP_SLIDE_MARGIN", t.slideMargin);
    read("LP_SMALL_STEER", t.smallSteer);
    double latency = t.latency;
    read("LP_LATENCY", latency);
    t.latency = int(latency);
    return t;
}

struct Pilot {
    Tuning tune;
    std::vector<double> lx, lz;
    std::vector<double> plan;  // planned speed at each line point
    int index = -1;            // the car's place on the line
    int stillSince = -1;       // frame since which the car has hardly moved
    int reverseUntil = -1;     // frame up to which the car backs away
    bool lifting = false;      // accelerator held off until the slide clears
    bool straighten = false;   // wheel let go until it is straight, to clear the slide
    // The steering keys decided for the last frames, newest last, to predict the wheel.
    std::vector<int> sent;     // -1 left, 0 none, +1 right

    int n() const { return int(lx.size()); }
    int wrap(int i) const { return ((i % n()) + n()) % n(); }
    double segment(int i) const {
        const int j = wrap(i + 1);
        return std::hypot(lx[j] - lx[wrap(i)], lz[j] - lz[wrap(i)]);
    }

    // The speed plan: at each point the speed at which the wheel turns the car as fast as the line
    // turns (averaged over the neighbouring points), then lowered so that the brakes reach every
    // point's speed from the one before.
    void setLine(const std::vector<double>& x, const std::vector<double>& z) {
        lx = x;
        lz = z;
        index = -1;
        const int m = n();
        plan.assign(size_t(m), tune.top);
        if (m < 3) return;
        std::vector<double> dir(static_cast<size_t>(m));
        for (int i = 0; i < m; ++i) dir[size_t(i)] = std::atan2(lx[wrap(i + 1)] - lx[i], lz[wrap(i + 1)] - lz[i]) / DEG;
        for (int i = 0; i < m; ++i) {
            // Turn over two segments either side, per unit of path.
            const double turn = std::fabs(wrap180(dir[size_t(wrap(i + 1))] - dir[size_t(wrap(i - 2))]));
            double path = 0;
            for (int k = -2; k <= 1; ++k) path += segment(i + k);
            const double perUnit = turn / std::max(path - segment(i + 1) * 0.5 - segment(i - 2) * 0.5, 1.0);
            // Heading change per frame = speed * UNITS_PER_FRAME * perUnit.
            const double v = perUnit > 0 ? tune.cornerRate / (UNITS_PER_FRAME * perUnit) : tune.top;
            plan[size_t(i)] = std::min(tune.top, v);
        }
        // Braking: v^2 <= v_next^2 + 2 a s, s in speed-unit seconds (60 frames of UNITS_PER_FRAME).
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = m - 1; i >= 0; --i) {
                const double s = segment(i) / (UNITS_PER_FRAME * 60.0);
                const double next = plan[size_t(wrap(i + 1))];
                plan[size_t(i)] = std::min(plan[size_t(i)], std::sqrt(next * next + 2.0 * tune.brakeDecel * s));
            }
        }
    }

    // The speed allowed where the car is: the plan of the coming points less what braking can take
    // off on the way there.
    double allowedSpeed(const Frame& f) const {
        double best = tune.top;
        double along = std::hypot(lx[wrap(index + 1)] - f.x, lz[wrap(index + 1)] - f.z);
        for (int k = 1; k < 12 && k < n(); ++k) {
            const int i = wrap(index + k);
            const double s = along / (UNITS_PER_FRAME * 60.0);
            best = std::min(best, std::sqrt(plan[size_t(i)] * plan[size_t(i)] + 2.0 * tune.brakeDecel * s));
            along += segment(i);
        }
        return std::min(best, std::max(plan[size_t(index)], plan[size_t(wrap(index + 1))]));
    }

    void locate(const Frame& f) {
        auto dist = [&](int i) { return std::hypot(lx[wrap(i)] - f.x, lz[wrap(i)] - f.z); };
        if (index < 0) {
            index = 0;
            for (int i = 1; i < n(); ++i)
                if (dist(i) < dist(index)) index = i;
            return;
        }
        int best = index;
        for (int k = -1; k <= 6; ++k)
            if (dist(index + k) < dist(best)) best = wrap(index + k);
        index = best;
    }

    // The wheel angle `latency` frames on, from the steering keys still on their way.
    double predictedSteer(double steer) const {
        const int L = int(sent.size());
        for (int k = 0; k < L; ++k) {
            const int key = sent[size_t(k)];
            // Self-centring first, then the key.
            if (std::fabs(steer) < 1.0) steer = 0;
            else steer -= steer > 0 ? 1.0 : -1.0;
            steer += 2.0 * key;
            steer = std::clamp(steer, -STEER_LIMIT, STEER_LIMIT);
        }
        return steer;
    }

    Keys decide(const Frame& f) {
        Keys out;
        if (n() < 3) return out;
        // Frames the pilot did not see kept the keys it last sent.
        if (lastFrame >= 0 && f.frame > lastFrame + 1 && !sent.empty()) {
            for (int k = lastFrame + 1; k < f.frame && k < lastFrame + 16; ++k) sent.push_back(sent.back());
        }
        lastFrame = f.frame;
        locate(f);
        const double step = std::max(std::fabs(f.speed) * UNITS_PER_FRAME, 1.0);
        const int L = std::max(tune.latency, 0);

        // Where the car will be when these keys act: along its heading, turned by its wheel.
        const double steerSoon = predictedSteer(f.steer);
        const double headSoon = f.heading + (f.steer + steerSoon) * 0.5 / 30.0 * L;
        const double px = f.x + std::sin(headSoon * DEG) * step * L;
        const double pz = f.z + std::cos(headSoon * DEG) * step * L;

        // Pure pursuit from there: the wheel that curves the path through the aim point.
        const double reach = tune.lookBase + std::fabs(f.speed) * tune.lookPerSpeed;
        int aim = index + 1;
        while (aim < index + n() / 2 && std::hypot(lx[wrap(aim)] - px, lz[wrap(aim)] - pz) < reach) ++aim;
        const int ai = wrap(aim);
        const double want = std::atan2(lx[ai] - px, lz[ai] - pz) / DEG;
        const double alpha = wrap180(want - headSoon);
        const double d = std::max(std::hypot(lx[ai] - px, lz[ai] - pz), 1.0);
        // Heading change per frame (degrees) = step * 2 sin(alpha) / d in radians; steer = 30 x that.
        double wantSteer = step * 2.0 * std::sin(alpha * DEG) / d / DEG * 30.0;
        if (std::fabs(f.speed) < 3.0) wantSteer = alpha > 5 ? STEER_LIMIT : alpha < -5 ? -STEER_LIMIT : 0;
        wantSteer = std::clamp(wantSteer, -STEER_LIMIT, STEER_LIMIT);

        // Speed: the plan, less for a car pointing away from its line.
        double allowed = allowedSpeed(f) - std::max(0.0, std::fabs(alpha) - 20.0) * 0.3;
        allowed = std::max(allowed, 12.0);

        // The slide: cleared before it reaches grip, by the quicker of the two ways.
        const bool sliding = f.speed > SLIDE_SPEED;
        const double slideSoon = std::fabs(f.slide) + SLIDE_PER_FRAME * L;
        const double limit = SLIDE_GRIP - tune.slideMargin;
        if (!sliding || f.slide == 0.0) {
            lifting = false;
            straighten = false;
        } else if (!lifting && !straighten) {
            // Lifting takes 10 frames for the accelerator to fall to 0; straightening one frame per
            // degree of wheel.
            const double liftCost = 10.0, straightenCost = std::fabs(steerSoon);
            const double cost = std::min(liftCost, straightenCost);
            if (slideSoon + SLIDE_PER_FRAME * cost >= limit) {
                if (std::fabs(steerSoon) <= tune.smallSteer && straightenCost <= liftCost) straighten = true;
                else lifting = true;
            }
        }
        if (std::fabs(f.slide) > SLIDE_GRIP) lifting = true;  // beyond grip: off until it is back

        bool accelerate = f.speed < allowed && !lifting;
        bool brake = f.speed > allowed + 1.5;
        if (straighten) wantSteer = 0;

        // Stuck against a wall: reverse with the wheel the other way.
        bool backUp = false;
        if (f.started) {
            if (std::fabs(f.speed) < 1.0) {
                if (stillSince < 0) stillSince = f.frame;
                if (f.frame - stillSince > 180 && reverseUntil < f.frame) reverseUntil = f.frame + 120;
            } else {
                stillSince = -1;
            }
        }
        if (f.frame < reverseUntil) {
            backUp = true;
            accelerate = true;
            brake = false;
            wantSteer = alpha > 0 ? -STEER_LIMIT : STEER_LIMIT;
            stillSince = -1;
        }

        // The wheel: a key while the predicted wheel is short of the wanted angle.
        int key = 0;
        if (straighten) {
            key = 0;  // the self-centring brings the wheel straight
        } else if (steerSoon < wantSteer - 0.5) {
            key = 1;
        } else if (steerSoon > wantSteer + 0.5) {
            key = -1;
        }
        out.left = key < 0;
        out.right = key > 0;
        out.accelerate = accelerate;
        out.brake = brake && !accelerate;
        // Automatic gearbox: Down in first selects reverse, Up in reverse goes back to first.
        out.shiftDown = backUp && f.gear >= 0;
        out.shiftUp = !backUp && f.gear < 0;

        sent.push_back(key);
        while (int(sent.size()) > L) sent.erase(sent.begin());
        lastAllowed = allowed;
        lastWant = wantSteer;
        return out;
    }
    int lastFrame = -1;
    double lastAllowed = 0, lastWant = 0;  // the last frame's plan, for the pilot's log
};

}  // namespace linepilot
