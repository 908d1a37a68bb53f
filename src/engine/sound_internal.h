// The sound module's seams to the rest of the engine. Game code never includes this.
#pragma once

#include "engine/e3d.h"

namespace e3d {

// The camera code reports every change of the camera here: its position, the direction it looks
// (need not be unit length) and its up direction. E3DSet3DSoundListenerMovement(-1) puts the
// listener there; nothing else reads it, so a call costs a copy.
void soundSetCameraPose(E3DVec3 pos, E3DVec3 forward, E3DVec3 up);

}  // namespace e3d
