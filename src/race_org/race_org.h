// Race organisation: course files, car assembly, computer entrants, race set-up and teardown,
// and the menus that choose a race.
#pragma once
