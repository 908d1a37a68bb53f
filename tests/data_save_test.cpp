// The save file: its byte layout, short and long files, safe replacement and repaired values.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "support/test_support.h"

namespace {

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> folderEntries(const std::string& folder) {
    // A folder that cannot be opened gives an empty list, so it looks the same as an empty folder;
    // callers compare with an exact list of names, which such a result fails.
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    // readdir returns names in no set order, so they are sorted to match the literal lists in the
    // tests.
    std::sort(names.begin(), names.end());
    return names;
}

// Builds the word from single bytes, lowest first, so the result does not depend on the machine's
// byte order: F4 01 00 00 gives 0x1F4 = 500. The bytes are read as unsigned because a char of 0x80
// or more could be sign-extended and spoil the higher bits. There is no range check: offset + 4
// must lie within the string, which is why tests assert the file size first.
uint32_t wordAt(const std::string& bytes, size_t offset) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
// Reads the four bytes as a word and copies its bits into a float. Nothing is converted, so tests
// can compare the result exactly, without a tolerance.
float floatAt(const std::string& bytes, size_t offset) {
    const uint32_t w = wordAt(bytes, offset);
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}
// The inverse of wordAt. It overwrites bytes in place and never lengthens the string, so offset +
// 4 must already lie within it.
void putWord(std::string& bytes, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = char((v >> (8 * i)) & 0xFF);
}
void putFloat(std::string& bytes, size_t offset, float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    putWord(bytes, offset, w);
}
// The two putValue overloads let checkRepairs write either kind of stored value with the same
// call. A negative int becomes its two's complement word, so -1 is stored as FF FF FF FF.
void putValue(std::string& bytes, size_t offset, int32_t v) { putWord(bytes, offset, uint32_t(v)); }
void putValue(std::string& bytes, size_t offset, float v) { putFloat(bytes, offset, v); }

// Runs each test in a home of its own, inside the save file's folder (see enterGameHome).
class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder must be noted before enterGameHome changes it, since TearDown returns there.
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        dir = freshTempDir(std::string("save-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_EQ(enterGameHome(dir), 0);
        E3DUseHeadless(1);  // message boxes are recorded, never shown
        std::memset(&game, 0, sizeof game);
        // The model count must be set after the memset, which would clear it, and before any load,
        // because loading checks the current car against it.
        game.carModelCount = DEFAULT_CAR_MODELS;
        setStartUpProgress();
        resetProgress();
    }
    // The working directory belongs to the whole process; without this step the next test would
    // start inside this test's folder.
    void TearDown() override { ASSERT_EQ(chdir(oldDir), 0); }
    char oldDir[4096];
    std::string dir;
};

// Fixes the bytes of a new game's save by absolute offset, so a change to the layout or to a
// starting value shows up here even if saving and loading still agree with each other.
TEST_F(SaveFile, NewGameBytes) {
    ASSERT_EQ(saveProgress(), 1);
    const std::string bytes = readFile(SAVE_FILE_NAME);
    ASSERT_EQ(bytes.size(), 3716u);
    // F4 01 00 00 is 500 gold and E8 03 00 00 is 1000, the first class C place. The length 8 must
    // be given, because a string built from the literal alone would end at its first zero byte.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\xF4\x01\x00\x00\xE8\x03\x00\x00", 8));
    // An untouched lap record is 99 minutes and 59.999 seconds; the seconds and the minutes are
    // stored in separate tables, at 84 and 384.
    EXPECT_EQ(floatAt(bytes, 84), 59.999f);
    EXPECT_EQ(wordAt(bytes, 384), 99u);
    EXPECT_EQ(wordAt(bytes, 2884), 1u);    // currentCar
    EXPECT_EQ(wordAt(bytes, 3520), 999u);  // first pad mask
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"savedata.zkf", "savedata.zkf.lock"}));  // no temporary file
}

