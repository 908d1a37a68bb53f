// Car bodies, wheels, the car shadow and the garage showrooms.
//
// A car in the world: about 300 wide and 500 long, facing +z, its origin 98.74 above the ground
// (where the race puts it: wheel centres 78.74 above the ground and 20 below the origin). Wheels
// sit 130 to each side, 110 ahead and 130 behind the origin. Every car model, wheel, shadow and
// showroom is loaded with scale 0.3, so the files hold world units / 0.3.
#pragma once

#include <string>
#include <vector>

#include "databuild.h"
#include "mesh.h"

constexpr float CAR_LOAD_SCALE = 0.3f;
constexpr int BODY_COUNT = 41;
constexpr float WHEEL_RADIUS = 78.74f;
constexpr float WHEEL_WIDTH = 64.0f;
constexpr float WHEEL_X = 130.0f, WHEEL_FRONT_Z = 110.0f, WHEEL_REAR_Z = -130.0f, WHEEL_Y = -20.0f;
constexpr float CAR_GROUND_Y = WHEEL_Y - WHEEL_RADIUS;  // the ground under a car standing level
constexpr int BODY_TEXTURE_SIZE = 512;

enum class Family { Hatch, Coupe, Box, Roadster, Buggy, Sedan, Kei, Wedge, Pickup, Rally };

struct BodyOutput {
    Model model;
    Image base, colour, special;  // body<n>.png, bodycolor<n>.png, bodysp<n>.png (special empty: none)
    Family family = Family::Hatch;
    std::string error;  // set when the body came out wrong (it must not be written)
};

BodyOutput makeBody(int n);
bool bodyHasSpecialPaint(int n);
// Wheel design 0..2 (normal, spoke, fin) for corner 0..3 (front-left, front-right, rear-right,
// rear-left; the left wheels show their face towards -x).
Model wheelModel(int design, int corner);
Model shadowModel();
Image shadowPicture();
// Showroom of wheel design 0..2: the room and the four wheels of that design where a car
// standing at the origin has its wheels. Pictures its materials name go into `pictures`.
Model showroomModel(int design, std::vector<std::pair<std::string, Image>>& pictures);

void buildCars(BuildContext& ctx);
