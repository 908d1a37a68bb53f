// A small 2D rasteriser for the data builder: anti-aliased shapes and IPA Gothic text into
// coverage masks, painted onto RGBA pictures with flat colours or gradients.
//
// Shapes are added to a Mask (coverage 0..1 per pixel, the union of what was added); a Mask is
// painted onto an Image with a colour or a Paint (colour by position). Everything is plain float
// arithmetic in a fixed order, so the same calls always give the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "databuild.h"

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};
constexpr Colour rgba(int r, int g, int b, int a = 255) {
    return Colour{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}
Colour mixColour(Colour a, Colour b, float t);
Colour withAlpha(Colour c, int alpha);

struct Vec2f {
    float x = 0, y = 0;
};
// One or more closed contours, filled with the non-zero winding rule.
using Contour = std::vector<Vec2f>;
using Path = std::vector<Contour>;

// Colour of a pixel centre (x, y); alpha included.
using Paint = std::function<Colour(float x, float y)>;
Paint solid(Colour c);
// Linear gradient from c0 at (x0, y0) to c1 at (x1, y1), clamped beyond the ends.
Paint linear(float x0, float y0, Colour c0, float x1, float y1, Colour c1);
// Gradient through several stops (positions 0..1 ascending) along the line.
Paint linearStops(float x0, float y0, float x1, float y1, std::vector<std::pair<float, Colour>> stops);
Paint radial(float cx, float cy, float radius, Colour inner, Colour outer);

struct Mask {
    int width = 0, height = 0;
    std::vector<float> cov;
    int minX, minY, maxX, maxY;  // bounding box of non-zero coverage (empty when minX > maxX)
    Mask(int w, int h);
    explicit Mask(const Image& image) : Mask(image.width, image.height) {}
    float at(int x, int y) const { return cov[size_t(y) * size_t(width) + size_t(x)]; }
    bool empty() const { return minX > maxX; }
};

// ---- Shapes (added to a mask as a union) ----------------------------------------------------
void addPath(Mask& m, const Path& path);
void addPolygon(Mask& m, const Contour& pts);
void addRect(Mask& m, float x0, float y0, float x1, float y1);
void addRoundRect(Mask& m, float x0, float y0, float x1, float y1, float radius);
// A parallelogram leaning right by `slant` pixels at the top (arcade-style tabs).
void addSlantRect(Mask& m, float x0, float y0, float x1, float y1, float slant);
void addCircle(Mask& m, float cx, float cy, float r);
void addEllipse(Mask& m, float cx, float cy, float rx, float ry);
void addRing(Mask& m, float cx, float cy, float r0, float r1);
// Part of a ring between two angles in degrees, measured clockwise on screen from +X.
void addArc(Mask& m, float cx, float cy, float r0, float r1, float deg0, float deg1);
// A straight stroke of the given width with square ends.
void addLine(Mask& m, float x0, float y0, float x1, float y1, float width);
// Contour helpers
Contour circleContour(float cx, float cy, float r, bool clockwise = true);
Contour roundRectContour(float x0, float y0, float x1, float y1, float radius);
Contour transformed(const Contour& c, float cx, float cy, float degrees, float scale = 1.0f);

// ---- Mask operations ------------------------------------------------------------------------
// Grows the shape by radius pixels (outlines, bold text).
Mask dilated(const Mask& m, float radius);
// Box-blurred three times (close to a Gaussian of about radius / 1.7 sigma).
Mask blurred(const Mask& m, int radius);
// Coverage moved by (dx, dy) whole pixels.
Mask shifted(const Mask& m, int dx, int dy);
// a minus b (a x (1 - b)).
Mask subtracted(const Mask& a, const Mask& b);
Mask intersected(const Mask& a, const Mask& b);
// Coverage multiplied by a factor (clamped to 1).
void scaleMask(Mask& m, float factor);

// ---- Painting -------------------------------------------------------------------------------
// Source-over with the mask's coverage as extra alpha.
void paint(Image& img, const Mask& m, Colour c);
void paint(Image& img, const Mask& m, const Paint& p);
// Lowers the picture's alpha where the mask covers it (cuts holes).
void erase(Image& img, const Mask& m);
void fill(Image& img, const Paint& p);
// Draws src onto dst with its top-left at (x, y), source-over, alpha multiplied by opacity.
void blit(Image& dst, const Image& src, int x, int y, float opacity = 1.0f);
// Shortcuts that build a mask for one shape.
void fillRect(Image& img, float x0, float y0, float x1, float y1, const Paint& p);
void fillRoundRect(Image& img, float x0, float y0, float x1, float y1, float radius, const Paint& p);
void fillCircle(Image& img, float cx, float cy, float r, const Paint& p);
void strokeRoundRect(Image& img, float x0, float y0, float x1, float y1, float radius, float width,
                     const Paint& p);
// Soft drop shadow of a mask: blurred, offset, painted in colour.
void shadow(Image& img, const Mask& m, int dx, int dy, int blur, Colour c);

// ---- Text -----------------------------------------------------------------------------------
enum class Face { Gothic, PGothic };  // IPA Gothic fixed pitch and proportional
// Adds UTF-8 text with its left end at x and its baseline at y, in a face of `pixelHeight` pixels.
// italic slants the glyphs by that many pixels per pixel of height. Returns the pen's advance.
float addText(Mask& m, std::u8string_view text, float x, float baseline, float pixelHeight,
              Face face = Face::PGothic, float italic = 0.0f, float letterSpacing = 0.0f);
float textWidth(std::u8string_view text, float pixelHeight, Face face = Face::PGothic,
                float letterSpacing = 0.0f);
// Splits UTF-8 text into at most maxLines lines no wider than `width` at that height, breaking as
// the game's menus do: never between two characters of one word (hiragana with hiragana, katakana
// with katakana and the long-vowel mark, letters and digits together), before a closing mark or
// after an opening one, and after a comma or stop when the rest then fits the lines left. A word
// longer than a line is cut after its last character that fits; spaces at a break are dropped;
// what does not fit the lines is left out.
std::vector<std::u8string_view> wrapLines(std::u8string_view text, float pixelHeight, float width, int maxLines,
                                          Face face = Face::PGothic);
// Ascent of the face at that height (baseline minus the top of tall glyphs).
float textAscent(float pixelHeight, Face face = Face::PGothic);

struct TextStyle {
    float size = 24;
    Face face = Face::PGothic;
    float italic = 0;
    float spacing = 0;
    float bold = 0;          // extra stroke in pixels
    Paint fillPaint = solid(rgba(255, 255, 255));
    float outline = 0;       // outline width in pixels (0: none)
    Colour outlineColour = rgba(20, 20, 40);
    int shadowOffset = 0;    // drop shadow offset (0: none)
    Colour shadowColour = rgba(0, 0, 0, 160);
};
enum class Align { Left, Centre, Right };
// Draws a line of text whose box top is at `top` (the baseline lies one ascent lower).
// Returns the width drawn.
float drawText(Image& img, std::u8string_view text, float x, float top, const TextStyle& st,
               Align align = Align::Left);
