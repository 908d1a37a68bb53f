// A whole career without a window, played as a new player would: the title's new game, the body
// selection, the class races in order with the line pilot at the wheel, the parts shop and the
// customizing between races, class B and class A as their grades open them, the Grand Prix and,
// after an overall win, the ending run with its credits. Every step goes through the dispatcher
// with the keys a player presses, so the menus' own rules (the class select's entry conditions,
// the race lists' limits, the shop's unlocks and prices, the Grand Prix screens) decide and the
// race scene's own finish and teardown book the prizes. Only the race itself runs without its
// drawing until the player's car has finished, as the line pilot's races do.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/config.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "garage/garage_common.h"
#include "race/race.h"
#include "race/race_flow.h"
#include "race_org/race_org.h"
#include "support/line_pilot_race.h"

namespace career {

constexpr int TAB_RACE = 1, TAB_CUSTOMIZE = 2, TAB_SHOP = 3;

// Starts the game on a build's program folder as the entry point does, the engine headless.
// Returns "" when every step went through, else the step that failed.
inline std::string startGame(const std::string& buildDir) {
    E3DUseHeadless(1);
    if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &game.swapChain) != 0) return "engine start";
    if (setMediaDirFromPath((buildDir + "/zk").c_str()) != 0) return "media folder";
    if (readConfig() != 1) return "config.ini";
    if (createFonts() != 0) return "fonts";
    fillCatalog();
    if (loadSharedAssets() != 0) return "shared assets";
    game.sceneCode = SCENE_TITLE;
    return "";
}

// One dispatcher frame; false when the scene code has no scene.
inline bool frame() { return dispatchScene() == 0; }

// One press: the key down for one frame, then up, as a finger leaves it.
inline void tap(int key) {
    E3DFeedKey(key, 1);
    frame();
    E3DFeedKey(key, 0);
    int scratch[256];
    E3DGetKeyboardState(scratch);
}

// Frames without keys until the scene takes keys (every menu ignores them for its first 20 to 30
// frames), at most 60.
inline void settle() {
    const int scene = game.sceneCode;
    for (int i = 0; i < 60 && game.sceneCode == scene && game.sceneFrames <= 31; ++i) frame();
}

inline void tapWhenReady(int key) {
    settle();
    tap(key);
}

// Left/Right (or Up/Down) presses until *cursor is `to` or stops moving.
inline void moveTo(int* cursor, int to, int lessKey, int moreKey) {
    settle();
    for (int i = 0; i < 120 && *cursor != to; ++i) {
        const int before = *cursor;
        tap(*cursor > to ? lessKey : moreKey);
        if (*cursor == before) return;
    }
}

// From the main menu to one of its tabs; true when that tab's scene opened.
inline bool openTab(int tab, int scene) {
    if (game.sceneCode != SCENE_MAIN_MENU) return false;
    moveTo(&game.menuCursor, tab, VK_LEFT, VK_RIGHT);
    tapWhenReady(VK_RETURN);
    return game.sceneCode == scene;
}

// Title, new game, the body at `choice` of the body selection: true at the main menu with that
// body owned and driven.
inline bool newGame(int choice) {
    tapWhenReady(VK_RETURN);  // the title's menu opens on its first item, the new game
    tap(VK_RETURN);
    if (game.sceneCode != SCENE_BODY_SELECTION) return false;
    moveTo(&game.menuSubCursor, choice, VK_UP, VK_DOWN);
    tapWhenReady(VK_RETURN);  // the question
    tap(VK_RETURN);           // and its answer
    return game.sceneCode == SCENE_MAIN_MENU && game.progress.ownedCars[game.progress.currentCar] == 1;
}

// What the shopper bought and equipped on one visit.
struct Purchase {
    int category, item, price;
};

// The shopper's worth of an item: engines by power, tires by their grip on the road, transmissions
// by their top speed, steering, brakes and tanks by price. A simple player's choice: the best of
// these the Gold pays for.
inline float itemWorth(int category, int item) {
    if (category == garage_ui::CATEGORY_ENGINES) return catalog.engines[item].powerFactor;
    if (category == garage_ui::CATEGORY_TRANSMISSIONS) return catalog.transmissions[item].topSpeed;
    if (category == garage_ui::CATEGORY_TIRES) return catalog.tires[item].muPeakRoad + catalog.tires[item].muSlideRoad;
    return float(garage_ui::categoryPrice(category, item));
}

// How the shopper values an item of a category: higher is better.
using Worth = float (*)(int category, int item);

// The best item the shop lists in a category that the Gold pays for, of rank maxRank or lower and
// better than the equipped one; -1 when there is none.
inline int bestOffer(int category, int maxRank, int* row, Worth worth) {
    garage_ui::ItemList list;
    garage_ui::buildShopList(category, &list);
    const int equipped = *garage_ui::categoryEquipped(category);
    int best = -1;
    for (int r = 0; r < list.count; ++r) {
        const int item = list.items[r];
        const PartEntry* e = garage_ui::categoryEntry(category, item);
        if (!e || e->rank > maxRank || e->price > game.progress.gold) continue;
        // The pilot leaves the gears to the automatic gearbox.
        if (category == garage_ui::CATEGORY_TRANSMISSIONS && catalog.transmissions[item].automatic != 1.0f) continue;
        if (worth(category, item) <= worth(category, equipped)) continue;
        if (best < 0 || worth(category, item) > worth(category, best)) {
            best = item;
            *row = r;
        }
    }
    return best;
}

