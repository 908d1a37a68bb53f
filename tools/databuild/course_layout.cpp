// From a course description to its centre line, lines, areas and map placement.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "course.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float DEG = PI / 180.0f;

// Pit apron along the start straight: full width between PIT_BEFORE before the line and
// PIT_AFTER after it, ramping in and out over PIT_RAMP.
constexpr float PIT_APRON = 3600.0f;
constexpr float PIT_BEFORE = 16000.0f;
constexpr float PIT_AFTER = 9000.0f;
constexpr float PIT_RAMP = 6000.0f;
// Pit box on the apron, before the line.
constexpr float PIT_BOX_FROM = -5400.0f, PIT_BOX_TO = -1600.0f;
// Start area across the line: cars are caught in it for a few frames even at top speed.
constexpr float START_AREA_DEPTH = 900.0f;
// First line point, ahead of the grid's leader by more than the reach so that every car on the
// grid aims at it.
constexpr float AI_FIRST = 4600.0f;
constexpr float CHECK_FIRST = 6500.0f;
constexpr float CHECK_SPACING = 6000.0f;
// Escape run-off: a car that slides wide in a tight bend (radius below ESCAPE_RADIUS) finds up to
// ESCAPE_EXTRA more room on the outside, from a little before the bend to well after it.
constexpr float ESCAPE_STEP = 250.0f;
constexpr float ESCAPE_RADIUS = 10000.0f;
constexpr float ESCAPE_EXTRA = 1400.0f;

struct Pose {
    float x = 0, z = 0, heading = 0;
};

Pose advance(Pose p, const Seg& s, float t) {  // t in [0, 1] of the segment
    if (s.angle == 0) {
        const V3 d = headingDir(p.heading);
        return {p.x + d.x * s.length * t, p.z + d.z * s.length * t, p.heading};
    }
    const float sg = s.angle > 0 ? 1.0f : -1.0f;
    const V3 r0 = rightOf(headingDir(p.heading));
    const float cx = p.x + sg * s.radius * r0.x, cz = p.z + sg * s.radius * r0.z;
    const float h = p.heading + s.angle * t;
    const V3 r1 = rightOf(headingDir(h));
    return {cx - sg * s.radius * r1.x, cz - sg * s.radius * r1.z, h};
}

float segLength(const Seg& s) { return s.angle == 0 ? s.length : std::fabs(s.angle) * DEG * s.radius; }

Pose endPose(const std::vector<Seg>& segs) {
    Pose p;
    for (const Seg& s : segs) p = advance(p, s, 1.0f);
    return p;
}

float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float wrapS(float s, float len) {
    s = std::fmod(s, len);
    return s < 0 ? s + len : s;
}

// Extra paved width on the right at s (0 where the course has no pits).
float apronAt(const CourseLayout& c, float s) {
    if (c.pitApron <= 0) return 0;
    s = wrapS(s, c.length);
    const float d = s < c.length / 2 ? s : s - c.length;  // signed distance from the line
    float t = 1;
    if (d > c.pitTo - PIT_RAMP) t = 1 - smooth01((d - (c.pitTo - PIT_RAMP)) / PIT_RAMP);
    if (d < -c.pitFrom + PIT_RAMP) t = smooth01((d + c.pitFrom) / PIT_RAMP);
    if (d > c.pitTo || d < -c.pitFrom) t = 0;
    return c.pitApron * t;
}

float heightAt(const CourseDesc& d, float fraction) {
    if (d.heights.empty()) return 0;
    std::vector<HeightKey> k = d.heights;
    std::sort(k.begin(), k.end(), [](const HeightKey& a, const HeightKey& b) { return a.at < b.at; });
    fraction -= std::floor(fraction);
    // Between the last key and the first one of the next lap.
    const HeightKey* a = &k.back();
    const HeightKey* b = &k.front();
    float a0 = a->at - 1, b0 = b->at;
    for (size_t i = 0; i + 1 < k.size(); ++i)
        if (fraction >= k[i].at && fraction < k[i + 1].at) {
            a = &k[i], b = &k[i + 1], a0 = a->at, b0 = b->at;
            break;
        }
    if (fraction >= k.back().at) a0 = k.back().at, b0 = k.front().at + 1;
    const float t = b0 > a0 ? (fraction - a0) / (b0 - a0) : 0;
    return a->y + (b->y - a->y) * smooth01(t);
}

