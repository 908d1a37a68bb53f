// Text drawing internals shared by the 2D modules.
#pragma once

namespace e3d {

// Emits the text drawn while a sprite batch was open, over the batch's sprites.
void flushPendingText();
// Releases glyph atlases (GL textures) and font files.
void textShutdown();

}  // namespace e3d
