// A small world for the front-menu scene tests: a headless engine with the fonts, a picture for
// every shared sprite the menus draw (each file named after its asset, so the draw record tells
// them apart), the menu sounds and the music, and a working directory of its own for the save file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/game_state.h"
#include "data/save_file.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "menus/menus.h"
#include "support/test_support.h"

namespace menutest {

inline std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// One second of silence: long enough that a sound started in a frame is still playing after it.
inline std::string silentWav(int samples) {
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint32_t data = uint32_t(samples) * 2;
    return "RIFF" + le32(36 + data) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(44100) +
           le32(88200) + le16(2) + le16(16) + "data" + le32(data) + std::string(data, '\0');
}

class MenuScenes : public ::testing::Test, public DrawnFrame {
protected:
    std::string dir;
    char oldCwd[1024] = {};

    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        ASSERT_EQ(createFonts(), 0);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = freshTempDir(std::string("menus/") + info->test_suite_name() + "." + info->name());
        makePictures();
        makeSounds();
        ASSERT_NE(getcwd(oldCwd, sizeof oldCwd), nullptr);
        ASSERT_EQ(enterGameHome(dir), 0);  // a home of its own: the save file is ./savedata.zkf
        mainMenuAnimation = MainMenuAnimation{};
        platformFakePad(0, 0);
        for (int& m : game.progress.padButtons) m = DEFAULT_PAD_MASK;
        game.carModelCount = 41;
        rememberProgressAsSaved();  // as the start-up does: nothing to lose yet
    }
    void TearDown() override {
        if (oldCwd[0]) {
            EXPECT_EQ(chdir(oldCwd), 0);
        }
        platformFakePad(0, 0);
        stopEngine();
    }

    void sprite(const std::string& name, int* handle) {
        const std::string path = dir + "/" + name;
        ASSERT_TRUE(writeSolidPng(path, 8, 8, 200, 100, 50, 255));
        ASSERT_EQ(E3DCreateSprite(path.c_str(), 0, nullptr, handle), 0) << name;
    }
    void makePictures() {
        SharedAssets& a = game.assets;
        sprite("back.png", &a.back);
        sprite("black.png", &a.black);
        sprite("edge.png", &a.edge);
        sprite("title_pic.png", &a.titlePic);
        for (int i = 0; i < 4; ++i) sprite("title_menu" + std::to_string(i + 1) + ".png", &a.titleMenu[i]);
        sprite("logo.png", &a.logo);
        sprite("cir1.png", &a.cir[0]);
        sprite("cir2.png", &a.cir[1]);
        sprite("to.png", &a.to);
        for (int i = 0; i < 5; ++i) sprite("menutab" + std::to_string(i + 1) + ".png", &a.menuTab[i]);
        sprite("gold.png", &a.gold);
        for (int i = 1; i <= 10; ++i) sprite("menu_title" + std::to_string(i) + ".png", &a.menuTitle[i]);
    }
    void makeSounds() {
        const std::string path = dir + "/se.wav";
        ASSERT_TRUE(writeFile(path, silentWav(44100)));
        for (int n = 1; n <= 8; ++n) ASSERT_EQ(E3DLoadSound(path.c_str(), 0, 0, 1, &game.assets.se[n]), 0);
        ASSERT_EQ(E3DLoadSound(path.c_str(), 0, 0, 1, &game.assets.bgm), 0);
    }

    // Runs one dispatcher frame and returns the menu sounds it started, bit n for s<n>.
    int frame() { return dispatchFrameSounds(); }
    // Runs frames until the scene's counter reaches the given value.
    void runTo(int sceneFrames) {
        while (game.sceneFrames < sceneFrames) frame();
    }
    // A key that goes down on this frame and comes up after it: one press. The keyboard takes
    // one snapshot with the key up (no scene frame runs), so the next tap is a new press again,
    // as a player's finger leaves the key for at least a frame.
    int tap(int key) { return tapKeyFrame(key); }
    bool bgmPlaying() {
        int playing = 0;
        E3DIsSoundPlaying(game.assets.bgm, &playing);
        return playing != 0;
    }

};

inline int se(int n) { return 1 << n; }

}  // namespace menutest
