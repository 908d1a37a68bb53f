// Runs independent jobs of the data builder on several threads. Each job writes only its own
// result slot, so the output does not depend on the order in which the threads finish.
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

inline int builderThreads() {
    const unsigned hw = std::thread::hardware_concurrency();
    return int(std::clamp(hw == 0 ? 2u : hw, 1u, 6u));
}

inline void runParallel(int count, const std::function<void(int)>& job) {
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next++; i < count; i = next++) job(i);
    };
    const int n = std::min(builderThreads(), count);
    std::vector<std::thread> threads;
    for (int t = 1; t < n; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
}
