// Files and folders: replacing a file safely (the new contents reach the disk before the rename
// makes them the file), the home folder and making folders.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform.h"

namespace {

// Replaces files by writing a temporary sibling, flushing it and renaming it over the target, and
// wraps the POSIX calls for locks, file kinds, guarded opening, write probes and folders. The
// replacement leans on the small helpers: one repeats short writes, one finds the folder to flush
// after the rename. The leftover cleanup recognises temporaries by the same name pattern that the
// writer gives them, so the two must change together. Most failures come back as a nonzero result,
// with the cause in errno or in a text buffer. The test hook is the one piece of state kept
// between calls.
int syncPath(const char* path, int flags) {
    const int fd = ::open(path, flags);
    if (fd < 0) return -1;
    const int r = ::fsync(fd);
    ::close(fd);
    return r;
}

// With no slash the folder is the current one, and a slash only at the start means the root:
// "save.dat" gives ".", "/save.dat" gives "/", "a/b/save.dat" gives "a/b".
std::string folderOf(const char* path) {
    std::string folder = path;
    const size_t slash = folder.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
}

void (*g_beforeRename)(const char*) = nullptr;

// The six characters mkstemp puts after "path.".
constexpr const char* TEMP_SUFFIX = "XXXXXX";
// Must equal the length of TEMP_SUFFIX, because the leftover cleanup matches names by exact
// length.
constexpr size_t TEMP_SUFFIX_LEN = 6;

// write may take fewer bytes than asked, so the loop advances and goes on: of 10 bytes, 6 may go
// first and 4 next. An interrupted call is repeated.
bool writeAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for callers that report it.
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

// Null data is accepted when size is 0, which leaves an empty file at path.
int platformWriteFileSafely(const char* path, const void* data, int size) {
    if (!path || !path[0] || size < 0 || (size > 0 && !data)) {
        errno = EINVAL;
        return 1;
    }
    std::string temp = std::string(path) + "." + TEMP_SUFFIX;
    // mkstemp overwrites the X characters in temp itself, so temp then holds the real name. Being
    // in the same folder as path keeps the rename within one file system, which it needs to be
    // atomic.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return 1;
    // mkstemp makes the file 0600; a save is the player's file like any other.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0644 & ~mask);
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size_t(size));
    ok = ok && ::fsync(fd) == 0;
    // Saved before close and unlink can overwrite errno. It is meaningful only when ok is false.
    int why = errno;
    // A late write error can surface at close, so it fails the save too, but an earlier error
    // keeps its own reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (ok && g_beforeRename) g_beforeRename(temp.c_str());
    if (ok && ::rename(temp.c_str(), path) != 0) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = why;
        return 1;
    }
    // The rename itself lives in the folder: flush the folder too so it survives a power cut.
    syncPath(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);  // not every file system can; the data is safe
    return 0;
}

void platformSetBeforeRenameHook(void (*hook)(const char*)) { g_beforeRename = hook; }

void platformRemoveLeftoverTemps(const char* path) {
    const std::string folder = folderOf(path);
    std::string name = path;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    name += '.';
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        // For "a/save.dat" the prefix is "save.dat." with 9 characters, so only names of 15
        // characters that start with it go on to the next checks.
        if (n.size() != name.size() + TEMP_SUFFIX_LEN || n.compare(0, name.size(), name) != 0) continue;
        bool mkstempName = true;
        for (size_t i = name.size(); i < n.size(); ++i)
            mkstempName = mkstempName && (std::isalnum(static_cast<unsigned char>(n[i])) != 0);
        struct stat st;
        const std::string full = folder + "/" + n;
        // lstat does not follow links, so a link with a matching name is left alone.
        if (mkstempName && ::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
    }
    ::closedir(d);
}

int platformTryLock(const char* lockPath) {
    int fd = ::open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // flock needs no write access, so a read-only descriptor can hold the lock as well.
    if (fd < 0) fd = ::open(lockPath, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // another user's lock file
    if (fd < 0) return -2;
    // The lock belongs to this open descriptor, so it lasts until the descriptor is closed, or the
    // process ends.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int why = errno;
        ::close(fd);
        errno = why;
        return why == EWOULDBLOCK ? -1 : -2;
    }
    return fd;
}

void platformUnlock(int lock) {
    if (lock >= 0) ::close(lock);  // closing the last descriptor releases the lock
}

