// Small tiling textures for course and car models, made from seeded noise so the same call
// always gives the same picture.
#pragma once

#include <cstdint>
#include <string>

#include "databuild.h"

struct Rgb {
    float r = 0, g = 0, b = 0;  // 0..255
};
inline Rgb rgb(float r, float g, float b) { return Rgb{r, g, b}; }
Rgb mix(Rgb a, Rgb b, float t);

// Value noise in [0, 1] that tiles with the given period (in lattice cells).
float tileNoise(float x, float y, int period, uint32_t seed);
// Sum of octaves of tileNoise, tiling over `period` cells of the first octave.
float tileFbm(float x, float y, int period, int octaves, uint32_t seed);
uint32_t hash32(uint32_t x);
// Uniform in [0, 1) from integers.
float hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);

void setPixel(Image& img, int x, int y, Rgb c, float alpha = 255);
void blendPixel(Image& img, int x, int y, Rgb c, float coverage);

// Generators. Every picture tiles left-right and top-bottom unless said otherwise.
Image noiseTexture(int size, Rgb dark, Rgb light, float contrast, int period, uint32_t seed);
// Asphalt across the paved width (u 0..1 from the left edge to the right one): edge lines and,
// when `dashes`, a dashed centre line; v runs along the road.
Image asphaltTexture(Rgb base, bool edgeLines, bool dashes, float wetness, uint32_t seed);
Image gravelTexture(Rgb base, Rgb stones, uint32_t seed);
Image grassTexture(Rgb base, uint32_t seed);
Image snowTexture(uint32_t seed);
// Alternating stripes along v (kerbs, tyre walls, hazard boards).
Image stripeTexture(Rgb a, Rgb b, int stripes, uint32_t seed);
Image waterTexture(Rgb deep, Rgb light, uint32_t seed);
Image concreteTexture(Rgb base, uint32_t seed);
// A facade: rows and columns of windows; lit windows for night scenes.
Image facadeTexture(Rgb wall, Rgb window, bool lit, uint32_t seed);
Image foliageTexture(Rgb base, uint32_t seed);
// A whole tree for a crossed pair of cards (alpha-masked): trunk and a round or a conifer's
// crown on a transparent ground. Does not tile.
Image treeCardTexture(Rgb leaves, Rgb bark, bool conifer, uint32_t seed);
// The front of a tyre barrier: stacks of tyres, a strap of the band colour round each.
Image tyreWallTexture(Rgb band, uint32_t seed);
// An advertising board (256 x 32): blocks of lettering in ink on a plain ground.
Image bannerTexture(Rgb ground, Rgb ink, uint32_t seed);
// One garage bay of the pit building: a shutter door and a number board.
Image garageTexture(Rgb wall, uint32_t seed);
// Vertical sky gradient (top row = zenith, middle = horizon, bottom = below the horizon), with
// clouds or stars.
Image skyTexture(Rgb zenith, Rgb horizon, Rgb ground, float clouds, bool stars, uint32_t seed);
// A soft dark ellipse with transparent surroundings (shadows).
Image shadowTexture(int size);
