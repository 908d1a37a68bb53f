/*
 * Keeps a setting as a single word in a file in the config folder. Reading turns the word into its
 * index in the caller's list and falls back on any trouble; writing makes the folder when needed
 * and replaces the file.
 */
#include "data/word_setting.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/user_folders.h"
#include "engine/platform.h"

namespace {

int settingPath(const char* name, char* buf, int size) {
    char folder[1024];
    if (userConfigFolder(folder, sizeof folder) != 0) return 1;
    const int n = std::snprintf(buf, size_t(size), "%s%s", folder, name);
    return n < 0 || n >= size ? 1 : 0;
}

}  // namespace

int readWordSetting(const char* name, const char* const* words, int count, int fallback, const char* fallbackNote) {
    char path[1100];
    if (settingPath(name, path, sizeof path) != 0) return fallback;
    // Only a regular file is read: a pipe or a device in its place cannot hold the start-up.
    FILE* f = nullptr;
    char why[200] = "";
    const int opened = platformOpenRegularFile(path, &f, why, sizeof why);
    if (opened == 1) return fallback;  // no choice kept yet
    if (opened != 0) {
        std::fprintf(stderr, "%s: cannot be read (%s); %s\n", path, why, fallbackNote);
        return fallback;
    }
    // At most 31 bytes are read, which leaves room for the terminator; anything later in the file
    // plays no part in the match.
    char text[32] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = '\0';
    char* word = text;
    while (*word && std::isspace(static_cast<unsigned char>(*word))) ++word;
    // Trimming stops at word, so a file of nothing but white space becomes an empty word.
    char* end = word + std::strlen(word);
    while (end > word && std::isspace(static_cast<unsigned char>(end[-1]))) *--end = '\0';
    // The match is exact, upper and lower case included, and the first equal entry wins.
    for (int i = 0; i < count; ++i)
        if (std::strcmp(word, words[i]) == 0) return i;
    std::fprintf(stderr, "%s: holds none of", path);
    // The separator depends on the place in the list: words a, b and c print as " a, b or c".
    for (int i = 0; i < count; ++i) std::fprintf(stderr, "%s %s", i == 0 ? "" : (i == count - 1 ? " or" : ","), words[i]);
    std::fprintf(stderr, "; %s\n", fallbackNote);
    return fallback;
}

int writeWordSetting(const char* name, const char* word) {
    char folder[1024], path[1100];
    if (userConfigFolder(folder, sizeof folder) != 0 || settingPath(name, path, sizeof path) != 0) {
        std::fprintf(stderr, "%s: no home folder to keep the setting in\n", name);
        return -1;
    }
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s\n", word);
    // The folder comes first, since the file is written inside it; when that fails the write is
    // not tried.
    if (platformMakeFolders(folder) != 0 || platformWriteFileSafely(path, line, n) != 0) {
        std::fprintf(stderr, "%s: cannot be written (%s)\n", path, std::strerror(errno));
        return -1;
    }
    return 1;
}
