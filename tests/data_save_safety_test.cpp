// The save file when more than one copy of the game saves, when a save is killed part-way, and
// when the file in the save's place is unreadable, read-only, a link, a pipe or a folder; the
// save's folder when saves cannot be written there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "data/game_state.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The file image of the progress with the given gold.
std::string imageWithGold(int gold) {
    const int was = game.progress.gold;
    game.progress.gold = gold;
    std::string bytes(SAVE_FILE_BYTES, '\0');
    encodeProgress(game.progress, reinterpret_cast<unsigned char*>(bytes.data()));
    game.progress.gold = was;
    return bytes;
}

bool lastMessageHas(const std::string& part) {
    const int n = platformMessageCount();
    return n > 0 && std::string(platformMessageText(n - 1)).find(part) != std::string::npos;
}

// A pipe pair for a child that stops before the save's rename until the parent lets it go on (the
// backup's own write goes through).
int g_toParent[2], g_toChild[2];
void pauseBeforeRename(const char* temp) {
    if (std::strstr(temp, ".bak.")) return;
    char c = 'w';
    (void)!write(g_toParent[1], &c, 1);
    (void)!read(g_toChild[0], &c, 1);
}

class SaveSafety : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        dir = freshTempDir(std::string("safety-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_EQ(enterGameHome(dir), 0);
        folder = dir + "/data/zk";
        save = folder + "/savedata.zkf";
        E3DUseHeadless(1);
        std::memset(&game, 0, sizeof game);
        game.carModelCount = DEFAULT_CAR_MODELS;
        setStartUpProgress();
        resetProgress();
        platformSetAnswer(0);
    }
    void TearDown() override {
        platformSetBeforeRenameHook(nullptr);
        platformSetAnswer(0);
        ASSERT_EQ(chdir(oldDir), 0);
    }

    // Starts a child that saves the given gold and stops before its rename; returns its pid once
    // it stands there.
    pid_t childStoppedBeforeRename(int gold) {
        if (pipe(g_toParent) != 0 || pipe(g_toChild) != 0) return -1;
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            platformSetBeforeRenameHook(pauseBeforeRename);
            game.progress.gold = gold;
            _exit(saveProgress() == 1 ? 0 : 1);
        }
        char c;
        if (read(g_toParent[0], &c, 1) != 1) return -1;
        return child;
    }
    // Lets the stopped child go on and returns its exit status (or the signal that ended it).
    int letGo(pid_t child) {
        const char c = 'g';
        (void)!write(g_toChild[1], &c, 1);
        int status = 0;
        waitpid(child, &status, 0);
        for (int fd : {g_toParent[0], g_toParent[1], g_toChild[0], g_toChild[1]}) close(fd);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }
    // The save's folder holds nothing but the save, its lock and, when given, its backup.
    void expectNoLeftovers(bool backup) {
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string n = e.path().filename();
            EXPECT_TRUE(n == "savedata.zkf" || n == "savedata.zkf.lock" || (backup && n == "savedata.zkf.bak")) << n;
        }
    }

    char oldDir[4096];
    std::string dir, folder, save;
};

