// The lateral and vertical half of the car model: the brush tire model, slip ratio and
// friction, forward acceleration on slopes, jumps and gravity, heading from the steering and the
// drift model (slide angle, counter-steer, spin and the automatic spin recovery).
#include <cmath>

#include "data/race_state.h"
#include "race/car_parts.h"
#include "race/race.h"

using namespace carmodel;

void brushTire(RaceCar& c) {
    const float t = std::tan(c.steer * 3.14f / 180.0f);
    const float s = c.slipRatio;
    const float Ks = c.slipStiffness, Kb = c.cornerStiffness;
    const float mu = c.mu, Fz = c.tireLoad;
    const float lat = Kb / Ks * (1.0f + s) * t;
    const float lambda = std::sqrt(s * s + lat * lat);
    if (lambda == 0.0f) return;  // no slip at all: the forces keep their values
    const float xi = 1.0f - Ks / (3.0f * mu * Fz) * lambda;
    if (xi > 0.0f) {
        const float C = 1.0f / 6.0f - xi * xi / 2.0f + xi * xi * xi / 3.0f;
        c.brushFx = -Ks * s * xi * xi - 6.0f * mu * Fz * (s / lambda) * C;
        c.brushFy = -Kb * (1.0f + s) * t * xi * xi - 6.0f * mu * Fz * (Kb * t * (1.0f + s) / (Ks * lambda)) * C;
    } else {
        c.brushFx = -mu * Fz * s / lambda;
        c.brushFy = -mu * Fz * Kb * t * (1.0f + s) / (Ks * lambda);
    }
}

// Moves v towards 0 by step (it may pass 0, as the slide model expects).
static void towardsZero(float& v, float step) {
    if (v > 0.0f) v -= step;
    else if (v < 0.0f) v += step;
}

static float wrap180(float a) {
    if (!std::isfinite(a)) return a;
    while (a > 180.0f) a -= 360.0f;
    while (a <= -180.0f) a += 360.0f;
    return a;
}

// Turns the heading back towards the body's direction after a spin.
static void spinRecovery(RaceCar& c) {
    if (std::fabs(c.speed) < 13.888889f && std::fabs(c.slide) > c.slideGrip && c.spinRecover == 0) {
        c.spinRecover = 1;
        c.spinTargetHeading = c.bodyHeading;
        c.slide = 0.0f;
    }
    if (c.spinRecover != 1) return;
    c.throttle = 0.0f;
    c.bodyHeading = c.spinTargetHeading;
    c.slide = 0.0f;
    if (std::isfinite(c.spinTargetHeading) && std::isfinite(c.heading)) {
        while (c.spinTargetHeading - c.heading > 180.0f) c.spinTargetHeading -= 360.0f;
        while (c.spinTargetHeading - c.heading < -180.0f) c.spinTargetHeading += 360.0f;
    }
    const float diff = c.spinTargetHeading - c.heading;
    if (std::fabs(diff) > 4.0f) c.heading += diff > 0.0f ? 4.0f : -4.0f;
    if (std::fabs(c.spinTargetHeading - c.heading) <= 4.0f) {
        c.heading = c.spinTargetHeading;
        c.spinRecover = 0;
        putInFirstGear(c);
        c.throttle = 0.0f;
    }
}

