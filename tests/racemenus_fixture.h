// The front-menu world of the menu scene tests plus every picture the race-choosing scenes draw
// (class items, notice window, information panels, course pictures, headings), and helpers to
// write race definition files into a data folder of the test's own.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/race_state.h"
#include "menus_fixture.h"
#include "race_org/race_org.h"

namespace racemenutest {

using namespace menutest;

// The values of one race definition, written one per line in the file's order.
struct Definition {
    std::string name = "テストレース";
    std::string text = "説明文";
    int laps = 2;  // line 3: laps minus 1
    int weather = 0;
    int rankRule = 0;
    int entrants = 6;  // line 6: entrants minus 2
    int course = 9;
    int bgm = 9;
    int rows[EXTRA_CARS][18] = {};
};

// The definition's file text. Narrow literals of the tests are CP932 bytes already, as the
// game's files are.
inline std::string definitionText(const Definition& d) {
    std::string s = d.name + "\n" + d.text + "\n";
    for (int v : {d.laps, d.weather, d.rankRule, d.entrants, d.course, d.bgm}) s += std::to_string(v) + "\n";
    for (int c = 0; c < EXTRA_CARS; ++c)
        for (int f = 0; f < 18; ++f) s += std::to_string(d.rows[c][f]) + "\n";
    return s;
}

class RaceMenus : public MenuScenes {
protected:
    std::string media;  // the data folder, ending with '/'

    void SetUp() override {
        MenuScenes::SetUp();
        SharedAssets& a = game.assets;
        sprite("notice.png", &a.notice);
        sprite("cc.png", &a.cc);
        sprite("cb.png", &a.cb);
        sprite("ca.png", &a.ca);
        sprite("gp.png", &a.gp);
        sprite("ta.png", &a.ta);
        sprite("cex.png", &a.cex);
        sprite("cinfo1.png", &a.cinfo1);
        sprite("cinfo2.png", &a.cinfo2);
        sprite("menu_title_ex.png", &a.menuTitleEx);
        for (int c = 1; c <= 14; ++c) {
            sprite("c" + std::to_string(c) + ".png", &a.courseSmall[c]);
            sprite("c" + std::to_string(c) + "l.png", &a.courseLarge[c]);
        }
        media = dir + "/data/";
        std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", media.c_str());
        fillPrizes();
        for (int& p : game.progress.classCPlaces) p = EMPTY_PLACE;
        for (int& p : game.progress.classBPlaces) p = EMPTY_PLACE;
        for (int& p : game.progress.classAPlaces) p = EMPTY_PLACE;
        for (auto& row : game.progress.lapRecordMin)
            for (int& m : row) m = EMPTY_RECORD_MIN;
        for (auto& row : game.progress.lapRecordSec)
            for (float& s : row) s = EMPTY_RECORD_SEC;
        for (auto& row : game.progress.taRecordMin)
            for (int& m : row) m = EMPTY_RECORD_MIN;
        for (auto& row : game.progress.taRecordSec)
            for (float& s : row) s = EMPTY_RECORD_SEC;
        extraRace = ExtraRace{};
    }

    // The prize tables as the start-up fills them.
    static void fillPrizes() {
        PrizeTables& t = game.prizes;
        const int c[4][3] = {{350, 250, 150}, {450, 300, 200}, {450, 300, 200}, {600, 350, 200}};
        const int b[6][3] = {{800, 600, 400}, {800, 600, 400}, {800, 600, 400},
                             {800, 600, 400}, {900, 600, 400}, {900, 600, 400}};
        const int a[7][3] = {{1100, 800, 600}, {1100, 850, 600}, {1100, 850, 600}, {1100, 850, 600},
                             {1200, 900, 600}, {1200, 900, 600}, {1200, 700, 500}};
        std::memcpy(t.classCPrizes, c, sizeof c);
        std::memcpy(t.classBPrizes, b, sizeof b);
        std::memcpy(t.classAPrizes, a, sizeof a);
        const int e[3] = {600, 350, 200};
        std::memcpy(t.extraPrizes, e, sizeof e);
    }

    void writeDefinition(int index, const std::string& text) {
        std::filesystem::create_directories(media + "race");
        ASSERT_TRUE(writeFile(media + "race/exrace" + std::to_string(index) + ".rdf", text));
    }

    // Puts the scene on screen past its first 20 frames, ready for a key.
    void enter(int scene, int cursor) {
        game.sceneCode = scene;
        game.menuCursor = cursor;
        game.sceneFrames = 25;
    }

};

}  // namespace racemenutest
