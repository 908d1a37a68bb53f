// The seven course files: one decimal number per line.
#include <cstdio>
#include <string>

#include "course.h"

namespace {

// Turns a finished CourseLayout into the text of each course file and returns it as a string,
// writing nothing to disk. Every number goes through line, and no labels are written, so the order
// of the calls is the format. World positions are divided by WORLD_SCALE except in aisetText,
// which keeps them as they are. layoutCourse must have filled the layout first.
void line(std::string& out, const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    out += buf;
    out += "\n";
}
void count(std::string& out, size_t n) { line(out, "%.0f", double(n)); }
// Values the game multiplies by WORLD_SCALE on reading.
void scaled(std::string& out, float v) { line(out, "%.3f", double(v / WORLD_SCALE)); }
void scaledPoint(std::string& out, float x, float y, float z) { scaled(out, x), scaled(out, y), scaled(out, z); }
// A point list (checkpoints, replay cameras): the count, then x, y, z of each point.
std::string scaledPointList(const std::vector<LinePoint>& pts) {
    std::string out;
    count(out, pts.size());
    for (const LinePoint& p : pts) scaledPoint(out, p.x, p.y, p.z);
    return out;
}
// An area's four corners in order.
void scaledQuad(std::string& out, const Quad2& q) {
    for (int k = 0; k < 4; ++k) scaledPoint(out, q.x[k], q.y[k], q.z[k]);
}

}  // namespace

std::string lsetText(const CourseLayout& c) { return scaledPointList(c.checkpoints); }

std::string ssetText(const CourseLayout& c) {
    std::string out;
    scaledQuad(out, c.startArea);
    scaledPoint(out, c.gridOrigin.x, c.gridOrigin.y, c.gridOrigin.z);
    return out;
}

// Takes a bare list so that it suits both aiLine and pitLine.
std::string aisetText(const std::vector<LinePoint>& pts) {
    std::string out;
    count(out, pts.size());
    for (const LinePoint& p : pts) {
        line(out, "%.2f", double(p.x));
        line(out, "%.2f", double(p.y));
        line(out, "%.2f", double(p.z));
        // The cue, 0 to 4 from layoutCourse, makes four lines per point instead of three.
        line(out, "%.0f", double(p.cue));
    }
    return out;
}

std::string rsetText(const CourseLayout& c) { return scaledPointList(c.cameras); }

std::string msetText(const CourseLayout& c) {
    const CourseDesc& d = *c.desc;
    std::string out;
    // Six decimals match layoutCourse's rounding down to millionths, so a scale such as 0.000987
    // fits in eight characters without further rounding.
    line(out, "%.6f", double(c.mapScale));
    line(out, "%.0f", double(c.mapImageOrigin[0]));
    line(out, "%.0f", double(c.mapImageOrigin[1]));
    line(out, "%.0f", double(c.mapScreenOrigin[0]));
    line(out, "%.0f", double(c.mapScreenOrigin[1]));
    for (int k = 0; k < 3; ++k) line(out, "%.0f", double(d.light[k]));
    for (int k = 0; k < 3; ++k) line(out, "%.0f", double(d.fog[k]));
    for (int k = 0; k < 3; ++k) line(out, "%.2f", double(d.hdr[k]));
    line(out, "%.0f", double(d.hdrOn));
    return out;
}

std::string psetText(const CourseLayout& c) {
    std::string out;
    // A course without pits still gets twelve lines, from a box whose corner order keeps any car
    // from counting as inside.
    scaledQuad(out, c.pitArea);
    return out;
}
