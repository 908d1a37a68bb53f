/*
 * Gets the headless engine and the global game state ready for tests, makes the files and folders
 * they need, and reads back what a frame played and drew. The two build starters go through
 * startHeadlessEngine, which zeroes the game state, so whatever a test sets there must be set
 * afterwards. The sound helpers run one dispatcher frame, while the DrawnFrame queries only read
 * the engine's record of the last frame. Engine, game state, environment and working directory are
 * shared by the whole process.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/app.h"
#include "app/shared_assets.h"
#include "data/catalog.h"
#include "data/config.h"
#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "race/race.h"

// Shuts down the engine before starting it, so a test can call this again without stopEngine. A
// return of 0 means the start failed, and game.swapChain then stays zero.
int startHeadlessEngine() {
    E3DBye();
    std::memset(&game, 0, sizeof game);
    E3DUseHeadless(1);
    E3DResetKeys();
    int swapChain = 0;
    if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &swapChain) != 0) return 0;
    game.swapChain = swapChain;
    return swapChain;
}

void stopEngine() { E3DBye(); }

std::string freshTempDir(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path p = fs::path(ZK_BUILD_DIR) / "test-tmp" / name;
    std::error_code ec;
    fs::remove_all(p, ec);
    // Without an error code this call throws on failure, whereas a failed removal above goes
    // unreported.
    fs::create_directories(p);
    return p.string();
}

// Returns -1 as soon as a step fails, with earlier variables left changed. Only data/zk is
// created. A relative dir would resolve against the new working directory on a second call.
int enterGameHome(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(dir) / "data" / "zk", ec);
    if (ec) return -1;
    if (setenv("HOME", (dir + "/home").c_str(), 1) != 0 || setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1) != 0 ||
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1) != 0)
        return -1;
    return chdir((dir + "/data/zk").c_str());
}

bool writeSolidPng(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b,
                   unsigned char a) {
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4) != 0;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, just as an empty file does.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string startGameOnBuild(const std::string& buildDir) {
    if (startHeadlessEngine() == 0) return "engine start";
    if (setMediaDirFromPath((buildDir + "/zk").c_str()) != 0) return "media folder";
    // Success is 1 here, while the neighbouring steps report it as 0.
    if (readConfig() != 1) return "config.ini";
    if (createFonts() != 0) return "fonts";
    fillCatalog();
    if (loadSharedAssets() != 0) return "shared assets";
    return "";
}

std::string startRaceRunsOnBuild(const std::string& buildDir) {
    if (startHeadlessEngine() == 0) return "engine start";
    // Both folders must be written after the engine start, which zeroes the game state.
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s/data/", buildDir.c_str());
    std::snprintf(game.programDir, sizeof game.programDir, "%s/", buildDir.c_str());
    if (prepareRaceRuns() != 0) return "race runs: the data folder holds no cars";
    return "";
}

void expectCarBodyNames(int model) {
    // The negative starting values make a lookup that leaves its output untouched fail the checks
    // below.
    int body = -3, lamp = -3, lampPart = -1;
    E3DGetMaterialNoByName(model, "body", &body);
    E3DGetMaterialNoByName(model, "mat_bl", &lamp);
    E3DGetPartNoByName(model, "blight", &lampPart);
    EXPECT_GE(body, 0);
    EXPECT_GE(lamp, 0);
    EXPECT_GE(lampPart, 0);
}

int dispatchFrameSounds() {
    for (int n = 1; n <= 8; ++n) E3DStopSound(game.assets.se[n]);
    EXPECT_EQ(dispatchScene(), 0) << "scene " << game.sceneCode << " has no frame";
    int started = 0;
    for (int n = 1; n <= 8; ++n) {
        int playing = 0;
        E3DIsSoundPlaying(game.assets.se[n], &playing);
        // Sounds 1 and 3 together give 2 + 8 = 10; bit 0 stays unused.
        if (playing) started |= 1 << n;
    }
    return started;
}

int tapKeyFrame(int key) {
    E3DFeedKey(key, 1);
    const int s = dispatchFrameSounds();
    E3DFeedKey(key, 0);
    int scratch[256];
    E3DGetKeyboardState(scratch);
    return s;
}

// With no slash, rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
std::string DrawnFrame::pictureName(const E3DDrawnSprite& s) { return s.picture.substr(s.picture.rfind('/') + 1); }

std::vector<E3DDrawnSprite> DrawnFrame::spritesNamed(const std::string& name) {
    std::vector<E3DDrawnSprite> out;
    for (const E3DDrawnSprite& s : E3DLastFrame().sprites)
        if (pictureName(s) == name) out.push_back(s);
    return out;
}

const E3DDrawnSprite* DrawnFrame::lastSpriteNamed(const std::string& name) {
    // Binding a reference keeps the returned pointer inside the engine's record instead of a local
    // copy.
    const std::vector<E3DDrawnSprite>& sprites = E3DLastFrame().sprites;
    // The test comes before the decrement: three sprites are visited as 2, 1, 0, and an empty list
    // is skipped without the unsigned index wrapping.
    for (size_t i = sprites.size(); i-- > 0;)
        if (pictureName(sprites[i]) == name) return &sprites[i];
    return nullptr;
}

std::vector<std::string> DrawnFrame::pictureOrder() {
    std::vector<std::string> out;
    for (const E3DDrawnSprite& s : E3DLastFrame().sprites) out.push_back(pictureName(s));
    return out;
}

const E3DDrawnText* DrawnFrame::text(const std::string& utf8) {
    for (const E3DDrawnText& t : E3DLastFrame().texts)
        if (t.text == utf8) return &t;
    return nullptr;
}

const E3DDrawnText* DrawnFrame::textStartingWith(const std::string& utf8) {
    for (const E3DDrawnText& t : E3DLastFrame().texts)
        if (t.text.compare(0, utf8.size(), utf8) == 0) return &t;
    return nullptr;
}

const E3DDrawnText* DrawnFrame::textAt(float x, float y) {
    // The match is exact, with no tolerance, so pass the very coordinates that were drawn.
    for (const E3DDrawnText& t : E3DLastFrame().texts)
        if (t.x == x && t.y == y) return &t;
    return nullptr;
}
