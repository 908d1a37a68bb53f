// The time attack ghost lap file: round trip, a table of damaged files, the better-lap rule.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "data/ghost_file.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// ---- The ghost lap file -------------------------------------------------------------------------

uint64_t fakeIdentity(int course, int body) { return 1000003ull * uint64_t(course) + uint64_t(body); }

// A lap of 7 frames on course 4, rank 2: it crosses the line on frame 1, so its clock runs 5 frames.
GhostLap smallLap() {
    GhostLap g;
    g.course = 4;
    g.rank = 2;
    g.body = 12;
    g.wheel = 1;
    g.paintKind = 0;
    g.paint[0] = 200;
    g.paint[1] = 30;
    g.paint[2] = 9;
    // The reader is given fakeIdentity and compares its result with this field, so it must be
    // built from the same course and body as above: 4 * 1000003 + 12 = 4000024.
    g.dataIdentity = fakeIdentity(4, 12);
    g.lapStartFrame = 1;
    // The lap time must agree with the frames, or the reader refuses the file: the last of 7
    // frames has index 6, and 6 - 1 = 5 frames at 60 a second. The sector times must rise and stay
    // within it, here 2 and 4 frames. Whoever changes the number of frames has to change these
    // too.
    g.lapTime = 5.0 / 60.0;
    g.sectorTimes[0] = 2.0 / 60.0;
    g.sectorTimes[1] = 4.0 / 60.0;
    for (int f = 0; f < 7; ++f) {
        GhostPose p{};
        p.pos[0] = 100.0f * float(f);
        p.pos[1] = -3.5f;
        p.pos[2] = 0.25f * float(f);
        p.bodyHeading = 90.0f + float(f);
        p.roll = 0.01f;
        p.pitch = -0.02f;
        p.steer = float(f) - 3.0f;
        p.wheelSpin = 7.0f * float(f);
        // Each number tells its own place: frame 3, wheel 2, axis 1 gives 321. Swapped wheels or
        // axes therefore cannot go unnoticed in the round trip.
        for (int w = 0; w < 4; ++w)
            for (int a = 0; a < 3; ++a) p.wheelPos[w][a] = float(f * 100 + w * 10 + a);
        g.frames.push_back(p);
    }
    return g;
}

void expectSameLap(const GhostLap& a, const GhostLap& b) {
    EXPECT_EQ(a.dataIdentity, b.dataIdentity);
    EXPECT_EQ(a.course, b.course);
    EXPECT_EQ(a.rank, b.rank);
    EXPECT_EQ(a.body, b.body);
    EXPECT_EQ(a.wheel, b.wheel);
    EXPECT_EQ(a.paintKind, b.paintKind);
    EXPECT_EQ(std::memcmp(a.paint, b.paint, sizeof a.paint), 0);
    EXPECT_EQ(a.lapStartFrame, b.lapStartFrame);
    EXPECT_EQ(a.lapTime, b.lapTime);
    EXPECT_EQ(a.sectorTimes[0], b.sectorTimes[0]);
    EXPECT_EQ(a.sectorTimes[1], b.sectorTimes[1]);
    // This must stop the function, because the memcmp below takes its length from a.frames and
    // would read past a shorter b.frames.
    ASSERT_EQ(a.frames.size(), b.frames.size());
    // The poses are compared bit for bit, which is stricter than == on floats: 0 and -0 would
    // count as different.
    EXPECT_EQ(std::memcmp(a.frames.data(), b.frames.data(), a.frames.size() * sizeof(GhostPose)), 0);
}

std::string asString(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

// The image with its check sum made right again, for faults the check sum alone would catch.
std::string resealed(std::string image) {
    // The last 8 bytes are the old check sum and take no part in the new one. The image must be at
    // least that long, since the size is unsigned and would wrap below zero.
    image.resize(image.size() - 8);
    const uint64_t h = [&] {
        uint64_t x = 1469598103934665603ull;
        // The bytes are taken as unsigned char because a negative char would be sign-extended and
        // change the upper bits of x. The multiplication is meant to wrap at 64 bits.
        for (unsigned char c : image) x = (x ^ c) * 1099511628211ull;
        return x;
    }();
    // The sum is stored lowest byte first, whatever the byte order of the machine.
    for (int i = 0; i < 8; ++i) image.push_back(char(uint8_t(h >> (8 * i))));
    return image;
}

class GhostFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = freshTempDir("ghost-files"); }
    std::string dir;
};

