// The game's picture style: one palette and the recurring pieces (panels, heading bands, tags,
// title lettering) that every menu and HUD picture is composed from.
#pragma once

#include "raster.h"

namespace look {

constexpr Colour INK = rgba(14, 16, 38);
constexpr Colour NAVY = rgba(18, 28, 72);
constexpr Colour DEEP = rgba(30, 48, 128);
constexpr Colour BLUE = rgba(34, 112, 232);
constexpr Colour CYAN = rgba(48, 208, 255);
constexpr Colour MAGENTA = rgba(240, 56, 150);
constexpr Colour ORANGE = rgba(255, 146, 28);
constexpr Colour YELLOW = rgba(255, 222, 40);
constexpr Colour RED = rgba(236, 38, 48);
constexpr Colour GREEN = rgba(56, 222, 96);
constexpr Colour WHITE = rgba(255, 255, 255);
constexpr Colour SILVER = rgba(200, 208, 228);

// Bold lettering: white-to-ice fill, dark outline, soft shadow.
TextStyle titleText(float size, Face face = Face::PGothic);
// Plain white labels with a thin dark outline, readable on any background.
TextStyle labelText(float size, Colour fill = WHITE);

// A rounded, translucent navy panel with an accent rim and a light top edge.
void panel(Image& img, float x0, float y0, float x1, float y1, Colour accent, int opacity = 210);
// A full-width heading band at the top of an 800 x 600 layer: the scene's English name large,
// its Japanese name beside it; everything below the band stays transparent.
void headingBand(Image& img, std::u8string_view english, std::u8string_view japanese, Colour accent);
// A slanted tag (parallelogram) with centred text.
void slantTag(Image& img, float x0, float y0, float x1, float y1, float slant, const Paint& fillPaint,
              std::u8string_view text, const TextStyle& st);
// A checkered strip of squares (start/finish motif).
void checker(Image& img, float x0, float y0, float x1, float y1, float cell, Colour a, Colour b);

}  // namespace look
