// The parts catalog against the shop's price list (tests/fixtures/parts_catalog.tsv, written out
// by hand from the design tables, not from the code), and the car rank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/catalog.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "engine/core/engine_core.h"

namespace {

// One line of the price list. The first six cells become the named fields, and the cells after
// them stay as text in `numbers`, since which columns a row has depends on its kind.
struct FixtureRow {
    std::string kind;
    int index = 0;
    std::string name, rank, description;
    int price = 0;
    std::map<std::string, std::string> numbers;
    int line = 0;
};

std::vector<FixtureRow> readFixture() {
    // The path starts at ZK_SOURCE_DIR, so the test does not depend on the folder it is run from.
    // If the file cannot be opened the loop never runs and the list is empty; the counts per kind
    // in the test then disagree with partCount for any table that has entries.
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/tests/fixtures/parts_catalog.tsv");
    std::vector<FixtureRow> rows;
    std::string line;
    // n goes up for skipped comment and blank lines too, because `continue` still runs the loop's
    // step. The number in a failure message is therefore the line an editor shows.
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        // Two tabs in a row give an empty cell, but a tab at the very end of the line gives none.
        // A row whose sixth cell is empty and last therefore has five cells and is reported below.
        for (std::string cell; std::getline(ss, cell, '\t');) f.push_back(cell);
        if (f.size() < 6) {
            ADD_FAILURE() << "fixture line " << n << " has " << f.size() << " cells";
            continue;
        }
        FixtureRow r;
        r.kind = f[0];
        r.index = std::atoi(f[1].c_str());
        r.name = f[2];
        r.rank = f[3];
        r.price = std::atoi(f[4].c_str());
        r.description = f[5];
        r.line = n;
        // A cell such as `gear1=3.5` is split at its first '=' into the key `gear1` and the text
        // `3.5`. With no '=' in the cell, npos + 1 wraps to 0, so the whole cell is both key and
        // value. A column given twice keeps its last value.
        for (size_t i = 6; i < f.size(); ++i) {
            const size_t eq = f[i].find('=');
            r.numbers[f[i].substr(0, eq)] = f[i].substr(eq + 1);
        }
        rows.push_back(r);
    }
    return rows;
}

int kindOf(const std::string& kind) {
    // The position in this list is the kind number that partEntry and partCount take, so the names
    // must stand in the order of the PART_ constants. The loop runs to PART_KIND_COUNT, so a new
    // kind needs a name here as well, or the loop would read past the end.
    static const char* names[] = {"engine", "tire", "transmission", "brake", "steering",
                                  "tank",   "turbo", "tuning",      "wheel", "assist"};
    for (int k = 0; k < PART_KIND_COUNT; ++k)
        if (kind == names[k]) return k;
    return -1;
}

