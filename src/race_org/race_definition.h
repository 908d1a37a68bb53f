// Race definition files: the text files that describe the extra races, one value per line.
#pragma once

#include <cstddef>

#include "data/race_state.h"

constexpr int RACE_DEFINITION_HEAD_LINES = 8;
constexpr int RACE_DEFINITION_ROW_LINES = 18;
constexpr int RACE_DEFINITION_LINES = RACE_DEFINITION_HEAD_LINES + EXTRA_CARS * RACE_DEFINITION_ROW_LINES;  // 224
// Characters of a line that count; the rest of a longer line is ignored (it never spills into
// the lines after it).
constexpr int RACE_DEFINITION_LINE_CHARS = 109;

// Reads a definition from bytes that may arrive in any number of pieces. begin clears the
// definition to what a file of empty lines gives (no name, no text, 1 lap, 2 entrants, every
// other value 0); each line read then replaces its field, and lines after the last car row are
// not used. Numbers read like the C library's integer conversion (leading blanks skipped, an
// optional sign, the digits that follow; a line without digits is 0), held within
// +-1000000000 so the stored laps and entrants never overflow.
struct RaceDefinitionReader {
    ExtraRace* out;
    int line;  // 1-based number of the line being collected
    int length;
    char text[RACE_DEFINITION_LINE_CHARS + 1];
};
void beginRaceDefinition(RaceDefinitionReader* reader, ExtraRace* out);
void feedRaceDefinition(RaceDefinitionReader* reader, const char* bytes, size_t size);
// Takes a last line that has no newline. Returns the number of lines the definition had.
int endRaceDefinition(RaceDefinitionReader* reader);
// 1 while the reader has taken every line a definition uses.
int raceDefinitionComplete(const RaceDefinitionReader* reader);

// 1 when extraRace holds a definition read from its file; 0 before the first read and after a
// file that could not be opened.
extern int extraRaceRead;
// The number of the definition extraRace holds (race/exrace<number>.rdf); -1 while it holds none.
extern int extraRaceIndex;