// Two copies of the game save at once, one of them held between its write and its rename: the
// file is always one whole save, the old one or a new one, never empty or mixed.
TEST_F(SaveSafety, TwoSaversAtOnceLeaveOneWholeSave) {
    const std::string oldImage = imageWithGold(100), aImage = imageWithGold(200), bImage = imageWithGold(300);
    enum Second { SAVES_WHILE_FIRST_WAITS, WRITES_WITHOUT_THE_LOCK, FIRST_IS_KILLED };
    struct Case {
        const char* what;
        Second second;
        int secondResult;         // saveProgress of the second copy (0: not run)
        const std::string* whileWaiting;  // the file while the first copy waits
        const std::string* atEnd;         // the file at the end
    };
    const Case cases[] = {
        {"the second copy's save is refused and changes nothing", SAVES_WHILE_FIRST_WAITS, -1, &oldImage, &aImage},
        {"a writer that takes no lock still has a temporary file of its own", WRITES_WITHOUT_THE_LOCK, 0, &bImage,
         &aImage},
        {"the first copy is killed before its rename: the old save stays", FIRST_IS_KILLED, 0, &oldImage, &oldImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(save, oldImage));
        const pid_t a = childStoppedBeforeRename(200);
        ASSERT_GT(a, 0);
        if (c.second == SAVES_WHILE_FIRST_WAITS) {
            game.progress.gold = 300;
            testing::internal::CaptureStdout();
            EXPECT_EQ(saveProgress(), c.secondResult);
            const std::string said = testing::internal::GetCapturedStdout();
            EXPECT_NE(said.find("another copy of the game is saving"), std::string::npos) << said;
            EXPECT_TRUE(lastMessageHas(u8s(u8"ほかに起動しているZK")));
        } else if (c.second == WRITES_WITHOUT_THE_LOCK) {
            ASSERT_EQ(platformWriteFileSafely(save.c_str(), bImage.data(), int(bImage.size())), 0);
        }
        EXPECT_EQ(readFile(save), *c.whileWaiting);
        if (c.second == FIRST_IS_KILLED) {
            kill(a, SIGKILL);
            EXPECT_EQ(letGo(a), 100 + SIGKILL);
        } else {
            EXPECT_EQ(letGo(a), 0);
        }
        EXPECT_EQ(readFile(save), *c.atEnd);
        // The next save clears whatever a killed copy left and works.
        game.progress.gold = 400;
        ASSERT_EQ(saveProgress(), 1);
        EXPECT_EQ(readFile(save), imageWithGold(400));
        expectNoLeftovers(true);
        fs::remove(save + ".bak");
    }
}

// The last whole save is kept as savedata.zkf.bak before each replace; when the save is damaged
// the backup is offered, and taking it loads the previous progress. A damaged save never replaces
// the backup.
TEST_F(SaveSafety, TheBackupIsOfferedWhenTheSaveIsDamaged) {
    struct Case {
        const char* what;
        bool backup;
        int answer;
        int goldLoaded;
        const char8_t* told;  // part of the last message box
    };
    const Case cases[] = {
        {"backup taken", true, 1, 100, u8"savedata.zkf.bak"},
        {"backup refused: the damaged file is read as far as it goes", true, 0, 200,
         u8"読めなかった所は今の値か初期値のままです"},
        {"no backup: the damage is reported", false, 1, 200, u8"読めなかった所は今の値か初期値のままです"},
    };
    const std::string first = imageWithGold(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(save);
        fs::remove(save + ".bak");
        game.progress.gold = 100;
        ASSERT_EQ(saveProgress(), 1);
        EXPECT_FALSE(fs::exists(save + ".bak"));  // nothing to keep before the first save
        game.progress.gold = 200;
        ASSERT_EQ(saveProgress(), 1);
        ASSERT_EQ(readFile(save + ".bak"), first);
        if (!c.backup) fs::remove(save + ".bak");
        // Cut short by a crash of the disk: the first thousand bytes are still there.
        ASSERT_TRUE(writeFile(save, imageWithGold(200).substr(0, 1000)));
        platformSetAnswer(c.answer);
        game.progress.gold = 777;
        ASSERT_EQ(loadProgress(), 1);
        EXPECT_EQ(game.progress.gold, c.goldLoaded);
        EXPECT_TRUE(lastMessageHas(u8s(c.told))) << platformMessageText(platformMessageCount() - 1);
        // Saving over the damaged file keeps the backup as it was.
        ASSERT_EQ(saveProgress(), 1);
        if (c.backup) {
            EXPECT_EQ(readFile(save + ".bak"), first);
        }
        EXPECT_EQ(readFile(save).size(), 3716u);
    }
}

// A damaged current car falls back to body 1, and body 1 is then the player's.
TEST_F(SaveSafety, ARepairedCarIsOwned) {
    std::string bytes = imageWithGold(100);
    const int32_t badCar = 150;
    std::memcpy(&bytes[2884], &badCar, 4);  // currentCar
    for (int i = 0; i < MAX_CAR_MODELS; ++i) std::memset(&bytes[2912 + 4 * size_t(i)], 0, 4);  // ownedCars
    ASSERT_TRUE(writeFile(save, bytes));
    ASSERT_EQ(loadProgress(), 1);
    EXPECT_EQ(game.progress.currentCar, 1);
    EXPECT_EQ(game.progress.ownedCars[1], 1);
}

