// The engine's 2D path, keyboard and handle rules, headless.
#include <gtest/gtest.h>

#include <cstdio>

#include "data/codes.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "support/test_support.h"

namespace {

class Engine2D : public ::testing::Test {
protected:
    void SetUp() override {
        swapChain = startHeadlessEngine();
        ASSERT_NE(swapChain, 0);
        dir = freshTempDir("engine2d");
        ASSERT_TRUE(writeSolidPng(dir + "/a.png", 64, 32, 255, 0, 0, 255));
    }
    void TearDown() override { stopEngine(); }
    int swapChain = 0;
    std::string dir;
};

TEST_F(Engine2D, FrameRecordsSpritesInDepthOrderAndDecodedJapaneseText) {
    int sprite = 0, font = 0;
    ASSERT_EQ(E3DCreateSprite((dir + "/a.png").c_str(), 0, nullptr, &sprite), 0);
    int w = 0, h = 0;
    ASSERT_EQ(E3DGetSpriteSize(sprite, &w, &h), 0);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    ASSERT_EQ(E3DCreateFont(20, 0, 800, 0, 0, 0, "MS ゴシック", &font), 0);

    ASSERT_EQ(E3DBeginScene(swapChain, 0, -1), 0);
    ASSERT_EQ(E3DBeginSprite(), 0);
    ASSERT_EQ(E3DSetSpriteARGB(sprite, {128, 10, 20, 30}), 0);
    ASSERT_EQ(E3DRenderSprite(sprite, 2.0f, 0.5f, {100, 50, 0.0f}), 0);  // nearest: drawn last
    ASSERT_EQ(E3DSetSpriteRotation(sprite, {5, 6}, 30.0f), 0);
    ASSERT_EQ(E3DRenderSprite(sprite, 1.0f, 1.0f, {7, 8, 0.5f}), 0);
    ASSERT_EQ(E3DEndSprite(), 0);
    ASSERT_EQ(E3DDrawTextByFontID(swapChain, font, {10, 20}, "設定ファイル", {255, 255, 255, 50}, -1), 0);
    ASSERT_EQ(E3DDrawText({320, 450}, 0.8f, {255, 255, 255, 255}, "Push Enter Key!!"), 0);
    ASSERT_EQ(E3DEndScene(), 0);
    ASSERT_EQ(E3DPresent(swapChain), 0);

    const E3DFrameRecord& f = E3DLastFrame();
    ASSERT_EQ(f.sprites.size(), 2u);
    EXPECT_FLOAT_EQ(f.sprites[0].z, 0.5f);
    EXPECT_FLOAT_EQ(f.sprites[0].x, 7);
    EXPECT_FLOAT_EQ(f.sprites[0].rotDegrees, 30.0f);
    EXPECT_FLOAT_EQ(f.sprites[1].x, 100);
    EXPECT_FLOAT_EQ(f.sprites[1].scaleX, 2.0f);
    EXPECT_EQ(f.sprites[1].colour.a, 128);
    EXPECT_EQ(f.sprites[1].colour.b, 30);
    EXPECT_FLOAT_EQ(f.sprites[1].rotDegrees, 0.0f);  // rotation set after the first draw
    EXPECT_NE(f.sprites[1].picture.find("a.png"), std::string::npos);
    ASSERT_EQ(f.texts.size(), 2u);
    EXPECT_EQ(f.texts[0].text, reinterpret_cast<const char*>(u8"設定ファイル"));
    EXPECT_EQ(f.texts[0].font, font);
    EXPECT_EQ(f.texts[0].colour.b, 50);
    EXPECT_EQ(f.texts[1].text, "Push Enter Key!!");
    EXPECT_FLOAT_EQ(f.texts[1].scale, 0.8f);
    EXPECT_EQ(f.texts[1].font, 0);

    // The next frame starts empty.
    EXPECT_TRUE(E3DCurrentFrame().sprites.empty());
}

// The record reuses the strings of earlier frames: each frame must still hold its own paths and
// texts, whatever their lengths were before, and equal depths keep the call order.
TEST_F(Engine2D, RecordsStayExactAcrossFramesThatReuseTheirStrings) {
    const std::string longDir = dir + "/a_folder_with_a_rather_long_name_for_the_pictures";
    ASSERT_EQ(system(("mkdir -p '" + longDir + "'").c_str()), 0);
    ASSERT_TRUE(writeSolidPng(longDir + "/b.png", 8, 8, 0, 255, 0, 255));
    int shortSprite = 0, longSprite = 0;
    ASSERT_EQ(E3DCreateSprite((dir + "/a.png").c_str(), 0, nullptr, &shortSprite), 0);
    ASSERT_EQ(E3DCreateSprite((longDir + "/b.png").c_str(), 0, nullptr, &longSprite), 0);
    struct Text {
        const char* drawn;       // CP932, as the game passes it
        const char8_t* recorded;  // UTF-8, as the record holds it
    };
#define BOTH(x) {x, u8##x}
    struct Frame {
        Text texts[3];
        int order[3];  // sprites in call order: 0 short, 1 long; all drawn at the same depth
    };
    const Frame frames[] = {
        {{BOTH("LAP 1/3  0.12.345 and a long tail of text"), BOTH("x"), {}}, {1, 0, 1}},
        {{BOTH("y"), BOTH("設定ファイルをよみこみました。しばらくおまちください"), BOTH("z")}, {0, 0, 1}},
        {{BOTH(""), BOTH("LAP 2/3"), {}}, {1, 1, 0}},
        {{BOTH("a text longer than any drawn in the frames before this one was"), {}, {}}, {0, 1, 0}},
    };
#undef BOTH
    for (const Frame& fr : frames) {
        ASSERT_EQ(E3DBeginScene(swapChain, 0, -1), 0);
        ASSERT_EQ(E3DBeginSprite(), 0);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(E3DRenderSprite(fr.order[i] ? longSprite : shortSprite, 1, 1, {float(i), 0, 0.5f}), 0);
        for (const Text& t : fr.texts)
            if (t.drawn) {
                ASSERT_EQ(E3DDrawText({0, 0}, 1.0f, {255, 255, 255, 255}, t.drawn), 0);
            }
        ASSERT_EQ(E3DEndSprite(), 0);
        ASSERT_EQ(E3DEndScene(), 0);
        ASSERT_EQ(E3DPresent(swapChain), 0);
        const E3DFrameRecord& f = E3DLastFrame();
        ASSERT_EQ(f.sprites.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(f.sprites[size_t(i)].x, float(i));
            EXPECT_EQ(f.sprites[size_t(i)].picture, fr.order[i] ? longDir + "/b.png" : dir + "/a.png");
        }
        size_t n = 0;
        for (const Text& t : fr.texts)
            if (t.drawn) {
                ASSERT_LT(n, f.texts.size());
                EXPECT_EQ(f.texts[n++].text, reinterpret_cast<const char*>(t.recorded));
            }
        EXPECT_EQ(f.texts.size(), n);
    }
}

// A picture long unshown lets go of its texture and is read from its file when next shown: as
// loaded it shows again; changed or gone, the draw fails without a crash. One shown every frame
// keeps its texture, whatever became of its file.
TEST_F(Engine2D, LongUnshownPicturesAreReadAgainFromTheirFiles) {
    struct Case {
        const char* name;
        bool shownEveryFrame;
        int fileAfterwards;  // 0 unchanged, 1 rewritten with another picture, 2 removed
        bool drawsAfterIdle;
    } cases[] = {
        {"kept.png", true, 1, true},      {"same.png", false, 0, true},
        {"changed.png", false, 1, false}, {"gone.png", false, 2, false},
    };
    int sprite[4] = {};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(writeSolidPng(dir + "/" + cases[i].name, 40, 20, 0, 200, 0, 255));
        ASSERT_EQ(E3DCreateSprite((dir + "/" + cases[i].name).c_str(), 0, nullptr, &sprite[i]), 0);
    }
    auto frame = [&](bool all) {
        ASSERT_EQ(E3DBeginScene(swapChain, 0, -1), 0);
        for (int i = 0; i < 4; ++i)
            if (all || cases[i].shownEveryFrame) {
                ASSERT_EQ(E3DRenderSprite(sprite[i], 1, 1, {0, 0, 0}), 0);
            }
        ASSERT_EQ(E3DEndScene(), 0);
        ASSERT_EQ(E3DPresent(swapChain), 0);
    };
    frame(true);
    for (int i = 0; i < 4; ++i) {
        const std::string path = dir + "/" + cases[i].name;
        if (cases[i].fileAfterwards == 1) {
            ASSERT_TRUE(writeSolidPng(path, 40, 20, 9, 9, 9, 255));
        } else if (cases[i].fileAfterwards == 2) {
            ASSERT_EQ(std::remove(path.c_str()), 0);
        }
    }
    for (int f = 0; f < 30; ++f) frame(true);  // recently shown: nothing is read again
    for (int f = 0; f < 400; ++f) frame(false);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(E3DBeginScene(swapChain, 0, -1), 0);
        EXPECT_EQ(E3DRenderSprite(sprite[i], 1, 1, {5, 6, 0}) == 0, cases[i].drawsAfterIdle);
        ASSERT_EQ(E3DEndScene(), 0);
        ASSERT_EQ(E3DPresent(swapChain), 0);
        EXPECT_EQ(E3DLastFrame().sprites.size(), cases[i].drawsAfterIdle ? 1u : 0u);
        int w = 0, h = 0;
        EXPECT_EQ(E3DGetSpriteSize(sprite[i], &w, &h), 0);
        EXPECT_EQ(w, 40);
        EXPECT_EQ(E3DDestroySprite(sprite[i]), 0);
    }
}

