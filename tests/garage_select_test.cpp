// The body selection of a new game and the preset-car selection of the free run: the presets'
// equipment, the key thresholds, the turn from frame 100, the fades, the three question states,
// the cursor during the body question, confirmation and the way back to the title.
#include "data/codes.h"
#include "garage_fixture.h"

using namespace garagetest;

namespace {


// Fixture for both selection scenes. The tests feed keys frame by frame and read the results from
// the global game state and the last drawn frame. In game.menuConfirm, 0 means choosing, 1 the
// body question and 3 the question about returning to the title.
class CarSelection : public GarageScenes {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the lines after it change the progress it
        // leaves behind.
        GarageScenes::SetUp();
        // A new game: no body owned, every body white in normal paint.
        for (int& o : game.progress.ownedCars) o = 0;
        game.progress.currentCar = 1;
    }
    // Takes the UTF-8 literal as it stands in the source; a null result means the question was not
    // drawn.
    static const E3DDrawnText* question(const char8_t* s) { return text(u8s(s)); }
};

// The field order is also the column order of the preset table and of the initialiser in
// equipped(), so a new field has to go into the same place in both.
struct Equipment {
    int body, red, green, blue;
    int engine, tire, transmission, brake, steering, tank, turbo, tuning, wheel, assist;
};

// The paint is stored per body and read at the current car's index, while the parts are single
// values shared by whichever body is current.
Equipment equipped() {
    const PlayerProgress& p = game.progress;
    const int b = p.currentCar;
    return Equipment{b, p.paintRed[b], p.paintGreen[b], p.paintBlue[b], p.equippedEngine, p.equippedTire,
                     p.equippedTransmission, p.equippedBrake, p.equippedSteering, p.equippedTank, p.equippedTurbo,
                     p.equippedTuning, p.equippedWheel, p.equippedAssist};
}

// A byte comparison works only because the fields are all int and leave no padding. It also hides
// garagetest's operator== inside this namespace, so comparing colours here needs a using
// declaration.
bool operator==(const Equipment& a, const Equipment& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// GoogleTest picks this up to print readable values when a comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Equipment& e) {
    return o << "body " << e.body << " colour " << e.red << "," << e.green << "," << e.blue << " parts " << e.engine
             << " " << e.tire << " " << e.transmission << " " << e.brake << " " << e.steering << " " << e.tank << " "
             << e.turbo << " " << e.tuning << " " << e.wheel << " " << e.assist;
}

// Each preset, confirmed as soon as Enter counts: body, colour and every part, none of them owned.
TEST_F(CarSelection, PresetsGiveTheirCars) {
    // The first row reads: body 1, white, engine 8, tire 4, transmission 3, brake 3, steering 2,
    // tank 2, no turbo, tuning 0, wheel 0, assist 1.
    const Equipment presets[5] = {
        {1, 255, 255, 255, 8, 4, 3, 3, 2, 2, 0, 0, 0, 1}, {8, 150, 150, 150, 9, 3, 3, 2, 1, 2, 1, 0, 0, 0},
        {19, 0, 30, 140, 7, 7, 6, 2, 1, 2, 0, 2, 0, 0},   {38, 0, 30, 20, 8, 3, 5, 2, 0, 2, 1, 0, 0, 2},
        {16, 200, 0, 0, 6, 9, 3, 2, 2, 2, 1, 0, 0, 0},
    };
    const int ranks[5] = {RANK_A, RANK_B, RANK_B, RANK_B, RANK_B};  // preset 0 has the racing brake
    for (int choice = 0; choice < 5; ++choice) {
        SCOPED_TRACE(choice);
        // Progress is renewed in each round, so that a body or part left by the previous preset
        // cannot satisfy the checks.
        resetProgress();
        // Four of the presets in a row expect RANK_B; without this reset a rank left from the
        // round before would pass unnoticed.
        game.carRank = -1;
        enterScene(SCENE_FREE_RUN_CARS);
        // The count now stands at 101, so the next key falls on frame 102, the first on which
        // Enter counts.
        runTo(101);
        taps(VK_DOWN, choice);
        // The car on show follows the cursor, before anything is confirmed.
        EXPECT_EQ(displayCar().bodyId, presets[choice].body);
        EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
        EXPECT_EQ(game.menuConfirm, 1);
        EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
        EXPECT_EQ(game.sceneCode, SCENE_FREE_RUN_COURSES);
        EXPECT_EQ(game.sceneFrames, 0);
        EXPECT_EQ(game.menuConfirm, 0);
        EXPECT_EQ(equipped(), presets[choice]);
        EXPECT_EQ(game.carRank, ranks[choice]);
        // Unlike the parts, the chosen body is recorded as owned.
        EXPECT_EQ(game.progress.ownedCars[presets[choice].body], 1);
        // The presets use engines 6 to 9, so 0 is expected in all five rounds: the engine is
        // fitted without being owned.
        EXPECT_EQ(game.progress.ownedEngines[presets[choice].engine], presets[choice].engine == 1 ? 1 : 0);
        EXPECT_EQ(displayCar().model, 0);
        EXPECT_EQ(garage.light, 0);
        EXPECT_EQ(live(), liveAtStart);
    }
}

