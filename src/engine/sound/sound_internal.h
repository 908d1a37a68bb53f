// The sound module's seams to the rest of the engine. Game code never includes this.
#pragma once

#include "engine/e3d.h"

namespace e3d {

// Where the camera is, for E3DSet3DSoundListenerMovement(-1). The camera code calls this after
// every change it makes to the camera (position, target, up, turns and moves): pos is the camera
// position, forward the direction it looks (target - pos; need not be unit length), up its up
// vector. A zero or non-finite vector keeps the previous one. The listener only takes the pose
// when E3DSet3DSoundListenerMovement(-1) is called, so moving the camera about in the middle of
// a frame (picking, probes) does not move what the player hears. The call is a locked copy.
void soundSetCameraPose(E3DVec3 pos, E3DVec3 forward, E3DVec3 up);

}  // namespace e3d
