// A small world for the car steps that need the engine: a flat (or sloped) road, a wall along
// x = 1000, a visible course whose faces carry "r1" for z < 0 and "s1" for z >= 0, and a car
// whose body, wheels and shadow are boxes.
#pragma once

#include <string>

#include "engine/e3d.h"
#include "engine3d_fixtures.h"
#include "physics_fixtures.h"
#include "support/test_support.h"

inline std::string quadMqo(const char* name, const float v[4][3]) {
    std::string s = "Metasequoia Document\nFormat Text Ver 1.0\nMaterial 1 {\n\t\"" + std::string(name) +
                    "\"\n}\nObject \"" + name + "\" {\n\tvertex 4 {\n";
    for (int i = 0; i < 4; ++i)
        s += "\t\t" + std::to_string(v[i][0]) + " " + std::to_string(v[i][1]) + " " + std::to_string(v[i][2]) + "\n";
    s += "\t}\n\tface 1 {\n\t\t4 V(0 1 2 3) M(0)\n\t}\n}\nEof\n";
    return s;
}

// The wall along x = 1000 from z -20000 to 20000 as pieces upright quads in a row.
inline std::string wallChainMqo(int pieces) {
    std::string s = "Metasequoia Document\nFormat Text Ver 1.0\nMaterial 1 {\n\t\"wall\"\n}\nObject \"wall\" {\n\tvertex " +
                    std::to_string(2 * (pieces + 1)) + " {\n";
    for (int i = 0; i <= pieces; ++i) {
        const float z = -20000.0f + 40000.0f * float(i) / float(pieces);
        s += "\t\t1000 -300 " + std::to_string(z) + "\n\t\t1000 700 " + std::to_string(z) + "\n";
    }
    s += "\t}\n\tface " + std::to_string(pieces) + " {\n";
    for (int i = 0; i < pieces; ++i) {
        const int a = 2 * i;
        s += "\t\t4 V(" + std::to_string(a) + " " + std::to_string(a + 2) + " " + std::to_string(a + 3) + " " +
             std::to_string(a + 1) + ") M(0)\n";
    }
    return s + "\t}\n}\nEof\n";
}

// The visible course: two quads at y 0, "r1" where z < 0 and "s1" where z >= 0.
inline std::vector<unsigned char> trackSigBytes() {
    using namespace e3d;
    std::vector<SigMaterialDesc> mats(2);
    mats[0].name = "r1";
    mats[1].name = "s1";
    SigPartDesc p;
    p.name = "ground";
    p.positions = {-20000, 0, -20000, 20000, 0, -20000, 20000, 0, 0, -20000, 0, 0,
                   -20000, 0, 0,      20000, 0, 0,      20000, 0, 20000, -20000, 0, 20000};
    p.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    p.faceMaterials = {0, 0, 1, 1};
    std::vector<unsigned char> out;
    std::string error;
    buildSig(mats, {p}, out, error);
    return out;
}

struct PhysicsWorld {
    int swapChain = 0;
    std::string dir;

    // slope: the road's height rises by slope per unit of z. wallPieces: the wall along x = 1000
    // as that many upright quads in a row (a course's barrier is a chain of them), or one.
    bool build(const char* name, float slope = 0.0f, int wallPieces = 1) {
        swapChain = startHeadlessEngine();
        if (!swapChain) return false;
        dir = freshTempDir(name);
        const float road[4][3] = {{-20000, -20000 * slope, -20000}, {20000, -20000 * slope, -20000},
                                  {20000, 20000 * slope, 20000}, {-20000, 20000 * slope, 20000}};
        const float wall[4][3] = {{1000, -300, -20000}, {1000, -300, 20000}, {1000, 700, 20000}, {1000, 700, -20000}};
        writeFile(dir + "/road.mqo", quadMqo("road", road));
        writeFile(dir + "/wall.mqo", wallPieces > 1 ? wallChainMqo(wallPieces) : quadMqo("wall", wall));
        const std::vector<unsigned char> track = trackSigBytes();
        writeFile(dir + "/track.sig", std::string(track.begin(), track.end()));
        writeBoxSig(dir);
        if (E3DLoadMQOFileAsGround((dir + "/road.mqo").c_str(), 1, 0, 0, &raceObjects.roadGround)) return false;
        if (E3DLoadMQOFileAsMovableArea((dir + "/wall.mqo").c_str(), 1, &raceObjects.wallArea)) return false;
        if (E3DLoadSigFileAsGround((dir + "/track.sig").c_str(), 1, 0, &raceObjects.trackGround)) return false;
        for (int i = 0; i < SURFACE_MATERIALS; ++i)
            E3DGetMaterialNoByName(raceObjects.trackGround, SURFACE_MATERIAL_NAMES[i], &raceObjects.surfaceMaterials[i]);
        // The checkpoint and driving lines run along +z on the far side of x = 0.
        courseData.courseLineLast = 1;
        courseData.aiLineLast = courseData.pitAiLineLast = 1;
        for (int i = 0; i < 2; ++i) {
            courseData.courseLine.x[i] = courseData.aiLine.x[i] = courseData.pitAiLine.x[i] = 0;
            courseData.courseLine.y[i] = courseData.aiLine.y[i] = courseData.pitAiLine.y[i] = 0;
            courseData.courseLine.z[i] = courseData.aiLine.z[i] = courseData.pitAiLine.z[i] = 15000.0f * float(i + 1);
            courseData.aiLine.cue[i] = courseData.pitAiLine.cue[i] = 4;
        }
        game.carCount = 1;
        game.lapCount = 3;
        return true;
    }

    // A car standing at (x, ground, z) facing heading, its models loaded.
    bool placeCar(RaceCar& c, float x, float z, float heading, CarParts parts = {}) {
        makeTestCar(c, parts);
        const std::string box = dir + "/box.sig";
        if (E3DSigLoad(box.c_str(), 0, 1, &c.model)) return false;
        if (E3DSigLoad(box.c_str(), 0, 1, &c.shadowModel)) return false;
        for (int k = 0; k < 4; ++k)
            if (E3DSigLoad(box.c_str(), 0, 1, &c.wheelModels[k])) return false;
        for (int* q : {&c.qBody, &c.qWork, &c.qShadowLook, &c.qShadow, &c.qSpare})
            if (E3DCreateQ(q)) return false;
        c.heading = c.bodyHeading = heading;
        c.pos[0] = c.prevPos[0] = x;
        c.pos[1] = c.prevPos[1] = 98.74f;
        c.pos[2] = c.prevPos[2] = z;
        return E3DSetPos(c.model, {x, 98.74f, z}) == 0;
    }
};