TEST_F(CarSelection, PresetStatPanelShowsTheEquippedBarsFromFrame101) {
    enterScene(SCENE_FREE_RUN_CARS);
    // Stopping at 100 and then running a single frame pins the panel's first appearance to frame
    // 101 exactly.
    runTo(100);
    EXPECT_TRUE(spritesNamed("bar.png").empty());
    EXPECT_EQ(text(u8s(u8"加速")), nullptr);
    frame();
    const std::vector<E3DDrawnSprite> bars = spritesNamed("bar.png");
    ASSERT_EQ(bars.size(), 9u);
    // The first bar is acceleration: the power factor of engine 8, which preset 0 carries, times
    // 21.
    EXPECT_NEAR(bars[0].scaleX, catalog.engines[8].powerFactor * 21, 1e-4);
    EXPECT_TRUE(spritesNamed("bar2.png").empty());
    const E3DDrawnText* description = text(u8s(u8"バランスのいいコーナリングマシン。ABS付で初心者向き。"));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->x, 50);
    EXPECT_EQ(description->y, 560);
    std::vector<std::string> rows;
    // The description also stands at x 50, so the font is what separates the list rows from it.
    for (const E3DDrawnText& t : E3DLastFrame().texts)
        if (t.x == 50 && t.font == game.fonts.fontHelp) rows.push_back(t.text);
    EXPECT_EQ(rows, (std::vector<std::string>{u8s(u8"ZK1ごう"), u8s(u8"ZK8ごう"), u8s(u8"ZK19ごう"), u8s(u8"ZK38ごう"),
                                              u8s(u8"ZK16ごう")}));
}

TEST_F(CarSelection, BodySelectionShowsNoPanelOrDescription) {
    enterScene(SCENE_BODY_SELECTION);
    // Frame 101 is where the preset selection brings up its panel, so its absence here is a real
    // difference between the scenes.
    runTo(101);
    EXPECT_TRUE(spritesNamed("bar.png").empty());
    EXPECT_EQ(text(u8s(u8"加速")), nullptr);
    EXPECT_EQ(textsAt(50).size(), 5u);  // the five rows, nothing else at x 50
    for (const E3DDrawnText& t : textsAt(50)) EXPECT_EQ(t.colour.a, 255);
}

// The cursor row is marked as in the shop's lists, in both selections, and the mark follows the
// cursor.
TEST_F(CarSelection, CursorRowIsMarked) {
    for (int scene : {SCENE_BODY_SELECTION, SCENE_FREE_RUN_CARS}) {
        SCOPED_TRACE(scene);
        enterScene(scene);
        runTo(101);
        for (int cursor = 0; cursor < 3; ++cursor) {
            if (cursor > 0) {
                tap(VK_DOWN);
                runTo(game.sceneFrames + 1);  // the frame of the key drew the list before it moved
            }
            ASSERT_EQ(game.menuSubCursor, cursor);
            using garagetest::operator==;  // hidden here by the equipment comparison
            // The prefix keeps out the preset's description, which shares x 50 with the rows.
            std::vector<E3DDrawnText> rows;  // the body rows "ZK<n>ごう", top to bottom
            for (const E3DDrawnText& t : textsAt(50))
                if (t.text.rfind("ZK", 0) == 0) rows.push_back(t);
            ASSERT_EQ(rows.size(), 5u);
            for (int r = 0; r < 5; ++r)
                EXPECT_TRUE(rows[r].colour == (r == cursor ? MARKED_ROW : WHITE_TEXT)) << "row " << r << ": " << rows[r].text;
        }
    }
}

