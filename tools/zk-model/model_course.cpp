// zk-model course: a course from a modder's file. Parts named road... are the surfaces the cars
// drive on (their materials name the surface: r1-r3 road, w1-w3 grass, s1-s3 sand, sn1-sn3
// snow, d1 dirt), parts named wall... the barriers, small objects named checkpoint... the
// checkpoints (each at the centre of its faces) in the order of their names, the first on the
// start line, the race leaving it towards +Z (Blender's -Y). Everything but the checkpoints is
// drawn; the road and the walls are also written as the collision files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/race_state.h"
#include "model_files.h"
#include "model_tool.h"

namespace {

// The start area reaches this far either side of the start line's first checkpoint, and this far
// along the race; the grid starts this far behind the line.
constexpr float START_HALF_WIDTH = 2000.0f, START_HALF_DEPTH = 450.0f, GRID_BEHIND = 600.0f;
constexpr float AI_STEP = 1500.0f;  // spacing of the computer cars' line

struct Course {
    std::vector<glm::vec3> checkpoints;  // world units
    std::vector<int> roadFaces, wallFaces;
    std::vector<std::string> emptyCheckpoints;  // named so but without faces to place them
    float toWorld = WORLD_PER_METRE;
};

std::vector<int> facesUnder(const e3d::Model& m, const char* name) {
    std::vector<int> out;
    for (size_t f = 0; f < m.triPart.size(); ++f)
        if (underNamed(m, m.triPart[f], name)) out.push_back(int(f));
    return out;
}

Course courseOf(const ModelFile& f) {
    Course c;
    const e3d::Model& m = f.model;
    c.toWorld = f.gameFile ? COURSE_MODEL_SCALE : WORLD_PER_METRE;
    std::vector<std::pair<std::string, glm::vec3>> named;
    for (size_t i = 0; i < m.parts.size(); ++i)
        if (m.parts[i].name.compare(0, 10, "checkpoint") == 0) {
            const Box b = partBox(m, int(i));
            if (b.faces) named.push_back({m.parts[i].name, (b.lo + b.hi) * 0.5f * c.toWorld});
            else c.emptyCheckpoints.push_back(m.parts[i].name);
        }
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& n : named) c.checkpoints.push_back(n.second);
    c.roadFaces = facesUnder(m, "road");
    c.wallFaces = facesUnder(m, "wall");
    return c;
}

// The height of the road under (x, z), or NAN when no road face lies under it.
float roadHeight(const e3d::Model& m, const Course& c, float x, float z) {
    float best = NAN;
    for (int f : c.roadFaces) {
        const glm::vec3 a = m.pos[m.tri[size_t(f) * 3]] * c.toWorld, b = m.pos[m.tri[size_t(f) * 3 + 1]] * c.toWorld,
                        d = m.pos[m.tri[size_t(f) * 3 + 2]] * c.toWorld;
        const float det = (b.x - a.x) * (d.z - a.z) - (d.x - a.x) * (b.z - a.z);
        if (std::fabs(det) < 1e-6f) continue;
        const float u = ((x - a.x) * (d.z - a.z) - (d.x - a.x) * (z - a.z)) / det;
        const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / det;
        if (u < -1e-4f || v < -1e-4f || u + v > 1.0001f) continue;
        const float y = a.y + u * (b.y - a.y) + v * (d.y - a.y);
        if (std::isnan(best) || y > best) best = y;
    }
    return best;
}

