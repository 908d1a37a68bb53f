// Screen layout of the menus on the data folder the build writes, read from the draw record: no
// text over another text, off the screen, out of its panel, under the Gold plate or over a stat
// bar, and no text of the Grand Prix standings or the extra races over the drawn part of a course
// picture; the race's result screen, whose figures stand on their wells and which shows no empty
// well; the title, the settings, the quit question, the Grand Prix's final result and the replay
// list.
//
// Text boxes follow the game's fixed-pitch face: a half-width character (ASCII, half-width kana)
// is half the font's height wide, any other character the whole height; the narrow face is 6
// pixels a half-width character.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/config.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "data/save_file.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "garage/garage_common.h"
#include "race_org/grand_prix.h"
#include "race/race.h"
#include "race/replay_files.h"
#include "race_org/race_org.h"
#include "support/key_pilot.h"
#include "support/scene_entry.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

struct Box {
    float x0, y0, x1, y1;
};

bool overlaps(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

std::string describe(const Box& b) {
    char s[80];
    std::snprintf(s, sizeof s, "(%.0f,%.0f)-(%.0f,%.0f)", b.x0, b.y0, b.x1, b.y1);
    return s;
}

// Height and half-width cell of a font handle.
void fontCells(int font, float* height, float* half) {
    const FontSet& f = game.fonts;
    const struct {
        int handle;
        float height, half;
    } table[] = {{f.fontSmall, 15, 7.5f},  {f.fontMenu, 20, 10},   {f.fontLabel, 17, 8.5f},
                 {f.fontTitle2, 30, 15},   {f.fontLarge, 80, 40},  {f.fontHuge, 100, 50},
                 {f.fontHelp, 17, 8.5f},   {f.fontNarrow, 17, 6}};
    for (const auto& e : table)
        if (e.handle == font) {
            *height = e.height;
            *half = e.half;
            return;
        }
    *height = 18;  // E3DDrawText's own face
    *half = 9;
}

// Half-width cells of a UTF-8 text.
int halfCells(const std::string& s) {
    int cells = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        int n = 1;
        if (c >= 0xF0) cp = c & 0x07, n = 4;
        else if (c >= 0xE0) cp = c & 0x0F, n = 3;
        else if (c >= 0xC0) cp = c & 0x1F, n = 2;
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        cells += (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) ? 1 : 2;
        i += n;
    }
    return cells;
}

Box textBox(const E3DDrawnText& t) {
    float height = 0, half = 0;
    fontCells(t.font, &height, &half);
    return {t.x, t.y, t.x + half * float(halfCells(t.text)), t.y + height};
}

std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

std::string fileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
};

const Picture& picture(const std::string& path) {
    static std::map<std::string, std::unique_ptr<Picture>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return *it->second;
    auto p = std::make_unique<Picture>();
    int ch = 0;
    if (unsigned char* px = stbi_load(path.c_str(), &p->w, &p->h, &ch, 4)) {
        p->rgba.assign(px, px + size_t(p->w) * size_t(p->h) * 4);
        stbi_image_free(px);
    }
    return *cache.emplace(path, std::move(p)).first->second;
}

Box spriteBox(const E3DDrawnSprite& s) {
    const Picture& p = picture(s.picture);
    return {s.x, s.y, s.x + float(p.w) * s.scaleX, s.y + float(p.h) * s.scaleY};
}

class MenuLayout : public ::testing::Test {
protected:
    char oldDir[4096] = {};

    void SetUp() override {
        const std::string build = ZK_BUILD_DIR;
        if (!fs::exists(build + "/config.ini") || !fs::exists(build + "/data/image/c14l.png") ||
            !fs::exists(build + "/data/race/racenum.ini"))
            GTEST_SKIP() << "the data folder is not built completely yet";
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        ASSERT_EQ(enterGameHome(freshTempDir("menus-layout")), 0);  // no save file: a new game
        ASSERT_EQ(startGameOnBuild(build), "");
        game.progress.ownedCars[1] = 1;
    }
    void TearDown() override {
        if (oldDir[0]) {
            stopEngine();
            EXPECT_EQ(chdir(oldDir), 0);
        }
    }

