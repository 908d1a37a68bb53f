// The platform device on SDL2: window, events, message boxes, gamepad and the clock.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/box_text.h"
#include "engine/core/engine_core.h"
#include "engine/core/platform_device.h"
#include "engine/platform.h"
#include "engine/platform/sdl_clock.h"

namespace {

struct PlatformState {
    bool videoUp = false;
    SDL_Window* window = nullptr;
    bool padsUp = false;
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;  // used when the device is not a known game controller
};
PlatformState g_pf;

// Set once the platform shuts down in order; an exit without it came from elsewhere (the
// windowing library ends the process when the display goes away).
bool g_shutDownInOrder = false;
void reportUnplannedExit() {
    if (!g_shutDownInOrder)
        std::fputs("zk: the connection to the display was lost; the game has ended (progress since the last save "
                   "is not saved)\n",
                   stderr);
}

// SDL key symbols to Windows virtual-key codes (the codes the game reads).
int virtualKeyFor(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + int(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + int(sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + int(sym - SDLK_F1);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return 97 + int(sym - SDLK_KP_1);
    switch (sym) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL: case SDLK_RCTRL: return 17;
        case SDLK_LALT: case SDLK_RALT: return 18;
        case SDLK_PAUSE: return 19;
        case SDLK_ESCAPE: return 27;
        case SDLK_SPACE: return 32;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        case SDLK_KP_0: return 96;
        case SDLK_SEMICOLON: return 186;
        case SDLK_EQUALS: return 187;
        case SDLK_COMMA: return 188;
        case SDLK_MINUS: return 189;
        case SDLK_PERIOD: return 190;
        case SDLK_SLASH: return 191;
        case SDLK_BACKQUOTE: return 192;
        case SDLK_LEFTBRACKET: return 219;
        case SDLK_BACKSLASH: return 220;
        case SDLK_RIGHTBRACKET: return 221;
        case SDLK_QUOTE: return 222;
        default: return -1;
    }
}

void openFirstPad() {
    if (g_pf.controller || g_pf.joystick) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            g_pf.controller = SDL_GameControllerOpen(i);
            if (g_pf.controller) return;
        }
        g_pf.joystick = SDL_JoystickOpen(i);
        if (g_pf.joystick) return;
    }
}

void closePads() {
    if (g_pf.controller) SDL_GameControllerClose(g_pf.controller);
    if (g_pf.joystick) SDL_JoystickClose(g_pf.joystick);
    g_pf.controller = nullptr;
    g_pf.joystick = nullptr;
}

// Follows pads plugged in and pulled out, whether or not their events were seen: a pad that went
// away is closed, and with none open the first one there is opened.
void followPlugging() {
    SDL_JoystickUpdate();
    const bool gone = (g_pf.controller && !SDL_GameControllerGetAttached(g_pf.controller)) ||
                      (g_pf.joystick && !SDL_JoystickGetAttached(g_pf.joystick));
    if (gone) closePads();
    openFirstPad();
}

void handleEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            platformAskClose();
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) platformAskClose();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = ev.type == SDL_KEYDOWN;
            if (down && ev.key.repeat) break;
            if (down && (ev.key.keysym.mod & KMOD_ALT) && ev.key.keysym.sym == SDLK_SLASH) {
                // Alt+/ and Alt+? (Alt+Shift+/) open the About box; frames pause while it shows.
                platformShowAbout();
                break;
            }
            int vk = virtualKeyFor(ev.key.keysym.sym);
            if (vk >= 0) e3d::keyEvent(vk, down);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_JOYDEVICEADDED:
            if (g_pf.padsUp) openFirstPad();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_JOYDEVICEREMOVED:
            if (g_pf.padsUp) {
                closePads();
                openFirstPad();
            }
            break;
        default:
            break;
    }
}

int axisBits(int x, int y) {
    int bits = 0;
    if (y > 16384) bits |= 1 << 0;
    if (x < -16384) bits |= 1 << 1;
    if (x > 16384) bits |= 1 << 2;
    if (y < -16384) bits |= 1 << 3;
    return bits;
}

int createWindow(const char* title, int clientWidth, int clientHeight, PlatformWindow* out) {
    if (!g_pf.videoUp) {
        // The game handles the termination signals itself (SDL would make them a close request,
        // which asks the player first), and closing the window is only a close request.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr,
                         "zk: no display to open the game's window on (%s).\n"
                         "Start the game from a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY.\n",
                         SDL_GetError());
            return 1;
        }
        // SDL falls back on drivers that draw nowhere; a game nobody can see is refused.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            std::fprintf(stderr,
                         "zk: no display to open the game's window on (only SDL's \"%s\" video driver, which "
                         "shows nothing).\nStart the game from a desktop session, or set DISPLAY (X11) or "
                         "WAYLAND_DISPLAY.\n",
                         driver);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return 1;
        }
        g_pf.videoUp = true;
        std::atexit(reportUnplannedExit);
    }
    // The client area is exactly the size asked for; the window manager adds its frame around it.
    g_pf.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                                   clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!g_pf.window) {
        std::fprintf(stderr, "platform: cannot create the window: %s\n", SDL_GetError());
        return 1;
    }
    // The icon: a small picture drawn here, so the window never depends on a data file.
    const int n = 32;
    std::vector<uint32_t> px(size_t(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool border = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
            const bool stripe = (x + y) / 4 % 2 == 0 && y > 10 && y < 22;
            px[size_t(y * n + x)] = border ? 0xFF202020u : stripe ? 0xFFFFD000u : 0xFFD02020u;
        }
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(px.data(), n, n, 32, n * 4, 0x00FF0000, 0x0000FF00,
                                                     0x000000FF, 0xFF000000)) {
        SDL_SetWindowIcon(g_pf.window, icon);
        SDL_FreeSurface(icon);
    }
    *out = g_pf.window;
    return 0;
}

