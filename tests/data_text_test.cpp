// The bounded formatters and the pulsing help line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/game_state.h"
#include "data/text_helpers.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "support/test_support.h"
#include "ui/ui.h"

namespace {

// Each case formats one text through "%s" into an oversized buffer and checks three things: the
// returned length, the text kept, and the first byte past the size the formatter may use.
TEST(TextHelpers, FormattersStayInsideTheirBuffers) {
    struct Case {
        const char* what;
        std::string text;
        bool name;         // formatName30 or formatText100
        // At most 29 bytes for a name and 99 for a text, since the terminator takes the last byte
        // of 30 or 100.
        std::string kept;  // what the buffer holds
    };
    const std::string a40(40, 'a');
    // The 29th byte would be the first half of the 15th character, so only 14 whole characters, 28
    // bytes, are kept. With a single-byte "x" in front, 1 + 28 = 29 bytes fit exactly.
    const std::string kana16 = "ああああああああああああああああ";  // 16 double-byte characters, 32 bytes
    const Case cases[] = {
        {"short name", "CVエンジン", true, "CVエンジン"},
        {"29 bytes fit a name", a40.substr(0, 29), true, a40.substr(0, 29)},
        {"a long name is cut at 29 bytes", a40, true, a40.substr(0, 29)},
        {"a cut never splits a double-byte character", kana16, true, kana16.substr(0, 28)},
        {"odd start: the cut falls behind a whole character", "x" + kana16, true, ("x" + kana16).substr(0, 29)},
        {"a text of 99 bytes fits", std::string(99, 'b'), false, std::string(99, 'b')},
        {"a longer text is cut at 99 bytes", std::string(150, 'b'), false, std::string(99, 'b')},
        {"half-width katakana are single bytes", std::string(40, '\xB1'), true, std::string(29, '\xB1')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char buf[128];
        // The filler makes a stray write visible; zeros would hide an extra terminator.
        std::memset(buf, '#', sizeof buf);
        const int n = c.name ? formatName30(buf, "%s", c.text.c_str()) : formatText100(buf, "%s", c.text.c_str());
        // The result is the full length before the cut: the 150-byte text returns 150 although 99
        // bytes are kept.
        EXPECT_EQ(n, int(c.text.size()));
        EXPECT_EQ(std::string(buf), c.kept);
        const size_t bound = c.name ? 30 : 100;
        EXPECT_EQ(buf[bound], '#');  // nothing written past the buffer
    }
    char buf[30];
    formatName30(buf, "%s   %d G", "ZK", 500);
    EXPECT_STREQ(buf, "ZK   500 G");
}

class PulsingText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        // The font needs a running engine, so it is created after the start.
        ASSERT_EQ(E3DCreateFont(20, 0, 800, 0, 0, 0, "MS ゴシック", &game.fonts.fontMenu), 0);
    }
    void TearDown() override { stopEngine(); }
};

// The help line fades with |sin(frame x 3.14 / 180)|: invisible on frame 0, brightest on frame 90
// (the integer part of 254.9999 is 254), invisible again near frame 180.
TEST_F(PulsingText, FadesOverThreeSeconds) {
    struct Case {
        int frame;
        int alpha;
    };
    // Frame 30 gives 255 x 0.4998 = 127.4, cut to 127; frames 270 and -90 have a negative sine,
    // which the absolute value turns into 254.
    const Case cases[] = {{0, 0}, {90, 254}, {30, 127}, {45, 180}, {180, 0}, {270, 254}, {-90, 254}};
    for (const Case& c : cases) {
        // Setting the counter directly picks the point of the fade without running the frames
        // before it.
        game.sceneFrames = c.frame;
        ASSERT_EQ(E3DBeginScene(game.swapChain, 0, -1), 0);
        EXPECT_EQ(ui::drawPulsingText("ヘルプ", 50.9f, 560.6f), 0);
        E3DEndScene();
        ASSERT_EQ(E3DPresent(game.swapChain), 0);
        const E3DFrameRecord& f = E3DLastFrame();
        // Even at alpha 0 the line is still drawn and recorded.
        ASSERT_EQ(f.texts.size(), 1u) << c.frame;
        const E3DDrawnText& t = f.texts[0];
        EXPECT_EQ(t.colour.a, c.alpha) << c.frame;
        EXPECT_EQ(t.colour.r, 255);
        EXPECT_EQ(t.colour.g, 255);
        EXPECT_EQ(t.colour.b, 255);
        EXPECT_EQ(t.font, game.fonts.fontMenu);
        // The fractions of 50.9 and 560.6 are dropped, not rounded.
        EXPECT_EQ(t.x, 50.0f);
        EXPECT_EQ(t.y, 560.0f);
        EXPECT_EQ(t.text, std::string(reinterpret_cast<const char*>(u8"ヘルプ")));
    }
}

}  // namespace