    static void enter(int scene, int cursor) {
        enterScene(scene, cursor);
        game.menuStamp = 0;
    }
    static void runTo(int frames) {
        while (game.sceneFrames < frames) dispatchFrameSounds();
    }

    // Texts that are pictures rather than words: the paint shop's colour gradients (255 glyphs a
    // channel, half a pixel apart) and the pointers that stand on them.
    static bool isGraphic(const E3DDrawnText& t) { return t.text == u8s(u8"■") || t.text == u8s(u8"▲"); }

    // The panels of every menu screen (edge.png and the headings): the header bar to y 60 (its
    // badges to 64), the body, the help line's bar from y 540 to the bottom. A text, or a picture
    // with lettering, lies wholly inside one of them; one crossing a bar's edge runs under the bar.
    static bool insideOnePanel(const Box& b) {
        const float edges[][2] = {{0, 66}, {60, 540}, {540, 600}};
        for (const auto& e : edges)
            if (b.y0 >= e[0] && b.y1 <= e[1] && b.x0 >= 0 && b.x1 <= 800) return true;
        return false;
    }
    static bool hasLettering(const std::string& name) {
        for (const char* n : {"cc.png", "cb.png", "ca.png", "gp.png", "ta.png", "cex.png"})
            if (name == n) return true;
        return false;
    }

    // The checks that hold on every menu frame.
    static void checkFrame(const std::string& where) {
        SCOPED_TRACE(where);
        const E3DFrameRecord& f = E3DLastFrame();
        std::vector<Box> boxes;
        for (const E3DDrawnText& t : f.texts) boxes.push_back(textBox(t));
        for (const E3DDrawnSprite& s : f.sprites)
            if (hasLettering(fileName(s.picture))) {
                EXPECT_TRUE(insideOnePanel(spriteBox(s)))
                    << fileName(s.picture) << " runs under a bar " << describe(spriteBox(s));
            }
        for (size_t i = 0; i < f.texts.size(); ++i) {
            const Box& b = boxes[i];
            const std::string& s = f.texts[i].text;
            EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= 800 && b.y1 <= 600) << s << " leaves the screen " << describe(b);
            if (!isGraphic(f.texts[i])) {
                EXPECT_TRUE(insideOnePanel(b)) << s << " leaves its panel " << describe(b);
            }
            if (isGraphic(f.texts[i])) continue;
            for (size_t j = i + 1; j < f.texts.size(); ++j) {
                if (isGraphic(f.texts[j])) continue;
                EXPECT_FALSE(overlaps(b, boxes[j])) << s << " " << describe(b) << " runs into " << f.texts[j].text << " "
                                                    << describe(boxes[j]);
            }
        }
        for (const E3DDrawnSprite& s : f.sprites) {
            const std::string name = fileName(s.picture);
            const bool gold = name == "gold.png", bar = name == "bar.png" || name == "bar2.png";
            if (!gold && !bar) continue;
            const Box sb = spriteBox(s);
            for (size_t i = 0; i < f.texts.size(); ++i) {
                const bool goldFigure = gold && f.texts[i].x == 640 && f.texts[i].y == 563;
                if (goldFigure) continue;
                EXPECT_FALSE(overlaps(boxes[i], sb)) << f.texts[i].text << " " << describe(boxes[i]) << " lies over "
                                                      << name << " " << describe(sb);
            }
        }
    }

    // Every well of the named picture, wherever it is drawn, holds a text: no empty well. Wells are
    // in the picture's own pixels.
    static void checkWellsFilled(const std::string& name, std::initializer_list<Box> wells) {
        const E3DFrameRecord& f = E3DLastFrame();
        for (const E3DDrawnSprite& s : f.sprites) {
            if (fileName(s.picture) != name) continue;
            for (const Box& w : wells) {
                const Box screen = {s.x + w.x0 * s.scaleX, s.y + w.y0 * s.scaleY, s.x + w.x1 * s.scaleX,
                                    s.y + w.y1 * s.scaleY};
                bool filled = false;
                for (const E3DDrawnText& t : f.texts) filled = filled || overlaps(textBox(t), screen);
                EXPECT_TRUE(filled) << name << " shows an empty well " << describe(screen);
            }
        }
    }
    // The race-info panel's wells: the best place and the lap record.
    static void checkRaceInfoFilled() { checkWellsFilled("cinfo1.png", {{20, 130, 268, 158}, {20, 192, 268, 220}}); }

    // Pixels of the picture under the text boxes chosen by the filter: none drawn (alpha 0).
    template <class Filter>
    static void checkTextsBeside(const std::string& name, Filter chosen) {
        const E3DFrameRecord& f = E3DLastFrame();
        bool found = false;
        for (const E3DDrawnSprite& s : f.sprites) {
            if (fileName(s.picture) != name) continue;
            found = true;
            const Picture& p = picture(s.picture);
            ASSERT_GT(p.w, 0) << name;
            for (const E3DDrawnText& t : f.texts) {
                if (!chosen(t)) continue;
                const Box b = textBox(t);
                int covered = 0;
                for (int y = std::max(0, int(b.y0 - s.y)); y < std::min(p.h, int(b.y1 - s.y)); ++y)
                    for (int x = std::max(0, int(b.x0 - s.x)); x < std::min(p.w, int(b.x1 - s.x)); ++x)
                        covered += p.rgba[(size_t(y) * size_t(p.w) + size_t(x)) * 4 + 3] > 0;
                EXPECT_EQ(covered, 0) << t.text << " " << describe(b) << " lies over the drawing of " << name;
            }
        }
        EXPECT_TRUE(found) << name << " is not drawn";
    }
    // The picture under the chosen text boxes is plain background: its brightness varies by less
    // than a drawing or lettering would (the course title's panel texture and shading stay well
    // within 80 levels; a white line or letter on it does not).
    template <class Filter>
    static void checkPlainUnder(const std::string& name, Filter chosen) {
        const E3DFrameRecord& f = E3DLastFrame();
        for (const E3DDrawnSprite& s : f.sprites) {
            if (fileName(s.picture) != name) continue;
            const Picture& p = picture(s.picture);
            for (const E3DDrawnText& t : f.texts) {
                if (!chosen(t)) continue;
                const Box b = textBox(t);
                int lo = 255, hi = 0;
                for (int y = std::max(0, int(b.y0 - s.y)); y < std::min(p.h, int(b.y1 - s.y)); ++y)
                    for (int x = std::max(0, int(b.x0 - s.x)); x < std::min(p.w, int(b.x1 - s.x)); ++x) {
                        const unsigned char* c = &p.rgba[(size_t(y) * size_t(p.w) + size_t(x)) * 4];
                        const int v = (c[0] * 3 + c[1] * 6 + c[2]) / 10;
                        lo = std::min(lo, v), hi = std::max(hi, v);
                    }
                EXPECT_LT(hi - lo, 80) << t.text << " " << describe(b) << " lies over a drawing in " << name;
            }
        }
    }
};

