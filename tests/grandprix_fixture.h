// The two Grand Prix screens through the dispatcher: a headless engine with the fonts, a picture
// for every shared sprite they draw (each file named after its asset, so the draw record tells
// them apart), the menu sounds and the Grand Prix menu music as the race teardown leaves it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race_org/race_org.h"
#include "support/test_support.h"

namespace gptest {
constexpr E3DColor4UC WHITE = {255, 255, 255, 255};
constexpr E3DColor4UC YELLOW = {255, 255, 255, 50};

inline std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }
inline bool sameColour(E3DColor4UC a, E3DColor4UC b) { return a.a == b.a && a.r == b.r && a.g == b.g && a.b == b.b; }

// A WAV of the given samples of silence at 44.1 kHz: long enough to still play after a frame.
inline std::string silentWav(int samples) {
    auto le32 = [](unsigned v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](unsigned v) { return std::string{char(v), char(v >> 8)}; };
    const unsigned data = unsigned(samples) * 2;
    return "RIFF" + le32(36 + data) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(44100) + le32(88200) +
           le16(2) + le16(16) + "data" + le32(data) + std::string(data, '\0');
}

class GrandPrixScreens : public ::testing::Test, public DrawnFrame {
protected:
    std::string dir;

    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        ASSERT_EQ(createFonts(), 0);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = freshTempDir(std::string("grandprix/") + info->test_suite_name() + "." + info->name());
        makePictures();
        makeSounds();
        race = RaceState{};
        raceObjects = RaceObjects{};
        for (RaceCar& c : raceCars) c = RaceCar{};
        for (int& m : game.progress.padButtons) m = DEFAULT_PAD_MASK;
        const int prizes[3] = {1100, 800, 600};
        for (int i = 0; i < 3; ++i) game.prizes.classAPrizes[0][i] = prizes[i];
        for (int c = 0; c < MAX_COURSES; ++c)
            for (int j = 0; j < RECORD_COLUMNS; ++j) {
                game.progress.lapRecordMin[c][j] = EMPTY_RECORD_MIN;
                game.progress.lapRecordSec[c][j] = EMPTY_RECORD_SEC;
            }
        std::strcpy(game.playerName, "Driver");
        game.raceMode = MODE_GRAND_PRIX;
        game.carCount = 12;
        game.playerCar = 11;
    }
    void TearDown() override { stopEngine(); }

    void sprite(const std::string& name, int* handle) {
        const std::string path = dir + "/" + name;
        ASSERT_TRUE(writeSolidPng(path, 4, 4, 200, 100, 50, 255));
        ASSERT_EQ(E3DCreateSprite(path.c_str(), 0, nullptr, handle), 0) << name;
    }
    void makePictures() {
        SharedAssets& a = game.assets;
        sprite("back.png", &a.back);
        sprite("black.png", &a.black);
        sprite("edge.png", &a.edge);
        sprite("cir1.png", &a.cir[0]);
        sprite("cir2.png", &a.cir[1]);
        sprite("cinfo1.png", &a.cinfo1);
        sprite("cinfo2.png", &a.cinfo2);
        for (int i = 1; i <= 10; ++i) sprite("menu_title" + std::to_string(i) + ".png", &a.menuTitle[i]);
        for (int c = 1; c <= 14; ++c) {
            sprite("c" + std::to_string(c) + ".png", &a.courseSmall[c]);
            sprite("c" + std::to_string(c) + "l.png", &a.courseLarge[c]);
        }
    }
    void makeSounds() {
        const std::string path = dir + "/se.wav";
        ASSERT_TRUE(writeFile(path, silentWav(44100)));
        for (int n = 1; n <= 8; ++n) ASSERT_EQ(E3DLoadSound(path.c_str(), 0, 0, 1, &game.assets.se[n]), 0);
        ASSERT_EQ(E3DLoadSound(path.c_str(), 0, 0, 1, &game.assets.bgm), 0);
    }
    // The Grand Prix menu music as the race teardown loads it.
    void loadMenuMusic() {
        const std::string path = dir + "/music.wav";
        ASSERT_TRUE(writeFile(path, silentWav(44100 * 4)));
        ASSERT_EQ(E3DLoadSound(path.c_str(), 0, 0, 1, &raceObjects.gpMenuMusic), 0);
    }

    // Runs one dispatcher frame and returns the menu sounds it started, bit n for s<n>.
    int frame() { return dispatchFrameSounds(); }
    void runTo(int sceneFrames) {
        while (game.sceneFrames < sceneFrames) frame();
    }
    // One press: down for this frame, up after it (with a keyboard snapshot in between, as a
    // finger leaves the key for at least a frame).
    int tap(int key) { return tapKeyFrame(key); }
    // finalPlace of cars 0..11.
    static void setPlaces(const std::vector<int>& places) {
        for (size_t i = 0; i < places.size(); ++i) raceCars[i].finalPlace = places[i];
    }
    static void setPoints(const std::vector<int>& points) {
        for (int& p : game.progress.gpPoints) p = 0;
        for (size_t i = 0; i < points.size(); ++i) game.progress.gpPoints[i] = points[i];
    }
    static std::vector<int> order() { return std::vector<int>(game.gpOrder, game.gpOrder + 12); }

    static std::string textAtOr(float x, float y) {
        const E3DDrawnText* t = textAt(x, y);
        return t ? t->text : std::string("(none)");
    }
    static int liveObjects() {
        int n = 0;
        E3DGetLiveObjectCount(&n);
        return n;
    }
};

inline int se(int n) { return 1 << n; }

}  // namespace gptest
