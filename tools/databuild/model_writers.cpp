/*
 * Turns a Model into the complete bytes of one of two formats and returns them as a string. Both
 * writers divide world positions by the load scale and walk materials and parts in model order,
 * because faces refer to materials by index. The binary writer gathers vertex data in one buffer
 * while it builds JSON fragments that point into it by view and accessor number, then joins the
 * fragments and frames both as chunks. The text writer prints as it goes and renumbers vertices
 * per part. Neither changes the model.
 */
#include "model_writers.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Shortest text that reads back as the same float, so the output depends only on the values.
std::string num(float f) {
    if (f == 0) return "0";  // also folds -0
    char buf[32];
    // Nine significant digits tell any two finite floats apart, so the nearest float to 0.1 is
    // written as 0.100000001 and reads back unchanged.
    std::snprintf(buf, sizeof buf, "%.9g", double(f));
    return buf;
}

// X of the game's frame in glTF's; zero stays +0 so that equal models give equal bytes.
float mirrorX(float x) { return x == 0 ? 0.0f : -x; }

// Zero bytes after the data keep the next view's offset a multiple of 4, which glTF needs for
// float and 32-bit index data. The views made below hold 4-byte elements, so they already end
// aligned.
void append(std::string& bin, const void* data, size_t n) {
    bin.append(static_cast<const char*>(data), n);
    while (bin.size() % 4) bin.push_back('\0');
}

// A backslash goes before each quote and backslash, so a"b comes out as "a\"b"; other bytes are
// copied as they stand. Both formats use it for names.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

}  // namespace

