// The course models: drivable surface, barriers, the visible course and the sky.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "course.h"
#include "textures.h"

namespace {

// Width of the strip along each edge of the road. courseTrackModel lays kerb or verge material on
// it and starts the run-off ribbons at its outer edge, so both must use this same value or a gap
// or overlap opens beside the road.
constexpr float KERB = 260.0f;
constexpr float ROOF = 950.0f;  // tunnel roof above the road
// World units per repeat of a scenery picture on boxes: a 64-texel picture covers a texel every
// 12 units (about 10 cm), whatever the size of the box.
constexpr float TILE = 800.0f;
// Grandstands stand this far behind the barrier: beyond its run-off ground and behind the replay
// cameras, which stand 1200 behind it.
constexpr float STAND_GAP = 2000.0f;

// A cross-section of the course at one centre-line sample. frameOf builds it and at() turns a
// sideways offset and a height into a world point, so nearly all the geometry along the lap is
// given in these terms.
struct Frame {
    V3 c, r;  // centre on the road surface, unit vector to the right
    float s;
};

Frame frameOf(const CentreSample& cs) {
    return {{cs.x, cs.y, cs.z}, rightOf(headingDir(cs.heading)), cs.s};
}
// Negative lateral offsets lie left of the centre line, positive ones right. The height is added
// along world y, so a cross-section is level from side to side.
V3 at(const Frame& f, float lateral, float up = 0) { return f.c + f.r * lateral + V3{0, up, 0}; }

// The fraction is a part of the lap, and each tunnel covers from up to but not including to.
// Nothing wraps here: a tunnel with from 0.95 and to 0.05 would match no fraction, so one that
// crosses the start line needs two entries.
bool inTunnel(const CourseDesc& d, float fraction) {
    for (const Tunnel& t : d.tunnels)
        if (fraction >= t.from && fraction < t.to) return true;
    return false;
}

// A ribbon over the lap between two lateral offsets, one material per interval.
void ribbon(Model& m, const CourseLayout& c, const std::string& part, const std::function<float(const CentreSample&)>& a,
            const std::function<float(const CentreSample&)>& b, const std::function<int(size_t)>& materialOf,
            float uPeriod, float vPeriod, bool uAcross) {
    const auto& S = c.samples;
    // Each interval joins a sample to the next, and writing the test as i + 1 keeps an empty list
    // from wrapping below zero. No face is added from the last sample back to the first, so the
    // lap closes only if the last sample lies where the first does.
    for (size_t i = 0; i + 1 < S.size(); ++i) {
        const int mat = materialOf(i);
        // A negative material leaves the interval out. The pit apron uses this to appear only
        // where the road is widened.
        if (mat < 0) continue;
        const float a0 = a(S[i]), b0 = b(S[i]), a1 = a(S[i + 1]), b1 = b(S[i + 1]);
        // The function a must give the left edge and b the right one. An interval narrower than 1
        // unit at both ends is dropped, and so is one whose edges have crossed; if just one end is
        // narrow it stays, which lets a ribbon taper in and out.
        if (b0 - a0 < 1 && b1 - a1 < 1) continue;
        const Frame f0 = frameOf(S[i]), f1 = frameOf(S[i + 1]);
        // The picture runs on lap distance, so neighbouring intervals meet at the same v and show
        // no seam. With a vPeriod of 3000, a sample at s = 1500 gets v = 0.5.
        const float v0 = S[i].s / vPeriod, v1 = S[i + 1].s / vPeriod;
        UV t[4];
        // With uAcross one picture spans the ribbon whatever its width, and uPeriod plays no part.
        // Otherwise u comes from the lateral offset itself, so the picture keeps its size while
        // the edges wander, and stays put instead of sliding with them.
        if (uAcross) t[0] = {0, v0}, t[1] = {1, v0}, t[2] = {1, v1}, t[3] = {0, v1};
        else t[0] = {a0 / uPeriod, v0}, t[1] = {b0 / uPeriod, v0}, t[2] = {b1 / uPeriod, v1}, t[3] = {a1 / uPeriod, v1};
        Pen(m.prim(part, mat)).quad(at(f0, a0), at(f0, b0), at(f1, b1), at(f1, a1), t[0], t[1], t[2], t[3], {0, 1, 0});
    }
}

// ---- Looks -----------------------------------------------------------------------------------

struct Look {
    // Channels run from 0 to 255. This colour counts only while texture is empty, since
    // Materials::get sets a material with a picture to white.
    Rgb colour{255, 255, 255};
    std::function<Image()> texture;  // empty: plain colour
    bool blend = false;
    bool mask = false;  // cut out by the picture's alpha
    float emissive = 0;
    float alpha = 1;
};

// The defaults are the Circuit colours. paletteOf overwrites what differs in another theme, so
// changing a default here also changes each theme that does not set that entry itself.
struct Palette {
    Rgb asphalt{72, 74, 80}, worn{98, 95, 90}, sand{220, 185, 130}, sand2{200, 160, 110}, sand3{232, 205, 150};
    Rgb grass{86, 146, 62}, ground{96, 150, 70}, rock{150, 130, 110}, water{40, 110, 160}, waterLight{120, 200, 220};
    Rgb foliage{50, 110, 50}, trunk{110, 80, 55}, concrete{170, 170, 165}, barrierA{220, 40, 40}, barrierB{240, 240, 240};
};

// Starts from the defaults and replaces entries by theme. Oval, for instance, changes just the
// grass and the ground and keeps the default barrier colours, while Desert also has its own rock.
Palette paletteOf(Theme t) {
    Palette p;
    switch (t) {
        case Theme::Circuit: break;
        case Theme::Oval: p.grass = {92, 150, 70}, p.ground = {100, 152, 76}; break;
        case Theme::Lakeside:
            p.sand = {136, 108, 78}, p.sand2 = {116, 92, 68}, p.sand3 = {150, 124, 90};
            p.grass = {62, 112, 50}, p.ground = {64, 104, 52}, p.foliage = {34, 86, 46};
            p.barrierA = {120, 84, 52}, p.barrierB = {150, 110, 70};
            break;
        case Theme::Island:
            p.sand = {230, 212, 168}, p.sand2 = {206, 182, 136}, p.sand3 = {240, 224, 186};
            p.grass = {110, 168, 72}, p.ground = {226, 208, 160}, p.water = {20, 130, 170}, p.waterLight = {90, 220, 220};
            p.foliage = {60, 140, 60}, p.barrierA = {240, 240, 230}, p.barrierB = {40, 120, 200};
            break;
        case Theme::NightHighway:
            p.asphalt = {54, 56, 62}, p.worn = {72, 72, 78}, p.grass = {40, 60, 40}, p.ground = {36, 48, 38};
            p.concrete = {120, 122, 128}, p.barrierA = {150, 150, 150}, p.barrierB = {200, 160, 40};
            break;
        case Theme::TrainRoad:
            p.sand = {150, 140, 124}, p.sand2 = {132, 120, 104}, p.sand3 = {168, 152, 122};
            p.grass = {120, 150, 70}, p.ground = {132, 156, 78}, p.barrierA = {140, 100, 60}, p.barrierB = {180, 140, 90};
            break;
        case Theme::Desert:
            p.sand = {222, 180, 118}, p.sand2 = {200, 150, 94}, p.sand3 = {236, 200, 138};
            p.grass = {176, 150, 90}, p.ground = {214, 172, 112}, p.rock = {170, 110, 70};
            p.barrierA = {200, 160, 80}, p.barrierB = {150, 100, 60};
            break;
    }
    return p;
}

// Spectators seen from the road: a row of heads over shirts of many colours, in front of the
// seat backs. One picture is a metre or so of a row; it repeats along the stand.
Image crowdTexture(uint32_t seed) {
    Image img(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) setPixel(img, x, y, y < 20 ? rgb(40, 44, 58) : rgb(70, 76, 92));
    static const Rgb shirts[] = {{220, 40, 40}, {240, 240, 240}, {40, 90, 200}, {250, 200, 40}, {60, 160, 70}, {30, 30, 36},
                                 {240, 120, 30}, {150, 60, 160}};
    static const Rgb skins[] = {{236, 196, 160}, {200, 150, 110}, {140, 96, 64}, {250, 214, 180}};
    // Eight people stand 8 texels apart, each shifted by -1, 0 or 1 so the row looks uneven:
    // person 2 is centred on 20 and lands on 19, 20 or 21. The hashes depend on seed and k alone,
    // so the same seed gives the same crowd.
    for (int k = 0; k < 8; ++k) {
        const int cx = k * 8 + 4 + int(hash01(seed, uint32_t(k)) * 3) - 1;
        const int top = 3 + int(hash01(seed, uint32_t(k), 1) * 4);
        // Scaling by 7.99 and not 8 keeps the index at 7 or below even for a hash of exactly 1.
        // The 3.99 for the four skins does the same.
        const Rgb shirt = shirts[int(hash01(seed, uint32_t(k), 2) * 7.99f)];
        const Rgb skin = skins[int(hash01(seed, uint32_t(k), 3) * 3.99f)];
        // The shirt fills the column from below the head to the bottom of the picture. Rows 27 to
        // 31 are darkened to 0.6, which shades the foot of each row of people.
        for (int y = top + 6; y < 32; ++y)
            for (int x = cx - 3; x <= cx + 3; ++x) setPixel(img, x, y, y > 26 ? rgb(shirt.r * 0.6f, shirt.g * 0.6f, shirt.b * 0.6f) : shirt);
        // The head is a disc around (cx, top + 3). The limit of 7 admits offsets such as (2, 1),
        // which gives 5, but not (2, 2), which gives 8, so what remains is a 5 by 5 square without
        // its corners.
        for (int y = top; y < top + 6; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x)
                if ((x - cx) * (x - cx) + (y - top - 3) * (y - top - 3) <= 7) setPixel(img, x, y, skin);
    }
    return img;
}

Rgb scaled3(Rgb c, float k) { return rgb(c.r * k, c.g * k, c.b * k); }

// Hands out material numbers by name and creates a material and its picture the first time the
// name is asked for. It borrows the model and the texture list, so both must outlive it, and the
// numbers in index are valid for that one model only.
struct Materials {
    Model* model;
    std::vector<NamedImage>* textures;
    Theme theme;
    Palette pal;
    std::map<std::string, int> index;

