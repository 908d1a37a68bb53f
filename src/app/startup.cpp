// Process start: window, folders, configuration, engine, pad library, fonts, projection.
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "data/catalog.h"
#include "data/config.h"
#include "data/game_state.h"
#include "data/ghost_setting.h"
#include "data/graphics_setting.h"
#include "data/user_folders.h"
#include "engine/e3d.h"
#include "engine/platform.h"

namespace {

PlatformWindow g_window = nullptr;

bool isBuildFolderName(const char* name, size_t len) {
    static const char* names[] = {"debug", "Debug", "DEBUG", "release", "Release", "RELEASE"};
    for (const char* n : names)
        if (std::strlen(n) == len && std::strncmp(n, name, len) == 0) return true;
    return false;
}

bool hasConfig(const char* folder) {
    char file[1100];
    std::snprintf(file, sizeof file, "%s/config.ini", folder);
    FILE* f = platformReadableAsFile(file) ? std::fopen(file, "rb") : nullptr;
    if (f) std::fclose(f);
    return f != nullptr;
}

// An installed game keeps its executable in the binaries folder and its program folder (the
// default config.ini and data/) in the shared data folder, at a path from the one to the other
// fixed when it was built. When the executable's own folder is no program folder, that one is
// used, when it is one.
void installedProgramFolder(const char* exeFolder, char* base, size_t size) {
#ifdef ZK_INSTALLED_PROGRAM_DIR
    if (hasConfig(base)) return;
    char candidate[1100], real[1024];
    std::snprintf(candidate, sizeof candidate, "%s/%s", exeFolder, ZK_INSTALLED_PROGRAM_DIR);
    if (platformRealPath(candidate, real, sizeof real) == 0 && hasConfig(real)) std::snprintf(base, size, "%s", real);
#else
    (void)exeFolder;
    (void)base;
    (void)size;
#endif
}

}  // namespace

int setMediaDirFromPath(const char* exePath) {
    char path[1024] = {};
    std::snprintf(path, sizeof path, "%s", exePath ? exePath : "");
    char* last = std::strrchr(path, '/');
    if (!last) {
        E3DDbgOut("SetMediaDir : strrchr error !!!\n");
        return 1;
    }
    *last = '\0';  // the executable's folder, without its trailing separator
    // The folder holding the executable and the separator before it; a build folder (debug or
    // release) counts only when a separator stands before that one too.
    char* folderSep = std::strrchr(path, '/');
    char* parentSep = nullptr;
    if (folderSep) {
        for (char* p = folderSep - 1; p >= path; --p)
            if (*p == '/') {
                parentSep = p;
                break;
            }
    }
    size_t baseLen = std::strlen(path);
    if (folderSep && parentSep && isBuildFolderName(folderSep + 1, std::strlen(folderSep + 1)))
        baseLen = size_t(folderSep - path);
    std::memset(game.programDir, 0, sizeof game.programDir);
    std::memset(game.mediaDir, 0, sizeof game.mediaDir);
    char base[1024] = {};
    std::memcpy(base, path, baseLen);
    installedProgramFolder(path, base, sizeof base);
    std::snprintf(game.programDir, sizeof game.programDir, "%s/", base);
    std::snprintf(game.mediaDir, sizeof game.mediaDir, "%sdata/", game.programDir);
    char line[400];
    std::snprintf(line, sizeof line, "SetMediaDir : %s\n", game.mediaDir);
    E3DDbgOut(line);
    std::printf("game data: %s\n", game.mediaDir);
    return 0;
}

int SetMediaDir() {
    char exe[1024] = {};
    if (platformExecutablePath(exe, sizeof exe) != 0) {
        E3DDbgOut("SetMediaDir : GetModuleFileName error !!!\n");
        return 1;
    }
    return setMediaDirFromPath(exe);
}

int createFonts() {
    struct FontDef {
        int height, width, weight;
        int* handle;
    };
    FontSet& f = game.fonts;
    const FontDef defs[] = {{15, 0, 400, &f.fontSmall},   {20, 0, 800, &f.fontMenu},  {17, 0, 800, &f.fontLabel},
                            {30, 0, 1000, &f.fontTitle2}, {80, 0, 500, &f.fontLarge}, {100, 0, 1000, &f.fontHuge},
                            {17, 0, 800, &f.fontHelp},    {17, 6, 800, &f.fontNarrow}};
    for (const FontDef& d : defs)
        if (E3DCreateFont(d.height, d.width, d.weight, 0, 0, 0, "MS ゴシック", d.handle) != 0) return 1;
    return 0;
}

int startUp(const char* exePath) {
    if (platformCreateWindow(WINDOW_CAPTION, 800, 600, &g_window) != 0) return 0;
    if ((exePath ? setMediaDirFromPath(exePath) : SetMediaDir()) != 0) return 0;
    if (readConfig() != 1) {
        platformMessageBox("設定ファイル(config.ini)を開けませんでした。", "");
        return 0;
    }
    if (E3DInit(nullptr, g_window, game.screenModeArg, 32, 0, 1, 1, 1, 0, &game.swapChain) != 0) return 0;
    readGraphicsSetting();
    readGhostSetting();
    E3DSetGraphicsQuality(graphicsQualityForEngine(game.graphicsQuality));
    if (game.hdrEnabled == 1) {
        int supported = 0;
        if (E3DChkHDR(&supported, &game.hdrFormat[0], &game.hdrFormat[1]) != 0 || supported == 0) {
            platformMessageBox("HDR表示するスペックがないのでHDRオフで実行します。", "実行できません");
            game.hdrEnabled = 0;
        }
    }
    if (platformPadStart() != 0) return 0;
    char mappings[1024];
    if (userConfigFolder(mappings, sizeof mappings) == 0) {
        std::strncat(mappings, PAD_MAPPINGS_NAME, sizeof mappings - std::strlen(mappings) - 1);
        platformPadAddMappings(mappings);
    }
    game.joypadCount = platformPadCount();
    if (createFonts() != 0) return 0;
    fillCatalog();
    E3DSetProjection(10.0f, 60000.0f, 60.0f);
    return 1;
}
