// The platform: the game window, the message loop, message boxes, the executable's path and the
// gamepad. Game code reaches the operating system only through this header and e3d.h.
#pragma once

#include <cstdio>

using PlatformWindow = void*;

// Creates the game window with a CP932 caption and a client area of exactly clientWidth x
// clientHeight pixels, shown and centred on the desktop. Headless: no window; out gets a token.
int platformCreateWindow(const char* caption, int clientWidth, int clientHeight, PlatformWindow* out);
// Handles one waiting window event: returns 1 when an event was handled, 0 when none is waiting.
// A close request (platformCloseWindow, SIGINT or SIGTERM) posts the quit message. The player
// closing the window only marks a close ask (platformTakeCloseAsk): the game decides.
int platformPeekMessage();
// 1 once for each time the player asked to close the window since the last call.
int platformTakeCloseAsk();
// Marks a close ask as the window's close button does (headless tests).
void platformAskClose();
// 1 once the quit message has been taken by platformPeekMessage.
int platformQuitReceived();
// Asks the window to close, as a close message would: destroys it and posts quit with code 0.
int platformCloseWindow();
// Destroys the window and shuts the platform down. Safe to call twice.
void platformShutdown();

// Shows a modal message box with an OK button. Texts are CP932. The text is also printed to
// standard error, so it is seen when no display can be opened. Headless: printed and recorded,
// never blocking.
int platformMessageBox(const char* text, const char* caption);
// Asks a question with the buttons yes and no (texts CP932, the question also printed to standard
// error). 1 for yes, 0 for no or when no box can be shown. Headless: the answer platformSetAnswer
// gave (no unless told), recorded among the message boxes.
int platformAskYesNo(const char* text, const char* caption, const char* yes, const char* no);
void platformSetAnswer(int yes);
// The message boxes shown since the start, as UTF-8 (for tests).
int platformMessageCount();
const char* platformMessageText(int index);

// The full path of the running executable into buf (size bytes). 0 on success.
int platformExecutablePath(char* buf, int size);

// Writes size bytes as the whole new contents of path: into a temporary file of a name of its own
// beside path (so two writers never share one), flushed to the disk, renamed over path, and the
// folder flushed, so that path holds its old contents or the whole new file, never a part, even
// when the program is killed at any moment. The new file gets mode 0644 less the umask. 0 on
// success; otherwise errno tells why and path is untouched (the temporary file is removed).
int platformWriteFileSafely(const char* path, const void* data, int size);
// Tests: called with the temporary file's path after it is written and flushed, before the rename.
void platformSetBeforeRenameHook(void (*hook)(const char* tempPath));
// Removes the temporary files platformWriteFileSafely left beside path when a writer was killed
// before its rename (call it only while no other writer of path can run, i.e. under its lock).
void platformRemoveLeftoverTemps(const char* path);

// An advisory lock that other copies of the game see: the lock file lockPath (made when missing)
// is locked without waiting. Returns the lock (>= 0) to pass to platformUnlock, -1 when another
// process holds it, -2 when the lock file cannot be opened (errno tells why; no lock is held).
int platformTryLock(const char* lockPath);
void platformUnlock(int lock);

// What stands at a path, links followed.
enum PlatformFileKind {
    PLATFORM_FILE_MISSING,
    PLATFORM_FILE_REGULAR,
    PLATFORM_FILE_FOLDER,
    PLATFORM_FILE_PIPE,
    PLATFORM_FILE_DEVICE,
    PLATFORM_FILE_OTHER,  // a socket, or a link that loops
};
// The kind of path; *readOnly (when given) is 1 when its owner took the write permission away.
int platformFileKind(const char* path, int* readOnly = nullptr);
// A few words naming a kind for a message: "a folder", "a named pipe", ...
const char* platformFileKindName(int kind);
// Opens path for reading only when it is a regular file: a named pipe, a device or a folder is
// refused without blocking (opened non-blocking, then checked). 0 with *out open ("rb"); 1 when
// there is no such file; 2 when it cannot be read: why gets the reason (the error, or what the
// path is instead of a file).
int platformOpenRegularFile(const char* path, FILE** out, char* why, int whySize);
// Tries writing in folder: a file of its own made there, flushed and removed again. 0 when that
// worked; 1 when it did not, with the error in why. A folder on a read-only mount, or one an access
// list or a locked attribute keeps closed although its permission bits allow writing, shows so.
int platformTryWritingIn(const char* folder, char* why, int whySize);
// 1 when a reader may open path: a regular file, or nothing there (the open then fails as usual);
// 0 for a named pipe (the open would wait for a writer), a device, a folder or anything else in a
// file's place, with a line on standard error naming the path and what stands there.
int platformReadableAsFile(const char* path);

// The user's home folder ($HOME, or the password database's entry when HOME is unset or not an
// absolute path) into buf, without a trailing '/'. 0 on success.
int platformHomeFolder(char* buf, int size);
// The absolute path of path with every link, "." and ".." resolved, into out. 0 on success (the
// path exists).
int platformRealPath(const char* path, char* out, int size);
// Makes the folder path and any missing parents, new ones readable by the user only. A path ending
// in '/' names the folder itself. 0 when the folder exists afterwards; otherwise errno tells why.
int platformMakeFolders(const char* path);

// The About box (Alt+? and Alt+/), with its version line.
int platformShowAbout();

// Gamepad ("pad library"). Pad state bits for pad 1:
//   bit 0 down, 1 left, 2 right, 3 up (d-pad or left stick past half way),
//   bit 4 A (south), 5 B (east), 6 X (west), 7 Y (north), 8 left shoulder, 9 right shoulder,
//   bit 10 back, 11 start, 12 left stick press, 13 right stick press,
//   bit 14 left trigger, 15 right trigger (past half way).
// A controller the game-controller database knows uses that layout; any other joystick gives its
// hat as bits 0..3, its first axis pair as bits 0..3 too, and its buttons 0..11 as bits 4..15.
// platformPadCount and platformPadState follow pads plugged in and pulled out as the game runs.
// SDL's controller database and SDL_GAMECONTROLLERCONFIG give the layouts of known controllers;
// platformPadAddMappings adds those of a mapping file in SDL's text format (returns how many, -1
// when there is no such file).
int platformPadStart();
int platformPadAddMappings(const char* path);
// Tests: the headless back end reads SDL's pads (virtual joysticks) instead of the fake pad.
void platformPadUseDevicesWhenHeadless(int on);
int platformPadEnd();
int platformPadCount();
int platformPadState(int pad);  // pad is 1-based; 0 when it is not connected
// Headless: the pad count and pad-1 state that the calls above report.
void platformFakePad(int count, int state);

// Ends the program at once with the given exit code: the pad library and the engine are shut
// down first, nothing is saved.
[[noreturn]] void platformExitNow(int code);