    // Looks the name up in index first, so repeated calls are cheap and never add a second
    // material or picture. A new name goes through lookOf, then into the model, then into index.
    int get(const std::string& name) {
        auto it = index.find(name);
        if (it != index.end()) return it->second;
        const Look look = lookOf(name);
        Material m;
        m.name = name;
        // Look colours run from 0 to 255 and material colours from 0 to 1, so a channel of 150
        // becomes about 0.59.
        m.r = look.colour.r / 255, m.g = look.colour.g / 255, m.b = look.colour.b / 255, m.a = look.alpha;
        m.blend = look.blend;
        m.mask = look.mask;
        m.emissive = look.emissive;
        if (look.texture) {
            m.texture = name + ".png";
            // The picture already holds the colour, so the material is set to white and the look's
            // own colour is dropped.
            m.r = m.g = m.b = 1;
            // The picture is drawn here and not in lookOf, so a look that no course part asks for
            // costs no drawing time and adds no file to the list.
            textures->push_back({m.texture, look.texture()});
        }
        const int i = model->material(m);
        index[name] = i;
        return i;
    }

    // Describes a material by name without touching the model. A name that matches no branch comes
    // back as the default Look, which is plain opaque white, so a mistyped name shows up as a
    // white surface and not as an error.
    Look lookOf(const std::string& n) const {
        const Palette& p = pal;
        // The local copy matters for the lambdas below: [=] copies this theme and the palette
        // behind p into each of them, so they hold what they need and do not depend on this object
        // when get runs them later.
        const Theme theme = this->theme;
        const bool night = theme == Theme::NightHighway;
        // The seed uses just the length and the first letter of the name, so similar names share
        // it: banner1, banner2 and banner3 all hash 7 * 31 + 98 = 315. That is why many branches
        // add a small number to sd, which gives such names different patterns.
        const uint32_t sd = hash32(uint32_t(n.size()) * 31 + uint32_t(n[0]));
        Look l;
        auto tex = [&](std::function<Image()> f) { l.texture = std::move(f); };
        if (n == "r1") tex([=] { return asphaltTexture(p.asphalt, true, night, 0, sd); });
        else if (n == "r3") tex([=] { return asphaltTexture(p.worn, true, false, 0, sd + 1); });
        else if (n == "r2") tex([=] { return concreteTexture(p.concrete, sd); });  // tunnel roofs
        else if (n == "w1") tex([=] { return asphaltTexture(p.asphalt, true, false, 0.8f, sd + 2); });
        else if (n == "w2") tex([=] { return gravelTexture(rgb(p.sand2.r * 0.7f, p.sand2.g * 0.7f, p.sand2.b * 0.75f), rgb(90, 100, 110), sd); });
        else if (n == "w3") tex([=] { return gravelTexture(rgb(p.sand.r * 0.72f, p.sand.g * 0.72f, p.sand.b * 0.78f), rgb(120, 130, 140), sd); });
        else if (n == "s1") tex([=] { return gravelTexture(p.sand, mix(p.sand, rgb(255, 255, 255), 0.3f), sd); });
        else if (n == "s2") tex([=] { return gravelTexture(p.sand2, mix(p.sand2, rgb(60, 50, 40), 0.4f), sd); });
        else if (n == "s3") tex([=] { return gravelTexture(p.sand3, mix(p.sand3, rgb(255, 255, 255), 0.4f), sd); });
        else if (n == "sn1" || n == "sn2" || n == "sn3") tex([=] { return snowTexture(sd); });
        else if (n == "d1") {
            // d1 is what courseTrackModel puts on the kerbs: red and white stripes for these three
            // themes, loose rock for the others.
            if (theme == Theme::Circuit || theme == Theme::Oval || theme == Theme::NightHighway)
                tex([=] { return stripeTexture(rgb(220, 36, 36), rgb(245, 245, 245), 2, sd); });
            else tex([=] { return gravelTexture(p.rock, mix(p.rock, rgb(60, 50, 40), 0.5f), sd); });
        } else if (n == "n") tex([=] { return grassTexture(p.grass, sd); });
        else if (n == "ground") tex([=] { return theme == Theme::Desert || theme == Theme::Island
                                                     ? gravelTexture(p.ground, mix(p.ground, rgb(255, 255, 255), 0.2f), sd)
                                                     : grassTexture(p.ground, sd + 3); });
        else if (n == "water") {
            // Water is blended at 0.85 opacity, so the terrain below the sheet still shows through
            // faintly.
            tex([=] { return waterTexture(p.water, p.waterLight, sd); });
            l.blend = true;
            l.alpha = 0.85f;
        } else if (n == "barrier") tex([=] { return stripeTexture(p.barrierA, p.barrierB, 4, sd); });
        else if (n == "wallc") tex([=] { return concreteTexture(p.concrete, sd + 5); });
        else if (n == "foliage") tex([=] { return foliageTexture(p.foliage, sd); });
        else if (n == "treecard" || n == "pinecard") {
            // The flag is a local of this branch but the lambda runs after lookOf has returned, so
            // it has to be captured by value. Conifers get the theme's foliage at 0.85 of its
            // brightness.
            const bool conifer = n == "pinecard";
            tex([=] { return treeCardTexture(conifer ? scaled3(p.foliage, 0.85f) : p.foliage, p.trunk, conifer, sd); });
            l.mask = true;
        } else if (n == "ground2") {
            // Hillsides and heights: rock and dirt, or grass above an island's beaches.
            if (theme == Theme::Island) tex([=] { return grassTexture(p.grass, sd + 4); });
            else if (theme == Theme::Desert) tex([=] { return gravelTexture(p.rock, mix(p.rock, rgb(90, 60, 40), 0.4f), sd + 4); });
            else tex([=] { return gravelTexture(mix(p.ground, p.rock, 0.55f), mix(p.ground, rgb(70, 60, 50), 0.5f), sd + 4); });
        } else if (n == "tyres") tex([=] { return tyreWallTexture(theme == Theme::Oval ? rgb(40, 90, 200) : rgb(230, 230, 230), sd); });
        else if (n == "tyretop") l.colour = rgb(22, 22, 24);
        else if (n == "banner1") tex([=] { return bannerTexture(rgb(250, 210, 30), rgb(200, 20, 30), sd); });
        else if (n == "banner2") tex([=] { return bannerTexture(rgb(20, 60, 160), rgb(250, 250, 250), sd + 1); });
        else if (n == "banner3") tex([=] { return bannerTexture(rgb(245, 245, 245), rgb(20, 120, 60), sd + 2); });
        else if (n == "marshal") l.colour = rgb(240, 120, 30);
        else if (n == "flag") l.colour = rgb(250, 220, 30);
        else if (n == "garage") tex([=] { return garageTexture(p.concrete, sd); });
        else if (n == "palm") tex([=] { return foliageTexture(rgb(70, 150, 60), sd + 1); });
        else if (n == "trunk") l.colour = p.trunk;
        else if (n == "rock") tex([=] { return gravelTexture(p.rock, mix(p.rock, rgb(90, 60, 40), 0.5f), sd); });
        else if (n == "cactus") l.colour = rgb(70, 130, 70);
        else if (n == "facade") tex([=] { return facadeTexture(rgb(150, 150, 160), rgb(120, 160, 200), night, sd); });
        else if (n == "facade2") tex([=] { return facadeTexture(rgb(190, 175, 150), rgb(110, 150, 190), night, sd + 9); });
        else if (n == "roof") l.colour = night ? rgb(40, 40, 48) : rgb(110, 60, 50);
        else if (n == "stand") tex([=] { return stripeTexture(rgb(60, 90, 170), rgb(200, 200, 210), 8, sd); });
        else if (n == "crowd") tex([=] { return crowdTexture(sd); });
        else if (n == "steel") l.colour = rgb(150, 155, 165);
        else if (n == "lamp") l.colour = rgb(255, 236, 170), l.emissive = 1;
        else if (n == "startline") {
            // Squares of 16 texels, four by four in a picture. startLine lays one repeat over 400
            // units, so each square on the road measures 100 units.
            tex([=] {
                Image img(64, 64);
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x) setPixel(img, x, y, ((x / 16 + y / 16) % 2) ? rgb(20, 20, 20) : rgb(245, 245, 245));
                return img;
            });
        } else if (n == "rail") l.colour = rgb(120, 110, 100);
        else if (n == "sleeper") l.colour = rgb(90, 70, 50);
        else if (n == "ballast") tex([=] { return gravelTexture(rgb(120, 115, 110), rgb(160, 155, 150), sd); });
        else if (n == "train") tex([=] { return stripeTexture(rgb(200, 60, 40), rgb(230, 220, 200), 3, sd); });
        else if (n == "board") tex([=] { return stripeTexture(rgb(255, 200, 40), rgb(40, 120, 220), 2, sd); });
        else if (n == "hut") tex([=] { return facadeTexture(rgb(200, 170, 120), rgb(90, 70, 50), false, sd); });
        return l;
    }
};

// ---- Scenery helpers ---------------------------------------------------------------------------

