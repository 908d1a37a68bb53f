// Replays on the built data: a race recorded while every frame is drawn, the player's car driven
// by the race keys, plays back without drawing to the same final state and the same result of
// every car; the reader refuses damaged, cut, foreign and other-data files with a message naming
// the file and leaves the player's progress and the replay record as they were.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/race_state.h"
#include "data/replay_file.h"
#include "data/save_file.h"
#include "engine/platform.h"
#include "race/race.h"
#include "race/replay.h"
#include "race/replay_play.h"
#include "support/key_pilot.h"
#include "support/test_support.h"

namespace {

class Replays : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(startRaceRunsOnBuild(ZK_BUILD_DIR), "");
        dir = freshTempDir("race-replay");
    }
    void TearDown() override { stopEngine(); }

    // Records a race on course 1 with the line pilot at the keys into path and reads the file
    // back into replay; the recording run's result into run when asked.
    void recordAndRead(int laps, unsigned seed, const std::string& path, Replay& replay, RunnerResult* run = nullptr);

    std::string dir;
};

// One car's result as zk-race prints it.
std::string carLine(const RunnerCarResult& c) {
    char buf[300];
    std::snprintf(buf, sizeof buf, "body %d finished %d place %d race %.3f best %.3f laps %d fuel %.3f tires %.3f/%.3f "
                  "engine %.3f spins %d slides %d",
                  c.body, c.finished, c.place, c.raceTime, c.bestLap, c.lapsDone, c.fuel, c.tireFront, c.tireRear,
                  c.engine, c.spins, c.longSlides);
    return buf;
}

std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Records one race with the line pilot at the keys; the run's result.
RunnerResult recordRace(RunnerOptions opt, const std::string& path, long retireAt = -1) {
    KeyPilot pilot;
    pilot.retireAt = retireAt;
    opt.playerKeys = 1;
    opt.beforeFrame = pressPilotKeys;
    opt.beforeFrameContext = &pilot;
    opt.record = path.c_str();
    return runRace(opt);
}

void Replays::recordAndRead(int laps, unsigned seed, const std::string& path, Replay& replay, RunnerResult* run) {
    RunnerOptions opt;
    opt.course = 1;
    opt.laps = laps;
    opt.seed = seed;
    const RunnerResult recorded = recordRace(opt, path);
    ASSERT_EQ(recorded.recorded, 1);
    ASSERT_EQ(readReplayFile(path.c_str(), replay, nullptr), 1);
    if (run) *run = recorded;
}

