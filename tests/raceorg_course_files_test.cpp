// Course data files read into courseData: scaling, capacities, colour rules, short and missing files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/platform.h"
#include "race_org/course_files.h"
#include "support/test_support.h"

namespace {

// A u8 literal is made of char8_t, which does not convert to std::string. The cast reads the same
// bytes as char, so the UTF-8 text stays unchanged.
std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Puts a newline after each value, the last one included, so {"1", "2"} becomes "1\n2\n".
std::string lines(std::initializer_list<std::string> values) {
    std::string s;
    for (const std::string& v : values) s += v + "\n";
    return s;
}

// Writes the count line, then count * valuesPerPoint numbers rising by 1 from base. Column c of
// point p is therefore base + p * valuesPerPoint + c: with base 101 and four values per point,
// point 1 starts at 105. A count of 0 gives just "0\n".
std::string pointFile(int count, int valuesPerPoint, float base) {
    std::string s = std::to_string(count) + "\n";
    for (int i = 0; i < count * valuesPerPoint; ++i) s += std::to_string(base + float(i)) + "\n";
    return s;
}

// The index is shared with the messages array of the missing-file test, so both must keep the same
// order. lset stands first and pset last because that test relies on them being read first and
// last.
const char* kFiles[7] = {"lset.tdf", "sset.tdf", "aiset.tdf", "pit_aiset.tdf", "rset.tdf", "mset.tdf", "pset.tdf"};

struct CourseFixture : ::testing::Test {
    std::string root;
    void SetUp() override {
        startHeadlessEngine();
        // courseData is global and outlives a test, so it is reset here to keep one test's tables
        // out of the next.
        courseData = CourseData{};
        // The trailing slash matters: folder() appends "model/course/" directly to root.
        root = freshTempDir("raceorg_course_files") + "/";
        std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", root.c_str());
    }
    void TearDown() override { stopEngine(); }