// Mean signed curvature of the centre line over [s - half, s + half].
float meanCurvature(const CourseLayout& c, float s, float half) {
    float sum = 0;
    const int n = 9;
    for (int i = 0; i < n; ++i) sum += sampleAt(c, s - half + 2 * half * float(i) / float(n - 1)).curvature;
    return sum / float(n);
}

bool fail(const CourseDesc& d, const char* why) {
    std::fprintf(stderr, "databuild: course %d: %s\n", d.number, why);
    return false;
}

}  // namespace

const char* surfaceAt(const CourseDesc& d, float fraction) {
    fraction -= std::floor(fraction);
    const char* m = d.road;
    for (const Stretch& st : d.stretches)
        if (fraction >= st.from && fraction < st.to) m = st.material;
    return m;
}

float leftWallAt(const CourseLayout&, const CentreSample& cs) { return -(cs.left + cs.vergeLeft); }
float rightWallAt(const CourseLayout&, const CentreSample& cs) { return cs.right + cs.vergeRight; }

CentreSample sampleAt(const CourseLayout& c, float s) {
    s = wrapS(s, c.length);
    CentreSample out;
    out.s = s;
    Pose p;
    float at = 0;
    for (const Seg& sg : c.segs) {
        const float len = segLength(sg);
        if (s <= at + len || &sg == &c.segs.back()) {
            const float t = len > 0 ? std::clamp((s - at) / len, 0.0f, 1.0f) : 0;
            const Pose q = advance(p, sg, t);
            out.x = q.x, out.z = q.z, out.heading = q.heading;
            out.curvature = sg.angle == 0 ? 0 : (sg.angle > 0 ? 1 : -1) / sg.radius;
            break;
        }
        p = advance(p, sg, 1.0f);
        at += len;
    }
    out.y = heightAt(*c.desc, s / c.length);
    out.left = c.desc->halfWidth;
    out.right = c.desc->halfWidth + apronAt(c, s);
    out.vergeLeft = out.vergeRight = c.desc->verge;
    if (!c.escapeLeft.empty()) {
        const float f = s / ESCAPE_STEP;
        const size_t i = size_t(f) % c.escapeLeft.size(), j = (i + 1) % c.escapeLeft.size();
        const float t = f - std::floor(f);
        out.vergeLeft += c.escapeLeft[i] + (c.escapeLeft[j] - c.escapeLeft[i]) * t;
        out.vergeRight += c.escapeRight[i] + (c.escapeRight[j] - c.escapeRight[i]) * t;
    }
    return out;
}

V3 roadPoint(const CourseLayout& c, float s, float lateral) {
    const CentreSample cs = sampleAt(c, s);
    const V3 r = rightOf(headingDir(cs.heading));
    return {cs.x + r.x * lateral, cs.y, cs.z + r.z * lateral};
}

// Straights and arcs of a corner outline; the two longest straights that are not parallel are
// marked free, so the closing step only takes up rounding.
bool segsFromCorners(const CourseDesc& d, std::vector<Seg>& out) {
    const auto& P = d.corners;
    const size_t n = P.size();
    if (n < 3 || P.front().x != 0 || P.back().x != 0 || P.front().z <= 0 || P.back().z >= 0) return fail(d, "outline must start and end on the z axis");
    std::vector<float> turn(n), tangent(n), headingIn(n);
    for (size_t i = 0; i < n; ++i) {
        const Corner& a = P[(i + n - 1) % n];
        const Corner& b = P[i];
        const Corner& e = P[(i + 1) % n];
        const float hin = std::atan2(b.x - a.x, b.z - a.z) / DEG, hout = std::atan2(e.x - b.x, e.z - b.z) / DEG;
        float t = std::fmod(hout - hin + 540.0f, 360.0f) - 180.0f;
        turn[i] = t;
        headingIn[i] = hin;
        tangent[i] = b.radius * std::tan(std::fabs(t) * DEG / 2);
    }
    out.clear();
    out.push_back(straight(P.front().z - tangent.front()));
    for (size_t i = 0; i < n; ++i) {
        out.push_back(turn[i] > 0 ? right(turn[i], P[i].radius) : left(-turn[i], P[i].radius));
        const float len = i + 1 < n ? std::hypot(P[i + 1].x - P[i].x, P[i + 1].z - P[i].z) - tangent[i] - tangent[i + 1]
                                    : -P.back().z - tangent.back();
        if (len < 500) {
            std::fprintf(stderr, "databuild: course %d: corners %zu and %zu leave no straight between them\n", d.number, i, i + 1);
            return false;
        }
        out.push_back(straight(len));
    }
    // Free straights: the longest one, and the longest of those at least 30 degrees off it.
    std::vector<float> heading(out.size(), 0);
    float h = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        heading[i] = h;
        h += out[i].angle;
    }
    int a = -1, b = -1;
    for (size_t i = 1; i + 1 < out.size(); ++i)
        if (out[i].angle == 0 && (a < 0 || out[i].length > out[size_t(a)].length)) a = int(i);
    for (size_t i = 1; i + 1 < out.size(); ++i) {
        if (out[i].angle != 0 || int(i) == a) continue;
        const float diff = std::fabs(std::sin((heading[i] - heading[size_t(a)]) * DEG));
        if (diff > 0.5f && (b < 0 || out[i].length > out[size_t(b)].length)) b = int(i);
    }
    if (a < 0 || b < 0) return fail(d, "no two crossing straights to close the loop with");
    out[size_t(a)].free = out[size_t(b)].free = true;
    return true;
}