TEST_F(Engine2D, BadHandlesAndMissingFilesFailWithoutCrashing) {
    int sprite = 0, font = 0, w = 0, h = 0;
    EXPECT_NE(E3DCreateSprite((dir + "/missing.png").c_str(), 0, nullptr, &sprite), 0);
    ASSERT_TRUE(writeFile(dir + "/broken.png", "\x89PNG\r\n\x1a\nnot really"));
    EXPECT_NE(E3DCreateSprite((dir + "/broken.png").c_str(), 0, nullptr, &sprite), 0);
    // A real picture cut off or with a byte changed: refused when the sprite is made, though its
    // pixels would only be decoded when it is first shown.
    ASSERT_TRUE(writeSolidPng(dir + "/whole.png", 40, 30, 10, 200, 30, 255));
    const std::string whole = readFile(dir + "/whole.png");
    ASSERT_GT(whole.size(), 60u);
    std::string changed = whole;
    changed[whole.size() / 2] = char(changed[whole.size() / 2] ^ 0x10);
    for (const std::string& bad : {whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 4), changed}) {
        ASSERT_TRUE(writeFile(dir + "/damaged.png", bad));
        EXPECT_NE(E3DCreateSprite((dir + "/damaged.png").c_str(), 0, nullptr, &sprite), 0) << bad.size() << " bytes";
    }
    EXPECT_EQ(E3DCreateSprite((dir + "/whole.png").c_str(), 0, nullptr, &sprite), 0);
    EXPECT_EQ(E3DDestroySprite(sprite), 0);
    EXPECT_NE(E3DRenderSprite(12345, 1, 1, {0, 0, 0}), 0);
    EXPECT_NE(E3DGetSpriteSize(0, &w, &h), 0);
    EXPECT_NE(E3DDestroySprite(-1), 0);
    EXPECT_NE(E3DSetSpriteARGB(99, {0, 0, 0, 0}), 0);
    EXPECT_NE(E3DDrawTextByFontID(swapChain, 77, {0, 0}, "x", {255, 255, 255, 255}, -1), 0);
    EXPECT_NE(E3DCreateFont(0, 0, 400, 0, 0, 0, "MS ゴシック", &font), 0);
    EXPECT_NE(E3DBeginScene(4242, 0, -1), 0);
    EXPECT_NE(E3DPresent(swapChain + 100), 0);
    EXPECT_NE(E3DCreateRenderTargetTexture({0, 512}, 22, &sprite, &w, &h, 1), 0);
    EXPECT_NE(E3DCreateRenderTargetTexture({512, 512}, 7, &sprite, &w, &h, 1), 0);
    EXPECT_NE(E3DDestroyRenderTargetTexture(swapChain, 1), 0);  // the screen is not a target
}