// The Grand Prix standings before every race of the calendar, with the widest rain chance: the
// table, the race lines and the prizes stay clear of each other and of what the course pictures
// and the race-info panel draw.
TEST_F(MenuLayout, GrandPrixStandingsBeforeEveryRace) {
    std::snprintf(game.playerName, sizeof game.playerName, "%s", "Player");
    game.raceMode = MODE_GRAND_PRIX;
    game.playerCar = 11;
    for (int i = 0; i < 12; ++i) game.progress.gpPoints[i] = (i * 7) % 40;
    game.progress.gpRainRoll = 99;
    for (int round = 0; round < GP_RACES; ++round) {
        SCOPED_TRACE(round);
        game.progress.gpRound = round;
        enter(SCENE_GRAND_PRIX, 1);
        dispatchFrameSounds();
        checkFrame("standings");
        const int course = game.courseNumber;
        checkTextsBeside("c" + std::to_string(course) + ".png", [](const E3DDrawnText&) { return true; });
        // The race-info panel holds the best place and lap record in its wells; the table's last
        // rows stand above it.
        checkTextsBeside("cinfo1.png", [](const E3DDrawnText& t) { return t.y < 330; });
        checkRaceInfoFilled();
        checkPlainUnder("c" + std::to_string(course) + "l.png", [](const E3DDrawnText& t) { return t.x == 640; });
    }
}