// The computer cars' line: a smooth closed curve through the checkpoints, a point every AI_STEP.
std::vector<glm::vec3> aiLine(const Course& c) {
    std::vector<glm::vec3> out;
    const size_t n = c.checkpoints.size();
    for (size_t i = 0; i < n && out.size() < 101; ++i) {
        const glm::vec3 p0 = c.checkpoints[(i + n - 1) % n], p1 = c.checkpoints[i], p2 = c.checkpoints[(i + 1) % n],
                        p3 = c.checkpoints[(i + 2) % n];
        const int steps = std::max(1, int(glm::length(p2 - p1) / AI_STEP));
        for (int s = 0; s < steps && out.size() < 101; ++s) {
            const float t = float(s) / float(steps), t2 = t * t, t3 = t2 * t;
            out.push_back(0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                  (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3));
        }
    }
    return out;
}

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", double(v));
    return buf;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// The faces as a Metasequoia document in the game's axes and file units (world / scale).
std::string mqoText(const e3d::Model& m, const std::vector<int>& faces, float toFile) {
    std::string out = "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\nMaterial " + std::to_string(m.materials.size()) + " {\r\n";
    for (const e3d::Material& mat : m.materials)
        out += "\t\"" + mat.name + "\" col(" + num(mat.colour.r) + " " + num(mat.colour.g) + " " + num(mat.colour.b) + " " +
               num(mat.colour.a) + ")\r\n";
    out += "}\r\nObject \"surface\" {\r\n\tvisible 15\r\n\tlocking 0\r\n\tshading 0\r\n\tvertex " +
           std::to_string(faces.size() * 3) + " {\r\n";
    for (int f : faces)
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 p = m.pos[m.tri[size_t(f) * 3 + size_t(k)]] * toFile;
            out += "\t\t" + num(p.x) + " " + num(p.y) + " " + num(p.z) + "\r\n";
        }
    out += "\t}\r\n\tface " + std::to_string(faces.size()) + " {\r\n";
    for (size_t i = 0; i < faces.size(); ++i)
        out += "\t\t3 V(" + std::to_string(i * 3) + " " + std::to_string(i * 3 + 1) + " " + std::to_string(i * 3 + 2) + ") M(" +
               std::to_string(m.triMaterial[size_t(faces[i])]) + ")\r\n";
    return out + "\t}\r\n}\r\nEof\r\n";
}

}  // namespace

std::vector<std::string> courseProblems(const ModelFile& f) {
    std::vector<std::string> out;
    const Course c = courseOf(f);
    const e3d::Model& m = f.model;
    if (c.roadFaces.empty()) out.push_back("no road: name the drivable surfaces' objects road...");
    if (c.wallFaces.empty()) out.push_back("no walls: name the barriers' objects wall...");
    for (const std::string& e : c.emptyCheckpoints)
        out.push_back("\"" + e + "\" has no faces: make each checkpoint a small object (an empty leaves no place in the file)");
    if (c.checkpoints.size() < 4) {
        out.push_back("fewer than 4 checkpoints: place small objects named checkpoint.000, checkpoint.001, ... along the road in race order");
        return out;
    }
    if (c.checkpoints.size() > 101) out.push_back("more than 101 checkpoints");
    if (c.roadFaces.empty()) return out;
    char buf[240];
    // A closed road: the way from each checkpoint to the next, and from the last back to the
    // first, runs on road all along.
    const size_t n = c.checkpoints.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 a = c.checkpoints[i], b = c.checkpoints[(i + 1) % n];
        const int steps = std::max(1, int(glm::length(glm::vec2(b.x - a.x, b.z - a.z)) / 100.0f));
        for (int s = 0; s <= steps; ++s) {
            const glm::vec3 p = a + (b - a) * (float(s) / float(steps));
            if (std::isnan(roadHeight(m, c, p.x, p.z))) {
                std::snprintf(buf, sizeof buf, "the road is not closed: from checkpoint %zu to %zu it leaves the road at (%.0f %.0f) m",
                              i, (i + 1) % n, double(p.x / 100), double(p.z / 100));
                out.push_back(buf);
                break;
            }
        }
    }
    // The start: the race leaves the first checkpoint towards +Z, the start line across the road
    // there, and the grid of 12 cars behind it on road.
    const glm::vec3 s = c.checkpoints[0], ahead = c.checkpoints[1] - s;
    if (ahead.z <= 0 || std::fabs(ahead.x) > ahead.z * 0.6f)
        out.push_back("the race must leave the first checkpoint towards +Z (Blender's -Y), within 30 degrees");
    for (float side : {-1.0f, 1.0f})
        if (std::isnan(roadHeight(m, c, s.x + side * 1000.0f, s.z))) {
            out.push_back("the start line (through the first checkpoint, across +Z) does not cross 10 m of road either side");
            break;
        }
    for (int h = 0; h < 12; ++h) {
        const float x = s.x + (h % 2 == 0 ? GRID_LATERAL : -GRID_LATERAL), z = s.z - GRID_BEHIND + 200 + GRID_SPACING * float(h);
        if (std::isnan(roadHeight(m, c, x, z))) {
            std::snprintf(buf, sizeof buf, "grid place %d at (%.1f %.1f) m is off the road (the grid needs 22 m of width and 80 m behind the line)",
                          h + 1, double(x / 100), double(z / 100));
            out.push_back(buf);
            break;
        }
    }
    return out;
}