struct Placer {
    // Borrowed, so the layout must outlive the Placer. The methods expect at least one sample,
    // because clear and terrain read the nearest sample without checking that one was found.
    const CourseLayout* c;
    // Planar distance from (x, z) to the nearest centre-line sample and that sample.
    float distance(float x, float z, const CentreSample** nearest = nullptr) const {
        // Squared distances are compared and a single root is taken at the end, as this walks the
        // whole lap on each call. The result is the distance to a sample, not to the line between
        // two: 300 units beside the middle of two samples 400 apart it gives about 360.
        float best = 1e30f;
        for (const CentreSample& cs : c->samples) {
            const float dx = cs.x - x, dz = cs.z - z, d = dx * dx + dz * dz;
            if (d < best) {
                best = d;
                if (nearest) *nearest = &cs;
            }
        }
        return std::sqrt(best);
    }
    // The left wall's offset is negative, hence the sign change. The wider side counts for both:
    // with walls at -900 and 1500 the answer is 1500 plus the run-off, so a caller need not know
    // on which side of the road it stands.
    float extent(const CentreSample& cs) const {
        return std::max(-leftWallAt(*c, cs), rightWallAt(*c, cs)) + RUNOFF_BEYOND_WALL;
    }
    // True when something of radius r at (x, z) keeps clear of the road and its run-off.
    // and keeps out of the replay cameras' views.
    bool clear(float x, float z, float r, float gap = 800) const {
        // Height plays no part in this test. It looks at the sample nearest to the point, wherever
        // that is on the lap, so a spot placed beside one stretch is also refused when another
        // stretch passes close by.
        const CentreSample* n = nullptr;
        const float d = distance(x, z, &n);
        if (d <= extent(*n) + r + gap) return false;
        for (const LinePoint& cam : c->cameras)
            if (std::hypot(cam.x - x, cam.z - z) < r + CAMERA_CLEARANCE + 200) return false;
        return true;
    }
};

// A tree as two crossed cards carrying a picture of the whole tree, cut out by its alpha. Both
// cards face up for the light, so the crown is lit alike from every side.
void cardTree(Model& m, Materials& mt, const char* card, V3 base, float h, float w, uint32_t seed) {
    Prim& pr = m.prim("scenery", mt.get(card));
    // The two cards stand at right angles, so the tree repeats after a quarter turn and a random
    // yaw below 90 degrees already covers the different views.
    const float yaw = hash01(seed, 5) * 90;
    const V3 up{0, 1, 0};
    for (int k = 0; k < 2; ++k) {
        const V3 d = headingDir(yaw + float(k) * 90) * (w / 2);
        const V3 foot = base - V3{0, 40, 0};  // a little into the ground on a slope
        // v is 1 at the foot and 0 at the top, because the first row of the picture is the top of
        // the tree. All four corners carry the same upward normal.
        const uint32_t a = pr.vert(foot - d, up, {0, 1}), b = pr.vert(foot + d, up, {1, 1});
        const uint32_t c = pr.vert(foot + d + V3{0, h, 0}, up, {1, 0}), e = pr.vert(foot - d + V3{0, h, 0}, up, {0, 0});
        pr.idx.insert(pr.idx.end(), {a, b, c, a, c, e});
    }
}

void tree(Model& m, Materials& mt, V3 base, float h, uint32_t seed) { cardTree(m, mt, "pinecard", base, h, h * 0.5f, seed); }

// The crown is wider than the conifer's: a tree 2000 high gets a card 1240 wide here and 1000 wide
// in tree.
void roundTree(Model& m, Materials& mt, V3 base, float h, uint32_t seed) { cardTree(m, mt, "treecard", base, h, h * 0.62f, seed); }

void palm(Model& m, Materials& mt, V3 base, float h, uint32_t seed) {
    Pen trunk(m.prim("scenery", mt.get("trunk")), TILE);
    // The lean lies between -0.25 and 0.25 of the height, and yaw sets its direction.
    const float lean = (hash01(seed) - 0.5f) * 0.5f, yaw = hash01(seed, 1) * 360;
    const V3 dir = headingDir(yaw);
    // The trunk: four open segments bending with the lean, each starting where the last ends.
    V3 p = base - V3{0, 60, 0};
    // The sideways shift grows with the square of the step, so the trunk curves instead of
    // tilting. At height 1600 and lean 0.25 the joints stand 25, 100, 225 and 400 units out at
    // heights 400, 800, 1200 and 1600. The first segment starts 60 below the base to stay rooted
    // on a slope.
    for (int k = 0; k < 4; ++k) {
        const V3 q = base + dir * (lean * h * float((k + 1) * (k + 1)) / 16.0f) + V3{0, h * float(k + 1) / 4, 0};
        trunk.cylinder(p, q - p, h * (0.04f - 0.005f * float(k)), length(q - p), 6, true, false);
        p = q;
    }
    Pen leaves(m.prim("scenery", mt.get("palm")), TILE);
    // After the trunk loop p is the top of the trunk, and the six leaves grow from there, 60
    // degrees apart. Each is a four-cornered blade: widest at 0.2 of the height outwards and
    // slightly raised, with its tip 0.45 out and 0.18 below the crown.
    for (int k = 0; k < 6; ++k) {
        const V3 d = headingDir(yaw + float(k) * 60);
        const V3 tip = p + d * (h * 0.45f) - V3{0, h * 0.18f, 0}, side = rightOf(d) * (h * 0.08f);
        leaves.quad(p, p + d * (h * 0.2f) + side + V3{0, h * 0.03f, 0}, tip, p + d * (h * 0.2f) - side + V3{0, h * 0.03f, 0},
                    {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1, 0});
    }
}

void cactus(Model& m, Materials& mt, V3 base, float h, uint32_t seed) {
    Pen p(m.prim("scenery", mt.get("cactus")), TILE);
    p.cylinder(base, {0, 1, 0}, h * 0.07f, h, 6, true, true);
    const V3 d = headingDir(hash01(seed) * 360);
    // The arm is a level stub at 0.45 of the height followed by an upright piece that starts where
    // the stub ends. For a cactus 1000 high the stub is 180 long and the arm rises from 450 to
    // 750.
    p.cylinder(base + V3{0, h * 0.45f, 0}, d, h * 0.05f, h * 0.18f, 5, true, false);
    p.cylinder(base + V3{0, h * 0.45f, 0} + d * (h * 0.18f), {0, 1, 0}, h * 0.05f, h * 0.3f, 5, true, true);
}

void rockBlock(Model& m, Materials& mt, V3 base, float r, float h, uint32_t seed) {
    Pen p(m.prim("scenery", mt.get("rock")), TILE);
    const int n = 7;
    V3 lo[n], hi[n];
    // Two uneven rings of seven points. Both use the same rr, so each upper point sits straight
    // above the line to its foot, drawn in to 0.75. The foot is 200 below the base to hide the
    // edge on sloping ground, and reaches at most 1.2 times r.
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * float(i) / n;
        const float rr = r * (0.7f + 0.5f * hash01(seed, uint32_t(i)));
        lo[i] = base + V3{std::cos(a) * rr, -200, std::sin(a) * rr};
        hi[i] = base + V3{std::cos(a) * rr * 0.75f, h * (0.8f + 0.3f * hash01(seed, uint32_t(i), 9)), std::sin(a) * rr * 0.75f};
    }
    V3 top{0, 0, 0};
    for (int i = 0; i < n; ++i) top = top + hi[i] * (1.0f / n);
    // Picture coordinates by world size: along the foot's outline and up the sides; the top
    // from above.
    float around = 0;
    // Each pass adds one side and one wedge of the top. around carries the outline length so far,
    // so the picture continues from side to side; it starts again where the last side meets the
    // first.
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const V3 out = (lo[i] + lo[j]) * 0.5f - base;
        const float edge = length(lo[j] - lo[i]);
        // Zero lies at 1.2 times h, above the highest possible rim point at 1.1 times h, so v
        // stays positive and grows downwards.
        auto vOf = [&](V3 q) { return (base.y + h * 1.2f - q.y) / TILE; };
        // The side's outward direction is taken from the middle of its foot edge with the height
        // removed, since the foot lies below the base and would tip it downwards.
        p.quad(lo[i], lo[j], hi[j], hi[i], {around / TILE, vOf(lo[i])}, {(around + edge) / TILE, vOf(lo[j])},
               {(around + edge) / TILE, vOf(hi[j])}, {around / TILE, vOf(hi[i])}, V3{out.x, 0, out.z});
        auto topUv = [&](V3 q) { return UV{(q.x - base.x) / TILE, (q.z - base.z) / TILE}; };
        p.tri(hi[i], hi[j], top, topUv(hi[i]), topUv(hi[j]), topUv(top), V3{0, 1, 0});
        around += edge;
    }
}

// A block: four walls of a facade (the side towards -rightOf(heading yaw), "front", may carry a
// picture of its own, one repeat per 1900 units), a roof slab over the walls' tops and a plant
// room on the roof.
void building(Model& m, Materials& mt, const char* facade, V3 base, float w, float d, float h, float yaw, const char* front = nullptr) {
    const int f = mt.get(facade);
    Pen p(m.prim("scenery", f), TILE);
    const V3 fw = headingDir(yaw), rt = rightOf(fw);
    // Corners run around the block starting on the -fw side, so wall 0, from c[0] to c[1], is the
    // one facing away from headingDir(yaw). That is the wall the front picture replaces.
    const V3 c[4] = {base - rt * (w / 2) - fw * (d / 2), base + rt * (w / 2) - fw * (d / 2), base + rt * (w / 2) + fw * (d / 2),
                     base - rt * (w / 2) + fw * (d / 2)};
    const float tu = 1.0f / 1600, tv = 1.0f / 1600;  // one texture tile (8 x 8 windows) per 1600 units
    for (int i = 0; i < 4; ++i) {
        const V3 a = c[i], b = c[(i + 1) % 4];
        const float len = length(b - a);
        const V3 out = (a + b) * 0.5f - base;
        if (front && i == 0) {
            // Garage bays from the ground up to the slab.
            const float bays = std::max(1.0f, std::round(len / 1900));
            Pen(m.prim("scenery", mt.get(front))).quad(a - V3{0, 300, 0}, b - V3{0, 300, 0}, b + V3{0, h, 0}, a + V3{0, h, 0},
                                                          {0, 1 + 300 / h}, {bays, 1 + 300 / h}, {bays, 0}, {0, 0}, out);
            continue;
        }
        // v starts at 0 under the roof slab and grows downwards, so window rows line up at the top
        // and any partial row falls at the ground. The wall goes 300 below the base to leave no
        // gap on uneven land.
        p.quad(a - V3{0, 300, 0}, b - V3{0, 300, 0}, b + V3{0, h, 0}, a + V3{0, h, 0}, {0, (h + 300) * tv}, {len * tu, (h + 300) * tv},
               {len * tu, 0}, {0, 0}, out);
    }
    // The slab overhangs the walls, but not over a garage front (the pit cameras stand there).
    Pen r(m.prim("scenery", mt.get("roof")), TILE);
    const float over = front ? 0 : 60;
    r.orientedBox(base + V3{0, h + 40, 0}, {w / 2 + over, 40, d / 2 + over}, yaw);
    // The plant room's side is 0.3 of the shorter wall and its height half of that. The slab spans
    // h to h + 80 and the room starts at h + 60, so it sinks 20 into the slab and no two faces
    // share a plane.
    const float pw = std::min(w, d) * 0.3f;
    r.orientedBox(base + fw * (d * 0.15f) + V3{0, h + 60 + pw * 0.25f, 0}, {pw / 2, pw * 0.25f, pw / 2}, yaw);
}

