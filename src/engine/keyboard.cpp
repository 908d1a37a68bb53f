// Keyboard state by Windows virtual-key code. Events set the physical state and latch a press,
// so a key pressed and released between two snapshots still reads as down for one frame.
#include "engine/e3d_headless.h"
#include "engine/engine_core.h"

namespace e3d {

static bool g_down[256];
static bool g_latched[256];
static int g_snapshot[256];
static int g_counts[256];

void keyEvent(int virtualKey, bool down) {
    if (virtualKey < 0 || virtualKey > 255) return;
    g_down[virtualKey] = down;
    if (down) g_latched[virtualKey] = true;
}

void keyReset() {
    for (int k = 0; k < 256; ++k) {
        g_down[k] = g_latched[k] = false;
        g_snapshot[k] = g_counts[k] = 0;
    }
}

}  // namespace e3d

using namespace e3d;

int E3DGetKeyboardState(int* keys) {
    if (!keys) return 1;
    for (int k = 0; k < 256; ++k) {
        int down = (g_down[k] || g_latched[k]) ? 1 : 0;
        g_latched[k] = false;
        g_snapshot[k] = down;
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
