// Fuzz target: any bytes as carnum.ini and racenum.ini (split at the first 0xFF), read by the
// shared-asset loader on a data folder that holds only those two files. Whatever they say, the
// loader must keep the car model count within the arrays that hold the models, stop with one
// message when carnum.ini names no model and report no file as missing otherwise, and stop at the
// first missing picture having created and kept nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/shared_assets.h"
#include "data/game_state.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "fuzz_support.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int swapChain = 0;
    const std::string& root = fuzz::scratch("count");
    if (!swapChain) {
        E3DUseHeadless(1);
        check(E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &swapChain) == 0);
        const std::string cmd = "mkdir -p " + root + "model/car " + root + "race";
        check(std::system(cmd.c_str()) == 0);
    }
    size_t at = 0;
    const std::string carnum = fuzz::nextPiece(data, size, at);
    const std::string racenum = fuzz::nextPiece(data, size, at);
    fuzz::writeFile(root + "model/car/carnum.ini", reinterpret_cast<const uint8_t*>(carnum.data()), carnum.size());
    fuzz::writeFile(root + "race/racenum.ini", reinterpret_cast<const uint8_t*>(racenum.data()), racenum.size());

    int before = 0;
    check(E3DGetLiveObjectCount(&before) == 0);
    const int messages = platformMessageCount();
    std::memset(&game, 0, sizeof game);
    game.swapChain = swapChain;
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", root.c_str());
    check(loadSharedAssets() == 1);  // no pictures in this folder
    if (game.carModelCount < 1) {
        check(platformMessageCount() == messages + 1);  // no model named: the start stops, saying so
    } else {
        check(game.carModelCount <= MAX_CAR_MODELS);
        // Both counts read: the first shared picture, missing here, stops the start, saying so.
        check(platformMessageCount() == messages + 1);
        check(std::strstr(platformMessageText(messages), "image/back.png") != nullptr);
    }
    int after = 0;
    check(E3DGetLiveObjectCount(&after) == 0 && after == before);
    return 0;
}
