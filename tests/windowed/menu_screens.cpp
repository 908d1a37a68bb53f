// Every menu screen in the real window on the built data folder, run through the dispatcher with
// the game's own shared assets and keys fed as a player's: the title and its menu, the body
// selection, each main-menu tab, each parts-shop category, customize, the paint shop, the
// settings, the class select with a refusal message, the three class race lists, time attack,
// the extra races, the free-run car and course lists and the loading picture. Each picture is
// kept in the work folder for a look and checked for being a drawn scene.
// Arguments: the data folder and a folder for the pictures. Exit code 0 when every check holds.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "scene_window.h"
#include "support/scene_entry.h"
#include "shots.h"
#include "cli_args.h"

namespace {

using shots::check;

std::string g_out;

void frame() {
    dispatchScene();
    while (platformPeekMessage()) {
    }
}

void runTo(int sceneFrames) {
    for (int i = 0; i < 2000 && game.sceneFrames < sceneFrames; ++i) frame();
}

void tap(int key) {
    E3DFeedKey(key, 1);
    frame();
    E3DFeedKey(key, 0);
    frame();
}

void enter(int scene, int cursor = 1) {
    enterScene(scene, cursor);
    game.menuStamp = 0;
}

void shot(const std::string& name) {
    const std::string path = g_out + "/" + name + ".png";
    std::string why = "no screenshot";
    const bool ok = E3DSaveScreenshot(path.c_str()) == 0 && shots::fileLooksLikeScene(path, why);
    check(ok, name + " is a drawn scene (" + why + ")");
}

}  // namespace

