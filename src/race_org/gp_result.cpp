// Scene 999, the Grand Prix result screen after every Grand Prix race: the finishing order with
// the points to come, the new totals, the standings, and after the eighth race the overall result
// with the championship prize. Its keys need a new press. The state is menuSubCursor.
#include <cstdio>
#include <ctime>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "data/text_helpers.h"
#include "race_org/gp_draw.h"
#include "race_org/grand_prix.h"
#include "race_org/race_lists.h"
#include "race_org/race_setup.h"

using namespace gpscreen;

namespace {

constexpr int LAST_ROUND = GP_RACES - 1;
// Frames of the overall result (it starts at 100): the prize is booked at 400, Enter counts after
// 401, and the texts appear one after another.
constexpr int OVERALL_START = 100, PRIZE_FRAME = 400, ENTER_AFTER = 401;
constexpr int SHOW_PLACE = 281, SHOW_PRIZE_LABEL = 341, SHOW_PRIZE = 401, SHOW_PROMPT = 461;
constexpr int FADE_FRAMES = 25;

void destroyMenuMusic() {
    if (raceObjects.gpMenuMusic) E3DDestroySound(raceObjects.gpMenuMusic);
    raceObjects.gpMenuMusic = 0;
}

void startMenuMusic() {
    const int music = raceObjects.gpMenuMusic;
    if (!music) return;  // the teardown could not load it: the screen runs silent
    int playing = 0;
    if (E3DIsSoundPlaying(music, &playing) == 0 && !playing) E3DPlaySound(music, 0, 0, 255);
}

// The rain rolls have a generator of their own, seeded from the clock at the first roll, so that
// neither the race's generator nor the C library's rand is touched by a menu.
unsigned long long rainDraws = 0;
bool rainDrawsSeeded = false;

// The rain value of the next race, 0 .. 99.
void rollRain() {
    if (!rainDrawsSeeded) {
        rainDraws = static_cast<unsigned long long>(std::time(nullptr));
        rainDrawsSeeded = true;
    }
    game.progress.gpRainRoll = nextRandom(rainDraws) % 100;
}

// Enter in the standings after a race: the next race from the main menu, or the overall result.
void leaveStandings(int playerPosition) {
    PlayerProgress& pr = game.progress;
    playMenuSound(SE_CURSOR);
    rollRain();
    destroyMenuMusic();
    if (pr.gpRound != LAST_ROUND) {
        pr.gpRound += 1;
        game.menuSubCursor = GP_RESULT_ORDER;
        game.menuCursor = 1;
        game.sceneCode = SCENE_MAIN_MENU;
        game.sceneFrames = 2;
    } else {
        game.menuSubCursor = GP_RESULT_OVERALL;
        game.sceneFrames = OVERALL_START;
        if (playerPosition == 0) pr.gpRound = GP_ENDING_RUN;
    }
}

// Enter on the overall result: the series ends; after an overall win the ending run follows.
void leaveOverall() {
    PlayerProgress& pr = game.progress;
    playMenuSound(SE_SWITCH);
    game.menuSubCursor = GP_RESULT_ORDER;
    game.sceneFrames = 0;
    for (int& points : pr.gpPoints) points = 0;
    game.menuCursor = 1;
    if (pr.gpRound != GP_ENDING_RUN) {
        pr.gpRound = 0;
        game.sceneCode = SCENE_MAIN_MENU;
    } else {
        game.courseNumber = GP_ENDING_RUN_COURSE;
        game.sceneCode = SCENE_LOADING;
    }
}

int drawFigure(int font, float x, float y, int value, E3DColor4UC colour = WHITE) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return drawText(font, x, y, text, colour);
}

// What one frame shows: the state, the race's round, the player's total and the frame counter, as
// they were when a key that leaves the scene was pressed.
struct Shown {
    int state;
    int round;
    int playerPoints;
    int position;
    int frames;
};

int drawRaceTable(const Shown& shown) {
    const int menu = game.fonts.fontMenu;
    const int state = shown.state;
    if (drawText(menu, 80, 80, gpRaceTitle(shown.round))) return 1;
    if (drawText(menu, 70, 120, "P") || drawText(menu, 140, 120, "NAME") || drawText(menu, 290, 120, "POINT")) return 1;
    for (int i = 0; i < GP_FIELD; ++i) {
        const int car = game.gpOrder[i];
        if (car < 0 || car >= GP_FIELD) continue;
        const E3DColor4UC colour = car == GP_PLAYER_CAR ? PLAYER_YELLOW : WHITE;
        const float y = 150.0f + 30.0f * float(i);
        const int points = game.progress.gpPoints[car];
        char text[32];
        // Before the points are added the first four show what they are about to receive.
        const int toCome = gpPointsToCome(i);
        if (state == GP_RESULT_ORDER && toCome > 0)
            std::snprintf(text, sizeof text, "%d + %d", points, toCome);
        else
            std::snprintf(text, sizeof text, "%d", points);
        if (drawFigure(menu, 80, y, i + 1, colour) || drawText(menu, 150, y, gpDriverNames[car], colour) ||
            drawText(menu, 300, y, text, colour))
            return 1;
    }
    return 0;
}

