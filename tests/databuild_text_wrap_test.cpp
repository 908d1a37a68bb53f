// The data builder's line wrapping for the texts it draws into pictures (the course title's
// blurb): lines break between words, as the game's menus break theirs, and stay within the width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster.h"

namespace {

// The lines as plain strings (the test library prints those).
std::string s(std::u8string_view t) { return std::string(reinterpret_cast<const char*>(t.data()), t.size()); }

std::vector<std::string> wrapped(const char8_t* text, float width, int maxLines) {
    std::vector<std::string> out;
    for (std::u8string_view line : wrapLines(text, 13, width, maxLines)) out.push_back(s(line));
    return out;
}

TEST(DatabuildTextWrap, BreaksBetweenWordsAndAfterStops) {
    const struct {
        const char8_t* text;
        float width;
        int maxLines;
        std::vector<const char8_t*> lines;
    } cases[] = {
        // A katakana word is never split, nor its long-vowel mark left to start a line.
        {u8"アクセル全開で駆けぬける夕暮れのオーバル", 216, 3, {u8"アクセル全開で駆けぬける夕暮れの", u8"オーバル"}},
        {u8"砂丘と岩山をめぐる、砂漠のロングコース", 216, 3, {u8"砂丘と岩山をめぐる、", u8"砂漠のロングコース"}},
        // After the stop, as the rest fits the lines left.
        {u8"裏のセクションを加えたフルコース。雨上がりのウェット区間に注意", 216, 3,
         {u8"裏のセクションを加えたフルコース。", u8"雨上がりのウェット区間に注意"}},
        // Spaces at a break are dropped; letters keep their word.
        {u8"CENTRAL CIRCUIT FULL", 60, 3, {u8"CENTRAL", u8"CIRCUIT", u8"FULL"}},
        // What does not fit the lines is left out.
        {u8"CENTRAL CIRCUIT FULL", 60, 2, {u8"CENTRAL", u8"CIRCUIT"}},
        {u8"短い", 216, 3, {u8"短い"}},
        {u8"", 216, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(reinterpret_cast<const char*>(c.text));
        std::vector<std::string> expected;
        for (const char8_t* l : c.lines) expected.push_back(s(l));
        EXPECT_EQ(wrapped(c.text, c.width, c.maxLines), expected);
    }
}

// A word longer than the line is cut after its last character that fits, and nothing is lost.
TEST(DatabuildTextWrap, AWordLongerThanTheLineIsCutWhereItFills) {
    const char8_t* word = u8"ロングロングロングロングロングロングロングコース";
    const std::vector<std::u8string_view> lines = wrapLines(word, 13, 100, 10);
    ASSERT_GT(lines.size(), 1u);
    std::u8string joined;
    for (std::u8string_view l : lines) {
        EXPECT_LE(textWidth(l, 13), 100.0f) << s(l);
        joined += l;
    }
    EXPECT_EQ(s(joined), s(word));
    // Each line but the last is full: its next character (three bytes of katakana) would not fit.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_GT(textWidth(std::u8string(lines[i]) + std::u8string(lines[i + 1].substr(0, 3)), 13), 100.0f) << i;
}

}  // namespace
