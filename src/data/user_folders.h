// The player's own folders, found by the XDG base directory rules: the save file lives in the data
// folder ($XDG_DATA_HOME/zk/, by default ~/.local/share/zk/) and the settings file in the config
// folder ($XDG_CONFIG_HOME/zk/, by default ~/.config/zk/). A variable that is unset, empty or not
// an absolute path is ignored, as the rules ask. The folders are looked up on every call, so they
// follow the environment, and are made only when something is written into them.
#pragma once

// The folder with its trailing '/' into buf (size bytes). 0 on success, 1 when no home folder can
// be found or the path does not fit.
int userDataFolder(char* buf, int size);
int userConfigFolder(char* buf, int size);

// The save file's path in the data folder, and the settings file's in the config folder.
int userSavePath(char* buf, int size);
int userConfigPath(char* buf, int size);

// The name of the save file an older version wrote into the working directory.
constexpr const char* OLD_SAVE_NAME = "savedata.zkf";

// The player's own gamepad mappings (SDL's text format) in the config folder.
constexpr const char* PAD_MAPPINGS_NAME = "gamecontrollerdb.txt";
