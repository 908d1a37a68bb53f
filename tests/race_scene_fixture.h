// Whole races through the dispatcher on the small race data folder: scene 100 sets the race up,
// scene 101 runs it frame by frame with keys fed like a player's, and the draw record of each
// frame tells what the player saw. The shared pictures the race draws are named after their
// assets so the record tells them apart.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race/race.h"
#include "race_org/race_org.h"
#include "raceorg_fixture.h"
#include "support/test_support.h"

namespace racetest {

inline std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

inline std::string programName() {
    char exe[512] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string path(exe, n > 0 ? size_t(n) : 0);
    return path.substr(path.rfind('/') + 1);
}

class RaceScene : public ::testing::Test, public DrawnFrame {
protected:
    static std::string root;
    static void SetUpTestSuite() {
        // One folder per test program: the programs run side by side.
        root = raceorg::writeRaceData("race_scene/" + programName());
        for (const char* p : {"black", "finish", "result", "pausemenu", "pausemenu_pad", "rain", "reverse"})
            raceorg::writePng(raceorg::sub(root, std::string("image/") + p + ".png"));
        // Long enough that a beep started in one frame is still playing in the next.
        std::string second = soundtest::wavBytes(soundtest::tone(440, 1.0, 22050, 1), 22050, 1);
        writeFile(raceorg::sub(root, "se/sig1.wav"), second);
        writeFile(raceorg::sub(root, "se/sig2.wav"), second);
    }

    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        ASSERT_EQ(createFonts(), 0);
        fillCatalog();
        race = RaceState{};
        courseData = CourseData{};
        for (RaceCar& c : raceCars) c = RaceCar{};
        raceorg::useRaceData(root);
        loadSharedPictures();
        PlayerProgress& p = game.progress;
        for (int& v : p.classCPlaces) v = EMPTY_PLACE;
        for (int& v : p.classBPlaces) v = EMPTY_PLACE;
        for (int& v : p.classAPlaces) v = EMPTY_PLACE;
        for (int c = 0; c < MAX_COURSES; ++c)
            for (int k = 0; k < RECORD_COLUMNS; ++k) {
                p.lapRecordMin[c][k] = p.taRecordMin[c][k] = EMPTY_RECORD_MIN;
                p.lapRecordSec[c][k] = p.taRecordSec[c][k] = EMPTY_RECORD_SEC;
            }
        p.currentCar = 40;
        p.equippedTank = 1;
        game.drawPlaceWindow = 12;
        game.playerCar = 11;
        game.carCount = 12;
        for (int i = 0; i < 4; ++i) game.prizes.classCPrizes[i][0] = 1000 + i;
        for (int i = 0; i < 4; ++i) game.prizes.classCPrizes[i][1] = 500 + i;
    }
    void TearDown() override {
        if (raceObjects.gpMenuMusic) E3DDestroySound(raceObjects.gpMenuMusic);
        raceObjects.gpMenuMusic = 0;
        stopEngine();
    }

    static void sprite(const char* name, int* handle) {
        const std::string path = root + "image/" + name + ".png";
        ASSERT_EQ(E3DCreateSprite(path.c_str(), 0, nullptr, handle), 0) << name;
    }
    static void sound(const char* name, int* handle) {
        const std::string path = root + "se/" + name + ".wav";
        ASSERT_EQ(E3DLoadSound(path.c_str(), 0, 0, 1, handle), 0) << name;
    }
    void loadSharedPictures() {
        SharedAssets& a = game.assets;
        sprite("black", &a.black);
        sprite("finish", &a.finish);
        sprite("result", &a.result);
        sprite("pausemenu", &a.pauseMenu);
        sprite("pausemenu_pad", &a.pauseMenuPad);
        sprite("rain", &a.rain);
        sprite("reverse", &a.reverse);
        sound("sig1", &a.sig1);
        sound("sig2", &a.sig2);
    }

    // Sets the race up through scene 100; the race runs from the next frame on.
    void startRace(int mode, int course) {
        game.raceMode = mode;
        game.courseNumber = course;
        game.sceneCode = SCENE_RACE_SET_UP;
        ASSERT_EQ(dispatchScene(), 0);
        ASSERT_EQ(race.setUpFailed, 0);
        ASSERT_EQ(game.sceneCode, SCENE_RACE);
    }

    // One dispatcher frame with these keys held down during it.
    static int frame(std::initializer_list<int> held = {}) {
        for (int k : held) E3DFeedKey(k, 1);
        const int rc = dispatchScene();
        for (int k : held) E3DFeedKey(k, 0);
        if (held.size()) {
            int scratch[256];
            E3DGetKeyboardState(scratch);  // the keys are seen up before the next press
        }
        return rc;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames until the countdown has given the start signal.
    static void runToStart() {
        for (int i = 0; i < 1000 && race.raceStarted == 0; ++i) frame();
        ASSERT_EQ(race.raceStarted, 1);
    }

    static RaceCar& player() { return raceCars[game.playerCar]; }

    // The player crosses the line for the last time (what the lap bookkeeping does).
    static void finishPlayer(int place) {
        player().finished = 1;
        player().finalPlace = place;
        player().place = place;
    }

};

inline std::string RaceScene::root;

}  // namespace racetest
