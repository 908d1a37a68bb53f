// Scene 601, the parts shop: eleven categories of goods, each listing what the player does not own
// yet and has unlocked, the stat bars comparing the item under the cursor with the equipped part,
// and a purchase after a second Enter.
#include <cstdio>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/text_helpers.h"
#include "garage/garage_common.h"

using namespace garage_ui;

namespace {

constexpr E3DVec3 SHOP_CAMERA = {1000.0f, 400.0f, -800.0f};
constexpr int SHOP_TAB = 3;  // the main menu's cursor on the shop's own tab
constexpr int LOWERING = 1;  // tuning option 1 lowers the car

void rowText(int category, int item, char* out, size_t size) {
    if (category == CATEGORY_BODIES) {
        std::snprintf(out, size, "ZK%dごう    %d G", item, BODY_PRICE);
        return;
    }
    const PartEntry* e = categoryEntry(category, item);
    std::snprintf(out, size, "%s   %d G", e ? e->name : "", e ? e->price : 0);
}

void clampCursor(int count) {
    if (game.menuSubCursor < 0) game.menuSubCursor = 0;
    if (game.menuSubCursor > count - 1) game.menuSubCursor = count - 1;
}

// The item under the cursor, or -1 when the cursor is on no row of the list.
int cursorItem(const ItemList& list) {
    const int r = game.menuSubCursor;
    return r >= 0 && r < list.count ? list.items[r] : -1;
}

int drawList(int category, const ItemList& list) {
    char text[96];
    for (int r = 0; r < list.count; ++r) {
        rowText(category, list.items[r], text, sizeof text);
        if (drawGarageRow(r, text, r == game.menuSubCursor) != 0) return 1;
    }
    return 0;
}

int drawSprites(int category, const ItemList& list) {
    const SharedAssets& a = game.assets;
    if (E3DBeginSprite() != 0) return 1;
    if (drawSprite(a.edge, 0, 0, {.alpha = edgeAlpha(game.sceneFrames)}) || drawSprite(a.menuTitle[3], 0, 0) ||
        drawSprite(a.partSetImages[category], 70, 80) || drawSprite(a.gold, 550, 550))
        return 1;
    const int item = cursorItem(list);
    if (drawStatBars(item >= 0 ? category : 0, item) != 0) return 1;
    return E3DEndSprite() != 0 ? 1 : 0;
}

int drawTexts(int category, const ItemList& list) {
    const FontSet& f = game.fonts;
    if (list.count > 0) {
        if (drawGarageCursor() != 0) return 1;
    } else if (drawText(f.fontHelp, 20, 225, "購入できるパーツがありません。", WHITE) != 0) {
        return 1;
    }
    if (drawStatLabels() != 0) return 1;
    if (game.menuConfirm == 1 && drawQuestion(330, 250, "本当に？ Enter / Back") != 0) return 1;
    const int item = cursorItem(list);
    if (item >= 0) {
        if (category == CATEGORY_BODIES) {
            if (drawPulsingTextBefore("ボディに性能差はございません。", 50, 560, HELP_LINE_RIGHT) != 0) return 1;
        } else if (const PartEntry* e = categoryEntry(category, item)) {
            char rank[48];
            std::snprintf(rank, sizeof rank, "パーツランク：%s", rankLetter(e->rank));
            if (drawText(f.fontMenu, 230, 520, rank, WHITE) != 0) return 1;
            if (drawPulsingTextBefore(e->description, 50, 560, HELP_LINE_RIGHT) != 0) return 1;
        }
    }
    char gold[32];
    std::snprintf(gold, sizeof gold, "%d", game.progress.gold);
    return drawText(f.fontMenu, 640, 563, gold, WHITE);
}

void leaveShop() {
    game.sceneCode = SCENE_MAIN_MENU;
    game.menuCursor = SHOP_TAB;
    game.sceneFrames = 0;
    garage.carLift = 0;
    playMenuSound(SE_BACK);
    garageViewRelease();
}

void tryPurchase(int category, int item) {
    const int price = categoryPrice(category, item);
    if (game.progress.gold < price) {
        playMenuSound(SE_REFUSED);
        return;
    }
    game.progress.gold -= price;
    *categoryOwned(category, item) = 1;
    playMenuSound(SE_SWITCH);
}

}  // namespace

