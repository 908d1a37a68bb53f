// A benchmark's own home, so that the account's settings and save never change what is measured:
// HOME and the XDG config, data and cache folders under the build folder's bench-home/NAME. The
// settings and save folders are emptied at each start (the game makes them anew from the build's
// config.ini, as on a first start); the cache folder, where the GL driver keeps its compiled
// shaders, stays from run to run as a player's would.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// 0 when the home is ready.
inline int useBenchHome(const char* name) {
    namespace fs = std::filesystem;
    const fs::path home = fs::path(ZK_BUILD_DIR) / "bench-home" / name;
    std::error_code err;
    for (const char* part : {"config", "data"}) fs::remove_all(home / part, err);
    for (const char* part : {"config", "data", "cache"}) fs::create_directories(home / part, err);
    if (err) {
        std::fprintf(stderr, "%s: cannot make its home %s: %s\n", name, home.c_str(), err.message().c_str());
        return 1;
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    return 0;
}
