// The axes of a car body from its heading (degrees), roll and pitch (radians), in the engine's
// conventions: the orientation is the identity turned about the body's own Y axis by the
// heading, then its Z axis by the roll, then its X axis by the pitch (as E3DRotateQLocalY/Z/X
// build it); +Y turns the nose right, +X raises the nose, +Z raises the left side. Computing the
// axes here spares the engine a round of quaternion calls for points that are never drawn.
// Internal to race/.
#pragma once

#include <cmath>

#include "engine/e3d.h"

namespace carmodel {

struct Axes {
    E3DVec3 forward;  // the model's +Z
    E3DVec3 left;     // the side axis: forward turned about the local Y axis by -90 degrees
    E3DVec3 down;     // forward turned about the local X axis by -90 degrees
};

inline Axes bodyAxes(float headingDeg, float roll, float pitch) {
    const float h = headingDeg * 3.14159265f / 180.0f;
    const float sh = std::sin(h), ch = std::cos(h);
    const float sr = std::sin(roll), cr = std::cos(roll);
    const float sp = std::sin(pitch), cp = std::cos(pitch);
    // Columns of Ry(h) * Rz(roll) * Rx(pitch) with the engine's senses: local X by +p takes
    // forward to (0, sin p, cos p), local Z by +r takes left (-1, 0, 0) to (-cos r, sin r, 0).
    // Body-frame basis after Rx(pitch): forward (0, sp, cp), up (0, cp, -sp), right (1, 0, 0).
    // Rz(roll) in the engine's sense turns right (1,0,0) to (cr, -sr, 0) and up (0,1,0) to (sr, cr, 0).
    auto rz = [&](float x, float y, float z) { return E3DVec3{x * cr + y * sr, -x * sr + y * cr, z}; };
    auto ry = [&](E3DVec3 v) { return E3DVec3{v.x * ch + v.z * sh, v.y, -v.x * sh + v.z * ch}; };
    const E3DVec3 fwd = ry(rz(0.0f, sp, cp));
    const E3DVec3 up = ry(rz(0.0f, cp, -sp));
    const E3DVec3 right = ry(rz(1.0f, 0.0f, 0.0f));
    return {fwd, {-right.x, -right.y, -right.z}, {-up.x, -up.y, -up.z}};
}

inline E3DVec3 add(E3DVec3 a, E3DVec3 b, float k) { return {a.x + b.x * k, a.y + b.y * k, a.z + b.z * k}; }
inline E3DVec3 vec(const float* p) { return {p[0], p[1], p[2]}; }
inline void store(float* p, E3DVec3 v) {
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

}  // namespace carmodel
