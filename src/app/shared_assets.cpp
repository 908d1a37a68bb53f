/*
 * Sets the prize tables and new-game values, reads the two count files, loads the shared sprites,
 * models and sounds into game.assets, then reads the save. loadSharedAssets runs these steps in a
 * fixed order and stops at the first loading step that fails. Its file helpers return 0 for
 * success and 1 for failure after showing a message box themselves, so a caller just passes the 1
 * on. readCountFile differs: 1 is success and -1 failure. Data paths start with game.mediaDir,
 * which must be set beforehand.
 */
#include "app/shared_assets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/config.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "data/user_folders.h"
#include "engine/e3d.h"
#include "engine/platform.h"

namespace {

void setPrizes(int* row, int first, int second, int third) {
    row[0] = first;
    row[1] = second;
    row[2] = third;
}

// Full path of a file in the data folder.
void dataPath(char (&out)[260], const char* relative) {
    // out is a reference to the array, so sizeof gives 260 and not the size of a pointer. A longer
    // path is cut to 259 characters. Nothing is put between the two parts, so mediaDir has to end
    // with its own slash.
    std::snprintf(out, sizeof out, "%s%s", game.mediaDir, relative);
}

// carnum.ini names how many car models there are; the per-model arrays hold MAX_CAR_MODELS. A
// first line without a positive number names no model at all, and with none the car selection has
// nothing to offer and every race would start without a body, so the start stops there with the
// file named instead of racing with a count the file does not give.
int readCarModelCount() {
    char path[260];
    dataPath(path, "model/car/carnum.ini");
    if (readCountFile(path, &game.carModelCount) != 1) {
        platformMessageBox("カーモデル設定数ファイル(carnum.ini)を開けませんでした。", "");
        return 1;
    }
    // An empty file or a line such as "abc" reads as 0 and stops here, as a negative number does.
    if (game.carModelCount < 1) {
        char text[400];
        std::snprintf(text, sizeof text,
                      "カーモデル設定数ファイル(carnum.ini)の1行目にカーモデル数(1～%d)がありません。\n%s",
                      MAX_CAR_MODELS, path);
        platformMessageBox(text, "");
        return 1;
    }
    // Too large a count is no failure. The message prints the file's own figure, so it has to come
    // before the count is cut down.
    if (game.carModelCount > MAX_CAR_MODELS) {
        std::fprintf(stderr, "carnum.ini names %d car models; the game uses %d (it holds 1 to %d)\n",
                     game.carModelCount, MAX_CAR_MODELS, MAX_CAR_MODELS);
        game.carModelCount = MAX_CAR_MODELS;
    }
    return 0;
}

// Unlike with the car models, a count of 0 lets the start go on, so an empty racenum.ini stops
// nothing; a file that cannot be opened does.
int readExtraRaceCount() {
    char path[260];
    dataPath(path, "race/racenum.ini");
    if (readCountFile(path, &game.extraRaceCount) != 1) {
        platformMessageBox("追加レース数ファイル(racenum.ini)を開けませんでした。", "");
        return 1;
    }
    return 0;
}

// One row of a load table. handle points straight at the field of game.assets that receives the
// sprite.
struct Picture {
    const char* file;  // under image/
    int* handle;
};

// A file every scene needs could not be loaded: the start stops, and the player is told which.
int cannotStart(const char* path) {
    char text[600];
    std::snprintf(text, sizeof text, "ゲームのデータを読み込めませんでした。\n%s\n（ファイルがないか、壊れています）", path);
    platformMessageBox(text, "");
    return 1;
}

int createSprite(const char* relative, int* handle) {
    char path[260];
    dataPath(path, relative);
    return E3DCreateSprite(path, 0, nullptr, handle) != 0 ? cannotStart(path) : 0;
}

// The shared pictures in load order.
int loadPictures() {
    SharedAssets& a = game.assets;
    const Picture first[] = {
        {"back.png", &a.back},           {"black.png", &a.black},             {"finish.png", &a.finish},
        {"edge.png", &a.edge},           {"title_pic.png", &a.titlePic},      {"title_menu1.png", &a.titleMenu[0]},
        {"title_menu2.png", &a.titleMenu[1]}, {"title_menu3.png", &a.titleMenu[2]}, {"title_menu4.png", &a.titleMenu[3]},
        {"pausemenu.png", &a.pauseMenu}, {"pausemenu_pad.png", &a.pauseMenuPad}, {"rain.png", &a.rain},
        {"logo.png", &a.logo},
        {"cir.png", &a.cir[0]},          {"cir.png", &a.cir[1]},              {"to.png", &a.to},
        {"menutab.png", &a.menuTab[0]},  {"menutab2.png", &a.menuTab[1]},     {"menutab3.png", &a.menuTab[2]},
        {"menutab4.png", &a.menuTab[3]}, {"menutab5.png", &a.menuTab[4]},     {"result.png", &a.result},
        {"gold.png", &a.gold},           {"reverse.png", &a.reverse},         {"notice.png", &a.notice},
        {"cc.png", &a.cc},               {"cb.png", &a.cb},                   {"ca.png", &a.ca},
        {"ta.png", &a.ta},               {"gp.png", &a.gp},                   {"cex.png", &a.cex},
        {"cinfo1.png", &a.cinfo1},       {"cinfo2.png", &a.cinfo2},
    };
    char relative[64];
    for (const Picture& p : first) {
        std::snprintf(relative, sizeof relative, "image/%s", p.file);
        if (createSprite(relative, p.handle) != 0) return 1;
    }
    // The number in the file name is also the array index: c3.png goes to courseSmall[3]. Element
    // 0 is not filled, so the array needs one element more than there are pictures.
    for (int n = 1; n <= 14; ++n) {
        std::snprintf(relative, sizeof relative, "image/c%d.png", n);
        if (createSprite(relative, &a.courseSmall[n]) != 0) return 1;
    }
    for (int n = 1; n <= 14; ++n) {
        std::snprintf(relative, sizeof relative, "image/c%dl.png", n);
        if (createSprite(relative, &a.courseLarge[n]) != 0) return 1;
    }
    for (int n = 1; n <= 10; ++n) {
        std::snprintf(relative, sizeof relative, "image/menu_title%d.png", n);
        if (createSprite(relative, &a.menuTitle[n]) != 0) return 1;
    }
    const Picture last[] = {{"menu_title_ex.png", &a.menuTitleEx}, {"bar.png", &a.bar}, {"bar2.png", &a.bar2}};
    for (const Picture& p : last) {
        std::snprintf(relative, sizeof relative, "image/%s", p.file);
        if (createSprite(relative, p.handle) != 0) return 1;
    }
    return 0;
}

int loadShowrooms() {
    // The place in this list decides the slot, not the number in the name: showroom[1] gets
    // Showroom3.sig and showroom[2] gets Showroom2.sig.
    const char* files[3] = {"Showroom.sig", "Showroom3.sig", "Showroom2.sig"};
    for (int i = 0; i < 3; ++i) {
        char relative[64];
        std::snprintf(relative, sizeof relative, "model/other/garage/%s", files[i]);
        char path[260];
        dataPath(path, relative);
        if (E3DSigLoad(path, 0, 0.3f, &game.assets.showroom[i]) != 0) return cannotStart(path);
    }
    return 0;
}

int loadPartHeadings() {
    for (int n = 1; n <= 11; ++n) {
        char relative[64];
        std::snprintf(relative, sizeof relative, "image/set_%d.png", n);
        if (createSprite(relative, &game.assets.partSetImages[n]) != 0) return 1;
    }
    return 0;
}

int loadSound(const char* relative, int* handle, double volume) {
    char path[260];
    dataPath(path, relative);
    if (E3DLoadSound(path, 0, 0, 1, handle) != 0) return cannotStart(path);
    E3DSetSoundVolume(float(volume), *handle);
    return 0;
}

int loadSounds() {
    SharedAssets& a = game.assets;
    struct Effect {
        const char* file;
        int* handle;
    };
    // se is indexed by the number in the file name and se[0] is not filled; the two sig sounds
    // have fields of their own.
    const Effect effects[] = {{"se/s1.wav", &a.se[1]},     {"se/s2.wav", &a.se[2]},     {"se/s3.wav", &a.se[3]},
                              {"se/s4.wav", &a.se[4]},     {"se/sig1.wav", &a.sig1},    {"se/sig2.wav", &a.sig2},
                              {"se/s5.wav", &a.se[5]},     {"se/s6.wav", &a.se[6]},     {"se/s7.wav", &a.se[7]},
                              {"se/s8.wav", &a.se[8]}};
    for (const Effect& e : effects)
        if (loadSound(e.file, e.handle, game.effectVolume) != 0) return 1;
    return loadSound("bgm/1.ogg", &a.bgm, game.bgmVolume);
}

}  // namespace

