// The two Grand Prix screens in the real window on the built data folder, run through the
// dispatcher with the game's own shared assets and keys fed as a player's: screenshots of the
// standings before race 4, the finishing order, the standings after the race and the overall
// result, each checked for being a drawn scene, and the player's yellow row found where the
// standings put the player.
// Arguments: the data folder and a folder for the pictures. Exit code 0 when every check holds.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "race_org/race_org.h"
#include "scene_window.h"
#include "shots.h"
#include "cli_args.h"

namespace {

using namespace scenewindow;
using namespace shots;

std::string g_out;

void tap(int key) {
    E3DFeedKey(key, 1);
    frame();
    E3DFeedKey(key, 0);
    int scratch[256];
    E3DGetKeyboardState(scratch);
}

bool shoot(const std::string& name, Picture& p) {
    const std::string path = g_out + "/" + name + ".png";
    if (E3DSaveScreenshot(path.c_str()) != 0) return false;
    return load(path, p) && p.w == 800 && p.h == 600;
}

// Pixels of the text's yellow (high red and green, low blue) and of white inside a rectangle.
void countTextColours(const Picture& p, int x0, int y0, int x1, int y1, int* yellow, int* white) {
    *yellow = *white = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* c = p.px + (y * p.w + x) * 3;
            if (c[0] > 220 && c[1] > 220 && c[2] < 110) ++*yellow;
            if (c[0] > 235 && c[1] > 235 && c[2] > 235) ++*white;
        }
}

void sceneShot(const std::string& name, const std::string& what, Picture& p) {
    std::string why;
    check(shoot(name, p) && looksLikeScene(p, why), what);
}

}  // namespace

int main(int argc, char** argv) {
    Cli cli{"grandprix_screens", "The Grand Prix screens in the real window, screenshots checked.",
            "DATA_DIR OUT_DIR", nullptr, 0, 2, 2};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    // No options: the arguments are the operands, argv[1] on.
    if (const int rc = scenewindow::open(argv[1], argv[2], g_out)) return rc;
    std::snprintf(game.playerName, sizeof game.playerName, "%s", "Player");

    // Before race 4: the player third on points, a likely rain.
    PlayerProgress& pr = game.progress;
    pr.gpRound = 3;
    pr.gpRainRoll = 75;
    const int points[12] = {12, 3, 9, 0, 7, 0, 14, 2, 0, 5, 0, 10};
    for (int i = 0; i < 12; ++i) pr.gpPoints[i] = points[i];
    game.raceMode = MODE_GRAND_PRIX;
    game.playerCar = 11;
    game.sceneCode = SCENE_GRAND_PRIX;
    game.sceneFrames = 0;
    runTo(40);
    Picture standings;
    sceneShot("standings", "standings before race 4: calendar, prizes, table", standings);
    int pos = 0;
    while (pos < 12 && game.gpOrder[pos] != 11) ++pos;
    check(pos == 2, "the player third in the standings");
    if (standings.px) {
        int yellow = 0, white = 0, otherYellow = 0, otherWhite = 0;
        const int y = 100 + 20 * pos;
        countTextColours(standings, 100, y, 220, y + 18, &yellow, &white);
        countTextColours(standings, 100, y + 20, 220, y + 38, &otherYellow, &otherWhite);
        char buf[160];
        std::snprintf(buf, sizeof buf, "the player's name yellow (%d yellow, %d white pixels; next row %d, %d)", yellow,
                      white, otherYellow, otherWhite);
        check(yellow > 20 && otherYellow < 5 && otherWhite > 20, buf);
    }

    // The race result: the player second.
    const int places[12] = {3, 5, 6, 7, 1, 8, 4, 9, 10, 11, 12, 2};
    for (int i = 0; i < 12; ++i) raceCars[i].finalPlace = places[i];
    game.carCount = 12;
    game.sceneCode = SCENE_GP_RESULT;
    game.sceneFrames = 0;
    game.menuSubCursor = 0;
    runTo(40);
    Picture order;
    sceneShot("result_order", "finishing order with the points to come", order);
    if (order.px) {
        int yellow = 0, white = 0;
        countTextColours(order, 150, 180, 400, 200, &yellow, &white);
        check(yellow > 20, "the player's row of the finishing order yellow (second place)");
    }
    tap(VK_RETURN);
    frame();
    tap(VK_RETURN);
    runTo(60);
    Picture after;
    sceneShot("result_standings", "standings after the race", after);

    // The overall result after race 8, the player champion.
    for (int i = 0; i < 12; ++i) pr.gpPoints[i] = i == 11 ? 60 : 10 + i;
    pr.gpRound = 7;
    game.menuSubCursor = 3;
    tap(VK_RETURN);
    runTo(470);
    Picture overall;
    sceneShot("overall_result", "overall result with the place, the prize and the prompt", overall);
    check(pr.gpWins == 1, "the overall win booked");

    E3DBye();
    std::printf(failures ? "FAILED: %d checks\n" : "all checks hold\n", failures);
    return failures ? 1 : 0;
}
