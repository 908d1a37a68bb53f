// The course stage: every course folder with its models, course files, map and sky, and the
// course pictures of the race lists.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <ctime>

#include "course.h"
#include "model_writers.h"
#include "paint2d.h"

namespace {

struct CourseOutput {
    std::vector<std::pair<std::string, std::string>> files;  // relative path, bytes
    bool ok = false;
    size_t triangles = 0;
    float length = 0;
};

P2 mapPixel(const CourseLayout& c, float x, float z) {
    return {c.mapImageOrigin[0] - c.mapScale * x, c.mapImageOrigin[1] + c.mapScale * z};
}

// The HUD map: the paved road as a light band with a dark edge, the start line in red. A car's
// dot is drawn at the same formula, so it always lies on the band.
Image mapPicture(const CourseLayout& c) {
    Image img(c.mapWidth, c.mapHeight);
    std::vector<P2> line;
    for (size_t i = 0; i + 1 < c.samples.size(); ++i) line.push_back(mapPixel(c, c.samples[i].x, c.samples[i].z));
    const float w = std::max(3.0f, 2 * c.desc->halfWidth * c.mapScale);
    strokePolyline2d(img, line, w + 4, rgb(10, 14, 30), 0.75f, true);
    strokePolyline2d(img, line, w, rgb(235, 240, 250), 0.95f, true);
    if (c.desc->pits) {
        std::vector<P2> pit;
        for (float s = -c.pitFrom + 4000; s <= c.pitTo - 4000; s += 500) {
            const V3 p = roadPoint(c, s, c.desc->halfWidth + c.pitApron * 0.5f);
            pit.push_back(mapPixel(c, p.x, p.z));
        }
        strokePolyline2d(img, pit, std::max(2.0f, w * 0.6f), rgb(150, 200, 255), 0.9f);
    }
    const V3 a = roadPoint(c, 0, -c.desc->halfWidth * 1.6f), b = roadPoint(c, 0, c.desc->halfWidth * 1.6f);
    strokePolyline2d(img, {mapPixel(c, a.x, a.z), mapPixel(c, b.x, b.z)}, 2.5f, rgb(240, 40, 40), 1);
    return img;
}

CourseOutput buildCourse(const CourseDesc& d) {
    CourseOutput out;
    CourseLayout c;
    if (!layoutCourse(d, c)) return out;
    out.length = c.length;
    const std::string dir = "model/course/" + std::to_string(d.number) + "/";
    std::vector<NamedImage> textures;
    const Model track = courseTrackModel(c, textures);
    const std::string blocked = sceneryClearance(c, track);
    if (!blocked.empty()) {
        std::fprintf(stderr, "databuild: course %d: %s\n", d.number, blocked.c_str());
        return out;
    }
    // No two faces in one place: the scenery among itself, and the road, verges, barriers and
    // tunnels among themselves. (Where a piece stands on the ground its foot may lie in the
    // ground's plane, unseen.)
    for (const bool scenery : {true, false}) {
        Model some;
        some.materials = track.materials;
        for (const Part& p : track.parts)
            if (p.name != "terrain" && p.name != "water" && isSceneryPart(p.name) == scenery) some.parts.push_back(p);
        std::string where;
        if (const int twice = coplanarOverlaps(some, {}, where)) {
            std::fprintf(stderr, "databuild: course %d: %d pairs of faces lie in one plane over each other, the first %s\n", d.number,
                         twice, where.c_str());
            return out;
        }
    }
    out.triangles = track.triangleCount();
    out.files.push_back({dir + "track.sig", glbBytes(track, COURSE_LOAD_SCALE)});
    out.files.push_back({dir + "road.mqo", mqoBytes(courseRoadModel(c), COURSE_LOAD_SCALE)});
    out.files.push_back({dir + "wall.mqo", mqoBytes(courseWallModel(c), COURSE_LOAD_SCALE)});
    out.files.push_back({dir + "sky.sig", glbBytes(courseSkyModel(c, textures), SKY_LOAD_SCALE)});
    out.files.push_back({dir + "lset.tdf", lsetText(c)});
    out.files.push_back({dir + "sset.tdf", ssetText(c)});
    out.files.push_back({dir + "aiset.tdf", aisetText(c.aiLine)});
    out.files.push_back({dir + "pit_aiset.tdf", aisetText(c.pitLine)});
    out.files.push_back({dir + "rset.tdf", rsetText(c)});
    out.files.push_back({dir + "mset.tdf", msetText(c)});
    out.files.push_back({dir + "pset.tdf", psetText(c)});
    for (NamedImage& t : textures) out.files.push_back({dir + t.name, encodePng(t.image)});
    out.files.push_back({dir + "map.png", encodePng(mapPicture(c))});
    for (auto& p : coursePictures(c)) out.files.push_back({p.first, encodePng(p.second)});
    out.ok = true;
    return out;
}

}  // namespace

void buildCourses(BuildContext& ctx) {
    timespec t0{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const auto& descs = courseDescs();
    std::vector<CourseOutput> outs(descs.size());
    // Courses are independent: build them on a few threads, write them in order.
    {
        const unsigned hw = std::thread::hardware_concurrency();
        const size_t nThreads = std::min<size_t>(descs.size(), std::max(1u, std::min(hw, 6u)));
        std::vector<std::thread> pool;
        std::atomic<size_t> next{0};
        for (size_t t = 0; t < nThreads; ++t)
            pool.emplace_back([&] {
                for (size_t i = next++; i < descs.size(); i = next++) outs[i] = buildCourse(descs[i]);
            });
        for (std::thread& t : pool) t.join();
    }
    for (size_t i = 0; i < descs.size(); ++i) {
        CourseOutput& o = outs[i];
        if (!o.ok) {
            std::fprintf(stderr, "databuild: course %d could not be built\n", descs[i].number);
            std::exit(1);
        }
        for (auto& f : o.files) writeDataFile(ctx, f.first, f.second);
        char buf[128];
        std::snprintf(buf, sizeof buf, "course %d: %.0f units (%.2f km), %zu triangles", descs[i].number, double(o.length),
                      double(o.length / UNITS_PER_METRE / 1000), o.triangles);
        progress("courses", buf);
    }
    timespec t1{};
    clock_gettime(CLOCK_MONOTONIC, &t1);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%zu courses in %.2f s", descs.size(), double(t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9);
    progress("courses", buf);
}
