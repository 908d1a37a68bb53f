// A small world for the garage scene tests: a headless engine with the fonts and the catalog, a
// data folder with box-shaped car bodies (encoded below 40, as the game's are), their paint
// layers (special paint on even bodies only; body 7 has no "body" material), the placeholder
// picture, three showrooms, a picture for every shared sprite the garage draws (named after its
// asset, so the draw record tells them apart), and the menu sounds and music.
#pragma once

#include <errno.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/catalog.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/race_car.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "garage/garage.h"
#include "raceorg_fixture.h"
#include "support/scene_entry.h"
#include "support/test_support.h"

namespace garagetest {
constexpr int BODY_COUNT = 42;
constexpr int BODY_WITHOUT_MATERIAL = 7;

inline std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }
inline int se(int n) { return 1 << n; }

// Colours of the list rows: a plain row and the marked one (the cursor row in the shop, the
// equipped item in customize), light yellow at full strength.
constexpr E3DColor4UC WHITE_TEXT = {255, 255, 255, 255};
constexpr E3DColor4UC MARKED_ROW = {255, 255, 240, 120};
inline bool operator==(E3DColor4UC a, E3DColor4UC b) { return a.a == b.a && a.r == b.r && a.g == b.g && a.b == b.b; }

// A question over the showroom is drawn at full strength on a dark backing (black.png, scaled)
// that covers the whole text.
// Whether one dark backing (black.png, 800 x 600 in the game's data, scaled to its box) among the
// first `before` sprites of the last frame covers the box.
inline bool backed(float x0, float y0, float x1, float y1, size_t before = SIZE_MAX) {
    const std::vector<E3DDrawnSprite>& sprites = E3DLastFrame().sprites;
    for (size_t i = 0; i < sprites.size() && i < before; ++i) {
        const E3DDrawnSprite& s = sprites[i];
        if (s.picture.size() < 9 || s.picture.substr(s.picture.size() - 9) != "black.png" || s.colour.a < 100) continue;
        if (s.x <= x0 && s.y <= y0 && s.x + 800 * s.scaleX >= x1 && s.y + 600 * s.scaleY >= y1) return true;
    }
    return false;
}

inline void expectBackedQuestion(const E3DDrawnText* q, float width) {
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->colour == MARKED_ROW);
    EXPECT_TRUE(backed(q->x, q->y, q->x + width, q->y + 17)) << q->text << " has no backing";
}

// The stat panel over the showroom stands on a dark backing: each bar (bar.png and bar2.png are
// 1 x 14 in the game's data, so a bar is scaleX pixels long) on one drawn before it, and the label
// of its row (the narrow face: 6 pixels a half-width character, 12 any other) on one too.
inline void expectStatPanelBacked() {
    const E3DFrameRecord& f = E3DLastFrame();
    int bars = 0;
    for (size_t i = 0; i < f.sprites.size(); ++i) {
        const E3DDrawnSprite& s = f.sprites[i];
        const size_t slash = s.picture.rfind('/');
        const std::string name = s.picture.substr(slash == std::string::npos ? 0 : slash + 1);
        if (name != "bar.png" && name != "bar2.png") continue;
        ++bars;
        EXPECT_TRUE(backed(s.x, s.y, s.x + s.scaleX, s.y + 14 * s.scaleY, i)) << name << " at y " << s.y << " has no backing";
        if (name != "bar.png") continue;
        const E3DDrawnText* label = nullptr;
        for (const E3DDrawnText& t : f.texts)
            if (t.font == game.fonts.fontNarrow && t.y == s.y && t.x < s.x) label = &t;
        ASSERT_NE(label, nullptr) << "no label beside the bar at y " << s.y;
        float width = 0;
        for (unsigned char c : label->text)
            if (c < 0x80) width += 6;
            else if (c >= 0xC0) width += 12;
        EXPECT_TRUE(backed(label->x, label->y, label->x + width, label->y + 17)) << label->text << " has no backing";
    }
    EXPECT_GT(bars, 0) << "no stat bars drawn";
}

inline std::string silentWav(int samples) {
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint32_t data = uint32_t(samples) * 2;
    return "RIFF" + le32(36 + data) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(44100) + le32(88200) +
           le16(2) + le16(16) + "data" + le32(data) + std::string(data, '\0');
}

inline bool hasSpecialPaint(int body) { return body % 2 == 0; }

// The data folder, written once per test program (programs run side by side, each with its own).
inline const std::string& garageData() {
    static const std::string root = [] {
        const std::string r = freshTempDir(std::string("garage_data/") + program_invocation_short_name) + "/";
        using raceorg::sub;
        for (int b = 0; b < BODY_COUNT; ++b) {
            const std::string dir = "model/car/" + std::to_string(b) + "/";
            raceorg::writeBoxModel(sub(r, dir + "car.sig"), b < FIRST_PLAIN_BODY ? modelDecodeKey : nullptr,
                                   b != BODY_WITHOUT_MATERIAL);
            writeSolidPng(sub(r, dir + "body" + std::to_string(b) + ".png"), 8, 8, 40, 40, 40, 255);
            writeSolidPng(sub(r, dir + "bodycolor" + std::to_string(b) + ".png"), 8, 8, 255, 255, 255, 255);
            if (hasSpecialPaint(b)) writeSolidPng(sub(r, dir + "bodysp" + std::to_string(b) + ".png"), 8, 8, 200, 0, 0, 255);
        }
        writeSolidPng(sub(r, "image/dummy512.png"), 8, 8, 0, 0, 0, 255);
        for (const char* room : {"Showroom.sig", "Showroom3.sig", "Showroom2.sig"})
            raceorg::writeBoxModel(sub(r, std::string("model/other/garage/") + room), nullptr, false);
        for (const char* s : {"edge", "black", "gold", "bar", "bar2"}) writeSolidPng(sub(r, std::string("image/") + s + ".png"), 4, 4, 200, 200, 200, 255);
        for (int i = 1; i <= 10; ++i) writeSolidPng(sub(r, "image/menu_title" + std::to_string(i) + ".png"), 4, 4, 9, 9, 9, 255);
        for (int i = 1; i <= 4; ++i) writeSolidPng(sub(r, "image/title_menu" + std::to_string(i) + ".png"), 4, 4, 9, 9, 9, 255);
        for (int i = 1; i <= 11; ++i) writeSolidPng(sub(r, "image/set_" + std::to_string(i) + ".png"), 4, 4, 9, 9, 9, 255);
        writeFile(sub(r, "se/menu.wav"), silentWav(44100));
        return r;
    }();
    return root;
}

