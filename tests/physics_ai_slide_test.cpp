// The computer driver's catch of a slide beyond grip: once the slide has run past 1.02 x grip
// the car stays off the accelerator and off the steering until the slide is back within grip,
// and a careless phase through a long bend on a wet road or a dry one ends in a short slide, not
// in a car stuck beyond grip.
#include <gtest/gtest.h>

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

TEST(ComputerDriverSlide, LetsGoUntilTheSlideIsBackWithinGrip) {
    // One car through a sequence of frames; the slide is set before each driver step.
    struct Step {
        float slide;
        bool held;  // off the accelerator, no steering input
    } steps[] = {
        {283, false},  // beyond grip but short of 1.02 x 280 = 285.6: the careless car drives on
        {286, true},   // past 1.02 x grip: let go
        {284, true},   // coming back, still beyond grip: still let go
        {280.5f, true},
        {280, false},  // within grip again: steers and accelerates
        {283, false},  // beyond grip again without passing 1.02 x grip
        {-290, true},  // the same on the other side
        {-282, true},
        {-279, false},
    };
    RaceCar c = carelessCarInABend(12);
    for (const Step& s : steps) {
        c.slide = c.slidePrev = s.slide;
        c.steer = 0;
        computerDriverStep(c);
        EXPECT_EQ(c.throttle == 0.0f && c.steer == 0.0f, s.held) << s.slide;
        race.raceFrame += 1;
    }
}

TEST(ComputerDriverSlide, CarelessBendOnWetAndDryRoadsEndsInAShortSlide) {
    // Driver and chassis step by step for five seconds. Released at 1.02 x grip, the car took up
    // steering and accelerator again just below it and held the slide beyond grip for the rest
    // of the bend.
    struct Case {
        const char* road;
        float steerGrip;
    } cases[] = {{"dry", 12}, {"wet", 40}};
    for (const Case& k : cases) {
        RaceCar c = carelessCarInABend(k.steerGrip);
        int beyond = 0, longest = 0, slides = 0;
        for (int f = 0; f < 300; ++f) {
            race.raceFrame += 1;
            computerDriverStep(c);
            chassisStep(c);
            if (std::fabs(c.slide) > c.slideGrip) {
                if (beyond == 0) ++slides;
                if (++beyond > longest) longest = beyond;
            } else {
                beyond = 0;
            }
        }
        EXPECT_GT(slides, 0) << k.road << ": the careless phase slides past grip";
        EXPECT_LT(longest, 60) << k.road << ": longest stretch beyond grip in frames";
        EXPECT_EQ(c.spinRecover, 0) << k.road;
    }
}

}  // namespace
