// Race definition files and the extra race list: the file format with its bounds (short, long,
// odd lines), the list showing one definition at a time, the rank rule and the file messages.
#include <filesystem>

#include "app/app.h"
#include "data/codes.h"
#include "engine/platform.h"
#include "race_org/race_definition.h"
#include "racemenus_fixture.h"

using namespace racemenutest;

namespace {

class ExtraRaces : public RaceMenus {
protected:
    void SetUp() override {
        RaceMenus::SetUp();
        game.extraRaceCount = 3;
        for (int i = 0; i < 3; ++i) {
            Definition d;
            d.name = "レース" + std::to_string(i);
            d.course = 2 + i;
            writeDefinition(i, definitionText(d));
        }
    }
    // Reads the text as definition file 7 and returns 1 on success.
    int readText(const std::string& text) {
        writeDefinition(7, text);
        return readRaceDefinition(7);
    }
    // The definition's lines with line n (1-based) replaced.
    static std::string withLine(int n, const std::string& value) {
        std::string s = definitionText(Definition{});
        size_t at = 0;
        for (int i = 1; i < n; ++i) at = s.find('\n', at) + 1;
        return s.replace(at, s.find('\n', at) - at, value);
    }
};

TEST_F(ExtraRaces, HeadLinesAreStoredWithTheirOffsets) {
    struct Case {
        int line;
        std::string value;
        int ExtraRace::*field;
        int expected;
    };
    const Case cases[] = {
        {3, "2", &ExtraRace::extraLaps, 3},        // 3 laps from line 3 = 2
        {3, "20", &ExtraRace::extraLaps, 21},      // shown as 21; the set-up races 15
        {4, "2", &ExtraRace::extraWeather, 2},     {5, "4", &ExtraRace::extraRankRule, 4},
        {6, "10", &ExtraRace::extraEntrants, 12},  // twelve cars from line 6 = 10
        {7, "14", &ExtraRace::extraCourse, 14},    {8, "11", &ExtraRace::extraBgm, 11},
        {6, "  7 cars", &ExtraRace::extraEntrants, 9},    // leading blanks, trailing words
        {7, "no digits", &ExtraRace::extraCourse, 0},     {7, "-3", &ExtraRace::extraCourse, -3},
        {7, "+5", &ExtraRace::extraCourse, 5},            {7, "", &ExtraRace::extraCourse, 0},
        {3, "99999999999", &ExtraRace::extraLaps, 1000000001},  // held, never overflowing
        {6, "-99999999999", &ExtraRace::extraEntrants, -999999998},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + " = " + c.value);
        ASSERT_EQ(readText(withLine(c.line, c.value)), 1);
        EXPECT_EQ(extraRace.*c.field, c.expected);
        EXPECT_STREQ(extraRace.extraName, "テストレース");
    }
}

// Twelve rows of eighteen lines, car 0 first, fields in the file's order.
TEST_F(ExtraRaces, CarRowsFillEveryFieldInOrder) {
    Definition d;
    for (int c = 0; c < EXTRA_CARS; ++c)
        for (int f = 0; f < 18; ++f) d.rows[c][f] = c * 100 + f + 1;
    d.rows[4][17] = 3;  // paint kind 3: special paint, stored as read
    ASSERT_EQ(readText(definitionText(d)), 1);
    for (int c = 0; c < EXTRA_CARS; ++c) {
        const ExtraRaceCar& r = extraRace.extraCars[c];
        const int got[18] = {r.bodyId,  r.tireId,    r.engineId, r.transmissionId, r.steeringId, r.brakeId,
                             r.tankId,  r.turboId,   r.optionId, r.wheelId,        r.assistKind, r.aiType,
                             r.aiMistake, r.aiPace, r.paintRed, r.paintGreen,     r.paintBlue,  r.paintKind};
        for (int f = 0; f < 18; ++f) EXPECT_EQ(got[f], d.rows[c][f]) << "car " << c << " field " << f;
    }
}

