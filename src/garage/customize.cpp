// Scene 501, customizing: the owned items of each category, the equipped one highlighted; Enter
// equips the item under the cursor at once, and equipping a body puts that body on display with
// its own paint.
#include <cstdio>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/text_helpers.h"
#include "garage/garage_common.h"

using namespace garage_ui;

namespace {

// The camera keeps this place for the whole scene; the turning on screen comes from the angle
// passed to garageViewDraw.
constexpr E3DVec3 CUSTOMIZE_CAMERA = {1000.0f, 500.0f, -1000.0f};
constexpr int CUSTOMIZE_TAB = 2;  // the main menu's cursor on the customize tab

// Keeps the paint arrays' index within 0..MAX_CAR_MODELS-1 by falling back to slot 0. Only the
// paint lookup uses the result: showBody still hands the unchanged body number to the display.
int bodySlot(int body) { return body >= 0 && body < MAX_CAR_MODELS ? body : 0; }

// Opens the display (or rebuilds it) for a body in the paint its own stored type and colour give.
int showBody(int body, bool rebuild) {
    const PlayerProgress& p = game.progress;
    const int s = bodySlot(body);
    const int mode = viewModeForPaintType(p.paintType[s]);
    // Opening also makes the light and frees a display left alive, so it belongs to the first
    // frame; a rebuild replaces only the car and keeps the light.
    return rebuild ? garageViewRebuild(body, mode, p.paintRed[s], p.paintGreen[s], p.paintBlue[s])
                   : garageViewOpen(body, mode, p.paintRed[s], p.paintGreen[s], p.paintBlue[s]);
}

// An equipped index outside the tuning table counts as no lowering. The result becomes
// garageViewDraw's lift, which puts the car at y -lift.
float equippedLowering() {
    const int t = game.progress.equippedTuning;
    return t >= 0 && t < TUNING_COUNT ? catalog.tunings[t].lowering : 0.0f;
}

// Returns -1 when the cursor points at no row, which includes an empty list; drawSprites and
// drawTexts then leave out the item's details.
int cursorItem(const ItemList& list) {
    const int r = game.menuSubCursor;
    return r >= 0 && r < list.count ? list.items[r] : -1;
}

int drawList(int category, const ItemList& list) {
    const int equipped = *categoryEquipped(category);
    char text[48];
    for (int r = 0; r < list.count; ++r) {
        const int item = list.items[r];
        if (category == CATEGORY_BODIES) {
            std::snprintf(text, sizeof text, "ZK%dごう", item);
        } else {
            const PartEntry* e = categoryEntry(category, item);
            // The "%s" format keeps a percent sign in a name literal, and snprintf cuts a name too
            // long for the buffer. A missing entry still takes up a blank row, so row numbers keep
            // matching list positions.
            std::snprintf(text, sizeof text, "%s", e ? e->name : "");
        }
        // The position comes from the row, the highlight from the item number: with items 0 and 3
        // owned and 3 equipped, row 1 is marked.
        if (drawGarageRow(r, text, item == equipped) != 0) return 1;
    }
    return 0;
}

int drawSprites(int category, const ItemList& list) {
    const SharedAssets& a = game.assets;
    if (E3DBeginSprite() != 0) return 1;
    if (drawSprite(a.edge, 0, 0, {.alpha = edgeAlpha(game.sceneFrames)}) || drawSprite(a.menuTitle[2], 0, 0) ||
        drawSprite(a.partSetImages[category], 70, 80))
        return 1;
    const int item = cursorItem(list);
    // Category 0 asks for the equipped parts' bars alone, so the -1 of an empty list is not used
    // as a candidate.
    if (drawStatBars(item >= 0 ? category : 0, item) != 0) return 1;
    if (drawSprite(a.gold, 550, 550) != 0) return 1;
    return E3DEndSprite() != 0 ? 1 : 0;
}

int drawTexts(int category, const ItemList& list) {
    const FontSet& f = game.fonts;
    char text[48];
    std::snprintf(text, sizeof text, "%d", game.progress.gold);
    if (drawText(f.fontMenu, 640, 563, text, WHITE) != 0 || drawStatLabels() != 0) return 1;
    const int item = cursorItem(list);
    if (item < 0) return 0;
    if (category == CATEGORY_BODIES) {
        if (drawPulsingTextBefore("ボディに性能差はございません。", 50, 560, HELP_LINE_RIGHT) != 0) return 1;
    } else if (const PartEntry* e = categoryEntry(category, item)) {
        std::snprintf(text, sizeof text, "パーツランク：%s", rankLetter(e->rank));
        if (drawText(f.fontMenu, 230, 500, text, WHITE) != 0) return 1;
        if (drawPulsingTextBefore(e->description, 50, 560, HELP_LINE_RIGHT) != 0) return 1;
    }
    std::snprintf(text, sizeof text, "装備パーツランク：%s", rankLetter(game.carRank));
    return drawText(f.fontMenu, 230, 520, text, WHITE);
}

// Resetting sceneFrames matters because a scene such as this one does its entry work when its own
// increment brings the counter to 1.
void leaveCustomize() {
    game.sceneCode = SCENE_MAIN_MENU;
    game.menuCursor = CUSTOMIZE_TAB;
    game.sceneFrames = 0;
    garageViewRelease();
    playMenuSound(SE_BACK);
}

}  // namespace