// Each field of the layout table at its offset: a distinct value written into the field's first
// and last element must appear at exactly those offsets of the file.
TEST_F(SaveFile, EveryFieldAtItsOffset) {
    PlayerProgress& p = game.progress;
    struct Field {
        const char* name;
        size_t offset;
        int count;
        int* first;  // nullptr for the record tables, checked below
    };
    // The offsets are written out as numbers instead of being taken from the struct, so that
    // moving a member cannot move the expectation with it. Each count must match its array,
    // because the loop writes through first[count - 1].
    const Field fields[] = {
        {"gold", 0, 1, &p.gold},
        {"classCPlaces", 4, 4, p.classCPlaces},
        {"classBPlaces", 20, 6, p.classBPlaces},
        {"classAPlaces", 44, 7, p.classAPlaces},
        {"classCGrade", 72, 1, &p.classCGrade},
        {"classBGrade", 76, 1, &p.classBGrade},
        {"classAGrade", 80, 1, &p.classAGrade},
        {"paintType", 1284, 100, p.paintType},
        {"paintRed", 1684, 100, p.paintRed},
        {"paintGreen", 2084, 100, p.paintGreen},
        {"paintBlue", 2484, 100, p.paintBlue},
        {"currentCar", 2884, 1, &p.currentCar},
        {"equippedEngine", 2888, 1, &p.equippedEngine},
        {"equippedTire", 2892, 1, &p.equippedTire},
        {"equippedTransmission", 2896, 1, &p.equippedTransmission},
        {"equippedBrake", 2900, 1, &p.equippedBrake},
        {"equippedSteering", 2904, 1, &p.equippedSteering},
        {"equippedTank", 2908, 1, &p.equippedTank},
        {"ownedCars", 2912, 100, p.ownedCars},
        {"ownedEngines", 3312, 15, p.ownedEngines},
        {"ownedTires", 3372, 15, p.ownedTires},
        {"ownedTransmissions", 3432, 11, p.ownedTransmissions},
        {"ownedSteering", 3476, 5, p.ownedSteering},
        {"ownedTanks", 3496, 4, p.ownedTanks},
        {"useGamepad", 3512, 1, &p.useGamepad},
        {"padAssignWaiting", 3516, 1, &p.padAssignWaiting},
        {"padButtons", 3520, 9, p.padButtons},
        {"ownedBrakes", 3556, 5, p.ownedBrakes},
        {"ownedTurbos", 3576, 4, p.ownedTurbos},
        {"ownedTunings", 3592, 3, p.ownedTunings},
        {"ownedWheels", 3604, 3, p.ownedWheels},
        {"ownedAssists", 3616, 3, p.ownedAssists},
        {"equippedTurbo", 3628, 1, &p.equippedTurbo},
        {"equippedTuning", 3632, 1, &p.equippedTuning},
        {"equippedWheel", 3636, 1, &p.equippedWheel},
        {"equippedAssist", 3640, 1, &p.equippedAssist},
        {"gpWins", 3644, 1, &p.gpWins},
        {"gpRound", 3648, 1, &p.gpRound},
        {"gpPoints", 3652, 15, p.gpPoints},
        {"gpRainRoll", 3712, 1, &p.gpRainRoll},
    };
    unsigned char image[SAVE_FILE_BYTES];
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        // The progress is put back at the end of each round, so only one field carries the marks
        // at a time and a mark cannot come from an earlier round.
        const PlayerProgress saved = p;
        // All four bytes differ, so a wrong byte order is caught as well as a wrong offset.
        f.first[0] = 0x11223344;
        if (f.count > 1) f.first[f.count - 1] = -2;  // two's complement: FE FF FF FF
        encodeProgress(p, image);
        const std::string bytes(reinterpret_cast<char*>(image), sizeof image);
        EXPECT_EQ(bytes.substr(f.offset, 4), std::string("\x44\x33\x22\x11", 4));
        // The last element checks the array's length too: paintType's hundredth entry is at 1284 +
        // 4 x 99 = 1680, just before paintRed at 1684.
        if (f.count > 1) {
            EXPECT_EQ(wordAt(bytes, f.offset + 4 * (f.count - 1)), 0xFFFFFFFEu);
        }
        p = saved;
    }
}

