#include "data/config.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/game_state.h"
#include "data/user_folders.h"
#include "engine/platform.h"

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

namespace {
char g_configWhy[200];  // why the last readConfigFile could not read its file
}  // namespace

int readConfigFile(const char* path) {
    FILE* f = nullptr;
    // Only a regular file is read: a named pipe or a device in its place would block or never end.
    const int r = platformOpenRegularFile(path, &f, g_configWhy, sizeof g_configWhy);
    if (r != 0) {
        errno = r == 1 ? ENOENT : EACCES;
        return -1;
    }
    readConfigStream(f);
    std::fclose(f);
    return 1;
}

namespace {

// Makes the player's own settings file from the program folder's: the folder first, then the
// copy, written beside and renamed into place so a half copy never stands as the settings. 0 when
// the copy was made.
int copySettings(const char* from, const char* to) {
    char folder[1024];
    if (userConfigFolder(folder, sizeof folder) != 0 || platformMakeFolders(folder) != 0) return 1;
    FILE* in = nullptr;
    char why[200];
    if (platformOpenRegularFile(from, &in, why, sizeof why) != 0) return 1;
    // The nine lines are short; a longer file is copied as it is, up to a bound.
    static char buf[64 * 1024];
    const size_t n = std::fread(buf, 1, sizeof buf, in);
    const bool ok = !std::ferror(in) && platformWriteFileSafely(to, buf, int(n)) == 0;
    std::fclose(in);
    return ok ? 0 : 1;
}

}  // namespace

int readConfig() {
    char programConfig[300], own[1024];
    std::snprintf(programConfig, sizeof programConfig, "%sconfig.ini", game.programDir);
    if (userConfigPath(own, sizeof own) != 0) {
        std::printf("settings: no home folder (HOME and XDG_CONFIG_HOME are unset), reading %s\n", programConfig);
        return readConfigFile(programConfig);
    }
    if (readConfigFile(own) == 1) {
        std::printf("settings: %s\n", own);
        return 1;
    }
    if (errno != ENOENT) {
        std::printf("settings: cannot read %s (%s), reading %s\n", own, g_configWhy, programConfig);
        return readConfigFile(programConfig);
    }
    // First start: the player's settings begin as the program folder's defaults.
    if (copySettings(programConfig, own) == 0 && readConfigFile(own) == 1) {
        std::printf("settings: %s (new, copied from %s)\n", own, programConfig);
        return 1;
    }
    const int r = readConfigFile(programConfig);
    if (r == 1) std::printf("settings: %s (could not make %s)\n", programConfig, own);
    return r;
}

void scaleConfigVolumes() {
    double* effects[] = {&game.engineVolume, &game.squealVolume, &game.crashVolume, &game.effectVolume};
    for (double* v : effects) {
        if (*v == 0) *v = 1;
        *v /= 250;
    }
    game.bgmVolume /= 700;
}