// Each extra race: its name, rank rule, field and laps beside the course picture.
TEST_F(MenuLayout, ExtraRacesBesideTheCoursePicture) {
    ASSERT_GE(game.extraRaceCount, 1);
    enter(SCENE_CLASS_SELECT, 6);
    game.raceMode = MODE_EXTRA_RACE;
    runTo(21);
    tapKeyFrame(VK_RETURN);
    ASSERT_EQ(game.sceneCode, SCENE_EXTRA_RACES);
    runTo(21);
    for (int i = 0; i < game.extraRaceCount; ++i) {
        dispatchFrameSounds();
        checkFrame("extra race " + std::to_string(game.menuCursor));
        checkTextsBeside("c" + std::to_string(game.courseNumber) + ".png", [](const E3DDrawnText&) { return true; });
        tapKeyFrame(VK_RIGHT);
    }
}

// The main menu's tabs, the class select's items and the race lists, time attack and free-run
// course lists through every race they offer.
TEST_F(MenuLayout, MenusAndRaceLists) {
    game.progress.gold = 1234567;
    for (int i = 0; i < 4; ++i) game.progress.classCPlaces[i] = 1;
    for (int i = 0; i < 6; ++i) game.progress.classBPlaces[i] = 1;
    for (int i = 0; i < 7; ++i) game.progress.classAPlaces[i] = 1;
    computeClassGrades();
    game.progress.gpWins = 1;
    enter(SCENE_MAIN_MENU, 1);
    runTo(21);
    for (int tab = 1; tab <= 5; ++tab) {
        runTo(game.sceneFrames + 30);
        checkFrame("main menu tab " + std::to_string(tab));
        tapKeyFrame(VK_RIGHT);
    }
    enter(SCENE_CLASS_SELECT, 1);
    runTo(21);
    for (int item = 1; item <= 6; ++item) {
        runTo(game.sceneFrames + 10);
        checkFrame("class select item " + std::to_string(item));
        tapKeyFrame(VK_DOWN);
    }
    const struct {
        int scene, mode, races;
    } lists[] = {{SCENE_CLASS_C, MODE_CLASS_C, 4},
                 {SCENE_CLASS_B, MODE_CLASS_B, 6},
                 {SCENE_CLASS_A, MODE_CLASS_A, 7},
                 {SCENE_TIME_ATTACK, MODE_TIME_ATTACK, 14},
                 {SCENE_FREE_RUN_COURSES, MODE_FREE_RUN, 5}};
    for (const auto& l : lists) {
        game.raceMode = l.mode;
        enter(l.scene, 1);
        runTo(21);
        for (int r = 1; r <= l.races; ++r) {
            dispatchFrameSounds();
            checkFrame("scene " + std::to_string(l.scene) + " race " + std::to_string(game.menuCursor));
            checkRaceInfoFilled();
            tapKeyFrame(VK_RIGHT);
        }
    }
}

// The body selection and the free run's preset cars: the list, the stat labels and the question
// over the showroom.
TEST_F(MenuLayout, CarSelectionAndItsQuestion) {
    for (const int scene : {SCENE_BODY_SELECTION, SCENE_FREE_RUN_CARS}) {
        SCOPED_TRACE(scene);
        enter(scene, 1);
        runTo(110);
        checkFrame("car selection");
        tapKeyFrame(VK_RETURN);
        dispatchFrameSounds();
        checkFrame("car selection question");
        tapKeyFrame(VK_BACK);
    }
}

// The paint shop on every row, normal and special paint, with the question: the price line stays
// before the Gold plate and the row marker clear of its row's text.
TEST_F(MenuLayout, PaintShopEveryRow) {
    game.progress.gold = 99999;
    // A body with a special livery, so the paint-type row also shows its special-paint marker.
    int body = 0;
    while (body < MAX_CAR_MODELS && !fs::exists(std::string(ZK_BUILD_DIR) + "/data/model/car/" + std::to_string(body) +
                                                "/bodysp" + std::to_string(body) + ".png"))
        ++body;
    ASSERT_LT(body, MAX_CAR_MODELS) << "no body in the data folder has special paint";
    game.progress.currentCar = body;
    game.progress.paintType[body] = PAINT_NORMAL;
    enter(SCENE_PAINT_SHOP, 1);
    runTo(21);
    tapKeyFrame(VK_RIGHT);
    ASSERT_EQ(game.progress.paintType[body], PAINT_SPECIAL);
    dispatchFrameSounds();
    checkFrame("paint row 0, special paint");
    tapKeyFrame(VK_LEFT);
    ASSERT_EQ(game.progress.paintType[body], PAINT_NORMAL);
    for (int row = 0; row <= 5; ++row) {
        dispatchFrameSounds();
        checkFrame("paint row " + std::to_string(row));
        tapKeyFrame(VK_DOWN);
    }
    tapKeyFrame(VK_RETURN);
    dispatchFrameSounds();
    checkFrame("paint question");
}