int customizeFrame() {
    ++game.sceneFrames;
    computeCarRank();
    // Keys are ignored for the first 20 frames; frame 21 is the first to accept input.
    const bool ready = game.sceneFrames > 20;
    // In this scene menuCursor holds the category, 1 to 11, while the main menu uses the same
    // field for its tab. Left and Right stop at the ends without wrapping.
    if (game.menuCursor < 1 || game.menuCursor > CATEGORY_COUNT) game.menuCursor = 1;
    if (ready && keyPressed(VK_LEFT, AT_ONCE) && game.menuCursor > 1) {
        --game.menuCursor;
        playMenuSound(SE_CATEGORY);
    }
    if (ready && keyPressed(VK_RIGHT, AT_ONCE) && game.menuCursor < CATEGORY_COUNT) {
        ++game.menuCursor;
        playMenuSound(SE_CATEGORY);
    }
    const int category = game.menuCursor;
    PlayerProgress& p = game.progress;
    if (game.sceneFrames == 1) {
        if (showBody(p.currentCar, false) != 0) return 1;
    }

    // A tenth of a degree per frame, starting at -29.9 on frame 1 and passing 0 at frame 300; a
    // full turn takes 3600 frames.
    const float angle = static_cast<float>(game.sceneFrames) * 0.1f - 30.0f;
    // This call opens the 3D scene that E3DEndScene closes below, so the list, sprites and texts
    // have to be drawn after it.
    if (garageViewDraw(CUSTOMIZE_CAMERA, angle, p.equippedWheel, equippedLowering(), true) != 0) return 1;

    ItemList list;
    buildOwnedList(category, &list);
    if (drawList(category, list) != 0) return 1;
    if (ready && keyPressed(VK_UP, AT_ONCE) && game.menuSubCursor > 0) {
        --game.menuSubCursor;
        playMenuSound(SE_CURSOR);
    }
    if (ready && keyPressed(VK_DOWN, AT_ONCE) && game.menuSubCursor < list.count - 1) {
        ++game.menuSubCursor;
        playMenuSound(SE_CURSOR);
    }
    // The cursor row is kept across a category change, so it may lie beyond the new list: row 7
    // with three items becomes 2. The upper limit is applied last, so an empty list leaves -1,
    // which the first line raises to 0 once a list has items again.
    if (game.menuSubCursor < 0) game.menuSubCursor = 0;
    if (game.menuSubCursor > list.count - 1) game.menuSubCursor = list.count - 1;
    if (list.count > 0) {
        if (drawGarageCursor() != 0) return 1;
    } else if (drawText(game.fonts.fontHelp, 20, 225, "持っているパーツがありません。", WHITE) != 0) {
        return 1;
    }
    if (drawSprites(category, list) != 0 || drawTexts(category, list) != 0) return 1;
    if (E3DEndScene() != 0 || E3DPresent(game.swapChain) != 0) return 1;

    // A failed body change is kept here so that the frame wait still runs before the failure is
    // returned.
    int result = 0;
    // Backspace leaves even when it was already down as the scene opened.
    if (ready && keyHeld(VK_BACK, AT_ONCE)) {
        // Leaving comes after the frame has been presented, so the drawing above never uses the
        // released model or light.
        leaveCustomize();
    } else if (ready && keyPressed(VK_RETURN, AT_ONCE) && list.count > 0) {
        playMenuSound(SE_DECIDE);
        // The clamp above and the count test guarantee a valid row here. The new choice is written
        // after drawing, so the highlight moves on the next frame.
        const int item = list.items[game.menuSubCursor];
        *categoryEquipped(category) = item;
        // A new body: the old one's model and texture go, the chosen one comes in its own paint.
        if (category == CATEGORY_BODIES) result = showBody(item, true);
    }
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : result;
}
