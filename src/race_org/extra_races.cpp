// Scene 8, the extra races: the race definitions of the data folder, one at a time, each read
// from its file when the cursor comes to it.
#include <cstdio>
#include <cstring>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "data/text_helpers.h"
#include "engine/platform.h"
#include "race_org/race_definition.h"
#include "race_org/race_menu_common.h"
#include "race_org/race_org.h"

using namespace racemenu;

namespace {

constexpr E3DColor4UC LIGHT_RED = {255, 255, 200, 200};

// Reads the definition under the cursor when it is not the one in memory; menuStamp holds the
// index last read.
void readDefinitionUnderCursor() {
    if (game.menuCursor == game.menuStamp) return;
    if (readRaceDefinition(game.menuCursor) != 1)
        raceDefinitionMissing();
    game.menuStamp = game.menuCursor;
}

bool rankAdmitted() {
    const int rule = extraRace.extraRankRule;
    return rule == 0 || rule - 1 == game.carRank;
}

bool raceable() {
    return extraRaceRead == 1 && extraRace.extraCourse >= FIRST_COURSE && extraRace.extraCourse <= LAST_COURSE &&
           rankAdmitted();
}

void handleKeys() {
    if (keyPressed(VK_RETURN, MENU_KEY_DELAY)) {
        if (raceable()) {
            game.raceMode = MODE_EXTRA_RACE;
            game.sceneFrames = 0;
            game.sceneCode = SCENE_LOADING;
            playMenuSound(SE_DECIDE);
        } else {
            playMenuSound(SE_REFUSED);
        }
        return;
    }
    if (keyPressed(VK_LEFT, MENU_KEY_DELAY) && game.menuCursor > 0) {
        --game.menuCursor;
        playMenuSound(SE_CURSOR_ALT);
    }
    if (keyPressed(VK_RIGHT, MENU_KEY_DELAY) && game.menuCursor < game.extraRaceCount - 1) {
        ++game.menuCursor;
        playMenuSound(SE_CURSOR_ALT);
    }
    if (keyPressed(VK_BACK, MENU_KEY_DELAY)) {
        game.sceneFrames = 0;
        game.menuCursor = 1;
        game.sceneCode = SCENE_CLASS_SELECT;
        playMenuSound(SE_BACK);
    }
}

// The description in the bottom panel, wrapped to the panel's width at the places a line may
// break; its last line stands where a one-line description does and the lines above it, so no
// line runs over the panel's bottom border.
constexpr float DESCRIPTION_X = 30.0f;
constexpr float DESCRIPTION_RIGHT = 760.0f;    // inside the panel's right corner mark
constexpr float DESCRIPTION_LAST_Y = 500.0f;
constexpr float DESCRIPTION_LINE_STEP = 22.0f;
constexpr int DESCRIPTION_FONT_HEIGHT = 20;    // fontMenu
constexpr int DESCRIPTION_MAX_LINES = 3;

int drawDescription(const char* text) {
    char lines[DESCRIPTION_MAX_LINES][ui::WRAP_LINE_BYTES];
    const int n = ui::wrapText(text, int(DESCRIPTION_RIGHT - DESCRIPTION_X), DESCRIPTION_FONT_HEIGHT, lines,
                               DESCRIPTION_MAX_LINES);
    for (int k = 0; k < n; ++k)
        if (drawPulsingText(lines[k], DESCRIPTION_X, DESCRIPTION_LAST_Y - float(n - 1 - k) * DESCRIPTION_LINE_STEP))
            return 1;
    return 0;
}

int draw(int cursor) {
    const SharedAssets& a = game.assets;
    const ExtraRace& d = extraRace;
    if (beginMenuFrame(a.menuTitleEx) || drawSprite(a.cex, 550, 10) ||
        drawCoursePictures(game.courseNumber, 400.0f, 290.0f) || endSprites())
        return 1;
    const int font = game.fonts.fontMenu;
    char text[160];
    std::snprintf(text, sizeof text, "%s", d.extraName);
    if (drawText(font, 30, 100, text)) return 1;
    static const char* const RULES[5] = {"規定ランク：制限なし", "規定ランク：C", "規定ランク：B", "規定ランク：A",
                                         "規定ランク：S"};
    if (d.extraRankRule >= 0 && d.extraRankRule <= 4 && drawText(font, 30, 150, RULES[d.extraRankRule])) return 1;
    if (d.extraRankRule != 0 && !rankAdmitted() && drawText(font, 50, 300, "ランクが違うため参加できません。", LIGHT_RED))
        return 1;
    // The counts the race will be run with, not the definition's raw numbers.
    std::snprintf(text, sizeof text, "出走台数：%d台", extraRaceField());
    if (drawText(font, 30, 180, text)) return 1;
    std::snprintf(text, sizeof text, "周回数：%d", extraRaceLaps());
    if (drawText(font, 30, 200, text)) return 1;
    std::snprintf(text, sizeof text, "RACE %d / %d", cursor + 1, game.extraRaceCount);
    if (drawText(font, 30, 240, text)) return 1;
    if (drawPrizes(game.prizes.extraPrizes) || drawDescription(d.extraText)) return 1;
    return finishMenuFrame();
}

}  // namespace

int extraRacesFrame() {
    ++game.sceneFrames;
    keepBgmPlaying();
    if (game.extraRaceCount <= 0) {
        // Nothing to list (the class select does not open this scene then).
        game.sceneFrames = 0;
        game.menuCursor = 1;
        game.sceneCode = SCENE_CLASS_SELECT;
        return 0;
    }
    if (game.menuCursor < 0) game.menuCursor = 0;
    if (game.menuCursor > game.extraRaceCount - 1) game.menuCursor = game.extraRaceCount - 1;
    readDefinitionUnderCursor();
    game.courseNumber = extraRace.extraCourse;
    const int cursor = game.menuCursor;
    handleKeys();
    if (game.sceneCode == SCENE_EXTRA_RACES) {
        // A cursor moved on this frame shows its race at once.
        readDefinitionUnderCursor();
        game.courseNumber = extraRace.extraCourse;
        return draw(game.menuCursor);
    }
    return draw(cursor);
}
