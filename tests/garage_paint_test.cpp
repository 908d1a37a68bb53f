// The paint shop: editing the type and the channels with the held repeat, the live rebuild, the
// prices and refusals, paying twice, and leaving that puts back what was not paid for.
#include "data/codes.h"
#include "garage_fixture.h"

using namespace garagetest;

namespace {

// Fixture for the paint shop tests. The rows follow menuSubCursor: 0 is the paint type, 1 to 3 are
// red, green and blue, 4 applies and 5 leaves. The tests read results from game.progress, which
// the shop edits live, and from the record of the last drawn frame.
class PaintShop : public GarageScenes {
protected:
    void SetUp() override {
        GarageScenes::SetUp();
        // Set before the scene's first frame, so this is the paint that leaving without paying
        // goes back to. Body 1 is odd and therefore has no special paint.
        setPaint(1, 0, 100, 150, 200);
        enterScene(SCENE_PAINT_SHOP);
    }
    static void setPaint(int body, int type, int r, int g, int b) {
        PlayerProgress& p = game.progress;
        p.paintType[body] = type;
        p.paintRed[body] = r;
        p.paintGreen[body] = g;
        p.paintBlue[body] = b;
    }
    // Reads the live values, including edits not yet paid for, so a check of what was kept must
    // come after leaving the scene.
    static PaintRecord paintOf(int body) {
        const PlayerProgress& p = game.progress;
        return PaintRecord{p.paintType[body], p.paintRed[body], p.paintGreen[body], p.paintBlue[body]};
    }

