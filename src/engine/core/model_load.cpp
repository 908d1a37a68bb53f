// Reading .sig (GLB) models with tinygltf, the body-file encoding, and the model, part and
// material calls.
#include <stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <sys/stat.h>

#include "engine/core/model_internal.h"
#include "engine/core/postfx_internal.h"
#include "engine/core/render_device.h"

namespace e3d {

namespace {

// Pictures are decoded here rather than by tinygltf so that a missing or broken picture leaves
// its material untextured instead of failing the whole model.
bool decodeImage(tinygltf::Image* image, const int, std::string*, std::string* warn, int, int,
                 const unsigned char* bytes, int size, void*) {
    int w = 0, h = 0, ch = 0;
    unsigned char* px = stbi_load_from_memory(bytes, size, &w, &h, &ch, 4);
    if (!px) {
        if (warn) *warn += "picture of image '" + image->name + "' cannot be decoded\n";
        return true;
    }
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.assign(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    return true;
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

float readComp(const AccessorView& v, size_t i, int c) {
    const unsigned char* p = v.base + v.stride * i;
    switch (v.type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p + 4 * c, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return v.normalized ? p[c] / 255.0f : float(p[c]);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p + 2 * c, 2);
            return v.normalized ? s / 65535.0f : float(s);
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

bool readModelFolderFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* folder) {
    if (!insideModelFolder(path, folder)) {
        if (err) *err += "file '" + path + "' is outside the model's folder or not a plain file\n";
        return false;
    }
    return tinygltf::ReadWholeFile(out, err, path, nullptr);
}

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
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(decodeImage, nullptr);
    std::string ownFolder = folder;
    loader.SetFsCallbacks({insideModelFolder, tinygltf::ExpandFilePath, readModelFolderFile, tinygltf::WriteWholeFile,
                           &ownFolder});
    tinygltf::Model g;
    std::string err, warn;
    const bool loaded = binary ? loader.LoadBinaryFromMemory(&g, &err, &warn, bytes, unsigned(size), folder)
                               : loader.LoadASCIIFromString(&g, &err, &warn, reinterpret_cast<const char*>(bytes),
                                                            unsigned(size), folder);
    if (!loaded) {
        error = err.empty() ? "malformed glTF" : err;
        return false;
    }
    if (!warn.empty()) std::fprintf(stderr, "model: %s", warn.c_str());

    // Materials, with their pictures as engine textures.
    std::map<int, int> imageTexture;
    for (const auto& gm : g.materials) {
        Material mat;
        mat.name = gm.name;
        const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) mat.colour = glm::vec4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
        mat.blend = gm.alphaMode == "BLEND";
        mat.mask = gm.alphaMode == "MASK";
        mat.cutoff = float(gm.alphaCutoff);
        // The picture of a texture index as an engine texture (0 without one).
        auto picture = [&](int ti) {
            if (ti < 0 || ti >= int(g.textures.size())) return 0;
            const int src = g.textures[size_t(ti)].source;
            if (src < 0 || src >= int(g.images.size())) return 0;
            const auto& img = g.images[size_t(src)];
            if (img.width > 0 && img.height > 0 && img.image.size() == size_t(img.width) * size_t(img.height) * 4)
                return uploadPicture(img.width, img.height, img.image, img.uri.empty() ? img.name : img.uri);
            std::fprintf(stderr, "model: picture '%s' of material '%s' is missing\n", img.uri.c_str(), gm.name.c_str());
            return 0;
        };
        const int ti = gm.pbrMetallicRoughness.baseColorTexture.index;
        mat.ownTexture = picture(ti);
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
                AccessorView pv, nv, tv;
                if (!viewOf(g, pit->second, pv, error)) return false;
                if (pv.comps != 3 || pv.type != TINYGLTF_COMPONENT_TYPE_FLOAT) {
                    error = "POSITION is not float3";
                    return false;
                }
                bool hasN = false, hasT = false;
                auto nit = prim.attributes.find("NORMAL");
                if (nit != prim.attributes.end()) {
                    if (!viewOf(g, nit->second, nv, error)) return false;
                    hasN = nv.comps == 3 && nv.count == pv.count && nv.type == TINYGLTF_COMPONENT_TYPE_FLOAT;
                }
                auto tit = prim.attributes.find("TEXCOORD_0");
                if (tit != prim.attributes.end()) {
                    if (!viewOf(g, tit->second, tv, error)) return false;
                    hasT = tv.comps == 2 && tv.count == pv.count;
                }
                const uint32_t base = uint32_t(m.pos.size());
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
                    m.pos.push_back(placed);
                    glm::vec3 n(0, 1, 0);
                    if (hasN) n = nxf * glm::vec3(readComp(nv, i, 0), readComp(nv, i, 1), readComp(nv, i, 2));
                    float len = glm::length(n);
                    m.nrm.push_back(hasN && len > 1e-9f && std::isfinite(len) ? n / len : glm::vec3(0));
                    m.uv.push_back(hasT ? glm::vec2(readComp(tv, i, 0), readComp(tv, i, 1)) : glm::vec2(0));
                }
                int material = prim.material;
                if (material < 0 || material >= int(m.materials.size())) {
                    material = -1;
                    needDefaultMaterial = true;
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
                if (turnWinding)
                    for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
                for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                    if (idx[i] >= pv.count || idx[i + 1] >= pv.count || idx[i + 2] >= pv.count) {
                        error = "index out of range";
                        return false;
                    }
                    for (int k = 0; k < 3; ++k) m.tri.push_back(base + idx[i + size_t(k)]);
                    m.triMaterial.push_back(material);
                    m.triPart.push_back(int(ni));
                }
                if (!hasN) {
                    // Normals from the faces, shared by the vertices of this primitive.
                    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                        glm::vec3 a = m.pos[base + idx[i]], b = m.pos[base + idx[i + 1]], c = m.pos[base + idx[i + 2]];
                        glm::vec3 fn = glm::cross(b - a, c - a);
                        for (int k = 0; k < 3; ++k) m.nrm[base + idx[i + size_t(k)]] += fn;
                    }
                    for (size_t i = base; i < m.nrm.size(); ++i) {
                        float len = glm::length(m.nrm[i]);
                        m.nrm[i] = len > 1e-12f ? m.nrm[i] / len : glm::vec3(0, 1, 0);
                    }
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

void releaseModelTextures(Model& m) {
    for (auto& mat : m.materials)
        for (int* own : {&mat.ownTexture, &mat.ownEmissiveTexture}) {
            if (!*own) continue;
            Texture* t = textures().get(*own);
            if (t && t->glTexture) renderer().freeTexture(t->glTexture);
            textures().destroy(*own);
            *own = 0;
        }
}

int uploadPicture(int w, int h, const std::vector<uint8_t>& rgba, const std::string& name, bool* taken) {
    const int th = createPictureTexture(w, h, rgba, name);
    const bool ok = renderer().makeModelTexture(*textures().get(th), rgba.data());
    if (taken) *taken = ok;
    return th;
}

void finishModel(Model& m, bool splitForCulling) {
    const size_t faces = m.tri.size() / 3;
    m.bmin = glm::vec3(1e30f);
    m.bmax = glm::vec3(-1e30f);
    for (uint32_t i : m.tri) {
        m.bmin = glm::min(m.bmin, m.pos[i]);
        m.bmax = glm::max(m.bmax, m.pos[i]);
    }
    if (faces == 0) m.bmin = m.bmax = glm::vec3(0);
    // A part "X_far" stands in for the part "X" (when there is one) seen from afar.
    for (Part& p : m.parts) {
        const std::string tail = "_far";
        if (p.name.size() <= tail.size() || p.name.compare(p.name.size() - tail.size(), tail.size(), tail) != 0) continue;
        p.lod = 2;
        const std::string near = p.name.substr(0, p.name.size() - tail.size());
        for (Part& q : m.parts)
            if (q.name == near) q.lod = 1;
    }
    m.pieces.clear();
    m.drawIndex.clear();
    m.drawIndex.reserve(m.tri.size());
    std::map<std::array<int, 3>, std::vector<uint32_t>> groups;
    for (size_t pi = 0; pi < m.parts.size(); ++pi) {
        Part& p = m.parts[pi];
        p.bmin = glm::vec3(1e30f);
        p.bmax = glm::vec3(-1e30f);
        for (uint32_t f = p.firstTri; f < p.firstTri + p.triCount; ++f)
            for (int k = 0; k < 3; ++k) {
                p.bmin = glm::min(p.bmin, m.pos[m.tri[size_t(f) * 3 + size_t(k)]]);
                p.bmax = glm::max(p.bmax, m.pos[m.tri[size_t(f) * 3 + size_t(k)]]);
            }
        if (p.triCount == 0) {
            p.bmin = p.bmax = glm::vec3(0);
            continue;
        }
        // Large parts (courses) are cut into patches of about 1500 faces so that culling can drop
        // what lies outside the view; each patch draws one batch per material.
        int cells = 1;
        if (splitForCulling && p.triCount > 3000) cells = int(std::ceil(std::sqrt(double(p.triCount) / 1500.0)));
        // In double: the sums and spans of finite floats far apart can overflow a float.
        const glm::dvec2 lo(p.bmin.x, p.bmin.z);
        const glm::dvec2 size = glm::max(glm::dvec2(p.bmax.x, p.bmax.z) - lo, glm::dvec2(1e-3));
        auto cellOf = [cells](double t) { return t >= 0 ? (t < double(cells - 1) ? int(t) : cells - 1) : 0; };
        for (uint32_t f = p.firstTri; f < p.firstTri + p.triCount; ++f) {
            const glm::dvec3 c = (glm::dvec3(m.pos[m.tri[size_t(f) * 3]]) + glm::dvec3(m.pos[m.tri[size_t(f) * 3 + 1]]) +
                                  glm::dvec3(m.pos[m.tri[size_t(f) * 3 + 2]])) / 3.0;
            const int cx = cellOf((c.x - lo.x) / size.x * double(cells));
            const int cz = cellOf((c.z - lo.y) / size.y * double(cells));
            // Small models are ordered by material first, so that the pieces of one material in
            // several parts lie side by side and can be drawn with one call.
            const int mat = m.triMaterial[f];
            groups[splitForCulling ? std::array<int, 3>{int(pi), cz * cells + cx, mat} : std::array<int, 3>{mat, int(pi), 0}]
                .push_back(f);
        }
    }
    for (auto& [key, list] : groups) {
        Piece piece;
        piece.part = splitForCulling ? key[0] : key[1];
        piece.material = splitForCulling ? key[2] : key[0];
        piece.first = uint32_t(m.drawIndex.size());
        glm::vec3 bmin(1e30f), bmax(-1e30f);
        for (uint32_t f : list)
            for (int k = 0; k < 3; ++k) {
                uint32_t v = m.tri[size_t(f) * 3 + size_t(k)];
                m.drawIndex.push_back(v);
                bmin = glm::min(bmin, m.pos[v]);
                bmax = glm::max(bmax, m.pos[v]);
            }
        piece.count = uint32_t(m.drawIndex.size()) - piece.first;
        piece.centre = (bmin + bmax) * 0.5f;
        piece.radius = glm::length(bmax - bmin) * 0.5f;
        m.pieces.push_back(piece);
    }
}

namespace {

bool readWholeFile(const char* path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

int loadModel(const unsigned char* bytes, size_t size, const std::string& folder, float scale, const char* what,
              int* out) {
    if (!std::isfinite(scale) || scale == 0) return 1;
    int h = models().create();
    Model* m = models().get(h);
    std::string error;
    if (!readGlb(*m, bytes, size, folder, scale, error)) {
        std::fprintf(stderr, "%s: %s\n", what, error.c_str());
        releaseModelTextures(*m);
        models().destroy(h);
        return 1;
    }
    m->path = what;
    finishModel(*m, false);
    renderer().uploadModel(*m);
    *out = h;
    return 0;
}

uint32_t betaSeed(const int* key) {
    uint32_t seed = 2166136261u;
    for (int i = 0; i < 10; ++i) seed = (seed ^ uint32_t(key[i])) * 16777619u;
    return seed;
}

Material* materialOf(int model, int materialNo) {
    Model* m = models().get(model);
    if (!m || materialNo < 0 || materialNo >= int(m->materials.size())) return nullptr;
    return &m->materials[size_t(materialNo)];
}

// Textures made by E3DCreateTexture: the only ones E3DDestroyTexture may free.
std::set<int>& createdTextures() {
    static std::set<int> s;
    return s;
}

void freeModel(Model& m) {
    renderer().freeModel(m);
    releaseModelTextures(m);
}

}  // namespace
void textureDestroyed(int texture) {
    models().forEach([texture](int, Model& m) {
        for (auto& mat : m.materials)
            if (mat.setTexture == texture) mat.setTexture = 0;
    });
    for (int& t : userShader().tex)
        if (t == texture) t = 0;
}

}  // namespace e3d

using namespace e3d;

int E3DSigLoad(const char* path, int, float scale, int* model) {
    if (!path || !model || !core().initialised) return 1;
    std::vector<unsigned char> bytes;
    if (!readWholeFile(path, bytes)) {
        std::fprintf(stderr, "E3DSigLoad: cannot open %s\n", path);
        return 1;
    }
    std::string p(path);
    size_t slash = p.find_last_of('/');
    return loadModel(bytes.data(), bytes.size(), slash == std::string::npos ? "." : p.substr(0, slash), scale, path,
                     model);
}

int E3DEncodeBeta(const unsigned char* in, int length, const int* key, unsigned char* out) {
    if (!in || !key || !out || length < 0) return 1;
    uint32_t s = betaSeed(key);
    for (int i = 0; i < length; ++i) {
        s = s * 1664525u + 1013904223u;
        out[i] = uint8_t(in[i] ^ uint8_t(s >> 24) ^ uint8_t(key[i % 10]));
    }
    return 0;
}

int E3DDecodeBeta(const char* path, const int* key, unsigned char* buffer, int bufferSize) {
    if (!path || !key || !buffer || bufferSize < 0) return 1;
    std::vector<unsigned char> bytes;
    if (!readWholeFile(path, bytes)) {
        std::fprintf(stderr, "E3DDecodeBeta: cannot open %s\n", path);
        return 1;
    }
    if (bytes.size() > size_t(bufferSize)) {
        std::fprintf(stderr, "E3DDecodeBeta: %s is larger than the buffer\n", path);
        return 1;
    }
    return E3DEncodeBeta(bytes.data(), int(bytes.size()), key, buffer);
}

int E3DSigLoadFromBuf(const char* folder, const unsigned char* buffer, int length, int, float scale, int* model) {
    if (!folder || !buffer || length <= 0 || !model || !core().initialised) return 1;
    std::string f(folder);
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    return loadModel(buffer, size_t(length), f.empty() ? "." : f, scale, "E3DSigLoadFromBuf", model);
}

int E3DDestroyHandlerSet(int model) {
    Model* m = models().get(model);
    if (!m) return 1;
    freeModel(*m);
    models().destroy(model);
    return 0;
}

int E3DGetPartNoByName(int model, const char* name, int* partNo) {
    Model* m = models().get(model);
    if (!m || !name || !partNo) return 1;
    *partNo = -1;
    for (size_t i = 0; i < m->parts.size(); ++i)
        if (m->parts[i].name == name) {
            *partNo = int(i);
            break;
        }
    return 0;
}

int E3DSetInvisibleFlag(int model, int partNo, int flag) {
    Model* m = models().get(model);
    if (!m) return 1;
    if (partNo == -1) {
        for (auto& p : m->parts) p.invisible = flag != 0;
        return 0;
    }
    if (partNo < 0 || partNo >= int(m->parts.size())) return 1;
    m->parts[size_t(partNo)].invisible = flag != 0;
    return 0;
}

int E3DGetInvisibleFlag(int model, int partNo, int* flag) {
    Model* m = models().get(model);
    if (!m || !flag || partNo < 0 || partNo >= int(m->parts.size())) return 1;
    *flag = m->parts[size_t(partNo)].invisible ? 1 : 0;
    return 0;
}

int E3DGetMaterialNoByName(int model, const char* name, int* materialNo) {
    Model* m = models().get(model);
    if (!m || !name || !materialNo) return 1;
    *materialNo = -3;
    for (size_t i = 0; i < m->materials.size(); ++i)
        if (m->materials[i].name == name) {
            *materialNo = int(i);
            break;
        }
    return 0;
}

int E3DGetMaterialNo(int model, int partNo, int faceNo, int* materialNo) {
    Model* m = models().get(model);
    if (!m || !materialNo || partNo < 0 || partNo >= int(m->parts.size())) return 1;
    const Part& p = m->parts[size_t(partNo)];
    if (faceNo < 0 || uint32_t(faceNo) >= p.triCount) return 1;
    *materialNo = m->triMaterial[p.firstTri + uint32_t(faceNo)];
    return 0;
}

int E3DSetMaterialAlpha(int model, int materialNo, float alpha) {
    Model* m = models().get(model);
    if (!m || !std::isfinite(alpha)) return 1;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (materialNo == -1) {
        for (auto& mat : m->materials) mat.alpha = alpha;
        return 0;
    }
    Material* mat = materialOf(model, materialNo);
    if (!mat) return 1;
    mat->alpha = alpha;
    return 0;
}

int E3DSetTextureToMaterial(int model, int materialNo, int texture) {
    Material* mat = materialOf(model, materialNo);
    if (!mat || (texture != 0 && !textures().get(texture))) return 1;
    mat->setTexture = texture;
    return 0;
}

int E3DSetShaderType(int model, int shaderType) {
    Model* m = models().get(model);
    if (!m) return 1;
    m->shaderType = shaderType;
    return 0;
}

int E3DCreateTexture(const char* path, int, int, int* texture) {
    if (!path || !texture || !core().initialised) return 1;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!loadPicture(path, rgba, w, h)) {
        std::fprintf(stderr, "E3DCreateTexture: cannot read %s\n", path);
        return 1;
    }
    bool taken = false;
    int th = uploadPicture(w, h, rgba, path, &taken);
    if (!taken) {
        textures().destroy(th);
        return 1;
    }
    createdTextures().insert(th);
    *texture = th;
    return 0;
}

int E3DDestroyTexture(int texture) {
    Texture* t = textures().get(texture);
    if (!t || !createdTextures().count(texture)) return 1;
    createdTextures().erase(texture);
    // Materials and sprites showing it go back to their own pictures.
    textureDestroyed(texture);
    sprites().forEach([texture](int, Sprite& sp) {
        if (sp.texture == texture) sp.texture = sp.ownTexture;
    });
    if (t->glTexture) renderer().freeTexture(t->glTexture);
    textures().destroy(texture);
    return 0;
}