TEST_F(Replays, ARaceRecordedWhileDrawnPlaysBackUndrawnToTheSameEnd) {
    ASSERT_EQ(createFonts(), 0);  // the drawn frame's text layer draws in them
    struct Case {
        const char* what;
        int mode, course, extra, laps, rain;
        long retireAt;
        int wantPit;
    } cases[] = {
        {"class C, dry", MODE_CLASS_C, 1, 0, 1, 0, -1, 0},
        {"class B in the rain", MODE_CLASS_B, 5, 0, 1, 1, -1, 0},
        {"class A, dry", MODE_CLASS_A, 11, 0, 1, 0, -1, 0},
        {"Grand Prix", MODE_GRAND_PRIX, 1, 0, 1, 0, -1, 0},
        {"time attack", MODE_TIME_ATTACK, 3, 0, 0, 0, -1, 0},
        {"free run in the rain", MODE_FREE_RUN, 8, 0, 1, 1, -1, 0},
        {"extra race", MODE_EXTRA_RACE, 0, 1, 1, 0, -1, 0},
        {"retirement from the pause menu", MODE_CLASS_C, 3, 0, 2, 0, 1500, 0},
        {"a Grand Prix race with a pit stop", MODE_GRAND_PRIX, 2, 0, 0, 0, -1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RunnerOptions opt;
        opt.mode = k.mode;
        opt.course = k.course;
        opt.extra = k.extra;
        opt.laps = k.laps;
        opt.rain = k.rain;
        opt.seed = 21;
        opt.fullFrame = 1;
        const std::string path = dir + "/race.zkr";
        const RunnerResult drawn = recordRace(opt, path, k.retireAt);
        ASSERT_EQ(drawn.ok, 1);
        ASSERT_EQ(drawn.recorded, 1);
        if (k.wantPit) {
            EXPECT_GT(drawn.pitServices, 0) << "the case is meant to hold a pit stop";
        }
        if (k.retireAt >= 0) {
            EXPECT_GE(drawn.car[game.playerCar].bestLap, 59 * 60.0) << "the player did not retire";
        }

        Replay replay;
        std::string message;
        ASSERT_EQ(readReplayFile(path.c_str(), replay, &message), 1) << message;
        EXPECT_EQ(replay.header.frames, drawn.frames);
        RunnerOptions again;
        again.replay = &replay;
        const RunnerResult played = runRace(again);
        ASSERT_EQ(played.ok, 1) << played.message;
        EXPECT_EQ(played.frames, drawn.frames);
        EXPECT_EQ(played.digest, drawn.digest);
        EXPECT_EQ(played.replayDigestMatches, 1);
        ASSERT_EQ(played.cars, drawn.cars);
        for (int i = 0; i < drawn.cars; ++i) EXPECT_EQ(carLine(played.car[i]), carLine(drawn.car[i])) << "car " << i;
    }
}

// The keys matter: the same seed with other keys (none: the car stands on the grid) is another race.
TEST_F(Replays, PlayedKeysDecideThePlayersRace) {
    Replay replay;
    RunnerResult driven{};
    ASSERT_NO_FATAL_FAILURE(recordAndRead(1, 5, dir + "/keys.zkr", replay, &driven));
    Replay idle = replay;
    idle.runs.clear();
    idle.header.frames = 0;
    for (int f = 0; f < replay.header.frames; ++f) appendReplayFrame(idle, 0);
    RunnerOptions play;
    play.replay = &idle;
    const RunnerResult standing = runRace(play);
    ASSERT_EQ(standing.ok, 1);
    EXPECT_NE(standing.digest, driven.digest);
    EXPECT_EQ(standing.car[game.playerCar].lapsDone, 0);
}

// Every way a file can be unplayable: the reader says so, naming the file, and changes nothing.
TEST_F(Replays, UnplayableFilesAreRefusedWithTheirName) {
    RunnerOptions opt;
    opt.course = 1;
    opt.laps = 1;
    opt.seed = 9;
    opt.frameLimit = 900;
    const std::string good = dir + "/good.zkr";
    ASSERT_EQ(recordRace(opt, good).recorded, 1);
    const std::vector<unsigned char> image = fileBytes(good);
    ASSERT_GT(image.size(), 200u);

    auto withCheck = [](std::vector<unsigned char> b) {
        // The file's check sum recomputed, so only the change itself is wrong.
        uint64_t h = 1469598103934665603ull;
        for (size_t i = 0; i + 8 < b.size(); ++i) h = (h ^ b[i]) * 1099511628211ull;
        for (int i = 0; i < 8; ++i) b[b.size() - 8 + size_t(i)] = uint8_t(h >> (8 * i));
        return b;
    };
    struct Bad {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* says;
    };
    std::vector<unsigned char> flipped = image, version = image, empty, tail = image, course = image;
    flipped[image.size() / 2] ^= 0x10;
    version[4] = 2;
    tail.push_back(0);
    course[20] = 99;  // the course number (first race field after magic, version, identity, mode)
    std::vector<Bad> bad = {
        {"empty.zkr", empty, "not a replay file"},
        {"text.zkr", std::vector<unsigned char>{'h', 'e', 'l', 'l', 'o', '\n', 0, 0, 0}, "not a replay file"},
        {"cut_header.zkr", std::vector<unsigned char>(image.begin(), image.begin() + 40), "cut short"},
        {"cut_runs.zkr", std::vector<unsigned char>(image.begin(), image.end() - 14), "cut short"},
        {"cut_check.zkr", std::vector<unsigned char>(image.begin(), image.end() - 3), "cut short"},
        {"flipped.zkr", flipped, "damaged"},
        {"tail.zkr", tail, "damaged"},
        {"course.zkr", withCheck(course), "course number"},
        {"version.zkr", withCheck(version), "another version"},
    };
    PlayerProgress before = game.progress;
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        const std::string path = dir + "/" + b.name;
        writeBytes(path, b.bytes);
        Replay r;
        r.header.course = 6;
        std::string message;
        EXPECT_EQ(readReplayFile(path.c_str(), r, &message), 0);
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(b.says), std::string::npos) << message;
        EXPECT_EQ(r.header.course, 6);
        EXPECT_TRUE(r.runs.empty());
    }
    // Neither a missing file, a folder nor a pipe hangs or passes.
    ASSERT_EQ(mkfifo((dir + "/pipe.zkr").c_str(), 0600), 0);
    for (const char* name : {"missing.zkr", "", "pipe.zkr"}) {
        Replay r;
        std::string message;
        EXPECT_EQ(readReplayFile((dir + "/" + name).c_str(), r, &message), 0) << name;
        EXPECT_FALSE(message.empty());
    }

    // A whole file recorded on other data: read, but its race is not set up, and the player's
    // progress stays as it was.
    std::vector<unsigned char> other = image;
    other[8] ^= 0x55;  // the data identity
    const std::string otherPath = dir + "/other_data.zkr";
    writeBytes(otherPath, withCheck(other));
    Replay r;
    ASSERT_EQ(readReplayFile(otherPath.c_str(), r, nullptr), 1);
    RunnerOptions play;
    play.replay = &r;
    play.replayName = otherPath.c_str();
    const RunnerResult refused = runRace(play);
    EXPECT_EQ(refused.ok, 0);
    EXPECT_NE(refused.message.find("other game data"), std::string::npos) << refused.message;
    EXPECT_NE(refused.message.find(otherPath), std::string::npos) << refused.message;
    EXPECT_EQ(std::memcmp(&before, &game.progress, sizeof before), 0);

    // zk-race stops on each with exit status 2 and the file's name on standard error.
    const std::string tool = std::string(ZK_BUILD_DIR) + "/zk-race";
    for (const char* name : {"flipped.zkr", "version.zkr", "other_data.zkr", "missing.zkr"}) {
        const std::string err = dir + "/err.txt";
        const std::string cmd = tool + " --replay " + dir + "/" + name + " --data " + ZK_BUILD_DIR + "/data 2>" + err +
                                " >/dev/null";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << name;
        EXPECT_EQ(WEXITSTATUS(status), 2) << name;
        const std::vector<unsigned char> text = fileBytes(err);
        EXPECT_NE(std::string(text.begin(), text.end()).find(name), std::string::npos) << name;
    }
}