TEST_F(Engine2D, SpritesOfOnePictureShareItsTextureUntilTheLastGoes) {
    ASSERT_TRUE(writeSolidPng(dir + "/b.png", 64, 32, 0, 0, 255, 255));
    const std::string a = dir + "/a.png", b = dir + "/b.png";
    const E3DColor4UC red{255, 255, 0, 0};
    auto live = [] {
        int n = -1;
        EXPECT_EQ(E3DGetLiveObjectCount(&n), 0);
        return n;
    };
    // The texture each sprite shows, from the frame record.
    auto shown = [&](const std::vector<int>& sprites) {
        E3DBeginScene(swapChain, 0, -1);
        for (int s : sprites) EXPECT_EQ(E3DRenderSprite(s, 1, 1, {0, 0, 0}), 0);
        E3DEndScene();
        E3DPresent(swapChain);
        std::vector<int> t;
        for (const auto& d : E3DLastFrame().sprites) t.push_back(d.texture);
        return t;
    };
    const int before = live();
    int s1 = 0, s2 = 0, keyed = 0, other = 0;
    ASSERT_EQ(E3DCreateSprite(a.c_str(), 0, nullptr, &s1), 0);
    ASSERT_EQ(E3DCreateSprite(a.c_str(), 0, nullptr, &s2), 0);
    EXPECT_EQ(live(), before + 3) << "two sprites, one texture";
    ASSERT_EQ(E3DCreateSprite(a.c_str(), 1, &red, &keyed), 0);
    ASSERT_EQ(E3DCreateSprite(b.c_str(), 0, nullptr, &other), 0);
    std::vector<int> t = shown({s1, s2, keyed, other});
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], t[1]);
    EXPECT_NE(t[2], t[0]) << "a colour key makes another picture";
    EXPECT_NE(t[3], t[0]);
    // The picture lives on with the sprites still showing it.
    ASSERT_EQ(E3DDestroySprite(s1), 0);
    EXPECT_EQ(shown({s2}), std::vector<int>{t[0]});
    // The same file written anew is a new picture.
    ASSERT_TRUE(writeSolidPng(a, 64, 32, 0, 255, 0, 255));
    int fresh = 0;
    ASSERT_EQ(E3DCreateSprite(a.c_str(), 0, nullptr, &fresh), 0);
    EXPECT_NE(shown({fresh}).at(0), t[0]);
    for (int s : {s2, keyed, other, fresh}) ASSERT_EQ(E3DDestroySprite(s), 0);
    EXPECT_EQ(live(), before);
    EXPECT_NE(E3DRenderSprite(s2, 1, 1, {0, 0, 0}), 0);
}