TEST_F(ExtraRaces, ShortLongAndOddFilesReadWithinBounds) {
    // A file of five lines: the rest reads as empty lines would.
    ASSERT_EQ(readText("短い\n説明\n4\n1\n2\n"), 1);
    EXPECT_STREQ(extraRace.extraName, "短い");
    EXPECT_EQ(extraRace.extraLaps, 5);
    EXPECT_EQ(extraRace.extraRankRule, 2);
    EXPECT_EQ(extraRace.extraEntrants, 2);
    EXPECT_EQ(extraRace.extraCourse, 0);
    EXPECT_EQ(extraRace.extraCars[11].paintKind, 0);

    // An empty file.
    ASSERT_EQ(readText(""), 1);
    EXPECT_STREQ(extraRace.extraName, "");
    EXPECT_EQ(extraRace.extraLaps, 1);
    EXPECT_EQ(extraRace.extraEntrants, 2);

    // A last line without its newline still counts; CR LF line ends are taken.
    ASSERT_EQ(readText("名前\r\n説明\r\n2\r\n0\r\n0\r\n3\r\n5\r\n6"), 1);
    EXPECT_STREQ(extraRace.extraName, "名前");
    EXPECT_STREQ(extraRace.extraText, "説明");
    EXPECT_EQ(extraRace.extraLaps, 3);
    EXPECT_EQ(extraRace.extraEntrants, 5);
    EXPECT_EQ(extraRace.extraBgm, 6);

    // Over-long lines keep their first 109 characters, the name and text their byte bounds, and
    // nothing spills into the lines that follow.
    std::string text = std::string(300, 'N') + "\n" + std::string(500, 'T') + "\n" + "4\n";
    ASSERT_EQ(readText(text), 1);
    EXPECT_EQ(std::string(extraRace.extraName), std::string(99, 'N'));
    EXPECT_EQ(std::string(extraRace.extraText), std::string(109, 'T'));
    EXPECT_EQ(extraRace.extraLaps, 5);

    // A name of double-byte characters is cut on a whole character.
    std::string wide;
    for (int i = 0; i < 54; ++i) wide += "あ";  // 108 bytes
    ASSERT_EQ(readText(wide + "\n"), 1);
    EXPECT_EQ(std::strlen(extraRace.extraName), 98u);
    EXPECT_EQ(std::string(extraRace.extraName), wide.substr(0, 98));

    // Lines after the last car row are not used.
    Definition d;
    d.rows[11][17] = 1;
    ASSERT_EQ(readText(definitionText(d) + "77\n88\nいらない\n"), 1);
    EXPECT_EQ(extraRace.extraCars[11].paintKind, 1);
    EXPECT_EQ(extraRace.extraCars[11].paintBlue, 0);
}

// The reader gives the same definition whatever pieces the bytes arrive in.
TEST_F(ExtraRaces, ReaderIgnoresHowTheBytesArePieced) {
    Definition d;
    d.name = std::string(150, 'x');
    for (int c = 0; c < EXTRA_CARS; ++c) d.rows[c][c] = 40 + c;
    const std::string text = definitionText(d) + "\r\n";
    ExtraRace whole, pieces;
    RaceDefinitionReader r;
    beginRaceDefinition(&r, &whole);
    feedRaceDefinition(&r, text.data(), text.size());
    EXPECT_EQ(endRaceDefinition(&r), RACE_DEFINITION_LINES);
    beginRaceDefinition(&r, &pieces);
    for (char ch : text) feedRaceDefinition(&r, &ch, 1);
    endRaceDefinition(&r);
    EXPECT_EQ(std::memcmp(&whole, &pieces, sizeof whole), 0);
}

