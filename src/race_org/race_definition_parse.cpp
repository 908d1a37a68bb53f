// The line reader of the race definition files. It holds no game text, so it builds with any
// compiler (the fuzz target uses it alone).
#include <climits>
#include <cstring>

#include "race_org/race_definition.h"

namespace {

// Numbers are held to this size so that the + 1 and + 2 applied to laps and entrants still fit in
// an int.
constexpr long long NUMBER_LIMIT = 1000000000;

// The lead byte ranges of double-byte Shift_JIS characters.
bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Copies the line's text up to its end or a NUL into dst, at most cap bytes and never half of a
// double-byte character, and terminates it.
void copyText(char* dst, int cap, const char* src, int length) {
    // cap leaves out the terminator, so dst needs cap + 1 bytes. With cap 3 and two double-byte
    // characters, the second would end at byte 4, so two bytes are copied.
    int n = 0;
    while (n < length && src[n] != '\0') {
        // A lead byte with nothing after it, or with a NUL after it, counts as a single byte, so
        // the scan stays inside the line.
        const int width = isLeadByte(static_cast<unsigned char>(src[n])) && n + 1 < length && src[n + 1] != '\0' ? 2 : 1;
        if (n + width > cap) break;
        n += width;
    }
    std::memcpy(dst, src, static_cast<size_t>(n));
    dst[n] = '\0';
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int readNumber(const char* s, int length) {
    int i = 0;
    while (i < length && isBlank(s[i])) ++i;
    bool negative = false;
    if (i < length && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long v = 0;
    while (i < length && s[i] >= '0' && s[i] <= '9') {
        // The test comes before the multiplication, so v stays below ten times the limit and
        // cannot overflow. Further digits are skipped: 12345678901 stops growing at 1234567890 and
        // is then cut to 1000000000.
        if (v < NUMBER_LIMIT) v = v * 10 + (s[i] - '0');
        ++i;
    }
    if (v > NUMBER_LIMIT) v = NUMBER_LIMIT;
    return static_cast<int>(negative ? -v : v);
}

int* rowField(ExtraRaceCar& car, int field) {
    // The order of this table is the order of the lines within a car row, so moving an entry
    // changes the file format. field must be 0..17.
    int* const fields[RACE_DEFINITION_ROW_LINES] = {
        &car.bodyId,   &car.tireId,  &car.engineId,   &car.transmissionId, &car.steeringId, &car.brakeId,
        &car.tankId,   &car.turboId, &car.optionId,   &car.wheelId,        &car.assistKind, &car.aiType,
        &car.aiMistake, &car.aiPace, &car.paintRed,   &car.paintGreen,     &car.paintBlue,  &car.paintKind};
    return fields[field];
}

void applyLine(RaceDefinitionReader* r) {
    ExtraRace& d = *r->out;
    const char* s = r->text;
    const int n = r->length;
    switch (r->line) {
        case 1: copyText(d.extraName, sizeof d.extraName - 1, s, n); return;
        case 2: copyText(d.extraText, sizeof d.extraText - 1, s, n); return;
        case 3: d.extraLaps = readNumber(s, n) + 1; return;
        case 4: d.extraWeather = readNumber(s, n); return;
        case 5: d.extraRankRule = readNumber(s, n); return;
        case 6: d.extraEntrants = readNumber(s, n) + 2; return;
        case 7: d.extraCourse = readNumber(s, n); return;
        case 8: d.extraBgm = readNumber(s, n); return;
        default: break;
    }
    const int k = r->line - RACE_DEFINITION_HEAD_LINES - 1;
    if (k < 0 || k >= EXTRA_CARS * RACE_DEFINITION_ROW_LINES) return;
    *rowField(d.extraCars[k / RACE_DEFINITION_ROW_LINES], k % RACE_DEFINITION_ROW_LINES) = readNumber(s, n);
}

void endLine(RaceDefinitionReader* r) {
    // The CR must go before the text is applied, or it would end up in the race's name and
    // description.
    if (r->length > 0 && r->text[r->length - 1] == '\r') --r->length;  // a file written with CR LF
    r->text[r->length] = '\0';
    applyLine(r);
    ++r->line;
    r->length = 0;
}

}  // namespace

int extraRaceRead = 0;
int extraRaceIndex = -1;

void beginRaceDefinition(RaceDefinitionReader* reader, ExtraRace* out) {
    std::memset(out, 0, sizeof *out);
    out->extraLaps = 1;
    out->extraEntrants = 2;
    reader->out = out;
    reader->line = 1;
    reader->length = 0;
    reader->text[0] = '\0';
}

void feedRaceDefinition(RaceDefinitionReader* reader, const char* bytes, size_t size) {
    // The unfinished line lives in the reader, so a line may be split between two calls.
    for (size_t i = 0; i < size && !raceDefinitionComplete(reader); ++i) {
        if (bytes[i] == '\n') {
            endLine(reader);
        } else if (reader->length < RACE_DEFINITION_LINE_CHARS) {
            reader->text[reader->length++] = bytes[i];
        }
    }
}

int endRaceDefinition(RaceDefinitionReader* reader) {
    // Text after the last newline still counts as a line, but an empty remainder does not: "A\nB"
    // and "A\nB\n" both return 2.
    if (!raceDefinitionComplete(reader) && reader->length > 0) endLine(reader);
    return reader->line - 1;
}

int raceDefinitionComplete(const RaceDefinitionReader* reader) {
    return reader->line > RACE_DEFINITION_LINES ? 1 : 0;
}
