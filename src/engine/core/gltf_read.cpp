// Reading glTF 2.0 models (binary .sig/.glb or text .gltf) with tinygltf into the engine's model:
// the file's frame turned into the game's, and what the file says about its surfaces kept.
#include <stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include <sys/stat.h>

#include "engine/core/gltf_meshopt.h"
#include "engine/core/model_internal.h"

namespace e3d {

namespace {

// Pictures are read here rather than by tinygltf so that a missing or broken picture leaves its
// material untextured instead of failing the whole model. They stay encoded (with their size
// from the header, as_is marking them so) until the material they serve is known: an opaque
// material's picture is decoded only when first drawn, the others' at load.
bool keepImage(tinygltf::Image* image, const int, std::string*, std::string* warn, int, int,
               const unsigned char* bytes, int size, void*) {
    int w = 0, h = 0, ch = 0;
    if (size <= 0 || !stbi_info_from_memory(bytes, size, &w, &h, &ch) || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        if (warn) *warn += "picture of image '" + image->name + "' cannot be decoded\n";
        return true;
    }
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->as_is = true;
    image->image.assign(bytes, bytes + size);
    return true;
}

// An image kept encoded, decoded to RGBA; false when it does not decode to its header's size.
bool decodeImage(const tinygltf::Image& image, std::vector<uint8_t>& rgba) {
    int w = 0, h = 0, ch = 0;
    unsigned char* px = stbi_load_from_memory(image.image.data(), int(image.image.size()), &w, &h, &ch, 4);
    const bool ok = px && w == image.width && h == image.height;
    if (ok) rgba.assign(px, px + size_t(w) * size_t(h) * 4);
    if (px) stbi_image_free(px);
    return ok;
}

// Reads accessor element i as up to 4 floats; false when out of the buffer.
struct AccessorView {
    const unsigned char* base = nullptr;
    size_t stride = 0, count = 0;
    int comps = 0, type = 0;
    bool normalized = false;
};

bool viewOf(const tinygltf::Model& g, int index, AccessorView& v, std::string& error) {
    if (index < 0 || index >= int(g.accessors.size())) {
        error = "accessor index out of range";
        return false;
    }
    const tinygltf::Accessor& a = g.accessors[size_t(index)];
    if (a.bufferView < 0 || a.bufferView >= int(g.bufferViews.size())) {
        error = "accessor without a buffer view";
        return false;
    }
    const tinygltf::BufferView& bv = g.bufferViews[size_t(a.bufferView)];
    if (bv.buffer < 0 || bv.buffer >= int(g.buffers.size())) {
        error = "buffer view without a buffer";
        return false;
    }
    const auto& data = g.buffers[size_t(bv.buffer)].data;
    int comps = tinygltf::GetNumComponentsInType(uint32_t(a.type));
    int csize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    if (comps <= 0 || csize <= 0) {
        error = "accessor of unknown type";
        return false;
    }
    size_t elem = size_t(comps) * size_t(csize);
    size_t stride = bv.byteStride ? bv.byteStride : elem;
    size_t start = bv.byteOffset + a.byteOffset;
    if (a.count > 0 && (start + stride * (a.count - 1) + elem > data.size() || a.byteOffset + stride * (a.count - 1) + elem > bv.byteLength)) {
        error = "accessor runs past its buffer";
        return false;
    }
    v.base = data.data() + start;
    v.stride = stride;
    v.count = a.count;
    v.comps = comps;
    v.type = a.componentType;
    v.normalized = a.normalized;
    return true;
}

// Component c of element i as a float; integer components as they stand, or mapped onto 0..1
// (unsigned) or -1..1 (signed) when the accessor is normalized, as quantized meshes store them.
float readComp(const AccessorView& v, size_t i, int c) {
    const unsigned char* p = v.base + v.stride * i;
    switch (v.type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p + 4 * c, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return v.normalized ? p[c] / 255.0f : float(p[c]);
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const int8_t s = int8_t(p[c]);
            return v.normalized ? std::max(s / 127.0f, -1.0f) : float(s);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p + 2 * c, 2);
            return v.normalized ? s / 65535.0f : float(s);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t s;
            std::memcpy(&s, p + 2 * c, 2);
            return v.normalized ? std::max(s / 32767.0f, -1.0f) : float(s);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t s;
            std::memcpy(&s, p + 4 * c, 4);
            return float(s);
        }
        default: return 0;
    }
}

