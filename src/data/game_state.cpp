#include "data/game_state.h"

// Zero-filled at start as a static object; never freed.
GameState game;
