#include "data/save_file.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/catalog.h"
#include "data/race_state.h"
#include "data/user_folders.h"
#include "engine/platform.h"

namespace {

constexpr int ITEM_COUNT = SAVE_FILE_BYTES / 4;
// More money than play can earn; holding loaded money below it keeps every prize added to it
// inside an int.
constexpr int GOLD_LIMIT = 999999999;
constexpr int NEW_GAME_GOLD = 500;
constexpr const char* SAVE_FAILED_TEXT = "セーブできませんでした。前のセーブデータはそのまま残っています。";

// What a loaded value must satisfy; a value that does not gets the item's fallback.
enum Rule {
    ANY,         // any value (Grand Prix points, pad masks)
    RANGE,       // lo .. hi
    PLACE,       // a finishing place 1 .. 15, or 1000 for none
    CAR_MODEL,   // 0 .. carModelCount - 1 (and below 100)
    PAINT_TYPE,  // 0 normal or 10 special
    GP_ROUND,    // 0 .. 7, or GP_ENDING_RUN
    SECONDS,     // a real 0 <= s < 60
};

struct Item {
    size_t offset;  // byte offset of the field inside PlayerProgress
    bool real;
    Rule rule;
    int lo, hi;
    int fallback;        // ints
    float realFallback;  // reals
};

struct Layout {
    Item items[ITEM_COUNT];
    int count = 0;

