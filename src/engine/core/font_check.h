// A font file's bytes checked before stb_truetype reads them: stb_truetype trusts every offset in
// the file, so a short, empty or damaged file would make it read outside the buffer.
#pragma once

#include <cstddef>
#include <vector>

namespace e3d {

// 1 when the bytes hold a TrueType or OpenType font (or the first font of a collection) whose
// table directory, required tables, glyph locations and character map all lie inside the bytes;
// 0 otherwise, with a short reason in *why when it is given.
int fontBytesUsable(const std::vector<unsigned char>& bytes, const char** why = nullptr);

// Zero bytes appended after a font's data, so that a glyph outline that is well placed but runs
// a little past its own end never reads past the buffer.
constexpr std::size_t FONT_TAIL_PADDING = 4096;

}  // namespace e3d
