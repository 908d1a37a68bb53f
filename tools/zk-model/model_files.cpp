/*
 * Loads a model file into an e3d::Model, then measures, searches and rewrites that model.
 * readModelFile comes first, and the box, name and writing functions take the model it filled
 * without changing it. Parts form a tree through their parent index, while triangles carry a part
 * and a material number, so bounds are found by scanning triangles. No state is kept between
 * calls, but after a successful read the caller has to release the model's textures.
 */
#include "model_files.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include <sys/stat.h>

#include "engine/core/sig_writer.h"
#include "engine/e3d.h"
#include "race_org/car_assembly.h"

bool readModelFile(const std::string& path, ModelFile& out, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": no such file (or not a plain file)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A file that passed stat can still fail to open, for example for lack of permission; that
    // sets the fail bit without end of file.
    if (!in.good() && !in.eof()) {
        error = path + ": cannot be read";
        return false;
    }
    out.path = path;
    out.gameFile = path.size() > 4 && path.compare(path.size() - 4, 4, ".sig") == 0;
    // A body the game ships encoded: decoded as the game decodes it.
    size_t first = 0;
    while (first < bytes.size() && std::isspace(bytes[first])) ++first;
    // Plain content is binary glTF, which starts with "glTF", or JSON, whose first non-blank byte
    // is '{'. A .sig can hold either, and decoding it then would scramble it.
    const bool plain = (bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0) ||
                       (first < bytes.size() && bytes[first] == '{');
    if (!plain && out.gameFile) E3DEncodeBeta(bytes.data(), int(bytes.size()), modelDecodeKey, bytes.data());
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string why;
    if (!e3d::readGlb(out.model, bytes.data(), bytes.size(), folder, 1.0f, why)) {
        error = path + ": " + why;
        // The reader may fail after some textures exist, so they are released here and callers
        // clean up only after true.
        e3d::releaseModelTextures(out.model);
        return false;
    }
    return true;
}

Box partBox(const e3d::Model& m, int part) {
    Box b;
    for (size_t f = 0; f < m.triPart.size(); ++f) {
        bool below = false;
        // Climbs from the triangle's own part to the root, where parent is negative. The step
        // count ends the climb if the parent links form a loop.
        for (int p = m.triPart[f], steps = 0; p >= 0 && size_t(steps) <= m.parts.size(); p = m.parts[size_t(p)].parent, ++steps)
            if (p == part) below = true;
        if (!below) continue;
        ++b.faces;
        for (int k = 0; k < 3; ++k) b.add(m.pos[m.tri[f * 3 + size_t(k)]]);
    }
    return b;
}

Box materialBox(const e3d::Model& m, int material) {
    Box b;
    for (size_t f = 0; f < m.triMaterial.size(); ++f) {
        if (m.triMaterial[f] != material) continue;
        ++b.faces;
        for (int k = 0; k < 3; ++k) b.add(m.pos[m.tri[f * 3 + size_t(k)]]);
    }
    return b;
}

Box modelBox(const e3d::Model& m) {
    Box b;
    // Faces has to be set along with the corners, since Box::size() gives zero while it is 0.
    b.faces = int(m.tri.size() / 3);
    for (uint32_t i : m.tri) b.add(m.pos[i]);
    return b;
}

int partNamed(const e3d::Model& m, const std::string& name) {
    // With duplicate names the lowest index wins; -1 means none.
    for (size_t i = 0; i < m.parts.size(); ++i)
        if (m.parts[i].name == name) return int(i);
    return -1;
}

int materialNamed(const e3d::Model& m, const std::string& name) {
    for (size_t i = 0; i < m.materials.size(); ++i)
        if (m.materials[i].name == name) return int(i);
    return -1;
}

bool underNamed(const e3d::Model& m, int part, const char* name) {
    const size_t n = std::strlen(name);
    for (int p = part, steps = 0; p >= 0 && size_t(steps) <= m.parts.size(); p = m.parts[size_t(p)].parent, ++steps) {
        const std::string& s = m.parts[size_t(p)].name;
        // The character after the prefix decides: "road_2" matches, "roadside" does not. s[n] is
        // read only once s is known to be longer than n.
        if (s.compare(0, n, name) == 0 && (s.size() == n || s[n] == '.' || s[n] == '_' || s[n] == '-')) return true;
    }
    return false;
}

bool writeModelSig(const std::string& path, const e3d::Model& m, float scale, const std::vector<std::string>& uri,
                   const int* key, std::string& error) {
    std::vector<e3d::SigMaterialDesc> mats;
    for (size_t i = 0; i < m.materials.size(); ++i) {
        const e3d::Material& src = m.materials[i];
        e3d::SigMaterialDesc d;
        d.name = src.name;
        for (int k = 0; k < 4; ++k) d.rgba[k] = src.colour[k];
        d.blend = src.blend;
        d.mask = src.mask;
        d.cutoff = src.cutoff;
        for (int k = 0; k < 3; ++k) d.emissive[k] = src.emissive[k];
        // The uri list may be shorter than the material list; the materials past its end get no
        // picture.
        d.textureUri = i < uri.size() ? uri[i] : "";
        if (src.emissiveFromBase && !d.textureUri.empty()) d.emissiveUri = d.textureUri;
        mats.push_back(d);
    }
    std::vector<e3d::SigPartDesc> parts;
    for (size_t pi = 0; pi < m.parts.size(); ++pi) {
        const e3d::Part& p = m.parts[pi];
        e3d::SigPartDesc d;
        d.name = p.name;
        // Maps model vertices to this part's own numbering, in order of first use. Triangles (5 9
        // 2) and (2 9 7) become 0 1 2 and 2 1 3, with four vertices stored.
        std::map<uint32_t, uint32_t> local;
        for (uint32_t f = p.firstTri; f < p.firstTri + p.triCount; ++f) {
            for (int k = 0; k < 3; ++k) {
                const uint32_t v = m.tri[size_t(f) * 3 + size_t(k)];
                auto it = local.find(v);
                if (it == local.end()) {
                    it = local.emplace(v, uint32_t(local.size())).first;
                    for (int a = 0; a < 3; ++a) d.positions.push_back(m.pos[v][a] * scale);
                    for (int a = 0; a < 3; ++a) d.normals.push_back(m.nrm[v][a]);
                    d.uvs.insert(d.uvs.end(), {m.uv[v].x, m.uv[v].y});
                    if (!m.col.empty())
                        for (int a = 0; a < 4; ++a) d.colours.push_back(m.col[v][a]);
                }
                d.indices.push_back(it->second);
            }
            // Holds the model's material index, which stays valid because mats keeps the order of
            // m.materials.
            d.faceMaterials.push_back(m.triMaterial[f]);
        }
        parts.push_back(d);
    }
    return e3d::writeSig(path, mats, parts, key, error);
}

bool writePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba) {
    // Rows are packed, four bytes a pixel, so rgba must hold w * h * 4 bytes.
    return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

bool makeFolders(const std::string& path) {
    // Tries each prefix ending at a slash or the path's end: "a/b" gives "a", then "a/b". Starting
    // at 1 skips the empty prefix of an absolute path. Folders made before a failure remain.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        struct stat st {};
        if (::stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        if (::mkdir(part.c_str(), 0755) != 0) return false;
    }
    return true;
}

std::string dataBesideProgram() {
    char exe[1024] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "data";
    // readlink adds no terminating zero, so the length comes from n.
    std::string p(exe, size_t(n));
    return p.substr(0, p.rfind('/')) + "/data";
}
