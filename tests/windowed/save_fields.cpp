// Prints the fields of a save file that the playthroughs check, one "name value" per line:
//   build/tests/save_fields savedata.zkf
#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "cli_args.h"

// Exits 2 on bad arguments and 1 when the file cannot be opened. The global game state is set up
// only so that the decoding has a new game's progress to start from.
int main(int argc, char** argv) {
    Cli cli{"save_fields", "Prints the fields of a save file, one \"name value\" line each.", "FILE", nullptr, 0, 1, 1};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    // No options: the arguments are the operands, argv[1] on.
    FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::fprintf(stderr, "save_fields: cannot open %s\n", argv[1]);
        return 1;
    }
    // One byte more than a save holds, so an overlong file gives SAVE_FILE_BYTES + 1 on the
    // "bytes" line instead of passing for the right size.
    unsigned char bytes[SAVE_FILE_BYTES + 1];
    const size_t n = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    std::memset(&game, 0, sizeof game);
    game.carModelCount = MAX_CAR_MODELS;
    setStartUpProgress();
    resetProgress();
    PlayerProgress p = game.progress;
    decodeProgress(bytes, int(n), p);
    const int car = p.currentCar;
    std::printf("bytes %zu\n", n);
    std::printf("gold %d\n", p.gold);
    std::printf("currentCar %d\n", car);
    std::printf("equippedEngine %d\n", p.equippedEngine);
    for (int e = 0; e < 15; ++e) std::printf("ownedEngine%d %d\n", e, p.ownedEngines[e]);
    // Paint is stored per car, so currentCar picks the one entry printed here.
    std::printf("paint %d %d %d %d\n", p.paintType[car], p.paintRed[car], p.paintGreen[car], p.paintBlue[car]);
    std::printf("classCPlace1 %d\n", p.classCPlaces[0]);
    return 0;
}