TEST_F(ExtraRaces, ListShowsOneDefinitionAtATime) {
    enter(SCENE_EXTRA_RACES, 0);
    game.menuStamp = -1;
    frame();
    const E3DDrawnText* name = text(u8s(u8"レース0"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->font, game.fonts.fontMenu);
    EXPECT_FLOAT_EQ(name->x, 30);
    EXPECT_FLOAT_EQ(name->y, 100);
    EXPECT_EQ(game.courseNumber, 2);
    EXPECT_NE(lastSpriteNamed("c2l.png"), nullptr);
    EXPECT_NE(lastSpriteNamed("menu_title_ex.png"), nullptr);

    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(tap(VK_RIGHT), se(SE_CURSOR_ALT));
        EXPECT_EQ(game.menuCursor, i);
        EXPECT_EQ(game.menuStamp, i);
        EXPECT_NE(text(u8s(u8"レース") + std::to_string(i)), nullptr);
        EXPECT_EQ(text(u8s(u8"レース") + std::to_string(i - 1)), nullptr);
        EXPECT_EQ(game.courseNumber, 2 + i);
    }
    EXPECT_EQ(tap(VK_RIGHT), 0);
    EXPECT_EQ(game.menuCursor, 2);

    // The file is read again only when the cursor comes back to it.
    Definition changed;
    changed.name = "かわった";
    writeDefinition(2, definitionText(changed));
    frame();
    EXPECT_NE(text(u8s(u8"レース2")), nullptr);
    tap(VK_LEFT);
    tap(VK_RIGHT);
    EXPECT_NE(text(u8s(u8"かわった")), nullptr);
    tap(VK_LEFT);
    tap(VK_LEFT);
    EXPECT_EQ(tap(VK_LEFT), 0);
    EXPECT_EQ(game.menuCursor, 0);
}

TEST_F(ExtraRaces, ListShowsTheRaceFigures) {
    Definition d;
    d.laps = 20;
    d.entrants = 10;
    d.text = "長い説明文" + std::string(90, 'z');
    writeDefinition(0, definitionText(d));
    enter(SCENE_EXTRA_RACES, 0);
    game.menuStamp = -1;
    frame();
    struct Shown {
        const char8_t* text;
        float x, y;
    };
    // The counts the race is run with: 21 laps asked, the lap table holds 15.
    const Shown shown[] = {{u8"出走台数：12台", 30, 180}, {u8"周回数：15", 30, 200}, {u8"規定ランク：制限なし", 30, 150},
                           {u8"1st", 640, 385},           {u8"600", 690, 385},      {u8"350", 690, 405},
                           {u8"200", 690, 425}};
    for (const Shown& s : shown) {
        const E3DDrawnText* t = text(u8s(s.text));
        ASSERT_NE(t, nullptr) << u8s(s.text);
        EXPECT_FLOAT_EQ(t->x, s.x) << u8s(s.text);
        EXPECT_FLOAT_EQ(t->y, s.y) << u8s(s.text);
    }
    // The description, longer than a line of the screen, in pieces that join up to it.
    const E3DDrawnText* first = textStartingWith(u8s(u8"長い説明文"));
    ASSERT_NE(first, nullptr);
    std::string joined;
    for (const E3DDrawnText& t : E3DLastFrame().texts)
        if (t.y >= first->y && t.x == first->x) joined += t.text;
    EXPECT_EQ(joined, u8s(u8"長い説明文") + std::string(90, 'z'));
}

// A race whose set-up fails brings the list back on that race, not on the next one.
TEST_F(ExtraRaces, AFailedSetUpComesBackOnTheSameRace) {
    Definition d;
    d.entrants = -5;  // fewer than two cars asked: the list shows the two the race would have
    d.course = 4;
    writeDefinition(2, definitionText(d));
    enter(SCENE_EXTRA_RACES, 2);
    game.menuStamp = -1;
    frame();
    ASSERT_NE(text(u8s(u8"出走台数：2台")), nullptr);
    std::filesystem::remove_all(media + "model/course/4");  // the course cannot be loaded
    game.raceMode = MODE_EXTRA_RACE;
    game.sceneCode = SCENE_RACE_SET_UP;
    const int before = platformMessageCount();
    dispatchScene();
    EXPECT_EQ(platformMessageCount(), before + 1);
    EXPECT_EQ(game.sceneCode, SCENE_EXTRA_RACES);
    EXPECT_EQ(game.menuCursor, 2);
    frame();
    EXPECT_NE(text(u8s(u8"RACE 3 / 3")), nullptr);
}

