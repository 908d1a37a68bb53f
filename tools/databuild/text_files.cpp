// Text files the game reads: the default config.ini, the car-model and extra-race counts, and the
// extra race definitions. Text is CP932 (the compiler writes narrow literals in it).
#include <string>

#include "databuild.h"

namespace {

// The car bodies the game ships (model/car/0 .. 40).
constexpr int CAR_MODEL_COUNT = 41;

// The table rows fill these fields by position and raceDefinitionText lists them again by hand in
// the same order. Inserting, removing or swapping a field shifts the numbers in each row after it
// without a compile error, because they are all ints, so change the struct, the rows and that list
// together.
struct CarRow {
    // The first row of the first race reads here as body 5, tire 2, engine 5, transmission 3,
    // steering 1, brake 1, tank 1, turbo 0, option 0, wheel 1, assist 0. Nothing checks the
    // ranges, so a body has to stay below CAR_MODEL_COUNT by hand; the highest one used is 40.
    int body, tire, engine, transmission, steering, brake, tank, turbo, option, wheel, assist;
    // In the table aiType runs from 0 to 9, while aiMistake and aiPace are 0 or 1.
    int aiType, aiMistake, aiPace;
    // Colour channels are 0 to 255 and are written as they stand, without clamping.
    int red, green, blue, paintKind;
};

// One extra race, held in natural numbers; the offsets the file format wants are applied only when
// the text is written.
struct RaceDefinition {
    // The limit counts CP932 bytes, not characters: a full-width character takes two, so the
    // twelve characters of the first race's name take 24. It is not enforced here. A line break
    // inside a name or description would push all later lines out of place.
    const char* name;         // at most 99 bytes
    const char* description;  // at most 199 bytes
    int laps;                 // written as laps - 1
    int weather;              // 0 dry, 1 rain possible, 2 rain likely
    int rankRule;             // 0 none, 1 C, 2 B, 3 A, 4 S
    // With 8 entrants, rows 0 to 6 are the opponents and row 7 is the player's place; the rows
    // after it only fill up the table.
    int entrants;             // written as entrants - 2; the last entrant is the player
    int course;
    int music;
    CarRow cars[12];
};

// Part indices are catalog indices; each field brings parts that suit its course and rule.
const RaceDefinition RACES[] = {
    {"ナイトハイウェイ・バトル",
     "夜の高速道路を駆け抜ける8台のバトル。パーツの制限はなし。雨は降らない。",
     3, 0, 0, 8, 9, 9,
     {{5, 2, 5, 3, 1, 1, 1, 0, 0, 1, 0, 6, 0, 1, 230, 30, 30, 0},
      {11, 3, 6, 4, 2, 2, 1, 1, 0, 2, 0, 8, 0, 1, 20, 20, 20, 0},
      {17, 2, 5, 3, 1, 1, 1, 0, 0, 0, 0, 4, 1, 0, 255, 200, 0, 0},
      {23, 3, 7, 4, 2, 2, 1, 1, 1, 1, 0, 9, 0, 0, 0, 120, 255, 0},
      {28, 2, 4, 2, 1, 1, 1, 0, 0, 2, 0, 3, 0, 1, 240, 240, 240, 0},
      {33, 4, 8, 5, 2, 2, 2, 1, 1, 0, 1, 7, 0, 0, 120, 0, 160, 1},
      {8, 2, 3, 2, 1, 1, 1, 0, 0, 1, 0, 2, 1, 1, 0, 160, 80, 0},
      {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0}}},
    {"レインチャレンジ",
     "雨の可能性が高いロングサーキット。レインタイヤの出番だ。規定ランクBのマシンで参加しよう。",
     3, 2, 2, 12, 2, 5,
     {{4, 13, 6, 4, 2, 2, 1, 1, 0, 0, 1, 9, 0, 1, 0, 90, 200, 0},
      {12, 13, 7, 4, 2, 2, 1, 1, 1, 1, 1, 8, 0, 1, 200, 0, 0, 0},
      {18, 13, 6, 5, 2, 2, 1, 0, 0, 2, 1, 7, 0, 0, 250, 250, 250, 0},
      {21, 7, 8, 5, 2, 2, 2, 1, 1, 1, 0, 6, 1, 1, 30, 30, 30, 0},
      {26, 13, 7, 4, 1, 2, 1, 1, 0, 0, 1, 5, 0, 1, 255, 140, 0, 0},
      {30, 3, 6, 4, 2, 1, 1, 0, 0, 2, 0, 4, 0, 1, 0, 170, 110, 0},
      {35, 13, 9, 5, 2, 2, 2, 1, 1, 1, 1, 9, 0, 0, 90, 0, 140, 1},
      {2, 7, 6, 4, 1, 1, 1, 0, 0, 0, 0, 3, 1, 0, 180, 180, 0, 0},
      {7, 13, 7, 4, 2, 2, 1, 1, 0, 1, 1, 2, 0, 1, 240, 60, 140, 0},
      {14, 3, 8, 5, 2, 2, 1, 1, 1, 2, 0, 1, 0, 1, 60, 60, 200, 0},
      {19, 13, 6, 4, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 120, 120, 120, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0}}},
    {"砂漠のエンデュランス",
     "灼熱の砂漠を5周する長丁場。タイヤと燃料の管理が勝負を分ける。規定ランクA。",
     5, 1, 3, 10, 14, 11,
     {{9, 9, 10, 7, 3, 3, 2, 2, 1, 0, 2, 9, 0, 1, 220, 180, 90, 0},
      {15, 10, 11, 7, 3, 3, 3, 1, 1, 1, 2, 8, 0, 1, 160, 40, 20, 0},
      {20, 9, 10, 8, 3, 3, 2, 2, 1, 2, 1, 7, 0, 1, 255, 255, 255, 0},
      {24, 10, 9, 7, 3, 3, 2, 2, 1, 0, 2, 6, 1, 1, 40, 40, 40, 0},
      {29, 9, 11, 8, 3, 3, 3, 1, 2, 1, 2, 5, 0, 0, 0, 140, 60, 1},
      {31, 10, 10, 7, 3, 3, 2, 2, 1, 2, 1, 4, 0, 1, 250, 120, 0, 0},
      {36, 9, 10, 8, 3, 3, 3, 2, 1, 0, 2, 3, 1, 0, 90, 90, 255, 0},
      {3, 10, 9, 7, 2, 3, 2, 1, 1, 1, 1, 2, 0, 1, 200, 200, 200, 0},
      {10, 9, 11, 8, 3, 3, 3, 2, 2, 2, 2, 9, 0, 0, 255, 60, 60, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0}}},
    {"湖畔のCクラスカップ",
     "森と湖のショートコースで行うCクラス限定戦。雨が降るかもしれない。",
     3, 1, 1, 12, 3, 6,
     {{6, 8, 3, 1, 1, 1, 0, 0, 0, 1, 0, 9, 0, 1, 160, 160, 160, 0},
      {13, 8, 2, 1, 1, 1, 0, 0, 0, 0, 0, 8, 0, 0, 250, 250, 250, 0},
      {16, 8, 4, 1, 1, 1, 0, 0, 0, 2, 0, 6, 0, 1, 185, 20, 0, 0},
      {22, 2, 1, 1, 1, 0, 0, 0, 0, 1, 0, 5, 1, 0, 175, 200, 200, 0},
      {25, 8, 3, 1, 0, 1, 0, 0, 0, 2, 0, 4, 0, 1, 50, 50, 50, 0},
      {27, 8, 5, 1, 1, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 180, 0},
      {32, 8, 2, 0, 1, 0, 0, 0, 0, 1, 0, 2, 1, 1, 200, 200, 0, 0},
      {34, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 65, 157, 0},
      {37, 8, 3, 1, 1, 1, 0, 0, 0, 2, 0, 0, 0, 1, 255, 120, 160, 0},
      {38, 8, 4, 1, 1, 1, 0, 0, 0, 1, 0, 7, 0, 0, 100, 100, 100, 0},
      {39, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0}}},
    {"オーバル・スプリント15",
     "オーバルを15周する高速スプリント。規定ランクSの6台が最高速を競う。",
     15, 0, 4, 6, 7, 8,
     {{40, 6, 13, 9, 4, 4, 3, 3, 2, 2, 2, 9, 0, 1, 255, 220, 0, 1},
      {38, 6, 12, 9, 4, 4, 3, 3, 2, 1, 2, 8, 0, 1, 20, 20, 20, 0},
      {21, 6, 13, 9, 4, 4, 3, 2, 2, 0, 2, 7, 0, 0, 230, 0, 60, 0},
      {33, 5, 12, 9, 4, 4, 3, 3, 1, 2, 2, 6, 1, 1, 0, 200, 255, 0},
      {27, 6, 13, 9, 4, 4, 3, 3, 2, 1, 2, 9, 0, 1, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0},
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0}}},
};

