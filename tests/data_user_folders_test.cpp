// The player's own folders: where the save file and the settings go under the XDG variables and
// their HOME defaults, the one-time carry-over of an older version's save from the working
// directory, and a data folder the game may not write to.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/config.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "data/user_folders.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// One account's environment: each variable is set to the value, "" set empty, or unset when null.
// "@" stands for the test's folder.
struct Env {
    const char* home;
    const char* dataHome;
    const char* configHome;
};

class UserFolders : public ::testing::Test {
protected:
    std::string dir;
    char oldDir[4096] = {};

    void SetUp() override {
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        dir = freshTempDir(std::string("user-folders-") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir + "/work");
        fs::create_directories(dir + "/prog");
        ASSERT_EQ(chdir((dir + "/work").c_str()), 0);  // a working directory with no old save
        E3DUseHeadless(1);
        std::memset(&game, 0, sizeof game);
        game.carModelCount = DEFAULT_CAR_MODELS;
        std::snprintf(game.programDir, sizeof game.programDir, "%s/prog/", dir.c_str());
        setStartUpProgress();
        resetProgress();
    }
    void TearDown() override {
        ASSERT_EQ(chdir(oldDir), 0);
        for (const char* v : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) unsetenv(v);
    }
    std::string expand(const char* v) {
        std::string s = v;
        const size_t at = s.find('@');
        return at == std::string::npos ? s : s.replace(at, 1, dir);
    }
    void setEnv(const char* name, const char* value) {
        if (value)
            setenv(name, expand(value).c_str(), 1);
        else
            unsetenv(name);
    }
    void useEnv(const Env& e) {
        setEnv("HOME", e.home);
        setEnv("XDG_DATA_HOME", e.dataHome);
        setEnv("XDG_CONFIG_HOME", e.configHome);
    }
    void useHomeOnly() { useEnv({"@/home", nullptr, nullptr}); }
    std::string savePath() { return dir + "/home/.local/share/zk/savedata.zkf"; }
    std::string saveImage(int gold) {
        PlayerProgress p = game.progress;
        p.gold = gold;
        unsigned char image[SAVE_FILE_BYTES];
        encodeProgress(p, image);
        return std::string(reinterpret_cast<char*>(image), sizeof image);
    }
};

// Save and settings land where the rules put them, the folders made on the first save and the
// first start; a second start reads them back from there. A variable that is empty or relative
// is ignored for the HOME default.
TEST_F(UserFolders, SaveAndSettingsFollowTheXdgVariablesAndTheirHomeDefaults) {
    struct Case {
        const char* name;
        Env env;
        const char* save;      // expected save file
        const char* settings;  // expected settings file
    };
    const Case cases[] = {
        {"both variables", {"@/home", "@/data", "@/conf"}, "@/data/zk/savedata.zkf", "@/conf/zk/config.ini"},
        {"unset: HOME defaults", {"@/home", nullptr, nullptr}, "@/home/.local/share/zk/savedata.zkf",
         "@/home/.config/zk/config.ini"},
        {"empty: HOME defaults", {"@/home", "", ""}, "@/home/.local/share/zk/savedata.zkf",
         "@/home/.config/zk/config.ini"},
        {"relative: ignored", {"@/home", "rel/data", "rel/conf"}, "@/home/.local/share/zk/savedata.zkf",
         "@/home/.config/zk/config.ini"},
        {"data only", {"@/home2", "@/d2", nullptr}, "@/d2/zk/savedata.zkf", "@/home2/.config/zk/config.ini"},
    };
    ASSERT_TRUE(writeFile(dir + "/prog/config.ini", "0\n700\n250\n250\n250\n250\nDEFAULT\n0\n0\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir + "/home");
        fs::remove_all(dir + "/home2");
        fs::remove_all(dir + "/data");
        fs::remove_all(dir + "/d2");
        fs::remove_all(dir + "/conf");
        useEnv(c.env);
        const std::string save = expand(c.save), settings = expand(c.settings);
        char got[1024];
        ASSERT_EQ(userSavePath(got, sizeof got), 0);
        EXPECT_EQ(std::string(got), save);
        ASSERT_EQ(userConfigPath(got, sizeof got), 0);
        EXPECT_EQ(std::string(got), settings);

        // First start: no settings of the player's own; they begin as the program folder's.
        ASSERT_EQ(readConfig(), 1);
        EXPECT_STREQ(game.playerName, "DEFAULT");
        EXPECT_EQ(readFile(settings), readFile(dir + "/prog/config.ini"));
        // The player's file is the one read from now on, whatever the program folder holds.
        ASSERT_TRUE(writeFile(settings, "0\n700\n250\n250\n250\n250\nMINE\n0\n0\n"));
        ASSERT_EQ(readConfig(), 1);
        EXPECT_STREQ(game.playerName, "MINE");

        // The data folder is made by the first save; the file there is the one loaded.
        EXPECT_FALSE(fs::exists(fs::path(save).parent_path()));
        game.progress.gold = 4321;
        ASSERT_EQ(saveProgress(), 1);
        EXPECT_EQ(readFile(save), saveImage(4321));
        EXPECT_FALSE(fs::exists(dir + "/work/savedata.zkf"));  // nothing in the working directory
        game.progress.gold = 1;
        ASSERT_EQ(loadProgress(), 1);
        EXPECT_EQ(game.progress.gold, 4321);
    }
}

// An older version's save in the working directory comes along once: it is loaded, copied into
// the data folder and left where it was. Afterwards the data folder's save is the one read, and
// an old file elsewhere (or changed) does not override it.
TEST_F(UserFolders, AnOldSaveInTheWorkingDirectoryIsCarriedOverOnce) {
    useHomeOnly();
    const std::string old = saveImage(1234);
    ASSERT_TRUE(writeFile(dir + "/work/savedata.zkf", old));

    game.progress.gold = 500;
    const int messages = platformMessageCount();
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(loadProgress(), 1);
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.progress.gold, 1234);
    EXPECT_EQ(readFile(savePath()), old);                   // carried over byte for byte
    EXPECT_EQ(readFile(dir + "/work/savedata.zkf"), old);  // and left in place
    EXPECT_NE(said.find(savePath()), std::string::npos) << said;
    EXPECT_EQ(platformMessageCount(), messages);  // a whole save: nothing to report

    // Played on and saved: the new save is in the data folder; the old file is untouched.
    game.progress.gold = 5555;
    ASSERT_EQ(saveProgress(), 1);
    EXPECT_EQ(readFile(dir + "/work/savedata.zkf"), old);
    // The next start, from the same folder or from one with another old save, reads the new one.
    for (const char* work : {"/work", "/prog"}) {
        SCOPED_TRACE(work);
        ASSERT_EQ(chdir((dir + work).c_str()), 0);
        ASSERT_TRUE(writeFile(dir + work + "/savedata.zkf", saveImage(777)));
        game.progress.gold = 0;
        ASSERT_EQ(loadProgress(), 1);
        EXPECT_EQ(game.progress.gold, 5555);
    }
}