// Whatever stands in the save's place is the player's: one that cannot be read is not replaced
// unless the player agrees (and is then kept under another name), a read-only one likewise, a
// link is followed, and nothing blocks on a pipe.
TEST_F(SaveSafety, StrangeFilesInTheSavesPlace) {
    const std::string image = imageWithGold(100), newImage = imageWithGold(555);
    enum Kind { READ_ONLY, LINK, PIPE, FOLDER };
    struct Case {
        const char* what;
        Kind kind;
        int loads;         // loadProgress
        const char* told;  // the load's message box, or nullptr for none
        int answer;
        int saves;                // saveProgress with that answer
        bool keptAsOld;           // the old thing now at savedata.zkf.old
    };
    const Case cases[] = {
        {"read-only, the player keeps it", READ_ONLY, 1, nullptr, 0, -1, false},
        {"read-only, the player replaces it", READ_ONLY, 1, nullptr, 1, 1, false},
        {"a link to a save elsewhere", LINK, 1, nullptr, 0, 1, false},
        {"a named pipe, kept", PIPE, -1, "named pipe", 0, -1, false},
        {"a named pipe, replaced", PIPE, -1, "named pipe", 1, 1, true},
        {"a folder, kept", FOLDER, -1, "folder", 0, -1, false},
        {"a folder, replaced", FOLDER, -1, "folder", 1, 1, true},
    };
    const std::string elsewhere = dir + "/elsewhere/savedata.zkf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& p : {save, save + ".old", save + ".bak"}) fs::remove_all(p);
        fs::remove_all(dir + "/elsewhere");
        switch (c.kind) {
            case READ_ONLY:
                ASSERT_TRUE(writeFile(save, image));
                ASSERT_EQ(chmod(save.c_str(), 0444), 0);
                break;
            case LINK:
                fs::create_directories(dir + "/elsewhere");
                ASSERT_TRUE(writeFile(elsewhere, image));
                ASSERT_EQ(symlink(elsewhere.c_str(), save.c_str()), 0);
                break;
            case PIPE: ASSERT_EQ(mkfifo(save.c_str(), 0600), 0); break;
            case FOLDER: ASSERT_EQ(mkdir(save.c_str(), 0700), 0); break;
        }
        const int messages = platformMessageCount();
        game.progress.gold = 1;
        EXPECT_EQ(loadProgress(), c.loads);  // returns at once, also on the pipe
        EXPECT_EQ(game.progress.gold, c.loads == 1 ? 100 : 1);
        if (c.told) {
            ASSERT_EQ(platformMessageCount(), messages + 1);
            EXPECT_TRUE(lastMessageHas(save)) << platformMessageText(messages);
            EXPECT_TRUE(lastMessageHas(c.told)) << platformMessageText(messages);
        } else {
            EXPECT_EQ(platformMessageCount(), messages);
        }

        platformSetAnswer(c.answer);
        game.progress.gold = 555;
        EXPECT_EQ(saveProgress(), c.saves);
        struct stat st;
        ASSERT_EQ(lstat(save.c_str(), &st), 0);
        switch (c.kind) {
            case READ_ONLY: EXPECT_EQ(readFile(save), c.saves == 1 ? newImage : image); break;
            case LINK:
                EXPECT_TRUE(S_ISLNK(st.st_mode));
                EXPECT_EQ(readFile(elsewhere), newImage);
                EXPECT_EQ(readFile(elsewhere + ".bak"), image);
                break;
            case PIPE:
            case FOLDER:
                if (c.saves == 1) {
                    EXPECT_TRUE(S_ISREG(st.st_mode));
                    EXPECT_EQ(readFile(save), newImage);
                } else {
                    EXPECT_EQ(c.kind == PIPE ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode), true);
                }
                break;
        }
        struct stat old;
        const bool oldThere = lstat((save + ".old").c_str(), &old) == 0;
        EXPECT_EQ(oldThere, c.keptAsOld);
        if (oldThere) {
            EXPECT_TRUE(c.kind == PIPE ? S_ISFIFO(old.st_mode) : S_ISDIR(old.st_mode));
        }
    }
}

