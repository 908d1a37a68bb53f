// Writes .sig model files (GLB) in the engine's conventions (e3d_model.h), for the data builder
// and tests. Not for game code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e3d {

struct SigMaterialDesc {
    std::string name;
    float rgba[4] = {1, 1, 1, 1};
    std::string textureUri;  // picture file beside the model; "" for none
    bool blend = false;      // transparent pass
    bool mask = false;       // cut out where the picture's alpha is below cutoff
    float cutoff = 0.5f;
    float emissive[3] = {0, 0, 0};  // emissive factor (written when not all zero)
    std::string emissiveUri;        // emissive picture beside the model; "" for none
};

// One part (node), in the game's frame (left-handed, +X right; the file holds glTF's, X
// mirrored). Triangles index its own vertices; faceMaterials gives each triangle's
// material (index into the materials). Normals and uvs may be left empty.
struct SigPartDesc {
    std::string name;
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> normals;    // x, y, z per vertex, or empty
    std::vector<float> uvs;        // u, v per vertex, or empty
    std::vector<float> colours;    // r, g, b, a per vertex, or empty
    std::vector<uint32_t> indices; // 3 per triangle
    std::vector<int> faceMaterials;
    float translation[3] = {0, 0, 0};
};

// The GLB bytes; false (with error) when the description is inconsistent.
bool buildSig(const std::vector<SigMaterialDesc>& materials, const std::vector<SigPartDesc>& parts,
              std::vector<unsigned char>& out, std::string& error);
// Writes the file; with key (int[10]) the bytes are beta encoded first (E3DEncodeBeta).
bool writeSig(const std::string& path, const std::vector<SigMaterialDesc>& materials,
              const std::vector<SigPartDesc>& parts, const int* key, std::string& error);

}  // namespace e3d
