// Building a race car from its files and fitted parts, and releasing it again.
#pragma once

#include "data/race_car.h"

// Key of the encoded body files (bodies below 40); the data builder encodes with the same key.
inline constexpr int modelDecodeKey[10] = {0x5A4B, 1904, -77, 31337, 0x1F2E3D, 8, 2718, -4096, 65521, 12};
// Bodies with a number below this are stored encoded.
constexpr int FIRST_PLAIN_BODY = 40;
constexpr float CAR_MODEL_SCALE = 0.3f;
constexpr int PAINT_NORMAL = 0;
constexpr int PAINT_SPECIAL = 10;

// The torque curves of the engines' curve types 0..5.
struct EngineCurve {
    float rpm[TORQUE_POINTS];
    float torque[TORQUE_POINTS];
};
extern const EngineCurve ENGINE_CURVES[6];

// Engine sound of each engine: file stem under model/engine/1/ and the engine speed at which it
// plays at its recorded pitch.
struct EngineSoundEntry {
    const char* stem;
    float rpm;
};
extern const EngineSoundEntry ENGINE_SOUNDS[15];

// Builds the car: body, shadow, wheels, quaternions, drive parameters from the fitted parts,
// engine and effect sounds, smoke emitters, brake lamp and the body texture. The identity fields
// (bodyId, the part indices, wheelId, paintKind, paintColour, driver settings, carNo, driverName)
// must be set; every other field is reset. A part index outside its catalog table is taken as
// entry 0. Returns 0 when the car was built completely, 1 when an engine call failed and the
// assembly stopped there; what was made until then is attached to the car for releaseCar.
int assembleCar(RaceCar* car, const float startPos[3]);
// The file the last failed assembleCar (or piece below) could not load, "" when none failed.
const char* carAssemblyFailure();
// Destroys every engine object of the car and clears its handles, so that releasing twice, or
// releasing a car that was never assembled, does nothing. Returns 0.
int releaseCar(RaceCar* car);

// The pieces the garage's display car is built from (the same steps as in assembleCar).
// Each returns 0, or non-zero when an engine call failed.
int loadCarBody(RaceCar* car);    // the body model (decoding the encoded bodies)
int loadCarShadow(RaceCar* car);  // the shadow model
int loadCarWheels(RaceCar* car);  // the four wheel models of wheelId
// Composes the body texture from the base and colour layers of paintKind and paintColour and puts
// it on the body material. A paintKind other than 0 and 10 leaves the model's own texture.
int composeBodyTexture(RaceCar* car);
// Destroys the body texture pieces (layers, render targets and their sprites), e.g. to repaint.
void releaseBodyTexture(RaceCar* car);
