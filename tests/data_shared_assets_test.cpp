// The start-up loader of the shared pictures, models, sounds and counts, on a small data folder
// the test writes, and the game's start on the data folder the build makes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/config.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "engine/sound_headless.h"
#include "engine3d_fixtures.h"
#include "sound_files.h"
#include "support/test_support.h"

namespace {

std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

namespace fs = std::filesystem;

// Every file the loader opens, relative to the data folder, in load order.
std::vector<std::string> pictureFiles() {
    std::vector<std::string> f = {"back.png",        "black.png",       "finish.png",      "edge.png",
                                  "title_pic.png",   "title_menu1.png", "title_menu2.png", "title_menu3.png",
                                  "title_menu4.png", "pausemenu.png",   "pausemenu_pad.png", "rain.png",        "logo.png",
                                  "cir.png",         "to.png",          "menutab.png",     "menutab2.png",
                                  "menutab3.png",    "menutab4.png",    "menutab5.png",    "result.png",
                                  "gold.png",        "reverse.png",     "notice.png",      "cc.png",
                                  "cb.png",          "ca.png",          "ta.png",          "gp.png",
                                  "cex.png",         "cinfo1.png",      "cinfo2.png"};
    for (int n = 1; n <= 14; ++n) f.push_back("c" + std::to_string(n) + ".png");
    for (int n = 1; n <= 14; ++n) f.push_back("c" + std::to_string(n) + "l.png");
    for (int n = 1; n <= 10; ++n) f.push_back("menu_title" + std::to_string(n) + ".png");
    for (const char* s : {"menu_title_ex.png", "bar.png", "bar2.png"}) f.push_back(s);
    for (int n = 1; n <= 11; ++n) f.push_back("set_" + std::to_string(n) + ".png");
    for (std::string& s : f) s = "image/" + s;
    return f;
}
const char* const SHOWROOMS[] = {"model/other/garage/Showroom.sig", "model/other/garage/Showroom3.sig",
                                 "model/other/garage/Showroom2.sig"};
const char* const EFFECTS[] = {"se/s1.wav", "se/s2.wav", "se/s3.wav", "se/s4.wav", "se/sig1.wav",
                               "se/sig2.wav", "se/s5.wav", "se/s6.wav", "se/s7.wav", "se/s8.wav"};

class SharedAssetsLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        root = freshTempDir(std::string("assets-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        data = root + "/data/";
        for (const std::string& p : pictureFiles()) writeAt(p, "");
        const std::vector<unsigned char> box = boxSigBytes();
        for (const char* s : SHOWROOMS) writeAt(s, std::string(box.begin(), box.end()));
        for (const char* s : EFFECTS) {
            fs::create_directories(fs::path(data + s).parent_path());
            ASSERT_TRUE(soundtest::writeToneWav(data + s, 440, 0.05));
        }
        fs::create_directories(data + "bgm");
        ASSERT_TRUE(soundtest::writeToneOgg(data + "bgm/1.ogg", 220, 0.2));
        writeAt("model/car/carnum.ini", "45\n7\n");
        writeAt("race/racenum.ini", "3\r\n");
        ASSERT_EQ(enterGameHome(root + "/player"), 0);  // a home of its own for the save file

        ASSERT_NE(startHeadlessEngine(), 0);
        std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", data.c_str());
        messagesBefore = platformMessageCount();
    }
    void TearDown() override {
        stopEngine();
        ASSERT_EQ(chdir(oldDir), 0);
    }
    // A file of the folder; a picture gets a small PNG whatever the contents say.
    void writeAt(const std::string& relative, const std::string& bytes) {
        const std::string path = data + relative;
        fs::create_directories(fs::path(path).parent_path());
        if (relative.size() > 4 && relative.substr(relative.size() - 4) == ".png")
            ASSERT_TRUE(writeSolidPng(path, 4, 2, 10, 20, 30, 255));
        else
            ASSERT_TRUE(writeFile(path, bytes));
    }
    int newMessages() { return platformMessageCount() - messagesBefore; }
    std::string lastMessage() { return platformMessageText(platformMessageCount() - 1); }

    char oldDir[4096];
    std::string root, data;
    int messagesBefore = 0;
};

TEST_F(SharedAssetsLoad, LoadsEverythingInOrder) {
    game.effectVolume = 0;  // as read from config.ini: counts as 1, so 1/250
    game.bgmVolume = 350;
    ASSERT_EQ(loadSharedAssets(), 0);
    EXPECT_EQ(newMessages(), 0);

    EXPECT_EQ(game.carModelCount, 45);  // the first line; the rest of carnum.ini is ignored
    EXPECT_EQ(game.extraRaceCount, 3);
    EXPECT_DOUBLE_EQ(game.effectVolume, 1.0 / 250);
    EXPECT_DOUBLE_EQ(game.bgmVolume, 0.5);

    // Every picture has its own handle, in the order of the list (two from cir.png).
    const SharedAssets& a = game.assets;
    std::vector<int> pictures = {a.back, a.black, a.finish, a.edge, a.titlePic};
    for (int h : a.titleMenu) pictures.push_back(h);
    for (int h : {a.pauseMenu, a.pauseMenuPad, a.rain, a.logo, a.cir[0], a.cir[1], a.to}) pictures.push_back(h);
    for (int h : a.menuTab) pictures.push_back(h);
    for (int h : {a.result, a.gold, a.reverse, a.notice, a.cc, a.cb, a.ca, a.ta, a.gp, a.cex, a.cinfo1, a.cinfo2})
        pictures.push_back(h);
    for (int n = 1; n <= 14; ++n) pictures.push_back(a.courseSmall[n]);
    for (int n = 1; n <= 14; ++n) pictures.push_back(a.courseLarge[n]);
    for (int n = 1; n <= 10; ++n) pictures.push_back(a.menuTitle[n]);
    for (int h : {a.menuTitleEx, a.bar, a.bar2}) pictures.push_back(h);
    for (int n = 1; n <= 11; ++n) pictures.push_back(a.partSetImages[n]);
    ASSERT_EQ(pictures.size(), 85u);
    for (size_t i = 1; i < pictures.size(); ++i) EXPECT_GT(pictures[i], pictures[i - 1]) << i;
    EXPECT_GT(pictures[0], 0);
    EXPECT_EQ(a.partSetImages[0], 0);
    EXPECT_EQ(a.courseSmall[0], 0);
    EXPECT_EQ(a.menuTitle[0], 0);
    for (int m : a.showroom) EXPECT_GT(m, 0);
    EXPECT_EQ(std::set<int>(std::begin(a.showroom), std::end(a.showroom)).size(), 3u);

    // The ten effects at the effect volume, the music at the music volume.
    const int effects[] = {a.se[1], a.se[2], a.se[3], a.se[4], a.sig1, a.sig2, a.se[5], a.se[6], a.se[7], a.se[8]};
    for (int s : effects) {
        E3DSoundInfo info{};
        ASSERT_EQ(E3DGetSoundInfo(s, &info), 0) << s;
        EXPECT_FLOAT_EQ(info.volume, 1.0f / 250) << s;
        EXPECT_EQ(info.positional, 0);
    }
    E3DSoundInfo music{};
    ASSERT_EQ(E3DGetSoundInfo(a.bgm, &music), 0);
    EXPECT_FLOAT_EQ(music.volume, 0.5f);
    EXPECT_EQ(music.streamed, 1);

    // Prize tables, start-up and new-game values; no save file, so a new game.
    EXPECT_EQ(game.prizes.classCPrizes[0][0], 350);
    EXPECT_EQ(game.prizes.classCPrizes[3][1], 350);
    EXPECT_EQ(game.prizes.classBPrizes[5][0], 900);
    EXPECT_EQ(game.prizes.classAPrizes[1][1], 850);
    EXPECT_EQ(game.prizes.classAPrizes[6][2], 500);
    EXPECT_EQ(game.prizes.extraPrizes[1], 350);
    const PlayerProgress& p = game.progress;
    EXPECT_EQ(p.gold, 500);
    EXPECT_EQ(p.padButtons[8], 999);
    EXPECT_EQ(p.lapRecordMin[14][4], 99);
    EXPECT_EQ(game.shopListed.cars[99], 1);
    // The new game ran before carnum.ini: it covered the default 41 models, not 45.
    EXPECT_EQ(p.paintRed[40], 255);
    EXPECT_EQ(p.paintRed[41], 0);
}

TEST_F(SharedAssetsLoad, PrizeTables) {
    fillPrizeTables();
    const PrizeTables& t = game.prizes;
    const int c[4][3] = {{350, 250, 150}, {450, 300, 200}, {450, 300, 200}, {600, 350, 200}};
    const int b[6][3] = {{800, 600, 400}, {800, 600, 400}, {800, 600, 400},
                         {800, 600, 400}, {900, 600, 400}, {900, 600, 400}};
    const int a[7][3] = {{1100, 800, 600}, {1100, 850, 600}, {1100, 850, 600}, {1100, 850, 600},
                         {1200, 900, 600}, {1200, 900, 600}, {1200, 700, 500}};
    EXPECT_EQ(std::memcmp(t.classCPrizes, c, sizeof c), 0);
    EXPECT_EQ(std::memcmp(t.classBPrizes, b, sizeof b), 0);
    EXPECT_EQ(std::memcmp(t.classAPrizes, a, sizeof a), 0);
    const int e[3] = {600, 350, 200};
    EXPECT_EQ(std::memcmp(t.extraPrizes, e, sizeof e), 0);
}

// The save file is read last, over the new game.
TEST_F(SharedAssetsLoad, ReadsTheSaveFileLast) {
    game.carModelCount = DEFAULT_CAR_MODELS;
    setStartUpProgress();
    resetProgress();
    game.progress.gold = 4321;
    game.progress.currentCar = 44;  // valid only once carnum.ini's 45 models are known
    ASSERT_EQ(saveProgress(), 1);
    std::memset(&game.progress, 0, sizeof game.progress);
    ASSERT_EQ(loadSharedAssets(), 0);
    EXPECT_EQ(game.progress.gold, 4321);
    EXPECT_EQ(game.progress.currentCar, 44);
}

// Each kind of shared file, missing and then damaged in turn: the load stops with one message
// naming the file, and the save is not read (nothing of it is lost: the file stays as it was).
TEST_F(SharedAssetsLoad, MissingOrDamagedFileEndsTheLoadWithItsName) {
    std::vector<std::string> files = {"image/back.png", "image/cir.png", "image/c7l.png", "image/menu_title8.png",
                                      "image/bar2.png", "image/set_11.png"};
    for (const char* s : SHOWROOMS) files.push_back(s);
    files.push_back("se/sig2.wav");
    files.push_back("se/s8.wav");
    files.push_back("bgm/1.ogg");
    game.carModelCount = DEFAULT_CAR_MODELS;
    setStartUpProgress();
    resetProgress();
    game.progress.gold = 777;
    ASSERT_EQ(saveProgress(), 1);
    const std::string saved = readFile("savedata.zkf");
    for (const bool damaged : {false, true}) {
        for (const std::string& m : files) {
            SCOPED_TRACE(m + (damaged ? " damaged" : " missing"));
            const std::string path = data + m, aside = path + ".aside";
            ASSERT_EQ(std::rename(path.c_str(), aside.c_str()), 0);
            if (damaged) {
                ASSERT_TRUE(writeFile(path, "not what it should be"));
            }
            game.progress.gold = 0;
            const int before = platformMessageCount();
            EXPECT_EQ(loadSharedAssets(), 1);
            ASSERT_EQ(platformMessageCount(), before + 1);
            const std::string said = platformMessageText(before);
            EXPECT_NE(said.find(u8s(u8"ゲームのデータを読み込めませんでした。")), std::string::npos) << said;
            EXPECT_NE(said.find(path), std::string::npos) << said;
            EXPECT_EQ(game.progress.gold, 500);  // the new game; the save was not read
            ASSERT_EQ(std::rename(aside.c_str(), path.c_str()), 0);
        }
    }
    EXPECT_EQ(readFile("savedata.zkf"), saved);
}

TEST_F(SharedAssetsLoad, MissingCountFilesAreReported) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"model/car/carnum.ini", reinterpret_cast<const char*>(u8"カーモデル設定数ファイル(carnum.ini)を開けませんでした。")},
        {"race/racenum.ini", reinterpret_cast<const char*>(u8"追加レース数ファイル(racenum.ini)を開けませんでした。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = data + c.file, aside = path + ".aside";
        ASSERT_EQ(std::rename(path.c_str(), aside.c_str()), 0);
        const int before = platformMessageCount();
        EXPECT_EQ(loadSharedAssets(), 1);
        ASSERT_EQ(platformMessageCount(), before + 1);
        EXPECT_EQ(lastMessage(), c.message);
        ASSERT_EQ(std::rename(aside.c_str(), path.c_str()), 0);
    }
}