// A save its owner cannot read (mode 000): the game starts without it and says why, and the file
// is replaced only when the player agrees. Root reads anything, so a child that gave root up plays.
TEST_F(SaveSafety, AnUnreadableSaveIsNeverReplacedWithoutAsking) {
    ASSERT_TRUE(writeFile(save, imageWithGold(100)));
    if (geteuid() == 0) {
        for (fs::path p = folder; p != p.root_path(); p = p.parent_path()) {
            struct stat st;
            ASSERT_EQ(stat(p.c_str(), &st), 0);
            if ((st.st_mode & S_IXOTH) == 0) GTEST_SKIP() << p << " cannot be passed by another user";
        }
        ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    }
    ASSERT_EQ(chmod(save.c_str(), 0), 0);
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer ? "the player agrees" : "the player keeps it");
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
            const int messages = platformMessageCount();
            game.progress.gold = 1;
            if (loadProgress() != -1 || game.progress.gold != 1) _exit(11);
            if (platformMessageCount() != messages + 1 || !lastMessageHas("Permission denied")) _exit(12);
            platformSetAnswer(answer);
            game.progress.gold = 555;
            _exit(saveProgress() == (answer ? 1 : -1) ? 0 : 13);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not give root up; 11: loaded; 12: not told; 13: saved wrongly";
        const std::string kept = answer ? save + ".old" : save;
        EXPECT_EQ(readFile(kept), imageWithGold(100));  // root reads it
        if (answer) {
            EXPECT_EQ(readFile(save), imageWithGold(555));
        }
    }
}

// Sets or clears the locked (immutable) attribute of a folder: nobody, root included, makes a file
// in it, whatever its permission bits say. false when the file system or the user cannot.
bool setLocked(const std::string& path, bool on) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

// The start tries writing in the save's folder, so a folder saves cannot reach is told before the
// player plays, also where the permission bits allow writing. Each case runs in a child: the
// read-only mount stands in a mount namespace of the child's own.
TEST_F(SaveSafety, AFolderSavesCannotReachIsToldAtTheStart) {
    enum Setup { WRITABLE, MISSING, FILE_IN_ITS_PLACE, LOCKED, READ_ONLY_MOUNT };
    struct Case {
        const char* what;
        Setup setup;
        int result;        // checkSaveFolder
        const char* told;  // a part of the message, or nullptr for none
    };
    const Case cases[] = {
        {"a folder saves can be written in", WRITABLE, 1, nullptr},
        {"no folder yet: it is made", MISSING, 1, nullptr},
        {"a file where the folder should be", FILE_IN_ITS_PLACE, 0, "Not a directory"},
        {"a folder with the locked attribute", LOCKED, 0, "Operation not permitted"},
        {"a folder on a read-only mount", READ_ONLY_MOUNT, 0, "Read-only file system"},
    };
    constexpr int CANNOT_SET_UP = 77;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        if (c.setup == FILE_IN_ITS_PLACE) {
            ASSERT_TRUE(writeFile(folder, "not a folder"));
        } else if (c.setup != MISSING) {
            fs::create_directories(folder);
            ASSERT_EQ(chmod(folder.c_str(), 0755), 0);  // the permission bits allow writing
        }
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.setup == LOCKED && !setLocked(folder, true)) _exit(CANNOT_SET_UP);
            if (c.setup == READ_ONLY_MOUNT &&
                (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                 mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0))
                _exit(CANNOT_SET_UP);
            const int messages = platformMessageCount();
            const int result = checkSaveFolder();
            if (c.setup == LOCKED) setLocked(folder, false);
            if (result != c.result) _exit(1);
            if (platformMessageCount() != messages + (c.told ? 1 : 0)) _exit(2);
            if (c.told && !(lastMessageHas(folder) && lastMessageHas(c.told))) _exit(3);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        setLocked(folder, false);  // whatever the child did, the folder can be removed again
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == CANNOT_SET_UP) {
            std::printf("not tried here (the system or the user cannot set it up): %s\n", c.what);
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong result; 2: wrong number of messages; 3: the message does not "
                                             "name the folder and why";
        // The try leaves nothing behind.
        if (c.result == 1) {
            EXPECT_TRUE(fs::is_directory(folder));
            EXPECT_TRUE(fs::is_empty(folder));
        }
    }
}

}  // namespace
