// A small but complete data folder for the race set-up: car bodies (the encoded ones encoded with
// the game's key), wheels, shadow, engine and effect sounds, HUD and race pictures, and courses
// with their seven data files, models, map and sky. Written once per test program.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "engine/core/sig_writer.h"
#include "race_org/car_assembly.h"
#include "sound_files.h"
#include "support/test_support.h"

namespace raceorg {

// Joins the path and creates the folders above the file, but not the file itself, so a writer can
// open the result at once. rel must be relative: with an absolute path the join would drop root.
inline std::string sub(const std::string& root, const std::string& rel) {
    std::filesystem::path p = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(p.parent_path());
    return p.string();
}

// A box with materials: "body" textured by body.png (absent with withBody false), "mat_bl" on a
// part "blight".
inline void writeBoxModel(const std::string& path, const int* key, bool withBody, const char* texture = "") {
    using namespace e3d;
    // The order matters, because the faces refer to materials by index: 0 is the box's material, 1
    // the lamp's.
    std::vector<SigMaterialDesc> mats(2);
    mats[0].name = withBody ? "body" : "paint";
    mats[0].textureUri = texture;
    mats[1].name = "mat_bl";
    SigPartDesc box;
    box.name = "box";
    // Corners of a cube from -1 to 1, stretched below to a box 600 wide, 400 high and 1200 long.
    const float c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (auto& v : c) box.positions.insert(box.positions.end(), {v[0] * 300, v[1] * 200, v[2] * 600});
    // Each quad is split along its first diagonal into triangles (0, 1, 2) and (0, 2, 3) of its
    // own corners: 3, 7, 6, 2 becomes 3, 7, 6 and 3, 6, 2.
    const int quads[6][4] = {{3, 7, 6, 2}, {0, 1, 5, 4}, {0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (auto& q : quads) {
        box.indices.insert(box.indices.end(), {uint32_t(q[0]), uint32_t(q[1]), uint32_t(q[2]), uint32_t(q[0]),
                                               uint32_t(q[2]), uint32_t(q[3])});
        // One material index per triangle, so two for each quad. The six quads give 36 indices and
        // 12 entries here.
        box.faceMaterials.insert(box.faceMaterials.end(), {0, 0});
    }
    SigPartDesc lamp;
    lamp.name = "blight";
    // The lamp lies at z = -610, ten units outside the box's end at -600, so the two surfaces do
    // not coincide.
    lamp.positions = {-100, 0, -610, 100, 0, -610, 100, 100, -610, -100, 100, -610};
    lamp.indices = {0, 1, 2, 0, 2, 3};
    lamp.faceMaterials = {1, 1};
    std::string error;
    writeSig(path, mats, {box, lamp}, key, error);
}

// A flat square ground of the given half size with the surface materials of a course.
inline void writeTrack(const std::string& path) {
    using namespace e3d;
    // All four names go into the material list, but the two triangles below use just the first
    // two.
    const char* names[] = {"r1", "r2", "s1", "n"};
    std::vector<SigMaterialDesc> mats;
    for (const char* n : names) {
        SigMaterialDesc m;
        m.name = n;
        mats.push_back(m);
    }
    SigPartDesc g;
    g.name = "ground";
    g.positions = {-500, 0, -500, 500, 0, -500, 500, 0, 500, -500, 0, 500};
    g.indices = {0, 1, 2, 0, 2, 3};
    // The square is cut along a diagonal, one half with r1 and the other with r2.
    g.faceMaterials = {0, 1};
    std::string error;
    writeSig(path, mats, {g}, nullptr, error);
}

// The same 1000 by 1000 square at height 0 as Metasequoia text. In the face line, V lists vertex
// indices and M the material index.
inline std::string flatMqo() {
    return "Metasequoia Document\nFormat Text Ver 1.0\nMaterial 1 {\n\t\"road\"\n}\n"
           "Object \"road\" {\n\tvertex 4 {\n\t\t-500 0 -500\n\t\t500 0 -500\n\t\t500 0 500\n\t\t-500 0 500\n\t}\n"
           "\tface 1 {\n\t\t4 V(0 1 2 3) M(0)\n\t}\n}\nEof\n";
}

// A single upright face at x = 500, 50 high and running from z = -500 to 500. It has no floor.
inline std::string wallOnlyMqo() {
    return "Metasequoia Document\nFormat Text Ver 1.0\nMaterial 1 {\n\t\"wall\"\n}\n"
           "Object \"wall\" {\n\tvertex 4 {\n\t\t500 0 -500\n\t\t500 0 500\n\t\t500 50 500\n\t\t500 50 -500\n\t}\n"
           "\tface 1 {\n\t\t4 V(0 1 2 3) M(0)\n\t}\n}\nEof\n";
}

// One number per line. %g drops trailing zeros, so a count of 3 is written as "3" and 0.002 stays
// "0.002".
inline std::string numbers(const std::vector<float>& v) {
    std::string s;
    char buf[40];
    for (float x : v) {
        std::snprintf(buf, sizeof buf, "%g\n", x);
        s += buf;
    }
    return s;
}

// The seven data files of a course; the grid origin is (course, 1, 2) before scaling.
inline void writeCourseFiles(const std::string& dir, int course) {
    // The leading 3 is the count, followed by the checkpoints (0, 0, 100), (100, 0, 0) and (0, 0,
    // -100).
    writeFile(dir + "lset.tdf", numbers({3, 0, 0, 100, 100, 0, 0, 0, 0, -100}));
    writeFile(dir + "sset.tdf",
              numbers({-50, 0, -5, 50, 0, -5, 50, 0, 5, -50, 0, 5, float(course), 1, 2}));
    // Two points of x, y, z and cue. The loader does not scale driving lines, so 2000 here matches
    // the checkpoint at 100, which becomes 2000 when multiplied by 20.
    writeFile(dir + "aiset.tdf", numbers({2, 0, 0, 2000, 4, 0, 0, -2000, 4}));
    writeFile(dir + "pit_aiset.tdf", numbers({2, 10, 0, 2000, 1, 10, 0, -2000, 1}));
    writeFile(dir + "rset.tdf", numbers({2, 0, 30, 0, 40, 30, 0}));
    // The three fog zeros make the loader use its default fog colour. The last value sets the HDR
    // switch to 1 on odd courses and 0 on even ones.
    writeFile(dir + "mset.tdf", numbers({0.002f, 0, 60, 20, 450, 250, 240, 230, 0, 0, 0, 0.6f, 0.9f, 1.2f,
                                         float(course % 2)}));
    // The pit area covers x from 60 to 80 and so stays clear of the start area, which ends at 50.
    writeFile(dir + "pset.tdf", numbers({60, 0, -5, 80, 0, -5, 80, 0, 5, 60, 0, 5}));
}

inline void writePng(const std::string& path, int size = 4) { writeSolidPng(path, size, size, 200, 200, 200, 255); }

// The rate and channel count given to tone and to wavBytes must agree, or the header would not
// describe the samples.
inline std::string shortWav() {
    return soundtest::wavBytes(soundtest::tone(440, 0.05, 22050, 1), 22050, 1);
}

// Writes the folder and returns its path ending with '/'. Bodies 0..41, courses 1..14.
inline std::string writeRaceData(const std::string& name) {
    std::string root = freshTempDir(name) + "/";
    for (int b = 0; b <= 41; ++b) {
        std::string dir = "model/car/" + std::to_string(b) + "/";
        // Bodies below FIRST_PLAIN_BODY are encoded with the key, the others are written plain
        // with a null key.
        writeBoxModel(sub(root, dir + "car.sig"), b < FIRST_PLAIN_BODY ? modelDecodeKey : nullptr, true,
                      ("body" + std::to_string(b) + ".png").c_str());
        for (const char* layer : {"body", "bodycolor", "bodysp"}) writePng(sub(root, dir + layer + std::to_string(b) + ".png"), 8);
    }
    writeBoxModel(sub(root, "model/other/shadow.sig"), nullptr, false);
    // The set number appears in both folder and file name, as in model/tire/normal2/f-l2.sig.
    for (int w = 1; w <= 3; ++w)
        for (const char* n : {"f-l", "f-r", "r-r", "r-l"})
            writeBoxModel(sub(root, "model/tire/normal" + std::to_string(w) + "/" + n + std::to_string(w) + ".sig"),
                          nullptr, false);
    std::string wav = shortWav();
    // The names come from the game's own table, so an entry added there gets its file here without
    // a change.
    for (const EngineSoundEntry& e : ENGINE_SOUNDS) writeFile(sub(root, std::string("model/engine/1/") + e.stem + ".wav"), wav);
    for (const char* s : {"turbo1", "turbo2", "skeel", "sand", "grass", "futi", "clash"})
        writeFile(sub(root, std::string("se/") + s + ".wav"), wav);
    // These files carry WAV bytes in spite of the .ogg name.
    for (int m = 1; m <= 11; ++m) writeFile(sub(root, "bgm/" + std::to_string(m) + ".ogg"), wav);
    std::vector<std::string> pictures = {"tako", "h1", "fuel1", "fuel2", "tire1", "tire2", "carinfo", "enginecnd1",
                                         "enginecnd2", "hud_base", "hud_basemin", "hud_lap", "smoke", "spheremap",
                                         "dummy256", "dummy512"};
    for (int d = 0; d <= 9; ++d) pictures.push_back("m" + std::to_string(d));
    for (int c = 0; c <= 4; ++c) pictures.push_back("count" + std::to_string(c));
    for (const std::string& p : pictures) writePng(sub(root, "image/" + p + ".png"));
    // The same picture name is also written under image/, so it can be found in both places.
    writePng(sub(root, "dummy256.png"));
    for (int course = 1; course <= 14; ++course) {
        std::string dir = "model/course/" + std::to_string(course) + "/";
        // The folder must exist before writeCourseFiles, which opens its files by plain
        // concatenation and creates no folders.
        std::filesystem::create_directories(root + dir);
        writeCourseFiles(root + dir, course);
        writeTrack(root + dir + "track.sig");
        writeFile(root + dir + "road.mqo", flatMqo());
        writeFile(root + dir + "wall.mqo", wallOnlyMqo());
        writePng(root + dir + "map.png");
        writeBoxModel(root + dir + "sky.sig", nullptr, false);
    }
    return root;
}

// Points the game at the folder and sets the values start-up would have set.
inline void useRaceData(const std::string& root) {
    // root should end with '/', as the path from writeRaceData does. snprintf cuts a path that is
    // too long for mediaDir and still ends it with a null.
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", root.c_str());
    game.bgmVolume = game.effectVolume = game.squealVolume = game.crashVolume = game.engineVolume = 0.5;
}

}  // namespace raceorg