// A stand along the road: six steps rising away from it (each a riser with the crowd on it and a
// tread with the seat rows), a back wall, the two end walls, and a canopy on pillars behind the
// top step. The steps are one stepped outline drawn once, so no two faces lie in the same place.
// base is the front bottom edge's middle; the stand runs len along headingDir(yaw) and rises
// towards rightOf of it.
void grandstand(Model& m, Materials& mt, V3 base, float len, float yaw) {
    const V3 fw = headingDir(yaw), rt = rightOf(fw), up{0, 1, 0};
    constexpr int STEPS = 6;
    constexpr float DEPTH = 500, RISE = 300, BELOW = 150;  // BELOW: sunk into the ground
    const float half = len / 2, uLen = len / TILE;
    // Local coordinates of the stand: across goes from the front towards the back, height is up,
    // and along runs the length with 0 in the middle.
    auto P = [&](float across, float height, float along) { return base + rt * across + up * height + fw * along; };
    Pen seats(m.prim("scenery", mt.get("stand")));
    Pen crowd(m.prim("scenery", mt.get("crowd")));
    Pen wall(m.prim("scenery", mt.get("wallc")));
    for (int k = 0; k < STEPS; ++k) {
        const float x0 = float(k) * DEPTH, x1 = x0 + DEPTH;
        // The first riser starts below the ground and is 450 high instead of 300, so its vb is
        // 1.5. One picture height still covers one step above ground, and the crowd keeps the same
        // size on each riser.
        const float y0 = k == 0 ? -BELOW : float(k) * RISE, y1 = float(k + 1) * RISE;
        const float vb = (y1 - y0) / RISE;
        crowd.quad(P(x0, y0, -half), P(x0, y0, half), P(x0, y1, half), P(x0, y1, -half), {0, vb}, {len / 1000, vb}, {len / 1000, 0},
                   {0, 0}, rt * -1.0f);
        seats.quad(P(x0, y1, -half), P(x0, y1, half), P(x1, y1, half), P(x1, y1, -half), {0, 0}, {uLen, 0}, {uLen, DEPTH / TILE},
                   {0, DEPTH / TILE}, up);
        // The end walls: this step's column of the outline at each end.
        for (float e : {-half, half})
            wall.quad(P(x0, -BELOW, e), P(x1, -BELOW, e), P(x1, y1, e), P(x0, y1, e), {0, (y1 + BELOW) / TILE},
                      {DEPTH / TILE, (y1 + BELOW) / TILE}, {DEPTH / TILE, 0}, {0, 0}, fw * (e < 0 ? -1.0f : 1.0f));
    }
    // With these constants the back wall stands 3000 behind the front edge and the top step is
    // 1800 high. themeScenery tests cameras against a depth of 4500, so a deeper stand needs that
    // figure raised too.
    const float back = STEPS * DEPTH, top = STEPS * RISE;
    wall.quad(P(back, -BELOW, -half), P(back, -BELOW, half), P(back, top, half), P(back, top, -half), {0, (top + BELOW) / TILE},
              {uLen, (top + BELOW) / TILE}, {uLen, 0}, {0, 0}, rt);
    // The canopy over the steps, on pillars a little behind the back wall whose tops go into it.
    Pen s(m.prim("scenery", mt.get("steel")), TILE);
    // The canopy's underside is 2700 above the base. It is centred 1650 back with a half depth of
    // 1750, so it covers from 100 in front of the first step to 3400.
    const float roofY = top + 900;
    s.orientedBox(base + rt * (back / 2 + 150) + up * (roofY + 40), {back / 2 + 250, 40, half + 200}, yaw);
    // Steps of a quarter of the length give five pillars, and the + 1 keeps rounding from losing
    // the last. The clamp holds the end pillars 60 inside the ends. Each runs from 150 below the
    // base to 2720, which is 20 into the canopy.
    for (float z = -half; z <= half + 1; z += len / 4)
        s.orientedBox(P(back + 150, (roofY - BELOW + 20) / 2, std::clamp(z, -half + 60, half - 60)), {50, (roofY + BELOW + 20) / 2, 50},
                      yaw);
}

// towards must be a level unit vector pointing at the road. The post spans heights -100 to 1400,
// the arm reaches 800 out from it, and the lamp hangs under the arm's outer end.
void streetLight(Model& m, Materials& mt, V3 base, V3 towards) {
    Pen s(m.prim("scenery", mt.get("steel")), TILE);
    s.orientedBox(base + V3{0, 650, 0}, {25, 750, 25}, 0);
    const V3 arm = base + towards * 400 + V3{0, 1400, 0};
    // orientedBox takes degrees, so the angle is converted from radians. atan2 gets x before z
    // because a heading of 0 points along +z here.
    s.orientedBox(arm, {20, 20, 400}, std::atan2(towards.x, towards.z) * 57.29578f);
    Pen l(m.prim("scenery", mt.get("lamp")), TILE);
    l.orientedBox(base + towards * 740 + V3{0, 1380, 0}, {70, 18, 40}, std::atan2(towards.x, towards.z) * 57.29578f);
}

// ---- Terrain ---------------------------------------------------------------------------------

float landHeight(const CourseLayout& c, Theme t, float x, float z, float cx, float cz, float radius) {
    const uint32_t seed = c.desc->seed * 7919U;
    // One noise value drives both the small relief near the course and the height of the distant
    // hills, so high ground nearby carries on into high ground further out.
    const float n1 = tileFbm(x / 9000 + 100, z / 9000 + 100, 4096, 4, seed);
    const float dist = std::sqrt((x - cx) * (x - cx) + (z - cz) * (z - cz));
    // 0 up to radius from the centre, 1 from 30000 beyond it. terrain's grid extends 45000 past
    // the course, so the hills reach full height inside it. On a Circuit with n1 = 0.6 that means
    // 225 near the course and 3225 far out.
    const float far = std::clamp((dist - radius) / 30000.0f, 0.0f, 1.0f);
    switch (t) {
        case Theme::Circuit: case Theme::Oval: return (n1 - 0.35f) * 900 + far * 5000 * n1;
        case Theme::TrainRoad: return (n1 - 0.3f) * 700 + far * 7000 * n1;
        case Theme::NightHighway: return (n1 - 0.3f) * 600 + far * 9000 * n1;
        case Theme::Lakeside: {
            float h = (n1 - 0.3f) * 1600 + far * 9000 * n1;
            // The lake: a long hollow beside the course.
            const float lx = cx + radius * 0.2f, lz = cz - radius * 0.9f;
            const float ld = std::sqrt(((x - lx) / 1.6f) * ((x - lx) / 1.6f) + (z - lz) * (z - lz));
            if (ld < radius * 0.55f) h = std::min(h, -900.0f * std::clamp((radius * 0.55f - ld) / 5000.0f, 0.0f, 1.0f) + h * 0.2f);
            return h;
        }
        // Beyond 0.85 of the radius the land falls by 2500 over 9000 units, which takes it well
        // below the water level of -150 that terrain uses and so forms the coast.
        case Theme::Island: return (n1 - 0.4f) * 700 - std::clamp((dist - radius * 0.85f) / 9000.0f, 0.0f, 1.0f) * 2500;
        case Theme::Desert: {
            // The noise shifts the phase of both waves, so the dune crests wander instead of
            // forming a regular grid. They add at most 350 up or down.
            const float dune = std::sin(x / 5200 + n1 * 4) * std::cos(z / 7300 - n1 * 3);
            return (n1 - 0.35f) * 900 + dune * 350 + far * 3000 * n1;
        }
    }
    return 0;
}