// One visit to the parts shop and then the customizing: the best engine, then the best automatic
// transmission, tires, steering, brakes and fuel tank, of rank maxRank or lower, bought and
// equipped. Returns what was bought; a purchase that did not take the price or did not mark the
// item owned, or an equip that did not take, is in `fault`.
inline std::vector<Purchase> shopAndEquip(int maxRank, std::string* fault, Worth worth = itemWorth) {
    std::vector<Purchase> bought;
    const int categories[] = {garage_ui::CATEGORY_ENGINES,  garage_ui::CATEGORY_TRANSMISSIONS,
                              garage_ui::CATEGORY_TIRES,    garage_ui::CATEGORY_STEERING,
                              garage_ui::CATEGORY_BRAKES,   garage_ui::CATEGORY_TANKS};
    if (!openTab(TAB_SHOP, 601)) {
        *fault = "the parts shop did not open";
        return bought;
    }
    for (int category : categories) {
        moveTo(&game.menuCursor, category, VK_LEFT, VK_RIGHT);
        frame();  // the list of the category, its row cursor kept inside it
        int row = 0;
        const int item = bestOffer(category, maxRank, &row, worth);
        if (item < 0) continue;
        moveTo(&game.menuSubCursor, row, VK_UP, VK_DOWN);
        const int gold = game.progress.gold;
        const int price = garage_ui::categoryPrice(category, item);
        tap(VK_RETURN);
        tap(VK_RETURN);
        if (*garage_ui::categoryOwned(category, item) != 1 || game.progress.gold != gold - price) {
            *fault = "a purchase in category " + std::to_string(category) + " did not book";
            return bought;
        }
        bought.push_back({category, item, price});
    }
    tapWhenReady(VK_BACK);
    if (game.sceneCode != SCENE_MAIN_MENU) {
        *fault = "the parts shop was not left";
        return bought;
    }
    if (bought.empty()) return bought;
    if (!openTab(TAB_CUSTOMIZE, 501)) {
        *fault = "the customizing did not open";
        return bought;
    }
    for (const Purchase& p : bought) {
        moveTo(&game.menuCursor, p.category, VK_LEFT, VK_RIGHT);
        garage_ui::ItemList owned;
        garage_ui::buildOwnedList(p.category, &owned);
        int row = 0;
        while (row < owned.count && owned.items[row] != p.item) ++row;
        moveTo(&game.menuSubCursor, row, VK_UP, VK_DOWN);
        tap(VK_RETURN);
        if (*garage_ui::categoryEquipped(p.category) != p.item) {
            *fault = "an equip in category " + std::to_string(p.category) + " did not take";
            return bought;
        }
    }
    tapWhenReady(VK_BACK);
    if (game.sceneCode != SCENE_MAIN_MENU) *fault = "the customizing was not left";
    return bought;
}

// From the main menu into the class select and onto an item (0-based class: 0 C, 1 B, 2 A, 3 the
// Grand Prix). Returns the scene the item opened, or SCENE_CLASS_SELECT with the refusal's notice
// in *notice, back at the main menu.
inline int enterClass(int cls, int* notice) {
    *notice = 0;
    if (!openTab(TAB_RACE, SCENE_CLASS_SELECT)) return -1;
    moveTo(&game.menuCursor, cls + 1, VK_UP, VK_DOWN);
    tap(VK_RETURN);
    if (game.sceneCode != SCENE_CLASS_SELECT) return game.sceneCode;
    *notice = game.classSelectNotice;
    tap(VK_RETURN);  // closes the notice
    tap(VK_BACK);
    return SCENE_CLASS_SELECT;
}

struct RaceOutcome {
    int ok = 0;           // 0: the race could not be reached or set up, see `fault`
    int course = 0, place = 0, finished = 0, lapCount = 0;
    int goldBefore = 0, goldAfter = 0;
    double bestLap = 0, fieldBest = 0, fieldWorst = 0;
    std::string fault;
};