TEST_F(GhostFiles, ALapReadsBackAsItWasWritten) {
    const GhostLap g = smallLap();
    const std::string path = dir + "/c04_a.zkg";
    ASSERT_EQ(writeGhostFile(path.c_str(), g), 1);
    GhostLap back;
    std::string message;
    ASSERT_EQ(readGhostFile(path.c_str(), 4, 2, fakeIdentity, back, &message), 1) << message;
    expectSameLap(g, back);
    // The file is exactly what encodeGhost returns, with nothing added around it. The next test
    // relies on this when it makes its damaged files from encodeGhost.
    EXPECT_EQ(readFile(path), asString(encodeGhost(g)));
    // The folder holds the file alone: the safe writer left no temporary file beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
    char name[32];
    // The course is padded to two digits and the rank becomes a small letter: rank 2 is `a` and
    // rank 4 is `z`.
    ghostFileName(name, sizeof name, 4, 2);
    EXPECT_STREQ(name, "c04_a.zkg");
    ghostFileName(name, sizeof name, 14, 4);
    EXPECT_STREQ(name, "c14_z.zkg");
}

TEST_F(GhostFiles, AFileThatCannotBeUsedIsRefusedWithItsNameAndReason) {
    const std::string good = asString(encodeGhost(smallLap()));
    // Encodes a changed lap from the start, so its check sum fits and the refusal has to come from
    // the changed value. `change` is a plain function pointer, so the lambdas passed in cannot
    // capture anything.
    auto withLap = [](void (*change)(GhostLap&)) {
        GhostLap g = smallLap();
        change(g);
        return asString(encodeGhost(g));
    };
    std::string otherVersion = good;
    // The version number follows the four bytes of the file's tag, and the 2 written here is the
    // one the expected message quotes.
    otherVersion[4] = 2;
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    std::string nanPose = good;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&nanPose[good.size() - 8 - 4], &nan, 4);  // the last wheel's z
    std::string hugeCount = good;
    // The fields before the frame count add up to 76 bytes. Setting the fourth byte of the count
    // to 0x7f turns 7 into 2130706439, as the lowest byte comes first.
    const size_t countAt = 4 + 4 + 8 + 8 * 4 + 4 + 3 * 8;
    hugeCount[countAt + 3] = 0x7f;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Each file has one thing wrong, so that the reason can be tied to it. This is why "another
    // course" also sets the identity that fits course 5: otherwise the data identity would be
    // wrong as well. The images changed by hand are resealed, except where the check sum, the
    // length or the tag is itself the subject.
    const Case cases[] = {
        {"empty", "", "not a ghost lap file"},
        {"a replay", "ZKR1" + good.substr(4), "not a ghost lap file"},
        {"another version", resealed(otherVersion), "another version of the game (ghost format 2"},
        {"cut in its frames", good.substr(0, good.size() - 50), "cut short"},
        {"cut in its check sum", good.substr(0, good.size() - 3), "cut short"},
        {"a byte more", good + "x", "bytes after its last frame"},
        {"a byte changed", flipped, "check sum is wrong"},
        {"a frame count beyond any lap", resealed(hugeCount), "too many frames"},
        {"a pose that is no number", resealed(nanPose), "no number"},
        {"a lap time its frames do not make", withLap([](GhostLap& g) { g.lapTime = 2.0; }), "lap time"},
        {"sectors after the finish", withLap([](GhostLap& g) { g.sectorTimes[1] = 1.0; }), "sector times"},
        {"sectors backwards", withLap([](GhostLap& g) { std::swap(g.sectorTimes[0], g.sectorTimes[1]); }),
         "sector times"},
        {"the lap starting on its last frame", withLap([](GhostLap& g) { g.lapStartFrame = 6; }), "lap starts"},
        {"no frames", withLap([](GhostLap& g) { g.frames.clear(); }), "no frames"},
        {"a course out of range", withLap([](GhostLap& g) { g.course = 15; }), "course number"},
        {"another course", withLap([](GhostLap& g) { g.course = 5; g.dataIdentity = fakeIdentity(5, 12); }),
         "another course or car rank"},
        {"another rank", withLap([](GhostLap& g) { g.rank = 3; }), "another course or car rank"},
        {"other data", withLap([](GhostLap& g) { g.dataIdentity ^= 1; }), "other game data"},
    };
    const std::string path = dir + "/c04_a.zkg";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(path, c.bytes));
        GhostLap g = smallLap();
        g.lapTime = 123.0;  // a mark that must survive a refused read
        std::string message;
        // The reader has three answers: 1 for a lap that was read, 0 for something there that was
        // refused, with a message, and -1 for no file at all.
        EXPECT_EQ(readGhostFile(path.c_str(), 4, 2, fakeIdentity, g, &message), 0);
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(g.lapTime, 123.0);
    }
    // A folder or a pipe where the file should be is refused without blocking; no file is no lap.
    fs::remove(path);
    fs::create_directory(path);
    GhostLap g;
    std::string message;
    EXPECT_EQ(readGhostFile(path.c_str(), 4, 2, fakeIdentity, g, &message), 0);
    EXPECT_NE(message.find("cannot be read"), std::string::npos) << message;
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(readGhostFile(path.c_str(), 4, 2, fakeIdentity, g, &message), 0);
    fs::remove(path);
    // The refusals above have filled the message. It is emptied to show that an absent file adds
    // no text, as having no lap yet is an ordinary state.
    message.clear();
    EXPECT_EQ(readGhostFile(path.c_str(), 4, 2, fakeIdentity, g, &message), -1);
    EXPECT_EQ(message, "");
}

