// The driver step's shared pedal decay and the human driver: accelerator, brake and its lamp,
// manual and automatic gearboxes, steering with self-centring, the brake and traction assists,
// and the final steering clamp every driver ends with.
#include <cmath>

#include "data/codes.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race/car_parts.h"
#include "race/race.h"
#include "ui/ui.h"

using namespace carmodel;
using ui::AT_ONCE;
using ui::keyHeld;
using ui::keyPressed;

// Runs before the driver acts, so a held pedal falls first and is then pressed again in the same
// frame. The boost gauge loses 1 a call and gains 3 while the throttle is open and the rpm is
// above boostRpm: a net 2 a frame, up to 100.
void pedalDecay(RaceCar& c) {
    if (c.boostGauge > 0) c.boostGauge -= 1;
    if (c.throttle > 0.0f) {
        const float fall = hasTurbo(c) && c.rpm > 2000.0f ? turboOf(c).throttleResponse * c.throttleFall : c.throttleFall;
        c.throttle -= fall;
        if (c.throttle < 0.0f) c.throttle = 0.0f;
        if (c.rpm > turboOf(c).boostRpm) {
            c.boostGauge += 3;
            if (c.boostGauge > 100) c.boostGauge = 100;
        }
    }
    // The pedal stops at rest: a brake value left below one fall step must not turn negative and
    // stay there (a negative brake would drive the wheel).
    if (c.brake > 0.0f) {
        c.brake -= c.brakeFall;
        if (c.brake < 0.0f) c.brake = 0.0f;
    }
    if (c.clutch > 0.0f) c.clutch -= c.clutchFall;
}

void setBrakeLamp(const RaceCar& c, int on) {
    if (!simOptions.presentation) return;
    E3DSetMaterialAlpha(c.model, c.brakeLampMaterial, on ? 0.8f : 0.0f);
    E3DSetInvisibleFlag(c.model, c.brakeLampPart, on ? 0 : 1);
}

// A step is half of steerSpeed, so a key held to steer away from the centre nets only the other
// half each frame. Within one step the steering snaps to 0, or it would swing from side to side
// around it.
void selfCentre(RaceCar& c) {
    const float step = 0.5f * c.steerSpeed;
    if (std::fabs(c.steer) < step) c.steer = 0.0f;
    else c.steer -= sgn(c.steer) * step;
}

void clampSteer(RaceCar& c) {
    if (c.steer > c.steerLimit) c.steer = c.steerLimit;
    if (c.steer < -c.steerLimit) c.steer = -c.steerLimit;
}

void automaticGearbox(RaceCar& c, int upPressed, int downPressed) {
    const bool started = race.raceStarted == 1;
    if (!started && c.gear == 0) shiftUp(c);
    // In gear 0 after the start this only holds back the upshift just below; the later tests all
    // ask for a different gear.
    if (c.throttle >= 90.0f && c.rpm >= 1000.0f && c.gear == 0 && started) return;
    // Without a turbo, a red line of 8000 gives upshifts from 7000 rpm and part-throttle
    // downshifts at 5000 or less; the 2000 between them keeps the box from hunting.
    const int S = hasTurbo(c) ? 7250 : int(redLine(c) - 1000.0f);
    // Slip is negative when the tires turn faster than the road passes, so revs gained by
    // wheelspin beyond -0.3 do not bring an upshift.
    if (c.throttle >= 90.0f && c.rpm >= float(S) && c.slipRatio >= -0.3f && c.gear != -1 && started &&
        c.gear < c.topGear)
        shiftUp(c);
    if (c.throttle < 100.0f && c.rpm <= float(S - 2000) && c.gear >= 2 && started) shiftDown(c);
    if (c.rpm <= 3000.0f && c.gear >= 2 && started) shiftDown(c);
    // Two shifts, to pass through gear 0 to -1 on one key press; the up key does the same the
    // other way.
    if (downPressed && c.gear == 1) {
        shiftDown(c);
        shiftDown(c);
    }
    if (upPressed && c.gear == -1) {
        shiftUp(c);
        if (c.gear < c.topGear) shiftUp(c);
    }
}

void humanDriverStep(RaceCar& c) {
    // 1. Accelerator.
    if (keyHeld(VK_C, AT_ONCE) && c.throttle < c.throttleMax) pressThrottle(c);

    // 2. Brake and its lamp.
    if (keyHeld(VK_X, AT_ONCE)) {
        if (c.brake < c.brakeMax) pressBrake(c);
        setBrakeLamp(c, 1);
    } else {
        setBrakeLamp(c, 0);
    }

    // 3. Gearbox.
    const bool started = race.raceStarted == 1;
    if (transmissionOf(c).automatic == 0.0f) {
        if (!started && c.gear <= 0) shiftUp(c);
        if (keyPressed(VK_UP, AT_ONCE) && c.gear < c.topGear) shiftUp(c);
        if (keyPressed(VK_DOWN, AT_ONCE) && c.gear >= 0) shiftDown(c);
    } else {
        automaticGearbox(c, keyPressed(VK_UP, AT_ONCE), keyPressed(VK_DOWN, AT_ONCE));
    }

    // 4. Steering: self-centring first, then the keys.
    selfCentre(c);
    const bool left = keyHeld(VK_LEFT, AT_ONCE), right = keyHeld(VK_RIGHT, AT_ONCE);
    if (!left && !right) c.steerRate = 0.0f;
    if (left) {
        c.steerRate = c.steerSpeed;
        c.steer -= c.slide > c.slideGrip ? c.steerSpeed / 1.2f : c.steerSpeed;
    }
    if (right) {
        c.steerRate = c.steerSpeed;
        c.steer += c.slide < -c.slideGrip ? c.steerSpeed / 1.2f : c.steerSpeed;
    }

    // 5. Assists.
    if (grounded(c)) {
        // The tests run from mild to strong and the last that holds wins: a slip of 0.55 sets 50,
        // then 20. They stand after the pedals so that they override this frame's press.
        if (c.assistKind == 1) {
            if (c.slipRatio >= 0.4f) c.brake = 50.0f;
            if (c.slipRatio >= 0.5f) c.brake = 20.0f;
            if (c.slipRatio >= 0.6f) c.brake = 10.0f;
        } else if (c.assistKind == 2 && c.speed > 18.0f) {
            if (c.slipRatio <= -0.4f) c.throttle = 60.0f;
            if (c.slipRatio <= -0.5f) c.throttle = 50.0f;
            if (c.slipRatio <= -0.6f) c.throttle = 40.0f;
        }
    }

    clampSteer(c);
}

void driverStep(RaceCar& c) {
    pedalDecay(c);
    if (c.driverKind == 0) humanDriverStep(c);
    else computerDriverStep(c);
}
