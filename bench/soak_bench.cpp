// Soak: many headless races in a row and many menu and garage visits through the scene
// dispatcher, on the built data folder, checking after each one that the engine's live-object
// count is back where it started and that the process's resident memory does not creep up.
//
//   soak_bench [--races N] [--visits N] [--frames N] [--seed S] [--rss-slack MB] [--build DIR]
//
// --build names a folder holding zk's config.ini and data/ (default: this build), so that a long
// soak can run on a copy while the build folder is rebuilt.
//
// Races cycle over every course and every kind of race (class C, B, A, Grand Prix, time attack,
// free run) with a random body and random equipped parts, each run to the finish (or for --frames
// simulated frames) by the computer drivers, set up and torn down by the game's own calls.
// Visits walk the title, new game, body selection, main menu, customize, parts shop, paint shop,
// settings, class select, the class C list with a race started and retired, time attack, extra
// races, the free-run car selection and course list, and settings from the title, with the keys,
// as a player would.
// The resident memory is measured once the first pass over every course and kind has warmed the
// allocator; afterwards every sample must stay within --rss-slack MB (default 16) of that mark.
// Exit code 0 when every check held, 1 otherwise, 2 on bad arguments.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/app.h"
#include "cli_args.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/config.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race/race.h"

namespace {

const int MODES[] = {MODE_CLASS_C, MODE_CLASS_B, MODE_CLASS_A, MODE_GRAND_PRIX, MODE_TIME_ATTACK, MODE_FREE_RUN};
constexpr int MODE_COUNT = 6, COURSES = 14;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the allocator quarantines freed memory: RSS says nothing
#else
constexpr bool kSanitized = false;
#endif

double wallNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double residentMb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakMb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
    std::fclose(f);
    return kb / 1024.0;
}

int liveObjects() {
    int n = -1;
    E3DGetLiveObjectCount(&n);
    return n;
}

unsigned rng = 1;
int below(int n) {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return int(rng % unsigned(n));
}

// A random body and a random part of every kind, owned and equipped.
void randomCar() {
    PlayerProgress& p = game.progress;
    p.currentCar = below(game.carModelCount);
    p.ownedCars[p.currentCar] = 1;
    p.equippedEngine = below(ENGINE_COUNT);
    p.equippedTire = below(TIRE_COUNT);
    p.equippedTransmission = below(TRANSMISSION_COUNT);
    p.equippedBrake = below(BRAKE_COUNT);
    p.equippedSteering = below(STEERING_COUNT);
    p.equippedTank = below(TANK_COUNT);
    p.equippedTurbo = below(TURBO_COUNT);
    p.equippedTuning = below(TUNING_COUNT);
    p.equippedWheel = below(WHEEL_COUNT);
    p.equippedAssist = below(ASSIST_COUNT);
    p.ownedEngines[p.equippedEngine] = p.ownedTires[p.equippedTire] = 1;
    p.ownedTransmissions[p.equippedTransmission] = p.ownedBrakes[p.equippedBrake] = 1;
    p.ownedSteering[p.equippedSteering] = p.ownedTanks[p.equippedTank] = p.ownedTurbos[p.equippedTurbo] = 1;
    p.ownedTunings[p.equippedTuning] = p.ownedWheels[p.equippedWheel] = p.ownedAssists[p.equippedAssist] = 1;
    computeCarRank();
}

// The game's start on the built data folder, as the entry point runs it, with the headless
// engine in place of the window.
bool startGame(const std::string& buildDir) {
    E3DUseHeadless(1);
    if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &game.swapChain) != 0) return false;
    if (setMediaDirFromPath((buildDir + "/zk").c_str()) != 0) return false;
    if (readConfig() != 1) {
        std::fprintf(stderr, "soak: no config.ini in %s (build the data first)\n", buildDir.c_str());
        return false;
    }
    if (createFonts() != 0) return false;
    fillCatalog();
    E3DSetProjection(10.0f, 60000.0f, 60.0f);
    return loadSharedAssets() == 0;
}

// ---- Visits through the dispatcher -----------------------------------------------------------

long framesRun = 0;

bool frame() {
    ++framesRun;
    return dispatchScene() == 0;
}

bool idle(int frames) {
    for (int i = 0; i < frames; ++i)
        if (!frame()) return false;
    return true;
}

// One press: the key down for a frame, then up for a frame.
bool press(int vk) {
    E3DFeedKey(vk, 1);
    const bool a = frame();
    E3DFeedKey(vk, 0);
    return a && frame();
}

