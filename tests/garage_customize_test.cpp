// Customizing: owned items in catalog order with the equipped one highlighted, equipping at once,
// the bars and the car's rank following in the next frame, the body swap in the body's own paint,
// the lowering, Backspace acting when held, the empty list and leaving.
#include "data/codes.h"
#include "engine/core/engine_core.h"
#include "garage_fixture.h"

using namespace garagetest;

namespace {

class Customize : public GarageScenes {
protected:
    void SetUp() override {
        GarageScenes::SetUp();
        enterScene(SCENE_CUSTOMIZE);
    }
    void openCategory(int category) {
        runTo(21);
        while (game.menuCursor < category) tap(VK_RIGHT);
        frame();
    }
    static std::vector<const E3DDrawnText*> rows() {
        std::vector<const E3DDrawnText*> out;
        for (const E3DDrawnText& t : E3DLastFrame().texts)
            if (t.x == 50 && t.font == game.fonts.fontHelp) out.push_back(&t);
        return out;
    }
};

TEST_F(Customize, OwnedItemsInCatalogOrderWithTheEquippedOneHighlighted) {
    // Bought in another order than the catalog's.
    for (int e : {9, 0, 4}) game.progress.ownedEngines[e] = 1;
    game.progress.equippedEngine = 4;
    openCategory(2);
    const std::vector<const E3DDrawnText*> r = rows();
    const int expected[4] = {0, 1, 4, 9};
    ASSERT_EQ(r.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(r[k]->text, e3d::cp932ToUtf8(catalog.engines[expected[k]].name));  // names only, no price
        EXPECT_TRUE(r[k]->colour == (expected[k] == 4 ? MARKED_ROW : WHITE_TEXT));  // not the cursor row (0)
        EXPECT_EQ(r[k]->y, 200 + 25 * k);
    }
    const E3DDrawnText* marker = text("+");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->y, 200);
}

TEST_F(Customize, BodyListShowsOwnedBodiesOnly) {
    game.progress.ownedCars[30] = game.progress.ownedCars[4] = 1;
    runTo(21);
    const std::vector<const E3DDrawnText*> r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0]->text, u8s(u8"ZK1ごう"));
    EXPECT_TRUE(r[0]->colour == MARKED_ROW);  // the current body
    EXPECT_EQ(r[1]->text, u8s(u8"ZK4ごう"));
    EXPECT_EQ(r[2]->text, u8s(u8"ZK30ごう"));
    EXPECT_NE(text(u8s(u8"ボディに性能差はございません。")), nullptr);
}

TEST_F(Customize, EquippingMovesTheBarAndTheRankInTheNextFrame) {
    game.progress.ownedEngines[10] = 1;  // rank A
    openCategory(2);
    EXPECT_NE(text(u8s(u8"装備パーツランク：C")), nullptr);
    tap(VK_DOWN);  // engine 10
    const E3DDrawnText* candidateRank = text(u8s(u8"パーツランク：A"));
    ASSERT_NE(candidateRank, nullptr);
    EXPECT_EQ(candidateRank->x, 230);
    EXPECT_EQ(candidateRank->y, 500);
    EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
    EXPECT_EQ(game.progress.equippedEngine, 10);
    // The frame that equipped still showed the old bar and rank.
    EXPECT_NEAR(spritesNamed("bar.png")[0].scaleX, catalog.engines[1].powerFactor * 21, 1e-4);
    EXPECT_NE(text(u8s(u8"装備パーツランク：C")), nullptr);
    frame();
    EXPECT_NEAR(spritesNamed("bar.png")[0].scaleX, catalog.engines[10].powerFactor * 21, 1e-4);
    EXPECT_EQ(game.carRank, RANK_A);
    const E3DDrawnText* rank = text(u8s(u8"装備パーツランク：A"));
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->x, 230);
    EXPECT_EQ(rank->y, 520);
    // The equipped row moves with it.
    EXPECT_TRUE(rows()[1]->colour == MARKED_ROW);
    EXPECT_TRUE(rows()[0]->colour == WHITE_TEXT);
}

TEST_F(Customize, CandidateBarIsTheItemUnderTheCursor) {
    game.progress.ownedTires[7] = 1;
    openCategory(3);
    tap(VK_DOWN);
    frame();
    const std::vector<E3DDrawnSprite> bars = spritesNamed("bar2.png");
    ASSERT_EQ(bars.size(), 4u);
    const TireSpec& t = catalog.tires[7];
    EXPECT_NEAR(bars[1].scaleX, 130 * t.muPeakSand * t.muPeakSand * t.muSlideSand, 1e-4);
    EXPECT_EQ(bars[1].y, 460);
    expectStatPanelBacked();  // the candidate bars over the equipped ones too
}

