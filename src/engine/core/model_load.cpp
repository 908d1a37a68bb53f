// Loading .sig models (read by gltf_read.cpp), the body-file encoding, and the model, part and
// material calls.
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <stb_image.h>

#include "engine/core/model_internal.h"
#include "engine/core/postfx_internal.h"
#include "engine/core/render_device.h"
#include "engine/platform.h"

namespace e3d {

// Frees only the pictures the model owns, the base and emissive ones. setTexture is left alone
// because it belongs to whoever made it. The device texture goes first, since its number is kept
// in the record that destroy removes. Zeroing the handle makes a second call harmless and lets the
// failed load in loadModel use the same path as freeModel.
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

// A handle comes back even when the device refuses the pixels. A caller that cares must pass taken
// and destroy the handle itself, as E3DCreateTexture does.
int uploadPicture(int w, int h, const std::vector<uint8_t>& rgba, const std::string& name, bool* taken,
                  const int* sampler) {
    const int th = createPictureTexture(w, h, rgba, name);
    // The four sampler numbers have to be in the record before makeModelTexture, which is handed
    // that record and not the sampler.
    if (sampler) std::copy(sampler, sampler + 4, textures().get(th)->sampler);
    const bool ok = renderer().makeModelTexture(*textures().get(th), rgba.data());
    if (taken) *taken = ok;
    return th;
}

// Stores the encoded bytes and the expected size without decoding or touching the device.
// makeWaiting does the rest later and checks the decoded size against this width and height.
int waitingPicture(int w, int h, const std::vector<uint8_t>& encoded, const std::string& name, const int* sampler) {
    const int th = textures().create();
    Texture* t = textures().get(th);
    t->width = w;
    t->height = h;
    t->name = name;
    // Agrees with makeWaiting, which overwrites the decoded alpha with 255.
    t->hasAlpha = false;
    t->waitingPicture = encoded;
    if (sampler) std::copy(sampler, sampler + 4, t->sampler);
    return th;
}

namespace {

// A waiting picture made now; a picture that does not decode (or that the device refuses) leaves
// the material untextured, as at load.
void makeWaiting(int handle) {
    Texture* t = textures().get(handle);
    if (!t || t->waitingPicture.empty()) return;
    // The bytes leave the record before decoding, so each waiting picture gets one attempt. A
    // picture that fails is not decoded again, and a handle used by two materials is decoded once:
    // the second call finds nothing waiting.
    std::vector<uint8_t> encoded = std::move(t->waitingPicture);
    t->waitingPicture.clear();
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load_from_memory(encoded.data(), int(encoded.size()), &w, &h, &channels, 4);
    // The size must be the one announced at load, as the record already carries it. For example, a
    // picture registered as 256 x 256 that decodes to 128 x 128 is refused like one that does not
    // decode at all.
    if (!px || w != t->width || h != t->height) {
        std::fprintf(stderr, "model: picture '%s' cannot be decoded\n", t->name.c_str());
        if (px) stbi_image_free(px);
        return;
    }
    std::vector<uint8_t> rgba(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    // Alpha is every fourth byte, from index 3: 3, 7, 11 and so on.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (!renderer().makeModelTexture(*t, rgba.data())) t->glTexture = 0;
}

}  // namespace

// A material counts when its own pictures are unmade and no set texture covers them, as a covered
// picture would not be shown. The sum adds 1 for each such material.
void countWaitingMaterials(Model& m) {
    m.waitingMaterials = 0;
    for (const Material& mat : m.materials) m.waitingMaterials += mat.picturesWaiting && !mat.setTexture;
}

void makeWaitingPictures(Model& m, const std::vector<int>& pieces) {
    if (m.waitingMaterials == 0) return;
    for (int i : pieces) {
        // The piece's material number is used as an index without a check, so the pieces passed in
        // must name real materials.
        Material& mat = m.materials[size_t(m.pieces[size_t(i)].material)];
        if (!mat.picturesWaiting || mat.setTexture) continue;
        makeWaiting(mat.ownTexture);
        makeWaiting(mat.ownEmissiveTexture);
        // Cleared whether or not the pictures could be made, so a broken one does not cost a
        // decode in each frame.
        mat.picturesWaiting = false;
    }
    countWaitingMaterials(m);
}

// Needs pos, tri, triMaterial and each part's face range to be filled. It rebuilds pieces and
// drawIndex from scratch but leaves tri in file order, because face numbers given to callers refer
// to that order. Faces outside the parts' ranges get no piece.
void finishModel(Model& m, bool splitForCulling) {
    countWaitingMaterials(m);
    const size_t faces = m.tri.size() / 3;
    m.bmin = glm::vec3(1e30f);
    m.bmax = glm::vec3(-1e30f);
    // Walks the indices rather than pos, so vertices that no face uses do not widen the bounds.
    for (uint32_t i : m.tri) {
        m.bmin = glm::min(m.bmin, m.pos[i]);
        m.bmax = glm::max(m.bmax, m.pos[i]);
    }
    if (faces == 0) m.bmin = m.bmax = glm::vec3(0);
    // A part "X_far" stands in for the part "X" (when there is one) seen from afar.
    for (Part& p : m.parts) {
        const std::string tail = "_far";
        // The name must be longer than the ending, so a part called just "_far" is not a far
        // version of anything. "tree_far" gets lod 2 and "tree" gets lod 1.
        if (p.name.size() <= tail.size() || p.name.compare(p.name.size() - tail.size(), tail.size(), tail) != 0) continue;
        p.lod = 2;
        const std::string near = p.name.substr(0, p.name.size() - tail.size());
        for (Part& q : m.parts)
            if (q.name == near) q.lod = 1;
    }
    m.pieces.clear();
    m.drawIndex.clear();
    m.drawIndex.reserve(m.tri.size());
    // The map's sorted keys set the drawing order. Split models sort by part, patch, material;
    // others by material, part. The loop that makes the pieces must read the key in the same
    // layout.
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
        // The square root gives the cells along each side. 6000 faces give sqrt(4) = 2, so 2 x 2
        // patches of about 1500 if the faces are spread evenly. Up to 3000 faces stay in one
        // patch.
        if (splitForCulling && p.triCount > 3000) cells = int(std::ceil(std::sqrt(double(p.triCount) / 1500.0)));
        // In double: the sums and spans of finite floats far apart can overflow a float.
        const glm::dvec2 lo(p.bmin.x, p.bmin.z);
        // The smallest span of 0.001 keeps a part that is flat along x or z from dividing by zero
        // below.
        const glm::dvec2 size = glm::max(glm::dvec2(p.bmax.x, p.bmax.z) - lo, glm::dvec2(1e-3));
        // Clamps to 0..cells-1. A centre exactly on the far edge gives t = cells and falls in the
        // last cell; a NaN fails the first test and falls in cell 0. The comparison comes before
        // the cast, so int never receives a value out of its range.
        auto cellOf = [cells](double t) { return t >= 0 ? (t < double(cells - 1) ? int(t) : cells - 1) : 0; };
        for (uint32_t f = p.firstTri; f < p.firstTri + p.triCount; ++f) {
            // A face goes to the patch that holds its centre, so it is drawn once even when it
            // reaches into a neighbour. Patches may therefore overlap.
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
        // The sphere is taken around the box of the piece's real vertices, not its grid cell, so
        // faces that stick out of the cell are still covered when culling. A box of 6 x 8 x 0
        // gives a radius of 5, half its diagonal.
        piece.centre = (bmin + bmax) * 0.5f;
        piece.radius = glm::length(bmax - bmin) * 0.5f;
        m.pieces.push_back(piece);
    }
}

namespace {

// On false, bytes keeps its old contents; otherwise they are replaced.
bool readWholeFile(const char* path, std::vector<unsigned char>& bytes) {
    if (!platformReadableAsFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// Shared end of both load calls. The handle is made first because the reader fills the model in
// place, so a failed read must undo both the textures made so far and the handle. out is written
// only on success.
int loadModel(const unsigned char* bytes, size_t size, const std::string& folder, float scale, const char* what,
              int* out) {
    // A zero scale would flatten the model to a point. Negative scales pass.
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
    // Comes after finishModel, so the device gets the model with its pieces and draw order in
    // place.
    renderer().uploadModel(*m);
    *out = h;
    return 0;
}

// Mixes all ten key values into one seed, and their order matters. Unsigned arithmetic wraps, so
// large or negative key values are fine.
uint32_t betaSeed(const int* key) {
    uint32_t seed = 2166136261u;
    for (int i = 0; i < 10; ++i) seed = (seed ^ uint32_t(key[i])) * 16777619u;
    return seed;
}

// Null for a dead model or a number out of range. Negative numbers are refused here, so a call
// that takes -1 for all materials must handle it before asking.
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

// Leaves the model's record in the table; the caller destroys the handle afterwards.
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
    // The user shader's inputs hold texture handles too, and would otherwise keep the number of a
    // texture that is gone.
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
    // The folder is the path up to its last slash: "cars/red/body.sig" gives "cars/red", and a
    // bare file name gives ".".
    return loadModel(bytes.data(), bytes.size(), slash == std::string::npos ? "." : p.substr(0, slash), scale, path,
                     model);
}

// XORs each byte with the top byte of a running generator and the low byte of one key value, so
// the same call with the same key also decodes. Each byte is read before it is written, so in and
// out may be the same buffer. Changing a constant here or in betaSeed makes files already encoded
// unreadable.
int E3DEncodeBeta(const unsigned char* in, int length, const int* key, unsigned char* out) {
    if (!in || !key || !out || length < 0) return 1;
    uint32_t s = betaSeed(key);
    for (int i = 0; i < length; ++i) {
        s = s * 1664525u + 1013904223u;
        // The key repeats every ten bytes: byte 13 uses key[3].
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
    // Checked before anything is written, so a file that is too large leaves the buffer untouched.
    // It also keeps the size within int for the call below.
    if (bytes.size() > size_t(bufferSize)) {
        std::fprintf(stderr, "E3DDecodeBeta: %s is larger than the buffer\n", path);
        return 1;
    }
    return E3DEncodeBeta(bytes.data(), int(bytes.size()), key, buffer);
}

// For a model already in memory, such as one decoded by E3DDecodeBeta. The folder is handed to the
// reader in place of the one E3DSigLoad takes from its path. Trailing slashes are dropped, but a
// lone "/" stays.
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

// An unknown name is not an error: the call returns 0 with partNo at -1. Test for that before
// passing the number on, because E3DSetInvisibleFlag takes -1 to mean all parts. With duplicate
// names the first part wins.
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

// Changes only the named part's own flag. Parts below it are hidden through partHidden, which
// climbs the parents, so they get their own state back when this one is shown again.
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

// Reports the part's own flag, so a part hidden only through its parent still reads 0.
int E3DGetInvisibleFlag(int model, int partNo, int* flag) {
    Model* m = models().get(model);
    if (!m || !flag || partNo < 0 || partNo >= int(m->parts.size())) return 1;
    *flag = m->parts[size_t(partNo)].invisible ? 1 : 0;
    return 0;
}

// An unknown name gives -3 with a return of 0. Unlike -1, which E3DSetMaterialAlpha applies to all
// materials, -3 is refused by the material calls.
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

// faceNo counts from the part's own first face. With firstTri at 100, face 5 reads
// triMaterial[105].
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
    // The finite test has to come before the clamp, which would let a NaN through.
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

int E3DSetShadowCaster(int model, int casts) {
    Model* m = models().get(model);
    if (!m) return 1;
    m->castsShadow = casts != 0;
    // findLamps appends and compares with the lamps already there, so the old ones go first. Its
    // lamp kinds depend on isGround, which must be settled before this call.
    m->lamps.clear();
    if (m->castsShadow) findLamps(*m);
    findShelter(*m);
    return 0;
}

void e3d::findLamps(Model& m) {
    // A lamp is a face that glows strongly in a warm or white light (red glows are brake and
    // tail lamps: they light nothing). Long faces (a tunnel's light strip) give a lamp every
    // STEP units along them; lamps closer than MERGE are one.
    // A car's two head lamps stay two (their middle is where the beam starts).
    constexpr float STEP = 900, MERGE = 500, MERGE_HEAD = 80;
    constexpr size_t MAX_LAMPS = 4096;
    const size_t faces = m.tri.size() / 3;
    for (size_t f = 0; f < faces && m.lamps.size() < MAX_LAMPS; ++f) {
        const int mi = m.triMaterial[f];
        if (mi < 0 || size_t(mi) >= m.materials.size()) continue;
        const glm::vec3 e = m.materials[size_t(mi)].emissive;
        // The green test tells warm light from red: (1, 0.6, 0.3) makes a lamp, (1, 0.3, 0) does
        // not.
        if (std::max({e.r, e.g, e.b}) < 0.5f || e.g < 0.55f * e.r) continue;
        const int part = f < m.triPart.size() ? m.triPart[f] : -1;
        const bool tunnel = part >= 0 && size_t(part) < m.parts.size() && m.parts[size_t(part)].name.find("tunnel") != std::string::npos;
        const float kind = !m.isGround ? LAMP_HEAD : tunnel ? LAMP_TUNNEL : LAMP_STREET;
        const glm::vec3 a = m.pos[m.tri[3 * f]], b = m.pos[m.tri[3 * f + 1]], c = m.pos[m.tri[3 * f + 2]];
        const float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
        // Number of steps along each side of the face. A longest side of 2000 gives ceil(2.22) =
        // 3, and the loops then try 3 + 2 + 1 = 6 points. The limit of 64 bounds the work for huge
        // faces.
        const int n = std::clamp(int(std::ceil(longest / STEP)), 1, 64);
        for (int i = 0; i < n; ++i)
            for (int j = 0; i + j < n; ++j) {
                // The third keeps points off the edges: u + v is at most (n - 1/3) / n, so each
                // lies inside the face. With n = 1 the single point is the face's centre.
                const float u = (float(i) + 1.0f / 3.0f) / float(n), v = (float(j) + 1.0f / 3.0f) / float(n);
                const glm::vec3 p = a + (b - a) * u + (c - a) * v;
                bool near = false;
                // Only lamps of the same kind merge, and the first one found keeps its place;
                // positions are not averaged.
                for (const glm::vec4& l : m.lamps)
                    if (l.w == kind && glm::distance(glm::vec3(l), p) < (kind == LAMP_HEAD ? MERGE_HEAD : MERGE)) {
                        near = true;
                        break;
                    }
                if (!near && m.lamps.size() < MAX_LAMPS) m.lamps.push_back(glm::vec4(p, kind));
            }
    }
}

// Texture 0 takes the set texture away, and the material shows its own again. Either change can
// cover or uncover a waiting picture, hence the recount.
int E3DSetTextureToMaterial(int model, int materialNo, int texture) {
    Material* mat = materialOf(model, materialNo);
    if (!mat || (texture != 0 && !textures().get(texture))) return 1;
    mat->setTexture = texture;
    countWaitingMaterials(*models().get(model));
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
    // uploadPicture returns a handle even on refusal, so it is destroyed here and never enters
    // createdTextures.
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
    // Refuses textures that belong to models, which releaseModelTextures frees along with their
    // model.
    if (!t || !createdTextures().count(texture)) return 1;
    createdTextures().erase(texture);
    // Materials and sprites showing it go back to their own pictures.
    textureDestroyed(texture);
    sprites().forEach([texture](int, Sprite& sp) {
        if (sp.texture == texture) sp.texture = sp.ownTexture;
    });
    // Last, once materials, shader inputs and sprites have let go of the handle. t must be read
    // before destroy removes the record it points to.
    if (t->glTexture) renderer().freeTexture(t->glTexture);
    textures().destroy(texture);
    return 0;
}