// Presses the key (after letting the scene reach the frames where it takes keys) until the
// scene changes to the one expected.
bool pressUntil(int vk, int scene) {
    for (int tries = 0; tries < 12 && game.sceneCode != scene; ++tries) {
        if (!idle(25) || !press(vk)) return false;
    }
    return game.sceneCode == scene;
}

// Leaves the key's scene and waits for the next one's first frames to pass.
bool enter(int vk, int scene) { return pressUntil(vk, scene) && idle(40); }

bool titleItem(int item) {
    if (game.sceneCode != SCENE_TITLE) return false;
    if (!idle(25)) return false;
    if (game.menuStamp != 1 && !press(VK_RETURN)) return false;
    for (int i = 0; i < 3; ++i)
        if (!press(VK_UP)) return false;
    for (int i = 0; i < item; ++i)
        if (!press(VK_DOWN)) return false;
    return true;
}

bool mainMenuTab(int tab) {
    if (game.sceneCode != SCENE_MAIN_MENU || !idle(25)) return false;
    for (int i = 0; i < 4; ++i)
        if (!press(VK_LEFT)) return false;
    for (int i = 1; i < tab; ++i)
        if (!press(VK_RIGHT)) return false;
    return true;
}

// A garage scene from the main menu: a look around its lists, then back.
bool garageVisit(int tab, int scene) {
    if (!mainMenuTab(tab) || !enter(VK_RETURN, scene)) return false;
    for (int k : {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_UP})
        if (!press(k)) return false;
    if (!idle(30)) return false;
    return enter(VK_BACK, SCENE_MAIN_MENU);
}

struct VisitCheck {
    int objects;       // live objects at the title before the first visit
    double warmRss;    // resident MB after the warm-up
    double worstRss;   // largest resident MB seen after the warm-up
    int failures;
};

int failedLine = 0;
// A step of a visit that did not lead where expected: remembers where, for the report.
#define STEP_FAILED (failedLine = __LINE__, -1)

// One round of visits; returns the number of scene visits made, or -1 when a scene did not
// come back as expected.
int visitRound(int round) {
    int visits = 0;
    // New game: the body selection leads to the main menu.
    if (!titleItem(0) || !enter(VK_RETURN, SCENE_BODY_SELECTION)) return STEP_FAILED;
    ++visits;
    for (int i = 0; i < round % 3; ++i)
        if (!press(VK_DOWN)) return STEP_FAILED;
    if (!enter(VK_RETURN, SCENE_MAIN_MENU)) return STEP_FAILED;
    ++visits;
    const int tabs[4][2] = {
        {2, SCENE_CUSTOMIZE}, {3, SCENE_PARTS_SHOP}, {4, SCENE_PAINT_SHOP}, {5, SCENE_SETTINGS_FROM_MENU}};
    for (const auto& t : tabs) {
        if (!garageVisit(t[0], t[1])) return STEP_FAILED;
        ++visits;
    }
    // The race menus: class select, the class C list, a race started from it and retired from
    // its pause menu (the teardown leads back to the main menu), the time attack list and the
    // extra races.
    if (!mainMenuTab(1) || !enter(VK_RETURN, SCENE_CLASS_SELECT) || !enter(VK_RETURN, SCENE_CLASS_C))
        return STEP_FAILED;
    visits += 2;
    if (!pressUntil(VK_RETURN, SCENE_RACE)) return STEP_FAILED;
    if (!idle(120 + round % 7 * 30) || !press(VK_ESCAPE) || !idle(5)) return STEP_FAILED;
    if (!enter(VK_RETURN, SCENE_MAIN_MENU)) return STEP_FAILED;
    ++visits;
    if (!mainMenuTab(1) || !enter(VK_RETURN, SCENE_CLASS_SELECT)) return STEP_FAILED;
    for (int i = 0; i < 4; ++i)
        if (!press(VK_DOWN)) return STEP_FAILED;
    if (!enter(VK_RETURN, SCENE_TIME_ATTACK) || !enter(VK_BACK, SCENE_CLASS_SELECT)) return STEP_FAILED;
    for (int i = 0; i < 5; ++i)  // the class select comes back on class C
        if (!press(VK_DOWN)) return STEP_FAILED;
    if (!enter(VK_RETURN, SCENE_EXTRA_RACES) || !enter(VK_BACK, SCENE_CLASS_SELECT) || !enter(VK_BACK, SCENE_MAIN_MENU))
        return STEP_FAILED;
    visits += 2;
    // Back to the title through the question.
    if (!mainMenuTab(1) || !press(VK_BACK) || !enter(VK_RETURN, SCENE_TITLE)) return STEP_FAILED;
    // The free run's car selection and course list, left back to the title.
    if (!titleItem(2) || !enter(VK_RETURN, SCENE_FREE_RUN_CARS)) return STEP_FAILED;
    ++visits;
    if (!idle(110) || !press(VK_DOWN) || !enter(VK_RETURN, SCENE_FREE_RUN_COURSES)) return STEP_FAILED;
    ++visits;
    if (!enter(VK_BACK, SCENE_FREE_RUN_CARS) || !idle(110) || !press(VK_BACK) || !enter(VK_RETURN, SCENE_TITLE))
        return STEP_FAILED;
    // Settings from the title.
    if (!titleItem(3) || !enter(VK_RETURN, SCENE_SETTINGS_FROM_TITLE)) return STEP_FAILED;
    ++visits;
    if (!press(VK_DOWN) || !enter(VK_BACK, SCENE_TITLE)) return STEP_FAILED;
    return visits;
}