int partsShopFrame() {
    ++game.sceneFrames;
    const bool ready = game.sceneFrames > 20;
    const bool arrows = ready && game.menuConfirm == 0;
    if (game.menuCursor < 1 || game.menuCursor > CATEGORY_COUNT) game.menuCursor = 1;
    if (arrows && keyPressed(VK_LEFT, AT_ONCE) && game.menuCursor > 1) {
        --game.menuCursor;
        playMenuSound(SE_CATEGORY);
    }
    if (arrows && keyPressed(VK_RIGHT, AT_ONCE) && game.menuCursor < CATEGORY_COUNT) {
        ++game.menuCursor;
        playMenuSound(SE_CATEGORY);
    }
    const int category = game.menuCursor;
    ItemList list;
    buildShopList(category, &list);
    // The wheel on show is the one under the cursor, so that cursor must be on a row first.
    if (category == CATEGORY_WHEELS) clampCursor(list.count);

    PlayerProgress& p = game.progress;
    if (game.sceneFrames == 1) {
        const int body = p.currentCar >= 0 && p.currentCar < MAX_CAR_MODELS ? p.currentCar : 0;
        garage.carLift = 0;
        if (garageViewOpen(body, VIEW_PAINT_NORMAL, p.paintRed[body], p.paintGreen[body], p.paintBlue[body]) != 0)
            return 1;
    }

    int wheel = p.equippedWheel;
    if (category == CATEGORY_WHEELS) wheel = list.count > 0 ? list.items[game.menuSubCursor] : 0;
    const float angle = static_cast<float>(game.sceneFrames) * 0.1f - 30.0f;
    if (garageViewDraw(SHOP_CAMERA, angle, wheel, garage.carLift, true) != 0) return 1;
    if (drawList(category, list) != 0) return 1;

    // The lowering preview: the car was placed above already, so it sinks from the next frame on.
    garage.carLift = 0;
    if (category == CATEGORY_TUNINGS && cursorItem(list) == LOWERING) garage.carLift = catalog.tunings[LOWERING].lowering;
    clampCursor(list.count);

    if (drawSprites(category, list) != 0 || drawTexts(category, list) != 0) return 1;

    const int before = game.menuSubCursor;
    if (arrows && keyPressed(VK_UP, AT_ONCE) && game.menuSubCursor > 0) {
        --game.menuSubCursor;
        playMenuSound(SE_CURSOR);
    }
    if (arrows && keyPressed(VK_DOWN, AT_ONCE) && game.menuSubCursor < list.count - 1) {
        ++game.menuSubCursor;
        playMenuSound(SE_CURSOR);
    }
    const bool showCandidateBody = game.menuSubCursor != before && list.count > 0 && category == CATEGORY_BODIES;

    if (E3DEndScene() != 0 || E3DPresent(game.swapChain) != 0) return 1;

    // The candidate body in the current body's colour. Built after the present: the texture is
    // composed in scenes of its own, which must not open while the screen's scene is being drawn.
    int result = 0;
    if (showCandidateBody) {
        const int body = p.currentCar >= 0 && p.currentCar < MAX_CAR_MODELS ? p.currentCar : 0;
        result = garageViewRebuild(list.items[game.menuSubCursor], VIEW_PAINT_NORMAL, p.paintRed[body],
                                   p.paintGreen[body], p.paintBlue[body]);
    }

    if (ready && keyPressed(VK_BACK, AT_ONCE)) {
        if (game.menuConfirm == 0) {
            leaveShop();
            return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : result;
        }
        game.menuConfirm = 0;
    } else if (ready && keyPressed(VK_RETURN, AT_ONCE) && list.count > 0) {
        if (game.menuConfirm == 0) {
            game.menuConfirm = 1;
        } else {
            game.menuConfirm = 0;
            tryPurchase(category, list.items[game.menuSubCursor]);
        }
    }
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : result;
}
