// Reading the extra race definitions from the race folder of the data folder.
#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "engine/platform.h"
#include "race_org/race_definition.h"
#include "race_org/race_org.h"

namespace {
char g_definitionPath[400];  // the file the last readRaceDefinition read or tried
}  // namespace

const char* raceDefinitionPath() { return g_definitionPath; }

int readRaceDefinition(int index) {
    char* path = g_definitionPath;
    std::snprintf(path, sizeof g_definitionPath, "%srace/exrace%d.rdf", game.mediaDir, index);
    std::FILE* file = nullptr;
    char why[200];
    if (platformOpenRegularFile(path, &file, why, sizeof why) != 0) {
        // What was in memory belongs to another race: nothing of it may be shown or raced as this one.
        std::memset(&extraRace, 0, sizeof extraRace);
        extraRaceRead = 0;
        extraRaceIndex = -1;
        return -1;
    }
    RaceDefinitionReader reader;
    beginRaceDefinition(&reader, &extraRace);
    char chunk[4096];
    size_t got = 0;
    while (!raceDefinitionComplete(&reader) && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        feedRaceDefinition(&reader, chunk, got);
    endRaceDefinition(&reader);
    std::fclose(file);
    extraRaceRead = 1;
    extraRaceIndex = index;
    return 1;
}

void raceDefinitionMissing() {
    char text[600];
    std::snprintf(text, sizeof text, "追加レースファイルを開けませんでした。\n%s", g_definitionPath);
    platformMessageBox(text, "");
}