bool layoutCourse(const CourseDesc& d, CourseLayout& c) {
    c = CourseLayout{};
    c.desc = &d;
    c.segs = d.segs;
    if (!d.corners.empty() && !segsFromCorners(d, c.segs)) return false;

    // Close the loop: the turns must add up to one full turn, and two free straights take up
    // whatever the rest leaves open.
    float turn = 0;
    int freeIdx[2] = {-1, -1}, freeCount = 0;
    for (size_t i = 0; i < c.segs.size(); ++i) {
        turn += c.segs[i].angle;
        if (c.segs[i].free && freeCount < 2) freeIdx[freeCount++] = int(i);
    }
    if (std::fabs(std::fabs(turn) - 360.0f) > 0.01f) {
        std::fprintf(stderr, "databuild: course %d turns %.2f degrees\n", d.number, double(turn));
        return false;
    }
    if (freeCount != 2) return fail(d, "needs exactly two free straights");
    {
        const Pose e = endPose(c.segs);
        Pose pa;
        for (int i = 0; i < freeIdx[0]; ++i) pa = advance(pa, c.segs[size_t(i)], 1.0f);
        Pose pb;
        for (int i = 0; i < freeIdx[1]; ++i) pb = advance(pb, c.segs[size_t(i)], 1.0f);
        const V3 da = headingDir(pa.heading), db = headingDir(pb.heading);
        const float det = da.x * db.z - da.z * db.x;
        if (std::fabs(det) < 0.2f) return fail(d, "free straights are nearly parallel");
        const float ex = -e.x, ez = -e.z;
        const float ka = (ex * db.z - ez * db.x) / det, kb = (da.x * ez - da.z * ex) / det;
        c.segs[size_t(freeIdx[0])].length += ka;
        c.segs[size_t(freeIdx[1])].length += kb;
        if (c.segs[size_t(freeIdx[0])].length < 500 || c.segs[size_t(freeIdx[1])].length < 500)
            return fail(d, "closing the loop needs a negative straight");
    }
    c.length = 0;
    for (const Seg& s : c.segs) c.length += segLength(s);
    if (c.segs.front().angle != 0 || c.segs.back().angle != 0) return fail(d, "must start and end on a straight");
    if (d.pits) {
        if (c.segs.back().length < PIT_BEFORE + 500 || c.segs.front().length < PIT_AFTER + 500)
            return fail(d, "start straight too short for the pit lane");
        c.pitApron = PIT_APRON;
        c.pitFrom = PIT_BEFORE;
        c.pitTo = PIT_AFTER;
    } else if (c.segs.back().length < -GRID_SPACING * GRID_SLOTS + 1500) {
        return fail(d, "start straight too short for the grid");
    }

    // Escape run-off outside tight bends (none along the start straight).
    {
        const size_t bins = size_t(std::ceil(c.length / ESCAPE_STEP));
        std::vector<float> curv(bins);
        for (size_t i = 0; i < bins; ++i) curv[i] = sampleAt(c, float(i) * ESCAPE_STEP).curvature;
        std::vector<float> rawL(bins, 0), rawR(bins, 0);
        const int back = int(5000 / ESCAPE_STEP), ahead = int(2000 / ESCAPE_STEP);
        for (size_t i = 0; i < bins; ++i)
            for (int k = -ahead; k <= back; ++k) {
                const float k0 = curv[(i + 2 * bins - size_t(k + int(bins)) + bins) % bins];  // k units behind i
                const float r = k0 != 0 ? 1 / std::fabs(k0) : 1e9f;
                const float e = ESCAPE_EXTRA * std::clamp((ESCAPE_RADIUS - r) / 3000.0f, 0.0f, 1.0f);
                if (k0 > 0) rawL[i] = std::max(rawL[i], e);  // a right bend throws cars to the left
                if (k0 < 0) rawR[i] = std::max(rawR[i], e);
            }
        const int w = int(2000 / ESCAPE_STEP);
        c.escapeLeft.assign(bins, 0);
        c.escapeRight.assign(bins, 0);
        for (size_t i = 0; i < bins; ++i) {
            float l = 0, r = 0;
            for (int k = -w; k <= w; ++k) {
                const size_t j = (i + bins + size_t(k + int(bins))) % bins;
                l += rawL[j], r += rawR[j];
            }
            c.escapeLeft[i] = l / float(2 * w + 1);
            c.escapeRight[i] = r / float(2 * w + 1);
        }
    }

    // Samples: straights every 2000 at most, arcs every 3 degrees, plus every place where the
    // surface, the roof or the width changes.
    std::vector<float> at;
    {
        float s0 = 0;
        for (const Seg& sg : c.segs) {
            const float len = segLength(sg);
            const int n = sg.angle == 0 ? std::max(1, int(std::ceil(len / 2000.0f)))
                                        : std::max(2, int(std::ceil(std::fabs(sg.angle) / 3.0f)));
            for (int i = 0; i < n; ++i) at.push_back(s0 + len * float(i) / float(n));
            s0 += len;
        }
        for (const Stretch& st : d.stretches) at.push_back(st.from * c.length), at.push_back(st.to * c.length);
        for (const Tunnel& t : d.tunnels) at.push_back(t.from * c.length), at.push_back(t.to * c.length);
        if (d.pits) {
            for (float k = 0; k <= 6; ++k) {
                at.push_back(c.length - c.pitFrom + PIT_RAMP * k / 6);
                at.push_back(c.pitTo - PIT_RAMP + PIT_RAMP * k / 6);
            }
        }
        for (float k = -8000; k <= 4000; k += 1000) at.push_back(wrapS(k, c.length));  // grid and line
        for (const HeightKey& k : d.heights) at.push_back(k.at * c.length);
        for (float& s : at) s = wrapS(s, c.length);
        std::sort(at.begin(), at.end());
        std::vector<float> kept;
        for (float s : at)
            if (kept.empty() || s - kept.back() > 150) kept.push_back(s);
        // Long gentle height changes need more than the straights' samples.
        std::vector<float> dense;
        for (size_t i = 0; i < kept.size(); ++i) {
            const float a = kept[i], b = i + 1 < kept.size() ? kept[i + 1] : c.length;
            dense.push_back(a);
            const int n = int((b - a) / 2000.0f);
            for (int k = 1; k <= n; ++k) dense.push_back(a + (b - a) * float(k) / float(n + 1));
        }
        for (float s : dense) c.samples.push_back(sampleAt(c, s));
        CentreSample last = c.samples.front();
        last.s = c.length;
        c.samples.push_back(last);
    }
    for (const CentreSample& cs : c.samples)
        if (cs.y < 0) return fail(d, "road below height 0");

    // The road must not meet itself: parts of the lap that are far apart along the road keep
    // their barriers and run-off clear of each other.
    {
        const size_t n = c.samples.size() - 1;
        for (size_t i = 0; i < n; ++i) {
            const CentreSample& a = c.samples[i];
            const float ea = std::max(-leftWallAt(c, a), rightWallAt(c, a)) + RUNOFF_BEYOND_WALL;
            for (size_t j = i + 1; j < n; ++j) {
                const CentreSample& b = c.samples[j];
                const float eb = std::max(-leftWallAt(c, b), rightWallAt(c, b)) + RUNOFF_BEYOND_WALL;
                float ds = b.s - a.s;
                ds = std::min(ds, c.length - ds);
                if (ds < 1.7f * (ea + eb) + 1000) continue;
                const float dx = a.x - b.x, dz = a.z - b.z;
                if (dx * dx + dz * dz < (ea + eb + 300) * (ea + eb + 300)) {
                    std::fprintf(stderr, "databuild: course %d: road meets itself at s=%.0f and s=%.0f\n", d.number,
                                 double(a.s), double(b.s));
                    return false;
                }
            }
        }
    }

    // Checkpoints, evenly along the centre line from past the start line to before it.
    {
        const float span = c.length - 2 * CHECK_FIRST;
        const int n = std::min(MAX_LINE_POINTS, int(std::ceil(span / CHECK_SPACING)) + 1);
        for (int i = 0; i < n; ++i) {
            const float s = CHECK_FIRST + span * float(i) / float(n - 1);
            const V3 p = roadPoint(c, s, 0);
            c.checkpoints.push_back({p.x, p.y, p.z, 0});
        }
    }

    // Computer drivers' line: closer points where the road bends, spread so that the lap holds
    // at most 101 of them; each point sits outward of the centre by about what aiming at a point
    // that far ahead cuts off the bend.
    std::vector<float> aiS;
    {
        auto spacing = [&](float s) {
            const float k = std::fabs(meanCurvature(c, s, 1500));
            if (k <= 0) return 4400.0f;
            return std::clamp(0.3f / k, 2400.0f, 4400.0f);
        };
        // Warped length: the integral of 1 / spacing along the lap.
        const int steps = int(c.length / 250.0f);
        std::vector<float> cum(size_t(steps) + 1, 0);
        for (int i = 0; i < steps; ++i) {
            const float s = AI_FIRST + c.length * (float(i) + 0.5f) / float(steps);
            cum[size_t(i) + 1] = cum[size_t(i)] + (c.length / float(steps)) / spacing(s);
        }
        const int n = std::min(MAX_LINE_POINTS, int(std::ceil(cum.back())));
        if (n < 12) return fail(d, "course too short for its line");
        size_t j = 0;
        for (int k = 0; k < n; ++k) {
            const float target = cum.back() * float(k) / float(n);
            while (j + 1 < cum.size() && cum[j + 1] < target) ++j;
            const float f = cum[j + 1] > cum[j] ? (target - cum[j]) / (cum[j + 1] - cum[j]) : 0;
            aiS.push_back(AI_FIRST + c.length * (float(j) + f) / float(steps));
        }
    }
    for (float s : aiS) {
        const float k = meanCurvature(c, s, 2500);
        const float cut = std::min(600.0f, 4500.0f * 4500.0f * std::fabs(k) / 8.0f);
        const float lateral = k > 0 ? -cut : (k < 0 ? cut : 0);
        const V3 p = roadPoint(c, s, lateral);
        c.aiLine.push_back({p.x, p.y, p.z, 4});
    }
    // Cues. A point's cue acts while the car drives towards it (from about the reach before the
    // previous point to the reach before this one). The speed a bend allows is what full steering
    // lock of the plainest steering holds there (0.6 degrees of heading per frame).
    {
        const size_t n = aiS.size();
        auto allowedKmh = [&](float s0, float s1) {
            float kmax = 0;
            for (float s = s0; s <= s1; s += 250) kmax = std::max(kmax, std::fabs(sampleAt(c, s).curvature));
            if (kmax <= 0) return 1000.0f;
            return (0.6f * DEG / kmax) / 2.2f * 3.6f;
        };
        for (size_t i = 0; i < n; ++i) {
            const float prev = i == 0 ? aiS[n - 1] - c.length : aiS[i - 1];
            const float w0 = prev - AI_REACH, w1 = aiS[i] - AI_REACH;
            const float here = allowedKmh(w0, w1);
            const float ahead = allowedKmh(w1, w1 + 6000);
            int cue = 4;
            if (here < 200) cue = 3;             // a bend: part throttle
            if (here < 120) cue = 2;             // a hairpin: little throttle
            if (ahead < here - 30) {
                if (ahead < 150) cue = 0;        // brake hard from high speed before it
                if (ahead < 130) cue = 1;        // brake at any speed before a hairpin
            }
            c.aiLine[i].cue = cue;
        }
    }
    // Pit line: the same points, moved onto the apron along the start straight.
    c.pitLine = c.aiLine;
    if (d.pits) {
        const float laneLateral = d.halfWidth + PIT_APRON * 0.5f;
        for (size_t i = 0; i < aiS.size(); ++i) {
            const float s = aiS[i];
            const float t = apronAt(c, s) / PIT_APRON;
            if (t <= 0) continue;
            const CentreSample cs = sampleAt(c, s);
            const V3 r = rightOf(headingDir(cs.heading));
            const float base = (c.aiLine[i].x - cs.x) * r.x + (c.aiLine[i].z - cs.z) * r.z;
            const V3 p = roadPoint(c, s, base + (laneLateral - base) * t);
            c.pitLine[i] = {p.x, p.y, p.z, 3};
        }
        // The decision point and the point where a car rejoins must lie outside the pit lane.
        const float sDecide = aiS[AI_PIT_DECISION_POINT], sLeave = aiS[AI_PIT_LEAVE_POINT];
        if (sLeave < c.pitTo + 1000 || sDecide > c.length - c.pitFrom - 1000)
            return fail(d, "pit lane does not fit between the pit line's decision and leaving points");
    }

    // Replay cameras beside the course, on the outside of bends, behind the barriers.
    {
        const int n = std::min(MAX_LINE_POINTS, std::max(16, int(c.length / 5500.0f)));
        for (int i = 0; i < n; ++i) {
            const float s = c.length * (float(i) + 0.5f) / float(n);
            const CentreSample cs = sampleAt(c, s);
            const float k = meanCurvature(c, s, 3000);
            const bool outsideLeft = k > 0 || (k == 0 && (i % 2) == 0);
            const float lateral = outsideLeft ? leftWallAt(c, cs) - 1200 : rightWallAt(c, cs) + 1200;
            const V3 p = roadPoint(c, s, lateral);
            c.cameras.push_back({p.x, p.y, p.z, 0});
        }
    }

    // Start area across the line (the whole width between the barriers, pit lane included),
    // grid origin behind the line, pit area on the apron before the line.
    {
        const CentreSample cs = sampleAt(c, 0);
        const float x0 = leftWallAt(c, cs), x1 = rightWallAt(c, cs);
        const float y = cs.y;
        c.startArea = Quad2{{x0, x1, x1, x0}, {y, y, y, y}, {0, 0, START_AREA_DEPTH, START_AREA_DEPTH}};
        c.gridOrigin = {0, y, -600};
        if (d.pits) {
            const float px0 = d.halfWidth + 700, px1 = d.halfWidth + PIT_APRON - 500;
            c.pitArea = Quad2{{px0, px1, px1, px0}, {y, y, y, y}, {PIT_BOX_FROM, PIT_BOX_FROM, PIT_BOX_TO, PIT_BOX_TO}};
        } else {
            // A box with its corners out of order never reports a car inside.
            c.pitArea = Quad2{{1, 0, 0, 1}, {0, 0, 0, 0}, {1, 1, 0, 0}};
        }
    }

    // Map placement: the whole course fits a picture of at most 200 x 200 pixels whose top-left
    // corner sits at (20, 390) on the screen; screen x = origin x - scale * X (mirrored),
    // screen y = origin y + scale * Z.
    {
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (const CentreSample& cs : c.samples) {
            const float e = std::max(cs.left, cs.right);
            minX = std::min(minX, cs.x - e), maxX = std::max(maxX, cs.x + e);
            minZ = std::min(minZ, cs.z - e), maxZ = std::max(maxZ, cs.z + e);
        }
        const float margin = 8, box = 200 - 2 * margin;
        float scale = std::min(box / (maxX - minX), box / (maxZ - minZ));
        scale = std::floor(scale * 1e6f) / 1e6f;  // mset holds at most 8 characters a line
        c.mapScale = scale;
        c.mapImageOrigin[0] = std::ceil(margin + scale * maxX);
        c.mapImageOrigin[1] = std::ceil(margin - scale * minZ);
        c.mapWidth = int(std::ceil(c.mapImageOrigin[0] - scale * minX + margin));
        c.mapHeight = int(std::ceil(c.mapImageOrigin[1] + scale * maxZ + margin));
        c.mapScreenOrigin[0] = 20 + c.mapImageOrigin[0];
        c.mapScreenOrigin[1] = 390 + c.mapImageOrigin[1];
    }
    return true;
}
