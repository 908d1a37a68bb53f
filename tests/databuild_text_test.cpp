// The built text files: the counts and the extra race definitions read as the game reads them,
// with every value in range; the default config.ini; and the builder's output is reproducible.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
// Checks what the data builder wrote under ZK_BUILD_DIR. A text file is read whole and cut into
// lines, and its numbers are taken by line position, so one missing line shifts every value after
// it. The count in racenum.ini decides how many exrace files the first two tests look for. The
// last test leaves that data alone: it runs the builder twice and compares the two folders file by
// file.
const std::string BUILD = ZK_BUILD_DIR;
const std::string DATA = BUILD + "/data/";

// Splits at '\n' and drops one '\r' before it, so both line ending styles give the same result.
// Blank lines are kept, since callers find values by line number: "a\r\n\r\nb" gives "a", "", "b".
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r') cur.pop_back();
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Keeps a last line that has no newline; text that ends in one gets no extra empty line, which
    // the exact count of nine for config.ini relies on.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Valid CP932: single bytes, or a lead byte 0x81..0x9F / 0xE0..0xFC followed by a trail byte.
bool isCp932(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) continue;
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            if (i + 1 >= s.size()) return false;
            // The ++i takes the trail byte together with its lead, so it is not judged again as a
            // character of its own: in 0x83 0x5C the 0x5C belongs to the pair.
            const unsigned char t = static_cast<unsigned char>(s[++i]);
            if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
            continue;
        }
        return false;
    }
    return true;
}

TEST(DataText, CountsNameTheShippedCarsAndRaces) {
    const std::vector<std::string> car = lines(readFile(DATA + "model/car/carnum.ini"));
    ASSERT_FALSE(car.empty());
    // 41 cars are bodies 0 to 40, the same range the race definitions' body field is held to
    // below.
    EXPECT_EQ(std::atoi(car[0].c_str()), 41);
    const std::vector<std::string> race = lines(readFile(DATA + "race/racenum.ini"));
    ASSERT_FALSE(race.empty());
    const int races = std::atoi(race[0].c_str());
    // atoi gives 0 for a line without a number, which fails here instead of just leaving the loop
    // with nothing to check.
    EXPECT_GE(races, 4);
    for (int i = 0; i < races; ++i) EXPECT_TRUE(fs::exists(DATA + "race/exrace" + std::to_string(i) + ".rdf")) << i;
}

TEST(DataText, RaceDefinitionsHoldValuesTheGameAccepts) {
    const int races = std::atoi(lines(readFile(DATA + "race/racenum.ini"))[0].c_str());
    std::set<int> courses, weathers, rules, fields;
    for (int i = 0; i < races; ++i) {
        const std::string path = DATA + "race/exrace" + std::to_string(i) + ".rdf";
        const std::string text = readFile(path);
        ASSERT_TRUE(isCp932(text)) << path;
        const std::vector<std::string> l = lines(text);
        // 8 header lines and 12 cars of 18 values make 8 + 216 = 224. This must stop the test,
        // because num() indexes the lines without a bounds check.
        ASSERT_GE(l.size(), 224u) << path;
        for (const std::string& s : l) EXPECT_LE(s.size(), 109u) << path << ": " << s;
        EXPECT_FALSE(l[0].empty());
        EXPECT_LE(l[0].size(), 99u);
        EXPECT_LE(l[1].size(), 199u);
        // Takes line numbers counted from 1, so num(3) reads l[2].
        auto num = [&](size_t line) { return std::atoi(l[line - 1].c_str()); };
        // Laps are stored less 1 and entrants less 2: a stored 2 means 3 laps, a stored 10 means
        // 12 entrants.
        const int laps = num(3) + 1, weather = num(4), rule = num(5), entrants = num(6) + 2;
        const int course = num(7), music = num(8);
        EXPECT_TRUE(laps >= 1 && laps <= 15) << path;
        EXPECT_TRUE(weather >= 0 && weather <= 2) << path;
        EXPECT_TRUE(rule >= 0 && rule <= 4) << path;
        EXPECT_TRUE(entrants >= 2 && entrants <= 12) << path;
        EXPECT_TRUE(course >= 1 && course <= 14) << path;
        EXPECT_TRUE(fs::exists(DATA + "bgm/" + std::to_string(music) + ".ogg")) << path << ": music " << music;
        courses.insert(course);
        weathers.insert(weather);
        rules.insert(rule);
        fields.insert(entrants);
        // Car rows: body, tire, engine, transmission, steering, brakes, tank, turbo, option, wheel,
        // assist, aiType, aiMistake, aiPace, red, green, blue, paint kind.
        const int limits[18][2] = {{0, 40}, {0, 14}, {0, 14}, {0, 10}, {0, 4}, {0, 4},   {0, 3},   {0, 3},   {0, 2},
                                   {0, 2},  {0, 2},  {0, 9},  {0, 2},  {0, 1}, {0, 255}, {0, 255}, {0, 255}, {0, 10}};
        // All twelve car rows are checked, even when the race has fewer entrants.
        for (int car = 0; car < 12; ++car)
            for (int f = 0; f < 18; ++f) {
                const int v = num(size_t(9 + car * 18 + f));
                EXPECT_TRUE(v >= limits[f][0] && v <= limits[f][1])
                    << path << ": car " << car << " field " << f << " = " << v;
            }
    }
    // The races differ from each other, not only in name.
    EXPECT_GE(courses.size(), 4u);
    EXPECT_GE(weathers.size(), 2u);
    EXPECT_GE(rules.size(), 3u);
    EXPECT_GE(fields.size(), 3u);
}

TEST(DataText, DefaultConfigHasNineLinesAtFullVolume) {
    const std::vector<std::string> l = lines(readFile(BUILD + "/config.ini"));
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(std::atoi(l[1].c_str()), 700);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(std::atoi(l[size_t(i)].c_str()), 250) << i;
    EXPECT_FALSE(l[6].empty());
    // Compared as text, since atoi would also read an empty line as 0.
    EXPECT_EQ(l[7], "0");
}

// Two runs of the builder into fresh folders give byte-identical files.
TEST(DataBuilder, TwoRunsGiveIdenticalFiles) {
    const std::string a = freshTempDir("databuild-a"), b = freshTempDir("databuild-b");
    const std::string tool = BUILD + "/zk-databuild";
    ASSERT_EQ(std::system((tool + " " + a + " > /dev/null").c_str()), 0);
    ASSERT_EQ(std::system((tool + " " + b + " > /dev/null").c_str()), 0);
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(a)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), a).string();
        const std::string other = b + "/" + rel;
        ASSERT_TRUE(fs::exists(other)) << rel;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(readFile(entry.path().string()) == readFile(other)) << rel << " differs between runs";
        ++files;
    }
    size_t filesB = 0;
    for (const auto& entry : fs::recursive_directory_iterator(b)) filesB += entry.is_regular_file() ? 1 : 0;
    // The loop over a cannot notice a file that exists only in b; equal counts rule that out.
    EXPECT_EQ(files, filesB);
    // Two runs that wrote next to nothing would also match, so a minimum is required.
    EXPECT_GT(files, 100u);
}

}  // namespace
