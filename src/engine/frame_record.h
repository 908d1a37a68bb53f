// The per-frame record of what was drawn (both back ends keep it; tests read it headless).
#pragma once

#include "engine/e3d_headless.h"

namespace e3d {

E3DFrameRecord& frameRecordCurrent();
void frameRecordReset();
// Called by E3DPresent on the swap chain: the current record becomes the last one.
void framePresented();

}  // namespace e3d