int main(int argc, char** argv) {
    Cli cli{"menu_screens", "Every menu screen in the real window, screenshots checked.",
            "DATA_DIR OUT_DIR", nullptr, 0, 2, 2};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    // No options: the arguments are the operands, argv[1] on.
    if (const int rc = scenewindow::open(argv[1], argv[2], g_out)) return rc;  // no save file there

    enter(SCENE_TITLE);
    runTo(200);
    shot("title");
    tap(VK_RETURN);
    runTo(260);
    shot("title_menu");
    for (int item = 2; item <= 4; ++item) {  // each item highlighted in turn
        tap(VK_DOWN);
        runTo(game.sceneFrames + 5);
        shot("title_menu_item" + std::to_string(item));
    }

    // A new game as the title starts it, then the body selection.
    resetProgress();
    enter(SCENE_BODY_SELECTION);
    runTo(200);
    shot("body_selection");
    tap(VK_RETURN);
    runTo(220);
    shot("body_selection_question");
    tap(VK_RETURN);
    check(game.sceneCode == SCENE_MAIN_MENU, "the body selection leads to the main menu");

    // Half-way through a career: class C won, class B placed, money to spend.
    PlayerProgress& p = game.progress;
    p.gold = 4321;
    for (int i = 0; i < 4; ++i) p.classCPlaces[i] = 1;
    for (int i = 0; i < 3; ++i) p.classBPlaces[i] = 2;
    enter(SCENE_MAIN_MENU);
    runTo(60);
    for (int tab = 1; tab <= 5; ++tab) {
        shot("main_menu_tab" + std::to_string(tab));
        tap(VK_RIGHT);
        runTo(game.sceneFrames + 30);
    }
    tap(VK_BACK);
    runTo(game.sceneFrames + 5);
    shot("main_menu_question");

    enter(SCENE_PARTS_SHOP);
    runTo(40);
    for (int cat = 1; cat <= 11; ++cat) {
        tap(VK_DOWN);
        runTo(game.sceneFrames + 10);
        shot("parts_shop_" + std::to_string(cat));
        tap(VK_RIGHT);
    }
    tap(VK_LEFT);
    tap(VK_RETURN);
    runTo(game.sceneFrames + 5);
    shot("parts_shop_question");
    tap(VK_BACK);
    tap(VK_BACK);

    enter(SCENE_CUSTOMIZE);
    runTo(40);
    for (int cat = 1; cat <= 11; ++cat) {
        runTo(game.sceneFrames + 10);
        shot("customize_" + std::to_string(cat));
        tap(VK_RIGHT);
    }
    tap(VK_BACK);

    enter(SCENE_PAINT_SHOP);
    runTo(60);
    shot("paint_shop");
    for (int i = 0; i < 4; ++i) tap(VK_DOWN);
    tap(VK_RETURN);
    runTo(game.sceneFrames + 5);
    shot("paint_shop_question");
    tap(VK_BACK);
    tap(VK_BACK);

    enter(SCENE_SETTINGS_FROM_MENU);
    runTo(60);
    shot("settings");
    tap(VK_RETURN);
    runTo(game.sceneFrames + 5);
    shot("settings_question");
    tap(VK_BACK);
    tap(VK_DOWN);
    tap(VK_DOWN);
    tap(VK_RETURN);
    runTo(game.sceneFrames + 10);
    shot("settings_gamepad");
    enter(SCENE_MAIN_MENU);
    runTo(5);

    enter(SCENE_CLASS_SELECT);
    runTo(60);
    for (int item = 1; item <= 6; ++item) {
        shot("class_select_" + std::to_string(item));
        tap(VK_DOWN);
        runTo(game.sceneFrames + 20);
    }
    enter(SCENE_CLASS_SELECT, 3);  // class A, not yet open: the refusal message
    runTo(40);
    tap(VK_RETURN);
    runTo(game.sceneFrames + 5);
    shot("class_select_message");
    tap(VK_RETURN);  // closes the message

    const int lists[] = {3, 5, 6};
    for (int k = 0; k < 3; ++k) {
        game.raceMode = k;
        enter(lists[k]);
        runTo(40);
        tap(VK_RIGHT);
        runTo(game.sceneFrames + 10);
        shot("race_list_" + std::string(1, "CBA"[k]));
    }
    game.raceMode = MODE_TIME_ATTACK;
    enter(SCENE_TIME_ATTACK);
    runTo(40);
    tap(VK_RIGHT);
    runTo(game.sceneFrames + 10);
    shot("time_attack");

    game.raceMode = MODE_EXTRA_RACE;
    enter(SCENE_CLASS_SELECT, 6);
    runTo(40);
    tap(VK_RETURN);
    runTo(game.sceneFrames + 40);
    shot("extra_races");
    for (int race = 2; race <= game.extraRaceCount; ++race) {
        tap(VK_RIGHT);
        runTo(game.sceneFrames + 5);
        shot("extra_races_" + std::to_string(race));
    }

    enter(SCENE_FREE_RUN_CARS);
    runTo(200);
    shot("preset_selection");
    game.sceneCode = SCENE_FREE_RUN_COURSES;
    game.sceneFrames = 0;
    game.menuCursor = 1;
    runTo(40);
    tap(VK_RIGHT);
    runTo(game.sceneFrames + 10);
    shot("free_run_courses");

    game.courseNumber = 3;
    game.sceneCode = SCENE_LOADING;
    game.sceneFrames = 0;
    dispatchScene();
    E3DSaveScreenshot((g_out + "/loading.png").c_str());

    // A class race to the start, then the pause menu with the keyboard's and the pad's legend.
    game.raceMode = MODE_CLASS_C;
    for (int i = 0; i < 2000 && !(game.sceneCode == SCENE_RACE && race.raceStarted == 1); ++i) frame();
    check(game.sceneCode == SCENE_RACE && race.raceStarted == 1, "the class race starts");
    tap(VK_ESCAPE);
    check(race.pauseMenuOpen == 1, "Esc opens the pause menu");
    shot("pause_keyboard");
    tap(VK_BACK);
    game.progress.useGamepad = 1;
    tap(VK_P);
    check(race.pauseMenuOpen == 1, "with the pad on P opens the pause menu");
    shot("pause_pad");
    tap(VK_P);
    game.progress.useGamepad = 0;

    E3DBye();
    platformShutdown();
    std::printf("%s\n", shots::failures ? "FAILED" : "all menu screens ok");
    return shots::failures ? 1 : 0;
}