uint32_t readIndex(const AccessorView& v, size_t i) {
    const unsigned char* p = v.base + v.stride * i;
    switch (v.type) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[0];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p, 2);
            return s;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t s;
            std::memcpy(&s, p, 4);
            return s;
        }
        default: return 0xffffffffu;
    }
}

glm::mat4 nodeLocal(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m[c][r] = float(n.matrix[size_t(c * 4 + r)]);
        return m;
    }
    glm::mat4 t(1);
    if (n.translation.size() == 3)
        t[3] = glm::vec4(float(n.translation[0]), float(n.translation[1]), float(n.translation[2]), 1);
    glm::mat4 r(1);
    if (n.rotation.size() == 4)
        r = glm::mat4_cast(glm::quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2])));
    glm::mat4 s(1);
    if (n.scale.size() == 3) {
        s[0][0] = float(n.scale[0]);
        s[1][1] = float(n.scale[1]);
        s[2][2] = float(n.scale[2]);
    }
    return t * r * s;
}

}  // namespace

// A picture or buffer a model names by file is read only from the model's own folder or a
// folder below it: a name with a ".." part, or one that is not a plain file (a device, a pipe, a
// folder), is refused as if it were missing, so a model can never make the game read elsewhere.
bool insideModelFolder(const std::string& path, void* folderPtr) {
    const std::string& folder = *static_cast<const std::string*>(folderPtr);
    if (path.compare(0, folder.size(), folder) != 0) return false;
    size_t start = folder.size();
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

bool readModelFolderFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* folder) {
    if (!insideModelFolder(path, folder)) {
        if (err) *err += "file '" + path + "' is outside the model's folder or not a plain file\n";
        return false;
    }
    return tinygltf::ReadWholeFile(out, err, path, nullptr);
}

// The extensions the reader reads; a file that needs any other is refused.
bool readsExtension(const std::string& name) {
    return name == "KHR_mesh_quantization" || name == "KHR_texture_transform" || name == "EXT_meshopt_compression";
}

// The JSON text of the file (the JSON chunk of a binary file); empty when it has none.
std::string jsonText(const unsigned char* bytes, size_t size, bool binary) {
    if (!binary) return std::string(reinterpret_cast<const char*>(bytes), size);
    uint32_t length = 0;
    std::memcpy(&length, bytes + 12, 4);
    if (size < 20 || length > size - 20) return "";
    return std::string(reinterpret_cast<const char*>(bytes + 20), length);
}

// A file that needs an extension the game does not read cannot be drawn as its maker meant:
// refused, naming the extension, before tinygltf fails on it with words of its own.
bool requiredExtensionsKnown(const nlohmann::json& doc, std::string& error) {
    const auto it = doc.find("extensionsRequired");
    if (it == doc.end() || !it->is_array()) return true;
    for (const auto& e : *it) {
        if (!e.is_string()) continue;
        const std::string name = e.get<std::string>();
        if (!readsExtension(name)) {
            error = "the model needs the glTF extension " + name + ", which the game does not read";
            return false;
        }
    }
    return true;
}

// How a texture is placed on its texture coordinates (KHR_texture_transform, and the texCoord
// set it reads).
struct UvPlacement {
    int set = 0;
    float offset[2] = {0, 0};
    float rotation = 0;
    float scale[2] = {1, 1};
    bool moves() const { return offset[0] != 0 || offset[1] != 0 || rotation != 0 || scale[0] != 1 || scale[1] != 1; }
    glm::vec2 apply(glm::vec2 uv) const {
        const float c = std::cos(rotation), s = std::sin(rotation);
        const float u = uv.x * scale[0], v = uv.y * scale[1];
        return {offset[0] + c * u + s * v, offset[1] - s * u + c * v};
    }
};

