// Reading the extra race definitions from the race folder of the data folder.
#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "race_org/race_definition.h"
#include "race_org/race_org.h"

int readRaceDefinition(int index) {
    char path[400];
    std::snprintf(path, sizeof path, "%srace/exrace%d.rdf", game.mediaDir, index);
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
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
