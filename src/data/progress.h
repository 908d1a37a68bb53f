// The player's progress: the values it starts the process with and the new-game values.
#pragma once

// The start-up values, set once before the new-game values: every place 1000, no Grand Prix win
// or points, every record (all five columns) empty, and the pad masks 999.
void setStartUpProgress();
// The new-game values of PlayerProgress; the grades, the Grand Prix and time-attack record
// columns 3 and 4, the gamepad set-up, gpRound and gpRainRoll are kept. The per-car-model values
// cover models 0 .. carModelCount-1. Also lists every shop item again.
void resetProgress();