float number(const tinygltf::Value& v, float fallback) {
    return v.IsNumber() && std::isfinite(v.GetNumberAsDouble()) ? float(v.GetNumberAsDouble()) : fallback;
}

UvPlacement placementOf(const tinygltf::TextureInfo& info) {
    UvPlacement p;
    p.set = std::clamp(info.texCoord, 0, 7);
    const auto it = info.extensions.find("KHR_texture_transform");
    if (it == info.extensions.end() || !it->second.IsObject()) return p;
    const tinygltf::Value& t = it->second;
    for (int k = 0; k < 2; ++k) {
        if (t.Has("offset") && t.Get("offset").IsArray() && t.Get("offset").ArrayLen() == 2)
            p.offset[k] = number(t.Get("offset").Get(k), 0);
        if (t.Has("scale") && t.Get("scale").IsArray() && t.Get("scale").ArrayLen() == 2)
            p.scale[k] = number(t.Get("scale").Get(k), 1);
    }
    if (t.Has("rotation")) p.rotation = number(t.Get("rotation"), 0);
    if (t.Has("texCoord") && t.Get("texCoord").IsInt()) p.set = std::clamp(t.Get("texCoord").GetNumberAsInt(), 0, 7);
    return p;
}

// The sampler's wrap and filter modes, where they are ones the drawing knows (the GL numbers
// glTF uses); 0 leaves the device's choice.
void samplerOf(const tinygltf::Model& g, int texture, int out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0;
    if (texture < 0 || texture >= int(g.textures.size())) return;
    const int si = g.textures[size_t(texture)].sampler;
    if (si < 0 || si >= int(g.samplers.size())) return;
    const tinygltf::Sampler& s = g.samplers[size_t(si)];
    auto wrap = [](int w) { return w == 33071 || w == 33648 || w == 10497 ? w : 0; };
    out[0] = wrap(s.wrapS);
    out[1] = wrap(s.wrapT);
    out[2] = s.minFilter >= 9728 && s.minFilter <= 9729 ? s.minFilter : s.minFilter >= 9984 && s.minFilter <= 9987 ? s.minFilter : 0;
    out[3] = s.magFilter == 9728 || s.magFilter == 9729 ? s.magFilter : 0;
}

// One primitive's vertices before they join the model.
struct Vertices {
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
};

}  // namespace

