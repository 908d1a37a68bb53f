// Triangle models for the builder's .sig and .mqo files: named parts (nodes), each holding one
// triangle list per material. Geometry is made in world units of the left-handed game world
// (x right, y up, z forward); the writers scale it to file units.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct V3 {
    float x = 0, y = 0, z = 0;
};
inline V3 v3(float x, float y, float z) { return V3{x, y, z}; }
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 operator*(float s, V3 a) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(V3 a) { return std::sqrt(dot(a, a)); }
inline V3 normalized(V3 a) {
    const float l = length(a);
    return l > 0 ? a * (1.0f / l) : V3{0, 1, 0};
}
inline V3 lerp(V3 a, V3 b, float t) { return a + (b - a) * t; }

struct UV {
    float u = 0, v = 0;
};

struct Material {
    std::string name;
    float r = 1, g = 1, b = 1, a = 1;  // base colour factor
    std::string texture;                // picture beside the model (relative uri), or empty
    bool blend = false;                 // transparent pass
    bool mask = false;                  // cut out where the picture's alpha is below one half
    float emissive = 0;                 // 0..1: share of the base colour that glows unlit
};

struct Prim {
    int material = 0;
    std::vector<V3> pos, nrm;
    std::vector<UV> uv;
    std::vector<uint32_t> idx;
    uint32_t vert(V3 p, V3 n, UV t) {
        pos.push_back(p);
        nrm.push_back(n);
        uv.push_back(t);
        return uint32_t(pos.size() - 1);
    }
};

struct Part {
    std::string name;
    // One per material used, in first-use order. A deque: adding one keeps references to the
    // others valid, so pens on several materials can be held at once.
    std::deque<Prim> prims;
};

struct Model {
    std::vector<Material> materials;
    std::deque<Part> parts;

    // Index of the material with that name, adding it (with the given look) when new.
    int material(const Material& m);
    int findMaterial(const std::string& name) const;
    // The part with that name, added when new.
    Part& part(const std::string& name);
    // The triangle list of a part for one material.
    Prim& prim(const std::string& partName, int material);
    size_t triangleCount() const;
};

// A drawing pen over one triangle list. Flat faces get their own vertices with the face normal,
// turned to agree with `outward` when one is given (faces are drawn from both sides, so the
// normal only decides the lighting).
struct Pen {
    Prim* p;
    // World units per repeat of the picture on the faces of boxes: the texture keeps its size
    // whatever the box's. 0 stretches the picture once over each face.
    float tile = 0;
    explicit Pen(Prim& prim, float tileUnits = 0) : p(&prim), tile(tileUnits) {}
    void tri(V3 a, V3 b, V3 c, UV ta, UV tb, UV tc, V3 outward = {0, 0, 0});
    void tri(V3 a, V3 b, V3 c, V3 outward = {0, 0, 0}) { tri(a, b, c, {}, {}, {}, outward); }
    // Quad a b c d (in order around its edge), split along a-c.
    void quad(V3 a, V3 b, V3 c, V3 d, UV ta, UV tb, UV tc, UV td, V3 outward = {0, 0, 0});
    void quad(V3 a, V3 b, V3 c, V3 d, V3 outward = {0, 0, 0}) { quad(a, b, c, d, {}, {}, {}, {}, outward); }
    // Axis-aligned box from corner lo to corner hi, faces pointing out.
    void box(V3 lo, V3 hi);
    // Box centred at c, turned by yawDeg about y (the game's heading sense: 0 faces +z, 90 faces +x).
    void orientedBox(V3 c, V3 half, float yawDeg);
    // Cylinder along an axis (unit vector) from base, radius r, length len, with caps.
    void cylinder(V3 base, V3 axis, float r, float len, int sides, bool smooth = true, bool caps = true);
    // Cone from a base circle (centre, radius) up to apex, around the y axis.
    void cone(V3 base, float r, float height, int sides);
};

// Smooth shading for a list of flat faces: each corner takes the area-weighted normal of the
// faces meeting at its point that turn less than creaseDeg from its own face, so curved
// surfaces shade round while folds (an arch edge, a bumper's corner) stay sharp. Corners that
// then agree in position, normal and UV are merged into one vertex.
void smoothShade(Prim& prim, float creaseDeg);

// Faces of one model (of the named materials; all when the list is empty) that lie in one plane
// and overlap there by more than a sliver: the GPU draws both at one depth and they flicker
// through each other. Returns how many pairs, and where the first one lies in `example`.
int coplanarOverlaps(const Model& m, const std::vector<std::string>& materials, std::string& example);

// Heading helpers: the unit direction of heading h degrees (0 = +z, 90 = +x), and the unit
// vector to its right.
inline V3 headingDir(float deg) {
    const float a = deg * 3.14159265f / 180.0f;
    return {std::sin(a), 0, std::cos(a)};
}
inline V3 rightOf(V3 dir) { return {dir.z, 0, -dir.x}; }