void chassisStep(RaceCar& c) {
    const bool onGround = grounded(c);
    const float mass = runningMass(c);

    // 1. Slip ratio of the driven tires.
    if (c.wheelOmega != 0.0f) {
        const float a = -c.steer * PI / 180.0f;
        const float v = c.wheelRadius * c.wheelOmega;
        c.slipRatio = (std::cos(a) * c.speed + std::sin(a) * c.vspeed - v) / v;
    } else if (c.speed != 0.0f && c.vspeed != 0.0f) {
        c.slipRatio = -1.0f;
    }

    // 2. Friction falls from its peak towards the sliding value with the slip.
    c.mu = c.muPeak;
    if (c.slipRatio != 0.0f) {
        const float k = std::tan(0.0174444f);
        c.mu = c.muPeak + (c.muSlide - c.muPeak) * std::sqrt(c.slipRatio * c.slipRatio + k * k);
        if (c.mu < c.muSlide) c.mu = c.muSlide;
    }

    // 3. Load and tire forces.
    if (onGround) {
        c.tireLoad = mass * (c.pos[1] < 0.0f ? 7.0f : 9.8f);
        brushTire(c);
    } else {
        c.tireLoad = 0.0f;
        c.brushFx = 0.0f;
    }

    // 4. Longitudinal force at the road.
    const float st = c.steer * PI / 180.0f;
    c.tireForce = std::cos(st) * c.brushFx + std::sin(st) * c.brushFy * 0.8f;

    // 5. Slope.
    if (onGround) {
        const float p = c.pitch * 180.0f / PI;
        const float k = std::fabs(c.slide) > c.slideGrip ? 133.0f : 500.0f;
        c.accel = (c.tractiveForce - c.dragForce - p * k) / mass;
    }

    // 6. Vertical: take-off from a rising pitch, then gravity.
    if (onGround) {
        c.vaccel = 0.0f;
    } else {
        if (c.vaccel == 0.0f && c.pitch > 0.0f) c.vspeed = std::sin(c.pitch) * c.speed * 10.0f;
        c.vaccel = -500.0f;
        if (c.pos[1] < 0.0f && c.vspeed < -8.333334f) c.vspeed *= 0.8f;
    }

    // 7. Integration.
    c.vspeed += c.vaccel / 60.0f;
    c.speed += c.accel / 60.0f;
    c.pos[1] += c.vspeed / 60.0f * 2.0f;

    // 8. Steering and sliding need a front wheel on the ground.
    if (c.wheelOnGround[0] != 1 && c.wheelOnGround[1] != 1) return;

    // 9. Heading from the steering.
    if (c.slipRatio < 1.0f) {
        if (c.speed > 1.0f) c.heading += c.steer * 2.0f / 60.0f;
        if (c.speed < -2.0f) c.heading -= c.steer * 2.0f / 60.0f;
    }

    // 10. A slide beyond grip yaws the car further.
    if (std::fabs(c.slide) > c.slideGrip)
        c.heading += (std::cos(float(race.raceFrame) * 0.5f) + 3.0f) * c.steerSpeed / 60.0f * sgn(c.slide);

    // 11. A slide within grip that has begun to shrink is gone.
    if (std::fabs(c.slide) <= c.slideGrip && std::fabs(c.slide) < std::fabs(c.slidePrev)) c.slide = 0.0f;
    c.slidePrev = c.slide;

    // 12. Recovery rate.
    float sine = 3.0f * std::sin(float(race.raceFrame) * 0.5f);
    if (c.optionId == 1) sine *= catalog.tunings[1].tuningFactor;
    float r = 4.0f + sine;
    const float q = r / 15.0f;

    // 13. Decay and counter-steer.
    towardsZero(c.slide, q);
    if (c.slide > c.slideGrip && c.steer < 0.0f) c.slide -= q;
    if (c.slide < -c.slideGrip && c.steer > 0.0f) c.slide += q;

    // 14. Excess slide on the accelerator.
    if (c.throttle > 0.0f && ((c.slide > c.slideGrip && c.steer > 0.0f) || (c.slide < -c.slideGrip && c.steer < 0.0f)))
        c.slideExcess = std::fabs(c.slide) - c.slideGrip;
    float k = 0.0f;
    if (c.slideExcess > 0.0f) {
        k = c.slideExcess * 40.0f / c.slideLimit + 1.0f;
        c.slideExcess -= r / 3.0f;
    }
    if (std::fabs(c.slide) > c.slideLimit) k = 0.0f;

    // 15. Off the accelerator a slide comes back; on it a big slide grows.
    if (c.throttle <= 0.0f && std::fabs(c.slide) >= c.slideGrip) towardsZero(c.slide, r / 5.0f - k / 6.0f);
    if (c.throttle > 0.0f && std::fabs(c.slide) >= c.slideGrip + 15.0f)
        c.slide += sgn(c.slide) * std::fabs(r / 6.0f - k * 0.25f);
    c.throttlePrev = c.throttle;

    // 16. Limits; past the slide limit the car spins on.
    if (c.slide > c.slideMax) c.slide = c.slideMax;
    if (c.slide < -c.slideMax) c.slide = -c.slideMax;
    if (std::fabs(c.slide) > c.slideLimit) {
        c.slide += sgn(c.slide) * 2.0f;
        r = 0.0f;
    }

    // 17. Steering into a slide above 60 km/h.
    const float before = c.slide;
    if (c.steer != 0.0f && c.speed > 16.666668f) {
        const float s = sgn(c.steer);
        const float g = c.steerGrip;
        if (c.slide >= -c.slideGrip && c.slide <= c.slideGrip) {
            if (c.throttle > 0.0f) {
                c.slide += s * r;
                if (g == 0.0f) c.slide = 0.0f;
                c.slide += g / 4.5f * s;
                const float v = std::fabs(c.speed);
                if (v > 33.333336f) c.slidePrev += s * g / 40.0f;
                if (v > 41.666668f) c.slidePrev += s * g / 40.0f;
                if (v > 50.0f) c.slidePrev += s * g / 40.0f;
                if (v > 55.555557f) c.slidePrev += s * g / 40.0f;
                if (v > 69.44444f) c.slidePrev += s * g / 20.0f;
                if (v > 75.0f) c.slidePrev += s * g / 20.0f;
                if (c.slipRatio > 0.6f) c.slidePrev += s * g / 5.0f;
            }
        } else if ((c.slide > c.slideGrip && c.steer >= 0.0f) || (c.slide < -c.slideGrip && c.steer <= 0.0f)) {
            if (std::fabs(c.slide) > c.slideGrip + 30.0f) c.slide += s * r / 5.0f;
            if (std::fabs(c.slide) <= c.slideGrip + 10.0f) c.slide += s * r / 5.0f;
            else if (std::fabs(c.slide) <= c.slideGrip + 30.0f) c.slide += s * r * 0.5f;
        } else {
            c.slide += s * 0.2f;
        }
    }

    // 18. A slide does not cross the grip boundary in one frame.
    if (std::fabs(c.slide) > c.slideGrip && std::fabs(before) <= c.slideGrip) c.slide = (c.slideGrip + 1.0f) * sgn(before);

    // 19. The body's direction includes the slide beyond grip.
    c.bodyHeading = c.heading;
    if (std::fabs(c.slide) > c.slideGrip) c.bodyHeading += (std::fabs(c.slide) - c.slideGrip) * sgn(c.slide);
    c.heading = wrap180(c.heading);
    c.bodyHeading = wrap180(c.bodyHeading);

    // 20. Spin recovery below 50 km/h.
    spinRecovery(c);
}