// A small replay of its own: `frames` frames of keys that change every frame.
Replay smallReplay(int frames) {
    Replay r;
    r.header.carCount = 1;
    for (int f = 0; f < frames; ++f) appendReplayFrame(r, uint32_t(f % 3));
    return r;
}

std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string g_replacedPath;
int g_renames = 0;
bool g_oldWholeAtRename = false;
std::string g_tempName;

// At the moment before the new file takes the old one's place (where a killed writer stops): the
// old replay is still there whole, and the new one is in a file of its own.
void checkBeforeRename(const char* tempPath) {
    ++g_renames;
    g_tempName = tempPath;
    const std::vector<unsigned char> now = fileBytes(g_replacedPath);
    Replay r;
    g_oldWholeAtRename = decodeReplay(now.data(), now.size(), r, nullptr) == 1 && r.header.frames == 5;
}

// A replay file is replaced whole or not at all: the old one stays readable until the rename, the
// new one is written under a name of its own (two copies of the game never share one), and a
// write that cannot be made names the file, leaves nothing behind and returns -1.
TEST_F(Replays, WritingReplacesTheFileWholeOrNotAtAll) {
    const std::string path = dir + "/last.zkr";
    ASSERT_EQ(writeReplayFile(path.c_str(), smallReplay(5)), 1);
    g_replacedPath = path;
    g_renames = 0;
    platformSetBeforeRenameHook(checkBeforeRename);
    const int wrote = writeReplayFile(path.c_str(), smallReplay(9));
    platformSetBeforeRenameHook(nullptr);
    ASSERT_EQ(wrote, 1);
    EXPECT_EQ(g_renames, 1) << "the replay was not written through the safe writer";
    EXPECT_TRUE(g_oldWholeAtRename) << "the old replay was not whole while the new one was being written";
    EXPECT_EQ(g_tempName.rfind(path + ".", 0), 0u) << g_tempName;
    EXPECT_NE(g_tempName, path + ".tmp") << "a fixed temporary name is shared by every copy of the game";
    Replay back;
    std::string message;
    ASSERT_EQ(readReplayFile(path.c_str(), back, &message), 1) << message;
    EXPECT_EQ(back.header.frames, 9);
    EXPECT_EQ(folderNames(dir), std::vector<std::string>{"last.zkr"});

    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"the path is a folder", dir + "/folder.zkr"},
        {"its folder is missing", dir + "/missing/x.zkr"},
        {"its folder is a file", dir + "/last.zkr/x.zkr"},
    };
    ASSERT_EQ(mkdir((dir + "/folder.zkr").c_str(), 0755), 0);
    const std::vector<std::string> before = folderNames(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        const int r = writeReplayFile(c.path.c_str(), smallReplay(3));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r, -1);
        EXPECT_NE(said.find("The replay " + c.path + " could not be written: "), std::string::npos) << said;
        EXPECT_EQ(folderNames(dir), before) << "the failed write left a file behind";
        EXPECT_TRUE(folderNames(dir + "/folder.zkr").empty());
    }
    ASSERT_EQ(readReplayFile(path.c_str(), back, &message), 1) << message;
    EXPECT_EQ(back.header.frames, 9);
}

