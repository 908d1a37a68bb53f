// Replacing a file safely: the new contents reach the disk before the rename makes them the file.
#include <fcntl.h>
#include <unistd.h>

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
