// Message box texts broken to the width a small desktop has room for.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/box_text.h"

namespace {

std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(BoxText, LongLinesAreBrokenWhereTheyMayBe) {
    struct Case {
        std::string text;
        int columns;
        std::string wrapped;
    };
    const Case cases[] = {
        {"short", 10, "short"},
        {"two\nlines stay", 20, "two\nlines stay"},
        {"aaaa bbbb cccc", 9, "aaaa bbbb\ncccc"},  // the space becomes the break
        {"/ab/cd/ef", 5, "/ab/\ncd/ef"},          // a path after a separator
        {"abcdefghij", 4, "abcd\nefgh\nij"},      // no place to break: at the width
        {u8s(u8"あいうえお"), 4, u8s(u8"あい\nうえ\nお")},  // wide characters count two
        {u8s(u8"壊れた/x/y"), 5, u8s(u8"壊れ\nた/x/\ny")},
        {"", 5, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(e3d::wrapBoxText(c.text, c.columns), c.wrapped) << c.text << " @" << c.columns;
}

// A start-up message with a long path: no line is wider than asked, and nothing is lost.
TEST(BoxText, AMessageWithALongPathKeepsEveryCharacter) {
    const std::string text = u8s(u8"ゲームのデータを読み込めませんでした。\n") +
                             "/home/player/games/zk-1.04/share/zk/data/model/other/garage/Showroom2.sig\n" +
                             u8s(u8"（ファイルがないか、壊れています）");
    const std::string wrapped = e3d::wrapBoxText(text, 30);
    std::string joined;
    size_t lineStart = 0;
    for (size_t i = 0; i <= wrapped.size(); ++i) {
        if (i < wrapped.size() && wrapped[i] != '\n') continue;
        const std::string line = wrapped.substr(lineStart, i - lineStart);
        int width = 0;
        for (size_t k = 0; k < line.size();) {
            const unsigned char b = static_cast<unsigned char>(line[k]);
            const size_t n = b < 0x80 ? 1 : b >= 0xE0 ? 3 : 2;
            width += n == 3 ? 2 : 1;
            k += n;
        }
        EXPECT_LE(width, 30) << line;
        joined += line;
        lineStart = i + 1;
    }
    std::string flat = text;
    std::erase(flat, '\n');
    EXPECT_EQ(joined, flat);
}

}  // namespace