// cx, cz and radius are results, filled before landHeight needs them. courseTrackModel passes them
// on to themeScenery, so terrain has to run first.
void terrain(Model& m, Materials& mt, const CourseLayout& c, float& cx, float& cz, float& radius) {
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (const CentreSample& s : c.samples)
        minX = std::min(minX, s.x), maxX = std::max(maxX, s.x), minZ = std::min(minZ, s.z), maxZ = std::max(maxZ, s.z);
    cx = (minX + maxX) / 2, cz = (minZ + maxZ) / 2;
    radius = std::max(maxX - minX, maxZ - minZ) / 2;
    const float margin = 45000;
    // 56 cells each way whatever the size of the course, so a larger course gets coarser land. One
    // 30000 wide has cells of (30000 + 90000) / 56, about 2143 units.
    const int N = 56;
    const float x0 = minX - margin, z0 = minZ - margin;
    const float dx = (maxX - minX + 2 * margin) / N, dz = (maxZ - minZ + 2 * margin) / N;
    const float cell = std::max(dx, dz);
    Placer pl{&c};
    std::vector<V3> pts(size_t((N + 1) * (N + 1)));
    for (int j = 0; j <= N; ++j)
        for (int i = 0; i <= N; ++i) {
            const float x = x0 + dx * float(i), z = z0 + dz * float(j);
            const CentreSample* near = nullptr;
            const float d = pl.distance(x, z, &near);
            // Faces are straight between grid points, so one high corner could lift a triangle
            // through the road. A cell's diagonal is about 1.41 cells for square cells; keeping
            // the land flat for 1.5 cells past the run-off puts the corners of a triangle over the
            // road at the low level.
            const float flat = pl.extent(*near) + cell * 1.5f;
            // The land lies 90 below the road so that it cannot cut through the road and verge
            // ribbons. scatter, stand and pitBuilding use the same 90 to set things on it, so the
            // values must change together.
            const float road = near->y - 90;
            float h = landHeight(c, c.desc->theme, x, z, cx, cz, radius);
            const float t = std::clamp((d - flat) / 9000.0f, 0.0f, 1.0f);
            // Blends from road level to the natural height over 9000 units, with no kink at either
            // end: a quarter of the way out gives about 16 percent of the difference, halfway
            // gives half.
            h = road + (h - road) * t * t * (3 - 2 * t);
            if (d < flat) h = road;
            pts[size_t(j * (N + 1) + i)] = {x, h, z};
        }
    // Two grounds: the theme's own on the flat and the low land, a second one (rock, dirt or an
    // island's grass) on steep hillsides and heights. Both share the grid's points.
    Prim* prims[2] = {&m.prim("terrain", mt.get("ground")), &m.prim("terrain", mt.get("ground2"))};
    auto P = [&](int i, int j) { return pts[size_t(j * (N + 1) + i)]; };
    constexpr float GROUND_TILE = 1600;  // a 128-texel picture: about 12 units a texel
    uint32_t base[2];
    // Both primitives get the full set of 57 by 57 points, so a point has the same number in each
    // apart from base[g]. The normals come from the shared grid too, so the shading carries on
    // across the border between the two grounds.
    for (int g = 0; g < 2; ++g) {
        Prim& pr = *prims[g];
        base[g] = uint32_t(pr.pos.size());
        for (int j = 0; j <= N; ++j)
            for (int i = 0; i <= N; ++i) {
                // Slopes are measured between the neighbours on either side. At the rim the
                // indices are clamped, so the point itself stands in for the neighbour that does
                // not exist.
                const V3 e = P(std::min(i + 1, N), j) - P(std::max(i - 1, 0), j);
                const V3 f = P(i, std::min(j + 1, N)) - P(i, std::max(j - 1, 0));
                V3 n = normalized(cross(f, e));
                if (n.y < 0) n = n * -1.0f;
                pr.vert(P(i, j), n, {(P(i, j).x - x0) / GROUND_TILE, (P(i, j).z - z0) / GROUND_TILE});
            }
    }
    // Heights for choosing the ground are counted from the lowest point of the road, so a course
    // set high above zero is not treated as a mountain.
    const float lowY = [&] {
        float y = 1e30f;
        for (const CentreSample& s : c.samples) y = std::min(y, s.y);
        return y;
    }();
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) {
            const V3 a3 = P(i, j), b3 = P(i + 1, j), d3 = P(i, j + 1), e3 = P(i + 1, j + 1);
            const V3 n = normalized(cross(d3 - a3, b3 - a3) + cross(e3 - b3, e3 - d3) * -1.0f);
            const float high = std::max({a3.y, b3.y, d3.y, e3.y}) - lowY;
            // The noise moves the height limit from place to place so that the border does not
            // follow a contour line. At a noise of 0.5 the limit is 300 above the lowest road
            // point on an Island and 3500 elsewhere.
            const float mixNoise = tileFbm(a3.x / 7000 + 50, a3.z / 7000 + 50, 4096, 3, c.desc->seed * 31U);
            const bool second = c.desc->theme == Theme::Island ? high > 150 + mixNoise * 300
                                                                : (std::fabs(n.y) < 0.95f || high > 2600 + mixNoise * 1800);
            const int g = second ? 1 : 0;
            // The corner numbers follow the row order of the points: cell i = 2, j = 1 starts at
            // 57 + 2 = 59, and the next row is 57 further on.
            const uint32_t a = base[g] + uint32_t(j * (N + 1) + i), b = a + 1, d = a + uint32_t(N + 1), e = d + 1;
            prims[g]->idx.insert(prims[g]->idx.end(), {a, b, e, a, e, d});
        }
    if (c.desc->theme == Theme::Lakeside || c.desc->theme == Theme::Island) {
        // One sheet covers the whole grid at a fixed world height, and water appears wherever the
        // land is lower. The ground beside a road is 90 below it, so a road that drops under -60
        // on these themes would have water around it.
        const float y = -150;
        Pen w(m.prim("water", mt.get("water")));
        const float X0 = x0, X1 = x0 + dx * N, Z0 = z0, Z1 = z0 + dz * N;
        const float tile = 4000;
        w.quad({X0, y, Z0}, {X1, y, Z0}, {X1, y, Z1}, {X0, y, Z1}, {0, 0}, {(X1 - X0) / tile, 0}, {(X1 - X0) / tile, (Z1 - Z0) / tile},
               {0, (Z1 - Z0) / tile}, {0, 1, 0});
    }
}

// ---- Scenery by theme ------------------------------------------------------------------------

void scatter(Model& m, Materials& mt, const CourseLayout& c, int count, float nearBand, float farBand,
             const std::function<void(V3, uint32_t)>& put, uint32_t salt, float radius = 400) {
    Placer pl{&c};
    const auto& S = c.samples;
    int placed = 0;
    // Tries at most six spots for each item wanted, so a crowded course ends up with fewer items
    // instead of looping for ever.
    for (int k = 0; placed < count && k < count * 6; ++k) {
        // The seed depends on the course, the salt and the try, so a rebuild gives the same
        // scenery. Salts are 7777 apart while the largest call makes 320 * 6 = 1920 tries, so
        // calls with different salts draw from separate runs of seeds.
        const uint32_t sd = c.desc->seed * 1000003U + salt * 7777U + uint32_t(k);
        const CentreSample& cs = S[size_t(hash01(sd, 1) * float(S.size() - 1))];
        const float side = hash01(sd, 2) < 0.5f ? -1.0f : 1.0f;
        // The distance starts at the edge of the run-off and lies between nearBand and farBand
        // beyond it. The shifts of up to 1000 in x and z below break up lines of items along the
        // road.
        const float off = pl.extent(cs) + nearBand + (farBand - nearBand) * hash01(sd, 3);
        const V3 r = rightOf(headingDir(cs.heading));
        const float x = cs.x + r.x * off * side + (hash01(sd, 4) - 0.5f) * 2000;
        const float z = cs.z + r.z * off * side + (hash01(sd, 5) - 0.5f) * 2000;
        // The shift may have moved the spot nearer, or another stretch of the course may pass
        // there, so it is tested again. The gap is a little less than the band, 540 for a nearBand
        // of 900, so the shift alone does not reject too many.
        if (!pl.clear(x, z, radius, nearBand * 0.6f)) continue;
        put(V3{x, cs.y - 90, z}, sd);
        // Counts a spot even if put decides to draw nothing there, as the palms beside the huts
        // do.
        ++placed;
    }
}

void barriersAndTunnels(Model& m, Materials& mt, const CourseLayout& c) {
    const CourseDesc& d = *c.desc;
    const auto& S = c.samples;
    const int barrier = mt.get(d.theme == Theme::NightHighway ? "wallc" : "barrier");
    // The tunnel materials are requested only if the course has a tunnel, which avoids drawing
    // unused pictures. The -1 never reaches prim, since inTunnel is false for an empty list.
    const int roofMat = d.tunnels.empty() ? -1 : mt.get("r2");
    const int tunnelWall = d.tunnels.empty() ? -1 : mt.get("wallc");
    const int lamp = d.tunnels.empty() ? -1 : mt.get("lamp");
    for (size_t i = 0; i + 1 < S.size(); ++i) {
        const Frame f0 = frameOf(S[i]), f1 = frameOf(S[i + 1]);
        // The middle of the interval decides, so each interval is either wholly a tunnel or wholly
        // open. courseTrackModel picks the road surface at the same middle.
        const float mid = (S[i].s + S[i + 1].s) * 0.5f / c.length;
        const bool tunnel = inTunnel(d, mid);
        // In a tunnel the barriers rise to the roof height and become its side walls, so the roof
        // below joins them without a gap.
        const float h = tunnel ? ROOF : (d.theme == Theme::NightHighway ? 380 : 300);
        const float v0 = S[i].s / 1200, v1 = S[i + 1].s / 1200;
        for (int side = 0; side < 2; ++side) {
            const float l0 = side ? rightWallAt(c, S[i]) : leftWallAt(c, S[i]);
            const float l1 = side ? rightWallAt(c, S[i + 1]) : leftWallAt(c, S[i + 1]);
            // Points from the barrier to the road: to the right for the left barrier and to the
            // left for the right one.
            const V3 in = f0.r * (side ? -1.0f : 1.0f);
            Pen(m.prim("barrier", tunnel ? tunnelWall : barrier))
                .quad(at(f0, l0, -60), at(f1, l1, -60), at(f1, l1, h), at(f0, l0, h), {v0, 1}, {v1, 1}, {v1, 0}, {v0, 0}, in);
        }
        if (tunnel) {
            const float l0 = leftWallAt(c, S[i]), r0 = rightWallAt(c, S[i]);
            const float l1 = leftWallAt(c, S[i + 1]), r1 = rightWallAt(c, S[i + 1]);
            // The roof's faces carry the sheltered road material: the ground pick from above a
            // car finds the roof first, so the car counts as under cover.
            Pen(m.prim("tunnel", roofMat))
                .quad(at(f0, l0, ROOF), at(f0, r0, ROOF), at(f1, r1, ROOF), at(f1, l1, ROOF), {l0 / 1200, v0}, {r0 / 1200, v0},
                      {r1 / 1200, v1}, {l1 / 1200, v1}, {0, -1, 0});
            // A strip of light 240 wide along the middle, hung 5 below the roof so that the two
            // faces do not lie in one plane and flicker.
            Pen(m.prim("tunnel", lamp)).quad(at(f0, -120, ROOF - 5), at(f0, 120, ROOF - 5), at(f1, 120, ROOF - 5), at(f1, -120, ROOF - 5),
                                              {0, -1, 0});
        }
    }
}

