// Fuzz target: the game's whole start (the shared pictures, showrooms, sounds, the menu music, the
// count files and the save) on a copy of the built data folder with one file replaced by the input.
// The input's first byte picks the file, the rest is its new contents. Whatever the bytes are, the
// start either goes through or stops with exactly one message naming the file; the car model count
// stays within the arrays that hold the models; the file is put back after each input.
// The data folder is the built one (scripts/build makes it): ZK_FUZZ_DATA names another.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/shared_assets.h"
#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "fuzz_support.h"

using fuzz::check;

namespace {

// The files the start reads, by the reader behind them; "" stands for the player's save file.
const char* const FILES[] = {"image/back.png",
                             "image/cir.png",  // one picture, two sprites
                             "image/set_11.png",
                             "model/other/garage/Showroom.sig",
                             "model/other/garage/Showroom2.sig",
                             "se/s1.wav",
                             "se/sig2.wav",
                             "bgm/1.ogg",
                             "model/car/carnum.ini",
                             "race/racenum.ini",
                             ""};
constexpr int FILE_COUNT = int(sizeof FILES / sizeof FILES[0]);

struct Copy {
    std::string data;  // the copied data folder, ending with '/'
    std::string save;  // the save file in the scratch home
    std::vector<std::string> original;  // each file's bytes as built
};

std::string readAll(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

void put(const std::string& path, const std::string& bytes) {
    fuzz::writeFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

const Copy& copy() {
    static Copy c;
    if (!c.data.empty()) return c;
    const std::string& root = fuzz::scratch("startup");
    const char* from = std::getenv("ZK_FUZZ_DATA");
    const std::string source = from && *from ? from : ZK_FUZZ_DATA_DIR;
    c.data = root + "data/";
    const std::string cmd = "cp -r '" + source + "' '" + root + "data'";
    if (std::system(cmd.c_str()) != 0 || readAll(c.data + "image/back.png").empty()) {
        std::fprintf(stderr, "startup fuzz: no built data folder at %s (run scripts/build, or set ZK_FUZZ_DATA)\n",
                     source.c_str());
        std::exit(1);
    }
    // A home of the run's own: the player's real save is never read or written.
    const std::string home = root + "home";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    check(std::system(("mkdir -p '" + home + "/data/zk'").c_str()) == 0);
    c.save = home + "/data/zk/savedata.zkf";
    for (const char* f : FILES) c.original.push_back(*f ? readAll(c.data + f) : std::string());
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Copy& c = copy();
    const int pick = data[0] % FILE_COUNT;
    const bool isSave = !*FILES[pick];
    const std::string path = isSave ? c.save : c.data + FILES[pick];
    fuzz::writeFile(path, data + 1, size - 1);

    E3DUseHeadless(1);
    std::memset(&game, 0, sizeof game);
    check(E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &game.swapChain) == 0);
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", c.data.c_str());
    const int messages = platformMessageCount();
    const int result = loadSharedAssets();
    const int told = platformMessageCount() - messages;
    check(result == 0 || result == 1);
    if (result == 1) {
        // Only the replaced file can stop the start, and the one message names it.
        check(!isSave);
        check(told == 1);
        const char* name = std::strrchr(FILES[pick], '/') + 1;
        check(std::strstr(platformMessageText(messages), name) != nullptr);
        check(std::strstr(FILES[pick], ".ini") != nullptr ||
              std::strstr(platformMessageText(messages), path.c_str()) != nullptr);
    } else {
        check(game.carModelCount >= 1 && game.carModelCount <= MAX_CAR_MODELS);
        check(told <= (isSave ? 1 : 0));  // a damaged save is told, once
    }
    E3DBye();

    if (isSave)
        std::remove(path.c_str());
    else
        put(path, c.original[size_t(pick)]);
    return 0;
}
