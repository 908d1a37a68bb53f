// Scene 701, the paint shop: the paint type and the three colour channels of the current body,
// shown live on the car, paid for after a second Enter. Leaving puts back the paint last paid for.
#include <cstdio>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/text_helpers.h"
#include "engine/platform.h"
#include "garage/garage_common.h"
#include "race_org/car_assembly.h"

using namespace garage_ui;

namespace {

constexpr E3DVec3 PAINT_CAMERA = {800.0f, 300.0f, -800.0f};
constexpr int PAINT_TAB = 4;  // the main menu's cursor on the paint tab
constexpr int NORMAL_PRICE = 50, SPECIAL_PRICE = 500;
// Rows 1 to 3 are red, green and blue; they have no names here and are written as bare numbers in
// channel, editPaint and drawMarker.
constexpr int ROW_TYPE = 0, ROW_APPLY = 4, ROW_BACK = 5, LAST_ROW = 5;
constexpr int FAST_AFTER = 30;  // frames a channel key is held before it moves by 3
// Components run alpha, red, green, blue, the same order in which drawPanel fills the swatch.
constexpr E3DColor4UC GREY = {255, 100, 100, 100};

// Indexed by the cursor row, so it needs one entry for each row from 0 to LAST_ROW.
const char* const HELP[6] = {
    "カラーリングタイプを選択します。", "赤色の強さを選択します。", "緑色の強さを選択します。",
    "青色の強さを選択します。",         "塗装します。",             "メインメニューへもどります。",
};

// An out-of-range car number falls back to body 0, which keeps the paint arrays indexed within
// bounds.
int body() {
    const int c = game.progress.currentCar;
    return c >= 0 && c < MAX_CAR_MODELS ? c : 0;
}

PaintRecord currentPaint() {
    const PlayerProgress& p = game.progress;
    const int b = body();
    return PaintRecord{p.paintType[b], p.paintRed[b], p.paintGreen[b], p.paintBlue[b]};
}

void storePaint(const PaintRecord& r) {
    PlayerProgress& p = game.progress;
    const int b = body();
    p.paintType[b] = r.type;
    p.paintRed[b] = r.red;
    p.paintGreen[b] = r.green;
    p.paintBlue[b] = r.blue;
}

bool samePaint(const PaintRecord& a, const PaintRecord& b) {
    return a.type == b.type && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The pointer goes straight into the saved progress, so writing through it edits the live paint. A
// row other than 1 or 2 yields blue, hence callers must check for rows 1 to 3 first.
int* channel(int row) {
    PlayerProgress& p = game.progress;
    const int b = body();
    return row == 1 ? &p.paintRed[b] : row == 2 ? &p.paintGreen[b] : &p.paintBlue[b];
}

int clampChannel(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

bool specialPictureExists(int b) {
    char path[400];
    std::snprintf(path, sizeof path, "%smodel/car/%d/bodysp%d.png", game.mediaDir, b, b);
    FILE* f = platformReadableAsFile(path) ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    std::fclose(f);
    return true;
}

// With rebuild false the view is opened, which happens once on the first frame; with true the
// already open view gets the new paint. Callers treat nonzero as failure.
int showCurrentPaint(bool rebuild) {
    const PaintRecord r = currentPaint();
    const int mode = viewModeForPaintType(r.type);
    return rebuild ? garageViewRebuild(body(), mode, r.red, r.green, r.blue)
                   : garageViewOpen(body(), mode, r.red, r.green, r.blue);
}

// Left and Right: the paint type on row 0, a channel on rows 1 to 3. Returns true when the paint
// changed so that the car must be rebuilt.
bool editPaint() {
    PlayerProgress& p = game.progress;
    const int row = game.menuSubCursor;
    bool changed = false;
    if (keyHeld(VK_LEFT, AT_ONCE)) {
        if (row == ROW_TYPE) {
            p.paintType[body()] = PAINT_NORMAL;
            playMenuSound(SE_CATEGORY);
            changed = true;
        } else if (row >= 1 && row <= 3) {
            int* c = channel(row);
            // Only the limit itself is tested here, so a step of 3 can overshoot: 2 becomes -1,
            // and paintShopFrame clamps it to 0 in the same frame. At 0 nothing changes and no
            // rebuild is asked for.
            if (*c > 0) {
                *c -= keyHeldFrames(VK_LEFT) >= FAST_AFTER ? 3 : 1;
                changed = true;
            }
        }
    }
    if (keyHeld(VK_RIGHT, AT_ONCE)) {
        if (row == ROW_TYPE) {
            // Set on the scene's first frame from whether the body has its special picture;
            // without one the type stays as it is.
            if (garage.specialPaintAvailable == 1) {
                p.paintType[body()] = PAINT_SPECIAL;
                playMenuSound(SE_CATEGORY);
                changed = true;
            } else {
                playMenuSound(SE_REFUSED);
            }
        } else if (row >= 1 && row <= 3) {
            int* c = channel(row);
            if (*c < 255) {
                *c += keyHeldFrames(VK_RIGHT) >= FAST_AFTER ? 3 : 1;
                changed = true;
            }
        }
    }
    return changed;
}

// Draws each channel's label, number, pointer and colour ramp. The pointer and the ramp share the
// formula value * 0.5 + 100, so the pointer stands under its own shade: value 200 puts both at x
// 200.
int drawGradients(const PaintRecord& r) {
    const int font = game.fonts.fontMenu;
    const char* const labels[3] = {"R:", "G:", "B:"};
    const int values[3] = {r.red, r.green, r.blue};
    for (int k = 0; k < 3; ++k) {
        const float y = 280.0f + 30.0f * static_cast<float>(k);
        char value[16];
        std::snprintf(value, sizeof value, "%d", values[k]);
        if (drawText(font, 50, y, labels[k], WHITE) || drawText(font, 250, y + 3, value, WHITE) ||
            drawText(font, static_cast<float>(static_cast<int>(values[k] * 0.5 + 100)), y + 15, "▲", WHITE))
            return 1;
        // Squares advance half a pixel per shade and are cut to whole pixels, so shades 2 and 3
        // both land on x 101. The ramp runs from x 100 to 227.
        for (int i = 0; i < 255; ++i) {
            const unsigned char v = static_cast<unsigned char>(i);
            const E3DColor4UC c = k == 0 ? E3DColor4UC{255, v, 0, 0} : k == 1 ? E3DColor4UC{255, 0, v, 0} : E3DColor4UC{255, 0, 0, v};
            if (drawText(font, static_cast<float>(static_cast<int>(i * 0.5 + 100)), y, "■", c) != 0) return 1;
        }
    }
    return 0;
}

// Every row's text starts 30 pixels right of its marker, which is a 17-pixel "●": a gap
// between the two on each row.
float rowMarkerX(const PaintRecord& r) { return r.type == PAINT_SPECIAL ? 200.0f : 20.0f; }

// Must follow the positions of the texts: rows 1 to 3 give y 280, 310 and 340, level with the
// labels in drawGradients, and rows 4 and 5 give 410 and 440, level with the two commands in
// drawPanel.
int drawMarker(const PaintRecord& r) {
    const int row = game.menuSubCursor;
    float x = 20.0f, y;
    if (row == ROW_TYPE) {
        x = rowMarkerX(r);
        y = 120.0f;
    } else if (row <= 3) {
        y = static_cast<float>(row * 30 + 250);
    } else {
        y = static_cast<float>(row * 30 + 290);
    }
    return drawText(game.fonts.fontHelp, x, y, "●", WHITE);
}

// Texts and sprites of the frame; Up and Down are handled in between, before the row marker.
int drawPanel(bool arrows) {
    const FontSet& f = game.fonts;
    if (drawText(f.fontMenu, 30, 80, "カラーリングタイプ", WHITE) || drawText(f.fontHelp, 50, 120, "ノーマルペイント", WHITE) ||
        drawText(f.fontHelp, 230, 120, "スペシャルペイント", garage.specialPaintAvailable == 0 ? GREY : WHITE) ||
        drawText(f.fontMenu, 30, 210, "ボディカラー", WHITE))
        return 1;
    // Taken before Up and Down are handled, so on the frame of a move the help line still
    // describes the old row while the marker is already on the new one. The range check protects
    // the HELP index.
    const int row = game.menuSubCursor >= 0 && game.menuSubCursor <= LAST_ROW ? game.menuSubCursor : 0;
    if (drawPulsingText(HELP[row], 60, 500) || drawText(f.fontMenu, 50, 410, "塗装決定", WHITE) ||
        drawText(f.fontMenu, 50, 440, "戻る", WHITE))
        return 1;
    // While the question is open arrows is false, which holds the cursor on the apply row; the
    // second Enter in paintShopFrame is accepted only there.
    if (arrows && keyPressed(VK_UP, AT_ONCE) && game.menuSubCursor > 0) {
        --game.menuSubCursor;
        playMenuSound(SE_CURSOR);
    }
    if (arrows && keyPressed(VK_DOWN, AT_ONCE) && game.menuSubCursor < LAST_ROW) {
        ++game.menuSubCursor;
        playMenuSound(SE_CURSOR);
    }
    if (game.menuSubCursor < 0) game.menuSubCursor = 0;
    if (game.menuSubCursor > LAST_ROW) game.menuSubCursor = LAST_ROW;
    const PaintRecord r = currentPaint();
    if (drawMarker(r) != 0) return 1;

    const SharedAssets& a = game.assets;
    if (E3DBeginSprite() || drawSprite(a.edge, 0, 0, {.alpha = edgeAlpha(game.sceneFrames)}) ||
        drawSprite(a.menuTitle[4], 0, 0) || drawSprite(a.gold, 550, 550) || E3DEndSprite())
        return 1;

    char text[120];
    std::snprintf(text, sizeof text, "%d", game.progress.gold);
    if (drawText(f.fontMenu, 640, 563, text, WHITE)) return 1;
    std::snprintf(text, sizeof text, "カラーを変更します。  (ノーマルペイント %d G スペシャル %d G)", NORMAL_PRICE,
                  SPECIAL_PRICE);
    if (drawPulsingTextBefore(text, 50, 560, HELP_LINE_RIGHT)) return 1;
    if (game.menuConfirm == 1 && drawQuestion(330, 250, "本当に？ Enter / Back")) return 1;
    // The casts lose nothing, because paintShopFrame has clamped the channels to 0..255 before
    // this panel is drawn.
    const E3DColor4UC swatch = {255, static_cast<unsigned char>(r.red), static_cast<unsigned char>(r.green),
                                static_cast<unsigned char>(r.blue)};
    if (drawText(f.fontHuge, 190, 180, "■", swatch)) return 1;
    return drawGradients(r);
}

// One flat price covers type and colours together, chosen by the type now shown. With 500 Gold a
// special paint leaves 0; with 499 it is refused and the edit stays on the car, still unpaid.
void tryPayment() {
    const PaintRecord r = currentPaint();
    int& gold = game.progress.gold;
    if (samePaint(r, garage.savedPaint)) {
        playMenuSound(SE_REFUSED);  // nothing changed since the last payment
        return;
    }
    if (r.type == PAINT_SPECIAL && gold >= SPECIAL_PRICE) {
        gold -= SPECIAL_PRICE;
    } else if (r.type == PAINT_NORMAL && gold >= NORMAL_PRICE) {
        gold -= NORMAL_PRICE;
    } else {
        playMenuSound(SE_REFUSED);
        return;
    }
    // From here on leavePaintShop restores this paint, and paying again without a further edit is
    // refused.
    garage.savedPaint = r;
    playMenuSound(SE_SWITCH);
}

// The frame counter goes back to 0 so that the main menu's own increment makes its first frame 1.
// The paint is restored for the current car, so currentCar must not change during the scene.
void leavePaintShop() {
    game.sceneFrames = 0;
    game.sceneCode = SCENE_MAIN_MENU;
    game.menuCursor = PAINT_TAB;
    playMenuSound(SE_BACK);
    garageViewRelease();
    storePaint(garage.savedPaint);  // an unpaid edit is undone
}

}  // namespace

// Runs one frame in a fixed order: edit and clamp the paint, set up on frame 1, draw and present,
// then handle Enter and Backspace, and last rebuild the car. Returns nonzero when a step fails.
int paintShopFrame() {
    ++game.sceneFrames;
    // Keys count from frame 21 on, so savedPaint, taken on frame 1, is set before an edit, a
    // payment or an exit can use it.
    const bool ready = game.sceneFrames > 20;
    const bool arrows = ready && game.menuConfirm == 0;
    const bool changed = arrows && editPaint();
    PlayerProgress& p = game.progress;
    const int b = body();
    // Brings back steps of 3 that ran past an end, such as 254 + 3 = 257 to 255, before the values
    // reach the car, the swatch or savedPaint.
    p.paintRed[b] = clampChannel(p.paintRed[b]);
    p.paintGreen[b] = clampChannel(p.paintGreen[b]);
    p.paintBlue[b] = clampChannel(p.paintBlue[b]);

    if (game.sceneFrames == 1) {
        garage.savedPaint = currentPaint();
        game.menuSubCursor = 0;
        garage.specialPaintAvailable = specialPictureExists(b) ? 1 : 0;
        if (showCurrentPaint(false) != 0) return 1;
    }

    // Turns by 0.1 per frame starting at -29.9, which is 6 per second at 60 frames; frame 300
    // reaches 0.
    const float angle = static_cast<float>(game.sceneFrames) * 0.1f - 30.0f;
    if (garageViewDraw(PAINT_CAMERA, angle, p.equippedWheel, 0.0f, true) != 0) return 1;
    if (drawPanel(arrows) != 0) return 1;
    if (E3DEndScene() != 0 || E3DPresent(game.swapChain) != 0) return 1;

    bool left = false;
    // The first Enter only opens the question and the second one pays. The question is closed
    // before the payment is tried, so a refusal also returns to editing.
    if (ready && keyPressed(VK_RETURN, AT_ONCE) && game.menuSubCursor == ROW_APPLY) {
        if (game.menuConfirm == 0) {
            game.menuConfirm = 1;
        } else {
            game.menuConfirm = 0;
            tryPayment();
        }
    } else if (ready && keyPressed(VK_RETURN, AT_ONCE) && game.menuSubCursor == ROW_BACK) {
        leavePaintShop();
        left = true;
    } else if (ready && keyPressed(VK_BACK, AT_ONCE)) {
        // Backspace cancels an open question first; only without one does it leave the scene.
        if (game.menuConfirm == 0) {
            leavePaintShop();
            left = true;
        } else {
            game.menuConfirm = 0;
        }
    }

    int result = 0;
    // Comes after the present, so the new paint shows from the next frame. Skipped after leaving,
    // which can coincide with an edit when Backspace is pressed while an arrow is held: the view
    // is released by then and the saved paint is back.
    if (changed && !left) result = showCurrentPaint(true);
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : result;
}
