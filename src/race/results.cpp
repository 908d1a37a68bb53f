// The result texts after the player's finish: place and prize of a class, extra or Grand Prix
// race; the times and the course record of a time attack; the times of a free run.
#include <cstdio>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "data/text_helpers.h"
#include "race/ghost.h"
#include "race/race.h"
#include "race/race_draw.h"
#include "race/race_scene.h"
#include "race/replay.h"
#include "race/replay_files.h"

using namespace racedraw;

namespace {

// A number that fades in and shakes by up to four pixels until its frame `settled`; opaque and
// still from then on.
int drawShakingNumber(int value, float x, float y, int alpha, bool shaking, unsigned seed) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    if (shaking) {
        x += float(pictureRandom(&seed) % 5);
        y += float(pictureRandom(&seed) % 5);
    }
    return drawText(game.fonts.fontTitle2, x, y, text, withAlpha(alpha));
}

int drawPlaceAndPrize(const RaceCar& player) {
    const int f = game.sceneFrames;
    if (f < 330) return 0;
    const unsigned now = race.seed;  // the race's seed stands for the clock the shake is seeded from
    const bool placeMoving = f <= 415;
    if (drawShakingNumber(player.finalPlace, 650.0f, 270.0f, placeMoving ? wrapAlpha(3 * f + 34) : 255, placeMoving,
                          now + unsigned(f)))
        return 1;
    const bool prizeMoving = f <= 457;
    return drawShakingNumber(race.prizeAward, 650.0f, 370.0f, prizeMoving ? wrapAlpha(2 * f + 108) : 255,
                             prizeMoving, now + unsigned(f) + 1u);
}

// Race time and lap rows, fading in up to frame 457.
int drawTimes(const RaceCar& player, float raceX, float raceY, float lapsY) {
    const int f = game.sceneFrames;
    const E3DColor4UC colour = withAlpha(f <= 457 ? wrapAlpha(2 * f + 108) : 255);
    char text[64];
    formatRaceTime(text, player.raceMinutes, player.raceSeconds);
    if (drawPlainText(raceX, raceY, text, colour)) return 1;
    for (int lap = 1; lap <= game.lapCount && lap <= MAX_LAP_TIMES; ++lap) {
        std::snprintf(text, sizeof text, "%d      %d.%5.3f ", lap, int(player.lapMinutes[lap - 1]),
                      player.lapSeconds[lap - 1]);
        if (drawPlainText(626.0f, lapsY + 21.0f * float(lap - 1), text, colour)) return 1;
    }
    return 0;
}

int drawTimeAttack(const RaceCar& player) {
    if (game.sceneFrames < 331) return 0;
    if (drawTimes(player, 60.0f, 67.0f, 67.0f) || drawGhostGap()) return 1;  // the gap to the ghost's whole lap
    if (drawPulsingText("ENTERキーでメニューに戻ります", 50.0f, 500.0f)) return 1;
    static const char* const HEADINGS[RECORD_COLUMNS] = {
        "現在のコースレコード(クラスC)", "現在のコースレコード(クラスB)", "現在のコースレコード(クラスA)",
        "現在のコースレコード(クラスS)", "現在のコースレコード(クラスZ)"};
    const int rank = game.carRank;
    const bool ranked = rank >= 0 && rank < RECORD_COLUMNS;
    if (drawText(game.fonts.fontSmall, 35.0f, 90.0f, ranked ? HEADINGS[rank] : "現在のコースレコード", WHITE))
        return 1;
    const int course = game.courseNumber;
    if (!ranked || course < 0 || course >= MAX_COURSES) return 0;
    // The record as it stood before this run: the teardown books the new one.
    const int recordMin = game.progress.taRecordMin[course][rank];
    const float recordSec = game.progress.taRecordSec[course][rank];
    char text[64];
    std::snprintf(text, sizeof text, " %d.%5.3f ", recordMin, double(recordSec));
    if (drawPlainText(60.0f, 109.0f, text, WHITE)) return 1;
    const double firstLap = player.lapMinutes[0] * 60.0 + player.lapSeconds[0];
    if (firstLap < double(recordMin) * 60.0 + double(recordSec) &&
        drawPulsingText("ベストラップ更新！！", 170.0f, 65.0f))
        return 1;
    return 0;
}

// Where the free run prints its total and its first lap row; the rows follow 21 pixels apart.
constexpr float FREE_RUN_TOTAL_Y = 143.0f, FREE_RUN_LAPS_Y = 80.0f;

int drawFreeRun(const RaceCar& player) {
    if (game.sceneFrames < 331) return 0;
    if (drawTimes(player, 655.0f, FREE_RUN_TOTAL_Y, FREE_RUN_LAPS_Y)) return 1;
    return drawPulsingText("ENTERキーでメニューに戻ります", 50.0f, 500.0f) != 0 ? 1 : 0;
}

// Under the Enter prompt and above the help bar (which starts at y 540): the key that keeps the
// race's replay, or where it was kept.
int drawReplayLine() {
    if (game.sceneFrames < RESULT_TEXT_FRAME || !(replaySession.recording || replayKeeping.kept)) return 0;
    char text[160];
    if (replayKeeping.failed)
        std::snprintf(text, sizeof text, "リプレイを保存できませんでした（%s）", replayKeeping.why);
    else if (replayKeeping.kept)
        std::snprintf(text, sizeof text, "リプレイを保存しました: %s　Rキー: リプレイを見る", replayKeeping.keptName);
    else
        std::snprintf(text, sizeof text, "Sキー: リプレイを保存　Rキー: リプレイを見る");
    return drawText(game.fonts.fontSmall, 50.0f, 520.0f, text, WHITE);
}

}  // namespace

void drawResultTimeBands(int alpha) {
    if (game.raceMode != MODE_FREE_RUN) return;
    // hud_lap.png is the band of the HUD's first lap row, whose text stands 3 pixels below the
    // band's top at y 64: shifted so that each time stands in its band the same way.
    const int sprite = raceObjects.hud.hudLap;
    const float shift = FREE_RUN_LAPS_Y - 3.0f - 64.0f;
    const int laps = game.lapCount < MAX_LAP_TIMES ? game.lapCount : MAX_LAP_TIMES;
    for (int lap = 1; lap <= laps; ++lap) drawSprite(sprite, 0.0f, shift + 21.0f * float(lap - 1), {.alpha = alpha});
    const float totalShift = FREE_RUN_TOTAL_Y - 3.0f - 64.0f;
    // With three laps the total's band follows the last lap row's; more laps reach down to it.
    if (totalShift >= shift + 21.0f * float(laps)) drawSprite(sprite, 0.0f, totalShift, {.alpha = alpha});
}

int drawResultTexts() {
    if (game.playerCar < 0 || game.playerCar >= MAX_RACE_CARS) return 0;
    const RaceCar& player = raceCars[game.playerCar];
    if (game.progress.gpRound == GP_ENDING_RUN) return 0;
    if (drawReplayLine()) return 1;
    if (game.raceMode == MODE_TIME_ATTACK) return drawTimeAttack(player);
    // Every other race shows the place and the prize; a free run adds its times.
    if (drawPlaceAndPrize(player)) return 1;
    return game.raceMode == MODE_FREE_RUN ? drawFreeRun(player) : 0;
}