void startLine(Model& m, Materials& mt, const CourseLayout& c) {
    const CourseDesc& d = *c.desc;
    const CentreSample cs = sampleAt(c, 0);
    const Frame f = frameOf(cs);
    const int mat = mt.get("startline");
    Pen p(m.prim("marks", mat));
    // A checkered band across the paved road, just above it.
    const float w = d.halfWidth;
    const V3 fw = headingDir(cs.heading);
    // The band goes from the left edge to cs.right, which includes the pit apron if there is one
    // here. It floats 4 above the road, so the two surfaces do not compete for the same depth.
    const V3 a = at(f, -w, 4), b = at(f, cs.right, 4);
    p.quad(a, b, b + fw * 400, a + fw * 400, {0, 0}, {(cs.right + w) / 400, 0}, {(cs.right + w) / 400, 1}, {0, 1}, {0, 1, 0});
    // Banners behind the barriers on both sides of the line, low enough that the view over the
    // road stays open sky.
    Pen board(m.prim("scenery", mt.get("board")), TILE);
    Pen post(m.prim("scenery", mt.get("steel")), TILE);
    for (float side : {-1.0f, 1.0f}) {
        const float off = side < 0 ? leftWallAt(c, cs) - 600 : rightWallAt(c, cs) + 600;
        // The sizes are half sizes: the board is 4000 long and spans heights 300 to 800. Its posts
        // stand 60 further from the road and run from 100 below the road up to the board's top.
        board.orientedBox(at(f, off, 550), {20, 250, 2000}, cs.heading);
        for (float z : {-1800.0f, 0.0f, 1800.0f}) post.orientedBox(at(f, off + side * 60, 350) + fw * z, {30, 450, 30}, cs.heading);
    }
}

// Along the outside of the bends, 450 behind the barrier: a wall of tyres, its front showing
// the stacks and their straps.
void tyreWalls(Model& m, Materials& mt, const CourseLayout& c) {
    const auto& S = c.samples;
    Pen front(m.prim("scenery", mt.get("tyres")));
    Pen top(m.prim("scenery", mt.get("tyretop")));
    constexpr float BEHIND = 450, DEPTH = 180, HEIGHT = 240, REPEAT = 120;  // two tyres across a repeat
    for (int side = -1; side <= 1; side += 2)
        for (size_t i = 0; i + 1 < S.size(); ++i) {
            // Positive curvature bends to the right, so its outside is the left, side -1. With k =
            // 1/15000 the product is -1/15000 on the left, which passes the limit of -1/20000, and
            // positive on the right, which is skipped.
            const float k = (S[i].curvature + S[i + 1].curvature) / 2;
            if (k * float(side) >= -1.0f / 20000) continue;  // only outside bends tighter than 20000
            if (inTunnel(*c.desc, S[i].s / c.length)) continue;
            const Frame f0 = frameOf(S[i]), f1 = frameOf(S[i + 1]);
            auto off = [&](const CentreSample& q, float extra) {
                return side < 0 ? leftWallAt(c, q) - BEHIND - extra : rightWallAt(c, q) + BEHIND + extra;
            };
            const float a0 = off(S[i], 0), a1 = off(S[i + 1], 0), b0 = off(S[i], DEPTH), b1 = off(S[i + 1], DEPTH);
            // The picture covers the 240 units above road level, and v runs on to 1.25 for the 60
            // below it. Taking u from the lap distance lets the stacks continue from one interval
            // to the next.
            const float u0 = S[i].s / REPEAT, u1 = S[i + 1].s / REPEAT, v = (HEIGHT + 60) / HEIGHT;
            const V3 toRoad = f0.r * float(-side);
            front.quad(at(f0, a0, -60), at(f1, a1, -60), at(f1, a1, HEIGHT), at(f0, a0, HEIGHT), {u0, v}, {u1, v}, {u1, 0}, {u0, 0}, toRoad);
            top.quad(at(f0, a0, HEIGHT), at(f1, a1, HEIGHT), at(f1, b1, HEIGHT), at(f0, b0, HEIGHT), {0, 1, 0});
        }
}

// Marshal posts on the outside of bends: an orange hut on a step, a pole with a flag.
void marshalPosts(Model& m, Materials& mt, const CourseLayout& c) {
    Pen hut(m.prim("scenery", mt.get("marshal")), TILE);
    Pen steel(m.prim("scenery", mt.get("steel")), TILE);
    Pen flag(m.prim("scenery", mt.get("flag")));
    const int posts = 8;
    for (int k = 0; k < posts; ++k) {
        // The sharpest bend sample in this eighth of the lap.
        float best = 0, bestS = -1;
        // Walks the section in steps of 500 and keeps the first of equally sharp places. Stretches
        // in tunnels are passed over, so bestS stays -1 when the section is straight or covered,
        // and that section then gets no post.
        for (float s = c.length * float(k) / posts; s < c.length * float(k + 1) / posts; s += 500) {
            const float kk = std::fabs(sampleAt(c, s).curvature);
            if (kk > best && !inTunnel(*c.desc, s / c.length)) best = kk, bestS = s;
        }
        if (bestS < 0 || best < 1.0f / 30000) continue;
        const CentreSample cs = sampleAt(c, bestS);
        const float side = cs.curvature > 0 ? -1.0f : 1.0f;  // the outside
        const Frame f = frameOf(cs);
        const float off = side < 0 ? leftWallAt(c, cs) - 800 : rightWallAt(c, cs) + 800;
        const V3 p = at(f, off);
        bool nearCamera = false;
        for (const LinePoint& cam : c.cameras) nearCamera |= std::hypot(cam.x - p.x, cam.z - p.z) < 900 + CAMERA_CLEARANCE;
        if (nearCamera) continue;
        // The hut spans heights -40 to 360 and stands on a wider step that reaches from -110 to
        // -10, so the step's rim shows around it. The pole is 160 further out, clear of both, and
        // ends at 740, where the flag begins.
        hut.orientedBox(p + V3{0, 160, 0}, {110, 200, 110}, cs.heading);
        steel.orientedBox(p + V3{0, -60, 0}, {150, 50, 150}, cs.heading);
        const V3 pole = p + f.r * (side * 160);
        steel.orientedBox(pole + V3{0, 350, 0}, {8, 390, 8}, cs.heading);
        const V3 fw = headingDir(cs.heading);
        flag.quad(pole + V3{0, 740, 0}, pole + fw * 160 + V3{0, 740, 0}, pole + fw * 160 + V3{0, 640, 0}, pole + V3{0, 640, 0}, f.r * -side);
    }
}

// Advertising boards on posts along the straights, behind both barriers, facing the road; a grey
// back behind each.
void banners(Model& m, Materials& mt, const CourseLayout& c) {
    Pen steel(m.prim("scenery", mt.get("steel")), TILE);
    for (float s = 2500; s < c.length - 2500; s += 7000) {
        // The board is 1800 long. Nine points over 1200 to either side must have no curvature at
        // all, so the road is straight a little past both ends as well.
        bool straight = true;
        for (float t = s - 1200; t <= s + 1200; t += 300) straight &= sampleAt(c, t).curvature == 0;
        if (!straight || inTunnel(*c.desc, s / c.length)) continue;
        const CentreSample cs = sampleAt(c, s);
        const Frame f = frameOf(cs);
        const V3 fw = headingDir(cs.heading);
        for (float side : {-1.0f, 1.0f}) {
            // Behind the barrier's furthest point along the board (the pit apron widens it).
            float off = 0;
            for (float t = s - 1200; t <= s + 1200; t += 200) {
                const CentreSample ts = sampleAt(c, t);
                off = side < 0 ? std::min(off, leftWallAt(c, ts) - 500) : std::max(off, rightWallAt(c, ts) + 500);
            }
            const V3 mid = at(f, off);
            bool nearCamera = false;
            for (const LinePoint& cam : c.cameras) nearCamera |= std::hypot(cam.x - mid.x, cam.z - mid.z) < 1100 + CAMERA_CLEARANCE;
            if (nearCamera) continue;
            static const char* looks[3] = {"banner1", "banner2", "banner3"};
            // The pick depends on the place and the course seed but not on the side, so the boards
            // facing each other across the road show the same picture.
            Pen board(m.prim("scenery", mt.get(looks[int(hash01(uint32_t(s), c.desc->seed) * 2.99f)])));
            const V3 l = mid - fw * (900 * side), r = mid + fw * (900 * side);  // left and right as seen from the road
            const V3 toRoad = f.r * -side, back = f.r * (side * 12);
            board.quad(l + V3{0, 160, 0}, r + V3{0, 160, 0}, r + V3{0, 410, 0}, l + V3{0, 410, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}, toRoad);
            steel.quad(l + back + V3{0, 160, 0}, r + back + V3{0, 160, 0}, r + back + V3{0, 410, 0}, l + back + V3{0, 410, 0}, toRoad * -1.0f);
            // back is 12 long, so the posts stand 30 behind the board. Being 12 thick to either
            // side, they begin 18 behind it and stay clear of the grey back at 12.
            for (float t : {-700.0f, 700.0f}) steel.orientedBox(mid + fw * t + back * 2.5f + V3{0, 130, 0}, {12, 200, 12}, cs.heading);
        }
    }
}

