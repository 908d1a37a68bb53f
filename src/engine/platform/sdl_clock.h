// SDL's clock for the platform device: seconds, and the frame pacing of the windowed game.
#pragma once

namespace e3d {

double sdlSeconds();
void sdlStartFrames();
// Waits until one frame at fps has passed since the last one; returns the measured frame rate.
int sdlPaceFrame(int fps);

}  // namespace e3d
