// The pictures, models, sounds, counts and values every scene shares, loaded once before the
// first frame.
#pragma once

// In order: prize tables, start-up progress, volume scaling, new-game values, carnum.ini and
// racenum.ini, every shared picture, the three showroom models, the parts headings, the sound
// effects and the music, and last the save file. 0 on success, 1 on failure: a missing count file
// is reported in a message box, a missing picture, model or sound only ends the loading.
int loadSharedAssets();
// The Gold paid for 1st, 2nd and 3rd place of each race.
void fillPrizeTables();
// The integer at the start of the file's first line (atoi), into count. 1 on success, -1 when the
// file cannot be opened (count is then unchanged).
int readCountFile(const char* path, int* count);
