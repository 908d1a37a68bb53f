// The clearance check of a course's scenery: nothing the builder puts beside the road may stand
// in the road corridor (between the barriers, plus a margin) below the chase camera's height, nor
// around the replay cameras' viewpoints. Faces are sampled densely, so a long face crossing the
// road is caught even when all its corners lie beside it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "course.h"

// Parts of the visible course that are the course itself, not scenery standing beside it.
bool isSceneryPart(const std::string& part) {
    static const char* const surfaces[] = {"road", "verge", "barrier", "tunnel", "marks", "terrain", "water"};
    for (const char* s : surfaces)
        if (part == s) return false;
    return true;
}

namespace {

struct Nearest {
    const CentreSample* sample = nullptr;
    float distance = 1e30f;
};

Nearest nearestSample(const CourseLayout& c, V3 p) {
    Nearest n;
    for (const CentreSample& cs : c.samples) {
        const float dx = cs.x - p.x, dz = cs.z - p.z, d = dx * dx + dz * dz;
        if (d < n.distance) n.distance = d, n.sample = &cs;
    }
    n.distance = std::sqrt(n.distance);
    return n;
}

// Why p stands in the way, or empty when it does not.
std::string intrusion(const CourseLayout& c, V3 p, float reach) {
    const Nearest n = nearestSample(c, p);
    if (!n.sample || n.distance > reach) return {};
    const CentreSample& cs = *n.sample;
    const V3 r = rightOf(headingDir(cs.heading));
    const float lateral = (p.x - cs.x) * r.x + (p.z - cs.z) * r.z;
    const float above = p.y - cs.y;
    char buf[256];
    if (lateral > leftWallAt(c, cs) - CORRIDOR_MARGIN && lateral < rightWallAt(c, cs) + CORRIDOR_MARGIN && above > -200 &&
        above < CHASE_CLEARANCE) {
        std::snprintf(buf, sizeof buf, "at (%.0f, %.0f, %.0f) it stands in the road corridor, %.0f units %s of the centre line %.0f units into the lap, %.0f above the road",
                      double(p.x), double(p.y), double(p.z), double(std::fabs(lateral)), lateral < 0 ? "left" : "right", double(cs.s),
                      double(above));
        return buf;
    }
    for (const LinePoint& cam : c.cameras)
        for (float h : {REPLAY_CAMERA_LOW, REPLAY_CAMERA_HIGH}) {
            const float dx = p.x - cam.x, dy = p.y - (cam.y + h), dz = p.z - cam.z;
            if (dx * dx + dy * dy + dz * dz < CAMERA_CLEARANCE * CAMERA_CLEARANCE) {
                std::snprintf(buf, sizeof buf, "at (%.0f, %.0f, %.0f) it stands in front of the replay camera at (%.0f, %.0f, %.0f)",
                              double(p.x), double(p.y), double(p.z), double(cam.x), double(cam.y + h), double(cam.z));
                return buf;
            }
        }
    return {};
}

}  // namespace

std::string sceneryClearance(const CourseLayout& c, const Model& track) {
    // Beyond this planar distance from every centre-line sample nothing can be in the way.
    float reach = 0;
    for (const CentreSample& cs : c.samples) reach = std::max(reach, std::max(-leftWallAt(c, cs), rightWallAt(c, cs)));
    reach += CORRIDOR_MARGIN + 1500;  // the replay cameras stand 1200 behind the barriers
    constexpr float STEP = 150;       // sample spacing over a face
    for (const Part& part : track.parts) {
        if (!isSceneryPart(part.name)) continue;
        for (const Prim& pr : part.prims)
            for (size_t t = 0; t + 2 < pr.idx.size(); t += 3) {
                const V3 a = pr.pos[pr.idx[t]], b = pr.pos[pr.idx[t + 1]], d = pr.pos[pr.idx[t + 2]];
                const V3 mid = (a + b + d) * (1.0f / 3);
                const float radius = std::max({length(a - mid), length(b - mid), length(d - mid)});
                if (nearestSample(c, mid).distance > reach + radius) continue;
                const int n = std::max(1, int(std::ceil(std::max({length(b - a), length(d - a), length(d - b)}) / STEP)));
                for (int i = 0; i <= n; ++i)
                    for (int j = 0; i + j <= n; ++j) {
                        const V3 p = a + (b - a) * (float(i) / float(n)) + (d - a) * (float(j) / float(n));
                        const std::string why = intrusion(c, p, reach);
                        if (!why.empty()) return "scenery part '" + part.name + "' " + why;
                    }
            }
    }
    return {};
}
