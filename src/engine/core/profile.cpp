// Drawing time by segments for benchmarks: while it runs, every drawing call first waits for the
// device's work called before it (the device's finish) and the time since the previous call goes
// to that call's label, so each label gathers its calls' own work. The waiting removes the overlap
// of the rasteriser with the calls that follow: the segments add up to more than an unprofiled
// frame.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "engine/core/engine_core.h"
#include "engine/core/render_device.h"

namespace e3d {

namespace {

constexpr int MAX_LABELS = 32;
struct Profile {
    bool on = false;
    double last = 0;
    int current = -1;
    int labelCount = 0;
    char labels[MAX_LABELS][40] = {};
    double seconds[MAX_LABELS] = {};
    long frames = 0;
    std::map<int, std::string> modelLabel;
};
Profile g_profile;

double nowSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int labelIndex(const char* label) {
    for (int i = 0; i < g_profile.labelCount; ++i)
        if (std::strcmp(g_profile.labels[i], label) == 0) return i;
    if (g_profile.labelCount == MAX_LABELS) return MAX_LABELS - 1;
    std::snprintf(g_profile.labels[g_profile.labelCount], sizeof g_profile.labels[0], "%s", label);
    return g_profile.labelCount++;
}

void mark(int next) {
    renderer().finish();
    const double t = nowSeconds();
    if (g_profile.current >= 0) g_profile.seconds[g_profile.current] += t - g_profile.last;
    g_profile.last = t;
    g_profile.current = next;
}

}  // namespace

void profileMark(const char* label) {
    if (g_profile.on) mark(labelIndex(label));
}

void profileMarkModel(int model, const char* otherwise) {
    if (!g_profile.on) return;
    auto it = g_profile.modelLabel.find(model);
    mark(labelIndex(it != g_profile.modelLabel.end() ? it->second.c_str() : otherwise));
}

void profilePresented() {
    if (g_profile.on) g_profile.frames += 1;
}

}  // namespace e3d

using namespace e3d;

int E3DProfileStart() {
    if (!core().initialised || renderer().finish == nullptr) return 1;
    const auto labels = g_profile.modelLabel;
    g_profile = Profile{};
    g_profile.modelLabel = labels;
    g_profile.on = true;
    g_profile.last = nowSeconds();
    return 0;
}

int E3DProfileLabelModel(int model, const char* label) {
    if (!label) return 1;
    g_profile.modelLabel[model] = label;
    return 0;
}

int E3DProfileStop(std::string& report) {
    if (!g_profile.on) return 1;
    mark(-1);
    g_profile.on = false;
    report.clear();
    const double frames = double(g_profile.frames > 0 ? g_profile.frames : 1);
    double total = 0;
    char line[96];
    for (int i = 0; i < g_profile.labelCount; ++i) {
        if (g_profile.seconds[i] <= 0) continue;
        total += g_profile.seconds[i];
        std::snprintf(line, sizeof line, "%-28s %7.2f ms\n", g_profile.labels[i], g_profile.seconds[i] * 1000.0 / frames);
        report += line;
    }
    std::snprintf(line, sizeof line, "%-28s %7.2f ms over %ld frames\n", "all segments", total * 1000.0 / frames,
                  g_profile.frames);
    report += line;
    return 0;
}
