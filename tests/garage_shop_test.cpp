// The parts shop and the pieces every garage scene shares: the stat bars, the list layout and its
// scrolling, the offer rules by class progress, the purchase, the body, wheel and lowering
// previews, the first 20 frames and leaving.
#include "data/codes.h"
#include "engine/core/engine_core.h"
#include "garage/garage_common.h"
#include "garage_fixture.h"

using namespace garagetest;

namespace {

class PartsShop : public GarageScenes {
protected:
    void SetUp() override {
        GarageScenes::SetUp();
        enterScene(SCENE_PARTS_SHOP);
    }
    // Opens the shop on a category, past the first 20 frames.
    void openCategory(int category) {
        runTo(21);
        while (game.menuCursor < category) tap(VK_RIGHT);
        frame();
    }
    static std::vector<std::string> rowTexts() {
        std::vector<std::string> out;
        for (const E3DDrawnText& t : E3DLastFrame().texts)
            if (t.x == 50 && t.font == game.fonts.fontHelp) out.push_back(t.text);
        return out;
    }
};

std::string partRow(const PartEntry& e) {
    // Names are CP932 in memory and UTF-8 in the draw record.
    return e3d::cp932ToUtf8(e.name) + "   " + std::to_string(e.price) + " G";
}

// The equipped bars of the new-game car, and where each stands.
TEST_F(PartsShop, NewGameCarGivesTheEquippedBars) {
    runTo(1);
    const struct {
        float y, scale;
        const char8_t* label;
    } bars[9] = {{340, 27.09f, u8"加速"}, {360, 47.6f, u8"スピード"}, {380, 18, u8"旋回"},
                 {400, 10.5f, u8"制動力"}, {420, 15, u8"燃料"},      {440, 38.22f, u8"オン"},
                 {460, 6.24f, u8"オフ"},  {480, 2.925f, u8"スノー"}, {500, 4.16f, u8"レイン"}};
    const std::vector<E3DDrawnSprite> drawn = spritesNamed("bar.png");
    ASSERT_EQ(drawn.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(drawn[k].x, 550);
        EXPECT_EQ(drawn[k].y, bars[k].y);
        EXPECT_NEAR(drawn[k].scaleX, bars[k].scale, 1e-4);
        EXPECT_EQ(drawn[k].scaleY, 1);
        const E3DDrawnText* label = text(u8s(bars[k].label));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->x, 500);
        EXPECT_EQ(label->y, bars[k].y);
        EXPECT_EQ(label->font, game.fonts.fontNarrow);  // 50 pixels before the bar: too little for fontMenu
    }
    EXPECT_TRUE(spritesNamed("bar2.png").empty());  // bodies have no candidate bar
    expectStatPanelBacked();
}

// The candidate bar of each category: which rows it touches and its value for the first listed item.
TEST_F(PartsShop, CandidateBarsFollowTheCategory) {
    game.progress.gpWins = 1;  // everything unlocked
    const struct {
        int category;
        std::vector<float> ys;
        float firstValue;  // item 0 of the category
    } cases[] = {
        {2, {340}, catalog.engines[0].powerFactor * 21},
        {3, {440, 460, 480, 500}, 130 * 0.5f * 0.5f * 0.4f},
        {4, {360}, catalog.transmissions[1].topSpeed * 0.35f},  // item 0 is owned: item 1 is first
        {5, {380}, catalog.steering[1].steerAngle * 0.5f * catalog.steering[1].steerSpeed},
        {6, {400}, catalog.brakes[1].brakePower * 0.7f},
        {7, {420}, catalog.tanks[1].capacity * 0.15f},
        {8, {}, 0},
        {9, {}, 0},
        {10, {}, 0},
        {11, {}, 0},
    };
    openCategory(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        while (game.menuCursor < c.category) tap(VK_RIGHT);
        frame();
        const std::vector<E3DDrawnSprite> bars = spritesNamed("bar2.png");
        ASSERT_EQ(bars.size(), c.ys.size());
        for (size_t k = 0; k < bars.size(); ++k) {
            EXPECT_EQ(bars[k].x, 550);
            EXPECT_EQ(bars[k].y, c.ys[k]);
            EXPECT_EQ(bars[k].scaleY, 0.5f);
        }
        if (!bars.empty()) {
            EXPECT_NEAR(bars[0].scaleX, c.firstValue, 1e-4);
        }
    }
}

