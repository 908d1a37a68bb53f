// Course data files: one decimal number per line.
//
// Counts are read with the integer conversion, everything else with the floating one; a line
// without a number reads as 0. A line longer than its format allows is read up to that length
// and the rest of it skipped, so one overlong line never shifts the values after it.
// Missing lines at the end of a file: in the fixed-length files (sset, pset, mset) they read as 0;
// in the point lists the table keeps only the points the file holds completely, so a short file
// never adds phantom points at the origin.
#include "race_org/course_files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/platform.h"

namespace {

// Longest accepted line of each format, newline not counted.
constexpr int LIST_LINE = 19;     // lset, aiset, pit_aiset
constexpr int CAMERA_LINE = 100;  // rset
constexpr int AREA_LINE = 15;     // sset, pset
constexpr int DISPLAY_LINE = 8;   // mset

struct LineReader {
    FILE* file;
    int limit;

    // Next line into buf (at most limit bytes); false at the end of the file.
    bool next(char* buf) {
        int n = 0;
        int c;
        bool any = false;
        while ((c = std::fgetc(file)) != EOF) {
            any = true;
            if (c == '\n') break;
            if (n < limit) buf[n++] = char(c);
        }
        if (n > 0 && buf[n - 1] == '\r') --n;
        buf[n] = 0;
        return any;
    }
    // The next line as a float; 0 when the file has ended or the line holds no usable number. A
    // value that is infinite or not a number as a float ("nan", "inf", "1e39") is no usable
    // number: the race would turn it into an int (a cue, a distance), which it cannot hold.
    bool readFloat(float* out) {
        char buf[CAMERA_LINE + 1];
        if (!next(buf)) {
            *out = 0.0f;
            return false;
        }
        const float v = float(std::strtod(buf, nullptr));
        *out = std::isfinite(v) ? v : 0.0f;
        return true;
    }
    bool readCount(int* out) {
        char buf[CAMERA_LINE + 1];
        if (!next(buf)) {
            *out = 0;
            return false;
        }
        long v = std::strtol(buf, nullptr, 10);
        if (v > 1000000) v = 1000000;
        if (v < -1000000) v = -1000000;
        *out = int(v);
        return true;
    }
};

// A float truncated toward zero to an int; values an int cannot hold (and NaN) give 0.
int truncToInt(float v) {
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
    return int(v);
}

unsigned char lowByte(float v) { return (unsigned char)(truncToInt(v) & 0xFF); }

FILE* openCourseFile(int course, const char* name, const char* message) {
    char path[400];
    std::snprintf(path, sizeof path, "%smodel/course/%d/%s", game.mediaDir, course, name);
    FILE* f = nullptr;
    char why[200];
    if (platformOpenRegularFile(path, &f, why, sizeof why) != 0) {
        // The message names the file, the course and why.
        char text[1000];
        std::snprintf(text, sizeof text, "%s\n%s\n（コース%d：%s）", message, path, course, why[0] ? why : "ありません");
        platformMessageBox(text, "");
    }
    return f;
}

// Point count N from line 1, held to 0..101. The last index is N - 1 unless the file ends early.
int readPointCount(LineReader& in) {
    int n = 0;
    in.readCount(&n);
    if (n > COURSE_POINTS) n = COURSE_POINTS;
    if (n < 0) n = 0;
    return n;
}

int readPointList(int course, const char* name, const char* message, int lineLimit, PointList* list, int* last) {
    FILE* f = openCourseFile(course, name, message);
    if (!f) return -1;
    LineReader in{f, lineLimit};
    int n = readPointCount(in);
    int stored = 0;
    for (int i = 0; i < n; ++i) {
        float x, y, z;
        bool ok = in.readFloat(&x);
        ok = in.readFloat(&y) && ok;
        ok = in.readFloat(&z) && ok;
        if (!ok) break;
        list->x[i] = x * WORLD_SCALE;
        list->y[i] = y * WORLD_SCALE;
        list->z[i] = z * WORLD_SCALE;
        ++stored;
    }
    *last = stored - 1;
    std::fclose(f);
    return 1;
}

int readCueList(int course, const char* name, const char* message, CueList* list, int* last) {
    FILE* f = openCourseFile(course, name, message);
    if (!f) return -1;
    LineReader in{f, LIST_LINE};
    int n = readPointCount(in);
    int stored = 0;
    if (n >= 2) {
        for (int i = 0; i < n; ++i) {
            float x, y, z, cue;
            bool ok = in.readFloat(&x);
            ok = in.readFloat(&y) && ok;
            ok = in.readFloat(&z) && ok;
            ok = in.readFloat(&cue) && ok;
            if (!ok) break;
            list->x[i] = x;
            list->y[i] = y;
            list->z[i] = z;
            list->cue[i] = cue;
            ++stored;
        }
    } else {
        stored = n;  // a line of fewer than two points stores nothing but keeps its count
    }
    *last = stored - 1;
    std::fclose(f);
    return 1;
}

void readCorners(LineReader& in, CoursePoint* corners, int count) {
    for (int i = 0; i < count; ++i) {
        in.readFloat(&corners[i].x);
        in.readFloat(&corners[i].y);
        in.readFloat(&corners[i].z);
        corners[i].x *= WORLD_SCALE;
        corners[i].y *= WORLD_SCALE;
        corners[i].z *= WORLD_SCALE;
    }
}

int readStartFile(int course) {
    FILE* f = openCourseFile(course, "sset.tdf", "スタートラインデータファイル(sset.tdf)を開けませんでした。");
    if (!f) return -1;
    LineReader in{f, AREA_LINE};
    readCorners(in, courseData.startArea, 4);
    readCorners(in, &courseData.gridOrigin, 1);
    std::fclose(f);
    return 1;
}

int readPitFile(int course) {
    FILE* f = openCourseFile(course, "pset.tdf", "ピットエリアデータファイル(pset.tdf)を開けませんでした。");
    if (!f) return -1;
    LineReader in{f, AREA_LINE};
    readCorners(in, courseData.pitArea, 4);
    std::fclose(f);
    return 1;
}

int readDisplayFile(int course) {
    FILE* f = openCourseFile(course, "mset.tdf", "マップ表示ファイル(mset.tdf)を開けませんでした。");
    if (!f) return -1;
    LineReader in{f, DISPLAY_LINE};
    CourseDisplay& d = courseData.display;
    float v[15];
    for (float& x : v) in.readFloat(&x);
    std::fclose(f);
    d.mapScale = v[0];
    d.mapImageOrigin[0] = v[1];
    d.mapImageOrigin[1] = v[2];
    d.mapScreenOrigin[0] = v[3];
    d.mapScreenOrigin[1] = v[4];
    d.lightColour = {255, lowByte(v[5]), lowByte(v[6]), lowByte(v[7])};
    d.fogColour = {255, lowByte(v[8]), lowByte(v[9]), lowByte(v[10])};
    d.hdrParams[0] = v[11];
    d.hdrParams[1] = v[12];
    d.hdrParams[2] = v[13];
    d.hdrSwitch = truncToInt(v[14]);
    // A course without a fog colour gets a pale sky blue; one without a light colour white light.
    if (d.fogColour.r == 0 && d.fogColour.g == 0 && d.fogColour.b == 0) d.fogColour = {255, 200, 210, 230};
    if (d.lightColour.r == 0 && d.lightColour.g == 0 && d.lightColour.b == 0) d.lightColour = {255, 255, 255, 255};
    return 1;
}

}  // namespace

