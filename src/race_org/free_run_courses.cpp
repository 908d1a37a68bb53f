// Scene 20002, the free run's course list: five courses for the preset car chosen before it.
#include "data/codes.h"
#include "data/game_state.h"
#include "race_org/race_menu_common.h"
#include "race_org/race_org.h"

using namespace racemenu;

namespace {

int draw(int position) {
    const SharedAssets& a = game.assets;
    const int course = FREE_RUN_COURSES[position - 1];
    if (beginMenuFrame(a.menuTitle[6]) || drawCoursePictures(course)) return 1;
    // The five courses in a row, the chosen one bright.
    for (int i = 0; i < FREE_RUN_COURSE_COUNT; ++i) {
        const int alpha = i == position - 1 ? 255 : 90;
        if (drawSprite(a.courseSmall[FREE_RUN_COURSES[i]], 150.0f + 100.0f * static_cast<float>(i), 300,
                       {.scaleX = 0.5f, .scaleY = 0.5f, .alpha = alpha}))
            return 1;
    }
    if (endSprites()) return 1;
    int rank = game.carRank;
    if (rank < 0) rank = 0;
    if (rank > RECORD_COLUMNS - 1) rank = RECORD_COLUMNS - 1;
    char text[40];
    formatLapTime(text, sizeof text, game.progress.lapRecordMin[course][rank], game.progress.lapRecordSec[course][rank]);
    if (drawText(game.fonts.fontSmall, 40, 445, "LAP RECORD") || drawText(game.fonts.fontMenu, 40, 467, text)) return 1;
    return finishMenuFrame();
}

}  // namespace

int freeRunCoursesFrame() {
    ++game.sceneFrames;
    keepBgmPlaying();
    const int shown = raceListCursorFrame(FREE_RUN_COURSES, FREE_RUN_COURSE_COUNT, MODE_FREE_RUN, SCENE_FREE_RUN_COURSES,
                                          SCENE_FREE_RUN_CARS);
    // The free run also resets the second cursor when it starts its race.
    if (game.sceneCode == SCENE_LOADING) game.menuSubCursor = 1;
    return draw(shown);
}