// Up and Down count after frame 20; Enter and Backspace after frame 101 (presets) or 30 (bodies).
TEST_F(CarSelection, KeyThresholds) {
    const struct {
        // answerAfter is the last frame on which the answer keys are ignored: with 30, a key on
        // frame 30 does nothing and one on frame 31 acts.
        int scene, answerAfter;
    } cases[] = {{SCENE_FREE_RUN_CARS, 101}, {SCENE_BODY_SELECTION, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        enterScene(c.scene);
        // A pass runs two frames, one per key, so the loop ends at exactly 20 and the Down after
        // it falls on frame 21.
        while (game.sceneFrames < 20) {
            tap(VK_DOWN);
            tap(VK_RETURN);
        }
        EXPECT_EQ(game.menuSubCursor, 0);
        EXPECT_EQ(game.menuConfirm, 0);
        EXPECT_EQ(tap(VK_DOWN), se(SE_CURSOR));
        EXPECT_EQ(game.menuSubCursor, 1);
        while (game.sceneFrames < c.answerAfter) EXPECT_EQ(tap(game.sceneFrames % 2 ? VK_RETURN : VK_BACK), 0);
        EXPECT_EQ(game.menuConfirm, 0);
        EXPECT_EQ(tap(VK_BACK), se(SE_BACK));  // past the threshold
        EXPECT_EQ(game.menuConfirm, 3);
        tap(VK_RETURN);
        EXPECT_EQ(game.sceneCode, SCENE_TITLE);
    }
}

TEST_F(CarSelection, EnterWaitsWhileAPadButtonIsBeingAssigned) {
    enterScene(SCENE_BODY_SELECTION);
    // The count is already past the threshold of 30, so only the pad assignment can hold Enter
    // back.
    runTo(31);
    game.progress.padAssignWaiting = 1;
    tap(VK_RETURN);
    EXPECT_EQ(game.menuConfirm, 0);
    game.progress.padAssignWaiting = 0;
    tap(VK_RETURN);
    EXPECT_EQ(game.menuConfirm, 1);
}

TEST_F(CarSelection, CarStandsUntilFrame100ThenTurnsWithoutAJump) {
    enterScene(SCENE_FREE_RUN_CARS);
    // The turn adds 0.6 degrees a frame from frame 100: frame 101 gives -29.4 + 0.6 = -28.8, and
    // frame 150 gives -29.4 + 50 * 0.6 = 0.6.
    const struct {
        int frame;
        float heading;
    } cases[] = {{2, -29.4f}, {99, -29.4f}, {100, -29.4f}, {101, -28.8f}, {150, 0.6f}};
    for (const auto& c : cases) {
        runTo(c.frame);
        EXPECT_NEAR(carHeading(), c.heading, 1e-3) << c.frame;
    }
}

TEST_F(CarSelection, FadeFromBlackAndTheFrozenQuestion) {
    enterScene(SCENE_BODY_SELECTION);
    // The values follow 255 minus 5/3 per frame, rounded down: frame 60 gives 155 and frame 149
    // gives 6. Frame 150 would still give 5, but the fade ends there at 0.
    const struct {
        int frame, alpha;
    } cases[] = {{1, 253}, {60, 155}, {149, 6}, {150, 0}};
    for (const auto& c : cases) {
        runTo(c.frame);
        const std::vector<E3DDrawnSprite> black = spritesNamed("black.png");
        // The black sprite is still drawn at alpha 0, so exactly one is expected on frame 150 too.
        ASSERT_EQ(black.size(), 1u);
        EXPECT_EQ(black[0].colour.a, c.alpha) << c.frame;
        EXPECT_EQ(spritesNamed("edge.png")[0].colour.a, 255);
    }
    EXPECT_EQ(spritesNamed("title_menu1.png").size(), 1u);
    tap(VK_RETURN);
    // Taken after the frame that opened the question, so that the ten frames below must leave it
    // unchanged.
    const float heading = carHeading();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(game.sceneFrames, 151);  // the question holds the count
    EXPECT_NEAR(carHeading(), heading, 1e-4);
    const E3DDrawnText* ask = question(u8"このボディでOK? Enter / Back");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->x, 200);
    EXPECT_EQ(ask->y, 480);
    // The width counts a full-width character as two columns: 6 * 2 + 16 = 28 columns of 8.5
    // pixels, or 238.
    expectBackedQuestion(ask, 28 * 8.5f);
}

TEST_F(CarSelection, BackspaceTwiceReturnsToChoosing) {
    enterScene(SCENE_FREE_RUN_CARS);
    runTo(102);
    EXPECT_EQ(tap(VK_BACK), se(SE_BACK));
    EXPECT_EQ(game.menuConfirm, 3);
    // The key's own frame was drawn without the question, so one more is needed before looking for
    // it.
    frame();
    const E3DDrawnText* ask = question(u8"タイトル画面にもどる？ Enter / Back");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->x, 200);
    EXPECT_EQ(ask->y, 500);
    tap(VK_DOWN);  // the preset cursor is still during a question
    EXPECT_EQ(game.menuSubCursor, 0);
    // Refusing to leave makes no sound, whereas refusing the body does.
    EXPECT_EQ(tap(VK_BACK), 0);
    EXPECT_EQ(game.menuConfirm, 0);
    EXPECT_EQ(game.sceneCode, SCENE_FREE_RUN_CARS);
    // The body question is answered the same way, with the back sound.
    tap(VK_RETURN);
    frame();
    // The preset selection places this question at x 210, the body selection at 200.
    EXPECT_EQ(question(u8"このボディでOK? Enter / Back")->x, 210);
    EXPECT_EQ(tap(VK_BACK), se(SE_BACK));
    EXPECT_EQ(game.menuConfirm, 0);
}

