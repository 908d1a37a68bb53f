/*
 * Builds the paths of the player's data and config folders, and of one file in each, without
 * creating anything. folderFrom picks the base from the environment or the home folder; fileIn
 * appends a name to whichever folder function it is handed.
 */
#include "data/user_folders.h"

#include <cstdio>
#include <cstdlib>

#include "engine/platform.h"

namespace {

// base is $variable when that is an absolute path, else $HOME/fallback.
int folderFrom(const char* variable, const char* fallback, char* buf, int size) {
    if (!buf || size <= 0) return 1;
    buf[0] = '\0';
    const char* base = std::getenv(variable);
    int n;
    if (base && base[0] == '/') {
        n = std::snprintf(buf, size_t(size), "%s/zk/", base);
    } else {
        char home[1024];
        if (platformHomeFolder(home, sizeof home) != 0) return 1;
        n = std::snprintf(buf, size_t(size), "%s/%s/zk/", home, fallback);
    }
    // snprintf returns the length it needed without the terminator, so n equal to size is already
    // a cut path. It is emptied rather than left pointing somewhere else.
    if (n < 0 || n >= size) {
        buf[0] = '\0';
        return 1;
    }
    return 0;
}

int fileIn(int (*folder)(char*, int), const char* name, char* buf, int size) {
    char dir[1024];
    // A failed folder lookup returns before buf is written, so callers go by the result, not by
    // buf.
    if (folder(dir, sizeof dir) != 0) return 1;
    const int n = std::snprintf(buf, size_t(size), "%s%s", dir, name);
    if (n < 0 || n >= size) {
        buf[0] = '\0';
        return 1;
    }
    return 0;
}

}  // namespace

int userDataFolder(char* buf, int size) { return folderFrom("XDG_DATA_HOME", ".local/share", buf, size); }
int userConfigFolder(char* buf, int size) { return folderFrom("XDG_CONFIG_HOME", ".config", buf, size); }
int userSavePath(char* buf, int size) { return fileIn(userDataFolder, "savedata.zkf", buf, size); }
int userConfigPath(char* buf, int size) { return fileIn(userConfigFolder, "config.ini", buf, size); }