// Every numeric column the fixture names, read from the catalog as a float.
float numberOf(int kind, int i, const std::string& column) {
    const PartsCatalog& c = catalog;
    using Get = std::function<float()>;
    std::map<std::string, Get> columns;
    switch (kind) {
        case PART_ENGINE: {
            // The getters are called after this block has ended. That works because `e` is a
            // reference into the catalog, so the lambdas read the catalog entry itself; a local
            // copy of the spec would be gone by then. The same holds for `t` in the other cases.
            const EngineSpec& e = c.engines[i];
            columns = {{"powerFactor", [&] { return e.powerFactor; }},
                       {"torqueCurve", [&] { return float(e.torqueCurve); }},
                       {"durability", [&] { return e.durability; }},
                       {"fuelUse", [&] { return e.fuelUse; }}};
            break;
        }
        case PART_TIRE: {
            const TireSpec& t = c.tires[i];
            columns = {{"slideDrag", [&] { return t.slideDrag; }},      {"slipWear", [&] { return t.slipWear; }},
                       {"slideLimit", [&] { return t.slideLimit; }},    {"muPeakRoad", [&] { return t.muPeakRoad; }},
                       {"muSlideRoad", [&] { return t.muSlideRoad; }},  {"steerGripRoad", [&] { return t.steerGripRoad; }},
                       {"muPeakSand", [&] { return t.muPeakSand; }},    {"muSlideSand", [&] { return t.muSlideSand; }},
                       {"steerGripSand", [&] { return t.steerGripSand; }}, {"muPeakSnow", [&] { return t.muPeakSnow; }},
                       {"muSlideSnow", [&] { return t.muSlideSnow; }},  {"steerGripSnow", [&] { return t.steerGripSnow; }},
                       {"muPeakWet", [&] { return t.muPeakWet; }},      {"muSlideWet", [&] { return t.muSlideWet; }},
                       {"steerGripWet", [&] { return t.steerGripWet; }}};
            break;
        }
        case PART_TRANSMISSION: {
            const TransmissionSpec& t = c.transmissions[i];
            columns = {{"topSpeed", [&] { return t.topSpeed; }},
                       {"automatic", [&] { return t.automatic; }},
                       {"gearCount", [&] { return float(t.gearCount); }},
                       {"finalRatio", [&] { return t.finalRatio; }}};
            // Gear columns are numbered from 1 while gearRatios starts at 0, so `gear1` reads
            // gearRatios[0]. g is captured by value because each getter needs its own number and
            // the loop variable no longer exists when the getter runs.
            for (int g = 0; g < MAX_GEARS; ++g)
                columns["gear" + std::to_string(g + 1)] = [&t, g] { return t.gearRatios[g]; };
            break;
        }
        case PART_BRAKE: columns = {{"brakePower", [&] { return c.brakes[i].brakePower; }}}; break;
        case PART_STEERING:
            columns = {{"steerAngle", [&] { return c.steering[i].steerAngle; }},
                       {"steerSpeed", [&] { return c.steering[i].steerSpeed; }}};
            break;
        case PART_TANK: columns = {{"capacity", [&] { return c.tanks[i].capacity; }}}; break;
        case PART_TURBO: {
            const TurboSpec& t = c.turbos[i];
            columns = {{"boostRpm", [&] { return t.boostRpm; }},
                       {"boostTopRpm", [&] { return t.boostTopRpm; }},
                       {"preBoostFactor", [&] { return t.preBoostFactor; }},
                       {"boostFactor", [&] { return t.boostFactor; }},
                       {"postBoostFactor", [&] { return t.postBoostFactor; }},
                       {"fuelEconomy", [&] { return t.fuelEconomy; }},
                       {"throttleResponse", [&] { return t.throttleResponse; }}};
            break;
        }
        case PART_TUNING:
            columns = {{"lowering", [&] { return c.tunings[i].lowering; }},
                       {"tuningFactor", [&] { return c.tunings[i].tuningFactor; }}};
            break;
    }
    // A kind without a case above leaves the map empty, so a numeric column in such a row is
    // reported instead of being passed over. Looking up with find also avoids calling the empty
    // function that operator[] would insert.
    auto it = columns.find(column);
    if (it == columns.end()) {
        ADD_FAILURE() << "no column " << column;
        return -12345;
    }
    return it->second();
}

TEST(Catalog, EveryEntryMatchesThePriceList) {
    // The catalog is a global that another test may have filled already. Zeroing it first means
    // that what matches below was written by this fillCatalog call.
    std::memset(&catalog, 0, sizeof catalog);
    fillCatalog();
    const std::vector<FixtureRow> rows = readFixture();
    int perKind[PART_KIND_COUNT] = {};
    for (const FixtureRow& r : rows) {
        SCOPED_TRACE("fixture line " + std::to_string(r.line) + ": " + r.kind + " " + std::to_string(r.index));
        const int kind = kindOf(r.kind);
        // This has to stop the test, not just record a failure: kind is the index into perKind on
        // the next line, and an unknown name gives -1.
        ASSERT_GE(kind, 0);
        ++perKind[kind];
        const PartEntry* e = partEntry(kind, r.index);
        ASSERT_NE(e, nullptr);
        // The catalog holds its texts in code page 932 and the price list is compared as UTF-8, so
        // the entry is converted before the comparison.
        EXPECT_EQ(e3d::cp932ToUtf8(e->name), r.name);
        EXPECT_EQ(e3d::cp932ToUtf8(e->description), r.description);
        // The stored rank is an index into these letters, lowest rank first: 0 is C, 2 is A and 4
        // is Z.
        EXPECT_EQ(std::string(1, "CBASZ"[e->rank]), r.rank);
        EXPECT_EQ(e->price, r.price);
        for (const auto& [column, value] : r.numbers)
            EXPECT_EQ(numberOf(kind, r.index, column), std::strtof(value.c_str(), nullptr)) << column;
    }
    // The list covers every table entry, and nothing lies beyond the tables.
    for (int k = 0; k < PART_KIND_COUNT; ++k) {
        // The loop above shows that each listed row is in the catalog; the count shows that the
        // catalog has no more entries than the list. The two calls after it hold partEntry to the
        // range 0 to partCount - 1, with null on both sides of it.
        EXPECT_EQ(perKind[k], partCount(k)) << k;
        EXPECT_EQ(partEntry(k, partCount(k)), nullptr);
        EXPECT_EQ(partEntry(k, -1), nullptr);
    }
}