    void add(size_t offset, bool real, Rule rule, int lo, int hi, int fallback, float realFallback = 0) {
        items[count++] = Item{offset, real, rule, lo, hi, fallback, realFallback};
    }
    void ints(size_t offset, int n, Rule rule = ANY, int lo = 0, int hi = 0, int fallback = 0) {
        for (int i = 0; i < n; ++i) add(offset + 4 * size_t(i), false, rule, lo, hi, fallback);
    }
    // Owned flags 0 or 1; a damaged flag becomes the new-game ownership (only defaultIndex owned).
    void owned(size_t offset, int n, int defaultIndex) {
        for (int i = 0; i < n; ++i) add(offset + 4 * size_t(i), false, RANGE, 0, 1, i == defaultIndex ? 1 : 0);
    }
    // A 15 x 5 record table, stored column by column.
    void recordTable(size_t offset, bool real) {
        for (int col = 0; col < RECORD_COLUMNS; ++col)
            for (int course = 0; course < MAX_COURSES; ++course) {
                const size_t at = offset + 4 * size_t(course * RECORD_COLUMNS + col);
                if (real)
                    add(at, true, SECONDS, 0, 0, 0, EMPTY_RECORD_SEC);
                else
                    add(at, false, RANGE, 0, EMPTY_RECORD_MIN, EMPTY_RECORD_MIN);
            }
    }
};

#define AT(field) offsetof(PlayerProgress, field)

// The items in file order.
const Layout& layout() {
    static const Layout l = [] {
        Layout t;
        t.ints(AT(gold), 1, RANGE, 0, GOLD_LIMIT, NEW_GAME_GOLD);
        t.ints(AT(classCPlaces), 4, PLACE, 0, 0, EMPTY_PLACE);
        t.ints(AT(classBPlaces), 6, PLACE, 0, 0, EMPTY_PLACE);
        t.ints(AT(classAPlaces), 7, PLACE, 0, 0, EMPTY_PLACE);
        t.ints(AT(classCGrade), 1, RANGE, 0, 3, 0);
        t.ints(AT(classBGrade), 1, RANGE, 0, 3, 0);
        t.ints(AT(classAGrade), 1, RANGE, 0, 4, 0);
        t.recordTable(AT(lapRecordSec), true);
        t.recordTable(AT(lapRecordMin), false);
        t.recordTable(AT(taRecordSec), true);
        t.recordTable(AT(taRecordMin), false);
        t.ints(AT(paintType), MAX_CAR_MODELS, PAINT_TYPE, 0, 0, 0);
        t.ints(AT(paintRed), MAX_CAR_MODELS, RANGE, 0, 255, 255);
        t.ints(AT(paintGreen), MAX_CAR_MODELS, RANGE, 0, 255, 255);
        t.ints(AT(paintBlue), MAX_CAR_MODELS, RANGE, 0, 255, 255);
        t.ints(AT(currentCar), 1, CAR_MODEL, 0, 0, 1);
        t.ints(AT(equippedEngine), 1, RANGE, 0, ENGINE_COUNT - 1, 1);
        t.ints(AT(equippedTire), 1, RANGE, 0, TIRE_COUNT - 1, 1);
        t.ints(AT(equippedTransmission), 1, RANGE, 0, TRANSMISSION_COUNT - 1, 0);
        t.ints(AT(equippedBrake), 1, RANGE, 0, BRAKE_COUNT - 1, 0);
        t.ints(AT(equippedSteering), 1, RANGE, 0, STEERING_COUNT - 1, 0);
        t.ints(AT(equippedTank), 1, RANGE, 0, TANK_COUNT - 1, 0);
        t.ints(AT(ownedCars), MAX_CAR_MODELS, RANGE, 0, 1, 0);
        t.owned(AT(ownedEngines), ENGINE_COUNT, 1);
        t.owned(AT(ownedTires), TIRE_COUNT, 1);
        t.owned(AT(ownedTransmissions), TRANSMISSION_COUNT, 0);
        t.owned(AT(ownedSteering), STEERING_COUNT, 0);
        t.owned(AT(ownedTanks), TANK_COUNT, 0);
        t.ints(AT(useGamepad), 1, RANGE, 0, 1, 0);
        t.ints(AT(padAssignWaiting), 1, RANGE, 0, 1, 0);
        t.ints(AT(padButtons), PAD_BUTTON_SLOTS);
        t.owned(AT(ownedBrakes), BRAKE_COUNT, 0);
        t.owned(AT(ownedTurbos), TURBO_COUNT, 0);
        t.owned(AT(ownedTunings), TUNING_COUNT, 0);
        t.owned(AT(ownedWheels), WHEEL_COUNT, 0);
        t.owned(AT(ownedAssists), ASSIST_COUNT, 0);
        t.ints(AT(equippedTurbo), 1, RANGE, 0, TURBO_COUNT - 1, 0);
        t.ints(AT(equippedTuning), 1, RANGE, 0, TUNING_COUNT - 1, 0);
        t.ints(AT(equippedWheel), 1, RANGE, 0, WHEEL_COUNT - 1, 0);
        t.ints(AT(equippedAssist), 1, RANGE, 0, ASSIST_COUNT - 1, 0);
        t.ints(AT(gpWins), 1, RANGE, 0, 1, 0);
        t.ints(AT(gpRound), 1, GP_ROUND, 0, 0, 0);
        t.ints(AT(gpPoints), GP_POINT_SLOTS);
        t.ints(AT(gpRainRoll), 1, RANGE, 0, 99, 0);
        return t;
    }();
    return l;
}

#undef AT

uint32_t readWord(const unsigned char* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void writeWord(unsigned char* b, uint32_t v) {
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}

int carModelLimit() {
    int n = game.carModelCount;
    return n < MAX_CAR_MODELS ? n : MAX_CAR_MODELS;
}

bool intFits(const Item& it, int v) {
    switch (it.rule) {
        case ANY: return true;
        case RANGE: return v >= it.lo && v <= it.hi;
        case PLACE: return (v >= 1 && v <= 15) || v == EMPTY_PLACE;
        case CAR_MODEL: return v >= 0 && v < carModelLimit();
        case PAINT_TYPE: return v == 0 || v == 10;
        case GP_ROUND: return (v >= 0 && v <= 7) || v == GP_ENDING_RUN;
        case SECONDS: return false;
    }
    return false;
}

// The car model a damaged currentCar falls back to: the new-game body 1 when it exists.
int carModelFallback(const Item& it) { return it.fallback < carModelLimit() ? it.fallback : 0; }

}  // namespace

void encodeProgress(const PlayerProgress& p, unsigned char* out) {
    const unsigned char* base = reinterpret_cast<const unsigned char*>(&p);
    const Layout& l = layout();
    for (int i = 0; i < l.count; ++i) {
        const Item& it = l.items[i];
        uint32_t word;
        if (it.real) {
            float v;
            std::memcpy(&v, base + it.offset, 4);
            std::memcpy(&word, &v, 4);  // IEEE single bits
        } else {
            int32_t v;
            std::memcpy(&v, base + it.offset, 4);
            word = uint32_t(v);
        }
        writeWord(out + 4 * i, word);
    }
}

int decodeProgress(const unsigned char* data, int size, PlayerProgress& p, int* repaired) {
    unsigned char* base = reinterpret_cast<unsigned char*>(&p);
    const Layout& l = layout();
    int loaded = 0;
    if (repaired) *repaired = 0;
    for (int i = 0; i < l.count && 4 * (i + 1) <= size; ++i, ++loaded) {
        const Item& it = l.items[i];
        const uint32_t word = readWord(data + 4 * i);
        if (it.real) {
            float v;
            std::memcpy(&v, &word, 4);
            if (!(std::isfinite(v) && v >= 0 && v < 60)) {
                v = it.realFallback;
                if (repaired) ++*repaired;
            }
            std::memcpy(base + it.offset, &v, 4);
        } else {
            int32_t v = int32_t(word);
            if (!intFits(it, v)) {
                v = it.rule == CAR_MODEL ? carModelFallback(it) : it.fallback;
                if (repaired) ++*repaired;
            }
            std::memcpy(base + it.offset, &v, 4);
        }
    }
    return loaded;
}

int loadProgressStream(FILE* f) { return loadProgressStreamNamed(f, SAVE_FILE_NAME); }

int loadProgressStreamNamed(FILE* f, const char* name) {
    unsigned char data[SAVE_FILE_BYTES];
    const size_t got = std::fread(data, 1, sizeof data, f);
    const bool longer = got == sizeof data && std::fgetc(f) != EOF;
    int repaired = 0;
    decodeProgress(data, int(got), game.progress, &repaired);
    if (got == sizeof data && !longer && repaired == 0) return 1;
    std::printf("%s is damaged: %s%d of %d bytes, %d values out of range replaced\n", name,
                longer ? "more than " : "", int(got), SAVE_FILE_BYTES, repaired);
    return 0;
}

namespace {

// What the save file holds, as far as the game knows: the image of the last save or load, or of
// the progress at start-up when there was nothing to load.
unsigned char g_savedImage[SAVE_FILE_BYTES];
bool g_haveSavedImage = false;
bool g_newGameUnsaved = false;

void rememberSaved(const unsigned char* image) {
    std::memcpy(g_savedImage, image, sizeof g_savedImage);
    g_haveSavedImage = true;
    g_newGameUnsaved = false;
}

// Reads the whole file at path when it is a regular file: 1 with its first max bytes in data
// (*got of them, *longer when more followed), 0 when there is none, -1 when it cannot be read
// (why says why: the error, or what stands there instead of a file).
int readSaveBytes(const char* path, unsigned char* data, int max, int* got, bool* longer, char* why, int whySize) {
    FILE* f = nullptr;
    const int r = platformOpenRegularFile(path, &f, why, whySize);
    if (r == 1) return 0;
    if (r != 0) return -1;
    *got = int(std::fread(data, 1, size_t(max), f));
    *longer = *got == max && std::fgetc(f) != EOF;
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        std::snprintf(why, size_t(whySize), "%s", std::strerror(EIO));
        return -1;
    }
    return 1;
}

// 1 when the bytes are one whole save with every value in range.
bool wholeSave(const unsigned char* data, int got, bool longer) {
    if (got != SAVE_FILE_BYTES || longer) return false;
    PlayerProgress scratch = game.progress;
    int repaired = 0;
    decodeProgress(data, got, scratch, &repaired);
    return repaired == 0;
}

std::string backupPath(const char* path) { return std::string(path) + ".bak"; }

// Copies the older version's save in the working directory into the data folder, where the game
// reads it from now on. The old file is only read, never moved or deleted. 1 when the copy was
// made, 0 when there is no old save, -1 when it could not be made (a line says why).
int carryOverOldSave(const char* path) {
    unsigned char data[SAVE_FILE_BYTES + 1];
    int got = 0;
    bool longer = false;
    char why[200];
    const int r = readSaveBytes(OLD_SAVE_NAME, data, int(sizeof data), &got, &longer, why, sizeof why);
    if (r == 0) return 0;
    if (r < 0) {
        std::printf("the old save %s in the working directory cannot be read (%s): it is not carried over\n",
                    OLD_SAVE_NAME, why);
        return 0;
    }
    char folder[1024];
    if (userDataFolder(folder, sizeof folder) != 0) return -1;
    const bool ok = platformMakeFolders(folder) == 0 && platformWriteFileSafely(path, data, got) == 0;
    if (!ok) {
        std::printf("could not copy the old save %s into %s (%s): it is read from the working directory\n",
                    OLD_SAVE_NAME, path, std::strerror(errno));
        return -1;
    }
    std::printf("carried the old save %s over from the working directory to %s (the old file is left in place)\n",
                OLD_SAVE_NAME, path);
    return 1;
}

// A damaged car number falls back to body 1; the player then owns the car the game plays.
void ownARepairedCar(const unsigned char* data, int got) {
    constexpr size_t CAR_AT = offsetof(PlayerProgress, currentCar);
    const Layout& l = layout();
    for (int i = 0; i < l.count; ++i) {
        if (l.items[i].offset != CAR_AT) continue;
        PlayerProgress& p = game.progress;
        const bool repaired = 4 * (i + 1) <= got && int32_t(readWord(data + 4 * i)) != p.currentCar;
        if (repaired && p.currentCar >= 0 && p.currentCar < MAX_CAR_MODELS) p.ownedCars[p.currentCar] = 1;
        return;
    }
}

// The damaged save was read as far as it goes; a whole backup beside it is offered instead.
void offerTheBackup(const char* path) {
    const std::string bak = backupPath(path);
    unsigned char data[SAVE_FILE_BYTES];
    int got = 0;
    bool longer = false;
    char why[200];
    if (readSaveBytes(bak.c_str(), data, int(sizeof data), &got, &longer, why, sizeof why) == 1 &&
        wholeSave(data, got, longer)) {
        std::printf("the backup %s is whole: the player is asked whether to load it instead\n", bak.c_str());
        if (platformAskYesNo("セーブデータ(savedata.zkf)が壊れていました。\n"
                             "ひとつ前のセーブ(savedata.zkf.bak)が残っています。そちらを読み込みますか？\n"
                             "（いいえ：壊れたファイルから読める所だけを読み込みます）",
                             "", "バックアップを読む", "いいえ")) {
            decodeProgress(data, got, game.progress);
            std::printf("loaded the backup %s; %s stays as it is until the next save\n", bak.c_str(), path);
            return;
        }
    }
    platformMessageBox("セーブデータ(savedata.zkf)が壊れていました。\n"
                       "読めなかった所は今の値か初期値のままです。\n"
                       "セーブするまでファイルはそのまま残ります。",
                       "");
}

// The lock that keeps two copies of the game from saving at once.
std::string lockPath(const char* folder) { return std::string(folder) + SAVE_FILE_NAME + ".lock"; }

void saveFailed(const char* line, const char* path, const char* why) {
    std::printf("can not write file: cannot save %s (%s); %s\n", path, why, line);
}

}  // namespace

