// Fuzz target: any bytes as config.ini. The reader must stay inside its buffers, keep the name
// terminated, and give the same settings when it reads the same bytes again.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/config.h"
#include "data/game_state.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void readBytes(const uint8_t* data, size_t size) {
    static const uint8_t empty = 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(size ? data : &empty), size ? size : 1, "rb");
    check(f != nullptr);
    if (size == 0) std::fgetc(f);  // an empty file: start at its end
    readConfigStream(f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::memset(&game, 0x5A, sizeof game);
    readBytes(data, size);
    check(std::strlen(game.playerName) <= 29);
    for (size_t i = 29; i < sizeof game.playerName; ++i) check(game.playerName[i] == '\0');
    check(std::memchr(game.playerName, '\n', sizeof game.playerName) == nullptr);
    check(game.drawPlaceWindow == (game.lightDrawing == 1 ? 6 : 12));

    GameState first;
    std::memcpy(&first, &game, sizeof game);
    std::memset(&game, 0, sizeof game);
    readBytes(data, size);
    check(std::memcmp(first.playerName, game.playerName, sizeof game.playerName) == 0);
    check(first.lightDrawing == game.lightDrawing && first.screenModeArg == game.screenModeArg &&
          first.drawAllCars == game.drawAllCars);
    const double a[] = {first.bgmVolume, first.engineVolume, first.squealVolume, first.crashVolume, first.effectVolume};
    const double b[] = {game.bgmVolume, game.engineVolume, game.squealVolume, game.crashVolume, game.effectVolume};
    for (int i = 0; i < 5; ++i) check((std::isnan(a[i]) && std::isnan(b[i])) || a[i] == b[i]);

    scaleConfigVolumes();
    const double effects[] = {game.engineVolume, game.squealVolume, game.crashVolume, game.effectVolume};
    for (double v : effects) check(v != 0);  // a zero effect volume never survives the scaling
    return 0;
}
