// The kept drawing path: what graphics.ini may hold and what is made of it (a bad or strange file
// is "auto", never a hang), the round trip through the file, and which GL renderers count as
// software and so get the light path by themselves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "data/game_state.h"
#include "data/graphics_setting.h"
#include "data/user_folders.h"
#include "engine/gl/gl_renderer.h"
#include "engine/platform.h"
#include "support/test_support.h"

namespace {

class GraphicsSetting : public ::testing::Test {
protected:
    std::string dir, path;
    char oldDir[4096] = {};
    void SetUp() override {
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = freshTempDir(std::string("graphics/") + info->name());
        ASSERT_EQ(enterGameHome(dir), 0);
        char folder[1024];
        ASSERT_EQ(userConfigFolder(folder, sizeof folder), 0);
        ASSERT_EQ(platformMakeFolders(folder), 0);
        path = std::string(folder) + "graphics.ini";
    }
    void TearDown() override { EXPECT_EQ(chdir(oldDir), 0); }
    void write(const std::string& text) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

TEST_F(GraphicsSetting, FileContentsAndWhatTheyMean) {
    struct Case {
        const char* text;
        int setting;
    } const cases[] = {
        {"light\n", GRAPHICS_LIGHT},   {"full", GRAPHICS_FULL},        {" full \r\n", GRAPHICS_FULL},
        {"auto\n", GRAPHICS_AUTO},     {"", GRAPHICS_AUTO},            {"Full\n", GRAPHICS_AUTO},
        {"fullest\n", GRAPHICS_AUTO},  {"light\nfull\n", GRAPHICS_AUTO}, {"\xff\xfe\x01", GRAPHICS_AUTO},
        {"2\n", GRAPHICS_AUTO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        write(c.text);
        game.graphicsQuality = 99;
        EXPECT_EQ(readGraphicsSetting(), c.setting);
        EXPECT_EQ(game.graphicsQuality, c.setting);
    }
    // Longer than what is read: only its start counts, and that is no word.
    write(std::string(5000, 'f'));
    EXPECT_EQ(readGraphicsSetting(), GRAPHICS_AUTO);
}

TEST_F(GraphicsSetting, MissingPipeOrFolderReadsAsAutoWithoutWaiting) {
    game.graphicsQuality = GRAPHICS_FULL;
    EXPECT_EQ(readGraphicsSetting(), GRAPHICS_AUTO);  // no file yet
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);          // nobody writes into it: a plain open would wait
    game.graphicsQuality = GRAPHICS_FULL;
    EXPECT_EQ(readGraphicsSetting(), GRAPHICS_AUTO);
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    game.graphicsQuality = GRAPHICS_FULL;
    EXPECT_EQ(readGraphicsSetting(), GRAPHICS_AUTO);
    // A folder standing where the file goes: the choice cannot be kept, and says so.
    EXPECT_EQ(writeGraphicsSetting(), -1);
}

TEST_F(GraphicsSetting, WrittenChoiceIsReadBackAndReplacesTheOldOne) {
    for (int setting : {GRAPHICS_FULL, GRAPHICS_LIGHT, GRAPHICS_AUTO}) {
        game.graphicsQuality = setting;
        ASSERT_EQ(writeGraphicsSetting(), 1);
        game.graphicsQuality = -1;
        EXPECT_EQ(readGraphicsSetting(), setting);
    }
    const int engine[3] = {-1, 0, 1};
    for (int s = 0; s < 3; ++s) EXPECT_EQ(graphicsQualityForEngine(s), engine[s]);
}

TEST(RendererName, SoftwareRasterisersAreTold) {
    struct Case {
        const char* name;
        bool software;
    } const cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 SWRAST", true},
        {"Software Rasterizer", true},
        {nullptr, true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"virgl (Mesa)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(e3d::rendererIsSoftware(c.name), c.software) << (c.name ? c.name : "null");
}

}  // namespace