// The offer rules: limits by class progress, the tire levels, the eleventh transmission, the
// listing flags and what is owned.
TEST_F(PartsShop, ListsFollowTheClassProgress) {
    struct Progress {
        int c, b, a, gp;
    };
    const struct {
        Progress p;
        int category;
        std::vector<int> items;
    } cases[] = {
        {{0, 0, 0, 0}, 2, {0, 2, 3, 4, 5}},                         // engine 1 is owned
        {{2, 0, 0, 0}, 2, {0, 2, 3, 4, 5, 6, 7, 8, 9}},
        {{3, 2, 0, 0}, 2, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {{3, 3, 4, 0}, 2, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {{0, 0, 0, 1}, 2, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {{0, 0, 0, 0}, 3, {0, 2, 8}},                               // tire level 1, tire 1 owned
        {{2, 0, 0, 0}, 3, {0, 2, 3, 4, 7, 8, 9, 10, 11, 12}},       // level 2: not 5, 6
        {{0, 0, 4, 0}, 3, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {{0, 0, 0, 1}, 3, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {{0, 0, 0, 0}, 4, {}},                                      // only the owned one is unlocked
        {{3, 3, 4, 1}, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9}},             // never the eleventh
        {{3, 3, 4, 0}, 5, {1, 2, 3}},                               // class A grade leaves steering alone
        {{0, 0, 0, 1}, 7, {1, 2, 3}},
        {{2, 0, 0, 0}, 8, {1}},
        {{0, 0, 4, 0}, 8, {1, 2, 3}},
        {{3, 3, 4, 1}, 9, {1, 2}},                                  // tuning follows class C only
        {{0, 0, 0, 0}, 9, {}},
        {{0, 0, 0, 0}, 10, {1, 2}},
        {{2, 0, 0, 0}, 11, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category) + " grades " + std::to_string(c.p.c) +
                     std::to_string(c.p.b) + std::to_string(c.p.a) + std::to_string(c.p.gp));
        game.progress.classCGrade = c.p.c;
        game.progress.classBGrade = c.p.b;
        game.progress.classAGrade = c.p.a;
        game.progress.gpWins = c.p.gp;
        enterScene(SCENE_PARTS_SHOP, c.category);
        frame();
        garage_ui::ItemList list;
        garage_ui::buildShopList(c.category, &list);
        EXPECT_EQ(std::vector<int>(list.items, list.items + list.count), c.items);
        // The rows shown: the list from the top, the first 13 (y 200 to 500).
        std::vector<std::string> expected;
        for (int i : c.items)
            if (expected.size() < 13) expected.push_back(partRow(*garage_ui::categoryEntry(c.category, i)));
        EXPECT_EQ(rowTexts(), expected);
        runTo(21);
        tap(VK_BACK);  // leave before the next case: each entry makes its own display car
    }
}

TEST_F(PartsShop, AnItemNotListedOrOwnedStaysOffTheList) {
    game.shopListed.engines[3] = 0;
    game.progress.ownedEngines[4] = 1;
    enterScene(SCENE_PARTS_SHOP, 2);
    frame();
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{partRow(catalog.engines[0]), partRow(catalog.engines[2]),
                                                     partRow(catalog.engines[5])}));
}

// The list shows the rows between y 150 and 500; the cursor reaches every other body.
TEST_F(PartsShop, BodyListOffersEveryBodyButTheOwnedOneAt500) {
    frame();
    std::vector<std::string> rows = rowTexts();
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0], u8s(u8"ZK0ごう    500 G"));
    EXPECT_EQ(rows[1], u8s(u8"ZK2ごう    500 G"));  // body 1 is the player's
    EXPECT_EQ(rows.back(), u8s(u8"ZK13ごう    500 G"));
    runTo(21);
    for (int i = 0; i < BODY_COUNT; ++i) tap(VK_DOWN);
    frame();
    EXPECT_EQ(game.menuSubCursor, BODY_COUNT - 2);
    rows = rowTexts();
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows.front(), u8s(u8"ZK28ごう    500 G"));
    EXPECT_EQ(rows.back(), u8s(u8"ZK41ごう    500 G"));
    const E3DDrawnText* note = text(u8s(u8"ボディに性能差はございません。"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->x, 50);
    EXPECT_EQ(note->y, 560);
    EXPECT_EQ(textsAt(230).size(), 0u);  // bodies have no rank line
}