// One number per line is the whole format: a value is known by its line position alone, so none
// may be left out.
void line(std::string& out, int v) { out += std::to_string(v) + "\n"; }

// The result has a fixed length of 224 lines: two of text, six race settings, then 12 cars of 18
// values each.
std::string raceDefinitionText(const RaceDefinition& r) {
    std::string out;
    out += std::string(r.name) + "\n";
    out += std::string(r.description) + "\n";
    // A 3-lap race is written as 2, the 15-lap oval as 14.
    line(out, r.laps - 1);
    line(out, r.weather);
    line(out, r.rankRule);
    // Twelve entrants become 10 and six become 4, so fewer than two would give a negative number.
    line(out, r.entrants - 2);
    line(out, r.course);
    line(out, r.music);
    // All twelve rows are written whatever the entrant count, which keeps the length of the file
    // the same for each race.
    for (const CarRow& c : r.cars) {
        // A field added to CarRow reaches the file only if it is named here too, and its place in
        // this list decides its line.
        for (int v : {c.body, c.tire, c.engine, c.transmission, c.steering, c.brake, c.tank, c.turbo, c.option,
                      c.wheel, c.assist, c.aiType, c.aiMistake, c.aiPace, c.red, c.green, c.blue, c.paintKind})
            line(out, v);
    }
    return out;
}

}  // namespace