// The record tables are stored column by column: course c of column j at offset + 4 x (15j + c).
TEST_F(SaveFile, RecordTablesAreColumnMajor) {
    PlayerProgress& p = game.progress;
    for (int c = 0; c < MAX_COURSES; ++c)
        for (int j = 0; j < RECORD_COLUMNS; ++j) {
            // The formulas vary with both course and column, so swapped indexes show. All values
            // also stay within what loading accepts, seconds below 60 and minutes up to 99 (the
            // largest here is 50 + 14 x 3 + 4 = 96), so the load at the end of the test has
            // nothing to repair.
            p.lapRecordSec[c][j] = c + j / 10.0f;
            p.lapRecordMin[c][j] = c * 5 + j;
            p.taRecordSec[c][j] = 30 + c + j / 10.0f;
            p.taRecordMin[c][j] = 50 + c * 3 + j;
        }
    ASSERT_EQ(saveProgress(), 1);
    const std::string bytes = readFile(SAVE_FILE_NAME);
    ASSERT_EQ(bytes.size(), 3716u);
    EXPECT_EQ(floatAt(bytes, 152), p.lapRecordSec[2][1]);  // 84 + 4 x 17
    for (int c = 0; c < MAX_COURSES; ++c)
        for (int j = 0; j < RECORD_COLUMNS; ++j) {
            // The last cell, course 14 of column 4, is item 15 x 4 + 14 = 74. In the first table
            // that is 84 + 296 = 380, the last word before the minutes begin at 384.
            const size_t at = 4 * size_t(15 * j + c);
            EXPECT_EQ(floatAt(bytes, 84 + at), p.lapRecordSec[c][j]) << c << "," << j;
            EXPECT_EQ(wordAt(bytes, 384 + at), uint32_t(p.lapRecordMin[c][j])) << c << "," << j;
            EXPECT_EQ(floatAt(bytes, 684 + at), p.taRecordSec[c][j]) << c << "," << j;
            EXPECT_EQ(wordAt(bytes, 984 + at), uint32_t(p.taRecordMin[c][j])) << c << "," << j;
        }
    // And back again.
    const PlayerProgress written = p;
    setStartUpProgress();
    ASSERT_EQ(loadProgress(), 1);
    // Compares bit for bit, so a record that came back with even a rounding difference would fail.
    EXPECT_EQ(std::memcmp(&p, &written, sizeof p), 0);
}

// A progress with every field away from its new-game value.
void playedProgress(PlayerProgress& p) {
    // Every value set here lies within the range that loading keeps, several at its upper end,
    // such as engine 14 and transmission 10. That lets the tests expect an exact copy after saving
    // and loading; a value out of range would come back repaired and break those comparisons.
    p.gold = 123456;
    for (int i = 0; i < 4; ++i) p.classCPlaces[i] = i + 1;
    for (int i = 0; i < 6; ++i) p.classBPlaces[i] = 12 - i;
    // 1000 is the place a new game starts with, and loading accepts it although other places above
    // 15 are repaired.
    for (int i = 0; i < 7; ++i) p.classAPlaces[i] = i % 2 ? 1000 : 3;
    p.classCGrade = 3;
    p.classBGrade = 2;
    p.classAGrade = 4;
    for (int c = 0; c < MAX_COURSES; ++c)
        for (int j = 0; j < RECORD_COLUMNS; ++j) {
            p.lapRecordSec[c][j] = 12.5f + c;
            p.lapRecordMin[c][j] = 1 + j;
            p.taRecordSec[c][j] = 33.25f;
            p.taRecordMin[c][j] = 2;
        }
    for (int m = 0; m < MAX_CAR_MODELS; ++m) {
        p.paintType[m] = m % 3 ? 0 : 10;
        p.paintRed[m] = m;
        p.paintGreen[m] = 255 - m;
        p.paintBlue[m] = (m * 7) % 256;
        // Odd models are owned, which includes model 7, the current car chosen below.
        p.ownedCars[m] = m % 2;
    }
    p.currentCar = 7;
    p.equippedEngine = 14;
    p.equippedTire = 6;
    p.equippedTransmission = 10;
    p.equippedBrake = 4;
    p.equippedSteering = 3;
    p.equippedTank = 2;
    for (int& o : p.ownedEngines) o = 1;
    for (int& o : p.ownedTires) o = 1;
    for (int& o : p.ownedTransmissions) o = 1;
    p.useGamepad = 1;
    p.padAssignWaiting = 0;
    // One separate bit for each button, from 1 up to 256, so two swapped entries cannot go
    // unnoticed.
    for (int i = 0; i < 9; ++i) p.padButtons[i] = 1 << i;
    for (int& o : p.ownedBrakes) o = 1;
    p.equippedTurbo = 3;
    p.equippedTuning = 2;
    p.equippedWheel = 1;
    p.equippedAssist = 2;
    p.gpWins = 1;
    p.gpRound = 5;
    for (int i = 0; i < 15; ++i) p.gpPoints[i] = i * 3;
    p.gpRainRoll = 42;
}

