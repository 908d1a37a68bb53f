// config.ini: positional lines, bounds, number parsing and the volume scaling.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "data/config.h"
#include "data/game_state.h"
#include "engine/platform.h"
#include "support/test_support.h"

namespace {

// Reads the given file contents as config.ini (from a real file in a fresh folder).
void readConfigText(const std::string& text) {
    // With everything at zero beforehand, a setting whose line is absent from the text shows as 0
    // or as an empty name. It also keeps one case from passing on the values of the last one.
    std::memset(&game, 0, sizeof game);
    const std::string dir = freshTempDir("config");
    ASSERT_EQ(enterGameHome(dir + "/player"), 0);  // no settings of the player's own yet
    ASSERT_TRUE(writeFile(dir + "/config.ini", text));
    // readConfig looks for the default file through programDir, so this must be set after the
    // memset, which clears it, and before the call.
    std::snprintf(game.programDir, sizeof game.programDir, "%s/", dir.c_str());
    ASSERT_EQ(readConfig(), 1);
}

// Puts `end` after each entry, the last one included, so a text without a final line end has to be
// written out by hand. The entries are C strings and stop at a zero byte; the case with a zero
// byte inside a line builds its std::string with an explicit length for that reason.
std::string lines(std::initializer_list<const char*> ls, const char* end = "\n") {
    std::string s;
    for (const char* l : ls) s += std::string(l) + end;
    return s;
}

TEST(Config, NineLinesInOrder) {
    readConfigText(lines({"1", "700", "250", "125", "500", "50", "ぷれいやー", "2", "1"}));
    EXPECT_EQ(game.lightDrawing, 1);
    // This has no line of its own in the file. It follows from the first line: 6 when light
    // drawing is 1, and 12 for the other values tried in EdgeCases, 0 and 2.
    EXPECT_EQ(game.drawPlaceWindow, 6);
    // readConfig stores the volumes as they are written, so 700 is still 700 here;
    // scaleConfigVolumes divides them in a later step.
    EXPECT_DOUBLE_EQ(game.bgmVolume, 700);
    EXPECT_DOUBLE_EQ(game.engineVolume, 250);
    EXPECT_DOUBLE_EQ(game.squealVolume, 125);
    EXPECT_DOUBLE_EQ(game.crashVolume, 500);
    EXPECT_DOUBLE_EQ(game.effectVolume, 50);
    EXPECT_STREQ(game.playerName, "ぷれいやー");
    EXPECT_EQ(game.screenModeArg, 2);
    EXPECT_EQ(game.drawAllCars, 1);
}

TEST(Config, EdgeCases) {
    const std::string name29(29, 'N');
    struct Case {
        const char* what;
        std::string text;
        int light, placeWindow;
        double bgm, engine;
        std::string name;
        int screenMode, drawAll;
    };
    // How the bounded cases come out: 27 zeros and "12345" are cut after 29 bytes, which leaves
    // "12" at the end and so the value 12. "5" with 300 zeros keeps 28 of them, which is 5e28. A
    // double-byte character after 28 letters would need bytes 29 and 30 and is dropped whole,
    // while after 27 letters it ends on byte 29 and stays. In the zero-byte case the literal is
    // split after \0 because "\000" would be read as one octal escape.
    const Case cases[] = {
        {"light drawing 2 keeps 12", lines({"2", "1", "1", "1", "1", "1", "a", "0", "0"}), 2, 12, 1, 1, "a", 0, 0},
        {"light drawing 0 keeps 12", lines({"0"}), 0, 12, 0, 0, "", 0, 0},
        {"Windows line ends read the same", lines({"1", "700", "250", "1", "1", "1", "abc", "3", "1"}, "\r\n"), 1, 6,
         700, 250, "abc", 3, 1},
        {"no line end on the last line", "1\n2\n3\n4\n5\n6\nname\n4\n1", 1, 6, 2, 3, "name", 4, 1},
        {"a short file leaves the rest empty", "1\n350\n", 1, 6, 350, 0, "", 0, 0},
        {"an empty file", "", 0, 12, 0, 0, "", 0, 0},
        {"a tenth line is ignored", lines({"0", "1", "2", "3", "4", "5", "n", "1", "0", "99", "zz"}), 0, 12, 1, 2,
         "n", 1, 0},
        {"a name of 29 bytes is kept whole", lines({"0", "0", "0", "0", "0", "0", name29.c_str(), "0", "0"}), 0, 12,
         0, 0, name29, 0, 0},
        {"bytes after the 29th are not used",
         lines({"0", "0", "0", "0", "0", "0", (name29 + "XYZ").c_str(), "7", "0"}), 0, 12, 0, 0, name29, 7, 0},
        {"a 29-byte number keeps its digits, the rest is cut",
         lines({"0", (std::string(27, '0') + "12345").c_str()}), 0, 12, 12, 0, "", 0, 0},
        {"numbers like atoi and atof", lines({"  1xyz", " 12.5abc", "-3", "+4e1", "x", ".5", "", "\t3 4", "one"}), 1, 6,
         12.5, -3, "", 3, 0},
        {"integers beyond int are held to its range", lines({"0", "0", "0", "0", "0", "0", "", "99999999999", "-99999999999"}),
         0, 12, 0, 0, "", 2147483647, -2147483647 - 1},
        // A line longer than one read is cut at its bound, and the next setting still comes from
        // the next line, not from the cut-off rest.
        {"an over-long line keeps later lines in place",
         lines({"1", (std::string("5") + std::string(300, '0')).c_str(), "250", "0", "0", "0", "me", "2", "1"}), 1, 6,
         5e28, 250, "me", 2, 1},
        {"a zero byte ends a line's text, not the line", std::string("1\n7\0" "00\n250\n", 11) + "0\n0\n0\nq\n4\n1\n",
         1, 6, 7, 250, "q", 4, 1},
        {"a lone carriage return is an empty line", "1\r\n\r\n250\r\n", 1, 6, 0, 250, "", 0, 0},
        // The 29-byte bound never keeps half of a double-byte character.
        {"a double-byte character the bound cuts is left out",
         lines({"0", "0", "0", "0", "0", "0", (std::string(28, 'N') + "あ").c_str(), "0", "0"}), 0, 12, 0, 0,
         std::string(28, 'N'), 0, 0},
        {"a double-byte character ending on byte 29 is kept",
         lines({"0", "0", "0", "0", "0", "0", (std::string(27, 'N') + "あい").c_str(), "0", "0"}), 0, 12, 0, 0,
         std::string(27, 'N') + "あ", 0, 0},
        {"a lone first byte at the end of the line is left out",
         lines({"0", "0", "0", "0", "0", "0", "ab\x82", "0", "0"}), 0, 12, 0, 0, "ab", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        readConfigText(c.text);
        EXPECT_EQ(game.lightDrawing, c.light);
        EXPECT_EQ(game.drawPlaceWindow, c.placeWindow);
        EXPECT_DOUBLE_EQ(game.bgmVolume, c.bgm);
        EXPECT_DOUBLE_EQ(game.engineVolume, c.engine);
        EXPECT_EQ(std::string(game.playerName), c.name);
        EXPECT_EQ(game.screenModeArg, c.screenMode);
        EXPECT_EQ(game.drawAllCars, c.drawAll);
        // The kept name is at most 29 bytes, so index 31 lies beyond the longest name and its
        // terminator and must still hold the zero from the memset.
        EXPECT_EQ(game.playerName[31], '\0');
    }
}

TEST(Config, VolumeScaling) {
    struct Case {
        const char* what;
        std::string text;
        double bgm, engine, squeal, crash, effect;
    };
    // Music is divided by 700 and the other four by 250, so 350 gives 0.5 and 100 gives 0.4. An
    // effect volume equal to 0 is taken as 1 first and ends as 1/250; "-0" compares equal to 0 and
    // is treated the same way. Lines that give infinity or no number count as 0, so they end
    // silent for music and at 1/250 for effects.
    const Case cases[] = {
        {"divisors give full volume", lines({"0", "700", "250", "250", "250", "250"}), 1, 1, 1, 1, 1},
        {"0 effects count as 1, 0 music is silent", lines({"0", "0", "0", "0", "0", "0"}), 0, 1.0 / 250, 1.0 / 250,
         1.0 / 250, 1.0 / 250},
        {"missing lines read as 0", "", 0, 1.0 / 250, 1.0 / 250, 1.0 / 250, 1.0 / 250},
        {"halves", lines({"0", "350", "125", "100", "50", "25"}), 0.5, 0.5, 0.4, 0.2, 0.1},
        {"infinite and not-a-number lines are garbage", lines({"0", "nan", "inf", "-inf", "1e999", "NAN(1)"}), 0,
         1.0 / 250, 1.0 / 250, 1.0 / 250, 1.0 / 250},
        {"only exactly 0 is replaced", lines({"0", "1", "0.001", "-0", "0.5", "garbage"}), 1.0 / 700, 0.001 / 250,
         1.0 / 250, 0.5 / 250, 1.0 / 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        readConfigText(c.text);
        // The scaling works on the same fields that readConfig has just filled, so it has to come
        // after the read.
        scaleConfigVolumes();
        EXPECT_DOUBLE_EQ(game.bgmVolume, c.bgm);
        EXPECT_DOUBLE_EQ(game.engineVolume, c.engine);
        EXPECT_DOUBLE_EQ(game.squealVolume, c.squeal);
        EXPECT_DOUBLE_EQ(game.crashVolume, c.crash);
        EXPECT_DOUBLE_EQ(game.effectVolume, c.effect);
    }
}

TEST(Config, MissingFileIsReported) {
    // The setup is repeated here because readConfigText always writes a file and expects
    // readConfig to return 1.
    std::memset(&game, 0, sizeof game);
    const std::string dir = freshTempDir("config-missing");
    ASSERT_EQ(enterGameHome(dir + "/player"), 0);
    std::snprintf(game.programDir, sizeof game.programDir, "%s/", dir.c_str());
    EXPECT_EQ(readConfig(), -1);
}

// Something other than a file where the player's settings belong is passed over at once (a
// named pipe would otherwise block the start with no window): the program folder's defaults are
// read and the line names the file and what it is.
TEST(Config, ThePlayersSettingsMustBeAFile) {
    // `pipe` chooses between mkfifo and mkdir for the thing put in the file's place, and `said` is
    // the part of the printed line that names it.
    struct Case {
        const char* what;
        bool pipe;
        const char* said;
    };
    const Case cases[] = {
        {"a named pipe", true, "a named pipe, not a file"},
        {"a folder", false, "a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&game, 0, sizeof game);
        const std::string dir = freshTempDir("config-strange");
        ASSERT_EQ(enterGameHome(dir + "/player"), 0);
        // The defaults hold values other than zero, so the two checks at the end can tell that
        // this file was really read after the player's own was passed over.
        ASSERT_TRUE(writeFile(dir + "/config.ini", lines({"1", "700"})));
        std::snprintf(game.programDir, sizeof game.programDir, "%s/", dir.c_str());
        const std::string own = dir + "/player/config/zk/config.ini";
        // The folders come first because neither mkfifo nor mkdir creates the parents of its path.
        ASSERT_EQ(platformMakeFolders((dir + "/player/config/zk").c_str()), 0);
        ASSERT_EQ(c.pipe ? mkfifo(own.c_str(), 0600) : mkdir(own.c_str(), 0700), 0);
        // The notice goes to standard output, so the capture has to start before the call. It is
        // ended right after it, which lets the checks use the text and print it when they fail.
        testing::internal::CaptureStdout();
        EXPECT_EQ(readConfig(), 1);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find(own), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(game.lightDrawing, 1);
        EXPECT_EQ(game.bgmVolume, 700);
    }
}

}  // namespace