// The first index is the race within its class, from 0: four rows for class C, six for B, seven
// for A. The loops give a run of races the same amounts, so classBPrizes[5] holds 900, 600, 400.
void fillPrizeTables() {
    PrizeTables& p = game.prizes;
    setPrizes(p.classCPrizes[0], 350, 250, 150);
    setPrizes(p.classCPrizes[1], 450, 300, 200);
    setPrizes(p.classCPrizes[2], 450, 300, 200);
    setPrizes(p.classCPrizes[3], 600, 350, 200);
    for (int r = 0; r < 4; ++r) setPrizes(p.classBPrizes[r], 800, 600, 400);
    for (int r = 4; r < 6; ++r) setPrizes(p.classBPrizes[r], 900, 600, 400);
    setPrizes(p.classAPrizes[0], 1100, 800, 600);
    for (int r = 1; r < 4; ++r) setPrizes(p.classAPrizes[r], 1100, 850, 600);
    for (int r = 4; r < 6; ++r) setPrizes(p.classAPrizes[r], 1200, 900, 600);
    setPrizes(p.classAPrizes[6], 1200, 700, 500);
    setPrizes(p.extraPrizes, 600, 350, 200);
}

// A line without a number still returns 1 and gives 0, so a caller that cannot use 0 has to test
// for it. "12 cars" gives 12; 3000000000 is held at 2147483647.
int readCountFile(const char* path, int* count) {
    FILE* f = nullptr;
    char why[200];
    if (platformOpenRegularFile(path, &f, why, sizeof why) != 0) return -1;  // a pipe never blocks
    char line[64] = {};
    if (!std::fgets(line, sizeof line, f)) line[0] = '\0';
    std::fclose(f);
    // atoi's prefix rule, held to int instead of overflowing.
    const long v = std::strtol(line, nullptr, 10);
    *count = v > 2147483647L ? 2147483647 : (v < -2147483647L - 1 ? -2147483647 - 1 : int(v));
    return 1;
}