// Every row of every category, in the shop and in the customize list: descriptions, rank lines,
// the list and the stat labels stay clear of one another, the Gold plate and the bars.
TEST_F(MenuLayout, GarageScenesEveryCategoryAndRow) {
    game.progress.gpWins = 1;  // every part offered
    game.progress.gold = 99999;
    for (const int scene : {601, 501}) {
        if (scene == SCENE_CUSTOMIZE) {
            // Everything owned for the customize lists.
            for (int c = 1; c <= 11; ++c)
                for (int i = 0; i < garage_ui::categoryItemCount(c); ++i) *garage_ui::categoryOwned(c, i) = 1;
        }
        enter(scene, 1);
        runTo(21);
        for (int category = 1; category <= 11; ++category) {
            for (int row = 0; row < 45; ++row) {
                dispatchFrameSounds();
                checkFrame((scene == SCENE_PARTS_SHOP ? "shop" : "customize") + std::string(" category ") +
                           std::to_string(category) + " row " + std::to_string(game.menuSubCursor));
                if (::testing::Test::HasFailure()) return;
                const int before = game.menuSubCursor;
                tapKeyFrame(VK_DOWN);
                if (game.menuSubCursor == before) break;
            }
            tapKeyFrame(VK_RIGHT);
            while (game.menuSubCursor > 0) tapKeyFrame(38);
        }
        tapKeyFrame(VK_BACK);
    }
}

// The result screen after each kind of race, settled (from frame 458 nothing moves): the times
// of the right-hand column and the place and prize stand on a drawn well, and the races that show
// no times draw nothing where the free run prints its times.
TEST_F(MenuLayout, RaceResultEveryKind) {
    const struct {
        const char* name;
        int mode, course;
    } kinds[] = {
        {"free run", MODE_FREE_RUN, 1},  // first: the others are checked against where it puts its times
        {"class race", MODE_CLASS_C, 1},
        {"Grand Prix", MODE_GRAND_PRIX, 8},
        {"time attack", MODE_TIME_ATTACK, 1},
    };
    std::vector<Box> freeRunTimes;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        game.raceMode = k.mode;
        game.courseNumber = k.course;
        game.sceneCode = SCENE_RACE_SET_UP;
        ASSERT_EQ(dispatchScene(), 0);
        ASSERT_EQ(game.sceneCode, SCENE_RACE);
        for (int i = 0; i < 1000 && race.raceStarted == 0; ++i) dispatchScene();
        ASSERT_EQ(race.raceStarted, 1);
        RaceCar& player = raceCars[game.playerCar];
        for (int lap = 0; lap < game.lapCount; ++lap) {
            player.lapMinutes[lap] = 1.0;
            player.lapSeconds[lap] = 23.456 + lap;
        }
        player.raceMinutes = 4.0;
        player.raceSeconds = 12.345;
        player.finished = 1;
        player.finalPlace = player.place = 2;
        while (game.sceneFrames < 460) ASSERT_EQ(dispatchScene(), 0);
        checkFrame(k.name);
        const E3DFrameRecord& f = E3DLastFrame();
        // The pictures drawn from files (the race picture and its effects are render targets).
        std::vector<std::pair<const E3DDrawnSprite*, const Picture*>> drawn;
        for (const E3DDrawnSprite& s : f.sprites) {
            const Picture& p = picture(s.picture);
            if (p.w > 0) drawn.push_back({&s, &p});
        }
        auto covered = [&](int x, int y) {
            for (const auto& [s, p] : drawn) {
                const int px = int(float(x - s->x) / s->scaleX), py = int(float(y - s->y) / s->scaleY);
                if (px >= 0 && py >= 0 && px < p->w && py < p->h && p->rgba[(size_t(py) * size_t(p->w) + size_t(px)) * 4 + 3] > 0)
                    return true;
            }
            return false;
        };
        int column = 0;
        for (const E3DDrawnText& t : f.texts) {
            if (t.x < 600) continue;
            ++column;
            const Box b = textBox(t);
            int bare = 0;
            for (int y = int(b.y0); y < int(b.y1); ++y)
                for (int x = int(b.x0); x < int(b.x1); ++x) bare += covered(x, y) ? 0 : 1;
            EXPECT_EQ(bare, 0) << t.text << " " << describe(b) << " stands partly on the bare race picture";
            if (k.mode == MODE_FREE_RUN && t.font != game.fonts.fontTitle2) freeRunTimes.push_back(b);
        }
        EXPECT_GT(column, 0) << "no result figures drawn";
        if (k.mode == MODE_FREE_RUN) {
            EXPECT_EQ(freeRunTimes.size(), size_t(game.lapCount + 1));  // laps and the total
        } else if (k.mode != MODE_TIME_ATTACK) {
            for (const Box& b : freeRunTimes) {
                int drawnUnder = 0;
                for (int y = int(b.y0); y < int(b.y1); ++y)
                    for (int x = int(b.x0); x < int(b.x1); ++x) drawnUnder += covered(x, y) ? 1 : 0;
                EXPECT_EQ(drawnUnder, 0) << describe(b) << ": a panel for times that this race does not show";
            }
        }
        tapKeyFrame(VK_RETURN);
        dispatchScene();  // leaves the race: its teardown frees what the set-up made
        ASSERT_NE(game.sceneCode, SCENE_RACE);
    }
}