// Writes the settings file, then the two counts and the race files. The race count and the files
// come from the same table, so they agree.
void buildTextFiles(BuildContext& ctx) {
    // Nine positional lines: light drawing off, full volumes, the player's name, window mode 0,
    // draw-all-cars off. CRLF line ends, as a settings file edited on any system may have.
    writeProgramFile(ctx, "config.ini", "0\r\n700\r\n250\r\n250\r\n250\r\n250\r\nPLAYER\r\n0\r\n0\r\n");
    // This is a count, not the highest number: bodies 0 to 40 give 41.
    writeDataFile(ctx, "model/car/carnum.ini", std::to_string(CAR_MODEL_COUNT) + "\n");
    // Taken from the array itself, so adding a race to the table updates racenum.ini and the loop
    // below together.
    const int races = int(sizeof RACES / sizeof RACES[0]);
    writeDataFile(ctx, "race/racenum.ini", std::to_string(races) + "\n");
    // Files are numbered from 0 by table position, exrace0 to exrace4 for the five races.
    // Reordering the table therefore moves a race to another file name.
    for (int i = 0; i < races; ++i) writeDataFile(ctx, "race/exrace" + std::to_string(i) + ".rdf", raceDefinitionText(RACES[i]));
    progress("text", "config.ini, carnum.ini, racenum.ini, " + std::to_string(races) + " race definitions");
}
