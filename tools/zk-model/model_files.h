// What zk-model's commands share: a modder's file read as the game reads it, the bounds of its
// parts and materials, and writers of the game's files.
#pragma once

#include <string>
#include <vector>

#include "engine/core/model_internal.h"

// One metre in a modeller's file is this many of the game's world units (a car is about 3 m wide
// and 5 m long, 300 x 500 units).
constexpr float WORLD_PER_METRE = 100.0f;
// The scales the game loads models with: cars 0.3, course grounds 200.
constexpr float BODY_LOAD_SCALE = 0.3f;
constexpr float COURSE_MODEL_SCALE = 200.0f;

struct ModelFile {
    std::string path;
    e3d::Model model;  // in the game's axes, the file's own units
    bool gameFile = false;  // a .sig of the game's own (its units are file units, not metres)
};

// Reads a .gltf, .glb or .sig (an encoded body too); false with a message naming the file.
bool readModelFile(const std::string& path, ModelFile& out, std::string& error);

struct Box {
    glm::vec3 lo{1e30f}, hi{-1e30f};
    int faces = 0;
    void add(glm::vec3 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); }
    glm::vec3 size() const { return faces ? hi - lo : glm::vec3(0); }
};
// The faces of a part and of the parts below it.
Box partBox(const e3d::Model& m, int part);
Box materialBox(const e3d::Model& m, int material);
Box modelBox(const e3d::Model& m);
int partNamed(const e3d::Model& m, const std::string& name);
int materialNamed(const e3d::Model& m, const std::string& name);
// True when part lies at or below the part named name... by name prefix: the part or one above it
// is named name or starts with name followed by a separator ("road", "road.001", "road_2").
bool underNamed(const e3d::Model& m, int part, const char* name);

// Writes m as a .sig: positions times scale, parts flattened (each part its own faces, as the
// game sees them), materials with their colour, alpha mode and glow; uri gives each material's
// picture file ("" for none). key (int[10]) encodes the file as the game's bodies are.
bool writeModelSig(const std::string& path, const e3d::Model& m, float scale, const std::vector<std::string>& uri,
                   const int* key, std::string& error);
bool writePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba);
bool makeFolders(const std::string& path);
// The data folder beside the program.
std::string dataBesideProgram();
