// The platform calls both back ends share: the close and quit messages, the message boxes'
// record, the executable's path and ending the program; the window system itself is the
// platform device's (SDL2, or the null platform headless).
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/e3d.h"
#include "engine/core/engine_core.h"
#include "engine/core/platform_device.h"
#include "engine/platform.h"

namespace {

struct PlatformCalls {
    bool closeRequested = false;  // ends the loop: platformCloseWindow or a termination signal
    bool closeAsked = false;      // the player closed the window; the game decides what follows
    bool quitReceived = false;
    bool padsFromSdl = false;     // tests: SDL's pads (virtual joysticks) under the headless back end
    int headlessAnswer = 0;       // what platformAskYesNo answers where no box can be shown
    std::vector<std::string> messages;
};
PlatformCalls g_calls;

const char* kVersionLine = "ZK ver.1.04";

// SIGINT and SIGTERM end the game at once, through the normal close sequence (the SDL device
// leaves these signals to the game).
// While a modal box runs its own event loop the game's loop cannot see the flag, so a signal then
// ends the process as the signal's default would (nothing is saved either way).
volatile sig_atomic_t g_terminate = 0;
volatile sig_atomic_t g_inModalBox = 0;
void onTerminate(int sig) {
    g_terminate = 1;
    if (g_inModalBox) {
        signal(sig, SIG_DFL);
        raise(sig);
    }
}

// Runs a modal box with the termination signals still ending the game.
struct ModalBox {
    ModalBox() { g_inModalBox = 1; }
    ~ModalBox() { g_inModalBox = 0; }
    ModalBox(const ModalBox&) = delete;
    ModalBox& operator=(const ModalBox&) = delete;
};

void catchTerminationSignals() {
    struct sigaction sa = {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace

using e3d::platformDevice;

namespace {
const e3d::PlatformDevice& padDevice() { return g_calls.padsFromSdl ? e3d::sdlPlatformDevice : platformDevice(); }
}  // namespace

int platformCreateWindow(const char* caption, int clientWidth, int clientHeight, PlatformWindow* out) {
    if (!out || clientWidth <= 0 || clientHeight <= 0) return 1;
    g_calls.closeRequested = g_calls.quitReceived = g_calls.closeAsked = false;
    catchTerminationSignals();
    const std::string title = e3d::cp932ToUtf8(caption ? caption : "");
    return platformDevice().createWindow(title.c_str(), clientWidth, clientHeight, out);
}

int platformPeekMessage() {
    if (g_terminate) g_calls.closeRequested = true;
    if (g_calls.closeRequested && !g_calls.quitReceived) {
        // Close: the window is destroyed and the quit message follows.
        g_calls.quitReceived = true;
        return 1;
    }
    return platformDevice().pollEvent();
}

int platformQuitReceived() { return g_calls.quitReceived ? 1 : 0; }

int platformCloseWindow() {
    g_calls.closeRequested = true;
    return 0;
}

int platformTakeCloseAsk() {
    const bool asked = g_calls.closeAsked;
    g_calls.closeAsked = false;
    return asked ? 1 : 0;
}

void platformAskClose() { g_calls.closeAsked = true; }

void platformShutdown() { platformDevice().shutdown(); }

int platformMessageBox(const char* text, const char* caption) {
    std::string t = e3d::cp932ToUtf8(text ? text : ""), c = e3d::cp932ToUtf8(caption ? caption : "");
    std::fprintf(stderr, "%s%s%s\n", c.c_str(), c.empty() ? "" : ": ", t.c_str());
    g_calls.messages.push_back(t);
    if (g_terminate) return 0;  // the game is ending: no box to hold it up
    ModalBox modal;
    platformDevice().messageBox(t.c_str(), c.c_str());
    return 0;
}

int platformAskYesNo(const char* text, const char* caption, const char* yes, const char* no) {
    std::string t = e3d::cp932ToUtf8(text ? text : ""), c = e3d::cp932ToUtf8(caption ? caption : "");
    const std::string y = e3d::cp932ToUtf8(yes ? yes : ""), n = e3d::cp932ToUtf8(no ? no : "");
    std::fprintf(stderr, "%s%s%s [%s / %s]\n", c.c_str(), c.empty() ? "" : ": ", t.c_str(), y.c_str(), n.c_str());
    g_calls.messages.push_back(t);
    if (g_terminate) return 0;
    int answer;
    {
        ModalBox modal;
        answer = platformDevice().askBox(t.c_str(), c.c_str(), y.c_str(), n.c_str());
    }
    if (answer < 0) answer = g_calls.headlessAnswer;
    std::fprintf(stderr, "answer: %s\n", answer == 1 ? y.c_str() : n.c_str());
    return answer == 1 ? 1 : 0;
}

void platformSetAnswer(int yes) { g_calls.headlessAnswer = yes ? 1 : 0; }

int platformMessageCount() { return int(g_calls.messages.size()); }

const char* platformMessageText(int index) {
    if (index < 0 || index >= int(g_calls.messages.size())) return "";
    return g_calls.messages[size_t(index)].c_str();
}

int platformExecutablePath(char* buf, int size) {
    if (!buf || size <= 1) return 1;
    ssize_t n = readlink("/proc/self/exe", buf, size_t(size - 1));
    if (n <= 0 || n >= size - 1) return 1;
    buf[n] = '\0';
    return 0;
}

int platformShowAbout() {
    std::string line = std::string(kVersionLine) + "\nA small-car racing game.";
    std::fprintf(stderr, "About: %s\n", kVersionLine);
    platformDevice().aboutBox(line.c_str());
    return 0;
}

int platformPadStart() { return padDevice().padStart(); }
int platformPadEnd() { return padDevice().padEnd(); }
int platformPadCount() { return padDevice().padCount(); }

int platformPadState(int pad) {
    if (pad != 1) return 0;
    return padDevice().padState();
}

int platformPadAddMappings(const char* path) {
    if (&padDevice() != &e3d::sdlPlatformDevice) return -1;
    return e3d::sdlPadAddMappings(path);
}

void platformPadUseDevicesWhenHeadless(int on) { g_calls.padsFromSdl = on != 0; }

void platformExitNow(int code) {
    platformPadEnd();
    E3DBye();
    platformShutdown();
    std::fflush(nullptr);
    std::exit(code);
}