int courseCommand(const std::string& file, int n, const std::string& data) {
    ModelFile f;
    std::string error;
    if (!readModelFile(file, f, error)) {
        std::fprintf(stderr, "zk-model: %s\n", error.c_str());
        return 1;
    }
    const std::vector<std::string> problems = courseProblems(f);
    for (const std::string& p : problems) std::fprintf(stderr, "zk-model: %s: %s\n", file.c_str(), p.c_str());
    if (!problems.empty()) return 1;
    e3d::Model& m = f.model;
    const Course c = courseOf(f);
    const std::string dir = data + "/model/course/" + std::to_string(n);
    if (!makeFolders(dir)) {
        std::fprintf(stderr, "zk-model: %s: cannot make the folder\n", dir.c_str());
        return 1;
    }
    // Every surface material the game looks up exists (those the file lacks, without faces).
    for (const char* name : SURFACE_MATERIAL_NAMES)
        if (materialNamed(m, name) < 0) {
            e3d::Material plain;
            plain.name = name;
            m.materials.push_back(plain);
        }
    std::vector<std::string> uri(m.materials.size());
    for (const e3d::Material& mat : m.materials)
        if (mat.ownTexture)
            std::fprintf(stderr, "zk-model: %s: the picture of material \"%s\" is not carried over; it shows its colour\n",
                         file.c_str(), mat.name.c_str());
    const float toFile = c.toWorld / COURSE_MODEL_SCALE;
    // The checkpoints mark places; they are not drawn.
    for (e3d::Part& p : m.parts)
        if (p.name.compare(0, 10, "checkpoint") == 0) p.triCount = 0;
    if (!writeModelSig(dir + "/track.sig", m, toFile, uri, nullptr, error)) {
        std::fprintf(stderr, "zk-model: %s/track.sig: %s\n", dir.c_str(), error.c_str());
        return 1;
    }
    const glm::vec3 s = c.checkpoints[0];
    const float sy = roadHeight(m, c, s.x, s.z);
    std::string lset = std::to_string(c.checkpoints.size()) + "\n";
    std::string rset = lset;
    for (const glm::vec3& p : c.checkpoints) {
        lset += num(p.x / WORLD_SCALE) + "\n" + num(p.y / WORLD_SCALE) + "\n" + num(p.z / WORLD_SCALE) + "\n";
        rset += num(p.x / WORLD_SCALE) + "\n" + num(p.y / WORLD_SCALE) + "\n" + num(p.z / WORLD_SCALE) + "\n";
    }
    const std::vector<glm::vec3> line = aiLine(c);
    std::string ai = std::to_string(line.size()) + "\n";
    for (const glm::vec3& p : line) ai += num(p.x) + "\n" + num(p.y) + "\n" + num(p.z) + "\n0\n";
    // Start area: the corners low-x/low-z, high-x/low-z, high-x/high-z, low-x/high-z, then the
    // grid's origin, all in twentieths.
    const float x0 = s.x - START_HALF_WIDTH, x1 = s.x + START_HALF_WIDTH, z0 = s.z - START_HALF_DEPTH, z1 = s.z + START_HALF_DEPTH;
    std::string sset;
    for (glm::vec2 q : {glm::vec2(x0, z0), glm::vec2(x1, z0), glm::vec2(x1, z1), glm::vec2(x0, z1)})
        sset += num(q.x / WORLD_SCALE) + "\n" + num(sy / WORLD_SCALE) + "\n" + num(q.y / WORLD_SCALE) + "\n";
    sset += num(s.x / WORLD_SCALE) + "\n" + num(sy / WORLD_SCALE) + "\n" + num((s.z - GRID_BEHIND) / WORLD_SCALE) + "\n";
    // No pit lane: the pit area lies far outside the course, so no car stops.
    std::string pset;
    for (glm::vec2 q : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)})
        pset += num(1e6f + q.x) + "\n0\n" + num(1e6f + q.y) + "\n";
    // The map: the road seen from above, mirrored in X as the race map draws it.
    Box road;
    for (int fc : c.roadFaces)
        for (int k = 0; k < 3; ++k) road.add(m.pos[m.tri[size_t(fc) * 3 + size_t(k)]] * c.toWorld), road.faces = 1;
    const float extent = std::max({road.hi.x - road.lo.x, road.hi.z - road.lo.z, 1.0f});
    const float scale = 160.0f / extent;
    const int w = int((road.hi.x - road.lo.x) * scale) + 20, h = int((road.hi.z - road.lo.z) * scale) + 20;
    const float mix = scale * road.hi.x + 10, miy = -scale * road.lo.z + 10;
    std::vector<unsigned char> map(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float wx = (mix - float(x)) / scale, wz = (float(y) - miy) / scale;
            if (std::isnan(roadHeight(m, c, wx, wz))) continue;
            unsigned char* p = &map[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 230;
            p[3] = 220;
        }
    std::string mset = num(scale) + "\n" + num(mix) + "\n" + num(miy) + "\n" + num(20 + mix) + "\n" + num(580 - float(h) + miy) + "\n";
    mset += "255\n250\n240\n196\n214\n236\n0.60\n0.90\n1.20\n0\n";
    const std::pair<const char*, std::string> texts[] = {
        {"lset.tdf", lset}, {"sset.tdf", sset}, {"aiset.tdf", ai}, {"pit_aiset.tdf", ai},
        {"rset.tdf", rset}, {"mset.tdf", mset}, {"pset.tdf", pset},
        {"road.mqo", mqoText(m, c.roadFaces, 1.0f / COURSE_MODEL_SCALE * c.toWorld)},
        {"wall.mqo", mqoText(m, c.wallFaces, 1.0f / COURSE_MODEL_SCALE * c.toWorld)},
    };
    for (const auto& t : texts)
        if (!writeText(dir + "/" + t.first, t.second)) {
            std::fprintf(stderr, "zk-model: %s/%s: cannot be written\n", dir.c_str(), t.first);
            return 1;
        }
    if (!writePng(dir + "/map.png", w, h, map)) {
        std::fprintf(stderr, "zk-model: %s/map.png: cannot be written\n", dir.c_str());
        return 1;
    }
    std::ifstream sky(dir + "/sky.sig");
    std::printf("course %d: %s: track.sig (%zu triangles), road.mqo (%zu), wall.mqo (%zu), %zu checkpoints, %zu line points, map.png%s\n",
                n, dir.c_str(), m.tri.size() / 3, c.roadFaces.size(), c.wallFaces.size(), c.checkpoints.size(), line.size(),
                sky ? "; the course's sky.sig is kept" : "; NO sky.sig in the folder: copy one from another course");
    e3d::releaseModelTextures(m);
    return 0;
}