namespace {

// A mode of 0 matches none of the tests and gives PLATFORM_FILE_OTHER, which
// platformOpenRegularFile relies on when fstat fails.
int kindOfMode(mode_t m) {
    if (S_ISREG(m)) return PLATFORM_FILE_REGULAR;
    if (S_ISDIR(m)) return PLATFORM_FILE_FOLDER;
    if (S_ISFIFO(m)) return PLATFORM_FILE_PIPE;
    if (S_ISCHR(m) || S_ISBLK(m)) return PLATFORM_FILE_DEVICE;
    return PLATFORM_FILE_OTHER;
}

}  // namespace

int platformFileKind(const char* path, int* readOnly) {
    if (readOnly) *readOnly = 0;
    struct stat st;
    // A link whose target is gone counts as missing; other failures, such as a folder that may not
    // be searched, count as OTHER.
    if (::stat(path, &st) != 0) return errno == ENOENT || errno == ENOTDIR ? PLATFORM_FILE_MISSING : PLATFORM_FILE_OTHER;
    if (readOnly) *readOnly = (st.st_mode & S_IWUSR) == 0 ? 1 : 0;
    return kindOfMode(st.st_mode);
}

const char* platformFileKindName(int kind) {
    switch (kind) {
        case PLATFORM_FILE_MISSING: return "missing";
        case PLATFORM_FILE_REGULAR: return "a file";
        case PLATFORM_FILE_FOLDER: return "a folder, not a file";
        case PLATFORM_FILE_PIPE: return "a named pipe, not a file";
        case PLATFORM_FILE_DEVICE: return "a device, not a file";
        default: return "neither a file nor a folder";
    }
}

int platformOpenRegularFile(const char* path, FILE** out, char* why, int whySize) {
    *out = nullptr;
    if (why && whySize > 0) why[0] = '\0';
    // Non-blocking, so that opening a named pipe with no writer returns at once.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return 1;
        if (why) std::snprintf(why, size_t(whySize), "%s", std::strerror(errno));
        return 2;
    }
    struct stat st = {};
    // The check is made on the open descriptor, not the path, so the file tested is the very one
    // that will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int kind = kindOfMode(st.st_mode);
        if (why) std::snprintf(why, size_t(whySize), "it is %s", platformFileKindName(kind));
        ::close(fd);
        return 2;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *out = ::fdopen(fd, "rb");
    // On success the stream owns the descriptor and the caller's fclose closes it; on failure it
    // is still ours to close.
    if (!*out) {
        if (why) std::snprintf(why, size_t(whySize), "%s", std::strerror(errno));
        ::close(fd);
        return 2;
    }
    return 0;
}

int platformTryWritingIn(const char* folder, char* why, int whySize) {
    std::string probe = std::string(folder) + "/.write-test." + TEMP_SUFFIX;
    const int fd = ::mkstemp(probe.data());
    bool ok = fd >= 0;
    int e = errno;
    if (fd >= 0) {
        const unsigned char byte = 0;
        // One byte is written and flushed because creating an empty file can succeed where storing
        // data fails, as on a full disk.
        ok = writeAll(fd, &byte, 1) && ::fsync(fd) == 0;
        e = errno;
        if (::close(fd) != 0 && ok) {
            ok = false;
            e = errno;
        }
        ::unlink(probe.c_str());
    }
    if (ok) return 0;
    if (why && whySize > 0) std::snprintf(why, size_t(whySize), "%s", std::strerror(e));
    return 1;
}

int platformReadableAsFile(const char* path) {
    const int kind = platformFileKind(path);
    if (kind == PLATFORM_FILE_MISSING || kind == PLATFORM_FILE_REGULAR) return 1;
    std::fprintf(stderr, "%s: cannot be read: it is %s\n", path, platformFileKindName(kind));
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
    // snprintf returns the full length needed, so a cut path is reported as failure: "/home/ann"
    // has 9 characters and needs a size of at least 10.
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
        // Starting at 1 skips a leading slash. "/a/b" makes "/a" at 2 and "/a/b" at 4, the end of
        // the string counting as a separator.
        if (at != p.size() && p[at] != '/') continue;
        const std::string part = p.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return 1;
    }
    // EEXIST is also what mkdir gives for a plain file, so the final path is checked to be a
    // folder.
    if (::stat(p.c_str(), &st) != 0) return 1;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return 1;
    }
    return 0;
}

int platformRealPath(const char* path, char* out, int size) {
    if (!path || !out || size <= 1) return 1;
    // Given a null buffer, realpath allocates the result, which must be freed after it is copied.
    char* resolved = ::realpath(path, nullptr);
    if (!resolved) return 1;
    const int n = std::snprintf(out, size_t(size), "%s", resolved);
    std::free(resolved);
    return n > 0 && n < size ? 0 : 1;
}