// ---- Races -----------------------------------------------------------------------------------

struct Totals {
    int races = 0, failedSetUps = 0, objectMismatches = 0, rssOver = 0;
    double carSeconds = 0, cpu = 0, setUpWall = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int races = 84, visits = 140, seedArg = 1;
    long frames = 0;
    double slack = 16;
    const char* buildArg = ZK_BUILD_DIR;
    CliOption options[] = {
        {"--races", "N", "headless races, cycling over every course and kind (84)", &races},
        {"--visits", "N", "menu and garage visits (140)", &visits},
        {"--frames", "N", "limit every race to N simulated frames (0: to the finish)", nullptr, nullptr, &frames},
        {"--seed", "S", "seed of the random bodies and parts (1)", &seedArg},
        {"--rss-slack", "MB", "resident memory allowed over the warmed mark (16)", nullptr, nullptr, nullptr, &slack},
        {"--build", "DIR", "folder with zk's config.ini and data/ (this build)", nullptr, &buildArg},
    };
    Cli cli{"soak_bench",
            "Many headless races and menu and garage visits in a row; after each, the engine's live objects\n"
            "and the resident memory must be back where they were. Exit 0 when every check held, 1 otherwise.",
            "", options, int(sizeof options / sizeof options[0])};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (races < 0 || visits < 0 || frames < 0) return cliRefuse(cli, "counts cannot be negative");
    const unsigned seed = unsigned(seedArg);
    const std::string buildDir = buildArg;
    rng = seed * 2654435761u + 1;
    const std::string work = buildDir + "/soak-tmp";
    std::string mk = "mkdir -p " + work;
    if (std::system(mk.c_str()) != 0 || chdir(work.c_str()) != 0) return 1;  // the save file's folder
    // The game's save and settings folders in it too, never in the account's own home.
    setenv("XDG_DATA_HOME", work.c_str(), 1);
    setenv("XDG_CONFIG_HOME", work.c_str(), 1);
    const double rssBeforeStart = residentMb();
    if (!startGame(buildDir)) {
        std::fprintf(stderr, "soak: the game did not start on %s/data\n", buildDir.c_str());
        return 1;
    }
    const int startObjects = liveObjects();
    const double startRss = residentMb();
    std::printf("soak: started with %d live objects, %.1f MB resident (%.1f MB before the start)%s\n", startObjects,
                startRss, rssBeforeStart, kSanitized ? "; sanitized build: memory figures not checked" : "");

