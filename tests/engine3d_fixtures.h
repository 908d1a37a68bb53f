// Small model fixtures written by the engine3d tests themselves: a box .sig and .mqo documents.
#pragma once

#include <string>
#include <vector>

#include "engine/core/sig_writer.h"
#include "support/test_support.h"

// A box of half size 1 around the origin, part "box": its two top faces have material "top",
// the others "side". Part "blight": a quad just behind the box (z = -1.05), material "mat_bl"
// (transparent). Material "glass" (transparent) is used by nobody. With texture, "top" shows
// the picture tex.png beside the model.
inline std::vector<unsigned char> boxSigBytes(bool texture = false) {
    using namespace e3d;
    std::vector<SigMaterialDesc> mats(4);
    mats[0].name = "side";
    mats[1].name = "top";
    if (texture) mats[1].textureUri = "tex.png";
    mats[2].name = "mat_bl";
    mats[2].blend = true;
    mats[2].rgba[3] = 0.9f;
    mats[3].name = "glass";
    mats[3].blend = true;
    SigPartDesc box;
    box.name = "box";
    const float c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    for (auto& v : c) box.positions.insert(box.positions.end(), v, v + 3);
    // Quads as (a b c d): top first (y = +1).
    const int quads[6][4] = {{3, 7, 6, 2}, {0, 1, 5, 4}, {0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (int q = 0; q < 6; ++q) {
        const int* v = quads[q];
        box.indices.insert(box.indices.end(), {uint32_t(v[0]), uint32_t(v[1]), uint32_t(v[2]), uint32_t(v[0]),
                                               uint32_t(v[2]), uint32_t(v[3])});
        box.faceMaterials.insert(box.faceMaterials.end(), {q == 0 ? 1 : 0, q == 0 ? 1 : 0});
    }
    for (int i = 0; i < 8; ++i) box.uvs.insert(box.uvs.end(), {c[i][0] * 0.5f + 0.5f, c[i][2] * 0.5f + 0.5f});
    SigPartDesc lamp;
    lamp.name = "blight";
    lamp.positions = {-0.5f, 0, -1.05f, 0.5f, 0, -1.05f, 0.5f, 0.5f, -1.05f, -0.5f, 0.5f, -1.05f};
    lamp.indices = {0, 1, 2, 0, 2, 3};
    lamp.faceMaterials = {2, 2};
    std::vector<unsigned char> out;
    std::string error;
    buildSig(mats, {box, lamp}, out, error);
    return out;
}

inline std::string writeBoxSig(const std::string& dir, bool texture = false) {
    std::vector<unsigned char> b = boxSigBytes(texture);
    std::string path = dir + "/box.sig";
    writeFile(path, std::string(b.begin(), b.end()));
    return path;
}

// A flat quad (y 0, x -500..500, z 0..500) and a ramp climbing from it (z 500..1000 rising to
// y 250), in file units; materials "flat" and "ramp".
inline std::string rampMqo() {
    return "Metasequoia Document\n"
           "Format Text Ver 1.0\n"
           "\n"
           "Scene {\n\tpos 0 0 1500\n\tdirlights 1 {\n\t\tlight {\n\t\t\tdir 0.408 0.408 0.816\n\t\t}\n\t}\n}\n"
           "Material 2 {\n\t\"flat\" shader(3) col(1.000 1.000 1.000 1.000)\n\t\"ramp\" col(0.5 0.5 0.5 1.0)\n}\n"
           "Object \"road\" {\n\tvisible 15\n\tshading 1\n"
           "\tvertex 6 {\n\t\t-500 0 0\n\t\t500 0 0\n\t\t500 0 500\n\t\t-500 0 500\n\t\t500 250 1000\n\t\t-500 250 1000\n\t}\n"
           "\tface 2 {\n\t\t4 V(0 3 2 1) M(0) UV(0 0 0 1 1 1 1 0)\n\t\t4 V(3 5 4 2) M(1)\n\t}\n}\nEof\n";
}

// A wall along x = 0 from z -1000 to 1000, height 0..300, as one quad.
inline std::string wallMqo() {
    return "Metasequoia Document\nFormat Text Ver 1.0\n"
           "Material 1 {\n\t\"wall\"\n}\n"
           "Object \"wall\" {\n\tvertex 4 {\n\t\t0 0 -1000\n\t\t0 0 1000\n\t\t0 300 1000\n\t\t0 300 -1000\n\t}\n"
           "\tface 1 {\n\t\t4 V(0 1 2 3) M(0)\n\t}\n}\nEof\n";
}
