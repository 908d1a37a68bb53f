// Metasequoia text documents: the Material and Object chunks, vertices and faces with their
// material. Anything we cannot read refuses the whole document with a message.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/model_internal.h"
#include "engine/platform.h"

namespace e3d {

namespace {

struct Lines {
    std::vector<std::string> l;
    size_t i = 0;
    bool next(std::string& out) {
        while (i < l.size()) {
            std::string s = l[i++];
            size_t a = s.find_first_not_of(" \t\r");
            if (a == std::string::npos) continue;
            size_t b = s.find_last_not_of(" \t\r");
            out = s.substr(a, b - a + 1);
            return true;
        }
        return false;
    }
    int lineNo() const { return int(i); }
};

bool startsWith(const std::string& s, const char* p) { return s.compare(0, std::strlen(p), p) == 0; }

// Skips a chunk whose opening line was just read, up to its matching close.
bool skipChunk(Lines& in) {
    int depth = 1;
    std::string s;
    while (depth > 0 && in.next(s)) {
        for (char c : s) {
            if (c == '{') depth++;
            if (c == '}') depth--;
        }
    }
    return depth == 0;
}

bool parseCount(const std::string& s, const char* word, long& n) {
    const char* p = s.c_str() + std::strlen(word);
    char* end = nullptr;
    n = std::strtol(p, &end, 10);
    if (end == p || n < 0 || n > 50000000) return false;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '{';
}

bool parseFloats(const char* p, float* out, int n) {
    for (int k = 0; k < n; ++k) {
        char* end = nullptr;
        out[k] = std::strtof(p, &end);
        if (end == p || !std::isfinite(out[k])) return false;
        p = end;
    }
    return true;
}

// "V(a b c)" and "M(m)" of a face line.
bool parseFace(const std::string& s, int& n, uint32_t v[64], int& mat) {
    char* end = nullptr;
    n = int(std::strtol(s.c_str(), &end, 10));
    if (end == s.c_str() || n < 1 || n > 64) return false;
    size_t vp = s.find("V(");
    if (vp == std::string::npos) return false;
    const char* p = s.c_str() + vp + 2;
    for (int k = 0; k < n; ++k) {
        long x = std::strtol(p, &end, 10);
        if (end == p || x < 0) return false;
        v[k] = uint32_t(x);
        p = end;
    }
    while (*p == ' ') ++p;
    if (*p != ')') return false;
    mat = 0;
    size_t mp = s.find("M(");
    if (mp != std::string::npos) {
        const char* q = s.c_str() + mp + 2;
        long x = std::strtol(q, &end, 10);
        if (end == q) return false;
        mat = int(x);
    }
    return true;
}

}  // namespace

bool readMqo(Model& m, const std::string& path, float scale, bool flip, std::string& error) {
    if (!platformReadableAsFile(path.c_str())) {
        error = "not a file";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open the file";
        return false;
    }
    Lines in;
    std::string line;
    while (std::getline(f, line)) in.l.push_back(line);
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(in.lineNo()) + ": " + what;
        return false;
    };
    std::string s;
    if (!in.next(s) || s != "Metasequoia Document") return fail("not a Metasequoia document");
    if (!in.next(s) || !startsWith(s, "Format Text Ver")) return fail("not a Metasequoia text document");
    bool haveMaterials = false;
    while (in.next(s)) {
        if (s == "Eof") break;
        if (startsWith(s, "Material ")) {
            long n;
            if (!parseCount(s, "Material", n)) return fail("bad Material chunk");
            for (long k = 0; k < n; ++k) {
                if (!in.next(s) || s.empty() || s[0] != '"') return fail("material line expected");
                size_t close = s.find('"', 1);
                if (close == std::string::npos) return fail("unterminated material name");
                Material mat;
                mat.name = s.substr(1, close - 1);
                size_t col = s.find("col(");
                if (col != std::string::npos) {
                    float c[4];
                    if (parseFloats(s.c_str() + col + 4, c, 4)) mat.colour = glm::vec4(c[0], c[1], c[2], c[3]);
                }
                m.materials.push_back(mat);
            }
            if (!in.next(s) || s != "}") return fail("Material chunk does not close");
            haveMaterials = true;
        } else if (startsWith(s, "Object ")) {
            if (s.find('{') == std::string::npos) return fail("bad Object chunk");
            size_t q0 = s.find('"'), q1 = s.rfind('"');
            Part part;
            if (q0 != std::string::npos && q1 > q0) part.name = s.substr(q0 + 1, q1 - q0 - 1);
            part.firstTri = uint32_t(m.tri.size() / 3);
            uint32_t base = uint32_t(m.pos.size()), vcount = 0;
            bool closed = false;
            while (in.next(s)) {
                if (s == "}") {
                    closed = true;
                    break;
                }
                if (startsWith(s, "vertex ")) {
                    long n;
                    if (!parseCount(s, "vertex", n)) return fail("bad vertex chunk");
                    base = uint32_t(m.pos.size());
                    for (long k = 0; k < n; ++k) {
                        float p[3];
                        if (!in.next(s) || !parseFloats(s.c_str(), p, 3)) return fail("vertex line expected");
                        const glm::vec3 placed = glm::vec3(p[0], p[1], p[2]) * scale;
                        if (!std::isfinite(placed.x) || !std::isfinite(placed.y) || !std::isfinite(placed.z))
                            return fail("vertex out of range at this scale");
                        m.pos.push_back(placed);
                        m.nrm.push_back(glm::vec3(0));
                        m.uv.push_back(glm::vec2(0));
                    }
                    vcount = uint32_t(n);
                    if (!in.next(s) || s != "}") return fail("vertex count does not match its lines");
                } else if (startsWith(s, "face ")) {
                    long n;
                    if (!parseCount(s, "face", n)) return fail("bad face chunk");
                    for (long k = 0; k < n; ++k) {
                        int nv, mat;
                        uint32_t v[64];
                        if (!in.next(s) || !parseFace(s, nv, v, mat)) return fail("face line expected");
                        for (int j = 0; j < nv; ++j)
                            if (v[j] >= vcount) return fail("face vertex out of range");
                        if (mat < 0 || (haveMaterials ? mat >= int(m.materials.size()) : mat != 0))
                            return fail("face material out of range");
                        // Points and lines carry no surface; polygons become a fan of triangles.
                        for (int j = 1; j + 1 < nv; ++j) {
                            uint32_t a = base + v[0], b = base + v[j], c = base + v[j + 1];
                            if (flip) std::swap(b, c);
                            m.tri.insert(m.tri.end(), {a, b, c});
                            m.triMaterial.push_back(mat);
                            m.triPart.push_back(int(m.parts.size()));
                        }
                    }
                    if (!in.next(s) || s != "}") return fail("face count does not match its lines");
                } else if (s.find('{') != std::string::npos) {
                    if (!skipChunk(in)) return fail("chunk does not close");
                }
            }
            if (!closed) return fail("Object chunk does not close");
            part.triCount = uint32_t(m.tri.size() / 3) - part.firstTri;
            m.parts.push_back(part);
        } else if (s.find('{') != std::string::npos) {
            if (!skipChunk(in)) return fail("chunk does not close");
        }
    }
    if (!haveMaterials) {
        Material white;
        m.materials.push_back(white);
    }
    // Smooth normals for drawing, from the faces.
    for (size_t f = 0; f + 2 < m.tri.size(); f += 3) {
        glm::vec3 a = m.pos[m.tri[f]], b = m.pos[m.tri[f + 1]], c = m.pos[m.tri[f + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) m.nrm[m.tri[f + size_t(k)]] += n;
    }
    for (auto& n : m.nrm) {
        float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    return true;
}

}  // namespace e3d
