// Scene 10, time attack: one lap alone on any course progress has opened, for a record kept per
// course and per car rank.
#include <cstdio>

#include "data/codes.h"
#include "data/game_state.h"
#include "race_org/race_menu_common.h"
#include "race_org/race_org.h"

using namespace racemenu;

namespace {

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
    if (drawText(game.fonts.fontMenu, 30, 240, count)) return 1;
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
    const int shown = raceListCursorFrame(TIME_ATTACK_COURSES, lastOpen, MODE_TIME_ATTACK, SCENE_TIME_ATTACK, SCENE_CLASS_SELECT);
    return draw(shown, lastOpen);
}
