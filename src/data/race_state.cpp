#include "data/race_car.h"
#include "data/race_state.h"

// Static objects: zero-filled, with the start values their types give, for the whole process.
RaceCar raceCars[MAX_RACE_CARS];
CourseData courseData;
RaceState race;
RaceObjects raceObjects;
ExtraRace extraRace;