int pollEvent() {
    if (!g_pf.videoUp) return 0;
    SDL_Event ev;
    if (!SDL_PollEvent(&ev)) return 0;
    handleEvent(ev);
    return 1;
}

void shutdown() {
    g_shutDownInOrder = true;
    closePads();
    if (g_pf.window) SDL_DestroyWindow(g_pf.window);
    g_pf.window = nullptr;
    if (g_pf.videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    g_pf.videoUp = false;
}

// A box is as wide as its longest line: lines are broken to what the desktop has room for, at
// about 9 pixels a narrow character and 100 for the box's margins.
std::string fittedBoxText(const char* text) {
    const int display = g_pf.window ? SDL_GetWindowDisplayIndex(g_pf.window) : 0;
    SDL_Rect usable{0, 0, 1024, 768};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0) usable.w = 1024;
    return e3d::wrapBoxText(text ? text : "", (usable.w - 100) / 9);
}

void messageBox(const char* text, const char* caption) {
    // Without a display SDL refuses; the line on standard error is then the message.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, fittedBoxText(text).c_str(), g_pf.window);
}

void aboutBox(const char* text) {
    if (!g_pf.videoUp) return;
    // SDL takes UTF-8; a u8 literal keeps the caption out of the CP932 execution charset.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, reinterpret_cast<const char*>(u8"バージョン情報"), text,
                             g_pf.window);
}

int askBox(const char* text, const char* caption, const char* yes, const char* no) {
    if (!g_pf.videoUp) return -1;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes},
    };
    const std::string fitted = fittedBoxText(text);
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, g_pf.window, caption, fitted.c_str(), 2, buttons, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return -1;
    return pressed == 1 ? 1 : 0;
}

int padStart() {
    if (g_pf.padsUp) return 0;
    // Pads are followed without a window too (a game started before its pad, or headless tests).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) return 1;
    g_pf.padsUp = true;
    openFirstPad();
    return 0;
}

int padEnd() {
    if (!g_pf.padsUp) return 0;
    closePads();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    g_pf.padsUp = false;
    return 0;
}

int padCount() {
    if (!g_pf.padsUp) return 0;
    followPlugging();
    return g_pf.controller || g_pf.joystick ? SDL_NumJoysticks() : 0;
}

int padState() {
    if (!g_pf.padsUp) return 0;
    followPlugging();
    int bits = 0;
    if (SDL_GameController* c = g_pf.controller) {
        auto b = [c](SDL_GameControllerButton btn) { return SDL_GameControllerGetButton(c, btn) != 0; };
        bits |= axisBits(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                         SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
        if (b(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= 1 << 0;
        if (b(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= 1 << 1;
        if (b(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= 1 << 2;
        if (b(SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= 1 << 3;
        const SDL_GameControllerButton order[] = {
            SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
            SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_LEFTSTICK,
            SDL_CONTROLLER_BUTTON_RIGHTSTICK};
        for (int i = 0; i < 10; ++i)
            if (b(order[i])) bits |= 1 << (4 + i);
        if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16384) bits |= 1 << 14;
        if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16384) bits |= 1 << 15;
    } else if (SDL_Joystick* j = g_pf.joystick) {
        if (SDL_JoystickNumAxes(j) >= 2) bits |= axisBits(SDL_JoystickGetAxis(j, 0), SDL_JoystickGetAxis(j, 1));
        if (SDL_JoystickNumHats(j) >= 1) {
            Uint8 hat = SDL_JoystickGetHat(j, 0);
            if (hat & SDL_HAT_DOWN) bits |= 1 << 0;
            if (hat & SDL_HAT_LEFT) bits |= 1 << 1;
            if (hat & SDL_HAT_RIGHT) bits |= 1 << 2;
            if (hat & SDL_HAT_UP) bits |= 1 << 3;
        }
        const int buttons = SDL_JoystickNumButtons(j);
        for (int i = 0; i < 12 && i < buttons; ++i)
            if (SDL_JoystickGetButton(j, i)) bits |= 1 << (4 + i);
    }
    return bits;
}

}  // namespace

namespace e3d {

int sdlPadAddMappings(const char* path) {
    if (!g_pf.padsUp || !path || !platformReadableAsFile(path)) return -1;
    FILE* f = std::fopen(path, "rb");
    if (!f) return -1;  // no file of the player's own: SDL's database and SDL_GAMECONTROLLERCONFIG
    std::fclose(f);
    const int n = SDL_GameControllerAddMappingsFromFile(path);
    if (n < 0) {
        std::fprintf(stderr, "gamepad: cannot read the mappings in %s: %s\n", path, SDL_GetError());
        return -1;
    }
    std::printf("gamepad: %d mappings from %s\n", n, path);
    // A pad already open with no mapping before may have one now.
    closePads();
    openFirstPad();
    return n;
}

const PlatformDevice sdlPlatformDevice = {
    .createWindow = createWindow,
    .pollEvent = pollEvent,
    .shutdown = shutdown,
    .messageBox = messageBox,
    .aboutBox = aboutBox,
    .askBox = askBox,
    .padStart = padStart,
    .padEnd = padEnd,
    .padCount = padCount,
    .padState = padState,
    .playClock = sdlSeconds,
    .startFrames = sdlStartFrames,
    .paceFrame = sdlPaceFrame,
    .opensSoundDevice = true,
};

}  // namespace e3d