    // Runs past the first 20 frames, which ignore keys, then steps the cursor one press at a time.
    // No question may be open: it holds the arrows, the cursor would stay put and the loop would
    // not end.
    void toRow(int row) {
        runTo(21);
        while (game.menuSubCursor < row) tap(VK_DOWN);
        while (game.menuSubCursor > row) tap(VK_UP);
    }
    // Holds a key for n frames and lets it go.
    void hold(int key, int frames) {
        E3DFeedKey(key, 1);
        for (int i = 0; i < frames; ++i) frame();
        E3DFeedKey(key, 0);
        int scratch[256];
        // Takes a snapshot with the key up, so the next press of the same key counts as new and
        // the repeat starts again from its slow step.
        E3DGetKeyboardState(scratch);
    }
    // Enter twice on the apply row: the question, then the payment. Returns the payment's sounds.
    int pay() {
        toRow(4);
        tap(VK_RETURN);
        // The question opens whether or not the purchase will succeed; a refusal comes only with
        // the second Enter.
        EXPECT_EQ(game.menuConfirm, 1);
        return tap(VK_RETURN);
    }
};

// Compares the type and all three channels, so a restored type with one channel still changed does
// not pass as equal.
bool operator==(const PaintRecord& a, const PaintRecord& b) {
    return a.type == b.type && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST_F(PaintShop, LeavingWithoutPayingRestoresThePaint) {
    for (int leaveBy : {VK_BACK, VK_RETURN}) {
        SCOPED_TRACE(leaveBy);
        setPaint(2, 0, 100, 150, 200);
        game.progress.currentCar = 2;
        game.progress.ownedCars[2] = 1;
        enterScene(SCENE_PAINT_SHOP);
        toRow(1);
        // Long enough to reach the fast repeat: 29 steps of 1 and 11 of 3 take red from 100 to
        // 162.
        hold(VK_RIGHT, 40);
        toRow(3);
        hold(VK_LEFT, 5);
        toRow(0);
        tap(VK_RIGHT);  // special paint
        EXPECT_EQ(paintOf(2).type, 10);
        EXPECT_NE(paintOf(2).red, 100);
        // Backspace leaves from any row, here row 0, while Enter has to be on row 5 first. Neither
        // asks a question.
        if (leaveBy == VK_RETURN) toRow(5);
        EXPECT_EQ(tap(leaveBy), se(SE_BACK));
        EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
        EXPECT_EQ(game.menuCursor, 4);
        EXPECT_EQ(game.sceneFrames, 0);
        EXPECT_TRUE(paintOf(2) == (PaintRecord{0, 100, 150, 200}));
        EXPECT_EQ(live(), liveAtStart);
    }
}

TEST_F(PaintShop, PaidPaintStaysAndPayingTwiceIsRefused) {
    toRow(2);
    tap(VK_LEFT);
    EXPECT_EQ(pay(), se(SE_SWITCH));
    EXPECT_EQ(game.progress.gold, 100000 - 50);
    EXPECT_EQ(pay(), se(SE_REFUSED));  // nothing changed since
    EXPECT_EQ(game.progress.gold, 100000 - 50);
    tap(VK_BACK);
    // Green went from 150 to 149 and survives leaving: a payment makes the current paint the one
    // that is restored.
    EXPECT_TRUE(paintOf(1) == (PaintRecord{0, 100, 149, 200}));
}

// What a repaint costs, by where it starts and what it becomes.
TEST_F(PaintShop, PricesGoByThePaintTypeBought) {
    // Normal paint costs 50 and special 500, whatever the body wore before. Gold equal to the
    // price is enough. A refused purchase takes no gold, and leaving afterwards brings back the
    // starting paint, so kept then equals the start.
    const struct {
        const char* name;
        int startType;
        int gold;
        int row, key;  // the edit: one press on a row
        int goldAfter, sound;
        PaintRecord kept;  // the body's paint after leaving
    } cases[] = {
        {"special to normal", 10, 1000, 0, VK_LEFT, 950, se(SE_SWITCH), {0, 10, 20, 30}},
        {"normal to special, colour unchanged", 0, 1000, 0, VK_RIGHT, 500, se(SE_SWITCH),
         {10, 10, 20, 30}},
        {"special with 499 G", 0, 499, 0, VK_RIGHT, 499, se(SE_REFUSED), {0, 10, 20, 30}},
        {"normal with exactly 50 G", 0, 50, 1, VK_RIGHT, 0, se(SE_SWITCH), {0, 11, 20, 30}},
        {"normal with 49 G", 0, 49, 1, VK_RIGHT, 49, se(SE_REFUSED), {0, 10, 20, 30}},
        {"Left on row 0 of a normal paint changes nothing", 0, 1000, 0, VK_LEFT, 1000,
         se(SE_REFUSED), {0, 10, 20, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Body 2 is even and so has a special paint picture, which the cases that switch type
        // need.
        setPaint(2, c.startType, 10, 20, 30);
        game.progress.currentCar = 2;
        game.progress.gold = c.gold;
        enterScene(SCENE_PAINT_SHOP);
        toRow(c.row);
        tap(c.key);
        EXPECT_EQ(pay(), c.sound);
        EXPECT_EQ(game.progress.gold, c.goldAfter);
        tap(VK_BACK);
        EXPECT_TRUE(paintOf(2) == c.kept);
    }
}

TEST_F(PaintShop, ChannelsStopAtTheirLimitsAndSpeedUpAfter30Frames) {
    setPaint(1, 0, 0, 254, 100);
    enterScene(SCENE_PAINT_SHOP);
    toRow(1);
    hold(VK_LEFT, 10);
    EXPECT_EQ(paintOf(1).red, 0);
    toRow(2);
    hold(VK_RIGHT, 30);
    // Without the limit 30 frames would carry 254 well past 255.
    EXPECT_EQ(paintOf(1).green, 255);
    toRow(3);
    hold(VK_RIGHT, 35);  // 29 frames of 1, then 6 of 3
    EXPECT_EQ(paintOf(1).blue, 100 + 29 + 18);
    hold(VK_LEFT, 1);
    // One step of 1 down from 147, not 3: releasing the key ended the fast repeat.
    EXPECT_EQ(paintOf(1).blue, 146);
}

TEST_F(PaintShop, EditsShowOnTheCarAtOnce) {
    toRow(1);
    tap(VK_RIGHT);
    EXPECT_EQ(displayCar().paintColour[0], 101);
    frame();
    // The tint of the colour layer carries the edited channels: red one step up from 100, green
    // still as SetUp left it.
    const E3DDrawnSprite* layer = composedLayer("bodycolor1.png");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->colour.r, 101);
    EXPECT_EQ(layer->colour.g, 150);
    // Body 1 has no special picture: Right on row 0 is refused and the type stays.
    toRow(0);
    EXPECT_EQ(tap(VK_RIGHT), se(SE_REFUSED));
    EXPECT_EQ(paintOf(1).type, 0);
    const E3DDrawnText* special = text(u8s(u8"スペシャルペイント"));
    ASSERT_NE(special, nullptr);
    // The label is greyed by its colour, not faded: alpha stays full.
    EXPECT_EQ(special->colour.r, 100);
    EXPECT_EQ(special->colour.a, 255);
    const int before = live();
    hold(VK_RIGHT, 20);  // refused every frame: nothing rebuilt
    EXPECT_EQ(live(), before);
}

TEST_F(PaintShop, SpecialPaintIsDrawnUntintedButKeepsTheChannels) {
    setPaint(2, 0, 10, 20, 30);
    game.progress.currentCar = 2;
    enterScene(SCENE_PAINT_SHOP);
    toRow(0);
    EXPECT_EQ(tap(VK_RIGHT), se(SE_CATEGORY));
    frame();
    const E3DDrawnSprite* layer = composedLayer("bodysp2.png");
    ASSERT_NE(layer, nullptr);
    // White leaves the picture's own colours as they are; tinted by the channels it would show 10,
    // 20, 30.
    EXPECT_EQ(layer->colour.r, 255);
    EXPECT_EQ(layer->colour.g, 255);
    const E3DDrawnText* marker = text(u8s(u8"●"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->x, 200);
    EXPECT_EQ(marker->y, 120);
    toRow(1);
    tap(VK_RIGHT);
    // The channels can still be edited under special paint, and doing so does not switch the type
    // back to normal.
    EXPECT_EQ(paintOf(2).red, 11);
    EXPECT_EQ(paintOf(2).type, 10);
}

TEST_F(PaintShop, SwatchGradientsAndPointers) {
    toRow(3);
    frame();  // the help line of the frame follows the row it began with
    const E3DDrawnText* swatch = nullptr;
    int gradientGlyphs = 0;
    std::vector<const E3DDrawnText*> pointers;
    for (const E3DDrawnText& t : E3DLastFrame().texts) {
        // The swatch and the gradients use the same glyph, so the font tells them apart.
        if (t.text == u8s(u8"■") && t.font == game.fonts.fontHuge) swatch = &t;
        if (t.text == u8s(u8"■") && t.font == game.fonts.fontMenu) ++gradientGlyphs;
        if (t.text == u8s(u8"▲")) pointers.push_back(&t);
    }
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->x, 190);
    EXPECT_EQ(swatch->y, 180);
    EXPECT_EQ(swatch->colour.r, 100);
    EXPECT_EQ(swatch->colour.g, 150);
    EXPECT_EQ(swatch->colour.b, 200);
    // One glyph for each of 255 steps in each of the three channel gradients.
    EXPECT_EQ(gradientGlyphs, 3 * 255);
    ASSERT_EQ(pointers.size(), 3u);
    // Pointers come in the order red, green, blue, at x = 100 + value / 2: 100 gives 150, 150
    // gives 175 and 200 gives 200.
    EXPECT_EQ(pointers[0]->x, 150);
    EXPECT_EQ(pointers[0]->y, 295);
    EXPECT_EQ(pointers[1]->x, 175);
    EXPECT_EQ(pointers[2]->x, 200);
    EXPECT_EQ(pointers[2]->y, 355);
    const E3DDrawnText* marker = text(u8s(u8"●"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->x, 20);
    EXPECT_EQ(marker->y, 340);
    EXPECT_NE(text(u8s(u8"青色の強さを選択します。")), nullptr);
    toRow(5);
    frame();
    // Looked up again because the marker found above belongs to an earlier frame.
    EXPECT_EQ(text(u8s(u8"●"))->y, 440);
}

TEST_F(PaintShop, QuestionHoldsTheArrowsAndBackspaceCancelsIt) {
    toRow(4);
    tap(VK_RETURN);
    frame();
    const E3DDrawnText* question = text(u8s(u8"本当に？ Enter / Back"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->x, 330);
    // The text is 21 half-width columns, four full-width characters counting two each plus 13
    // others, at 8.5 pixels a column: 178.5 pixels that the backing must cover.
    expectBackedQuestion(question, 21 * 8.5f);
    tap(VK_UP);
    hold(VK_LEFT, 3);
    EXPECT_EQ(game.menuSubCursor, 4);
    // The first Backspace only closes the question, without a sound, and the shop stays open.
    EXPECT_EQ(tap(VK_BACK), 0);
    EXPECT_EQ(game.menuConfirm, 0);
    EXPECT_EQ(game.sceneCode, SCENE_PAINT_SHOP);
}

TEST_F(PaintShop, KeysInTheFirst20FramesDoNothing) {
    setPaint(2, 0, 100, 150, 200);  // a body with special paint: Right on row 0 would change it
    game.progress.currentCar = 2;
    E3DFeedKey(VK_RIGHT, 1);
    // SetUp entered the scene without running a frame, so these are its first 20, with Right held
    // through all of them.
    for (int i = 0; i < 20; ++i) frame();
    E3DFeedKey(VK_RIGHT, 0);
    for (int key : {VK_DOWN, VK_RETURN, VK_BACK}) tap(key);  // frames 21.. act
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_TRUE(paintOf(2) == (PaintRecord{0, 100, 150, 200}));
    EXPECT_EQ(game.progress.gold, 100000);
}

}  // namespace
