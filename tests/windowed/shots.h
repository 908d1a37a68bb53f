// What the windowed check programs share: the printed list of checks with its failure count,
// screenshots read back as pictures, and the test that a picture shows a drawn scene.
#pragma once

#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

namespace shots {

inline int failures = 0;

// Prints the check as "ok" or "FAIL"; a failed one counts in failures.
inline void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) failures++;
}

// A picture read back as RGB rows, top-down.
struct Picture {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() { stbi_image_free(px); }
    const unsigned char* at(int x, int y) const { return px + (size_t(y) * size_t(w) + size_t(x)) * 3; }
};

// False when the file cannot be read as a picture.
inline bool load(const std::string& path, Picture& p) {
    int ch = 0;
    p.px = stbi_load(path.c_str(), &p.w, &p.h, &ch, 3);
    return p.px != nullptr;
}

// Many colours and no colour filling most of the picture: a scene, not a failed draw (which
// leaves one). why tells the colour groups counted and the largest one's share.
inline bool looksLikeScene(const Picture& p, std::string& why) {
    long histogram[64] = {};
    for (int i = 0; i < p.w * p.h; ++i)
        histogram[(p.px[i * 3] >> 6) * 16 + (p.px[i * 3 + 1] >> 6) * 4 + (p.px[i * 3 + 2] >> 6)]++;
    int used = 0;
    long biggest = 0;
    for (long c : histogram) used += c > p.w * p.h / 200, biggest = std::max(biggest, c);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d colour groups, largest %.0f%%", used, 100.0 * double(biggest) / double(p.w * p.h));
    why = buf;
    return used >= 4 && biggest < p.w * p.h * 0.8;
}

// The same for a picture file; "no picture" when it cannot be read.
inline bool fileLooksLikeScene(const std::string& path, std::string& why) {
    Picture p;
    if (!load(path, p)) {
        why = "no picture";
        return false;
    }
    return looksLikeScene(p, why);
}

}  // namespace shots