// A played race leaves the player's progress as it found it, though its teardown books a result.
TEST_F(Replays, PlayingBooksNothingIntoTheProgress) {
    Replay r;
    ASSERT_NO_FATAL_FAILURE(recordAndRead(1, 2, dir + "/won.zkr", r));
    resetProgress();
    game.progress.currentCar = 0;
    unsigned char before[SAVE_FILE_BYTES], after[SAVE_FILE_BYTES];
    encodeProgress(game.progress, before);
    RunnerOptions play;
    play.replay = &r;
    ASSERT_EQ(runRace(play).ok, 1);
    encodeProgress(game.progress, after);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
}

// The race state of a moment, byte for byte: every car of the field and the race record.
struct Moment {
    std::vector<unsigned char> bytes;
    uint64_t digest = 0;
};

Moment momentNow() {
    Moment m;
    const unsigned char* cars = reinterpret_cast<const unsigned char*>(raceCars);
    m.bytes.assign(cars, cars + sizeof(RaceCar) * size_t(game.carCount));
    const unsigned char* r = reinterpret_cast<const unsigned char*>(&race);
    m.bytes.insert(m.bytes.end(), r, r + sizeof race);
    m.bytes.push_back(uint8_t(game.sceneFrames));
    m.digest = raceStateDigest();
    return m;
}

// Rewinding 10 s, jumping on 10 s and stepping one frame either way land on exactly the state the
// race had at that frame when it was played straight through, and a race played on after them
// ends where the recording did: with every snapshot kept, and with a cap so small that they were
// thinned several times (which leaves one on every multiple of the doubled spacing reached).
TEST_F(Replays, RewindAndFrameStepsLandOnTheRecordedStateBitForBit) {
    const std::string path = dir + "/rewind.zkr";
    Replay replay;
    ASSERT_NO_FATAL_FAILURE(recordAndRead(2, 13, path, replay));
    ASSERT_GT(replay.header.frames, 3000);
    const long frames = replay.header.frames;
    for (const int cap : {SNAPSHOT_CAP, 4}) {
        SCOPED_TRACE("a cap of " + std::to_string(cap) + " snapshots");
        // Once played through: the first doubling of the spacing whose multiples up to the end fit.
        long spacing = SNAPSHOT_FRAMES;
        while (frames / spacing + 1 > cap) spacing *= 2;
        std::string message;
        ASSERT_EQ(setUpReplayRace(replay, path.c_str(), &message), 1) << message;
        beginPlayback();
        replayPlayer.snapshotCap = cap;
        // Frames off the snapshots' beat and on it, at the start, mid-race and near the end.
        const long at[] = {601, 1537, 5 * SNAPSHOT_FRAMES, 5 * SNAPSHOT_FRAMES + 1, frames - 2};
        std::vector<std::pair<long, Moment>> seen;
        while (playbackFrame() < frames) {
            const long f = playbackFrame();
            for (long a : at)
                for (long g : {a - 600, a - 1, a, a + 1})
                    if (g == f) seen.push_back({f, momentNow()});
            playbackStep(0);
        }
        EXPECT_EQ(replayPlayer.snapshotSpacing, spacing);
        EXPECT_LE(int(replayPlayer.snapshots.size()), cap);
        std::vector<long> want, have;
        for (long f = 0; f <= frames; f += spacing) want.push_back(f);
        for (const RaceSnapshot& snap : replayPlayer.snapshots) have.push_back(snap.frame);
        EXPECT_EQ(have, want) << "the snapshots are not one on every multiple of the spacing";
        auto expectAt = [&](long f, const char* how) {
            for (const auto& [frame, m] : seen)
                if (frame == f) {
                    const Moment now = momentNow();
                    EXPECT_EQ(playbackFrame(), f) << how;
                    EXPECT_EQ(now.digest, m.digest) << how << " to frame " << f;
                    EXPECT_TRUE(now.bytes == m.bytes) << how << " to frame " << f << ": the bytes differ";
                    return;
                }
            ADD_FAILURE() << "frame " << f << " was not kept";
        };
        for (long a : at) {
            seekPlayback(a);
            expectAt(a, "a jump");
            seekPlayback(a - 600);
            expectAt(a - 600, "rewind 10 s");
            seekPlayback(a);
            expectAt(a, "on 10 s");
            seekPlayback(a - 1);
            expectAt(a - 1, "one frame back");
            seekPlayback(a + 1);
            seekPlayback(a);
            expectAt(a, "one frame on and back");
        }
        seekPlayback(1537);
        while (playbackFrame() < frames) playbackStep(0);
        EXPECT_EQ(raceStateDigest(), replay.header.finalDigest);
        endPlayback();
        endReplayRace();
    }
}

}  // namespace
