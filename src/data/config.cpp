#include "data/config.h"

#include <climits>
#include <cmath>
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

// atof, except that a line that reads as infinite or not a number ("inf", "nan", "1e999") is
// garbage like any other text without a usable number and reads as 0.
double parseReal(const char* s) {
    const double v = std::strtod(s, nullptr);
    return std::isfinite(v) ? v : 0;
}

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Copies the name's 29 bytes; a double-byte character that the bound cuts in half is left out
// whole, so the name never ends on a lone first byte.
void copyName(char* dst, const char* slot) {
    int n = 0;
    while (n < CONFIG_SLOT - 1 && slot[n] != '\0') {
        const int width = isLeadByte(static_cast<unsigned char>(slot[n])) ? 2 : 1;
        if (n + width > CONFIG_SLOT - 1 || (width == 2 && slot[n + 1] == '\0')) break;
        n += width;
    }
    std::memcpy(dst, slot, size_t(n));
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
    game.bgmVolume = parseReal(slots[1]);
    game.engineVolume = parseReal(slots[2]);
    game.squealVolume = parseReal(slots[3]);
    game.crashVolume = parseReal(slots[4]);
    game.effectVolume = parseReal(slots[5]);
    std::memset(game.playerName, 0, sizeof game.playerName);
    copyName(game.playerName, slots[6]);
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