TEST_F(PartsShop, EmptyCategoryShowsItsNoticeAndIgnoresEnter) {
    openCategory(4);  // new game: the only unlocked transmission is owned
    const E3DDrawnText* notice = text(u8s(u8"購入できるパーツがありません。"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->x, 20);
    EXPECT_EQ(notice->y, 225);
    EXPECT_EQ(text("+"), nullptr);
    EXPECT_TRUE(spritesNamed("bar2.png").empty());
    EXPECT_EQ(textsAt(230).size(), 0u);
    EXPECT_EQ(textsAt(50).size(), 0u);  // no rows, no description
    EXPECT_EQ(game.menuSubCursor, -1);
    tap(VK_RETURN);
    EXPECT_EQ(game.menuConfirm, 0);
    const int gold = game.progress.gold;
    tap(VK_RETURN);
    EXPECT_EQ(game.progress.gold, gold);
}

TEST_F(PartsShop, RankLineAndDescriptionOfTheCursorItem) {
    game.progress.classCGrade = 2;
    openCategory(2);
    taps(VK_DOWN, 5);  // engines 0, 2, 3, 4, 5, 6: row 5 is engine 6, rank B
    frame();
    const E3DDrawnText* rank = text(u8s(u8"パーツランク：B"));
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->x, 230);
    EXPECT_EQ(rank->y, 520);
    EXPECT_EQ(rank->font, game.fonts.fontMenu);
    // The description runs to the Gold plate in one line, so it is drawn in two, 20 apart, moved
    // up by half a line so the second keeps clear of the bottom edge.
    const E3DDrawnText* description = textAt(50, 550);
    const E3DDrawnText* rest = textAt(50, 570);
    ASSERT_NE(description, nullptr);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(description->text + rest->text, e3d::cp932ToUtf8(catalog.engines[6].description));
    const int alpha = int(std::fabs(std::sin(game.sceneFrames * 3.14 / 180)) * 255);
    EXPECT_EQ(description->colour.a, alpha);
    EXPECT_EQ(rest->colour.a, alpha);
    const E3DDrawnText* money = text(std::to_string(game.progress.gold));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->x, 640);
    EXPECT_EQ(money->y, 563);
}

// Rows 25 pixels apart from y 200; past row 10 the cursor row stays at y 475. Rows are shown from
// y 150 to 500, above the rank line at 520.
TEST_F(PartsShop, ListScrollsOnceTheCursorPassesRow10) {
    game.progress.gpWins = 1;  // 14 engines listed (engine 1 is owned)
    const struct {
        int cursor;
        int firstRow, lastRow;
        float firstRowY, lastRowY, markerY;
    } cases[] = {{0, 0, 12, 200, 500, 200},
                 {10, 0, 12, 200, 500, 450},
                 {11, 0, 12, 200, 500, 475},
                 {12, 0, 13, 175, 500, 475},
                 {13, 0, 13, 150, 475, 475}};
    openCategory(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        while (game.menuSubCursor < c.cursor) tap(VK_DOWN);
        frame();
        std::vector<const E3DDrawnText*> rows;
        for (const E3DDrawnText& t : E3DLastFrame().texts)
            if (t.x == 50 && t.font == game.fonts.fontHelp) rows.push_back(&t);
        ASSERT_EQ(rows.size(), size_t(c.lastRow - c.firstRow + 1));
        EXPECT_EQ(rows.front()->y, c.firstRowY);
        EXPECT_EQ(rows.back()->y, c.lastRowY);
        for (int r = c.firstRow; r <= c.lastRow; ++r)
            EXPECT_TRUE(rows[r - c.firstRow]->colour == (r == c.cursor ? MARKED_ROW : WHITE_TEXT)) << r;
        const E3DDrawnText* marker = text("+");
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->x, 20);
        EXPECT_EQ(marker->y, c.markerY);
    }
}