int drawOverall(const Shown& shown) {
    const FontSet& f = game.fonts;
    const int position = shown.position;
    const int frames = shown.frames;
    const int player = GP_PLAYER_CAR;
    if (drawText(f.fontMenu, 80, 100, "グランプリ総合結果") || drawFigure(f.fontMenu, 80, 150, position + 1) ||
        drawText(f.fontMenu, 150, 150, gpDriverNames[player]) ||
        drawFigure(f.fontMenu, 300, 150, shown.playerPoints))
        return 1;
    char text[32];
    if (frames >= SHOW_PLACE) {
        if (position == 0)
            std::snprintf(text, sizeof text, "優勝");
        else
            std::snprintf(text, sizeof text, "%d 位", position + 1);
        if (drawText(f.fontLarge, 320, 210, text)) return 1;
    }
    if (frames >= SHOW_PRIZE_LABEL && drawText(f.fontTitle2, 370, 330, "賞金")) return 1;
    if (frames >= SHOW_PRIZE) {
        std::snprintf(text, sizeof text, "%d Gold", gpChampionPrize(position));
        if (drawText(f.fontTitle2, 340, 370, text)) return 1;
    }
    if (frames >= SHOW_PROMPT) {
        const char* prompt = position == 0 ? "ENTERでエンディングへ..." : "ENTERでもどる";
        if (drawPulsingText(prompt, 550, 500) != 0) return 1;
    }
    return 0;
}

int drawScreen(const Shown& shown) {
    const int frames = shown.frames;
    if (beginMenuFrame(frames)) return 1;
    if (drawSprite(game.assets.menuTitle[9], 0, 0)) return 1;
    if (frames <= FADE_FRAMES && drawSprite(game.assets.black, 0, 0, {.alpha = 255 - 10 * frames})) return 1;
    if (E3DEndSprite() != 0) return 1;
    if (shown.state == GP_RESULT_OVERALL) return drawOverall(shown);
    return drawRaceTable(shown);
}

}  // namespace

int gpResultFrame() {
    PlayerProgress& pr = game.progress;
    game.sceneFrames += 1;
    int state = game.menuSubCursor;
    if (state < GP_RESULT_ORDER || state > GP_RESULT_OVERALL) state = game.menuSubCursor = GP_RESULT_ORDER;
    if (state == GP_RESULT_ORDER && game.sceneFrames == 1) {
        startMenuMusic();
        buildGpFinishingOrder();
    }
    int position = GP_FIELD - 1;
    if (state == GP_RESULT_STANDINGS || state == GP_RESULT_OVERALL) {
        buildGpOrder();
        position = gpPlayerPosition();
    }
    if (state == GP_RESULT_AWARD) {
        playMenuSound(SE_CURSOR);
        awardGpPoints();
        state = game.menuSubCursor = GP_RESULT_TOTALS;
    }
    // What this frame shows: the screen the key was pressed on when the key leaves the scene.
    const int player = GP_PLAYER_CAR;
    Shown shown{state, pr.gpRound, pr.gpPoints[player], position, game.sceneFrames};
    if (keyPressed(VK_RETURN, AT_ONCE)) {
        switch (state) {
            case GP_RESULT_ORDER:
                playMenuSound(SE_CURSOR);
                game.menuSubCursor = GP_RESULT_AWARD;
                break;
            case GP_RESULT_TOTALS:
                playMenuSound(SE_CURSOR);
                game.menuSubCursor = shown.state = GP_RESULT_STANDINGS;
                buildGpOrder();
                position = shown.position = gpPlayerPosition();
                break;
            case GP_RESULT_STANDINGS:
                leaveStandings(position);
                if (game.menuSubCursor == GP_RESULT_OVERALL) {
                    shown.state = GP_RESULT_OVERALL;
                    shown.frames = game.sceneFrames;
                }
                break;
            case GP_RESULT_OVERALL:
                if (game.sceneFrames > ENTER_AFTER) leaveOverall();
                break;
            default:
                break;
        }
    }
    if (game.menuSubCursor == GP_RESULT_OVERALL && game.sceneFrames == PRIZE_FRAME) {
        pr.gold += gpChampionPrize(position);
        if (position == 0) pr.gpWins = 1;
    }
    // Until the points are added the finishing order shows the points to come.
    if (shown.state == GP_RESULT_AWARD) shown.state = GP_RESULT_ORDER;
    return drawScreen(shown) || finishMenuFrame() ? 1 : 0;
}
