// The telemetry file a developer tool follows while the race runs: the driving line once, then
// one line per race frame for the player's car.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/codes.h"
#include "race_scene_fixture.h"

using namespace racetest;

namespace {

// A file that cannot be opened gives an empty vector, because getline fails at once. The size
// check in the test then reports the failure before an index is used. A last line without its
// newline is still returned.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(RaceScene, TelemetryHoldsTheLineAndEveryFrameOfThePlayersCar) {
    const std::string path = freshTempDir("race_telemetry") + "/telemetry.txt";
    // The variable is in place before startRace and stays set until the frames have run. It
    // belongs to the whole process, so it is removed afterwards to keep later tests from
    // inheriting this path.
    setenv("ZK_TELEMETRY", path.c_str(), 1);
    startRace(MODE_CLASS_C, 1);
    runToStart();
    for (int i = 0; i < 30; ++i) frame({VK_C});
    unsetenv("ZK_TELEMETRY");

    const std::vector<std::string> lines = linesOf(path);
    // aiLineLast is an index, so the count is one more. With aiLineLast 99 there are 100 points:
    // lines[0] is the header, lines[1] to lines[100] the points, and lines[101] the first frame.
    const int points = courseData.aiLineLast + 1;
    ASSERT_GT(points, 0);
    // More than header plus points means at least one frame line follows, and the lookups of
    // lines[1 + i] below stay within the vector.
    ASSERT_GT(int(lines.size()), points + 1);
    EXPECT_EQ(lines[0], "L " + std::to_string(points));
    for (int i = 0; i < points; ++i) {
        int index = -1;
        float x = 0, z = 0;
        ASSERT_EQ(std::sscanf(lines[1 + i].c_str(), "P %d %f %f", &index, &x, &z), 3) << lines[1 + i];
        EXPECT_EQ(index, i);
        EXPECT_NEAR(x, courseData.aiLine.x[i], 0.1f);
        EXPECT_NEAR(z, courseData.aiLine.z[i], 0.1f);
    }
    // Frames follow one another from the first; the last is the car as it stands now.
    int expected = 1, started = 0;
    // Declared outside the loop so that, once it ends, they still hold the last frame's values for
    // the comparison with the player's car.
    float x = 0, z = 0, heading = 0, speed = 0;
    for (size_t i = 1 + size_t(points); i < lines.size(); ++i) {
        int f = 0, lap = 0, finished = 0, place = 0, point = 0, gear = 0;
        float steer = 0, slide = 0, throttle = 0;
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "F %d %f %f %f %f %d %d %d %d %d %f %f %d %f", &f, &x, &z, &heading,
                              &speed, &lap, &finished, &place, &point, &started, &steer, &slide, &gear,
                              &throttle),
                  14)
            << lines[i];
        // A skipped, repeated or reordered frame number fails here. After the loop expected is one
        // past the last number read, hence the expected - 1 compared with raceFrame.
        EXPECT_EQ(f, expected++);
    }
    EXPECT_EQ(expected - 1, race.raceFrame);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(x, player().pos[0], 0.1f);
    EXPECT_NEAR(z, player().pos[2], 0.1f);
    EXPECT_NEAR(speed, player().speed, 0.01f);
    EXPECT_GT(speed, 0.0f);  // the accelerator was held after the start
}

TEST_F(RaceScene, ATelemetryFileThatCannotBeOpenedLeavesTheRaceRunning) {
    const std::string dir = freshTempDir("race_telemetry_bad");
    // The folder in this path is not created, so the file cannot be opened for writing. The race
    // must still count its five frames and stay in its scene.
    setenv("ZK_TELEMETRY", (dir + "/no-such-folder/telemetry.txt").c_str(), 1);
    startRace(MODE_CLASS_C, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(frame(), 0);
    unsetenv("ZK_TELEMETRY");
    EXPECT_EQ(race.raceFrame, 5);
    EXPECT_EQ(game.sceneCode, SCENE_RACE);
}
