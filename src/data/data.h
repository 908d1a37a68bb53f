// What the player-data floor offers the others: the game state, the parts catalog, the
// configuration, the progress values, the save file and the text helpers.
#pragma once

#include "data/catalog.h"
#include "data/config.h"
#include "data/game_state.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "data/text_helpers.h"
