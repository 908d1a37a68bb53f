// Special paint in the built data: every car that the computer entrant tables or the shipped extra
// races put in special paint finds its body's livery, as the race's car assembly loads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "data/codes.h"
#include "race_org/entrants.h"
#include "race_org/race_definition.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
const std::string DATA = std::string(ZK_BUILD_DIR) + "/data/";

bool hasLivery(int body) {
    const std::string n = std::to_string(body);
    return fs::exists(DATA + "model/car/" + n + "/bodysp" + n + ".png");
}

TEST(SpecialPaint, EveryBodyARaceRunsInSpecialPaintHasItsLivery) {
    // body -> where a race asks for it in special paint
    std::map<int, std::string> asked;
    for (int mode : {MODE_CLASS_C, MODE_CLASS_B, MODE_CLASS_A, MODE_GRAND_PRIX, MODE_FREE_RUN})
        for (int course = 1; course <= 14; ++course)
            for (int gpWins : {0, 1})
                for (int car = 0; car < COMPUTER_ENTRANTS; ++car) {
                    const EntrantRow row = entrantRow(mode, course, gpWins, 1, car);
                    if (row.v[EF_PAINT] == 10)
                        asked[row.v[EF_BODY]] = "entrants of mode " + std::to_string(mode) + " course " + std::to_string(course);
                }
    const size_t fromEntrants = asked.size();
    const int races = std::atoi(readFile(DATA + "race/racenum.ini").c_str());
    ASSERT_GT(races, 0);
    size_t fromRaces = 0;
    for (int i = 0; i < races; ++i) {
        const std::string name = "race/exrace" + std::to_string(i) + ".rdf";
        const std::string text = readFile(DATA + name);
        ASSERT_FALSE(text.empty()) << name;
        ExtraRace race{};
        RaceDefinitionReader reader{};
        beginRaceDefinition(&reader, &race);
        feedRaceDefinition(&reader, text.data(), text.size());
        endRaceDefinition(&reader);
        // The last entrant is the player, who races in their own paint.
        for (int car = 0; car + 1 < race.extraEntrants && car < EXTRA_CARS; ++car)
            if (race.extraCars[car].paintKind > 0) {
                asked[race.extraCars[car].bodyId] = name + " car " + std::to_string(car);
                ++fromRaces;
            }
    }
    // Both kinds of race run cars in special paint, so the check below has something to hold.
    EXPECT_GT(fromEntrants, 0u);
    EXPECT_GT(fromRaces, 0u);
    for (const auto& [body, where] : asked) EXPECT_TRUE(hasLivery(body)) << "body " << body << " (" << where << ") has no special paint";
}

}  // namespace
