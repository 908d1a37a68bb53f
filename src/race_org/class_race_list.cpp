// Scenes 3, 5 and 6, the race lists of classes C, B and A: one race at a time, Left and Right
// walking through the races the class grade has opened.
#include <cstdio>

#include "data/codes.h"
#include "data/game_state.h"
#include "race_org/race_menu_common.h"
#include "race_org/race_org.h"

using namespace racemenu;

namespace {

// The places and prizes pointers lead into game.progress and game.prizes rather than to copies,
// while grade and classPicture are values taken when the list is made. That is why the list is
// built afresh each frame.
struct ClassList {
    int races;
    const int* courses;
    const int* places;
    const int (*prizes)[3];
    int grade;
    int classPicture;
};

// Any mode other than B and A gets the class C list.
ClassList classList(int raceMode) {
    PlayerProgress& p = game.progress;
    const PrizeTables& t = game.prizes;
    const SharedAssets& a = game.assets;
    switch (raceMode) {
        case MODE_CLASS_B: return {CLASS_B_RACES, CLASS_B_COURSES, p.classBPlaces, t.classBPrizes, p.classBGrade, a.cb};
        case MODE_CLASS_A: return {CLASS_A_RACES, CLASS_A_COURSES, p.classAPlaces, t.classAPrizes, p.classAGrade, a.ca};
        default: return {CLASS_C_RACES, CLASS_C_COURSES, p.classCPlaces, t.classCPrizes, p.classCGrade, a.cc};
    }
}

// The index counts from 0 and must lie within the list; the heading shows it plus one. Pictures
// and lap record go by game.courseNumber instead, so that has to name the same race.
int draw(int raceMode, const ClassList& list, int index) {
    const SharedAssets& a = game.assets;
    const int course = game.courseNumber;
    // The chain stops at the first call that reports non-zero, and the frame is then given up with
    // 1. Sprites are closed here before the text begins.
    if (beginMenuFrame(a.menuTitle[6]) || drawSprite(list.classPicture, 550, 10) || drawCoursePictures(course) ||
        drawSprite(a.cinfo1, 0, 270) || drawSprite(a.cinfo2, 288, 270) || endSprites())
        return 1;
    const int font = game.fonts.fontMenu;
    char text[64];
    std::snprintf(text, sizeof text, "RACE %d / %d", index + 1, list.races);
    if (drawText(font, 30, 240, text)) return 1;
    const int place = list.places[index];
    if (place == EMPTY_PLACE) std::snprintf(text, sizeof text, "未完走");
    else std::snprintf(text, sizeof text, "%d位", place);
    if (drawText(font, 50, 405, text) || drawPrizes(list.prizes[index])) return 1;
    const PlayerProgress& p = game.progress;
    formatLapTime(text, sizeof text, p.lapRecordMin[course][raceMode], p.lapRecordSec[course][raceMode]);
    if (drawText(font, 40, 467, text)) return 1;
    return finishMenuFrame();
}

}  // namespace

// In class C, grade 0 opens race 1 alone and grade 1 opens all four.
int classRaceLimit(int raceMode, int grade) {
    // Races open per grade 0..4; a grade beyond the class's range counts as its nearest end.
    static const int LIMITS[3][5] = {{1, 4, 4, 4, 4}, {3, 6, 6, 6, 6}, {3, 6, 6, 7, 7}};
    // The mode is the row index below, so other modes have to leave before the lookup.
    if (!isClassMode(raceMode)) return 0;
    if (grade < 0) grade = 0;
    if (grade > 4) grade = 4;
    return LIMITS[raceMode][grade];
}

// The cursor step runs before drawing and returns a race number counted from 1, hence the minus
// one for draw. A mode that is no class is replaced first, because it also indexes the limits and
// the lap records.
int classRaceListFrame(int raceMode) {
    if (!isClassMode(raceMode)) raceMode = MODE_CLASS_C;
    ++game.sceneFrames;
    keepBgmPlaying();
    const ClassList list = classList(raceMode);
    const int lastOpen = classRaceLimit(raceMode, list.grade);
    const int ownScene = raceMode == MODE_CLASS_C ? SCENE_CLASS_C : (raceMode == MODE_CLASS_B ? SCENE_CLASS_B : SCENE_CLASS_A);
    const int shown = raceListCursorFrame(list.courses, lastOpen, raceMode, ownScene, SCENE_CLASS_SELECT);
    return draw(raceMode, list, shown - 1);
}
