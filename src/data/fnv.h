// FNV-1a, the 64-bit hash behind the race digests and the replay files' checks: fed byte runs
// or plain values in order, it gives the same figure on every run and every build.
#pragma once

#include <cstddef>
#include <cstdint>

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void add(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void put(const T& v) {
        add(&v, sizeof v);
    }
};