// carnum.ini's first number, held to the 100 models the game has room for with a line on standard
// error; a first line without a positive number stops the start with a message naming the file,
// since no car model at all cannot be raced.
TEST_F(SharedAssetsLoad, CarModelCount) {
    struct Case {
        const char* text;
        int models;  // 0: the start stops with a message
        bool held;
    };
    const Case cases[] = {{"45\nmore\n", 45, false}, {"41", 41, false},          {"100\n", 100, false},
                          {"101\n", 100, true},     {"99999999999\n", 100, true}, {"1\n", 1, false},
                          {"0\n", 0, false},         {"-5\n", 0, false},            {"no number\n", 0, false},
                          {"", 0, false},            {"  12 cars\r\n", 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeAt("model/car/carnum.ini", c.text);
        const int before = platformMessageCount();
        testing::internal::CaptureStderr();
        const int result = loadSharedAssets();
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.models == 0) {
            EXPECT_EQ(result, 1);
            ASSERT_EQ(platformMessageCount(), before + 1);
            EXPECT_NE(lastMessage().find(data + "model/car/carnum.ini"), std::string::npos) << lastMessage();
            continue;
        }
        ASSERT_EQ(result, 0);
        EXPECT_EQ(platformMessageCount(), before);
        EXPECT_EQ(game.carModelCount, c.models);
        EXPECT_EQ(err.find("carnum.ini") != std::string::npos, c.held) << err;
    }
}