void pitBuilding(Model& m, Materials& mt, const CourseLayout& c) {
    if (!c.desc->pits) return;
    // Garages behind the barrier along the apron, facing the road.
    for (float s = -13000; s <= 7000; s += 4000) {
        const CentreSample cs = sampleAt(c, s);
        const Frame f = frameOf(cs);
        // The apron widens along the straight: from the barrier's furthest point by the garage.
        float wall = 0;
        for (float t = s - 2000; t <= s + 2000; t += 250) wall = std::max(wall, rightWallAt(c, sampleAt(c, t)));
        // This is the middle of the garage, which is 2200 deep, so its front stands 1800 behind
        // the furthest barrier point.
        const float off = wall + 2900;  // behind the replay cameras by the pits
        building(m, mt, "facade2", at(f, off, -90), 3800, 2200, 1200, cs.heading + 90, "garage");
    }
}

void themeScenery(Model& m, Materials& mt, const CourseLayout& c, float cx, float cz, float radius) {
    const CourseDesc& d = *c.desc;
    const Theme t = d.theme;
    // A stand of length len beside the road at s on one side (-1 left, 1 right), its front a
    // little beyond the furthest barrier point along its length, where it fits: no bend along it
    // turns towards it (the road would come round into its ends) and no replay camera stands in
    // its way.
    auto stand = [&](float s, float len, float side) {
        // Tests 3000 beyond both ends as well. The product is positive when the road bends towards
        // the stand's own side; a bend away from it is allowed.
        for (float t = s - len / 2 - 3000; t <= s + len / 2 + 3000; t += 250)
            if (sampleAt(c, t).curvature * side > 0) return;
        const CentreSample cs = sampleAt(c, s);
        const V3 fw = headingDir(cs.heading), out = rightOf(fw) * side;
        // The stand is straight while the barrier may curve, so each barrier point is measured
        // along the outward direction at the middle, and the largest value sets the front line.
        float front = 0;
        for (float t = s - len / 2; t <= s + len / 2; t += 250) {
            const CentreSample ts = sampleAt(c, t);
            const V3 w = at(frameOf(ts), side < 0 ? leftWallAt(c, ts) : rightWallAt(c, ts));
            front = std::max(front, (w.x - cs.x) * out.x + (w.z - cs.z) * out.z);
        }
        const V3 base = V3{cs.x, cs.y - 90, cs.z} + out * (front + STAND_GAP);
        // Camera positions are taken relative to the stand, along it and outwards from its front.
        // One within 1000 of the ends, or from CAMERA_CLEARANCE in front to 4500 behind the front
        // edge, cancels the stand.
        for (const LinePoint& cam : c.cameras) {
            const V3 d{cam.x - base.x, 0, cam.z - base.z};
            const float along = dot(d, fw), across = dot(d, out);
            if (std::fabs(along) < len / 2 + 1000 && across > -CAMERA_CLEARANCE && across < 4500) return;
        }
        // A grandstand rises towards the right of its heading, so on the left side of the road it
        // is turned by 180 degrees to rise away from the road too.
        grandstand(m, mt, base, len, cs.heading + (side < 0 ? 180.0f : 0.0f));
    };
    auto trees = [&](int n, float nearB, float farB, bool round, uint32_t salt) {
        scatter(m, mt, c, n, nearB, farB, [&](V3 p, uint32_t sd) {
            const float h = 1400 + hash01(sd, 7) * 1600;
            if (round) roundTree(m, mt, p, h, sd);
            else tree(m, mt, p, h, sd);
        }, salt);
    };
    switch (t) {
        case Theme::Circuit: {
            trees(140, 1500, 16000, true, 1);
            for (float f : {0.25f, 0.5f, 0.75f}) stand(c.length * f, 6000, -1);
            // The main stand along the start straight, opposite the pits.
            stand(-6000, 14000, -1);
            break;
        }
        case Theme::Oval: {
            trees(60, 6000, 20000, true, 2);
            for (int k = 0; k < 10; ++k) {
                // The middles of ten equal parts of the lap. Whether the right-hand direction
                // points away from the course centre tells which side is the outside, so this
                // works for laps driven either way round.
                const float s = c.length * (float(k) + 0.5f) / 10;
                const CentreSample cs = sampleAt(c, s);
                const V3 r = rightOf(headingDir(cs.heading));
                // Stands on the outside of the oval.
                stand(s, 9000, (cs.x - cx) * r.x + (cs.z - cz) * r.z > 0 ? 1.0f : -1.0f);
            }
            break;
        }
        case Theme::Lakeside: trees(320, 900, 14000, false, 3); break;
        case Theme::Island: {
            // Huts first; palms keep out of them.
            std::vector<V3> huts;
            // The huts have to be scattered first, since the palms check their positions. The
            // radius of 1200 covers the half diagonal of a 1600 by 1600 hut, about 1131.
            scatter(m, mt, c, 10, 2500, 8000, [&](V3 p, uint32_t sd) {
                building(m, mt, "hut", p, 1600, 1600, 900, hash01(sd, 9) * 90);
                huts.push_back(p);
            }, 5, 1200);
            scatter(m, mt, c, 150, 900, 9000, [&](V3 p, uint32_t sd) {
                for (const V3& hut : huts)
                    if (std::hypot(hut.x - p.x, hut.z - p.z) < 1600) return;
                palm(m, mt, p, 1500 + hash01(sd, 8) * 1200, sd);
            }, 4);
            break;
        }
        case Theme::NightHighway: {
            // The widest block is 5500 by 5500, whose half diagonal is about 3890, so the radius
            // of 4000 keeps its corners off the road at any yaw.
            scatter(m, mt, c, 70, 2500, 22000, [&](V3 p, uint32_t sd) {
                building(m, mt, hash01(sd, 3) < 0.5f ? "facade" : "facade2", p, 2500 + hash01(sd, 1) * 3000, 2500 + hash01(sd, 2) * 3000,
                         3000 + hash01(sd, 4) * 9000, hash01(sd, 5) * 90);
            }, 6, 4000);
            // Lamps along both barriers.
            for (float s = 0; s < c.length; s += 7000) {
                const CentreSample cs = sampleAt(c, s);
                if (inTunnel(d, s / c.length)) continue;
                const Frame f = frameOf(cs);
                // Lamps switch sides every 7000 units, so those on the same side stand 14000
                // apart.
                const bool left = int(s / 7000) % 2 == 0;
                const float off = left ? leftWallAt(c, cs) - 450 : rightWallAt(c, cs) + 450;
                streetLight(m, mt, at(f, off, 0), f.r * (left ? 1.0f : -1.0f));
            }
            break;
        }
        case Theme::TrainRoad: {
            trees(110, 3000, 16000, true, 7);
            // The railway beside the road: ballast, sleepers and two rails on the left, and a
            // train standing on it.
            const auto& S = c.samples;
            const int ballast = mt.get("ballast"), rail = mt.get("rail"), sleeper = mt.get("sleeper");
            const Placer pl{&c};
            for (size_t i = 0; i + 1 < S.size(); ++i) {
                const Frame f0 = frameOf(S[i]), f1 = frameOf(S[i + 1]);
                // The railway runs 1400 beyond the run-off of the left side. train placement below
                // repeats this sum, so the two must stay equal or the train leaves its rails.
                const float o0 = leftWallAt(c, S[i]) - RUNOFF_BEYOND_WALL - 1400, o1 = leftWallAt(c, S[i + 1]) - RUNOFF_BEYOND_WALL - 1400;
                const V3 m0 = at(f0, o0), m1 = at(f1, o1);
                // Demands 700 beyond the extent, which the 1400 meets beside its own road. Because
                // extent uses the wider side, track is also left out where the right barrier lies
                // 700 or more further out than the left, as well as where another stretch comes
                // near.
                if (!pl.clear(m0.x, m0.z, 600, 100) || !pl.clear(m1.x, m1.z, 600, 100)) continue;
                Pen(m.prim("railway", ballast)).quad(at(f0, o0 - 500, -40), at(f0, o0 + 500, -40), at(f1, o1 + 500, -40), at(f1, o1 - 500, -40),
                                                     {0, S[i].s / 1000}, {1, S[i].s / 1000}, {1, S[i + 1].s / 1000}, {0, S[i + 1].s / 1000},
                                                     {0, 1, 0});
                for (float g : {-190.0f, 190.0f})
                    Pen(m.prim("railway", rail)).quad(at(f0, o0 + g - 15, 10), at(f0, o0 + g + 15, 10), at(f1, o1 + g + 15, 10),
                                                      at(f1, o1 + g - 15, 10), {0, 1, 0});
                // One sleeper for each interval, so their spacing follows the samples. The heights
                // are layered: ballast at -40, the sleeper's top at -5 and the rails at 10.
                Pen(m.prim("railway", sleeper), TILE).orientedBox(at(f0, o0, -25), {300, 20, 60}, S[i].heading);
            }
            {
                const CentreSample cs = sampleAt(c, c.length * 0.3f);
                const Frame f = frameOf(cs);
                const float o = leftWallAt(c, cs) - RUNOFF_BEYOND_WALL - 1400;
                const V3 p = at(f, o, 0);
                // Only the first wagon's place is tested. The other three follow in a straight
                // line along this sample's heading, 2300 apart and 2200 long, so the course should
                // be straight for that distance from 0.3 of the lap.
                if (pl.clear(p.x, p.z, 400, 100)) {
                    const V3 fw = headingDir(cs.heading);
                    for (int k = 0; k < 4; ++k)
                        Pen(m.prim("scenery", mt.get("train")), TILE).orientedBox(p + fw * (float(k) * 2300) + V3{0, 437, 0}, {285, 380, 1100}, cs.heading);
                }
            }
            break;
        }
        case Theme::Desert:
            scatter(m, mt, c, 90, 1200, 12000, [&](V3 p, uint32_t sd) { cactus(m, mt, p, 700 + hash01(sd, 1) * 900, sd); }, 8);
            // A rock may be 5000 in radius and its foot reaches 1.2 times that, so 6000 is the
            // radius to keep clear.
            scatter(m, mt, c, 40, 3000, 26000, [&](V3 p, uint32_t sd) {
                rockBlock(m, mt, p, 1500 + hash01(sd, 2) * 3500, 1500 + hash01(sd, 3) * 4500, sd);
            }, 9, 6000);
            break;
    }
}

}  // namespace

