// Fuzz target: any bytes as a race definition file. The reader must keep the name and text
// within their buffers, count no more lines than a definition has, hold the laps and entrants
// within their range, give the same definition whatever pieces the bytes arrive in, and read the
// same from the file as from memory.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/game_state.h"
#include "data/race_state.h"
#include "race_org/race_definition.h"
#include "race_org/race_menus.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string folder() {
    static std::string root;
    if (root.empty()) {
        root = "/tmp/zk_race_definition_fuzz_" + std::to_string(getpid()) + "/";
        const std::string cmd = "mkdir -p " + root + "race";
        check(std::system(cmd.c_str()) == 0);
    }
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    static ExtraRace whole, pieces;
    std::memset(&whole, 0x5A, sizeof whole);
    RaceDefinitionReader reader;
    beginRaceDefinition(&reader, &whole);
    feedRaceDefinition(&reader, bytes, size);
    const int lines = endRaceDefinition(&reader);
    check(lines >= 0 && lines <= RACE_DEFINITION_LINES);
    check(std::memchr(whole.extraName, '\0', sizeof whole.extraName) != nullptr);
    check(std::memchr(whole.extraText, '\0', sizeof whole.extraText) != nullptr);
    check(std::strlen(whole.extraName) <= 99 && std::strlen(whole.extraText) <= RACE_DEFINITION_LINE_CHARS);
    check(whole.extraLaps >= -999999999 && whole.extraLaps <= 1000000001);
    check(whole.extraEntrants >= -999999998 && whole.extraEntrants <= 1000000002);

    // The same bytes in pieces whose lengths come from the data itself.
    std::memset(&pieces, 0xA5, sizeof pieces);
    beginRaceDefinition(&reader, &pieces);
    size_t at = 0;
    size_t step = size ? (data[0] % 7) + 1 : 1;
    while (at < size) {
        const size_t n = step < size - at ? step : size - at;
        feedRaceDefinition(&reader, bytes + at, n);
        at += n;
        step = (step * 5 + 3) % 11 + 1;
    }
    check(endRaceDefinition(&reader) == lines);
    check(std::memcmp(&whole, &pieces, sizeof whole) == 0);

    // Through the file, as the game reads it.
    const std::string root = folder();
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%s", root.c_str());
    FILE* out = std::fopen((root + "race/exrace0.rdf").c_str(), "wb");
    check(out != nullptr);
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);
    std::memset(&extraRace, 0x3C, sizeof extraRace);
    check(readRaceDefinition(0) == 1);
    check(extraRaceRead == 1);
    check(std::memcmp(&whole, &extraRace, sizeof whole) == 0);
    return 0;
}