class GarageScenes : public ::testing::Test, public DrawnFrame {
protected:
    int liveAtStart = 0;

    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        ASSERT_EQ(createFonts(), 0);
        garage = GarageState{};
        for (RaceCar& c : raceCars) c = RaceCar{};
        fillCatalog();
        prepareWorld();
        if (HasFatalFailure() || IsSkipped()) return;
        game.progress.currentCar = 1;
        game.progress.ownedCars[1] = 1;
        game.progress.gold = 100000;
        ASSERT_EQ(E3DGetLiveObjectCount(&liveAtStart), 0);
    }
    // The data folder, the new-game progress and the shared assets: the small folder of this
    // header unless a test chooses another.
    virtual void prepareWorld() {
        const std::string& root = garageData();
        std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", root.c_str());
        game.carModelCount = BODY_COUNT;
        setStartUpProgress();
        resetProgress();
        loadAssets(root);
    }
    void TearDown() override { stopEngine(); }

    void sprite(const std::string& path, int* handle) {
        ASSERT_EQ(E3DCreateSprite(path.c_str(), 0, nullptr, handle), 0) << path;
    }
    void loadAssets(const std::string& root) {
        SharedAssets& a = game.assets;
        const std::string img = root + "image/";
        sprite(img + "edge.png", &a.edge);
        sprite(img + "black.png", &a.black);
        sprite(img + "gold.png", &a.gold);
        sprite(img + "bar.png", &a.bar);
        sprite(img + "bar2.png", &a.bar2);
        for (int i = 1; i <= 10; ++i) sprite(img + "menu_title" + std::to_string(i) + ".png", &a.menuTitle[i]);
        for (int i = 0; i < 4; ++i) sprite(img + "title_menu" + std::to_string(i + 1) + ".png", &a.titleMenu[i]);
        for (int i = 1; i <= 11; ++i) sprite(img + "set_" + std::to_string(i) + ".png", &a.partSetImages[i]);
        const char* rooms[3] = {"Showroom.sig", "Showroom3.sig", "Showroom2.sig"};
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(E3DSigLoad((root + "model/other/garage/" + rooms[i]).c_str(), 0, 0.3f, &a.showroom[i]), 0);
        const std::string wav = root + "se/menu.wav";
        for (int n = 1; n <= 8; ++n) ASSERT_EQ(E3DLoadSound(wav.c_str(), 0, 0, 1, &a.se[n]), 0);
        ASSERT_EQ(E3DLoadSound(wav.c_str(), 0, 0, 1, &a.bgm), 0);
    }

    // One dispatcher frame; returns the menu sounds it started, bit n for s<n>.
    int frame() { return dispatchFrameSounds(); }
    void runTo(int sceneFrames) {
        for (int guard = 0; game.sceneFrames < sceneFrames && guard < 10000; ++guard) frame();
    }
    // A key down for one frame, then up for a keyboard snapshot: one press.
    int tap(int key) { return tapKeyFrame(key); }
    int taps(int key, int n) {
        int s = 0;
        for (int i = 0; i < n; ++i) s |= tap(key);
        return s;
    }
    int live() {
        int n = 0;
        E3DGetLiveObjectCount(&n);
        return n;
    }

    static const RaceCar& displayCar() { return raceCars[0]; }
    // Where the display car stands and the way it faces (degrees about Y, 0 = +Z).
    static E3DVec3 carPos() {
        E3DVec3 p{};
        EXPECT_EQ(E3DGetPos(displayCar().model, &p), 0);
        return p;
    }
    static float carHeading() {
        const int m = displayCar().model;
        E3DVec3 a{}, b{};
        E3DGetPos(m, &a);
        E3DPosForward(m, 100);
        E3DGetPos(m, &b);
        E3DSetPos(m, a);
        return float(std::atan2(b.x - a.x, b.z - a.z) * 180.0 / M_PI);
    }

    static std::string fileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }
    static std::vector<E3DDrawnText> textsAt(float x) {
        std::vector<E3DDrawnText> out;
        for (const E3DDrawnText& t : E3DLastFrame().texts)
            if (t.x == x) out.push_back(t);
        return out;
    }
    static bool modelDrawn(int handle) {
        for (const E3DDrawnModel& m : E3DLastFrame().models)
            if (m.kind == 0 && m.handle == handle) return true;
        return false;
    }
    // The colour layer composed into the display car's texture in the last frame, if any.
    static const E3DDrawnSprite* composedLayer(const std::string& name) {
        for (const E3DDrawnSprite& s : E3DLastFrame().sprites)
            if (s.scene == displayCar().paintTarget[0] && fileName(s.picture) == name) return &s;
        return nullptr;
    }
};

}  // namespace garagetest
