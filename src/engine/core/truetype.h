// stb_truetype compiled into the file that includes this header, with its own asserts off. The
// shared library build keeps asserts that abort the process on a rounding corner of its
// rasteriser or on a compound glyph form it does not read; the game would rather draw a glyph a
// pixel off than stop. Files reach it only after fontBytesUsable has checked them.
#pragma once

#define STBTT_STATIC
#define STBTT_assert(x) ((void)(x))
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_truetype.h>
#pragma GCC diagnostic pop
