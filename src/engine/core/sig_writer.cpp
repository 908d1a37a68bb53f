// GLB writer for the engine's .sig models, one primitive per material of each part.
#include "engine/core/sig_writer.h"

#include <tiny_gltf.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/e3d.h"

namespace e3d {

namespace {

// Turns material and part descriptions into a binary glTF file held in memory, and optionally
// encodes and saves it. Materials are converted first, in their given order, so that a face's
// material number is also its glTF index. Each part then becomes one node, its arrays mirrored in
// X and appended to the single buffer through a view and an accessor, and its triangles grouped
// into primitives by material. The helpers return the index of what they appended, and those
// indices link the objects together. A description that fails a check ends the build with an error
// text before the output is touched.
float mirrorX(float x) { return x == 0 ? 0.0f : -x; }

int addView(tinygltf::Model& g, const void* data, size_t bytes, int target) {
    // Pads to a multiple of four, because glTF wants accessor data aligned to its component size
    // and the floats and 32-bit indices here take four bytes. A buffer of 10 bytes grows to 12 and
    // the view starts at 12. The offset must be read after the padding and before the data is
    // appended.
    auto& buf = g.buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = buf.size();
    v.byteLength = bytes;
    v.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    buf.insert(buf.end(), p, p + bytes);
    g.bufferViews.push_back(v);
    return int(g.bufferViews.size()) - 1;
}

// The bounds stay empty except for positions, where glTF requires them.
int addAccessor(tinygltf::Model& g, int view, int compType, int type, size_t count, const std::vector<double>& mn = {},
                const std::vector<double>& mx = {}) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.componentType = compType;
    a.type = type;
    a.count = count;
    a.minValues = mn;
    a.maxValues = mx;
    g.accessors.push_back(a);
    return int(g.accessors.size()) - 1;
}

}  // namespace