TEST_F(CarSelection, BackspaceThenEnterReturnsToTheTitle) {
    for (int scene : {SCENE_FREE_RUN_CARS, SCENE_BODY_SELECTION}) {
        SCOPED_TRACE(scene);
        enterScene(scene);
        runTo(102);
        // Leaving row 0 first gives the later checks their meaning: the cursor must be reset, and
        // body 8, which is row 1 in both lists, must not have been taken.
        tap(VK_DOWN);
        tap(VK_BACK);
        // Enter accepts the return to the title, yet plays the back sound rather than the decide
        // sound.
        EXPECT_EQ(tap(VK_RETURN), se(SE_BACK));
        EXPECT_EQ(game.sceneCode, SCENE_TITLE);
        EXPECT_EQ(game.sceneFrames, 0);
        EXPECT_EQ(game.menuSubCursor, 0);
        EXPECT_EQ(game.menuConfirm, 0);
        EXPECT_EQ(live(), liveAtStart);
        EXPECT_EQ(game.progress.ownedCars[8], 0);
    }
}

TEST_F(CarSelection, BodyCursorMovesDuringTheQuestionAndEnterTakesTheNewChoice) {
    enterScene(SCENE_BODY_SELECTION);
    runTo(101);
    // The question opens on row 0, body 1; two steps down reach row 2, body 9, whose red is 200.
    tap(VK_RETURN);
    EXPECT_EQ(game.menuConfirm, 1);
    tap(VK_DOWN);
    tap(VK_DOWN);
    EXPECT_EQ(displayCar().bodyId, 9);
    EXPECT_EQ(displayCar().paintColour[0], 200);
    EXPECT_EQ(game.menuConfirm, 1);
    tap(VK_RETURN);
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    // Body 9 rather than 1 shows that the choice is read when the question is answered, not when
    // it is opened.
    EXPECT_EQ(game.progress.currentCar, 9);
}

// Each first body: owned, painted in its colour, current; body 0 white again.
TEST_F(CarSelection, ChosenBodyIsOwnedAndPainted) {
    // A row holds the body followed by its red, green and blue, in list order from the top.
    const int bodies[5][4] = {{1, 255, 255, 255}, {8, 122, 120, 120}, {9, 200, 200, 0}, {22, 150, 180, 180}, {38, 0, 30, 20}};
    for (int choice = 0; choice < 5; ++choice) {
        SCOPED_TRACE(choice);
        resetProgress();
        // Copied after the reset and before the scene, as the reference for the parts and gold
        // that the choice must not touch.
        const PlayerProgress before = game.progress;
        enterScene(SCENE_BODY_SELECTION);
        runTo(31);
        taps(VK_DOWN, choice);
        tap(VK_RETURN);
        EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
        const PlayerProgress& p = game.progress;
        const int b = bodies[choice][0];
        EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
        EXPECT_EQ(game.menuSubCursor, 0);
        EXPECT_EQ(p.currentCar, b);
        EXPECT_EQ(p.ownedCars[b], 1);
        EXPECT_EQ(p.paintRed[b], bodies[choice][1]);
        EXPECT_EQ(p.paintGreen[b], bodies[choice][2]);
        EXPECT_EQ(p.paintBlue[b], bodies[choice][3]);
        EXPECT_EQ(p.paintRed[0], 255);
        EXPECT_EQ(p.paintGreen[0], 255);
        EXPECT_EQ(p.paintBlue[0], 255);
        // The parts stay those of the new game.
        EXPECT_EQ(p.equippedEngine, before.equippedEngine);
        EXPECT_EQ(p.equippedTire, before.equippedTire);
        EXPECT_EQ(p.gold, before.gold);
        EXPECT_EQ(live(), liveAtStart);
    }
}

TEST_F(CarSelection, PresetSelectionPlaysTheMenuMusic) {
    int playing = 0;
    // The silent scene goes first: in the reverse order, music started by the preset selection
    // could still be playing at this check.
    enterScene(SCENE_BODY_SELECTION);
    frame();
    E3DIsSoundPlaying(game.assets.bgm, &playing);
    EXPECT_EQ(playing, 0);
    enterScene(SCENE_FREE_RUN_CARS);
    frame();
    E3DIsSoundPlaying(game.assets.bgm, &playing);
    EXPECT_EQ(playing, 1);
}

}  // namespace
