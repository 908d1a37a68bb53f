// The computer driver's care for a slide: it lifts and holds its steering when this frame's
// steering could carry a slide within grip past it, lets go of a slide beyond grip until it is
// back within grip, and a careless phase through a long bend on a wet road or a dry one keeps
// the slide at grip instead of spinning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_fixtures.h"
#include "race/race.h"

namespace {

// A straight driving line along +z, a point every 5000 units, full-accelerator cue; the car on
// it at 50 m/s in a careless window (key 5: careful below 781, restart above 1140), its front
// wheels placed so that the aim point always lies to the right: a bend that never ends.
RaceCar carelessCarInABend(float steerGrip) {
    RaceCar c;
    makeTestCar(c);
    resetRaceGlobals(1);
    courseData.aiLineLast = 9;
    for (int i = 0; i < 10; ++i) {
        courseData.aiLine.x[i] = 0;
        courseData.aiLine.y[i] = 0;
        courseData.aiLine.z[i] = 5000.0f * float(i);
        courseData.aiLine.cue[i] = 4;
    }
    c.driverKind = 1;
    c.aiType = 12;  // no corner profile: only the slide rules decide
    c.aiPace = 5;
    c.aiMistakeTimer = 800;
    c.place = 1;
    c.aiPoint = 1;
    c.pos[2] = 1000;
    c.wheelPos[0][0] = -130;
    c.wheelPos[1][0] = 130;
    c.wheelPos[0][2] = -100;  // the left wheel farther from the aim point: steer right
    c.speed = 50;
    c.steerGrip = steerGrip;
    // Fourth gear with the wheels rolling at the road speed (no slip, no wheel-lock guard).
    const float wheelOmega = c.speed / c.wheelRadius;
    setGearRpm(c, 4, wheelOmega * c.finalRatio * c.ratioGear[3] * 30.0f / 3.1415927f);
    return c;
}

TEST(ComputerDriverSlide, LiftsBeforeGripAndLetsGoBeyondIt) {
    // One car through a sequence of frames; slide and steering are set before each driver step.
    // Grip is 280; with a steering value of 12 the steering adds up to 7 + 12 / 4.5 = 9.7 a frame.
    struct Step {
        float slide, steer;
        bool held;  // off the accelerator, no steering input (the wheel only self-centres)
    } steps[] = {
        {270, 5, false},   // 279.7 at most: still within grip, steers on
        {271, 5, true},    // could pass grip this frame: lift and hold
        {272, 0, false},   // wheel straight: the steering adds nothing
        {-272, 5, false},  // steering against the slide: nothing to add
        {-272, -5, true},  // the same on the other side
        {283, 0, true},    // beyond grip, short of 1.02 x grip: let go
        {280.5f, 0, true},
        {280, 0, false},   // within grip again: steers and accelerates
        {-290, 0, true},
        {-279, 0, false},
    };
    RaceCar c = carelessCarInABend(12);
    for (const Step& s : steps) {
        c.slide = c.slidePrev = s.slide;
        c.steer = s.steer;
        computerDriverStep(c);
        const bool held = c.throttle == 0.0f && std::fabs(c.steer) <= std::fabs(s.steer);
        EXPECT_EQ(held, s.held) << s.slide << " " << s.steer;
        race.raceFrame += 1;
    }
}

TEST(ComputerDriverSlide, CarelessBendOnWetAndDryRoadsEndsInAShortSlide) {
    // Driver and chassis step by step for five seconds. Caught only past 1.02 x grip, the car
    // let a slide that stopped one past grip grow on, and held it beyond grip for the rest of the
    // bend; now it lifts before the slide would pass grip, and the slide stays at grip.
    struct Case {
        const char* road;
        float steerGrip;
    } cases[] = {{"dry", 12}, {"wet", 40}};
    for (const Case& k : cases) {
        RaceCar c = carelessCarInABend(k.steerGrip);
        int beyond = 0, longest = 0, slides = 0;
        float widest = 0;
        for (int f = 0; f < 300; ++f) {
            race.raceFrame += 1;
            computerDriverStep(c);
            chassisStep(c);
            widest = std::max(widest, std::fabs(c.slide));
            if (std::fabs(c.slide) > c.slideGrip) {
                if (beyond == 0) ++slides;
                if (++beyond > longest) longest = beyond;
            } else {
                beyond = 0;
            }
        }
        EXPECT_GT(widest, 0.9f * c.slideGrip) << k.road << ": the careless phase slides up to grip";
        EXPECT_LE(longest, 2) << k.road << ": longest stretch beyond grip in frames (" << slides << " slides)";
        EXPECT_EQ(c.spinRecover, 0) << k.road;
    }
}

}  // namespace