bool readGlb(Model& m, const unsigned char* bytes, size_t size, const std::string& folder, float scale,
             std::string& error) {
    // The binary form (what the game ships) or the text form (.gltf, what a modeller may keep).
    const bool binary = size >= 20 && std::memcmp(bytes, "glTF", 4) == 0;
    size_t first = 0;
    while (first < size && std::isspace(bytes[first])) ++first;
    if (!binary && (first >= size || bytes[first] != '{')) {
        error = "not a glTF file";
        return false;
    }
    // The document is looked at first: for the extensions it needs, and to unpack compressed
    // buffers, which tinygltf cannot read.
    nlohmann::json doc = nlohmann::json::parse(jsonText(bytes, size, binary), nullptr, false);
    std::string unpacked;
    if (doc.is_object()) {  // otherwise tinygltf reports the damage itself
        if (!requiredExtensionsKnown(doc, error)) return false;
        if (usesMeshopt(doc)) {
            if (!unpackMeshopt(doc, bytes, size, binary, folder, error)) return false;
            unpacked = doc.dump();
        }
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(keepImage, nullptr);
    std::string ownFolder = folder;
    loader.SetFsCallbacks({insideModelFolder, tinygltf::ExpandFilePath, readModelFolderFile, tinygltf::WriteWholeFile,
                           &ownFolder});
    tinygltf::Model g;
    std::string err, warn;
    bool loaded;
    if (!unpacked.empty())
        loaded = loader.LoadASCIIFromString(&g, &err, &warn, unpacked.data(), unsigned(unpacked.size()), folder);
    else if (binary)
        loaded = loader.LoadBinaryFromMemory(&g, &err, &warn, bytes, unsigned(size), folder);
    else
        loaded = loader.LoadASCIIFromString(&g, &err, &warn, reinterpret_cast<const char*>(bytes), unsigned(size), folder);
    if (!loaded) {
        error = err.empty() ? "malformed glTF" : err;
        return false;
    }
    if (!warn.empty()) std::fprintf(stderr, "model: %s", warn.c_str());

    // Materials, with their pictures as engine textures.
    std::vector<UvPlacement> placement;
    for (const auto& gm : g.materials) {
        Material mat;
        mat.name = gm.name;
        const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) mat.colour = glm::vec4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
        mat.blend = gm.alphaMode == "BLEND";
        mat.mask = gm.alphaMode == "MASK";
        mat.cutoff = float(gm.alphaCutoff);
        // An opaque material is drawn opaque whatever alpha its factor or picture carries.
        const bool opaque = !mat.blend && !mat.mask;
        if (opaque) mat.colour.a = 1;
        // The picture of a texture index as an engine texture (0 without one).
        auto picture = [&](int ti) {
            if (ti < 0 || ti >= int(g.textures.size())) return 0;
            const int src = g.textures[size_t(ti)].source;
            if (src < 0 || src >= int(g.images.size())) return 0;
            const auto& img = g.images[size_t(src)];
            std::vector<uint8_t> rgba;
            if (img.as_is && img.width > 0 && img.height > 0 && !img.image.empty()) {
                int sampler[4];
                samplerOf(g, ti, sampler);
                const std::string name = img.uri.empty() ? img.name : img.uri;
                if (opaque) {
                    mat.picturesWaiting = true;
                    return waitingPicture(img.width, img.height, img.image, name, sampler);
                }
                if (decodeImage(img, rgba)) return uploadPicture(img.width, img.height, rgba, name, nullptr, sampler);
            }
            std::fprintf(stderr, "model: picture '%s' of material '%s' is missing\n", img.uri.c_str(), gm.name.c_str());
            return 0;
        };
        const int ti = gm.pbrMetallicRoughness.baseColorTexture.index;
        mat.ownTexture = picture(ti);
        placement.push_back(placementOf(gm.pbrMetallicRoughness.baseColorTexture));
        const auto& e = gm.emissiveFactor;
        if (e.size() == 3 && std::isfinite(e[0]) && std::isfinite(e[1]) && std::isfinite(e[2]))
            mat.emissive = glm::clamp(glm::vec3(float(e[0]), float(e[1]), float(e[2])), 0.0f, 1.0f);
        const int ei = gm.emissiveTexture.index;
        if (ei >= 0 && ei < int(g.textures.size()) && mat.emissive != glm::vec3(0)) {
            const int tb = ti >= 0 && ti < int(g.textures.size()) ? g.textures[size_t(ti)].source : -1;
            if (ei == ti || (tb >= 0 && g.textures[size_t(ei)].source == tb)) {
                mat.emissiveFromBase = mat.ownTexture != 0;
                if (!mat.ownTexture) mat.emissive = glm::vec3(0);  // its picture is missing: no glow of flat colour
            } else {
                mat.ownEmissiveTexture = picture(ei);
                if (!mat.ownEmissiveTexture) mat.emissive = glm::vec3(0);
            }
        }
        m.materials.push_back(mat);
    }

    // Global transforms of the nodes.
    const size_t nodeCount = g.nodes.size();
    std::vector<glm::mat4> global(nodeCount, glm::mat4(1));
    std::vector<int> parent(nodeCount, -1);
    for (size_t i = 0; i < nodeCount; ++i)
        for (int c : g.nodes[i].children) {
            if (c < 0 || size_t(c) >= nodeCount || c == int(i)) {
                error = "node child out of range";
                return false;
            }
            parent[size_t(c)] = int(i);
        }
    for (size_t i = 0; i < nodeCount; ++i) {
        glm::mat4 t = nodeLocal(g.nodes[i]);
        int p = parent[i];
        for (size_t depth = 0; p >= 0 && depth < nodeCount; ++depth) {
            t = nodeLocal(g.nodes[size_t(p)]) * t;
            p = parent[size_t(p)];
        }
        // glTF's frame is right-handed (+X is the model's left when it faces +Z); the game's is
        // left-handed (+X right). Mirroring X last brings a model in as it looks in the
        // modelling tool; the faces' winding is turned with it below.
        global[i] = glm::scale(glm::mat4(1), glm::vec3(-scale, scale, scale)) * t;
    }

    bool needDefaultMaterial = false;
    for (size_t ni = 0; ni < nodeCount; ++ni) {
        const auto& node = g.nodes[ni];
        Part part;
        part.name = node.name;
        part.parent = parent[ni];
        part.firstTri = uint32_t(m.tri.size() / 3);
        if (node.mesh >= 0 && node.mesh < int(g.meshes.size())) {
            const glm::mat4& xf = global[ni];
            const glm::mat3 nxf = glm::transpose(glm::inverse(glm::mat3(xf)));
            // A transform that mirrors (the frame change alone does) turns counter-clockwise
            // faces clockwise: their second and third corners swap to keep the front side.
            const bool turnWinding = glm::determinant(glm::mat3(xf)) < 0;
            for (const auto& prim : g.meshes[size_t(node.mesh)].primitives) {
                if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) continue;
                auto pit = prim.attributes.find("POSITION");
                if (pit == prim.attributes.end()) continue;
                AccessorView pv, nv, tv, cv;
                if (!viewOf(g, pit->second, pv, error)) return false;
                if (pv.comps != 3) {
                    error = "POSITION is not a 3-vector";
                    return false;
                }
                int material = prim.material;
                if (material < 0 || material >= int(m.materials.size())) {
                    material = -1;
                    needDefaultMaterial = true;
                }
                const UvPlacement uvp = material >= 0 ? placement[size_t(material)] : UvPlacement{};
                bool hasN = false, hasT = false, hasC = false;
                auto nit = prim.attributes.find("NORMAL");
                if (nit != prim.attributes.end()) {
                    if (!viewOf(g, nit->second, nv, error)) return false;
                    hasN = nv.comps == 3 && nv.count == pv.count;
                }
                auto tit = prim.attributes.find("TEXCOORD_" + std::to_string(uvp.set));
                if (tit != prim.attributes.end()) {
                    if (!viewOf(g, tit->second, tv, error)) return false;
                    hasT = tv.comps == 2 && tv.count == pv.count;
                }
                auto cit = prim.attributes.find("COLOR_0");
                if (cit != prim.attributes.end()) {
                    if (!viewOf(g, cit->second, cv, error)) return false;
                    hasC = (cv.comps == 3 || cv.comps == 4) && cv.count == pv.count;
                }
                Vertices v;
                for (size_t i = 0; i < pv.count; ++i) {
                    glm::vec3 p(readComp(pv, i, 0), readComp(pv, i, 1), readComp(pv, i, 2));
                    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                        error = "position is not a number";
                        return false;
                    }
                    // The node transforms come from the file too: a huge or broken matrix must
                    // not leave infinite or NaN positions behind for the bounds and the grids.
                    const glm::vec3 placed(xf * glm::vec4(p, 1));
                    if (!std::isfinite(placed.x) || !std::isfinite(placed.y) || !std::isfinite(placed.z)) {
                        error = "position is out of range after the node transforms";
                        return false;
                    }
                    v.pos.push_back(placed);
                    glm::vec3 n(0, 1, 0);
                    if (hasN) n = nxf * glm::vec3(readComp(nv, i, 0), readComp(nv, i, 1), readComp(nv, i, 2));
                    float len = glm::length(n);
                    v.nrm.push_back(hasN && len > 1e-9f && std::isfinite(len) ? n / len : glm::vec3(0));
                    glm::vec2 uv = hasT ? glm::vec2(readComp(tv, i, 0), readComp(tv, i, 1)) : glm::vec2(0);
                    if (uvp.moves()) uv = uvp.apply(uv);
                    v.uv.push_back(uv);
                    if (hasC) {
                        glm::vec4 c(readComp(cv, i, 0), readComp(cv, i, 1), readComp(cv, i, 2), cv.comps == 4 ? readComp(cv, i, 3) : 1);
                        v.col.push_back(glm::clamp(c, 0.0f, 1.0f));
                    }
                }
                std::vector<uint32_t> idx;
                if (prim.indices >= 0) {
                    AccessorView iv;
                    if (!viewOf(g, prim.indices, iv, error)) return false;
                    if (iv.comps != 1) {
                        error = "indices are not scalars";
                        return false;
                    }
                    for (size_t i = 0; i < iv.count; ++i) idx.push_back(readIndex(iv, i));
                } else {
                    for (size_t i = 0; i < pv.count; ++i) idx.push_back(uint32_t(i));
                }
                idx.resize(idx.size() / 3 * 3);
                for (size_t i = 0; i < idx.size(); i += 3) {
                    if (idx[i] >= pv.count || idx[i + 1] >= pv.count || idx[i + 2] >= pv.count) {
                        error = "index out of range";
                        return false;
                    }
                    if (turnWinding) std::swap(idx[i + 1], idx[i + 2]);
                }
                if (!hasN) {
                    // Without normals a primitive is shaded flat: each face gets corners of its
                    // own carrying the face's normal.
                    Vertices flat;
                    for (size_t i = 0; i < idx.size(); i += 3) {
                        const glm::vec3 a = v.pos[idx[i]], b = v.pos[idx[i + 1]], c = v.pos[idx[i + 2]];
                        const glm::vec3 fn = glm::cross(b - a, c - a);
                        const float len = glm::length(fn);
                        const glm::vec3 n = len > 1e-12f && std::isfinite(len) ? fn / len : glm::vec3(0, 1, 0);
                        for (int k = 0; k < 3; ++k) {
                            const uint32_t s = idx[i + size_t(k)];
                            flat.pos.push_back(v.pos[s]);
                            flat.nrm.push_back(n);
                            flat.uv.push_back(v.uv[s]);
                            if (hasC) flat.col.push_back(v.col[s]);
                            idx[i + size_t(k)] = uint32_t(i + size_t(k));
                        }
                    }
                    v = std::move(flat);
                }
                const uint32_t base = uint32_t(m.pos.size());
                m.pos.insert(m.pos.end(), v.pos.begin(), v.pos.end());
                m.nrm.insert(m.nrm.end(), v.nrm.begin(), v.nrm.end());
                m.uv.insert(m.uv.end(), v.uv.begin(), v.uv.end());
                // Vertex colours are kept only for models that have some.
                if (hasC || !m.col.empty()) {
                    m.col.resize(base, glm::vec4(1));
                    if (hasC)
                        m.col.insert(m.col.end(), v.col.begin(), v.col.end());
                    else
                        m.col.resize(m.pos.size(), glm::vec4(1));
                }
                for (size_t i = 0; i < idx.size(); i += 3) {
                    for (int k = 0; k < 3; ++k) m.tri.push_back(base + idx[i + size_t(k)]);
                    m.triMaterial.push_back(material);
                    m.triPart.push_back(int(ni));
                }
            }
        }
        part.triCount = uint32_t(m.tri.size() / 3) - part.firstTri;
        m.parts.push_back(part);
    }
    if (needDefaultMaterial) {
        Material white;
        white.name = "";
        m.materials.push_back(white);
        const int idx = int(m.materials.size()) - 1;
        for (auto& t : m.triMaterial)
            if (t < 0) t = idx;
    }
    return true;
}

}  // namespace e3d
