// The built data folder: every picture the game opens loads through the engine, at the size and
// with the transparency the scenes that draw it rely on.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/e3d.h"
#include "support/test_support.h"

namespace {

const std::string DATA = std::string(ZK_BUILD_DIR) + "/data/";

// The pictures the start-up loader, the race set-up and the car assembly open, in their order.
std::vector<std::string> picturesTheGameOpens() {
    std::vector<std::string> p = {"image/back.png", "image/black.png", "image/finish.png", "image/edge.png",
                                  "image/title_pic.png"};
    for (int i = 1; i <= 4; ++i) p.push_back("image/title_menu" + std::to_string(i) + ".png");
    for (const char* n : {"pausemenu", "pausemenu_pad", "rain", "logo", "cir", "to", "menutab"}) p.push_back(std::string("image/") + n + ".png");
    for (int i = 2; i <= 5; ++i) p.push_back("image/menutab" + std::to_string(i) + ".png");
    for (const char* n : {"result", "gold", "reverse", "notice", "cc", "cb", "ca", "ta", "gp", "cex", "cinfo1", "cinfo2"})
        p.push_back(std::string("image/") + n + ".png");
    for (int i = 1; i <= 10; ++i) p.push_back("image/menu_title" + std::to_string(i) + ".png");
    for (const char* n : {"menu_title_ex", "bar", "bar2"}) p.push_back(std::string("image/") + n + ".png");
    for (int i = 1; i <= 11; ++i) p.push_back("image/set_" + std::to_string(i) + ".png");
    // Race set-up: the HUD and start lights, the placeholders and the sphere map.
    for (const char* n : {"tako", "h1"}) p.push_back(std::string("image/") + n + ".png");
    for (int d = 0; d <= 9; ++d) p.push_back("image/m" + std::to_string(d) + ".png");
    for (const char* n : {"fuel1", "fuel2", "tire1", "tire2", "carinfo", "enginecnd1", "enginecnd2"})
        p.push_back(std::string("image/") + n + ".png");
    for (int c = 4; c >= 0; --c) p.push_back("image/count" + std::to_string(c) + ".png");
    for (const char* n : {"hud_base", "hud_basemin", "hud_lap", "spheremap", "dummy256"})
        p.push_back(std::string("image/") + n + ".png");
    p.push_back("dummy256.png");
    // Car assembly: tire smoke and the paint placeholders.
    p.push_back("image/smoke.png");
    p.push_back("image/dummy512.png");
    return p;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    bool ok = false;
    int alpha(int x, int y) const { return px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; }
    const unsigned char* at(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

Picture readPicture(const std::string& rel) {
    Picture p;
    int ch = 0;
    unsigned char* d = stbi_load((DATA + rel).c_str(), &p.w, &p.h, &ch, 4);
    if (!d) return p;
    p.px.assign(d, d + size_t(p.w) * size_t(p.h) * 4);
    stbi_image_free(d);
    p.ok = true;
    return p;
}

TEST(DataPictures, EveryPictureTheGameOpensLoadsAsASprite) {
    ASSERT_NE(startHeadlessEngine(), 0);
    for (const std::string& rel : picturesTheGameOpens()) {
        int sprite = 0, w = 0, h = 0;
        ASSERT_EQ(E3DCreateSprite((DATA + rel).c_str(), 0, nullptr, &sprite), 0) << rel;
        ASSERT_EQ(E3DGetSpriteSize(sprite, &w, &h), 0) << rel;
        EXPECT_GT(w, 0) << rel;
        EXPECT_GT(h, 0) << rel;
        E3DDestroySprite(sprite);
    }
    stopEngine();
}

TEST(DataPictures, SizesMatchWhereTheScenesPlaceThem) {
    struct Case {
        const char* path;
        int w, h;
    };
    const Case cases[] = {
        {"image/back.png", 800, 600},       {"image/edge.png", 800, 600},      {"image/black.png", 800, 600},
        {"image/title_pic.png", 800, 600},  {"image/pausemenu.png", 800, 600}, {"image/pausemenu_pad.png", 800, 600},
        {"image/rain.png", 800, 600},
        {"image/result.png", 800, 600},     {"image/hud_base.png", 800, 600},  {"image/hud_basemin.png", 800, 600},
        {"image/hud_lap.png", 800, 600},    {"image/menu_title1.png", 800, 600},
        {"image/menu_title_ex.png", 800, 600},
        {"image/menutab.png", 163, 145},    {"image/menutab5.png", 163, 145},  {"image/cir.png", 512, 512},
        {"image/dummy512.png", 512, 512},   {"image/dummy256.png", 256, 256},  {"dummy256.png", 256, 256},
    };
    for (const Case& c : cases) {
        const Picture p = readPicture(c.path);
        ASSERT_TRUE(p.ok) << c.path;
        EXPECT_EQ(p.w, c.w) << c.path;
        EXPECT_EQ(p.h, c.h) << c.path;
    }
    // The stat bars are one pixel wide: their horizontal scale is the bar's length in pixels.
    for (const char* bar : {"image/bar.png", "image/bar2.png"}) {
        const Picture p = readPicture(bar);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.w, 1) << bar;
        EXPECT_GE(p.h, 8) << bar;
    }
}

// Layers drawn over the whole screen keep their middle clear: the frame, the headings (only the
// band at the top is drawn), the lap row and the rain.
TEST(DataPictures, OverlaysLeaveTheSceneVisible) {
    const Picture edge = readPicture("image/edge.png");
    ASSERT_TRUE(edge.ok);
    EXPECT_EQ(edge.alpha(400, 300), 0);
    EXPECT_GT(edge.alpha(400, 590), 150);  // the help-line band at the bottom
    for (int n = 1; n <= 11; ++n) {
        const std::string rel = n == 11 ? "image/menu_title_ex.png" : "image/menu_title" + std::to_string(n) + ".png";
        const Picture t = readPicture(rel);
        ASSERT_TRUE(t.ok) << rel;
        EXPECT_GT(t.alpha(200, 20), 150) << rel;
        for (int y = 80; y < 600; y += 40)
            for (int x = 0; x < 800; x += 40) ASSERT_EQ(t.alpha(x, y), 0) << rel << " at " << x << "," << y;
    }
    // hud_lap.png is the band of one lap row, 21 pixels high, at the height of the first row.
    const Picture lap = readPicture("image/hud_lap.png");
    ASSERT_TRUE(lap.ok);
    EXPECT_GT(lap.alpha(700, 75), 50);
    EXPECT_EQ(lap.alpha(700, 60), 0);
    EXPECT_EQ(lap.alpha(700, 90), 0);
    const Picture rain = readPicture("image/rain.png");
    ASSERT_TRUE(rain.ok);
    long clear = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) clear += rain.alpha(x, y) < 8 ? 1 : 0;
    EXPECT_GT(clear, 800L * 600L * 3 / 4);
    EXPECT_LT(clear, 800L * 600L);
}

// The needle turns rpm / 1000 x 22.5 - 45 degrees about its pivot (width / 2 - 10, height / 2) and
// points left at rest, so the face's marks and red zone must sit where that puts the needle.
TEST(DataPictures, TachometerFaceAgreesWithTheNeedle) {
    const Picture needle = readPicture("image/h1.png");
    ASSERT_TRUE(needle.ok);
    const int px = needle.w / 2 - 10, py = needle.h / 2;
    EXPECT_GT(needle.alpha(px, py), 200);          // the hub
    EXPECT_GT(needle.alpha(px - 60, py), 200);     // the pointer, to the left
    EXPECT_EQ(needle.alpha(needle.w - 4, py), 0);  // no second pointer to the right

    const Picture face = readPicture("image/tako.png");
    ASSERT_TRUE(face.ok);
    const float cx = float(face.w) / 2, cy = float(face.h) / 2;
    auto colourAt = [&](float rpm, float radius) {
        const float deg = rpm / 1000.0f * 22.5f - 45.0f;  // clockwise from pointing left
        const float rad = deg * 3.14159265f / 180.0f;
        const int x = int(std::lround(cx - radius * std::cos(rad)));
        const int y = int(std::lround(cy - radius * std::sin(rad)));
        return face.at(x, y);
    };
    const float zoneRadius = face.w * 99.0f / 240.0f;
    for (float rpm : {9250.0f, 10250.0f, 11750.0f}) {
        const unsigned char* c = colourAt(rpm, zoneRadius);
        EXPECT_GT(c[0], 180) << rpm;
        EXPECT_LT(c[1], 90) << rpm;
    }
    for (float rpm : {1250.0f, 4250.0f, 6250.0f}) {
        const unsigned char* c = colourAt(rpm, zoneRadius);
        EXPECT_FALSE(c[0] > 180 && c[1] < 90) << rpm << " is in the red zone";
    }
    // The needle's path is over the face, not off its edge, for the whole 0..12000 sweep.
    for (float rpm = 0; rpm <= 12000; rpm += 1500) EXPECT_GT(colourAt(rpm, float(px) * 0.9f)[3], 200) << rpm;
}

}  // namespace
