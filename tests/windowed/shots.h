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

// Many colours (at least minGroups of the 64 groups, each over 0.5 % of the box) and no colour
// filling most of the box (x0, y0) to (x1, y1) of the picture (more than maxShare of it): a scene,
// not a failed draw (which leaves one). why tells the colour groups counted and the largest one's
// share.
inline bool boxLooksLikeScene(const Picture& p, int x0, int y0, int x1, int y1, std::string& why, double maxShare = 0.8,
                              int minGroups = 4) {
    x0 = std::clamp(x0, 0, p.w), x1 = std::clamp(x1, x0, p.w), y0 = std::clamp(y0, 0, p.h), y1 = std::clamp(y1, y0, p.h);
    const long n = long(x1 - x0) * long(y1 - y0);
    long histogram[64] = {};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* c = p.at(x, y);
            histogram[(c[0] >> 6) * 16 + (c[1] >> 6) * 4 + (c[2] >> 6)]++;
        }
    int used = 0;
    long biggest = 0;
    for (long c : histogram) used += c > n / 200, biggest = std::max(biggest, c);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d colour groups, largest %.0f%%", used, n ? 100.0 * double(biggest) / double(n) : 100.0);
    why = buf;
    return n > 0 && used >= minGroups && double(biggest) < double(n) * maxShare;
}

// The same for the whole picture.
inline bool looksLikeScene(const Picture& p, std::string& why) { return boxLooksLikeScene(p, 0, 0, p.w, p.h, why); }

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
