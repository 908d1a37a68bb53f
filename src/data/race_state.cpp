#include "data/race_car.h"
#include "data/race_state.h"

// Static objects: zero-filled, with the start values their types give, for the whole process.
RaceCar raceCars[MAX_RACE_CARS];
CourseData courseData;
RaceState race;
RaceObjects raceObjects;
ExtraRace extraRace;
RaceSeedRequest nextRaceSeed;

void seedRaceRandom(unsigned seed) {
    race.seed = seed;
    race.randomState = seed;
}

int nextRandom(unsigned long long& state) {
    unsigned long long z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return int(z >> 33);
}

int raceRandom() { return nextRandom(race.randomState); }
