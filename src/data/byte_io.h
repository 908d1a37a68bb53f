// Little-endian byte images of the game's binary files (replays, ghost laps): an appending
// writer, a bounds-checked reader and the FNV-1a check sum the files end with.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "data/fnv.h"

namespace bytes {

inline uint64_t fnv(const unsigned char* p, size_t n) {
    Fnv f;
    f.add(p, n);
    return f.h;
}

struct Out {
    std::vector<unsigned char> b;
    void put(uint64_t v, int size) {
        for (int i = 0; i < size; ++i) b.push_back(uint8_t(v >> (8 * i)));
    }
    void u16(uint32_t v) { put(v, 2); }
    void u32(uint32_t v) { put(v, 4); }
    void u64(uint64_t v) { put(v, 8); }
    void i32(int v) { put(uint32_t(v), 4); }
    void f32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        put(u, 4);
    }
    void f64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        put(u, 8);
    }
    // The check sum of everything written so far, appended.
    void check() { u64(fnv(b.data(), b.size())); }
};

// Reads in order; a read past the end gives 0 and leaves ok false for good.
struct In {
    const unsigned char* p;
    size_t n, at = 0;
    bool ok = true;
    uint64_t take(int bytes) {
        if (!ok || n - at < size_t(bytes)) {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint64_t(p[at + i]) << (8 * i);
        at += size_t(bytes);
        return v;
    }
    int i32() { return int(int32_t(uint32_t(take(4)))); }
    float f32() {
        const uint32_t u = uint32_t(take(4));
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    double f64() {
        const uint64_t u = take(8);
        double v;
        std::memcpy(&v, &u, 8);
        return v;
    }
    // 1 when exactly eight bytes are left and they are the check sum of everything before them.
    bool checkSumFollows() const {
        if (!ok || n - at != 8) return false;
        uint64_t stored = 0;
        for (int i = 0; i < 8; ++i) stored |= uint64_t(p[at + size_t(i)]) << (8 * i);
        return fnv(p, at) == stored;
    }
};

}  // namespace bytes
