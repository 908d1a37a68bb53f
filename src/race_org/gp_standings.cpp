// Scene 7, the Grand Prix standings screen: the next race of the calendar and, from the second
// race on, the standings. Enter and Backspace act while held, once 20 frames have passed.
#include <cstdio>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "data/text_helpers.h"
#include "race_org/gp_draw.h"
#include "race_org/grand_prix.h"
#include "race_org/race_lists.h"

using namespace gpscreen;

namespace {

constexpr int CLASS_A_COLUMN = 2;  // the lap record shown is the class A record of the course

// The race lines (race number, laps, rain chance) start at x 640. In fontMenu the rain line, 22
// half-width cells of 10 pixels, would end beyond the screen and hide its figure, so they are
// drawn in the narrow face: the widest ("...99％") ends at 772.
constexpr float RACE_INFO_X = 640.0f;
// The championship labels start at x 620 and their figures at 690: "総合優勝" (four full-width
// cells, 80 pixels in fontMenu) would run under its figure, so the labels are narrow too (48).
constexpr float CHAMPIONSHIP_FIGURE_X = 690.0f;

constexpr int LABEL_HEIGHT = 17;  // fontLabel
constexpr int NAME_ROOM = 225 - 105 - 4;  // from the name column to the points, less a gap

const E3DColor4UC RAIN_LIKELY = {255, 250, 170, 0};      // 51 to 70
const E3DColor4UC RAIN_VERY_LIKELY = {255, 250, 80, 80};  // above 70

E3DColor4UC rainColour(int chance) {
    if (chance > 70) return RAIN_VERY_LIKELY;
    if (chance > 50) return RAIN_LIKELY;
    return WHITE;
}

int drawFigure(int font, float x, float y, int value, E3DColor4UC colour = WHITE) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return drawText(font, x, y, text, colour);
}

int drawSprites(int course) {
    const SharedAssets& a = game.assets;
    if (beginMenuFrame(game.sceneFrames)) return 1;
    if (drawSprite(a.menuTitle[10], 0, 0) || drawSprite(a.cinfo1, 0, 270) || drawSprite(a.cinfo2, 288, 270)) return 1;
    if (course >= 1 && course <= 14) {
        if (drawSprite(a.courseLarge[course], 400, 70) || drawSprite(a.courseSmall[course], 188, 90)) return 1;
    }
    return E3DEndSprite() != 0 ? 1 : 0;
}

int drawPrizeTables() {
    const int menu = game.fonts.fontMenu;
    static const char* const PLACES[3] = {"1st", "2nd", "3rd"};
    static const char* const CHAMPIONSHIP[3] = {"総合優勝", "総合2位", "総合3位"};
    const int* racePrizes = game.prizes.classAPrizes[0];  // every Grand Prix race pays class A race 1's
    for (int i = 0; i < 3; ++i) {
        const float y = 385.0f + 20.0f * float(i);
        if (drawText(menu, 620, y, PLACES[i]) || drawFigure(menu, 690, y, racePrizes[i])) return 1;
    }
    for (int i = 0; i < 3; ++i) {
        const float y = 465.0f + 20.0f * float(i);
        if (drawText(game.fonts.fontNarrow, 620, y, CHAMPIONSHIP[i]) ||
            drawFigure(menu, CHAMPIONSHIP_FIGURE_X, y, gpChampionPrize(i)))
            return 1;
    }
    return 0;
}

int drawStandingsTable() {
    const int menu = game.fonts.fontMenu, label = game.fonts.fontLabel;
    if (drawText(menu, 30, 70, "P") || drawText(menu, 100, 70, "NAME") || drawText(menu, 220, 70, "POINT")) return 1;
    for (int i = 0; i < GP_FIELD; ++i) {
        const int car = game.gpOrder[i];
        if (car < 0 || car >= GP_FIELD) continue;
        const E3DColor4UC colour = car == GP_PLAYER_CAR ? PLAYER_YELLOW : WHITE;
        const float y = 100.0f + 20.0f * float(i);
        // A name that would run into the points column (x 225) is drawn narrow.
        const char* name = gpDriverNames[car];
        const int nameFont = fixedPitchTextWidth(name, LABEL_HEIGHT) > NAME_ROOM ? game.fonts.fontNarrow : label;
        if (drawFigure(label, 32, y, i + 1, colour) || drawText(nameFont, 105, y, name, colour) ||
            drawFigure(label, 225, y, game.progress.gpPoints[car], colour))
            return 1;
    }
    return 0;
}

int drawTexts(int course) {
    PlayerProgress& pr = game.progress;
    const int menu = game.fonts.fontMenu, narrow = game.fonts.fontNarrow;
    char text[64];
    if (drawText(menu, 50, 405, "---")) return 1;  // the Grand Prix books no best place
    if (drawPrizeTables()) return 1;
    if (course >= 1 && course < MAX_COURSES) {
        std::snprintf(text, sizeof text, "%d.%5.3f", pr.lapRecordMin[course][CLASS_A_COLUMN],
                      double(pr.lapRecordSec[course][CLASS_A_COLUMN]));
        if (drawText(menu, 40, 467, text)) return 1;
    }
    if (pr.gpRound >= 1 && drawStandingsTable()) return 1;
    std::snprintf(text, sizeof text, "こうすいかくりつ：%d％", pr.gpRainRoll);
    if (drawText(narrow, RACE_INFO_X, 210, text, rainColour(pr.gpRainRoll))) return 1;
    std::snprintf(text, sizeof text, "しゅうかいすう：%d", game.lapCount);
    if (drawText(narrow, RACE_INFO_X, 180, text)) return 1;
    std::snprintf(text, sizeof text, "第%d戦　(全8戦)", pr.gpRound + 1);
    return drawText(narrow, RACE_INFO_X, 150, text);
}

}  // namespace

int gpStandingsFrame() {
    PlayerProgress& pr = game.progress;
    game.sceneFrames += 1;
    game.carCount = GP_FIELD;
    // A round outside the calendar (only a damaged save holds one) starts the series' first race.
    if (pr.gpRound < 0 || pr.gpRound >= GP_RACES) pr.gpRound = 0;
    if (game.sceneFrames == 1) {
        fillGpDriverNames();
        sortGpStandings();
    }
    const int course = gpCourseOfRound(pr.gpRound);
    game.courseNumber = course;
    game.lapCount = gpLapsForCourse(course);
    // The night courses never rain: their chance is 0, and stored so.
    if (course == 9 || course == 10) pr.gpRainRoll = 0;
    if (keyHeld(VK_RETURN, MENU_KEY_DELAY)) {
        playMenuSound(SE_SWITCH);
        game.sceneFrames = 0;
        game.menuCursor = 1;
        game.raceMode = MODE_GRAND_PRIX;
        game.sceneCode = SCENE_LOADING;
    }
    if (drawSprites(course) || drawTexts(course) || finishMenuFrame()) return 1;
    if (keyHeld(VK_BACK, MENU_KEY_DELAY)) {
        game.sceneFrames = 0;
        game.sceneCode = SCENE_CLASS_SELECT;
        game.menuCursor = 1;
    }
    return 0;
}
