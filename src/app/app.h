// The program frame: start-up, the main loop, the scene dispatcher and input.
#pragma once

// The window caption and the class name of the game's window.
constexpr const char* WINDOW_CAPTION = "ZK ver.1.04";
constexpr const char* WINDOW_CLASS_NAME = "ZK";

// Creates the window, finds the folders, reads config.ini, starts the engine and the pad library,
// creates the fonts and sets the projection. The folders are found from the executable's own path,
// or from exePath when one is given. Returns non-zero on success, 0 on failure.
int startUp(const char* exePath = nullptr);
// Sets programDir and mediaDir from the executable's path. 0 on success, 1 on failure.
int SetMediaDir();
// The same from a given executable path (the rule without the lookup).
int setMediaDirFromPath(const char* exePath);
// Creates the fonts of FontSet in order. 0 on success.
int createFonts();

// Reads the keyboard and the gamepad into keyState and keyCount. Returns 1.
int readInput();

// Reads the input and runs one frame of the scene selected by sceneCode. Returns 0 when a scene
// frame ran, 1 when sceneCode has no scene.
int dispatchScene();
// Appends the frame to the file ZK_SCENE_LOG names, when it names one (a test aid; see scene_log.cpp).
void writeSceneLog();
// The scene code the scene log gives the frames of the quit question.
constexpr int QUIT_QUESTION_LOG_CODE = -1;
// 1 when sceneCode names a scene that exists.
int sceneExists(int code);

// One turn of the message loop: a waiting window event, else one scene frame (after the quit
// question when the player closed the window with progress unsaved). Returns 1 when a scene frame
// ran.
int mainLoopStep();

// The whole program: start-up, shared assets, the message loop and shut-down. Returns the exit
// code: 0 after the player quit, 1 when the start failed (it has said why).
int runGame();
// The same run on the program folder of the executable at exePath, ending by itself as if closed
// after frames scene frames (0: only when the player quits); tests start the game so, headless.
int runGameOn(const char* exePath, int frames);