// One ribbon from the outer edge of the left run-off to that of the right, with a single grey
// material and no gaps for kerbs or apron. Its edges use the same walls and run-off width as the
// verges in courseTrackModel, so the two models cover the same ground.
Model courseRoadModel(const CourseLayout& c) {
    Model m;
    Material mat;
    mat.name = "road";
    mat.r = mat.g = mat.b = 0.5f;
    const int id = m.material(mat);
    ribbon(m, c, "road", [&](const CentreSample& s) { return leftWallAt(c, s) - RUNOFF_BEYOND_WALL; },
           [&](const CentreSample& s) { return rightWallAt(c, s) + RUNOFF_BEYOND_WALL; }, [&](size_t) { return id; }, 1000, 1000,
           false);
    return m;
}

Model courseWallModel(const CourseLayout& c) {
    Model m;
    Material mat;
    mat.name = "wall";
    const int id = m.material(mat);
    const auto& S = c.samples;
    // Even numbers are the left side and odd ones the right; 0 and 1 are the barriers, 2 and 3 the
    // fences, which stand SAFETY_FENCE further out.
    for (int side = 0; side < 4; ++side) {
        static const char* names[4] = {"wall_left", "wall_right", "fence_left", "fence_right"};
        const float behind = side >= 2 ? SAFETY_FENCE : 0;
        Prim& pr = m.prim(names[side], id);
        for (size_t i = 0; i + 1 < S.size(); ++i) {
            const Frame f0 = frameOf(S[i]), f1 = frameOf(S[i + 1]);
            const bool right = side % 2 == 1;
            const float l0 = right ? rightWallAt(c, S[i]) + behind : leftWallAt(c, S[i]) - behind;
            const float l1 = right ? rightWallAt(c, S[i + 1]) + behind : leftWallAt(c, S[i + 1]) - behind;
            // The faces reach from 300 below the road to 700 above it, well past the visible
            // barrier's -60 to 300, and face the road.
            Pen(pr).quad(at(f0, l0, -300), at(f1, l1, -300), at(f1, l1, 700), at(f0, l0, 700), f0.r * (right ? -1.0f : 1.0f));
        }
    }
    return m;
}

Model courseTrackModel(const CourseLayout& c, std::vector<NamedImage>& textures) {
    const CourseDesc& d = *c.desc;
    Model m;
    // The braces fill the fields of Materials in the order they are declared, so reordering them
    // there means changing this line.
    Materials mt{&m, &textures, d.theme, paletteOf(d.theme), {}};
    const auto& S = c.samples;
    auto midFraction = [&](size_t i) { return (S[i].s + S[i + 1].s) * 0.5f / c.length; };
    // An interval counts as a bend if either end is curved, so a kerb begins one interval before
    // the first curved sample and ends one after the last.
    auto corner = [&](size_t i) { return S[i].curvature != 0 || S[i + 1].curvature != 0; };
    const int verge = mt.get(d.vergeMaterial);
    const int kerb = d.kerbs ? mt.get("d1") : verge;
    // Paved road, its surface by stretch.
    ribbon(m, c, "road", [&](const CentreSample&) { return -d.halfWidth; }, [&](const CentreSample&) { return d.halfWidth; },
           [&](size_t i) { return mt.get(surfaceAt(d, midFraction(i))); }, 1, 3000, true);
    // Pit apron.
    ribbon(m, c, "road", [&](const CentreSample&) { return d.halfWidth; }, [&](const CentreSample& s) { return s.right; },
           [&](size_t i) { return S[i].right - d.halfWidth > 1 || S[i + 1].right - d.halfWidth > 1 ? mt.get(d.road) : -1; }, 1, 3000,
           true);
    // Kerbs, verges and the run-off behind the barriers.
    ribbon(m, c, "verge", [&](const CentreSample& s) { return -s.left - KERB; }, [&](const CentreSample& s) { return -s.left; },
           [&](size_t i) { return corner(i) ? kerb : verge; }, 1, 1000, true);
    // s.right includes the pit apron, so the kerb strip moves outwards with it. The left side uses
    // the plain left edge in the same way.
    ribbon(m, c, "verge", [&](const CentreSample& s) { return s.right; }, [&](const CentreSample& s) { return s.right + KERB; },
           [&](size_t i) { return corner(i) ? kerb : verge; }, 1, 1000, true);
    // ribbon expects the left edge first, so here the far edge of the run-off comes before the
    // kerb's outer edge, and on the right the order is the other way round.
    ribbon(m, c, "verge", [&](const CentreSample& s) { return leftWallAt(c, s) - RUNOFF_BEYOND_WALL; },
           [&](const CentreSample& s) { return -s.left - KERB; }, [&](size_t) { return verge; }, 1000, 1000, false);
    ribbon(m, c, "verge", [&](const CentreSample& s) { return s.right + KERB; },
           [&](const CentreSample& s) { return rightWallAt(c, s) + RUNOFF_BEYOND_WALL; }, [&](size_t) { return verge; }, 1000, 1000,
           false);
    barriersAndTunnels(m, mt, c);
    startLine(m, mt, c);
    pitBuilding(m, mt, c);
    if (d.theme != Theme::NightHighway) tyreWalls(m, mt, c);
    if (d.theme == Theme::Circuit || d.theme == Theme::Oval) marshalPosts(m, mt, c);
    if (d.theme == Theme::Circuit || d.theme == Theme::Oval || d.theme == Theme::NightHighway) banners(m, mt, c);
    // terrain fills these three, and themeScenery reads the centre to find the outside of the
    // oval, so the two calls must keep this order.
    float cx = 0, cz = 0, radius = 0;
    terrain(m, mt, c, cx, cz, radius);
    themeScenery(m, mt, c, cx, cz, radius);
    // The game looks up every surface material by name; those the course does not use exist
    // too, with no faces, so every lookup finds a material.
    for (const char* n : {"w1", "w2", "w3", "r1", "r2", "r3", "s1", "s2", "s3", "sn1", "sn2", "sn3", "d1", "n"})
        if (!mt.index.count(n)) {
            // Added straight to the model and not through get, which would draw a picture for a
            // surface that has no faces. Noting it in index keeps the name from being added twice.
            Material plain;
            plain.name = n;
            mt.index[n] = m.material(plain);
        }
    return m;
}

Model courseSkyModel(const CourseLayout& c, std::vector<NamedImage>& textures) {
    const CourseDesc& d = *c.desc;
    Model m;
    // The third colour is the course's own fog colour, so the lower part of the sky picture can
    // match the distance haze.
    Rgb zen{60, 120, 220}, hor{190, 215, 240}, gnd{d.fog[0] * 1.0f, d.fog[1] * 1.0f, d.fog[2] * 1.0f};
    float clouds = 0.8f;
    bool stars = false;
    switch (d.theme) {
        case Theme::Circuit: break;
        case Theme::Oval: zen = {70, 90, 170}, hor = {250, 190, 140}, clouds = 0.6f; break;
        case Theme::Lakeside: zen = {90, 140, 200}, hor = {215, 225, 220}, clouds = 1.0f; break;
        case Theme::Island: zen = {30, 120, 230}, hor = {170, 225, 250}, clouds = 0.5f; break;
        case Theme::NightHighway: zen = {4, 6, 20}, hor = {40, 44, 80}, clouds = 0, stars = true; break;
        case Theme::TrainRoad: zen = {80, 130, 210}, hor = {230, 220, 200}, clouds = 0.9f; break;
        case Theme::Desert: zen = {70, 130, 210}, hor = {245, 215, 170}, clouds = 0.15f; break;
    }
    Material mat;
    mat.name = "sky";
    // This name has to equal the one pushed into textures below, since the name is what links the
    // material to its picture.
    mat.texture = "sky.png";
    mat.emissive = 1;
    const int id = m.material(mat);
    textures.push_back({"sky.png", skyTexture(zen, hor, gnd, clouds, stars, d.seed)});
    // A sphere around the camera (the game raises it above the car and stretches it 1.5 times
    // upwards); its inside shows the texture: rows from the zenith to the nadir.
    Prim& pr = m.prim("sky", id);
    const float R = 40000;
    // 25 by 13 points. The extra column repeats the first one at u = 1; without it the last strip
    // would run from 23/24 back to 0 and squeeze the whole picture in backwards.
    const int seg = 24, rings = 12;
    for (int j = 0; j <= rings; ++j)
        for (int i = 0; i <= seg; ++i) {
            const float th = 3.14159265f * float(j) / rings, ph = 6.2831853f * float(i) / seg;
            const V3 p{std::sin(th) * std::cos(ph) * R, std::cos(th) * R, std::sin(th) * std::sin(ph) * R};
            // Normals point to the centre, where the viewer is. v stops at 0.998 so that smoothing
            // at the nadir does not mix in the zenith row when the picture repeats.
            pr.vert(p, normalized(p) * -1.0f, {float(i) / seg, std::min(float(j) / rings, 0.998f)});
        }
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < seg; ++i) {
            const uint32_t a = uint32_t(j * (seg + 1) + i), b = a + 1, e = a + uint32_t(seg + 1), f = e + 1;
            pr.idx.insert(pr.idx.end(), {a, e, b, b, e, f});
        }
    return m;
}
