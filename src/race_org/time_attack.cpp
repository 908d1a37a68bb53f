// Scene 10, time attack: one lap alone on any course progress has opened, for a record kept per
// course and per car rank, against the ghost of the best lap kept (G turns it off and on).
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/ghost_file.h"
#include "data/ghost_setting.h"
#include "race_org/race_menu_common.h"
#include "race_org/race_org.h"

using namespace racemenu;

namespace {

// The ghost lap kept for the course and rank shown, read again when either or the file changes.
struct GhostShown {
    int course = -1, rank = -1;
    struct stat file {};  // as it was read (st_ino 0: no file)
    int found = 0;        // 1 a usable lap, 0 none, -1 a file that cannot be used
    double lapTime = 0.0;
    std::string message;  // why a file cannot be used
};
GhostShown ghostShown;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

void lookUpGhost(int course, int rank) {
    GhostShown& g = ghostShown;
    char path[700];
    if (ghostFilePath(path, sizeof path, course, rank) != 0) {
        g = GhostShown{};
        return;
    }
    struct stat now {};
    if (stat(path, &now) != 0) now = {};
    if (g.course == course && g.rank == rank && sameFile(g.file, now)) return;
    g = GhostShown{};
    g.course = course;
    g.rank = rank;
    g.file = now;
    GhostLap lap;
    const int read = readGhostFile(path, course, rank, ghostDataIdentity, lap, &g.message);
    g.found = read == 1 ? 1 : read == 0 ? -1 : 0;
    // The screen names the file inside the data folder: a whole home path would run off it.
    char name[32];
    ghostFileName(name, sizeof name, course, rank);
    const size_t at = g.message.find(path);
    if (at != std::string::npos) g.message.replace(at, std::strlen(path), std::string("ghosts/") + name);
    if (read == 1) g.lapTime = lap.lapTime;
}

// Under the record: the ghost kept for this course and rank, and the key that turns ghosts off
// and on (the choice is kept in the config folder).
int drawGhostLines(int course) {
    lookUpGhost(course, game.carRank);
    const GhostShown& g = ghostShown;
    char text[96];
    if (g.found == 1) {
        const int minutes = int(g.lapTime / 60.0);
        std::snprintf(text, sizeof text, "GHOST %d.%5.3f%s", minutes, g.lapTime - 60.0 * minutes,
                      game.ghostHidden ? "  (OFF)" : "");
    } else {
        std::snprintf(text, sizeof text, "GHOST %s", game.ghostHidden ? "(OFF)" : "-");
    }
    if (drawText(game.fonts.fontSmall, 40, 497, text)) return 1;
    if (g.found == -1 && drawText(game.fonts.fontSmall, 40, 520, g.message.c_str())) return 1;
    return drawText(game.fonts.fontSmall, 50, 560, game.ghostHidden ? "Gキー: ゴーストを表示する" : "Gキー: ゴーストを表示しない");
}

void ghostKey() {
    if (!keyPressed(VK_G, MENU_KEY_DELAY)) return;
    game.ghostHidden = game.ghostHidden ? 0 : 1;
    writeGhostSetting();
    playMenuSound(SE_SWITCH);
}

int draw(int position, int lastOpen) {
    const SharedAssets& a = game.assets;
    const int course = TIME_ATTACK_COURSES[position - 1];
    // No race-info panel: a lap alone has no best place to fill its well. The record stands
    // under its label as in the free-run course list.
    if (beginMenuFrame(a.menuTitle[7]) || drawSprite(a.ta, 550, 10) || drawCoursePictures(course) || endSprites())
        return 1;
    char text[64];
    formatTimeAttackRecord(text, sizeof text, course, game.carRank);
    if (drawText(game.fonts.fontSmall, 40, 445, "LAP RECORD") || drawText(game.fonts.fontMenu, 40, 467, text)) return 1;
    char count[32];
    std::snprintf(count, sizeof count, "COURSE %d / %d", position, lastOpen);
    if (drawText(game.fonts.fontMenu, 30, 240, count) || drawGhostLines(course)) return 1;
    return finishMenuFrame();
}

}  // namespace

int timeAttackLastPosition() {
    const PlayerProgress& p = game.progress;
    int n = p.classCGrade == 0 ? 1 : 4;
    if (p.classBGrade == 1) n = 7;
    if (p.classBGrade == 2 || p.classBGrade == 3) n = 10;
    if (p.classAGrade >= 1 && p.classAGrade <= 3) n = 12;
    if (p.classAGrade == 4) n = 13;
    if (p.gpWins >= 1) n = TIME_ATTACK_COURSE_COUNT;
    return n;
}

void formatTimeAttackRecord(char* buf, int size, int course, int rank) {
    static const char* const FORMATS[RECORD_COLUMNS] = {"%d.%5.3f (C)", "%d.%5.3f (B)", "%d.%5.3f (A)",
                                                        "%d.%5.3f (S)", "%d.%5.3f (Z)"};
    if (rank < 0) rank = 0;
    if (rank >= RECORD_COLUMNS) rank = RECORD_COLUMNS - 1;
    if (course < 0 || course >= MAX_COURSES) course = 0;
    const PlayerProgress& p = game.progress;
    std::snprintf(buf, static_cast<size_t>(size), FORMATS[rank], p.taRecordMin[course][rank],
                  static_cast<double>(p.taRecordSec[course][rank]));
}

int timeAttackFrame() {
    ++game.sceneFrames;
    keepBgmPlaying();
    const int lastOpen = timeAttackLastPosition();
    ghostKey();
    const int shown = raceListCursorFrame(TIME_ATTACK_COURSES, lastOpen, MODE_TIME_ATTACK, SCENE_TIME_ATTACK, SCENE_CLASS_SELECT);
    return draw(shown, lastOpen);
}