// A damaged old save is carried over as it stands (the damage reported once, on loading), not
// repaired into the copy: the player's file is never rewritten behind their back.
TEST_F(UserFolders, ADamagedOldSaveIsCarriedOverAsItIs) {
    useHomeOnly();
    const std::string shortFile = saveImage(2000).substr(0, 2884);
    ASSERT_TRUE(writeFile(dir + "/work/savedata.zkf", shortFile));
    const int messages = platformMessageCount();
    ASSERT_EQ(loadProgress(), 1);
    EXPECT_EQ(game.progress.gold, 2000);
    EXPECT_EQ(readFile(savePath()), shortFile);
    EXPECT_EQ(platformMessageCount(), messages + 1);
}

// With no save anywhere, loading says nothing and keeps the progress; nothing is made.
TEST_F(UserFolders, NoSaveAnywhereIsNoErrorAndMakesNoFolder) {
    useHomeOnly();
    game.progress.gold = 321;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(loadProgress(), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(game.progress.gold, 321);
    EXPECT_FALSE(fs::exists(dir + "/home"));
}

// The data folder cannot be written (its owner made it read-only): the save fails with a message
// that names the folder, and the previous save stays whole. Root writes anywhere, so the save is
// tried by a child process that has given root up.
TEST_F(UserFolders, AReadOnlyDataFolderKeepsThePreviousSave) {
    useHomeOnly();
    const std::string folder = dir + "/home/.local/share/zk";
    fs::create_directories(folder);  // open to passers-by, for the child below
    game.progress.gold = 100;
    ASSERT_EQ(saveProgress(), 1);
    const std::string before = readFile(savePath());
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    if (geteuid() == 0) {
        // The child walks to the folder as "nobody": every folder above must let it through.
        for (fs::path p = folder; p != p.root_path(); p = p.parent_path()) {
            struct stat st;
            ASSERT_EQ(stat(p.c_str(), &st), 0);
            if ((st.st_mode & S_IXOTH) == 0) GTEST_SKIP() << p << " cannot be passed by another user";
        }
    }
    fflush(stdout);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(out[0]);
        dup2(out[1], 1);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        game.progress.gold = 200;
        const int messages = platformMessageCount();
        const int r = saveProgress();
        fflush(stdout);
        _exit(r == -1 && platformMessageCount() == messages + 1 ? 0 : 11);
    }
    close(out[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(folder.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not give root up; 11: the save did not fail with a message";
    EXPECT_NE(said.find(folder), std::string::npos) << said;
    EXPECT_NE(said.find("previous save"), std::string::npos) << said;
    EXPECT_EQ(readFile(savePath()), before);
    EXPECT_FALSE(fs::exists(savePath() + ".tmp"));
}

}  // namespace