// loadScale must not be zero. With a scale of 0.3, a world coordinate of 1.5 is stored as 5.
std::string glbBytes(const Model& model, float loadScale) {
    const float k = 1.0f / loadScale;
    std::string bin;
    std::string views, accessors, meshes, nodes;
    int viewCount = 0, accessorCount = 0;
    // The offset is read before the data goes in, and byteLength leaves out any padding. The
    // returned index is what an accessor refers to, so views must be added in the order they are
    // numbered.
    auto addView = [&](const void* data, size_t bytes, int target) {
        const size_t offset = bin.size();
        append(bin, data, bytes);
        if (viewCount) views += ",";
        views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) + ",\"byteLength\":" +
                 std::to_string(bytes) + ",\"target\":" + std::to_string(target) + "}";
        return viewCount++;
    };
    auto addAccessor = [&](int view, int componentType, size_t count, const char* type, const std::string& extra) {
        if (accessorCount) accessors += ",";
        accessors += "{\"bufferView\":" + std::to_string(view) + ",\"componentType\":" +
                     std::to_string(componentType) + ",\"count\":" + std::to_string(count) + ",\"type\":\"" + type +
                     "\"" + extra + "}";
        return accessorCount++;
    };

    int meshCount = 0;
    for (const Part& part : model.parts) {
        std::string prims;
        for (const Prim& pr : part.prims) {
            // A triangle list without indices is left out altogether, since glTF allows no
            // accessor with a count of zero.
            if (pr.idx.empty()) continue;
            // Models are built in the game's left-handed frame (+X right); glTF's is right-handed
            // (+X the model's left): X is mirrored and each face's winding turned, as the
            // game's reader turns them back, so the file looks in a modelling tool as in the game.
            std::vector<float> pos, nrm, uv;
            // The bounds start inside out so that the first vertex sets both ends. They are taken
            // from the scaled and mirrored values because glTF requires the limits of the stored
            // positions.
            float lo[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, hi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
            for (size_t i = 0; i < pr.pos.size(); ++i) {
                const float p[3] = {mirrorX(pr.pos[i].x * k), pr.pos[i].y * k, pr.pos[i].z * k};
                for (int a = 0; a < 3; ++a) {
                    pos.push_back(p[a]);
                    lo[a] = std::min(lo[a], p[a]);
                    hi[a] = std::max(hi[a], p[a]);
                }
                // Normals are mirrored like positions but not scaled, so they keep their length.
                nrm.insert(nrm.end(), {mirrorX(pr.nrm[i].x), pr.nrm[i].y, pr.nrm[i].z});
                uv.insert(uv.end(), {pr.uv[i].u, pr.uv[i].v});
            }
            const size_t n = pr.pos.size();
            const std::string bounds = ",\"min\":[" + num(lo[0]) + "," + num(lo[1]) + "," + num(lo[2]) + "],\"max\":[" +
                                       num(hi[0]) + "," + num(hi[1]) + "," + num(hi[2]) + "]";
            const int aPos = addAccessor(addView(pos.data(), pos.size() * 4, 34962), 5126, n, "VEC3", bounds);
            const int aNrm = addAccessor(addView(nrm.data(), nrm.size() * 4, 34962), 5126, n, "VEC3", "");
            const int aUv = addAccessor(addView(uv.data(), uv.size() * 4, 34962), 5126, n, "VEC2", "");
            std::vector<uint32_t> idx(pr.idx.begin(), pr.idx.end());
            // Mirroring one axis reverses the turn of each triangle, and swapping two corners
            // turns it back: 0 1 2 becomes 0 2 1. The swap works on a copy because the model is
            // const.
            for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
            const int aIdx = addAccessor(addView(idx.data(), idx.size() * 4, 34963), 5125, idx.size(), "SCALAR", "");
            if (!prims.empty()) prims += ",";
            prims += "{\"attributes\":{\"POSITION\":" + std::to_string(aPos) + ",\"NORMAL\":" + std::to_string(aNrm) +
                     ",\"TEXCOORD_0\":" + std::to_string(aUv) + "},\"indices\":" + std::to_string(aIdx) +
                     ",\"material\":" + std::to_string(pr.material) + ",\"mode\":4}";
        }
        if (!nodes.empty()) nodes += ",";
        // A part without triangles still gets a node, so node numbers stay equal to part numbers,
        // which the scene's node list relies on.
        if (prims.empty()) {
            nodes += "{\"name\":" + quoted(part.name) + "}";
            continue;
        }
        if (meshCount) meshes += ",";
        meshes += "{\"name\":" + quoted(part.name) + ",\"primitives\":[" + prims + "]}";
        // Mesh numbers count just the parts with triangles: if the second of three parts is empty,
        // the nodes refer to mesh 0, none and mesh 1.
        nodes += "{\"name\":" + quoted(part.name) + ",\"mesh\":" + std::to_string(meshCount++) + "}";
    }

    std::string materials, textures, images;
    int texCount = 0;
    for (const Material& m : model.materials) {
        if (!materials.empty()) materials += ",";
        // The emissive share of the colour glows unlit; the rest is lit as usual.
        const float lit = 1 - std::clamp(m.emissive, 0.0f, 1.0f);
        // With r 0.8 and emissive 0.25 the lit share written here is 0.6 and the glow below is
        // 0.2. Alpha is not divided up.
        materials += "{\"name\":" + quoted(m.name) + ",\"pbrMetallicRoughness\":{\"baseColorFactor\":[" + num(m.r * lit) +
                     "," + num(m.g * lit) + "," + num(m.b * lit) + "," + num(m.a) + "]";
        int tex = -1;
        if (!m.texture.empty()) {
            // Textures and images are added in pairs, so one number serves for both. Two materials
            // naming the same picture get an entry each.
            tex = texCount++;
            if (tex) textures += ",", images += ",";
            textures += "{\"sampler\":0,\"source\":" + std::to_string(tex) + "}";
            images += "{\"uri\":" + quoted(m.texture) + "}";
            materials += ",\"baseColorTexture\":{\"index\":" + std::to_string(tex) + "}";
        }
        materials += ",\"metallicFactor\":0,\"roughnessFactor\":1}";
        if (m.emissive > 0) {
            materials += ",\"emissiveFactor\":[" + num(m.r * m.emissive) + "," + num(m.g * m.emissive) + "," +
                         num(m.b * m.emissive) + "]";
            if (tex >= 0) materials += ",\"emissiveTexture\":{\"index\":" + std::to_string(tex) + "}";
        }
        // When both flags are set, blending wins and no cutoff is written.
        if (m.blend) materials += ",\"alphaMode\":\"BLEND\"";
        else if (m.mask) materials += ",\"alphaMode\":\"MASK\",\"alphaCutoff\":0.5";
        materials += ",\"doubleSided\":true}";
    }

    std::string nodeList;
    for (size_t i = 0; i < model.parts.size(); ++i) nodeList += (i ? "," : "") + std::to_string(i);
    std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"zk-databuild\"},\"scene\":0,\"scenes\":[{\"nodes\":[" +
                       nodeList + "]}],\"nodes\":[" + nodes + "]";
    // Empty lists are left out here and below because glTF does not allow empty top-level arrays.
    if (meshCount) json += ",\"meshes\":[" + meshes + "]";
    if (!materials.empty()) json += ",\"materials\":[" + materials + "]";
    // The sampler says what the game draws with: repeated, mipmapped by the nearest level (the
    // cheaper choice in software GL, which the pictures are made for).
    if (texCount) {
        json += ",\"textures\":[" + textures + "],\"images\":[" + images +
                "],\"samplers\":[{\"magFilter\":9729,\"minFilter\":9985,\"wrapS\":10497,\"wrapT\":10497}]";
    }
    if (accessorCount) {
        json += ",\"accessors\":[" + accessors + "],\"bufferViews\":[" + views + "],\"buffers\":[{\"byteLength\":" +
                std::to_string(bin.size()) + "}]";
    }
    // The spaces added next bring the JSON chunk to a multiple of 4 bytes, as GLB demands; JSON
    // ignores them. This has to happen before the sizes below are taken.
    json += "}";
    while (json.size() % 4) json.push_back(' ');

    std::string out;
    // The value is copied in the machine's own byte order, as are the vertex data above. GLB is
    // little-endian, so the builder has to run on such a machine.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    // 12 bytes of file header and 8 bytes before each chunk: 400 bytes of JSON and 120 of data
    // give 12 + 8 + 400 + 8 + 120 = 548.
    const uint32_t total = 12 + 8 + uint32_t(json.size()) + (bin.empty() ? 0 : 8 + uint32_t(bin.size()));
    u32(0x46546C67);  // "glTF"
    u32(2);
    u32(total);
    u32(uint32_t(json.size()));
    u32(0x4E4F534A);  // "JSON"
    out += json;
    if (!bin.empty()) {
        u32(uint32_t(bin.size()));
        u32(0x004E4942);  // "BIN\0"
        out += bin;
    }
    return out;
}