TEST_F(Engine2D, RenderTargetComposesSpritesAndShowsThroughASprite) {
    int before = 0;
    ASSERT_EQ(E3DGetLiveObjectCount(&before), 0);
    int scene = 0, texture = 0, status = 0, shown = 0, body = 0;
    ASSERT_EQ(E3DCreateRenderTargetTexture({512, 512}, 22, &scene, &texture, &status, 1), 0);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(E3DCreateSprite((dir + "/a.png").c_str(), 0, nullptr, &body), 0);
    ASSERT_EQ(E3DCreateSprite((dir + "/a.png").c_str(), 0, nullptr, &shown), 0);
    ASSERT_EQ(E3DSetTextureToDispObj(-2, shown, texture), 0);
    int w = 0, h = 0;
    ASSERT_EQ(E3DGetSpriteSize(shown, &w, &h), 0);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);

    ASSERT_EQ(E3DBeginScene(scene, 0, -1), 0);
    ASSERT_EQ(E3DBeginSprite(), 0);
    ASSERT_EQ(E3DRenderSprite(body, 1, 1, {0, 0, 0}), 0);
    ASSERT_EQ(E3DEndSprite(), 0);
    ASSERT_EQ(E3DEndScene(), 0);
    ASSERT_EQ(E3DBeginScene(swapChain, 0, -1), 0);
    ASSERT_EQ(E3DBeginSprite(), 0);
    ASSERT_EQ(E3DRenderSprite(shown, 1, 1, {0, 0, 0}), 0);
    ASSERT_EQ(E3DEndSprite(), 0);
    ASSERT_EQ(E3DEndScene(), 0);
    ASSERT_EQ(E3DPresent(swapChain), 0);
    const E3DFrameRecord& f = E3DLastFrame();
    ASSERT_EQ(f.sprites.size(), 2u);
    EXPECT_EQ(f.sprites[0].scene, scene);
    EXPECT_EQ(f.sprites[1].scene, swapChain);
    EXPECT_EQ(f.sprites[1].texture, texture);

    ASSERT_EQ(E3DDestroyRenderTargetTexture(scene, texture), 0);
    ASSERT_EQ(E3DDestroySprite(body), 0);
    ASSERT_EQ(E3DDestroySprite(shown), 0);
    int after = 0;
    ASSERT_EQ(E3DGetLiveObjectCount(&after), 0);
    EXPECT_EQ(after, before);
}

