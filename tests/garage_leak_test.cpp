// Walking in and out of the garage scenes frees everything they made: a hundred visits of the
// five scenes, each rebuilding its display car on the way, leave the engine's live object count
// where it started. Also on the data folder the build writes, with the real shared assets.
#include <unistd.h>

#include <cstdio>

#include "app/shared_assets.h"
#include "data/codes.h"
#include "garage_fixture.h"

using namespace garagetest;

namespace {

long residentKb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class GarageLeak : public GarageScenes {
protected:
    // One visit of a scene with the actions that rebuild its car; returns the scene it left for.
    int visit(int scene, int round) {
        enterScene(scene);
        switch (scene) {
            case SCENE_PARTS_SHOP:  // a candidate body, a category change, a purchase
                runTo(21);
                tap(VK_DOWN);
                tap(VK_RIGHT);
                tap(VK_RETURN);
                tap(VK_RETURN);
                break;
            case SCENE_CUSTOMIZE:  // equip another body, then the first again
                runTo(21);
                tap(VK_DOWN);
                tap(VK_RETURN);
                tap(VK_UP);
                tap(VK_RETURN);
                break;
            case SCENE_PAINT_SHOP:  // a colour change, special paint, a payment
                runTo(21);
                tap(VK_DOWN);
                tap(round % 2 ? VK_RIGHT : VK_LEFT);
                tap(VK_UP);
                tap(VK_RIGHT);
                for (int i = 0; i < 4; ++i) tap(VK_DOWN);
                tap(VK_RETURN);
                tap(VK_RETURN);
                break;
            case SCENE_BODY_SELECTION:  // another body, confirmed
                runTo(31);
                tap(VK_DOWN);
                tap(VK_RETURN);
                tap(VK_RETURN);
                return game.sceneCode;
            case SCENE_FREE_RUN_CARS:  // another preset; confirmed, or back to the title
                runTo(102);
                tap(VK_DOWN);
                if (round % 2) {
                    tap(VK_RETURN);
                } else {
                    tap(VK_BACK);
                }
                tap(VK_RETURN);
                return game.sceneCode;
        }
        tap(VK_BACK);
        return game.sceneCode;
    }
};

TEST_F(GarageLeak, HundredVisitsLeaveNothingBehind) {
    game.progress.ownedCars[2] = 1;
    const int scenes[5] = {SCENE_PARTS_SHOP, SCENE_CUSTOMIZE, SCENE_PAINT_SHOP, SCENE_BODY_SELECTION, SCENE_FREE_RUN_CARS};
    const int exits[5] = {SCENE_MAIN_MENU, SCENE_MAIN_MENU, SCENE_MAIN_MENU, SCENE_MAIN_MENU, -1};
    long rssAfter20 = 0;
    for (int v = 0; v < 100; ++v) {
        const int scene = scenes[v % 5];
        SCOPED_TRACE("visit " + std::to_string(v) + " of scene " + std::to_string(scene));
        const int left = visit(scene, v / 5);
        if (exits[v % 5] > 0) {
            EXPECT_EQ(left, exits[v % 5]);
        } else {
            EXPECT_EQ(left, (v / 5) % 2 ? SCENE_FREE_RUN_COURSES : SCENE_TITLE);
        }
        ASSERT_EQ(live(), liveAtStart);
        EXPECT_EQ(displayCar().model, 0);
        EXPECT_EQ(garage.light, 0);
        if (v == 19) rssAfter20 = residentKb();
        game.progress.gold = 100000;
        game.progress.currentCar = v % 2 ? 2 : 1;
    }
    std::printf("resident memory after 20 visits %ld kB, after 100 %ld kB\n", rssAfter20, residentKb());
}

// A scene code switched away from a garage scene by something else (no garage scene does it)
// leaves its display alive; the next garage visit frees it before making its own.
TEST_F(GarageLeak, AVisitLeftOpenIsFreedByTheNext) {
    for (int scene : {SCENE_PARTS_SHOP, SCENE_CUSTOMIZE, SCENE_PAINT_SHOP, SCENE_BODY_SELECTION, SCENE_FREE_RUN_CARS}) {
        SCOPED_TRACE(scene);
        enterScene(scene);
        runTo(25);
        enterScene(scene == SCENE_PARTS_SHOP ? SCENE_CUSTOMIZE : SCENE_PARTS_SHOP);
        runTo(21);
        tap(VK_BACK);
        EXPECT_EQ(live(), liveAtStart);
    }
}

// The same on the built data folder, with the assets the game itself loads.
class GarageLeakOnBuiltData : public GarageLeak {
protected:
    std::string dir;
    char oldCwd[1024] = {};

    void prepareWorld() override {
        const std::string media = std::string(ZK_BUILD_DIR) + "/data/";
        if (FILE* f = std::fopen((media + "model/other/garage/Showroom.sig").c_str(), "rb")) {
            std::fclose(f);
        } else {
            GTEST_SKIP() << "the built data folder has no showrooms yet";
        }
        std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", media.c_str());
        dir = freshTempDir("garage_leak_built");
        ASSERT_NE(getcwd(oldCwd, sizeof oldCwd), nullptr);
        ASSERT_EQ(enterGameHome(dir), 0);  // no save file here: the new game stays
        ASSERT_EQ(loadSharedAssets(), 0);
    }
    void TearDown() override {
        if (oldCwd[0]) {
            EXPECT_EQ(chdir(oldCwd), 0);
        }
        GarageLeak::TearDown();
    }
};

TEST_F(GarageLeakOnBuiltData, VisitsOfEveryScene) {
    // Bodies with and without special paint.
    game.progress.ownedCars[2] = 1;
    game.progress.ownedCars[3] = 1;
    const int scenes[5] = {SCENE_PARTS_SHOP, SCENE_CUSTOMIZE, SCENE_PAINT_SHOP, SCENE_BODY_SELECTION, SCENE_FREE_RUN_CARS};
    for (int v = 0; v < 10; ++v) {
        SCOPED_TRACE("visit " + std::to_string(v));
        visit(scenes[v % 5], v / 5);
        ASSERT_EQ(live(), liveAtStart);
        game.progress.currentCar = v % 2 ? 2 : 3;
        game.progress.gold = 100000;
    }
}

}  // namespace
