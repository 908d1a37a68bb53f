// The race scene's overlays (start lights, finish and result pictures, pause menu picture) and the
// flow around the racing itself: retiring and leaving the race. Internal to src/race.
#pragma once

// The overlays of the sprite pass after the scene sprites, in their order: countdown fade-in,
// finish and result pictures or gauge HUD and start lights, reverse warning, rain, ending-run
// veil, pause menu picture. They only read the race state.
void drawRaceOverlays();
// After a successful present: when the race rules asked to leave the race, the teardown and the
// next scene.
void leaveRaceIfAsked();
// The player gives up the race: kept out of the records, placed 12th without prize, and the race
// is left after this frame.
void retirePlayer();