bool buildSig(const std::vector<SigMaterialDesc>& materials, const std::vector<SigPartDesc>& parts,
              std::vector<unsigned char>& out, std::string& error) {
    tinygltf::Model g;
    g.asset.version = "2.0";
    g.asset.generator = "zk";
    g.buffers.resize(1);
    // Maps a picture's file name to its texture index, across all materials.
    std::map<std::string, int> imageOf;
    for (const auto& m : materials) {
        tinygltf::Material gm;
        gm.name = m.name;
        gm.pbrMetallicRoughness.baseColorFactor = {m.rgba[0], m.rgba[1], m.rgba[2], m.rgba[3]};
        gm.pbrMetallicRoughness.metallicFactor = 0;
        gm.pbrMetallicRoughness.roughnessFactor = 1;
        // Blend wins when a material asks for both blend and mask; the cutoff is then still
        // stored.
        gm.alphaMode = m.blend ? "BLEND" : m.mask ? "MASK" : "OPAQUE";
        if (m.mask) gm.alphaCutoff = m.cutoff;
        gm.doubleSided = true;
        // The texture of a picture file, one per file however many materials name it.
        auto textureOf = [&](const std::string& uri) {
            auto it = imageOf.find(uri);
            if (it == imageOf.end()) {
                tinygltf::Image img;
                img.uri = uri;
                img.mimeType = "image/png";
                g.images.push_back(img);
                tinygltf::Texture tex;
                tex.source = int(g.images.size()) - 1;
                g.textures.push_back(tex);
                // An image and a texture are appended together, and the map keeps the texture's
                // index, which is what a material refers to.
                it = imageOf.emplace(uri, int(g.textures.size()) - 1).first;
            }
            return it->second;
        };
        if (!m.textureUri.empty()) gm.pbrMetallicRoughness.baseColorTexture.index = textureOf(m.textureUri);
        if (m.emissive[0] != 0 || m.emissive[1] != 0 || m.emissive[2] != 0)
            gm.emissiveFactor = {m.emissive[0], m.emissive[1], m.emissive[2]};
        if (!m.emissiveUri.empty()) gm.emissiveTexture.index = textureOf(m.emissiveUri);
        g.materials.push_back(gm);
    }
    tinygltf::Scene scene;
    for (const auto& p : parts) {
        const size_t nv = p.positions.size() / 3;
        // Array lengths must agree with the vertex count. With 12 position values there are 4
        // vertices, so normals need 12 values, uvs 8 and colours 16 unless empty; 6 indices need 2
        // face materials. The copying below relies on this and does not check lengths again.
        if (p.positions.size() % 3 || p.indices.size() % 3 || p.faceMaterials.size() != p.indices.size() / 3 ||
            (!p.normals.empty() && p.normals.size() != nv * 3) || (!p.uvs.empty() && p.uvs.size() != nv * 2) ||
            (!p.colours.empty() && p.colours.size() != nv * 4)) {
            error = "part '" + p.name + "' has inconsistent arrays";
            return false;
        }
        tinygltf::Node node;
        node.name = p.name;
        // A zero translation is left out, which glTF reads as no movement. Otherwise X is mirrored
        // like the vertices, or the part would land on the wrong side.
        if (p.translation[0] != 0 || p.translation[1] != 0 || p.translation[2] != 0)
            node.translation = {mirrorX(p.translation[0]), p.translation[1], p.translation[2]};
        // The description is in the game's left-handed frame (+X right); glTF's is right-handed
        // (+X the model's left): X is mirrored and each face's winding turned, as the reader
        // turns them back.
        std::vector<float> positions = p.positions, normals = p.normals;
        // Steps of three touch only each vertex's x. The copies are changed, not the caller's
        // description.
        for (size_t i = 0; i < positions.size(); i += 3) positions[i] = mirrorX(positions[i]);
        for (size_t i = 0; i < normals.size(); i += 3) normals[i] = mirrorX(normals[i]);
        // A part without vertices or triangles still gets its node, with name and translation but
        // no mesh.
        if (nv > 0 && !p.indices.empty()) {
            // The starting values lie outside the range of float, so the first vertex replaces
            // them. The bounds are taken from the mirrored positions, to match what is written: x
            // from 2 to 5 in the description gives -5 to -2.
            std::vector<double> mn(3, 1e300), mx(3, -1e300);
            for (size_t i = 0; i < nv; ++i)
                for (int k = 0; k < 3; ++k) {
                    mn[size_t(k)] = std::min(mn[size_t(k)], double(positions[i * 3 + size_t(k)]));
                    mx[size_t(k)] = std::max(mx[size_t(k)], double(positions[i * 3 + size_t(k)]));
                }
            int posAcc = addAccessor(g, addView(g, positions.data(), positions.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, nv, mn, mx);
            // An index of -1 means that the part lacks this array, and the attribute is then left
            // out of its primitives.
            int nAcc = -1, tAcc = -1, cAcc = -1;
            if (!p.colours.empty())
                cAcc = addAccessor(g, addView(g, p.colours.data(), p.colours.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, nv);
            if (!p.normals.empty())
                nAcc = addAccessor(g, addView(g, normals.data(), normals.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, nv);
            if (!p.uvs.empty())
                tAcc = addAccessor(g, addView(g, p.uvs.data(), p.uvs.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, nv);
            tinygltf::Mesh mesh;
            mesh.name = p.name;
            // One primitive per material, faces kept in their order within each.
            std::map<int, std::vector<uint32_t>> byMat;
            // Keeps the materials in order of first use, since the map would sort them by number.
            // Faces with materials 2, 0, 2 give a primitive for 2 and then one for 0.
            std::vector<int> order;
            for (size_t f = 0; f < p.faceMaterials.size(); ++f) {
                int mat = p.faceMaterials[f];
                // -1 is accepted and stands for a face without a material; it gets a primitive of
                // its own like the others.
                if (mat < -1 || mat >= int(materials.size())) {
                    error = "part '" + p.name + "' names a material that does not exist";
                    return false;
                }
                for (int k = 0; k < 3; ++k) {
                    if (p.indices[f * 3 + size_t(k)] >= nv) {
                        error = "part '" + p.name + "' has an index out of range";
                        return false;
                    }
                }
                // Must come before the lookup in the next line, which creates the missing entry.
                if (!byMat.count(mat)) order.push_back(mat);
                auto& list = byMat[mat];
                // Swapping the second and third corner turns the winding, so 0, 1, 2 is written as
                // 0, 2, 1. Mirroring X alone would leave the faces turned the wrong way round.
                list.insert(list.end(), {p.indices[f * 3], p.indices[f * 3 + 2], p.indices[f * 3 + 1]});
            }
            for (int mat : order) {
                const auto& list = byMat[mat];
                tinygltf::Primitive prim;
                prim.mode = TINYGLTF_MODE_TRIANGLES;
                prim.material = mat;
                // The primitives of a part share its vertex accessors and differ only in indices
                // and material, so vertices are stored once.
                prim.attributes["POSITION"] = posAcc;
                if (nAcc >= 0) prim.attributes["NORMAL"] = nAcc;
                if (tAcc >= 0) prim.attributes["TEXCOORD_0"] = tAcc;
                if (cAcc >= 0) prim.attributes["COLOR_0"] = cAcc;
                prim.indices = addAccessor(g, addView(g, list.data(), list.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                           TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, list.size());
                mesh.primitives.push_back(prim);
            }
            g.meshes.push_back(mesh);
            node.mesh = int(g.meshes.size()) - 1;
        }
        g.nodes.push_back(node);
        // Each node is a root of the scene; parts have no parents, so a translation is relative to
        // the model itself.
        scene.nodes.push_back(int(g.nodes.size()) - 1);
    }
    g.scenes.push_back(scene);
    g.defaultScene = 0;
    tinygltf::TinyGLTF writer;
    std::ostringstream s;
    // The two flags turn pretty printing off and the binary container on.
    if (!writer.WriteGltfSceneToStream(&g, s, false, true)) {
        error = "cannot write GLB";
        return false;
    }
    std::string bytes = s.str();
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool writeSig(const std::string& path, const std::vector<SigMaterialDesc>& materials,
              const std::vector<SigPartDesc>& parts, const int* key, std::string& error) {
    std::vector<unsigned char> bytes;
    // Building comes before the file is opened, so a faulty description leaves an existing file as
    // it was.
    if (!buildSig(materials, parts, bytes, error)) return false;
    // Encodes in place, with the same bytes as source and destination. A null key writes the plain
    // GLB.
    if (key) E3DEncodeBeta(bytes.data(), int(bytes.size()), key, bytes.data());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file that could not be opened is noticed here too: the stream is already in its failed
    // state and the write does nothing.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace e3d
