// Keyboard state by Windows virtual-key code. Events set the physical state and count the presses
// no frame has read yet; each snapshot hands out one of them as a fresh press (count 1). So a key
// pressed and released between two snapshots still reads as down for one frame, and two presses
// that both fall into one slow frame read as two presses in two frames instead of one.
#include "engine/e3d_headless.h"
#include "engine/core/engine_core.h"

namespace e3d {

// More presses than this waiting for frames are dropped: a long stall does not replay a burst.
constexpr int MAX_PENDING_PRESSES = 8;

static bool g_down[256];
static int g_pending[256];
static int g_snapshot[256];
static int g_counts[256];

void keyEvent(int virtualKey, bool down) {
    if (virtualKey < 0 || virtualKey > 255) return;
    if (down && !g_down[virtualKey] && g_pending[virtualKey] < MAX_PENDING_PRESSES) ++g_pending[virtualKey];
    g_down[virtualKey] = down;
}

void keyReset() {
    for (int k = 0; k < 256; ++k) {
        g_down[k] = false;
        g_pending[k] = g_snapshot[k] = g_counts[k] = 0;
    }
}

}  // namespace e3d

using namespace e3d;

int E3DGetKeyboardState(int* keys) {
    if (!keys) return 1;
    for (int k = 0; k < 256; ++k) {
        const bool fresh = g_pending[k] > 0;
        if (fresh) --g_pending[k];
        const int down = (g_down[k] || fresh) ? 1 : 0;
        g_snapshot[k] = down;
        if (fresh)
            g_counts[k] = 1;
        else
            g_counts[k] = down ? (g_counts[k] < 1000000 ? g_counts[k] + 1 : g_counts[k]) : 0;
        keys[k] = down;
    }
    return 0;
}

int E3DGetKeyboardCnt(int* counts) {
    if (!counts) return 1;
    for (int k = 0; k < 256; ++k) counts[k] = g_counts[k];
    return 0;
}

int E3DFeedKey(int virtualKey, int down) {
    if (virtualKey < 0 || virtualKey > 255) return 1;
    keyEvent(virtualKey, down != 0);
    return 0;
}

int E3DResetKeys() {
    keyReset();
    return 0;
}