// Equal progress must give equal bytes, so nothing that varies from save to save may get into the
// file. The second save also goes through the path that replaces an existing file.
TEST_F(SaveFile, SavingTwiceGivesIdenticalFilesAndLoadsBack) {
    playedProgress(game.progress);
    const PlayerProgress played = game.progress;
    ASSERT_EQ(saveProgress(), 1);
    const std::string first = readFile(SAVE_FILE_NAME);
    ASSERT_EQ(saveProgress(), 1);
    EXPECT_EQ(readFile(SAVE_FILE_NAME), first);
    // The progress is moved away from the played one first; otherwise a load that did nothing
    // would pass.
    resetProgress();
    ASSERT_EQ(loadProgress(), 1);
    EXPECT_EQ(std::memcmp(&game.progress, &played, sizeof played), 0);
}

// Cuts or lengthens a good file and checks both sides of the cut: items wholly inside the file
// take the saved values, and the items after them keep the values from before the load.
TEST_F(SaveFile, ShortAndLongFiles) {
    playedProgress(game.progress);
    const PlayerProgress played = game.progress;
    ASSERT_EQ(saveProgress(), 1);
    const std::string full = readFile(SAVE_FILE_NAME);

    struct Case {
        const char* what;
        size_t size;      // bytes of the saved file kept (or a longer file)
        size_t loadedTo;  // offset up to which the played values arrive
    };
    const Case cases[] = {
        {"up to paintBlue", 2884, 2884},
        {"empty file", 0, 0},
        {"a half item is not used", 2886, 2884},
        {"gold only", 4, 4},
        {"all but the last item", 3712, 3712},
        {"whole", 3716, 3716},
        {"extra bytes after the end are ignored", 4000, 3716},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = full.substr(0, std::min(c.size, full.size()));
        // For the short cases this changes nothing, as substr has already cut the string to size.
        // For 4000 it adds 284 filler bytes after the 3716 of the save.
        bytes.resize(c.size, '\x7F');
        ASSERT_TRUE(writeFile(SAVE_FILE_NAME, bytes));
        std::memset(&game.progress, 0, sizeof game.progress);
        game.carModelCount = DEFAULT_CAR_MODELS;
        setStartUpProgress();
        resetProgress();
        // The state just before the load, which is what the items beyond the cut must still hold.
        const PlayerProgress before = game.progress;
        ASSERT_EQ(loadProgress(), 1);
        // File offsets are used directly as offsets into the struct, which works only while its
        // members have the order and sizes of the file's items. With 2886 bytes, 721 whole items
        // fit, so the saved values reach 4 x 721 = 2884 and the two odd bytes are dropped.
        const auto* now = reinterpret_cast<const unsigned char*>(&game.progress);
        EXPECT_EQ(std::memcmp(now, &played, c.loadedTo), 0);
        EXPECT_EQ(std::memcmp(now + c.loadedTo, reinterpret_cast<const unsigned char*>(&before) + c.loadedTo,
                              sizeof before - c.loadedTo),
                  0);
    }
}

