// The game's start and a race's set-up on a copy of the built data folder with one file damaged at
// a time: missing, empty, cut in half, overwritten with noise, or a named pipe in its place. Every
// run is a child process, so a crash, an abort or a hang shows from outside: a file the start
// cannot do without stops it with a message naming the file and exit status 1; a file of the race
// stops its set-up with a message naming the file and the course, and the game goes on in the
// menus; the save file is left as it was in every case.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "support/race_start.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

enum class Stage {
    START,  // read by the start (shared pictures, sounds, showrooms, the menu music)
    RACE,   // read by a time attack's set-up on course 1 with the new game's car
};

enum Damage { MISSING, EMPTY, HALF, NOISE, PIPE, DAMAGE_KINDS };
const char* const DAMAGE_NAMES[DAMAGE_KINDS] = {"missing", "empty", "cut in half", "noise", "a named pipe"};
constexpr unsigned bit(Damage d) { return 1u << d; }
constexpr unsigned EVERY_DAMAGE = (1u << DAMAGE_KINDS) - 1;

struct DataFile {
    const char* relative;  // in the data folder
    Stage stage;
    // The damages that stop the start or the set-up with a message; with any other the game goes
    // on and the start or the race runs its frames without a word.
    unsigned refused;
};

// A sound cut short plays as far as it goes (its length is what the file holds); a course's line
// lists are read as far as they hold three numbers to a point.
constexpr unsigned SOUND_REFUSED = EVERY_DAMAGE & ~bit(HALF);
constexpr unsigned COURSE_LIST_REFUSED = bit(MISSING) | bit(PIPE);

// One file of each kind the game loads, and of each reader behind them.
const DataFile FILES[] = {
    {"image/back.png", Stage::START, EVERY_DAMAGE},                   // the first shared picture
    {"image/set_11.png", Stage::START, EVERY_DAMAGE},                 // the last one
    {"se/s1.wav", Stage::START, SOUND_REFUSED},                       // a menu sound
    {"bgm/1.ogg", Stage::START, SOUND_REFUSED},                       // the menu music
    {"model/other/garage/Showroom.sig", Stage::START, EVERY_DAMAGE},  // a showroom model
    {"model/car/1/car.sig", Stage::RACE, EVERY_DAMAGE},               // the player's car body (encoded)
    {"model/other/shadow.sig", Stage::RACE, EVERY_DAMAGE},            // the car's shadow
    {"model/tire/normal1/f-l1.sig", Stage::RACE, EVERY_DAMAGE},       // a wheel
    {"model/course/1/track.sig", Stage::RACE, EVERY_DAMAGE},          // the course model
    {"model/course/1/road.mqo", Stage::RACE, EVERY_DAMAGE},           // the road the cars stand on
    {"model/course/1/wall.mqo", Stage::RACE, EVERY_DAMAGE},           // the walls
    {"model/course/1/sky.sig", Stage::RACE, EVERY_DAMAGE},            // the sky
    {"model/course/1/map.png", Stage::RACE, EVERY_DAMAGE},            // the course map
    {"model/course/1/lset.tdf", Stage::RACE, COURSE_LIST_REFUSED},    // a course data file
    {"image/hud_lap.png", Stage::RACE, EVERY_DAMAGE},                 // a HUD picture
    {"image/m5.png", Stage::RACE, EVERY_DAMAGE},                      // a HUD digit
    {"bgm/4.ogg", Stage::RACE, SOUND_REFUSED},                        // the course's music
};

// Exit codes of the race child beyond the game's own.
constexpr int RACE_RAN = 0, RACE_REFUSED = 3, RACE_NO_START = 4;
// Frames the game runs on after its start (the title) or after the set-up (the race or the menu
// the failed set-up went back to).
constexpr int FRAMES = 40;
// The last guard against a child that hangs; a start and a set-up take a few seconds.
constexpr unsigned HANG_GUARD_SECONDS = 60;

void damage(const std::string& path, Damage d) {
    const std::string bytes = readFile(path);
    fs::remove(path);
    switch (d) {
        case MISSING: break;
        case EMPTY: ASSERT_TRUE(writeFile(path, "")); break;
        case HALF: ASSERT_TRUE(writeFile(path, bytes.substr(0, bytes.size() / 2))); break;
        case NOISE: {
            std::mt19937 random(12345);
            std::string noise(bytes.size(), '\0');
            for (char& c : noise) c = char(random());
            ASSERT_TRUE(writeFile(path, noise));
            break;
        }
        case PIPE: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path; break;
        case DAMAGE_KINDS: break;
    }
}

// What a child run left: how it ended and every message it showed.
struct ChildRun {
    bool exited = false;
    int status = -1;  // the exit status, or the signal that ended it
    int messages = 0;
    std::string said;  // the messages, one after the other
    std::string err;   // its standard error
};

