// The widget floor: the key helpers' start delay and the one sprite call's named style.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/text_helpers.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "support/test_support.h"
#include "ui/ui.h"

namespace {

// Enter pressed on this frame (down, press counter 1), held on a later one (counter 5), or up.
void setKey(int state, int count) {
    game.keyState[VK_RETURN] = state;
    game.keyCount[VK_RETURN] = count;
}

TEST(UiKeys, DelayCountsSceneFramesAndAtOnceIgnoresThem) {
    struct Case {
        const char* what;
        int state, count, sceneFrames, delay;
        bool pressed, held;
    };
    const Case cases[] = {
        {"pressed at once", 1, 1, 0, ui::AT_ONCE, true, true},
        {"at once whatever the counter holds", 1, 1, -7, ui::AT_ONCE, true, true},
        {"held: not pressed again", 1, 5, 40, ui::AT_ONCE, false, true},
        {"up", 0, 0, 40, ui::AT_ONCE, false, false},
        {"frame 20 of a 20-frame wait", 1, 1, 20, ui::MENU_KEY_DELAY, false, false},
        {"frame 21 of a 20-frame wait", 1, 1, 21, ui::MENU_KEY_DELAY, true, true},
        {"frame 30 of a 30-frame wait", 1, 1, 30, 30, false, false},
        {"held through the wait counts once it is over", 1, 9, 31, 30, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setKey(c.state, c.count);
        game.sceneFrames = c.sceneFrames;
        EXPECT_EQ(ui::keyPressed(VK_RETURN, c.delay), c.pressed);
        EXPECT_EQ(ui::keyHeld(VK_RETURN, c.delay), c.held);
    }
    setKey(1, 4);
    EXPECT_EQ(ui::keyHeldFrames(VK_RETURN), 4);
    setKey(0, 4);
    EXPECT_EQ(ui::keyHeldFrames(VK_RETURN), 0);
}

class UiSprites : public ::testing::Test {
protected:
    void SetUp() override {
        game.swapChain = startHeadlessEngine();
        ASSERT_NE(game.swapChain, 0);
        const std::string png = freshTempDir("ui_widgets") + "/dot.png";
        ASSERT_TRUE(writeSolidPng(png, 4, 4, 255, 255, 255, 255));
        ASSERT_EQ(E3DCreateSprite(png.c_str(), 0, nullptr, &sprite), 0);
    }
    void TearDown() override { stopEngine(); }
    // Draws one sprite in a frame of its own and returns what was recorded.
    E3DDrawnSprite drawOne(const ui::SpriteStyle& style) {
        EXPECT_EQ(E3DBeginScene(game.swapChain, 0, -1), 0);
        EXPECT_EQ(E3DBeginSprite(), 0);
        EXPECT_EQ(ui::drawSprite(sprite, 12, 34, style), 0);
        EXPECT_EQ(E3DEndSprite(), 0);
        EXPECT_EQ(E3DEndScene(), 0);
        EXPECT_EQ(E3DPresent(game.swapChain), 0);
        const E3DFrameRecord& f = E3DLastFrame();
        EXPECT_EQ(f.sprites.size(), 1u);
        return f.sprites.empty() ? E3DDrawnSprite{} : f.sprites[0];
    }
    int sprite = 0;
};

// Each field lands where its name says, a sprite turned by one draw is drawn straight by the next,
// and the alpha is held to a byte.
TEST_F(UiSprites, StyleFieldsByName) {
    struct Case {
        const char* what;
        ui::SpriteStyle style;
        float scaleX, scaleY;
        int alpha;
        float centre, degrees;
    };
    const Case cases[] = {
        {"plain", {}, 1.0f, 1.0f, 255, 0.0f, 0.0f},
        {"scales apart", {.scaleX = 0.5f, .scaleY = 2.0f}, 0.5f, 2.0f, 255, 0.0f, 0.0f},
        {"turned", {.alpha = 140, .centre = 281.6f, .degrees = 33.0f}, 1.0f, 1.0f, 140, 281.6f, 33.0f},
        {"straight again after a turned one", {.scaleY = 0.8f}, 1.0f, 0.8f, 255, 0.0f, 0.0f},
        {"alpha above a byte", {.alpha = 300}, 1.0f, 1.0f, 255, 0.0f, 0.0f},
        {"alpha below zero", {.alpha = -45}, 1.0f, 1.0f, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const E3DDrawnSprite d = drawOne(c.style);
        EXPECT_FLOAT_EQ(d.x, 12.0f);
        EXPECT_FLOAT_EQ(d.y, 34.0f);
        EXPECT_FLOAT_EQ(d.scaleX, c.scaleX);
        EXPECT_FLOAT_EQ(d.scaleY, c.scaleY);
        EXPECT_EQ(d.colour.a, c.alpha);
        EXPECT_EQ(d.colour.r, 255);
        EXPECT_FLOAT_EQ(d.rotCenter.x, c.centre);
        EXPECT_FLOAT_EQ(d.rotCenter.y, c.centre);
        EXPECT_FLOAT_EQ(d.rotDegrees, c.degrees);
    }
}

TEST_F(UiSprites, AMissingPictureFailsAndDrawsNothing) {
    EXPECT_EQ(E3DBeginScene(game.swapChain, 0, -1), 0);
    EXPECT_EQ(E3DBeginSprite(), 0);
    EXPECT_EQ(ui::drawSprite(0, 0, 0), 1);
    EXPECT_EQ(E3DEndSprite(), 0);
    EXPECT_EQ(E3DEndScene(), 0);
    EXPECT_EQ(E3DPresent(game.swapChain), 0);
    EXPECT_TRUE(E3DLastFrame().sprites.empty());
}

// Wrapping by the fixed-pitch face's widths (height 20: 10 pixels a single-byte character, 20 a
// double-byte one): lines fit, break between words and never inside a double-byte character or a
// word of kana, letters or digits; a word longer than a line is cut after what fits.
TEST(UiWrap, BreaksBetweenWordsWithinTheWidth) {
    const struct {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"あいうマシン", 100, {"あいう", "マシン"}},              // not "あいうマシ" / "ン"
        {"速いマシンです", 80, {"速い", "マシン", "です"}},
        {"ZK10 Turbo", 60, {"ZK10", "Turbo"}},                   // the space at the break is dropped
        {"あいうえお", 45, {"あい", "うえ", "お"}},               // one word longer than a line
        {"街の灯り、高速コース", 120, {"街の灯り、", "高速コース"}},  // after the comma, the rest fits
        {"短い", 300, {"短い"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char lines[3][ui::WRAP_LINE_BYTES];
        const int n = ui::wrapText(c.text, c.width, 20, lines, 3);
        ASSERT_EQ(n, int(c.lines.size()));
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(std::string(lines[k]), c.lines[size_t(k)]) << k;
            EXPECT_LE(fixedPitchTextWidth(lines[k], 20), c.width) << k;
        }
    }
    // Text beyond the lines asked for is left out; what is kept still ends on whole characters.
    char two[2][ui::WRAP_LINE_BYTES];
    ASSERT_EQ(ui::wrapText("あいうえおかきくけこ", 40, 20, two, 2), 2);
    EXPECT_EQ(std::string(two[1]), "うえ");
}

}  // namespace