void rememberProgressAsSaved() {
    unsigned char image[SAVE_FILE_BYTES];
    encodeProgress(game.progress, image);
    rememberSaved(image);
}

void markNewGameUnsaved() { g_newGameUnsaved = true; }

int progressUnsaved() {
    if (g_newGameUnsaved) return 1;
    if (!g_haveSavedImage) return 0;
    unsigned char image[SAVE_FILE_BYTES];
    encodeProgress(game.progress, image);
    return std::memcmp(image, g_savedImage, sizeof image) != 0 ? 1 : 0;
}

int loadProgress() {
    char path[1024];
    if (userSavePath(path, sizeof path) != 0) {
        std::fputs("no home folder (HOME and XDG_DATA_HOME are unset): there is no save file to read\n", stdout);
        return -1;
    }
    const char* from = path;
    unsigned char data[SAVE_FILE_BYTES];
    int got = 0;
    bool longer = false;
    char why[200];
    int r = readSaveBytes(path, data, int(sizeof data), &got, &longer, why, sizeof why);
    if (r == 0) {
        // No save in the data folder yet: an older version's save in the working directory is
        // carried over once; after that the data folder's file is the one read.
        if (carryOverOldSave(path) < 0) from = OLD_SAVE_NAME;
        r = readSaveBytes(from, data, int(sizeof data), &got, &longer, why, sizeof why);
    }
    if (r == 0) return -1;  // no save yet: the caller decides what that means
    if (r < 0) {
        std::printf("cannot read the save file %s (%s): the game goes on without it, and it is not replaced "
                    "without asking\n",
                    from, why);
        char text[1400];
        std::snprintf(text, sizeof text,
                      "セーブデータを読めません。\n%s\n（%s）\n新しいゲームで始めます。"
                      "セーブするときは、このファイルを置き換えてよいか聞きます。",
                      from, why);
        platformMessageBox(text, "");
        return -1;
    }
    int repaired = 0;
    decodeProgress(data, got, game.progress, &repaired);
    const bool whole = got == SAVE_FILE_BYTES && !longer && repaired == 0;
    if (!whole) {
        std::printf("%s is damaged: %s%d of %d bytes, %d values out of range replaced\n", from,
                    longer ? "more than " : "", got, SAVE_FILE_BYTES, repaired);
        ownARepairedCar(data, got);
        // The player is told; the file itself stays as it is until the player saves over it.
        offerTheBackup(from);
    }
    rememberProgressAsSaved();
    return 1;
}

