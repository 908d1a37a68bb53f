// Shortcuts for the course and car pictures over the builder's rasteriser (raster.h): filled
// polygons, discs and thick polylines with round joins, in Rgb colours.
#pragma once

#include <vector>

#include "databuild.h"
#include "textures.h"

struct P2 {
    float x = 0, y = 0;
};

void fillPolygon2d(Image& img, const std::vector<P2>& pts, Rgb colour, float alpha = 1);
void fillDisc2d(Image& img, P2 c, float r, Rgb colour, float alpha = 1);
// A polyline of the given width with round joins; closed joins the last point to the first.
void strokePolyline2d(Image& img, const std::vector<P2>& pts, float width, Rgb colour, float alpha = 1, bool closed = false);
void fillRect2d(Image& img, float x0, float y0, float x1, float y1, Rgb colour, float alpha = 1);
