// Sound: loading, playing, volume, rate, 3D position and Doppler. Included by e3d.h; game code
// includes e3d.h only.
#pragma once
