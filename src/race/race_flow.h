// The race scene's overlays and its flow around the racing itself: start lights, pause menu and
// retiring, the finish and result sequence, the ending run, and leaving the race. Internal to
// src/race.
#pragma once

// The overlays of the sprite pass after the scene sprites, in their order: countdown fade-in,
// pause keys, finish and result pictures or gauge HUD and start lights, reverse warning, rain,
// ending-run veil, pause menu picture.
void drawRaceOverlays();
// After a successful present: when the race is to be left, the teardown and the next scene.
void leaveRaceIfAsked();
// The player gives up the race: kept out of the records, placed 12th without prize, and the race
// is left after this frame.
void retirePlayer();