// The title's prompt and its menu with each item highlighted, and the quit question over it.
TEST_F(MenuLayout, TitleAndTheQuitQuestion) {
    enter(SCENE_TITLE, 1);
    runTo(60);
    checkFrame("title prompt");
    tapKeyFrame(VK_RETURN);
    runTo(game.sceneFrames + 40);  // the menu's fade in
    for (int item = 0; item < 4; ++item) {
        ASSERT_EQ(game.menuSubCursor, item);
        dispatchFrameSounds();
        checkFrame("title item " + std::to_string(item));
        tapKeyFrame(VK_DOWN);
    }
    resetProgress();
    markNewGameUnsaved();  // a quit would lose it: Esc asks
    tapKeyFrame(VK_ESCAPE);
    ASSERT_EQ(game.quitQuestion, 1);
    for (int i = 0; i < 30; ++i) dispatchFrameSounds();
    checkFrame("quit question");
    tapKeyFrame(VK_BACK);
    EXPECT_EQ(game.quitQuestion, 0);
}

// The settings as the main menu and the title open them, with a pad connected: every item of the
// list, the save question, and the gamepad page on every slot.
TEST_F(MenuLayout, SettingsFromTheMenuAndFromTheTitle) {
    for (const int scene : {SCENE_SETTINGS_FROM_MENU, SCENE_SETTINGS_FROM_TITLE}) {
        SCOPED_TRACE(scene);
        game.joypadCount = 1;
        platformFakePad(1, 0);
        game.progress.useGamepad = 0;
        enter(scene, 1);
        runTo(31);
        for (int item = 0; item < 5; ++item) {
            ASSERT_EQ(game.menuSubCursor, item);
            dispatchFrameSounds();
            checkFrame("settings item " + std::to_string(item));
            tapKeyFrame(VK_DOWN);
        }
        while (game.menuSubCursor > 0) tapKeyFrame(VK_UP);
        tapKeyFrame(VK_RETURN);  // save: the question
        dispatchFrameSounds();
        checkFrame("settings save question");
        tapKeyFrame(VK_BACK);
        tapKeyFrame(VK_DOWN);
        tapKeyFrame(VK_DOWN);
        tapKeyFrame(VK_RETURN);  // the gamepad page
        ASSERT_EQ(game.menuCursor, 2);
        tapKeyFrame(VK_RETURN);  // gamepad on: its slots are offered
        for (int slot = 0; slot <= 10; ++slot) {
            ASSERT_EQ(game.menuSubCursor, slot);
            dispatchFrameSounds();
            checkFrame("gamepad page row " + std::to_string(slot));
            tapKeyFrame(VK_DOWN);
        }
        tapKeyFrame(VK_RETURN);  // done: back to the list
        ASSERT_EQ(game.menuCursor, 1);
    }
}

