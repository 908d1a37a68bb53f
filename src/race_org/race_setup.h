// Race set-up and teardown: everything a race needs is made before its first frame and destroyed
// when the race scene is left.
#pragma once

// Loads the HUD, the course data and models, every car, the music, light, fog and the
// post-processing targets for raceMode and courseNumber. Returns 0 on success and 1 when it
// stopped part-way (an engine call failed, a course file is missing, the course number is out
// of range, the music of an extra race is missing); race.setUpFailed then holds 1 and the race
// is to be abandoned with abandonRace.
int setUpRace();
// Books the player's result (best place, prize, lap records), destroys every engine object of the
// race and resets the race state. Returns 0, or 1 when the Grand Prix menu music cannot be loaded
// (the race is released all the same).
int tearDownRace();
// After a failed set-up: releases whatever the set-up made, resets the race state and goes back
// to the menu the race was chosen from (menuCursor 1; the extra-race list comes back on the race
// that failed). Nothing of the player's progress changes.
void abandonRace();
// The field and the laps the extra race in memory is run with: its definition's counts held to
// what the grid and the lap table hold (2 to 12 cars, 1 to 15 laps).
int extraRaceField();
int extraRaceLaps();
// The scene a race of raceMode was chosen from.
int raceMenuScene(int raceMode);
// Fills gpOrder with the car indices in Grand Prix standings order, best first; the player goes
// first among cars with equal points.
void buildGpOrder();