TEST_F(PartsShop, PurchaseWithExactMoneyAfterTheQuestion) {
    openCategory(2);
    tap(VK_DOWN);  // engine 2
    const int price = catalog.engines[2].price;
    game.progress.gold = price;
    EXPECT_EQ(tap(VK_RETURN), 0);
    EXPECT_EQ(game.menuConfirm, 1);
    const E3DDrawnText* question = text(u8s(u8"本当に？ Enter / Back"));
    EXPECT_EQ(question, nullptr);  // drawn from the next frame on
    frame();
    question = text(u8s(u8"本当に？ Enter / Back"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->x, 330);
    EXPECT_EQ(question->y, 250);
    expectBackedQuestion(question, 21 * 8.5f);
    // The cursor keys are still while the question is shown.
    tap(VK_DOWN);
    tap(VK_RIGHT);
    EXPECT_EQ(game.menuSubCursor, 1);
    EXPECT_EQ(game.menuCursor, 2);
    EXPECT_EQ(tap(VK_RETURN), se(SE_SWITCH));
    EXPECT_EQ(game.progress.gold, 0);
    EXPECT_EQ(game.progress.ownedEngines[2], 1);
    EXPECT_EQ(game.menuConfirm, 0);
    // Bought items leave the list; the cursor stays on row 1, now engine 3.
    frame();
    EXPECT_EQ(rowTexts()[1], partRow(catalog.engines[3]));
    EXPECT_EQ(game.menuSubCursor, 1);
}

TEST_F(PartsShop, PurchaseRefusedOrCancelled) {
    openCategory(2);
    taps(VK_DOWN, 4);  // the last row: engine 5
    game.progress.gold = catalog.engines[5].price - 1;
    tap(VK_RETURN);
    EXPECT_EQ(tap(VK_RETURN), se(SE_REFUSED));
    EXPECT_EQ(game.progress.gold, catalog.engines[5].price - 1);
    EXPECT_EQ(game.progress.ownedEngines[5], 0);
    // Backspace answers the question without buying and without leaving.
    game.progress.gold = 100000;
    tap(VK_RETURN);
    EXPECT_EQ(tap(VK_BACK), 0);
    EXPECT_EQ(game.menuConfirm, 0);
    EXPECT_EQ(game.sceneCode, SCENE_PARTS_SHOP);
    EXPECT_EQ(game.progress.ownedEngines[5], 0);
    // Buying the last row puts the cursor on the new last row.
    tap(VK_RETURN);
    tap(VK_RETURN);
    EXPECT_EQ(game.progress.ownedEngines[5], 1);
    frame();
    EXPECT_EQ(game.menuSubCursor, 3);
    EXPECT_EQ(rowTexts().back(), partRow(catalog.engines[4]));
}

TEST_F(PartsShop, BodyPurchaseCosts500) {
    runTo(21);
    tap(VK_DOWN);  // body 2
    game.progress.gold = 500;
    tap(VK_RETURN);
    EXPECT_EQ(tap(VK_RETURN), se(SE_SWITCH));
    EXPECT_EQ(game.progress.ownedCars[2], 1);
    EXPECT_EQ(game.progress.gold, 0);
}

TEST_F(PartsShop, KeysInTheFirst20FramesDoNothing) {
    for (int key : {VK_RIGHT, VK_DOWN, VK_RETURN, VK_BACK}) {
        SCOPED_TRACE(key);
        enterScene(SCENE_PARTS_SHOP);
        while (game.sceneFrames < 20) EXPECT_EQ(tap(key), 0);
        EXPECT_EQ(game.sceneCode, SCENE_PARTS_SHOP);
        EXPECT_EQ(game.menuCursor, 1);
        EXPECT_EQ(game.menuSubCursor, 0);
        EXPECT_EQ(game.menuConfirm, 0);
        EXPECT_EQ(displayCar().bodyId, 1);
        tap(VK_BACK);  // frame 21 acts
        EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    }
    // Held from before the scene, a key never counts as a press.
    enterScene(SCENE_PARTS_SHOP);
    E3DFeedKey(VK_RIGHT, 1);
    runTo(40);
    EXPECT_EQ(game.menuCursor, 1);
    E3DFeedKey(VK_RIGHT, 0);
}

TEST_F(PartsShop, CandidateBodiesShowInTheCurrentBodysColour) {
    game.progress.paintRed[1] = 10;
    game.progress.paintGreen[1] = 20;
    game.progress.paintBlue[1] = 30;
    game.progress.paintRed[2] = 200;  // a candidate's own colour is not used
    runTo(1);
    EXPECT_EQ(displayCar().bodyId, 1);
    runTo(21);
    tap(VK_DOWN);
    EXPECT_EQ(displayCar().bodyId, 2);
    frame();
    const E3DDrawnSprite* layer = composedLayer("bodycolor2.png");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->colour.r, 10);
    EXPECT_EQ(layer->colour.g, 20);
    EXPECT_EQ(layer->colour.b, 30);
    // Another category keeps the last candidate on show.
    tap(VK_RIGHT);
    frame();
    EXPECT_EQ(displayCar().bodyId, 2);
    EXPECT_TRUE(modelDrawn(displayCar().model));
}