int loadSharedAssets() {
    fillPrizeTables();
    setStartUpProgress();
    // Has to stand before loadSounds, which passes effectVolume and bgmVolume to the engine.
    scaleConfigVolumes();
    game.carModelCount = DEFAULT_CAR_MODELS;  // until carnum.ini is read
    // New-game values go in ahead of loadProgress, so a start without a save has them to play
    // from.
    resetProgress();
    if (readCarModelCount() != 0) return 1;
    if (readExtraRaceCount() != 0) return 1;
    if (loadPictures() != 0) return 1;
    if (loadShowrooms() != 0) return 1;
    if (loadPartHeadings() != 0) return 1;
    if (loadSounds() != 0) return 1;
    // savePath serves only the printed line; loadProgress takes no path. It starts empty, so the
    // line says "(none" when no path is written into it.
    char savePath[1024] = "";
    userSavePath(savePath, sizeof savePath);
    std::printf("save file: %s\n", savePath[0] ? savePath : "(none: no home folder)");
    // A missing save is no failure: the start goes on and still returns 0.
    if (loadProgress() != 1) std::fputs("no save yet: starting a new game\n", stdout);
    checkSaveFolder();
    // What quitting compares with: the loaded save, or the new game nobody has played yet.
    rememberProgressAsSaved();
    return 0;
}