    // Races.
    Totals t;
    const int warmRaces = races < COURSES * MODE_COUNT ? races : COURSES * MODE_COUNT;
    double warmRss = 0, worstRss = 0;
    const double t0 = wallNow();
    for (int n = 0; n < races; ++n) {
        RunnerOptions opt;
        opt.course = 1 + n % COURSES;
        // Each course and kind changes from one race to the next, and every 84 races hold each pair
        // of course and kind once (14 and 6 share the factor 2: the second half shifts the kind).
        opt.mode = MODES[(n % 84 + n % 84 / 42) % MODE_COUNT];
        opt.seed = seed + unsigned(n);
        opt.frameLimit = frames;
        opt.fullFrame = 1;  // the race scene's whole frame: simulation, sounds, smoke and drawing
        randomCar();
        const double s0 = wallNow();
        const RunnerResult r = runRace(opt);
        // After a Grand Prix race the teardown hands the standings music to the result screen,
        // which frees it when it is left; the soak leaves no screen, so it frees it the same way.
        if (raceObjects.gpMenuMusic) {
            E3DDestroySound(raceObjects.gpMenuMusic);
            raceObjects.gpMenuMusic = 0;
        }
        t.setUpWall += wallNow() - s0 - r.cpuSeconds;
        if (!r.ok) {
            std::printf("race %d mode %d course %d: the set-up failed\n", n, opt.mode, opt.course);
            ++t.failedSetUps;
            continue;
        }
        ++t.races;
        t.carSeconds += double(r.frames) / 60.0 * r.cars;
        t.cpu += r.cpuSeconds;
        const int objects = liveObjects();
        const double rss = residentMb();
        if (objects != startObjects) {
            std::printf("race %d mode %d course %d: %d live objects after the teardown, %d at the start\n", n, opt.mode,
                        opt.course, objects, startObjects);
            ++t.objectMismatches;
        }
        if (n + 1 == warmRaces) warmRss = worstRss = rss;
        if (n + 1 > warmRaces) {
            if (rss > worstRss) worstRss = rss;
            if (!kSanitized && rss > warmRss + slack) {
                std::printf("race %d: %.1f MB resident, %.1f MB after the warm-up\n", n, rss, warmRss);
                ++t.rssOver;
            }
        }
        if ((n + 1) % 50 == 0 || n + 1 == races)
            std::printf("  %4d races: %.1f MB resident, %d live objects, %.0f s\n", n + 1, rss, objects, wallNow() - t0);
        std::fflush(stdout);
    }
    std::printf("races: %d run, %d set-ups failed, %d teardowns left objects behind, %.0f car-s per CPU-s\n", t.races,
                t.failedSetUps, t.objectMismatches, t.cpu > 0 ? t.carSeconds / t.cpu : 0.0);
    if (t.races > warmRaces)
        std::printf("races: resident %.1f MB after the warm-up of %d races, at most %.1f MB after it (+%.1f MB)\n",
                    warmRss, warmRaces, worstRss, worstRss - warmRss);
    std::printf("races: set-up and teardown %.2f s wall a race on average\n", t.races ? t.setUpWall / t.races : 0.0);

    // Visits: the race runner's state is reset to a fresh start at the title.
    game.sceneCode = SCENE_TITLE;
    game.sceneFrames = 0;
    game.menuStamp = 0;
    int made = 0, rounds = 0, visitFailures = 0, visitObjectMismatches = 0, visitRssOver = 0;
    double visitWarm = 0, visitWorst = 0;
    const int visitStartObjects = liveObjects();
    const double v0 = wallNow();
    while (made < visits) {
        const int got = visitRound(rounds);
        if (got < 0) {
            std::printf("visit round %d: the step at line %d of the soak did not lead where expected (scene %d, "
                        "menu confirm %d)\n", rounds, failedLine, game.sceneCode, game.menuConfirm);
            ++visitFailures;
            break;
        }
        made += got;
        ++rounds;
        const int objects = liveObjects();
        const double rss = residentMb();
        if (objects != visitStartObjects) {
            std::printf("visit round %d: %d live objects back at the title, %d before\n", rounds, objects,
                        visitStartObjects);
            ++visitObjectMismatches;
        }
        if (rounds == 2) visitWarm = visitWorst = rss;
        if (rounds > 2) {
            if (rss > visitWorst) visitWorst = rss;
            if (!kSanitized && rss > visitWarm + slack) ++visitRssOver;
        }
    }
    std::printf("visits: %d scene visits in %d rounds (%ld frames, %.0f s), %d rounds left objects behind\n", made,
                rounds, framesRun, wallNow() - v0, visitObjectMismatches);
    if (rounds > 2)
        std::printf("visits: resident %.1f MB after two rounds, at most %.1f MB after them (+%.1f MB)\n", visitWarm,
                    visitWorst, visitWorst - visitWarm);
    std::printf("soak: %d live objects at the end (%d at the start), %.1f MB resident, peak %.1f MB\n", liveObjects(),
                startObjects, residentMb(), peakMb());
    E3DBye();
    const bool ok = t.failedSetUps == 0 && t.objectMismatches == 0 && t.rssOver == 0 && visitFailures == 0 &&
                    visitObjectMismatches == 0 && visitRssOver == 0;
    std::printf("soak: %s\n", ok ? "every check held" : "FAILED");
    return ok ? 0 : 1;
}