TEST_F(PartsShop, WheelCategoryShowsTheWheelUnderTheCursor) {
    runTo(1);
    EXPECT_TRUE(modelDrawn(game.assets.showroom[0]));
    openCategory(10);  // wheels 1 and 2 listed
    EXPECT_TRUE(modelDrawn(game.assets.showroom[1]));
    EXPECT_FALSE(modelDrawn(game.assets.showroom[0]));
    tap(VK_DOWN);
    frame();
    EXPECT_TRUE(modelDrawn(game.assets.showroom[2]));
    // Without wheels to offer, wheel style 0 is shown, whatever is equipped.
    game.progress.ownedWheels[1] = game.progress.ownedWheels[2] = 1;
    game.progress.equippedWheel = 2;
    frame();
    EXPECT_TRUE(modelDrawn(game.assets.showroom[0]));
    tap(VK_LEFT);
    frame();
    EXPECT_TRUE(modelDrawn(game.assets.showroom[2]));  // the equipped wheel elsewhere
}

TEST_F(PartsShop, LoweringPreviewSinksTheCarOneFrameLater) {
    game.progress.classCGrade = 2;  // tuning options 1 and 2 listed, the lowering first
    openCategory(8);
    EXPECT_EQ(carPos().y, 0);
    tap(VK_RIGHT);  // into category 9, the cursor on the lowering
    EXPECT_EQ(carPos().y, 0);
    frame();
    EXPECT_EQ(carPos().y, -11);
    // Onto the light flywheel: the cursor moves after the frame has chosen its lift, so the car
    // rises on the second frame after the key.
    tap(VK_DOWN);
    EXPECT_EQ(carPos().y, -11);
    frame();
    EXPECT_EQ(carPos().y, -11);
    frame();
    EXPECT_EQ(carPos().y, 0);
    tap(VK_UP);
    frame();
    tap(VK_BACK);
    EXPECT_EQ(garage.carLift, 0);
}

TEST_F(PartsShop, CarTurnsATenthOfADegreeAFrame) {
    runTo(1);
    EXPECT_NEAR(carHeading(), -29.9f, 1e-3);
    runTo(300);
    EXPECT_NEAR(carHeading(), 0.0f, 1e-3);
}

TEST_F(PartsShop, LeavingFreesEverythingTheShopMade) {
    runTo(21);
    tap(VK_DOWN);  // a rebuilt body
    tap(VK_RIGHT);
    EXPECT_EQ(tap(VK_BACK), se(SE_BACK));
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(game.menuCursor, 3);
    EXPECT_EQ(game.sceneFrames, 0);
    EXPECT_EQ(displayCar().model, 0);
    EXPECT_EQ(garage.light, 0);
    EXPECT_EQ(live(), liveAtStart);
}

TEST_F(PartsShop, BodyWithoutPaintMaterialIsReportedAndTheShopGoesOn) {
    const int before = platformMessageCount();
    runTo(21);
    taps(VK_DOWN, BODY_WITHOUT_MATERIAL - 1);  // rows 0, 2, 3, ...: row 6 is body 7
    EXPECT_EQ(displayCar().bodyId, BODY_WITHOUT_MATERIAL);
    ASSERT_EQ(platformMessageCount(), before + 1);
    EXPECT_EQ(std::string(platformMessageText(before)), u8s(u8"マテリアルbodyがありません"));
    frame();
    EXPECT_TRUE(modelDrawn(displayCar().model));
    tap(VK_BACK);
    EXPECT_EQ(live(), liveAtStart);
}

TEST_F(PartsShop, MissingBodyFolderKeepsTheShopUsable) {
    game.carModelCount = 60;  // bodies 42..59 are named but have no files
    runTo(21);
    game.menuSubCursor = 50;
    tap(VK_UP);  // onto body 50, which cannot be loaded
    EXPECT_EQ(displayCar().model, 0);
    frame();
    EXPECT_FALSE(spritesNamed("bar.png").empty());  // the frame is drawn, without the car
    tap(VK_BACK);
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(live(), liveAtStart);
}

}  // namespace
