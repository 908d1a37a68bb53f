#include "data/graphics_setting.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "data/user_folders.h"
#include "engine/platform.h"

namespace {

const char* const WORDS[3] = {"auto", "light", "full"};

int settingPath(char* buf, int size) {
    char folder[1024];
    if (userConfigFolder(folder, sizeof folder) != 0) return 1;
    const int n = std::snprintf(buf, size_t(size), "%s%s", folder, GRAPHICS_SETTING_NAME);
    return n < 0 || n >= size ? 1 : 0;
}

}  // namespace

const char* graphicsSettingWord(int setting) {
    return setting >= GRAPHICS_AUTO && setting <= GRAPHICS_FULL ? WORDS[setting] : WORDS[GRAPHICS_AUTO];
}

int graphicsSettingOfWord(const char* word) {
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(word, WORDS[i]) == 0) return i;
    return -1;
}

int graphicsQualityForEngine(int setting) {
    return setting == GRAPHICS_LIGHT ? 0 : setting == GRAPHICS_FULL ? 1 : -1;
}

int readGraphicsSetting() {
    game.graphicsQuality = GRAPHICS_AUTO;
    char path[1100];
    if (settingPath(path, sizeof path) != 0) return game.graphicsQuality;
    // Only a regular file is read: a pipe or a device in its place cannot hold the start-up.
    FILE* f = nullptr;
    char why[200] = "";
    const int opened = platformOpenRegularFile(path, &f, why, sizeof why);
    if (opened == 1) return game.graphicsQuality;  // no choice kept yet
    if (opened != 0) {
        std::fprintf(stderr, "%s: cannot be read (%s); the drawing path is chosen automatically\n", path, why);
        return game.graphicsQuality;
    }
    char text[32] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    // The word, with white space (a line end, Windows' included) around it.
    text[n] = '\0';
    char* word = text;
    while (*word && std::isspace(static_cast<unsigned char>(*word))) ++word;
    char* end = word + std::strlen(word);
    while (end > word && std::isspace(static_cast<unsigned char>(end[-1]))) *--end = '\0';
    const int setting = graphicsSettingOfWord(word);
    if (setting < 0) {
        std::fprintf(stderr, "%s: holds no drawing path (auto, light or full); it is chosen automatically\n", path);
        return game.graphicsQuality;
    }
    game.graphicsQuality = setting;
    return setting;
}

int writeGraphicsSetting() {
    char folder[1024], path[1100];
    if (userConfigFolder(folder, sizeof folder) != 0 || settingPath(path, sizeof path) != 0) {
        std::fprintf(stderr, "%s: no home folder to keep the drawing path in\n", GRAPHICS_SETTING_NAME);
        return -1;
    }
    char line[16];
    const int n = std::snprintf(line, sizeof line, "%s\n", graphicsSettingWord(game.graphicsQuality));
    if (platformMakeFolders(folder) != 0 || platformWriteFileSafely(path, line, n) != 0) {
        std::fprintf(stderr, "%s: cannot be written (%s)\n", path, std::strerror(errno));
        return -1;
    }
    return 1;
}
