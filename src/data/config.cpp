#include "data/config.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "data/game_state.h"

namespace {

// atoi without undefined behaviour on overflow: the longest numeric prefix, held to int.
int parseInt(const char* s) {
    long v = std::strtol(s, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

// Reads one line into buf: at most CONFIG_READ - 1 bytes of it are kept, the rest of a longer
// line is skipped so that the next read starts on the next line and every later setting keeps
// its position. Returns the number of bytes kept, or -1 at the end of the file.
int readLine(FILE* f, char* buf) {
    int c = std::fgetc(f);
    if (c == EOF) return -1;
    int len = 0;
    while (c != EOF && c != '\n') {
        if (len < CONFIG_READ - 1) buf[len++] = char(c);
        c = std::fgetc(f);
    }
    buf[len] = '\0';
    return len;
}

}  // namespace

void readConfigStream(FILE* f) {
    char slots[CONFIG_LINES][CONFIG_SLOT] = {};
    char line[CONFIG_READ];
    for (int n = 0; n < CONFIG_LINES; ++n) {
        int len = readLine(f, line);
        if (len < 0) break;  // missing lines stay empty
        if (len > 0 && line[len - 1] == '\r') line[--len] = '\0';  // Windows line ends
        // Text stops at its first zero byte, as a C string does; only 29 bytes count.
        const size_t text = std::strlen(line);
        std::memcpy(slots[n], line, text < CONFIG_SLOT - 1 ? text : CONFIG_SLOT - 1);
    }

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
}

int readConfigFile(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return -1;
    readConfigStream(f);
    std::fclose(f);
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