    // Creates the folder if needed and returns its path with a trailing slash. Tests call it again
    // for a course that exists already, which create_directories accepts.
    std::string folder(int course) {
        std::string f = root + "model/course/" + std::to_string(course) + "/";
        std::filesystem::create_directories(f);
        return f;
    }
    // A complete course whose values all derive from base, so two courses differ everywhere.
    void writeCourse(int course, float base) {
        std::string f = folder(course);
        // Three checkpoints of x, y, z hold base to base + 8, so the last index is 2.
        writeFile(f + "lset.tdf", pointFile(3, 3, base));
        // sset has no count line: pointFile(0, 0, 0) is "0\n" and substr(2) leaves nothing of it.
        // The 15 numbers that follow rise by 0.5: values 0 to 11 are the four start area corners,
        // 12 to 14 the grid origin.
        writeFile(f + "sset.tdf", pointFile(0, 0, 0).substr(2) + [&] {
            std::string s;
            for (int i = 0; i < 15; ++i) s += std::to_string(base + 0.5f * float(i)) + "\n";
            return s;
        }());
        // Driving line points have four values, x, y, z and cue. The offsets 100, 200 and 300 keep
        // the first values of these tables apart, so a table filled from the wrong file shows up.
        writeFile(f + "aiset.tdf", pointFile(4, 4, base + 100));
        writeFile(f + "pit_aiset.tdf", pointFile(2, 4, base + 200));
        writeFile(f + "rset.tdf", pointFile(2, 3, base + 300));
        // Fifteen lines in fixed order: map scale, image origin (2), screen origin (2), light
        // colour (3), fog colour (3), HDR parameters (3), HDR switch. Of each colour just the
        // green value follows base, and the switch becomes 1 for a base above 50.
        writeFile(f + "mset.tdf", lines({std::to_string(0.002f + base / 1000.0f), std::to_string(base + 1),
                                         std::to_string(base + 2), std::to_string(base + 3),
                                         std::to_string(base + 4), "10", std::to_string(base + 11), "12", "20",
                                         std::to_string(base + 21), "22", "0.5", "0.7", std::to_string(base / 100.0f),
                                         base > 50 ? "1" : "0"}));
        // Four pit corners without a count line, falling by 0.25 per value. With base 1 the last
        // one, corner 3's z, is 1 - 2.75 = -1.75, which loads as -35.
        std::string p;
        for (int i = 0; i < 12; ++i) p += std::to_string(base - 0.25f * float(i)) + "\n";
        writeFile(f + "pset.tdf", p);
    }
};

// With base 1 every expected number can be worked out from its position in the file, so a swapped
// column or a wrong scale gives a different value.
TEST_F(CourseFixture, ReadsEveryTableWithItsScale) {
    writeCourse(1, 1.0f);
    ASSERT_EQ(loadCourseData(1), 1);
    const CourseData& c = courseData;
    // Checkpoints, start and pit areas, grid origin and cameras are scaled by 20, driving lines not.
    EXPECT_EQ(c.courseLineLast, 2);
    EXPECT_FLOAT_EQ(c.courseLine.x[0], 20.0f);
    EXPECT_FLOAT_EQ(c.courseLine.z[2], 9.0f * 20.0f);
    EXPECT_FLOAT_EQ(c.startArea[1].x, (1.0f + 0.5f * 3) * 20.0f);
    EXPECT_FLOAT_EQ(c.gridOrigin.z, (1.0f + 0.5f * 14) * 20.0f);
    EXPECT_FLOAT_EQ(c.pitArea[3].z, (1.0f - 0.25f * 11) * 20.0f);
    EXPECT_EQ(c.aiLineLast, 3);
    // aiset starts at 101. Point 1 begins four values later, at 105, and the cue of point 3 is the
    // sixteenth value, 116.
    EXPECT_FLOAT_EQ(c.aiLine.x[1], 105.0f);
    EXPECT_FLOAT_EQ(c.aiLine.cue[3], 116.0f);
    EXPECT_EQ(c.pitAiLineLast, 1);
    EXPECT_FLOAT_EQ(c.pitAiLine.cue[1], 208.0f);
    EXPECT_EQ(c.replayCameraLast, 1);
    EXPECT_FLOAT_EQ(c.replayCameras.y[1], 305.0f * 20.0f);
    EXPECT_FLOAT_EQ(c.display.mapScreenOrigin[1], 5.0f);
    // mset holds three values per colour and none for alpha, so the loader supplies 255.
    EXPECT_EQ(c.display.lightColour.a, 255);
    EXPECT_EQ(c.display.lightColour.g, 12);
    EXPECT_EQ(c.display.fogColour.g, 22);
    EXPECT_FLOAT_EQ(c.display.hdrParams[1], 0.7f);
    EXPECT_EQ(c.display.hdrSwitch, 0);
}

// Checks a CourseDisplay as constructed, with no course loaded.
TEST_F(CourseFixture, DisplayStartsWithItsStartValues) {
    CourseDisplay d;
    EXPECT_FLOAT_EQ(d.mapScale, 0.001f);
    EXPECT_FLOAT_EQ(d.mapImageOrigin[1], 60.0f);
    EXPECT_FLOAT_EQ(d.mapScreenOrigin[0], 20.0f);
    EXPECT_FLOAT_EQ(d.mapScreenOrigin[1], 450.0f);
    EXPECT_FLOAT_EQ(d.hdrParams[2], 1.2f);
    EXPECT_EQ(d.fogColour.b, 255);
    EXPECT_EQ(d.hdrSwitch, 0);
}

TEST_F(CourseFixture, SecondCourseReplacesEveryTable) {
    writeCourse(1, 1.0f);
    // Base 70 is above 50, so this course has its HDR switch at 1 while course 1 has 0.
    writeCourse(3, 70.0f);
    ASSERT_EQ(loadCourseData(1), 1);
    // This must be a copy. A reference would follow the second load, and the tables would be
    // compared with themselves.
    CourseData first = courseData;
    ASSERT_EQ(loadCourseData(3), 1);
    const CourseData& c = courseData;
    EXPECT_NE(c.courseLine.x[0], first.courseLine.x[0]);
    EXPECT_NE(c.startArea[0].x, first.startArea[0].x);
    EXPECT_NE(c.gridOrigin.x, first.gridOrigin.x);
    EXPECT_NE(c.aiLine.x[0], first.aiLine.x[0]);
    EXPECT_NE(c.pitAiLine.x[0], first.pitAiLine.x[0]);
    EXPECT_NE(c.replayCameras.x[0], first.replayCameras.x[0]);
    EXPECT_NE(c.pitArea[0].x, first.pitArea[0].x);
    EXPECT_NE(c.display.mapScale, first.display.mapScale);
    EXPECT_NE(c.display.mapImageOrigin[0], first.display.mapImageOrigin[0]);
    // Green is compared because writeCourse gives red and blue the same values in both courses.
    EXPECT_NE(c.display.lightColour.g, first.display.lightColour.g);
    EXPECT_NE(c.display.fogColour.g, first.display.fogColour.g);
    EXPECT_NE(c.display.hdrParams[2], first.display.hdrParams[2]);
    EXPECT_NE(c.display.hdrSwitch, first.display.hdrSwitch);
}

// Point lists: counts of 1, 0, above the capacity, negative, and files shorter than their count.
TEST_F(CourseFixture, PointCountsAndCapacity) {
    struct Case {
        const char* name;
        std::string lsetBody;
        std::string aisetBody;
        int courseLast;
        int aiLast;
        // Kept apart from aiLast because the two can disagree: for a count of 1 the test expects
        // aiLineLast 0 while slot 0 of aiLine stays untouched. The course line does store its
        // single point.
        int aiStored;  // points of aiLine overwritten from the file
    };
    const float S = -777.0f;  // sentinel: a slot the loader must not touch
    // An empty list is reported as last index -1. In the short file case lset announces 10 points
    // but has 7 values, which make two whole points, so the last index is 1. aiset has 13 values,
    // three whole points and one value over, so its last index is 2.
    const Case cases[] = {
        {"one point", pointFile(1, 3, 5), pointFile(1, 4, 5), 0, 0, 0},
        {"no point", "0\n", "0\n", -1, -1, 0},
        {"negative count", "-4\n", "-4\n", -1, -1, 0},
        {"above capacity", pointFile(150, 3, 1), pointFile(150, 4, 1), 100, 100, 101},
        {"short file", "10\n1\n2\n3\n4\n5\n6\n7\n", "5\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n", 1, 2, 3},
        {"empty file", "", "", -1, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Writes all seven files again before two are replaced, since a missing file would make
        // the load fail.
        writeCourse(2, 1.0f);
        std::string f = folder(2);
        writeFile(f + "lset.tdf", k.lsetBody);
        writeFile(f + "aiset.tdf", k.aisetBody);
        // Filled before the load, so a slot that still holds S afterwards was not written.
        for (int i = 0; i < COURSE_POINTS; ++i) courseData.aiLine.x[i] = courseData.courseLine.x[i] = S;
        // A leftover value that no case expects: the last index must come from this load, also
        // when the list is empty.
        courseData.aiLineLast = 55;
        ASSERT_EQ(loadCourseData(2), 1);
        EXPECT_EQ(courseData.courseLineLast, k.courseLast);
        EXPECT_EQ(courseData.aiLineLast, k.aiLast);
        for (int i = 0; i < COURSE_POINTS; ++i) {
            if (i < k.aiStored) {
                EXPECT_NE(courseData.aiLine.x[i], S) << i;
            } else {
                EXPECT_EQ(courseData.aiLine.x[i], S) << i;
            }
        }
        // With no points the index would be -1, outside the table.
        if (k.courseLast >= 0) {
            EXPECT_NE(courseData.courseLine.x[k.courseLast], S);
        }
        // A full table ends at index 100 and has no slot after it to check.
        if (k.courseLast + 1 < COURSE_POINTS) {
            EXPECT_EQ(courseData.courseLine.x[k.courseLast + 1], S);
        }
    }
}

// A count above the capacity reads 101 points and leaves the next table alone.
TEST_F(CourseFixture, OverlongListNeverWritesPastItsTable) {
    writeCourse(2, 1.0f);
    writeFile(folder(2) + "lset.tdf", pointFile(400, 3, 1));
    courseData.courseLineLast = 12345;
    ASSERT_EQ(loadCourseData(2), 1);
    EXPECT_EQ(courseData.courseLineLast, 100);
    // The z of point 100 is value 100 * 3 + 2 = 302 counted from 0, so the file holds 303 there
    // and the table 6060.
    EXPECT_FLOAT_EQ(courseData.courseLine.z[100], (1.0f + 302.0f) * 20.0f);
    EXPECT_EQ(courseData.aiLineLast, 3);  // read from its own file, not from lset's surplus
}

// Lines: an overlong line is read to its bound and does not shift the next value; blanks, CRLF,
// text after the number and lines without a number.
TEST_F(CourseFixture, LineParsing) {
    writeCourse(2, 1.0f);
    std::string f = folder(2);
    // By position: count 2, then x0 = 1.5777..., y0 = -2.25, z0 from the blank line, x1 from "zz",
    // y1 = 4 and z1 = 5.
    writeFile(f + "lset.tdf", "  2 points\r\n1.5" + std::string(40, '7') + "\n  -2.25abc\r\n\nzz\n4\n5\n");
    ASSERT_EQ(loadCourseData(2), 1);
    EXPECT_EQ(courseData.courseLineLast, 1);
    // "1.5" followed by 16 sevens fits the 19-character bound; the rest of the line is dropped.
    EXPECT_NEAR(courseData.courseLine.x[0], 1.5777777f * 20.0f, 0.001f);
    EXPECT_FLOAT_EQ(courseData.courseLine.y[0], -2.25f * 20.0f);
    // The blank line takes up a value and reads as 0. If it were skipped, the 4 would land in x[1]
    // instead of y[1].
    EXPECT_FLOAT_EQ(courseData.courseLine.z[0], 0.0f);
    EXPECT_FLOAT_EQ(courseData.courseLine.x[1], 0.0f);
    EXPECT_FLOAT_EQ(courseData.courseLine.y[1], 80.0f);
    EXPECT_FLOAT_EQ(courseData.courseLine.z[1], 100.0f);
}

// Values a float cannot hold read as 0, like a line without a number; the point still counts.
TEST_F(CourseFixture, InfiniteAndNotANumberValuesReadAsZero) {
    writeCourse(3, 1.0f);
    std::string f = folder(3);
    // -1e39 fits a double but lies beyond a float's range of about 3.4e38, while the 1e400 in lset
    // is too large even for a double.
    writeFile(f + "aiset.tdf", lines({"2", "nan", "inf", "-1e39", "NAN", "1", "2", "3", "4"}));
    writeFile(f + "lset.tdf", lines({"1", "1e400", "-INFINITY", "7"}));
    ASSERT_EQ(loadCourseData(3), 1);
    ASSERT_EQ(courseData.aiLineLast, 1);
    const CueList& ai = courseData.aiLine;
    // NaN compares unequal to everything, so this equality also fails if a NaN gets through.
    for (float v : {ai.x[0], ai.y[0], ai.z[0], ai.cue[0]}) EXPECT_EQ(v, 0.0f);
    // The eighth value still lands in the second point's cue, so the four rejected values did not
    // shift the rest.
    EXPECT_EQ(ai.cue[1], 4.0f);
    ASSERT_EQ(courseData.courseLineLast, 0);
    EXPECT_EQ(courseData.courseLine.x[0], 0.0f);
    EXPECT_EQ(courseData.courseLine.y[0], 0.0f);
    EXPECT_EQ(courseData.courseLine.z[0], 7.0f * 20.0f);
}

TEST_F(CourseFixture, DisplayColourRules) {
    struct Case {
        const char* name;
        const char* light[3];
        const char* fog[3];
        const char* hdrSwitch;
        // The colours are written alpha first, then red, green and blue.
        CourseColour wantLight, wantFog;
        int wantSwitch;
    };
    // Each number is cut to an integer and its low 8 bits are kept: 300 gives 44, -1 gives 255 and
    // 256 gives 0. The all-zero test comes after that, so fog 256, 0, 0 becomes the default 200,
    // 210, 230 and light 0, 0.9, 0 becomes white. 1e30 and nan count as 0, but the 7 beside them
    // keeps that light from turning white. The switch is cut towards zero, so -1.5 gives -1.
    const Case cases[] = {
        {"fog zero", {"10", "20", "30"}, {"0", "0", "0"}, "1", {255, 10, 20, 30}, {255, 200, 210, 230}, 1},
        {"light zero", {"0", "0", "0"}, {"1", "2", "3"}, "0", {255, 255, 255, 255}, {255, 1, 2, 3}, 0},
        {"both zero", {"0", "0.9", "0"}, {"0", "0", "0"}, "1.9", {255, 255, 255, 255}, {255, 200, 210, 230}, 1},
        {"low bits", {"300", "255.9", "-1"}, {"256", "0", "0"}, "-1.5", {255, 44, 255, 255}, {255, 200, 210, 230}, -1},
        {"out of range", {"1e30", "nan", "7"}, {"5", "5", "5"}, "1e20", {255, 0, 0, 7}, {255, 5, 5, 5}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        writeCourse(4, 1.0f);
        writeFile(folder(4) + "mset.tdf", lines({"0.003", "1", "2", "3", "4", k.light[0], k.light[1], k.light[2],
                                                 k.fog[0], k.fog[1], k.fog[2], "0.6", "0.9", "1.2", k.hdrSwitch}));
        ASSERT_EQ(loadCourseData(4), 1);
        const CourseDisplay& d = courseData.display;
        // Compares all four bytes at once, alpha included.
        EXPECT_EQ(std::memcmp(&d.lightColour, &k.wantLight, 4), 0)
            << int(d.lightColour.r) << "," << int(d.lightColour.g) << "," << int(d.lightColour.b);
        EXPECT_EQ(std::memcmp(&d.fogColour, &k.wantFog, 4), 0)
            << int(d.fogColour.r) << "," << int(d.fogColour.g) << "," << int(d.fogColour.b);
        EXPECT_EQ(d.hdrSwitch, k.wantSwitch);
    }
}

// A short fixed-length file reads its missing lines as 0 (a short mset therefore gets the default
// fog and white light).
TEST_F(CourseFixture, ShortFixedFilesReadMissingLinesAsZero) {
    writeCourse(5, 1.0f);
    // The first three values fill corner 0 and the 4 becomes corner 1's x, 80 after scaling.
    // Everything from corner 1's y onwards is missing.
    writeFile(folder(5) + "sset.tdf", lines({"1", "2", "3", "4"}));
    writeFile(folder(5) + "mset.tdf", lines({"0.5"}));
    ASSERT_EQ(loadCourseData(5), 1);
    EXPECT_FLOAT_EQ(courseData.startArea[1].x, 80.0f);
    EXPECT_FLOAT_EQ(courseData.startArea[1].y, 0.0f);
    EXPECT_FLOAT_EQ(courseData.gridOrigin.z, 0.0f);
    EXPECT_FLOAT_EQ(courseData.display.mapScale, 0.5f);
    EXPECT_EQ(courseData.display.fogColour.r, 200);
    EXPECT_EQ(courseData.display.lightColour.r, 255);
}

// Each missing file shows its message and stops the reading there.
TEST_F(CourseFixture, MissingFileShowsItsMessageAndStops) {
    const char* messages[7] = {
        reinterpret_cast<const char*>(u8"コースラインデータファイル(lset.tdf)を開けませんでした。"),
        reinterpret_cast<const char*>(u8"スタートラインデータファイル(sset.tdf)を開けませんでした。"),
        reinterpret_cast<const char*>(u8"AI走行データファイル(aiset.tdf)を開けませんでした。"),
        reinterpret_cast<const char*>(u8"AI走行(ピットイン)データファイル(pit_aiset.tdf)を開けませんでした。"),
        reinterpret_cast<const char*>(u8"リプレイカメラファイル(rset.tdf)を開けませんでした。"),
        reinterpret_cast<const char*>(u8"マップ表示ファイル(mset.tdf)を開けませんでした。"),
        reinterpret_cast<const char*>(u8"ピットエリアデータファイル(pset.tdf)を開けませんでした。"),
    };
    for (int missing = 0; missing < 7; ++missing) {
        SCOPED_TRACE(kFiles[missing]);
        // Also brings back the file that the previous round removed, so exactly one file is
        // missing in each round.
        writeCourse(6, 1.0f);
        std::filesystem::remove(folder(6) + kFiles[missing]);
        // Clears the last index left by the previous round. Without this the check for 0 with lset
        // missing would see an old 2.
        courseData = CourseData{};
        courseData.pitArea[0].x = -1.0f;  // pset is read last: it changes only when all files are there
        // The count before the load is also the index of the message the load adds, which is how
        // its text is fetched below.
        int before = platformMessageCount();
        EXPECT_EQ(loadCourseData(6), -1);
        ASSERT_EQ(platformMessageCount(), before + 1);
        // The message has three lines: the text for the file, its full path, and a note with the
        // course number.
        EXPECT_EQ(std::string(platformMessageText(before)),
                  std::string(messages[missing]) + "\n" + folder(6) + kFiles[missing] + u8s(u8"\n（コース6：ありません）"));
        EXPECT_FLOAT_EQ(courseData.pitArea[0].x, -1.0f);
        EXPECT_EQ(courseData.courseLineLast, missing > 0 ? 2 : 0);  // lset read only when present
    }
}

TEST(CourseArea, StrictOnlyAgainstCornerZeroX) {
    // Corners 0 and 1 share the lower z, corners 2 and 3 the upper one. For this rectangle a point
    // is inside when 100 < x <= 200 and 0 <= z <= 50.
    CoursePoint k[4] = {{100, 0, 0}, {200, 0, 0}, {200, 0, 50}, {100, 0, 50}};
    struct Case {
        float x, z;
        int inside;
    } cases[] = {
        {100.0f, 25.0f, 0},   // exactly on corner 0's x: outside
        {100.01f, 25.0f, 1},
        {200.0f, 25.0f, 1},   // exactly on corner 1's x: inside
        {200.01f, 25.0f, 0},
        {150.0f, 0.0f, 1},    // z bounds are inclusive
        {150.0f, 50.0f, 1},
        {150.0f, 50.1f, 0},
        {150.0f, -0.1f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(insideCourseArea(k, c.x, c.z), c.inside) << c.x << "," << c.z;
}

}  // namespace