TEST_F(ExtraRaces, RankRuleAdmitsExactlyItsRank) {
    struct Case {
        int rule, rank;
        bool admitted;
        const char8_t* label;
    };
    const Case cases[] = {
        {0, 0, true, u8"規定ランク：制限なし"}, {0, 4, true, u8"規定ランク：制限なし"},
        {1, 0, true, u8"規定ランク：C"},         {1, 1, false, u8"規定ランク：C"},
        {2, 0, false, u8"規定ランク：B"},        {2, 1, true, u8"規定ランク：B"},
        {2, 2, false, u8"規定ランク：B"},        {3, 2, true, u8"規定ランク：A"},
        {4, 3, true, u8"規定ランク：S"},         {4, 4, false, u8"規定ランク：S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rule " << c.rule << " rank " << c.rank);
        Definition d;
        d.rankRule = c.rule;
        writeDefinition(0, definitionText(d));
        game.carRank = c.rank;
        game.raceMode = MODE_CLASS_C;
        enter(SCENE_EXTRA_RACES, 0);
        game.menuStamp = -1;
        frame();
        EXPECT_NE(text(u8s(c.label)), nullptr);
        const E3DDrawnText* refusal = text(u8s(u8"ランクが違うため参加できません。"));
        if (c.admitted) {
            EXPECT_EQ(refusal, nullptr);
        } else {
            ASSERT_NE(refusal, nullptr);
            EXPECT_FLOAT_EQ(refusal->x, 50);
            EXPECT_FLOAT_EQ(refusal->y, 300);
            EXPECT_EQ(refusal->colour.a, 255);
            EXPECT_EQ(refusal->colour.r, 255);
            EXPECT_EQ(refusal->colour.g, 200);
            EXPECT_EQ(refusal->colour.b, 200);
        }
        EXPECT_EQ(tap(VK_RETURN), c.admitted ? se(SE_DECIDE) : se(SE_REFUSED));
        EXPECT_EQ(game.sceneCode, c.admitted ? SCENE_LOADING : SCENE_EXTRA_RACES);
        EXPECT_EQ(game.raceMode, c.admitted ? 11 : 0);
        if (c.admitted) {
            EXPECT_EQ(game.sceneFrames, 0);
            EXPECT_EQ(game.courseNumber, 9);
        }
    }
}

// A definition the data folder lacks is reported once and cannot be raced; its neighbours can.
TEST_F(ExtraRaces, MissingDefinitionInTheListIsReportedOnce) {
    std::filesystem::remove(media + "race/exrace1.rdf");
    enter(SCENE_EXTRA_RACES, 0);
    game.menuStamp = -1;
    frame();
    const int before = platformMessageCount();
    tap(VK_RIGHT);
    ASSERT_EQ(platformMessageCount(), before + 1);
    EXPECT_EQ(std::string(platformMessageText(before)),
              u8s(u8"追加レースファイルを開けませんでした。\n") + media + "race/exrace1.rdf");
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(platformMessageCount(), before + 1);
    EXPECT_EQ(text(u8s(u8"レース0")), nullptr);  // nothing of the race before stays on show
    EXPECT_EQ(tap(VK_RETURN), se(SE_REFUSED));
    EXPECT_EQ(game.sceneCode, SCENE_EXTRA_RACES);
    tap(VK_RIGHT);
    EXPECT_NE(text(u8s(u8"レース2")), nullptr);
    EXPECT_EQ(tap(VK_RETURN), se(SE_DECIDE));
    EXPECT_EQ(game.sceneCode, SCENE_LOADING);
}

TEST_F(ExtraRaces, CourseOutsideTheFourteenIsNotRaced) {
    for (int course : {0, 15, -2}) {
        Definition d;
        d.course = course;
        writeDefinition(0, definitionText(d));
        enter(SCENE_EXTRA_RACES, 0);
        game.menuStamp = -1;
        frame();
        EXPECT_EQ(tap(VK_RETURN), se(SE_REFUSED)) << course;
        EXPECT_EQ(game.sceneCode, SCENE_EXTRA_RACES);
    }
}

TEST_F(ExtraRaces, BackspaceReturnsToTheClassSelect) {
    enter(SCENE_EXTRA_RACES, 2);
    EXPECT_EQ(tap(VK_BACK), se(SE_BACK));
    EXPECT_EQ(game.sceneCode, SCENE_CLASS_SELECT);
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_EQ(game.sceneFrames, 0);
}

}  // namespace
