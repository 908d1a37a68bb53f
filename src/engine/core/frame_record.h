// The per-frame record of what was drawn (both back ends keep it; tests read it headless).
#pragma once

#include "engine/e3d_headless.h"

namespace e3d {

E3DFrameRecord& frameRecordCurrent();
void frameRecordReset();
// Called by E3DPresent on the swap chain: the current record becomes the last one.
void framePresented();
// Copies text into dst, reusing a string a past frame's record let go of when dst has no room
// yet, so the record's sprite paths and texts stop costing an allocation each frame.
void assignRecycled(std::string& dst, const char* text, size_t length);
void assignRecycled(std::string& dst, const std::string& text);

}  // namespace e3d