// Unlike the binary writer, this one keeps the x direction and the winding as they are in the
// model, and writes neither normals nor texture coordinates.
std::string mqoBytes(const Model& model, float loadScale) {
    const float k = 1.0f / loadScale;
    std::string out = "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\n";
    char buf[256];
    std::snprintf(buf, sizeof buf, "Material %d {\r\n", int(model.materials.size()));
    out += buf;
    for (const Material& m : model.materials) {
        std::snprintf(buf, sizeof buf, "\t%s col(%.3f %.3f %.3f %.3f) dif(0.800) amb(0.600) emi(%.3f) spc(0.000) power(5.00)\r\n",
                      quoted(m.name).c_str(), double(m.r), double(m.g), double(m.b), double(m.a), double(m.emissive));
        out += buf;
    }
    out += "}\r\n";
    for (const Part& part : model.parts) {
        size_t nv = 0, nf = 0;
        // The counts stand ahead of the lists in the text, so they are summed over all materials
        // of the part first.
        for (const Prim& pr : part.prims) nv += pr.pos.size(), nf += pr.idx.size() / 3;
        out += "Object " + quoted(part.name) + " {\r\n\tvisible 15\r\n\tlocking 0\r\n\tshading 0\r\n";
        std::snprintf(buf, sizeof buf, "\tvertex %zu {\r\n", nv);
        out += buf;
        for (const Prim& pr : part.prims)
            for (const V3& p : pr.pos) {
                std::snprintf(buf, sizeof buf, "\t\t%.4f %.4f %.4f\r\n", double(p.x * k), double(p.y * k), double(p.z * k));
                out += buf;
            }
        std::snprintf(buf, sizeof buf, "\t}\r\n\tface %zu {\r\n", nf);
        out += buf;
        // Indices in a Prim start at its own vertex 0, while the object has one common vertex
        // list. After a first Prim of 24 vertices, index 0 of the second becomes 24. This holds
        // because vertices and faces are written in the same Prim order.
        size_t base = 0;
        for (const Prim& pr : part.prims) {
            for (size_t i = 0; i + 2 < pr.idx.size(); i += 3) {
                std::snprintf(buf, sizeof buf, "\t\t3 V(%zu %zu %zu) M(%d)\r\n", base + pr.idx[i], base + pr.idx[i + 1],
                              base + pr.idx[i + 2], pr.material);
                out += buf;
            }
            base += pr.pos.size();
        }
        out += "\t}\r\n}\r\n";
    }
    out += "Eof\r\n";
    return out;
}