TEST_F(GhostFiles, TheKeptLapIsReplacedOnlyByAFasterOne) {
    const std::string path = dir + "/c04_a.zkg";
    auto lapOf = [](double seconds) {
        // A lap that crosses the line on frame 1 and runs `seconds`.
        GhostLap g = smallLap();
        // The time is rounded to whole frames and lapTime is made again from them, so the two
        // agree as the reader demands. For 1.5 seconds that is 90 frames and 92 poses: the line is
        // crossed on frame 1, the last index is 91, and 91 - 1 = 90.
        const int frames = int(std::lround(seconds * 60.0));
        g.frames.resize(size_t(frames) + 2, g.frames.back());
        g.lapTime = double(frames) / 60.0;
        g.sectorTimes[0] = g.lapTime / 3.0;
        g.sectorTimes[1] = 2.0 * g.lapTime / 3.0;
        return g;
    };
    struct Case {
        const char* name;
        std::string before;  // the file's bytes before, "" for none
        double lap;
        int kept;            // what keepGhostIfBetter returns
        double after;        // the lap time the file holds after
    };
    const std::string slower = asString(encodeGhost(lapOf(2.0))), faster = asString(encodeGhost(lapOf(1.0)));
    // An equal time does not replace the kept lap. A file that cannot be read, or that was driven
    // on other data, counts as no lap, so even a slow 1.9 replaces it.
    const Case cases[] = {
        {"no lap kept yet", "", 1.5, 1, 1.5},
        {"a slower lap kept", slower, 1.5, 1, 1.5},
        {"a faster lap kept", faster, 1.5, 0, 1.0},
        {"the same time kept", faster, 1.0, 0, 1.0},
        {"a damaged file", slower.substr(0, 40), 1.9, 1, 1.9},
        {"a lap on other data", asString(encodeGhost([&] {
             GhostLap g = lapOf(0.5);
             // 7 is not what fakeIdentity gives for this course and body, so this lap of 0.5
             // seconds must not hold its place although it is the fastest in the table.
             g.dataIdentity = 7;
             return g;
         }())),
         1.9, 1, 1.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left its file here, and an empty `before` has to mean that there is
        // none.
        fs::remove(path);
        if (!c.before.empty()) {
            ASSERT_TRUE(writeFile(path, c.before));
        }
        EXPECT_EQ(keepGhostIfBetter(path.c_str(), lapOf(c.lap), fakeIdentity), c.kept);
        GhostLap now;
        std::string message;
        ASSERT_EQ(readGhostFile(path.c_str(), 4, 2, fakeIdentity, now, &message), 1) << message;
        // lapOf divides whole frames by 60, which may differ from the decimal in the table in the
        // last bit, hence the small tolerance.
        EXPECT_NEAR(now.lapTime, c.after, 1e-9);
    }
}

}  // namespace
