#include "engine/frame_record.h"

namespace e3d {

static E3DFrameRecord g_current, g_last;
static long g_presents = 0;

E3DFrameRecord& frameRecordCurrent() { return g_current; }

void frameRecordReset() {
    g_current = E3DFrameRecord{};
    g_last = E3DFrameRecord{};
    g_presents = 0;
}

void framePresented() {
    // Swap keeps the vectors' capacity, so recording never allocates once frames are warm.
    std::swap(g_last, g_current);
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
