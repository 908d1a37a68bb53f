// Scene 4, the still picture that stays on screen while the race is set up: the course's
// pictures, or "NOW LOADING." before the ending run. It lasts one frame.
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "race_org/race_menu_common.h"
#include "race_org/race_org.h"

using namespace racemenu;

int loadingScreenFrame() {
    ++game.sceneFrames;
    game.sceneFrames = 0;
    game.sceneCode = SCENE_RACE_SET_UP;
    const bool endingRun = game.progress.gpRound == GP_ENDING_RUN;
    if (E3DBeginScene(game.swapChain, 0, -1) != 0 || E3DBeginSprite() != 0) return 1;
    if (drawSprite(game.assets.back, 0, 0) || drawSprite(game.assets.edge, 0, 0)) return 1;
    if (!endingRun && drawCoursePictures(game.courseNumber)) return 1;
    if (endSprites()) return 1;
    if (endingRun && drawText(game.fonts.fontSmall, 350, 250, "NOW LOADING.")) return 1;
    return finishMenuFrame();
}