int loadCourseData(int course) {
    CourseData& c = courseData;
    if (readPointList(course, "lset.tdf", "コースラインデータファイル(lset.tdf)を開けませんでした。", LIST_LINE,
                      &c.courseLine, &c.courseLineLast) < 0)
        return -1;
    if (readStartFile(course) < 0) return -1;
    if (readCueList(course, "aiset.tdf", "AI走行データファイル(aiset.tdf)を開けませんでした。", &c.aiLine,
                    &c.aiLineLast) < 0)
        return -1;
    if (readCueList(course, "pit_aiset.tdf",
                    "AI走行(ピットイン)データファイル(pit_aiset.tdf)を開けませんでした。", &c.pitAiLine,
                    &c.pitAiLineLast) < 0)
        return -1;
    if (readPointList(course, "rset.tdf", "リプレイカメラファイル(rset.tdf)を開けませんでした。", CAMERA_LINE,
                      &c.replayCameras, &c.replayCameraLast) < 0)
        return -1;
    if (readDisplayFile(course) < 0) return -1;
    if (readPitFile(course) < 0) return -1;
    return 1;
}

int insideCourseArea(const CoursePoint* k, float x, float z) {
    return x > k[0].x && x >= k[3].x && x <= k[1].x && x <= k[2].x && z >= k[0].z && z >= k[1].z && z <= k[2].z &&
                   z <= k[3].z
               ? 1
               : 0;
}