// The race scene was reached (scene 101 after the loading picture and the set-up): the pilot
// drives the player's car to the finish, its keys `latency` to `latency + jitter` frames late;
// the field races on, and the race scene's own finish sequence, result and Enter leave the race
// through its teardown.
inline void raceAndLeave(RaceOutcome* out, unsigned seed, int latency, int jitter) {
    seedRaceRun(seed);
    frame();  // the loading picture
    frame();  // the set-up
    if (game.sceneCode != SCENE_RACE) {
        out->fault = "the race was not set up";
        return;
    }
    out->course = game.courseNumber;
    linepilot::PilotRace r;
    linepilot::startPilotRace(0);
    linepilot::drivePlayerToFinish(r, seed, latency, jitter, 0);
    RaceCar& me = raceCars[game.playerCar];
    if (!me.finished) {
        out->fault = "the player's car did not finish within half an hour (lap " + std::to_string(me.lap) + ")";
        retirePlayer();
    }
    frame();  // the finish: the computer takes the player's car over
    linepilot::fieldToFinish(r);
    simOptions.presentation = 1;
    // The finish picture and the result, then Enter leaves (the teardown books the result).
    for (int i = 0; i < 400 && game.sceneCode == SCENE_RACE && game.sceneFrames <= 301; ++i) frame();
    tap(VK_RETURN);
    simOptions = SimOptions{};
    if (game.sceneCode == SCENE_RACE) {
        out->fault = "Enter did not leave the race result";
        return;
    }
    out->ok = out->fault.empty();
    out->finished = r.finished;
    out->place = r.place;
    out->lapCount = r.lapCount;
    for (double t : r.laps)
        if (out->bestLap == 0 || t < out->bestLap) out->bestLap = t;
    out->fieldBest = r.fieldBest;
    out->fieldWorst = r.fieldWorst;
}

// One class race (0-based class, 1-based position) chosen through the main menu, the class
// select and the race list.
inline RaceOutcome classRace(int cls, int position, unsigned seed, int latency, int jitter) {
    RaceOutcome out;
    out.goldBefore = game.progress.gold;
    int notice = 0;
    const int scene = enterClass(cls, &notice);
    if (scene == SCENE_CLASS_SELECT || scene < 0) {
        out.fault = "the class select refused class " + std::to_string(cls) + " (notice " + std::to_string(notice) + ")";
        return out;
    }
    moveTo(&game.menuCursor, position, VK_LEFT, VK_RIGHT);
    if (game.menuCursor != position) {
        out.fault = "race " + std::to_string(position) + " is not open in the list";
        tapWhenReady(VK_BACK);
        tapWhenReady(VK_BACK);
        return out;
    }
    tapWhenReady(VK_RETURN);
    if (game.sceneCode != SCENE_LOADING) {
        out.fault = "the race list did not start the race";
        return out;
    }
    raceAndLeave(&out, seed, latency, jitter);
    out.goldAfter = game.progress.gold;
    return out;
}

// One Grand Prix race from the main menu: the standings, the race, and the result screen's states
// up to the main menu (races 1..7) or the overall result (race 8). *overall receives the player's
// championship prize after race 8 (0 before).
inline RaceOutcome gpRace(unsigned seed, int latency, int jitter, int* overall) {
    RaceOutcome out;
    *overall = 0;
    out.goldBefore = game.progress.gold;
    int notice = 0;
    if (enterClass(MODE_GRAND_PRIX, &notice) != SCENE_GRAND_PRIX) {
        out.fault = "the class select refused the Grand Prix (notice " + std::to_string(notice) + ")";
        return out;
    }
    const int round = game.progress.gpRound;
    tapWhenReady(VK_RETURN);
    if (game.sceneCode != SCENE_LOADING) {
        out.fault = "the standings did not start the race";
        return out;
    }
    raceAndLeave(&out, seed, latency, jitter);
    if (!out.fault.empty()) return out;
    if (game.sceneCode != SCENE_GP_RESULT) {
        out.ok = 0;
        out.fault = "a Grand Prix race did not lead to its result screen";
        return out;
    }
    tapWhenReady(VK_RETURN);  // the points to come -> awarded
    tap(VK_RETURN);           // the totals -> the standings
    const int goldBeforeOverall = game.progress.gold;
    tap(VK_RETURN);           // the standings -> the main menu, or the overall result
    if (round == GP_RACES - 1) {
        for (int i = 0; i < 600 && game.sceneFrames <= 402; ++i) frame();
        *overall = game.progress.gold - goldBeforeOverall;
        tap(VK_RETURN);
    }
    out.goldAfter = game.progress.gold;
    return out;
}

// The ending run after an overall win: the loading picture, the set-up, the computer-driven run
// with the credits until "ENTERでもどる" shows, and Enter back to the main menu. Returns "" when
// the credits ran to their end and Enter left to the main menu with the series closed, else what
// went wrong.
inline std::string endingRun(bool* thanksShown) {
    *thanksShown = false;
    if (game.sceneCode != SCENE_LOADING) return "the overall win did not start the ending run";
    frame();
    frame();
    if (game.sceneCode != SCENE_RACE || game.progress.gpRound != GP_ENDING_RUN) return "the ending run was not set up";
    for (int i = 0; i < 4000 && race.raceFrame <= 3490; ++i) {
        frame();
        for (const E3DDrawnText& t : E3DLastFrame().texts)
            if (t.text == "Thank You For Playing!") *thanksShown = true;
    }
    tap(VK_RETURN);
    if (game.sceneCode != SCENE_MAIN_MENU) return "Enter did not leave the ending run";
    if (game.progress.gpRound != 0) return "the series was not closed after the ending run";
    return "";
}

}  // namespace career