// A save that is not one whole, sound file is still loaded as far as it goes, but the player is
// told, and the file stays as it was: only the player's own save replaces it.
TEST_F(SaveFile, DamagedFileIsReportedAndKept) {
    playedProgress(game.progress);
    // A single save leaves no backup, so the loads below read the damaged file itself instead of
    // offering an older one.
    ASSERT_EQ(saveProgress(), 1);
    const std::string full = readFile(SAVE_FILE_NAME);
    std::string badEngine = full;
    // Offset 2888 holds the equipped engine, whose highest valid number is 14.
    putWord(badEngine, 2888, 99);
    std::string badRecord = full;
    putFloat(badRecord, 84, std::nanf(""));
    struct Case {
        const char* what;
        std::string bytes;
        bool reported;
    };
    const Case cases[] = {
        {"a whole, sound file", full, false},
        {"empty", "", true},
        {"short", full.substr(0, 2884), true},
        {"longer than a save", full + "x", true},
        {"an engine number out of range", badEngine, true},
        {"a record that is not a number", badRecord, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(SAVE_FILE_NAME, c.bytes));
        // The count before the load is also the index of the next message, so it is used below to
        // fetch the one the load adds.
        const int before = platformMessageCount();
        // Damage does not make the load fail: 1 means that the file was read as far as it goes,
        // while a missing file gives -1.
        EXPECT_EQ(loadProgress(), 1);
        ASSERT_EQ(platformMessageCount(), before + (c.reported ? 1 : 0));
        if (c.reported) {
            EXPECT_NE(std::string(platformMessageText(before)).find("savedata.zkf"), std::string::npos);
        }
        EXPECT_EQ(readFile(SAVE_FILE_NAME), c.bytes);
    }
}

// SetUp gives the test a fresh home and nothing is saved in it, so there is no file to find. The
// load must then leave the progress in memory alone and not reset it.
TEST_F(SaveFile, MissingFileKeepsTheProgress) {
    playedProgress(game.progress);
    const PlayerProgress played = game.progress;
    EXPECT_EQ(loadProgress(), -1);
    EXPECT_EQ(std::memcmp(&game.progress, &played, sizeof played), 0);
}

// A save that cannot be completed leaves the previous save exactly as it was.
TEST_F(SaveFile, FailedSaveKeepsTheOldFile) {
    ASSERT_EQ(saveProgress(), 1);
    const std::string old = readFile(SAVE_FILE_NAME);
    // The progress must differ from the one already saved; with equal data, an overwritten file
    // would look just like a kept one.
    playedProgress(game.progress);
    const int messages = platformMessageCount();

    // The disk fills up while the new file is written: a file size limit makes the writes fail.
    struct rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    struct rlimit small = was;
    // 100 bytes is far below the 3716 of a save, so writing breaks off part-way. Only the soft
    // limit is lowered, because a process without privileges may raise that again but not a
    // lowered hard limit.
    small.rlim_cur = 100;
    // Passing the limit raises SIGXFSZ, which ends the process by default. When it is ignored, the
    // write fails with an error that the save can handle.
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int full = saveProgress();
    // The limit covers every file the process writes, test logs included, so it is lifted before
    // the result is checked.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &was), 0);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(full, -1);
    EXPECT_EQ(readFile(SAVE_FILE_NAME), old);
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"savedata.zkf", "savedata.zkf.lock"}));  // the broken temporary file is removed

    // The save file's place is taken by a folder: it cannot be read, the player keeps it, nothing is lost.
    ASSERT_EQ(std::rename(SAVE_FILE_NAME, "kept.zkf"), 0);
    ASSERT_EQ(mkdir(SAVE_FILE_NAME, 0755), 0);
    // The file inside shows whether the folder was left alone with its contents, not just whether
    // something still has its name.
    ASSERT_TRUE(writeFile(std::string(SAVE_FILE_NAME) + "/inside", "x"));
    EXPECT_EQ(saveProgress(), -1);
    EXPECT_EQ(readFile(std::string(SAVE_FILE_NAME) + "/inside"), "x");

    EXPECT_EQ(platformMessageCount(), messages + 2);  // the player is told of each failed save

    // Once the fault is gone the save works again.
    ASSERT_EQ(std::remove((std::string(SAVE_FILE_NAME) + "/inside").c_str()), 0);
    ASSERT_EQ(rmdir(SAVE_FILE_NAME), 0);
    EXPECT_EQ(saveProgress(), 1);
    EXPECT_EQ(readFile(SAVE_FILE_NAME).size(), 3716u);
    // The played progress is still in memory after both failures, so this save must differ from
    // the old one.
    EXPECT_NE(readFile(SAVE_FILE_NAME), old);
}

