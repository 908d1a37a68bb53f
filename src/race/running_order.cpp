// The start countdown and the running order: the progress scores sorted best first and every
// car's place looked up in them.
#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race/race.h"

// Counts the start down by a sixtieth of a second per call and turns the cars' progress scores
// into places. sortProgressScores reorders the array that simulateCar filled by car index, so
// updatePlaces has to find a car again by recomputing its score and searching for it. Nothing that
// progressScore reads may change between filling, sorting and searching.
void countdownStep() {
    if (race.simFrozen == 1) return;
    if (race.raceStarted == 0) {
        if (race.countdown >= 5.0f) {
            race.cameraMode = -1;
            // The window is about one step wide, so mode 0 is set on the last frame before the
            // countdown drops below 5 s.
            if (race.countdown < 5.016667f) race.cameraMode = 0;
        }
        race.countdown -= 1.0f / 60.0f;
        if (race.countdown <= 0.0f) {
            game.sceneFrames = 0;
            race.raceStarted = 1;
            if (game.progress.gpRound != GP_ENDING_RUN) E3DPlaySound(game.assets.sig2, 0, 0, 0);
            int playing = 0;
            E3DIsSoundPlaying(raceObjects.bgmSound, &playing);
            if (!playing) E3DPlaySound(raceObjects.bgmSound, 0, 0, 255);
        }
    }
    // After the start the clock runs on to -4 s, which times the start picture.
    if (race.raceStarted == 1 && race.countdown >= -4.0f) race.countdown -= 1.0f / 60.0f;
}

void sortProgressScores() {
    const int n = game.carCount < MAX_RACE_CARS ? game.carCount : MAX_RACE_CARS;
    int* s = race.progressScores;
    for (int p = 0; p < n; ++p)
        for (int q = p + 1; q < n; ++q)
            if (s[q] > s[p]) {
                const int t = s[p];
                s[p] = s[q];
                s[q] = t;
            }
}

void updatePlaces() {
    const int n = game.carCount < MAX_RACE_CARS ? game.carCount : MAX_RACE_CARS;
    for (int i = 0; i < n; ++i) {
        RaceCar& c = raceCars[i];
        if (race.raceStarted == 0) {
            c.place = i + 1;
            race.rankToCar[i] = i;
            continue;
        }
        // A finished car keeps the place it was last given, whatever the later scores are.
        if (c.finished == 1) continue;
        const int score = progressScore(c);
        for (int k = 0; k < n; ++k) {
            if (race.progressScores[k] != score) continue;
            c.place = k + 1;
            race.rankToCar[k] = i;
            break;
        }
    }
}