class DamagedData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string build = ZK_BUILD_DIR;
        if (!fs::exists(build + "/data/model/course/1/track.sig") || !fs::exists(build + "/data/image/set_11.png"))
            return;
        work = freshTempDir("damaged-data");
        prog = work + "/prog";
        fs::create_directories(prog);
        fs::copy(build + "/data", prog + "/data", fs::copy_options::recursive);
        fs::copy_file(build + "/config.ini", prog + "/config.ini");
    }
    void SetUp() override {
        if (prog.empty()) GTEST_SKIP() << "the data folder is not built completely yet";
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        ASSERT_EQ(enterGameHome(work + "/player"), 0);
        // A save the player made: whole, with money a new game does not have.
        std::memset(&game, 0, sizeof game);
        game.carModelCount = DEFAULT_CAR_MODELS;
        setStartUpProgress();
        resetProgress();
        game.progress.gold = 4321;
        ASSERT_EQ(saveProgress(), 1);
        save = fs::absolute("savedata.zkf").string();
        saved = readFile(save);
    }
    void TearDown() override {
        if (!prog.empty()) {
            EXPECT_EQ(chdir(oldDir), 0);
        }
    }

    // Runs the game in a child on the copy: the start and FRAMES frames of the title, or the start,
    // a race's set-up and FRAMES frames after it.
    ChildRun runChild(Stage stage) {
        const std::string report = work + "/report.txt", err = work + "/stderr.txt";
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(HANG_GUARD_SECONDS);
            if (!std::freopen(err.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(100);
            E3DUseHeadless(1);
            int status;
            if (stage == Stage::START) {
                status = runGameOn((prog + "/zk").c_str(), FRAMES);
            } else if (racestart::startGame(prog, true) != 0) {
                status = RACE_NO_START;
            } else {
                status = racestart::setUpRaceScene(MODE_TIME_ATTACK, 1) == 0 ? RACE_RAN : RACE_REFUSED;
                for (int f = 0; f < FRAMES && dispatchScene() == 0; ++f) {
                }
            }
            FILE* r = std::fopen(report.c_str(), "w");
            if (!r) _exit(101);
            std::fprintf(r, "%d\n", platformMessageCount());
            for (int i = 0; i < platformMessageCount(); ++i) std::fprintf(r, "%s\n", platformMessageText(i));
            std::fclose(r);
            std::fflush(nullptr);
            _exit(status);
        }
        ChildRun run;
        int w = 0;
        EXPECT_EQ(waitpid(pid, &w, 0), pid);
        run.exited = WIFEXITED(w);
        run.status = run.exited ? WEXITSTATUS(w) : WTERMSIG(w);
        std::ifstream in(report);
        if (in >> run.messages) {
            std::string line;
            std::getline(in, line);
            while (std::getline(in, line)) run.said += line + "\n";
        }
        run.err = readFile(err);
        fs::remove(report);
        return run;
    }

    static std::string work, prog;
    char oldDir[4096];
    std::string save, saved;
};
std::string DamagedData::work, DamagedData::prog;

// The copy as built starts, sets the race up and runs it without a word: the cases below differ
// from it only in their one file.
TEST_F(DamagedData, TheWholeCopyStartsAndRaces) {
    for (Stage stage : {Stage::START, Stage::RACE}) {
        const ChildRun run = runChild(stage);
        EXPECT_TRUE(run.exited) << "signal " << run.status << "\n" << run.err;
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.messages, 0) << run.said;
    }
    EXPECT_EQ(readFile(save), saved);
}

TEST_F(DamagedData, EachFileDamagedInTurn) {
    for (const DataFile& f : FILES) {
        const std::string path = prog + "/data/" + f.relative, aside = work + "/aside";
        fs::copy_file(path, aside, fs::copy_options::overwrite_existing);
        for (int k = 0; k < DAMAGE_KINDS; ++k) {
            const Damage d = Damage(k);
            SCOPED_TRACE(std::string(f.relative) + " " + DAMAGE_NAMES[d]);
            damage(path, d);
            const ChildRun run = runChild(f.stage);
            fs::remove(path);
            fs::copy_file(aside, path);
            ASSERT_TRUE(run.exited) << (run.status == SIGALRM ? "hung" : "killed by signal " + std::to_string(run.status))
                                    << "\n" << run.err;
            if (f.refused & bit(d)) {
                // One message, naming the file, shown and written on standard error.
                EXPECT_EQ(run.messages, 1) << run.said;
                EXPECT_NE(run.said.find(path), std::string::npos) << run.said;
                EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
                EXPECT_EQ(run.status, f.stage == Stage::START ? 1 : RACE_REFUSED) << run.err;
                if (f.stage == Stage::RACE) {  // and the race it was for
                    EXPECT_NE(run.said.find(reinterpret_cast<const char*>(u8"コース1")), std::string::npos) << run.said;
                }
            } else {
                EXPECT_EQ(run.messages, 0) << run.said;
                EXPECT_EQ(run.status, 0) << run.err;
            }
            EXPECT_EQ(readFile(save), saved);
        }
    }
}

}  // namespace