// One stored value of a save file and the value its field takes when the file is loaded.
template <typename T>
struct RepairCase {
    const char* what;
    size_t offset;
    T stored;
    // Points into game.progress, which the load fills in place, so it is read only after the load.
    const T* field;
    T expected;
};

// Each case: the good file with its one value replaced, loaded over a played progress.
template <typename T, size_t N>
void checkRepairs(const std::string& good, const RepairCase<T> (&cases)[N]) {
    for (const RepairCase<T>& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the good bytes each time, so the cases do not add up and each result comes
        // from a single changed value.
        std::string bytes = good;
        putValue(bytes, c.offset, c.stored);
        // A failed ASSERT leaves only this function, not the test that called it, so the caller
        // still goes on to its next table.
        ASSERT_TRUE(writeFile(SAVE_FILE_NAME, bytes));
        // Puts other values in memory first, so that a repair cannot pass by leaving the field as
        // it was: car 41 must give 1, not the 7 set here.
        playedProgress(game.progress);
        ASSERT_EQ(loadProgress(), 1);
        EXPECT_EQ(*c.field, c.expected);
    }
}

// A damaged value never reaches the game: it takes the field's new-game value.
TEST_F(SaveFile, ValuesOutOfRangeAreRepaired) {
    ASSERT_EQ(saveProgress(), 1);
    const std::string good = readFile(SAVE_FILE_NAME);
    PlayerProgress& p = game.progress;
    // Many cases sit on either side of a limit: transmission 10 is kept and 11 is repaired. Owned
    // flags may only be 0 or 1, and their repair depends on the entry, since a new game owns
    // engine 1 but not engine 0. Offsets inside a record table follow its columns, so
    // lapRecordMin[1][1] is item 15 + 1 = 16 after 384.
    const RepairCase<int32_t> cases[] = {
        {"gold 999999999 is kept", 0, 999999999, &p.gold, 999999999},
        {"gold beyond any prize sum", 0, 2147483000, &p.gold, 500},
        {"negative gold", 0, -1, &p.gold, 500},
        {"place 0", 4, 0, &p.classCPlaces[0], 1000},
        {"place 16", 20, 16, &p.classBPlaces[0], 1000},
        {"place -1", 68, -1, &p.classAPlaces[6], 1000},
        {"place 15 is kept", 44, 15, &p.classAPlaces[0], 15},
        {"class C grade 4", 72, 4, &p.classCGrade, 0},
        {"class B grade -1", 76, -1, &p.classBGrade, 0},
        {"class A grade 4 is kept", 80, 4, &p.classAGrade, 4},
        {"class A grade 5", 80, 5, &p.classAGrade, 0},
        {"record minutes 100", 384 + 4 * 16, 100, &p.lapRecordMin[1][1], 99},
        {"record minutes -1", 984, -1, &p.taRecordMin[0][0], 99},
        {"paint type 5", 1284, 5, &p.paintType[0], 0},
        {"paint type 10 is kept", 1288, 10, &p.paintType[1], 10},
        {"red 256", 1684 + 4 * 99, 256, &p.paintRed[99], 255},
        {"green -1", 2084, -1, &p.paintGreen[0], 255},
        {"blue 0 is kept", 2484, 0, &p.paintBlue[0], 0},
        {"car model 41 of 41", 2884, 41, &p.currentCar, 1},
        {"car model -3", 2884, -3, &p.currentCar, 1},
        {"car model 40 is kept", 2884, 40, &p.currentCar, 40},
        {"engine 15", 2888, 15, &p.equippedEngine, 1},
        {"tire -1", 2892, -1, &p.equippedTire, 1},
        {"transmission 11", 2896, 11, &p.equippedTransmission, 0},
        {"transmission 10 is kept", 2896, 10, &p.equippedTransmission, 10},
        {"brake 5", 2900, 5, &p.equippedBrake, 0},
        {"steering 5", 2904, 5, &p.equippedSteering, 0},
        {"tank 4", 2908, 4, &p.equippedTank, 0},
        {"owned car 2", 2912, 2, &p.ownedCars[0], 0},
        {"owned engine 1 damaged: owned as in a new game", 3316, 7, &p.ownedEngines[1], 1},
        {"owned engine 0 damaged", 3312, -7, &p.ownedEngines[0], 0},
        {"owned tire 1 damaged", 3376, 2, &p.ownedTires[1], 1},
        {"owned transmission 0 damaged", 3432, 3, &p.ownedTransmissions[0], 1},
        {"owned steering", 3476, 9, &p.ownedSteering[0], 1},
        {"owned tank", 3500, 9, &p.ownedTanks[1], 0},
        {"gamepad flag 2", 3512, 2, &p.useGamepad, 0},
        {"waiting flag -1", 3516, -1, &p.padAssignWaiting, 0},
        {"pad masks are any bits", 3520, -1, &p.padButtons[0], -1},
        {"owned brake", 3556, 5, &p.ownedBrakes[0], 1},
        {"owned turbo", 3580, 5, &p.ownedTurbos[1], 0},
        {"owned tuning", 3592, 5, &p.ownedTunings[0], 1},
        {"owned wheel", 3608, 5, &p.ownedWheels[1], 0},
        {"owned assist", 3624, 5, &p.ownedAssists[2], 0},
        {"turbo 4", 3628, 4, &p.equippedTurbo, 0},
        {"tuning 3", 3632, 3, &p.equippedTuning, 0},
        {"wheel 3", 3636, 3, &p.equippedWheel, 0},
        {"assist -1", 3640, -1, &p.equippedAssist, 0},
        {"Grand Prix wins 2", 3644, 2, &p.gpWins, 0},
        {"Grand Prix round 8", 3648, 8, &p.gpRound, 0},
        {"Grand Prix round 100 (ending run) is kept", 3648, 100, &p.gpRound, 100},
        {"Grand Prix points are kept", 3652, -5, &p.gpPoints[0], -5},
        {"rain roll 100", 3712, 100, &p.gpRainRoll, 0},
        {"rain roll 99 is kept", 3712, 99, &p.gpRainRoll, 99},
    };
    checkRepairs(good, cases);

    // Valid seconds run from 0 up to but not including 60. A NaN is neither below 0 nor at least
    // 60, as every such comparison with it is false, so it needs a case of its own. Item 74 is the
    // last cell of its table.
    const RepairCase<float> reals[] = {
        {"not a number", 84, std::nanf(""), &p.lapRecordSec[0][0], 59.999f},
        {"infinite", 84 + 4 * 17, INFINITY, &p.lapRecordSec[2][1], 59.999f},
        {"negative", 684, -0.5f, &p.taRecordSec[0][0], 59.999f},
        {"60 or more", 684 + 4 * 74, 60.0f, &p.taRecordSec[14][4], 59.999f},
        {"0 is kept", 84, 0.0f, &p.lapRecordSec[0][0], 0.0f},
        {"59.9 is kept", 84, 59.9f, &p.lapRecordSec[0][0], 59.9f},
    };
    checkRepairs(good, reals);
}

// With fewer car models than the new-game body number, a damaged body falls back to model 0.
TEST_F(SaveFile, CarModelRepairFollowsTheModelCount) {
    ASSERT_EQ(saveProgress(), 1);
    std::string bytes = readFile(SAVE_FILE_NAME);
    putWord(bytes, 2884, 5);
    ASSERT_TRUE(writeFile(SAVE_FILE_NAME, bytes));
    struct Case {
        int models, expected;
    };
    // The file stores model 5. With 6 models the valid numbers are 0 to 5 and it is kept; with 5
    // models it is one too high and becomes 1; with a single model even 1 does not exist, so 0 is
    // left. The count of 200 is larger than the 100 entries of the car arrays, and 5 is still
    // kept.
    for (const Case& c : {Case{41, 5}, Case{6, 5}, Case{5, 1}, Case{1, 0}, Case{200, 5}}) {
        game.carModelCount = c.models;
        // No case expects -99, so the result must have come from the load. The file can serve
        // every case because loading does not rewrite it.
        game.progress.currentCar = -99;
        ASSERT_EQ(loadProgress(), 1);
        EXPECT_EQ(game.progress.currentCar, c.expected) << c.models;
    }
}

}  // namespace
