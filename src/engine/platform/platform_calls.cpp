// The platform calls both back ends share: the close and quit messages, the message boxes'
// record, the executable's path and ending the program; the window system itself is the
// platform device's (SDL2, or the null platform headless).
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
    bool closeRequested = false;
    bool quitReceived = false;
    std::vector<std::string> messages;
};
PlatformCalls g_calls;

const char* kVersionLine = "ZK ver.1.04";

}  // namespace

using e3d::platformDevice;

int platformCreateWindow(const char* caption, int clientWidth, int clientHeight, PlatformWindow* out) {
    if (!out || clientWidth <= 0 || clientHeight <= 0) return 1;
    g_calls.closeRequested = g_calls.quitReceived = false;
    const std::string title = e3d::cp932ToUtf8(caption ? caption : "");
    return platformDevice().createWindow(title.c_str(), clientWidth, clientHeight, out);
}

int platformPeekMessage() {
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

void platformShutdown() { platformDevice().shutdown(); }

int platformMessageBox(const char* text, const char* caption) {
    std::string t = e3d::cp932ToUtf8(text ? text : ""), c = e3d::cp932ToUtf8(caption ? caption : "");
    std::fprintf(stderr, "%s%s%s\n", c.c_str(), c.empty() ? "" : ": ", t.c_str());
    g_calls.messages.push_back(t);
    platformDevice().messageBox(t.c_str(), c.c_str());
    return 0;
}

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

int platformPadStart() { return platformDevice().padStart(); }
int platformPadEnd() { return platformDevice().padEnd(); }
int platformPadCount() { return platformDevice().padCount(); }

int platformPadState(int pad) {
    if (pad != 1) return 0;
    return platformDevice().padState();
}

void platformExitNow(int code) {
    platformPadEnd();
    E3DBye();
    platformShutdown();
    std::fflush(nullptr);
    std::exit(code);
}