// The Grand Prix's result after the last race, through its stages to the overall result with its
// place, prize and prompt, for the winner and for a player further down.
TEST_F(MenuLayout, GrandPrixFinalResult) {
    std::snprintf(game.playerName, sizeof game.playerName, "%s", "PLAYER");
    game.raceMode = MODE_GRAND_PRIX;
    game.carCount = 12;
    game.playerCar = 11;
    for (const int playerPoints : {40, 8}) {
        SCOPED_TRACE(playerPoints);
        game.progress.gpRound = 7;
        game.progress.gpWins = 0;
        for (int i = 0; i < 12; ++i) game.progress.gpPoints[i] = i < 3 ? 30 - 10 * i : 0;
        game.progress.gpPoints[11] = playerPoints;
        for (int i = 0; i < 12; ++i) raceCars[i].finalPlace = (i + 4) % 12 + 1;
        fillGpDriverNames();
        enter(SCENE_GP_RESULT, 1);
        for (int stage = 0; stage < 4; ++stage) {
            runTo(game.sceneFrames + 30);
            checkFrame("result stage " + std::to_string(game.menuSubCursor));
            tapKeyFrame(VK_RETURN);
        }
        ASSERT_EQ(game.sceneCode, SCENE_GP_RESULT);
        ASSERT_EQ(game.menuSubCursor, 4);
        runTo(470);  // place, prize and prompt all shown
        checkFrame("overall result");
    }
}

// The replay list: the last race first, then more kept replays than the list shows at once, one
// of them damaged, with the reason it cannot be played under the list.
TEST_F(MenuLayout, ReplayListWithADamagedReplay) {
    char folder[600];
    ASSERT_EQ(replayFolderPath(folder, sizeof folder), 0);
    char last[600];
    ASSERT_EQ(lastReplayPath(last, sizeof last), 0);
    {
        KeyPilot pilot;
        RunnerOptions rec;
        rec.course = 1;
        rec.laps = 1;
        rec.seed = 4;
        rec.frameLimit = 600;
        rec.playerKeys = 1;
        rec.beforeFrame = pressPilotKeys;
        rec.beforeFrameContext = &pilot;
        rec.record = last;
        ASSERT_EQ(runRace(rec).recorded, 1);
    }
    const std::string replay = readFile(last);
    for (int day = 1; day <= 20; ++day) {
        char name[64];
        std::snprintf(name, sizeof name, "2000-01-%02d_12-34-56_c%02d.zkr", day, day % 14 + 1);
        ASSERT_TRUE(writeFile(std::string(folder) + name, day == 20 ? std::string("not a replay") : replay));
    }
    enter(SCENE_REPLAY_LIST, 1);
    runTo(25);
    checkFrame("replay list, first row");
    tapKeyFrame(VK_DOWN);  // the damaged one: newest of the kept ones
    tapKeyFrame(VK_RETURN);
    dispatchFrameSounds();  // the watching scene finds it unplayable and comes back
    ASSERT_EQ(game.sceneCode, SCENE_REPLAY_LIST);
    runTo(25);
    checkFrame("replay list, the damaged replay's reason");
    bool reasonShown = false;
    for (const E3DDrawnText& t : E3DLastFrame().texts)
        if (t.text.find("2000-01-20_12-34-56_c07.zkr") != std::string::npos && t.y > 495) {
            reasonShown = true;
            EXPECT_EQ(t.text.find(folder), std::string::npos) << t.text;
        }
    EXPECT_TRUE(reasonShown) << "the list does not say why the replay cannot be played";
    for (int row = 2; row <= 21; ++row) tapKeyFrame(VK_DOWN);
    dispatchFrameSounds();
    checkFrame("replay list, scrolled to the end");
}

}  // namespace
