#include "engine/core/frame_record.h"

#include <string>
#include <vector>

namespace e3d {

static E3DFrameRecord g_current, g_last;
static long g_presents = 0;
// Strings of cleared records, kept with their capacity for the next frames' records.
static std::vector<std::string> g_spareStrings;

static void recycle(std::string& s) {
    if (s.capacity() > 15 && g_spareStrings.size() < 4096) g_spareStrings.push_back(std::move(s));
}

void assignRecycled(std::string& dst, const char* text, size_t length) {
    if (dst.capacity() < length && !g_spareStrings.empty()) {
        dst = std::move(g_spareStrings.back());
        g_spareStrings.pop_back();
    }
    dst.assign(text, length);
}

void assignRecycled(std::string& dst, const std::string& text) { assignRecycled(dst, text.data(), text.size()); }

E3DFrameRecord& frameRecordCurrent() { return g_current; }

void frameRecordReset() {
    g_current = E3DFrameRecord{};
    g_last = E3DFrameRecord{};
    g_presents = 0;
}

void framePresented() {
    // Swap keeps the vectors' capacity, so recording never allocates once frames are warm.
    std::swap(g_last, g_current);
    for (auto& d : g_current.sprites) recycle(d.picture);
    for (auto& t : g_current.texts) recycle(t.text);
    g_current.sprites.clear();
    g_current.texts.clear();
    g_current.models.clear();
    g_current.sceneBegins = 0;
    g_presents++;
}

}  // namespace e3d

const E3DFrameRecord& E3DLastFrame() { return e3d::g_last; }
const E3DFrameRecord& E3DCurrentFrame() { return e3d::g_current; }
long E3DPresentCount() { return e3d::g_presents; }