TEST_F(Customize, BodySwapLoadsTheBodyInItsOwnPaint) {
    const struct {
        int body, row, paintType, red;
        const char* layer;  // the colour layer composed into the texture
        int tint;           // red of the layer's tint
    } cases[] = {{2, 1, 10, 40, "bodysp2.png", 255}, {3, 2, 0, 40, "bodycolor3.png", 40}, {6, 4, 0, 200, "bodycolor6.png", 200}};
    for (const auto& c : cases) {
        game.progress.ownedCars[c.body] = 1;
        game.progress.paintType[c.body] = c.paintType;
        game.progress.paintRed[c.body] = c.red;
    }
    // The current body's special paint does not carry over.
    game.progress.currentCar = 4;
    game.progress.ownedCars[4] = 1;
    game.progress.paintType[4] = 10;
    runTo(21);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        while (game.menuSubCursor < c.row) tap(VK_DOWN);  // owned: 1, 2, 3, 4, 6
        const int before = live();
        EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
        EXPECT_EQ(game.progress.currentCar, c.body);
        EXPECT_EQ(displayCar().bodyId, c.body);
        EXPECT_EQ(displayCar().paintKind, c.paintType);
        EXPECT_EQ(live(), before);  // the old body's model, layers and targets went
        frame();
        const E3DDrawnSprite* layer = composedLayer(c.layer);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->colour.r, c.tint);
        EXPECT_TRUE(modelDrawn(displayCar().model));
        const std::vector<const E3DDrawnText*> r = rows();
        EXPECT_TRUE(r[game.menuSubCursor]->colour == MARKED_ROW);
    }
    // Choosing the equipped body again builds it again.
    const int before = live();
    EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
    EXPECT_EQ(displayCar().bodyId, 6);
    EXPECT_GT(displayCar().model, 0);
    EXPECT_EQ(live(), before);
    tap(VK_BACK);
    EXPECT_EQ(live(), liveAtStart);
}

TEST_F(Customize, EquippedLoweringShowsFromTheNextFrame) {
    game.progress.ownedTunings[1] = 1;
    openCategory(9);
    EXPECT_EQ(carPos().y, 0);
    tap(VK_DOWN);
    tap(VK_RETURN);
    EXPECT_EQ(carPos().y, 0);
    frame();
    EXPECT_EQ(carPos().y, -11);
    tap(VK_UP);
    tap(VK_RETURN);
    frame();
    EXPECT_EQ(carPos().y, 0);
}

TEST_F(Customize, WheelAndCameraOfTheCustomizeView) {
    game.progress.equippedWheel = 1;
    frame();
    EXPECT_TRUE(modelDrawn(game.assets.showroom[1]));
    E3DVec3 camera{};
    E3DGetCameraPos(&camera);
    EXPECT_EQ(camera.x, 1000);
    EXPECT_EQ(camera.y, 500);
    EXPECT_EQ(camera.z, -1000);
}

TEST_F(Customize, BackspaceHeldFromTheStartLeavesOnFrame21) {
    E3DFeedKey(VK_BACK, 1);
    for (int i = 1; i <= 20; ++i) {
        frame();
        EXPECT_EQ(game.sceneCode, SCENE_CUSTOMIZE) << i;
    }
    EXPECT_EQ(frame(), se(SE_BACK));
    E3DFeedKey(VK_BACK, 0);
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(game.menuCursor, 2);
    EXPECT_EQ(game.sceneFrames, 0);
    EXPECT_EQ(live(), liveAtStart);
}

TEST_F(Customize, OtherKeysNeedANewPressAfterFrame20) {
    game.progress.ownedEngines[3] = 1;
    E3DFeedKey(VK_RIGHT, 1);
    E3DFeedKey(VK_RETURN, 1);
    runTo(30);
    EXPECT_EQ(game.menuCursor, 1);
    E3DFeedKey(VK_RIGHT, 0);
    E3DFeedKey(VK_RETURN, 0);
    frame();
    tap(VK_RIGHT);
    EXPECT_EQ(game.menuCursor, 2);
    EXPECT_EQ(game.progress.equippedEngine, 1);
}

TEST_F(Customize, EmptyListShowsItsNoticeAndEnterDoesNothing) {
    game.progress.ownedAssists[0] = 0;  // a damaged save: no assist owned
    game.progress.equippedAssist = 0;
    openCategory(11);
    const E3DDrawnText* notice = text(u8s(u8"持っているパーツがありません。"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->x, 20);
    EXPECT_EQ(notice->y, 225);
    EXPECT_EQ(textsAt(230).size(), 0u);  // neither rank line
    EXPECT_TRUE(spritesNamed("bar2.png").empty());
    EXPECT_EQ(tap(VK_RETURN), 0);
    EXPECT_EQ(game.progress.equippedAssist, 0);
}

}  // namespace
