#include "data/config.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/game_state.h"

namespace {

// atoi without undefined behaviour on overflow: the longest numeric prefix, held to int.
int parseInt(const char* s) {
    errno = 0;
    long v = std::strtol(s, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

}  // namespace

int readConfigFile(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return -1;
    char slots[CONFIG_LINES][CONFIG_SLOT] = {};
    char line[CONFIG_READ];
    for (int n = 0; n < CONFIG_LINES && std::fgets(line, sizeof line, f); ++n) {
        size_t len = std::strlen(line);
        const bool complete = len > 0 && line[len - 1] == '\n';
        // A line longer than the read bound is cut there; its rest is skipped so that the next
        // slot still holds the next line.
        if (!complete && !std::feof(f)) {
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {
            }
        }
        while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = '\0';
        std::memcpy(slots[n], line, len < CONFIG_SLOT - 1 ? len : CONFIG_SLOT - 1);
    }
    std::fclose(f);

    game.lightDrawing = parseInt(slots[0]);
    game.drawPlaceWindow = game.lightDrawing == 1 ? 6 : 12;
    game.bgmVolume = std::atof(slots[1]);
    game.engineVolume = std::atof(slots[2]);
    game.squealVolume = std::atof(slots[3]);
    game.crashVolume = std::atof(slots[4]);
    game.effectVolume = std::atof(slots[5]);
    std::memset(game.playerName, 0, sizeof game.playerName);
    std::memcpy(game.playerName, slots[6], CONFIG_SLOT - 1);
    game.screenModeArg = parseInt(slots[7]);
    game.drawAllCars = parseInt(slots[8]);
    return 1;
}

int readConfig() {
    char path[260];
    std::snprintf(path, sizeof path, "%sconfig.ini", game.programDir);
    return readConfigFile(path);
}

void scaleConfigVolumes() {
    double* effects[] = {&game.engineVolume, &game.squealVolume, &game.crashVolume, &game.effectVolume};
    for (double* v : effects) {
        if (*v == 0) *v = 1;
        *v /= 250;
    }
    game.bgmVolume /= 700;
}
