// Scene 2, the class select: class C, class B, class A, Grand Prix, time attack and extra races
// in a scrolling column, with the notice that tells why a class is still closed.
#include "data/codes.h"
#include "data/game_state.h"
#include "data/text_helpers.h"
#include "engine/platform.h"
#include "race_org/race_definition.h"
#include "race_org/race_menu_common.h"
#include "race_org/race_org.h"

using namespace racemenu;

namespace {

constexpr int ITEM_CLASS_C = 1, ITEM_CLASS_B = 2, ITEM_CLASS_A = 3, ITEM_GRAND_PRIX = 4, ITEM_TIME_ATTACK = 5,
              ITEM_EXTRA = 6;
constexpr int ITEMS = 6;

constexpr int NOTICE_RANK_TOO_HIGH = 1, NOTICE_CLASS_B = 2, NOTICE_CLASS_A = 3, NOTICE_GRAND_PRIX = 4;

struct NoticeText {
    const char* first;
    const char* second;
};
const NoticeText NOTICES[5] = {
    {"", ""},
    {"装備しているパーツのランクが高すぎます！", ""},
    {"クラスBに参加するためには", "クラスCをすべて3位以内入賞しましょう。"},
    {"クラスAに参加するためには", "クラスBをすべて3位以内入賞しましょう。"},
    {"グランプリに参加するためには", "すべてのレースを1位でクリアしましょう。"},
};

const char* const HELP[ITEMS + 1] = {
    "",
    "初心者向けの簡単なコース中心のクラス",
    "Cクラスをすべて入賞した中級者が参加できるクラス",
    "各レースを突破した上級者が参戦するクラス",
    "複数のレースから構成されるグランプリレース",
    "最速タイムを目指し、じっくり練習しよう",
    "追加レース",
};

constexpr float COLUMN_X = 550.0f;
constexpr float SELECTED_Y = 270.0f;  // the selected item stands at this height while the column allows
constexpr float ITEM_SPACING = 60.0f;
constexpr float ITEM_HEIGHT = 54.0f;  // the class pictures
// The column scrolls with the cursor but stays between the header bar and the help line's bar.
constexpr float COLUMN_TOP_MIN = 70.0f;
constexpr float COLUMN_BOTTOM_MAX = 530.0f;
constexpr int HIGHLIGHT_END = 51;     // the highlight grows until menuStamp reaches this

void moveCursor(int to) {
    game.menuCursor = to;
    game.menuStamp = 0;  // the highlight grows again from nothing
}

void accept(int raceMode, int scene) {
    game.raceMode = raceMode;
    game.sceneCode = scene;
    game.sceneFrames = 0;
    game.menuStamp = 0;
    game.classSelectNotice = 0;
    playMenuSound(SE_DECIDE);
}

void refuse(int notice) {
    game.classSelectNotice = notice;
    playMenuSound(SE_REFUSED);
}

void enterExtraRaces() {
    if (game.extraRaceCount <= 0) {
        playMenuSound(SE_REFUSED);
        moveCursor(ITEM_CLASS_C);
        return;
    }
    if (readRaceDefinition(0) != 1) {
        // Without its first definition the list has nothing to show: the player stays here.
        raceDefinitionMissing();
        playMenuSound(SE_REFUSED);
        return;
    }
    accept(MODE_EXTRA_RACE, SCENE_EXTRA_RACES);
    game.menuCursor = 0;    // the list's cursor counts definitions from 0
    game.menuStamp = -1;    // no definition shown yet: the list reads its first one again
}

void confirmItem() {
    const PlayerProgress& p = game.progress;
    const int item = game.menuCursor;
    if (item == ITEM_EXTRA) {
        enterExtraRaces();
        return;
    }
    switch (item) {
        case ITEM_CLASS_C:
            if (game.carRank == 0) accept(MODE_CLASS_C, SCENE_CLASS_C);
            else refuse(NOTICE_RANK_TOO_HIGH);
            break;
        case ITEM_CLASS_B:
            if (p.classCGrade < 2) refuse(NOTICE_CLASS_B);
            else if (game.carRank > 1) refuse(NOTICE_RANK_TOO_HIGH);
            else accept(MODE_CLASS_B, SCENE_CLASS_B);
            break;
        case ITEM_CLASS_A:
            if (p.classBGrade >= 2) accept(MODE_CLASS_A, SCENE_CLASS_A);
            else refuse(NOTICE_CLASS_A);
            break;
        case ITEM_GRAND_PRIX:
            if (p.classAGrade >= 4) accept(MODE_GRAND_PRIX, SCENE_GRAND_PRIX);
            else refuse(NOTICE_GRAND_PRIX);
            break;
        case ITEM_TIME_ATTACK:
            accept(MODE_TIME_ATTACK, SCENE_TIME_ATTACK);
            break;
        default:
            break;
    }
    // The next scene's race cursor starts on its first race; a refusal brings the column back to
    // class C.
    if (game.sceneCode == SCENE_CLASS_SELECT) moveCursor(ITEM_CLASS_C);
    else game.menuCursor = 1;
}

void handleKeys() {
    if (keyPressed(VK_BACK, MENU_KEY_DELAY)) {
        game.classSelectNotice = 0;
        game.sceneCode = SCENE_MAIN_MENU;
        game.menuCursor = 1;
        game.sceneFrames = 0;
        game.menuStamp = 0;
        playMenuSound(SE_BACK);
        return;
    }
    if (game.classSelectNotice > 0) {
        // While a notice is shown Enter only closes it, and the cursor stays put.
        if (keyPressed(VK_RETURN, MENU_KEY_DELAY)) game.classSelectNotice = 0;
        return;
    }
    if (keyPressed(VK_RETURN, MENU_KEY_DELAY)) {
        confirmItem();
        return;
    }
    if (keyPressed(VK_R, MENU_KEY_DELAY)) {  // the player's replays
        game.sceneCode = SCENE_REPLAY_LIST;
        game.menuCursor = 1;
        game.sceneFrames = 0;
        playMenuSound(SE_DECIDE);
        return;
    }
    if (keyPressed(VK_UP, MENU_KEY_DELAY) && game.menuCursor > 1) {
        moveCursor(game.menuCursor - 1);
        playMenuSound(SE_CURSOR);
    }
    if (keyPressed(VK_DOWN, MENU_KEY_DELAY) && game.menuCursor < ITEMS) {
        moveCursor(game.menuCursor + 1);
        playMenuSound(SE_CURSOR);
    }
}

int drawColumn() {
    const SharedAssets& a = game.assets;
    const int pictures[ITEMS + 1] = {0, a.cc, a.cb, a.ca, a.gp, a.ta, a.cex};
    const int grow = game.menuStamp < HIGHLIGHT_END ? game.menuStamp : HIGHLIGHT_END;
    float top = SELECTED_Y - ITEM_SPACING * static_cast<float>(game.menuCursor - 1);
    const float topMax = COLUMN_BOTTOM_MAX - ITEM_SPACING * static_cast<float>(ITEMS - 1) - ITEM_HEIGHT;
    if (top > topMax) top = topMax;
    if (top < COLUMN_TOP_MIN) top = COLUMN_TOP_MIN;
    for (int k = 1; k <= ITEMS; ++k) {
        const float y = top + ITEM_SPACING * static_cast<float>(k - 1);
        if (k == game.menuCursor) {
            // The selected item slides out of the column and lights up as menuStamp grows.
            if (drawSprite(pictures[k], COLUMN_X - 0.6f * static_cast<float>(grow), y, {.alpha = 155 + 2 * grow}))
                return 1;
        } else if (drawSprite(pictures[k], COLUMN_X, y, {.alpha = 150})) {
            return 1;
        }
    }
    return 0;
}

int draw() {
    const SharedAssets& a = game.assets;
    if (beginMenuFrame(a.menuTitle[6]) || drawColumn()) return 1;
    const int notice = game.classSelectNotice;
    const bool showNotice = notice >= 1 && notice <= 4;
    if (showNotice && drawSprite(a.notice, 200, 180)) return 1;
    if (endSprites()) return 1;
    if (drawPulsingText(HELP[game.menuCursor], 50.0f, 560.0f) != 0) return 1;
    if (drawText(game.fonts.fontSmall, 50, 582, "Rキー: リプレイ")) return 1;
    if (showNotice) {
        const int font = game.fonts.fontMenu;
        if (drawText(font, 210, 310, NOTICES[notice].first)) return 1;
        if (NOTICES[notice].second[0] != '\0' && drawText(font, 210, 330, NOTICES[notice].second)) return 1;
    }
    return finishMenuFrame();
}

}  // namespace

int classSelectFrame() {
    ++game.sceneFrames;
    keepBgmPlaying();
    // Scenes that come back here name an item; anything else falls back to the nearest one.
    if (game.menuCursor < 1) game.menuCursor = 1;
    if (game.menuCursor > ITEMS) game.menuCursor = ITEMS;
    handleKeys();
    if (game.sceneCode == SCENE_CLASS_SELECT) {
        if (game.menuStamp < 0) game.menuStamp = 0;
        if (game.menuStamp < HIGHLIGHT_END) game.menuStamp = 2 * game.menuStamp + 1;
    }
    return draw();
}