// A key counts as pressed on the first frame of a press (count below 2), as held afterwards. Every
// press between two frames is seen: a tap reads down for one frame, and two taps that fall into
// one slow frame read as two fresh presses in two frames, as a re-press of a held key does.
TEST_F(Engine2D, KeyboardFirstFrameRule) {
    int state[256], count[256];
    struct Step {
        const char* events;  // before the frame: d press, u release
        int wantState, wantCount;
    };
    const Step steps[] = {
        {"", 0, 0},    // idle
        {"d", 1, 1},   // press begins: count 1
        {"", 1, 2},    // held
        {"", 1, 3},
        {"u", 0, 0},   // released
        {"du", 1, 1},  // a tap between frames reads down for one frame
        {"", 0, 0},
        {"dudu", 1, 1},  // two taps in one frame: the second is the next frame's press
        {"", 1, 1},
        {"", 0, 0},
        {"d", 1, 1},
        {"", 1, 2},
        {"ud", 1, 1},  // released and pressed again between frames: a fresh press
        {"", 1, 2},
        {"u", 0, 0},
        {"dddd", 1, 1},  // presses without a release between them are one press
        {"u", 0, 0},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const Step& s = steps[i];
        for (const char* e = s.events; *e; ++e) E3DFeedKey(VK_RETURN, *e == 'd' ? 1 : 0);
        ASSERT_EQ(E3DGetKeyboardState(state), 0);
        ASSERT_EQ(E3DGetKeyboardCnt(count), 0);
        EXPECT_EQ(state[VK_RETURN], s.wantState) << "step " << i;
        EXPECT_EQ(count[VK_RETURN], s.wantCount) << "step " << i;
        EXPECT_EQ(state[VK_BACK], 0);
    }
    EXPECT_NE(E3DFeedKey(256, 1), 0);
}

// A long stall does not replay a burst of presses: at most eight wait for frames.
TEST_F(Engine2D, KeyboardPressesWaitingAreCapped) {
    int state[256], count[256];
    for (int i = 0; i < 20; ++i) {
        E3DFeedKey(VK_RIGHT, 1);
        E3DFeedKey(VK_RIGHT, 0);
    }
    int presses = 0;
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_EQ(E3DGetKeyboardState(state), 0);
        ASSERT_EQ(E3DGetKeyboardCnt(count), 0);
        if (state[VK_RIGHT] == 1 && count[VK_RIGHT] == 1) ++presses;
    }
    EXPECT_EQ(presses, 8);
}

TEST(EngineLifecycle, CallsBeforeInitFailAndByeIsRepeatable) {
    E3DBye();
    int sprite = 0, fps = 0;
    EXPECT_NE(E3DCreateSprite("x.png", 0, nullptr, &sprite), 0);
    EXPECT_NE(E3DWaitbyFPS(60, &fps), 0);
    EXPECT_NE(E3DBeginSprite(), 0);
    EXPECT_EQ(E3DBye(), 0);
    int sc = startHeadlessEngine();
    ASSERT_NE(sc, 0);
    EXPECT_EQ(E3DWaitbyFPS(60, &fps), 0);
    EXPECT_EQ(fps, 60);
    EXPECT_NE(E3DUseHeadless(0), 0);  // the back end cannot change while running
    EXPECT_NE(E3DSetProjection(0, 100, 60), 0);
    EXPECT_EQ(E3DSetProjection(10, 60000, 60), 0);
    stopEngine();
}

}  // namespace
