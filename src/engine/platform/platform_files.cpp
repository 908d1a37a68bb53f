// Files and folders: replacing a file safely (the new contents reach the disk before the rename
// makes them the file), the home folder and making folders.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform.h"

namespace {

int syncPath(const char* path, int flags) {
    const int fd = ::open(path, flags);
    if (fd < 0) return -1;
    const int r = ::fsync(fd);
    ::close(fd);
    return r;
}

}  // namespace

int platformReplaceFile(const char* tempPath, const char* path) {
    if (syncPath(tempPath, O_RDONLY) != 0) return 1;
    if (std::rename(tempPath, path) != 0) return 1;
    // The rename itself lives in the folder: flush the folder too so it survives a power cut.
    std::string folder = path;
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
    syncPath(folder.c_str(), O_RDONLY | O_DIRECTORY);  // not every file system can; the data is safe
    return 0;
}

int platformHomeFolder(char* buf, int size) {
    if (!buf || size <= 1) return 1;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const struct passwd* pw = ::getpwuid(::getuid());
        home = pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : nullptr;
    }
    if (!home) return 1;
    const int n = std::snprintf(buf, size_t(size), "%s", home);
    return n > 0 && n < size ? 0 : 1;
}

int platformMakeFolders(const char* path) {
    if (!path || !path[0]) {
        errno = ENOENT;
        return 1;
    }
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    struct stat st;
    if (::stat(p.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return 0;
        errno = ENOTDIR;
        return 1;
    }
    // Each missing folder from the top down; one that appears meanwhile is as good as made.
    for (size_t at = 1; at <= p.size(); ++at) {
        if (at != p.size() && p[at] != '/') continue;
        const std::string part = p.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return 1;
    }
    if (::stat(p.c_str(), &st) != 0) return 1;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return 1;
    }
    return 0;
}

int platformRealPath(const char* path, char* out, int size) {
    if (!path || !out || size <= 1) return 1;
    char* resolved = ::realpath(path, nullptr);
    if (!resolved) return 1;
    const int n = std::snprintf(out, size_t(size), "%s", resolved);
    std::free(resolved);
    return n > 0 && n < size ? 0 : 1;
}