// The game's own start, step by step as the entry point runs it, on the data folder and the
// config.ini that the build writes. The headless engine stands in for the window.
TEST(GameStart, StartsOnTheBuiltDataFolder) {
    const std::string buildDir = ZK_BUILD_DIR;
    std::vector<std::string> needed = pictureFiles();
    for (const char* s : SHOWROOMS) needed.push_back(s);
    for (const char* s : EFFECTS) needed.push_back(s);
    for (const char* s : {"bgm/1.ogg", "model/car/carnum.ini", "race/racenum.ini"}) needed.push_back(s);
    std::string absent;
    for (const std::string& n : needed)
        if (!fs::exists(buildDir + "/data/" + n)) absent += " " + n;
    EXPECT_EQ(absent, "") << "the data builder does not write these";
    char oldDir[4096];
    ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
    const std::string work = freshTempDir("game-start");
    ASSERT_EQ(enterGameHome(work), 0);
    EXPECT_EQ(startGameOnBuild(buildDir), "");
    EXPECT_GE(game.carModelCount, 1);
    EXPECT_GT(game.assets.bar2, 0);
    EXPECT_GT(game.assets.bgm, 0);
    EXPECT_EQ(game.progress.gold, 500);
    stopEngine();
    ASSERT_EQ(chdir(oldDir), 0);
}

// Without config.ini beside the program the start stops with the message, before the engine.
TEST(GameStart, MissingConfigIsReported) {
    char exe[1024] = {};
    ASSERT_EQ(platformExecutablePath(exe, sizeof exe), 0);
    ASSERT_FALSE(fs::exists(fs::path(exe).parent_path() / "config.ini"));
    ASSERT_EQ(enterGameHome(freshTempDir("game-start-no-config")), 0);  // no settings of the player's own
    E3DBye();
    std::memset(&game, 0, sizeof game);
    E3DUseHeadless(1);
    const int before = platformMessageCount();
    EXPECT_EQ(startUp(), 0);
    ASSERT_EQ(platformMessageCount(), before + 1);
    EXPECT_EQ(std::string(platformMessageText(before)),
              reinterpret_cast<const char*>(u8"設定ファイル(config.ini)を開けませんでした。"));
    EXPECT_EQ(game.swapChain, 0);
    platformShutdown();
}

}  // namespace