int checkSaveFolder() {
    char folder[1024];
    if (userDataFolder(folder, sizeof folder) != 0) return -1;  // loadProgress has said so
    char why[200] = "";
    if (platformMakeFolders(folder) != 0)
        std::snprintf(why, sizeof why, "%s", std::strerror(errno));
    else if (platformTryWritingIn(folder, why, sizeof why) == 0)
        return 1;
    std::printf("saves cannot be written in %s (%s): the game can be played, but not saved\n", folder, why);
    char text[1400];
    std::snprintf(text, sizeof text,
                  "セーブデータのフォルダに書き込めません。\n%s\n（%s）\n"
                  "このままでは遊んだ結果をセーブできません。",
                  folder, why);
    platformMessageBox(text, "");
    return 0;
}

int saveProgress() {
    unsigned char data[SAVE_FILE_BYTES];
    encodeProgress(game.progress, data);
    char folder[1024], link[1024], real[1024];
    if (userDataFolder(folder, sizeof folder) != 0 || userSavePath(link, sizeof link) != 0) {
        std::fputs("cannot save: no home folder (HOME and XDG_DATA_HOME are unset)\n", stdout);
        platformMessageBox(SAVE_FAILED_TEXT, "");
        return -1;
    }
    if (platformMakeFolders(folder) != 0) {
        std::printf("can not open file: cannot save into %s (%s); the previous save is left as it was\n", folder,
                    std::strerror(errno));
        platformMessageBox(SAVE_FAILED_TEXT, "");
        return -1;
    }
    const int lock = platformTryLock(lockPath(folder).c_str());
    if (lock == -1) {
        saveFailed("nothing was changed", link, "another copy of the game is saving it at this moment");
        platformMessageBox("ほかに起動しているZKがセーブしている最中のため、セーブできませんでした。\n"
                           "セーブデータは変わっていません。",
                           "");
        return -1;
    }
    // Not locked: the folder's lock file cannot be made (a folder the player cannot write to); the
    // save itself will fail and say so.
    platformRemoveLeftoverTemps(link);
    // A save reached through a link is replaced where it lies; the link stays.
    const char* path = platformRealPath(link, real, sizeof real) == 0 ? real : link;

    int readOnly = 0;
    const int kind = platformFileKind(path, &readOnly);
    unsigned char old[SAVE_FILE_BYTES];
    int got = 0;
    bool longer = false;
    char why[200] = "";
    const int oldState = kind == PLATFORM_FILE_MISSING
                             ? 0
                             : readSaveBytes(path, old, int(sizeof old), &got, &longer, why, sizeof why);
    bool moveAside = false;
    if (oldState < 0) {
        // A save that is there but cannot be read is the player's progress too: it is replaced
        // only when the player says so, and then kept under another name.
        char text[1400];
        std::snprintf(text, sizeof text,
                      "今のセーブデータを読めません。\n%s\n（%s）\n新しいセーブで置き換えますか？"
                      "（今のファイルは %s.old という名前で残します）",
                      path, why, path);
        if (!platformAskYesNo(text, "", "置き換える", "やめる")) {
            saveFailed("the player kept it: nothing was changed", path, why);
            platformUnlock(lock);
            return -1;
        }
        moveAside = true;
    } else if (oldState > 0 && readOnly) {
        char text[1400];
        std::snprintf(text, sizeof text, "セーブデータは書き込み禁止になっています。\n%s\n上書きしますか？", path);
        if (!platformAskYesNo(text, "", "上書きする", "やめる")) {
            saveFailed("the player kept it: nothing was changed", path, "the file is read-only");
            platformUnlock(lock);
            return -1;
        }
    }
    if (moveAside) {
        const std::string aside = std::string(path) + ".old";
        if (std::rename(path, aside.c_str()) != 0) {
            const int e = errno;
            saveFailed("the previous save is left as it was", path, std::strerror(e));
            platformMessageBox(SAVE_FAILED_TEXT, "");
            platformUnlock(lock);
            return -1;
        }
        std::printf("the unreadable save was moved to %s\n", aside.c_str());
    } else if (oldState > 0 && wholeSave(old, got, longer) && std::memcmp(old, data, sizeof data) != 0) {
        // The last good save is kept beside the new one; a damaged one never replaces it.
        if (platformWriteFileSafely(backupPath(path).c_str(), old, got) != 0)
            std::printf("could not keep the previous save as %s (%s); saving goes on\n", backupPath(path).c_str(),
                        std::strerror(errno));
    }
    // Only a complete new file replaces the old one; until the rename the old save stays whole.
    if (platformWriteFileSafely(path, data, int(sizeof data)) != 0) {
        const int e = errno;
        saveFailed("the previous save is left as it was", path, std::strerror(e));
        platformMessageBox(SAVE_FAILED_TEXT, "");
        platformUnlock(lock);
        return -1;
    }
    platformUnlock(lock);
    rememberSaved(data);
    return 1;
}
