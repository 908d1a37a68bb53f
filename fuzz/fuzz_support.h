// Helpers shared by the fuzz targets: a scratch folder of the process's own, writing the input to
// a file there, and the headless engine for the targets that read through engine calls.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Stops the run when a property of the reader does not hold: the fuzzer reports it as a crash.
inline void check(bool ok) {
    if (!ok) __builtin_trap();
}

inline std::string& scratchRoot() {
    static std::string root;
    return root;
}

inline void removeScratch() {
    const std::string cmd = "rm -rf " + scratchRoot();
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", scratchRoot().c_str());
}

// A folder under /tmp for this process (made once, removed at exit), ending with '/'.
inline const std::string& scratch(const char* name) {
    std::string& root = scratchRoot();
    if (root.empty()) {
        root = std::string("/tmp/zk_fuzz_") + name + "_" + std::to_string(getpid()) + "/";
        std::string cmd = "mkdir -p " + root;
        check(std::system(cmd.c_str()) == 0);
        std::atexit(removeScratch);
    }
    return root;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* out = std::fopen(path.c_str(), "wb");
    check(out != nullptr);
    if (size) check(std::fwrite(data, 1, size, out) == size);
    std::fclose(out);
}

// The bytes up to the next 0xFF from at (the separator is skipped): lets one input hold several
// files.
inline std::string nextPiece(const uint8_t* data, size_t size, size_t& at) {
    size_t end = at;
    while (end < size && data[end] != 0xFF) ++end;
    std::string piece(reinterpret_cast<const char*>(data) + at, end - at);
    at = end < size ? end + 1 : end;
    return piece;
}

}  // namespace fuzz