// Every name and description is terminated inside its buffer with room to spare.
TEST(Catalog, TextsFitTheirBuffers) {
    fillCatalog();
    for (int k = 0; k < PART_KIND_COUNT; ++k)
        for (int i = 0; i < partCount(k); ++i) {
            const PartEntry* e = partEntry(k, i);
            // The limit is in bytes of the stored text, so 20 is room for ten double-byte
            // characters. strnlen stops at the buffer size even when no zero byte is found.
            EXPECT_LE(strnlen(e->name, PART_NAME_BYTES), 20u) << k << " " << i;
            // For a text without a terminator strnlen returns the full buffer size, so "less than"
            // is what proves the zero byte is inside the buffer.
            EXPECT_LT(strnlen(e->description, PART_TEXT_BYTES), size_t(PART_TEXT_BYTES)) << k << " " << i;
        }
}

// Table indices of one set of parts. The cases fill it by position, so the order of the fields
// gives the numbers their meaning: in {1, 1, 9, ...} the 9 is the transmission.
struct Equipment {
    int engine, tire, transmission, brake, steering, tank, turbo, tuning, wheel, assist;
};

TEST(Catalog, CarRankIsTheHighestRankOfTheEquippedParts) {
    fillCatalog();
    struct Case {
        const char* what;
        Equipment e;
        int rank;
    };
    // Most rows start from the new-game set and change one slot, so a slot that computeCarRank
    // leaves out shows up under its own name. The wheel is the slot that must not count: design 2
    // still gives C. In the last row each index is negative or past its table, and such a part
    // must neither raise the rank nor be looked up.
    const Case cases[] = {
        {"new-game set", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, RANK_C},
        {"every index 0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, RANK_C},
        {"wheel designs never count", {1, 1, 0, 0, 0, 0, 0, 0, 2, 0}, RANK_C},
        {"a B engine", {6, 1, 0, 0, 0, 0, 0, 0, 0, 0}, RANK_B},
        {"an A tire", {1, 5, 0, 0, 0, 0, 0, 0, 0, 0}, RANK_A},
        {"an S transmission", {1, 1, 9, 0, 0, 0, 0, 0, 0, 0}, RANK_S},
        {"a Z brake", {1, 1, 0, 4, 0, 0, 0, 0, 0, 0}, RANK_Z},
        {"a Z steering", {1, 1, 0, 0, 4, 0, 0, 0, 0, 0}, RANK_Z},
        {"an A tank", {1, 1, 0, 0, 0, 3, 0, 0, 0, 0}, RANK_A},
        {"an S turbo", {1, 1, 0, 0, 0, 0, 2, 0, 0, 0}, RANK_S},
        {"a B tuning option", {1, 1, 0, 0, 0, 0, 0, 1, 0, 0}, RANK_B},
        {"the last part counts too", {1, 1, 0, 0, 0, 0, 0, 0, 0, 2}, RANK_B},
        {"highest of several", {13, 3, 8, 2, 1, 1, 1, 2, 1, 1}, RANK_S},
        {"Z engine first", {14, 0, 0, 0, 0, 0, 0, 0, 0, 0}, RANK_Z},
        {"indices outside the tables count as C", {-1, 15, 11, 99, -5, 4, 4, 3, 3, 3}, RANK_C},
    };
    for (const Case& c : cases) {
        PlayerProgress& p = game.progress;
        p.equippedEngine = c.e.engine;
        p.equippedTire = c.e.tire;
        p.equippedTransmission = c.e.transmission;
        p.equippedBrake = c.e.brake;
        p.equippedSteering = c.e.steering;
        p.equippedTank = c.e.tank;
        p.equippedTurbo = c.e.turbo;
        p.equippedTuning = c.e.tuning;
        p.equippedWheel = c.e.wheel;
        p.equippedAssist = c.e.assist;
        // -7 is no rank, so a call that leaves carRank alone fails instead of passing on the
        // result of the case before.
        game.carRank = -7;
        computeCarRank();
        EXPECT_EQ(game.carRank, c.rank) << c.what;
    }
}

}  // namespace
