// The fourteen courses as compact descriptions: an outline of corners (in thousands of units,
// the road turning on an arc of the given radius at each), heights along the lap, the surface
// of each stretch, and the look of the place. Odd numbers are the short versions of a venue.
#include <algorithm>

#include "course.h"

namespace {

// Each builder calls base first for identity, laps and seed, overrides the road settings that
// differ from the defaults, adds an outline and any heights and stretches, and ends with look for
// the colours. Where a builder takes a bool, settings outside its if hold for both variants.
// Nothing is checked here: layoutCourse later rejects a description that breaks its rules.
// courseDescs builds the list once and hands out a reference, and layouts keep pointers into it.
constexpr float K = 1000;

// `scale` sizes a venue's outline to keep lap times of roughly 40 to 90 seconds: the faster
// classes' venues are stretched, but no course is so long that the new-game car's time-attack lap
// (from a standing start) takes more than 90 s. The bend radii follow the scale up to 1.3 and no
// further, so that a stretched course still asks the fast cars to brake.
std::vector<Corner> outline(std::initializer_list<Corner> cs, float scale = 1) {
    // Positions take the full scale while radii stop at 1.3. At scale 1.57 the corner {26, 46, 9}
    // lands at x 40820, z 72220 with radius 11700 instead of 14130. A scale below 1 shrinks both
    // alike.
    const float bend = std::min(scale, 1.3f);
    std::vector<Corner> out;
    // The order is the driving order. segsFromCorners wants the first corner at x 0 with positive
    // z and the last at x 0 with negative z, which puts the start line at the origin on a straight
    // along z.
    for (Corner c : cs) out.push_back({c.x * K * scale, c.z * K * scale, c.radius * K * bend});
    return out;
}
// Unlike outlines, keys are not multiplied: `at` is a fraction of the lap and y is in plain units.
// heightAt eases between neighbouring keys and wraps from the last to the first, and layoutCourse
// rejects a sample below 0.
std::vector<HeightKey> heights(std::initializer_list<HeightKey> ks) { return ks; }

// Give three values per list, because msetText writes entries 0 to 2 of light and fog. The three
// hdr numbers reach the course file even when hdrOn is 0.
void look(CourseDesc& d, std::initializer_list<int> light, std::initializer_list<int> fog, int hdrOn, float grey = 0.6f,
          float threshold = 0.9f, float offset = 1.2f) {
    int i = 0;
    // The cast keeps the low eight bits, so values must lie within 0 to 255.
    for (int v : light) d.light[i++] = uint8_t(v);
    i = 0;
    for (int v : fog) d.fog[i++] = uint8_t(v);
    d.hdrOn = hdrOn;
    d.hdr[0] = grey, d.hdr[1] = threshold, d.hdr[2] = offset;
}

// Fields not assigned here keep their CourseDesc defaults, so a builder sets road, verge, kerbs,
// halfWidth or pits just where its course departs from them.
CourseDesc base(int n, Theme t, const char8_t* name, const char8_t* english, const char8_t* blurb, int laps) {
    CourseDesc d;
    d.number = n;
    d.theme = t;
    d.name = name;
    d.english = english;
    d.blurb = blurb;
    d.laps = laps;
    // Derived from the number alone, so it repeats from build to build and differs between
    // courses: 10 for course 1, 101 for course 14. Renumbering a course changes its seed.
    d.seed = uint32_t(n) * 7u + 3u;
    return d;
}

// ---- Circuit: a day at the races, tarmac with kerbs ------------------------------------------

CourseDesc circuit(bool full) {
    CourseDesc d = full ? base(2, Theme::Circuit, u8"セントラルサーキット フル", u8"CENTRAL CIRCUIT FULL",
                               u8"裏のセクションを加えたフルコース。雨上がりのウェット区間に注意", 3)
                        : base(1, Theme::Circuit, u8"セントラルサーキット ショート", u8"CENTRAL CIRCUIT SHORT",
                               u8"ゆったりしたコーナーが続く、はじめてのサーキット", 2);
    if (full) {
        d.corners = outline({{0, 32, 10}, {28, 38, 9}, {46, 26, 8}, {40, 4, 12}, {60, -6, 10}, {78, -30, 9}, {60, -48, 8},
                             {36, -40, 10}, {30, -56, 9}, {10, -62, 9}, {0, -36, 10}}, 1.33f);
        // The zeros at 0.94 and 0 keep the road level across the line, where the start area and
        // pit area take their single height.
        d.heights = heights({{0, 0}, {0.1f, 0}, {0.25f, 500}, {0.4f, 1200}, {0.55f, 600}, {0.7f, 1300}, {0.85f, 300}, {0.94f, 0}});
        // surfaceAt includes `from`, excludes `to`, and lets a later stretch win an overlap;
        // elsewhere d.road applies. Fractions refer to the finished lap length, so moving a corner
        // also shifts where these begin.
        d.stretches = {{0.40f, 0.48f, "w1"}, {0.70f, 0.80f, "r3"}};
    } else {
        // A course with pits needs 9500 units of straight after the line and 16500 before it. The
        // last corner turns 90 degrees at radius 10000, which uses 10000 of the 30000 to the line
        // and leaves 20000.
        d.corners = outline({{0, 32, 10}, {28, 38, 9}, {46, 26, 8}, {40, 4, 12}, {52, -14, 7}, {30, -30, 9}, {0, -30, 10}});
        d.heights = heights({{0, 0}, {0.1f, 0}, {0.3f, 400}, {0.45f, 900}, {0.6f, 400}, {0.8f, 0}});
        d.stretches = {{0.55f, 0.70f, "r3"}};
    }
    look(d, {255, 250, 240}, {196, 214, 236}, 0);
    return d;
}

// ---- Lakeside forest: dirt roads through the trees, a snowy pass on the long one -----------------

CourseDesc lakeside(bool full) {
    CourseDesc d = full ? base(4, Theme::Lakeside, u8"レイクサイドフォレスト ロング", u8"LAKESIDE FOREST LONG",
                               u8"雪の残る峠と沢の浅瀬を越える、森のロングコース", 2)
                        : base(3, Theme::Lakeside, u8"レイクサイドフォレスト ショート", u8"LAKESIDE FOREST SHORT",
                               u8"湖のほとりの森を抜けるダートコース", 2);
    d.road = "s1";
    d.kerbs = false;
    if (full) {
        // Negative x takes the lap round to the left: the first corner turns about 72 degrees
        // left. layoutCourse accepts either direction as long as the turns add up to 360 degrees.
        d.corners = outline({{0, 28, 9}, {-24, 36, 8}, {-40, 22, 9}, {-30, 4, 10}, {-52, -6, 8}, {-74, 4, 9}, {-86, -14, 8},
                             {-70, -36, 10}, {-46, -30, 9}, {-36, -48, 9}, {-14, -52, 9}, {0, -40, 9}}, 1.1f);
        d.heights = heights({{0, 0}, {0.08f, 0}, {0.2f, 600}, {0.3f, 1700}, {0.44f, 2600}, {0.56f, 1500}, {0.7f, 400},
                             {0.85f, 900}, {0.95f, 0}});
        // The sn1 stretch spans the highest key, 2600 at 0.44. Nothing links the two lists, so
        // moving the summit means moving this stretch by hand.
        d.stretches = {{0.18f, 0.28f, "s2"}, {0.38f, 0.52f, "sn1"}, {0.66f, 0.71f, "w2"}, {0.80f, 0.88f, "s2"}};
    } else {
        // The last two corners are 14000 apart. Their arcs use about 1200 and 9000 of that,
        // leaving some 3800 of straight; below 500 segsFromCorners rejects the outline.
        d.corners = outline({{0, 28, 9}, {-24, 36, 8}, {-40, 22, 9}, {-30, 4, 10}, {-46, -12, 8}, {-36, -34, 9}, {-14, -40, 9},
                             {0, -40, 9}});
        d.heights = heights({{0, 0}, {0.08f, 0}, {0.2f, 600}, {0.35f, 1400}, {0.5f, 800}, {0.65f, 300}, {0.8f, 800}, {0.93f, 0}});
        d.stretches = {{0.30f, 0.45f, "s2"}};
    }
    look(d, {240, 236, 214}, {176, 196, 186}, 0);
    return d;
}

// ---- Summer island: beach sand and a village street by the sea ---------------------------------

CourseDesc island(bool full) {
    CourseDesc d = full ? base(6, Theme::Island, u8"サマーアイランド ロング", u8"SUMMER ISLAND LONG",
                               u8"村の舗装路と波打ち際を走る、島をめぐるロングコース", 2)
                        : base(5, Theme::Island, u8"サマーアイランド ショート", u8"SUMMER ISLAND SHORT",
                               u8"やしの木の並ぶ砂浜を駆けぬける島のコース", 3);
    d.road = "s1";
    d.kerbs = false;
    if (full) {
        // Radii under 10 get extra run-off on the outside of the bend: an 8 earns 1400 * 2000 /
        // 3000, about 933 units before smoothing, and a 10 earns none.
        d.corners = outline({{0, 26, 9}, {16, 40, 8}, {36, 34, 9}, {30, 14, 8}, {50, 8, 8}, {70, 24, 9}, {86, 6, 9}, {74, -18, 10},
                             {52, -14, 8}, {42, -34, 9}, {20, -44, 10}, {0, -34, 9}});
        d.heights = heights({{0, 0}, {0.1f, 0}, {0.3f, 400}, {0.45f, 900}, {0.6f, 300}, {0.8f, 200}, {0.92f, 0}});
        d.stretches = {{0.18f, 0.32f, "s2"}, {0.45f, 0.56f, "r1"}, {0.74f, 0.80f, "w3"}};
    } else {
        d.corners = outline({{0, 26, 9}, {16, 40, 8}, {36, 34, 9}, {30, 14, 8}, {48, 0, 9}, {42, -24, 9}, {20, -32, 10}, {0, -34, 9}});
        d.heights = heights({{0, 0}, {0.1f, 0}, {0.3f, 300}, {0.5f, 700}, {0.7f, 200}, {0.9f, 0}});
        d.stretches = {{0.25f, 0.40f, "s2"}, {0.60f, 0.66f, "w3"}};
    }
    look(d, {255, 252, 236}, {190, 226, 246}, 1, 0.55f, 0.85f, 1.1f);
    return d;
}

// ---- Oval stadium: the fifteen-lap oval and the road course in its infield -------------------

CourseDesc oval() {
    CourseDesc d = base(7, Theme::Oval, u8"スピードオーバル", u8"SPEED OVAL", u8"アクセル全開で駆けぬける夕暮れのオーバル", 15);
    // Four right-angle bends of radius 26250, each using that much of both adjoining sides. The
    // 60900 ends keep 8400 of straight, so a larger radius soon fails the 500 minimum. With no
    // height keys the lap is flat at 0.
    d.corners = outline({{0, 80, 25}, {58, 80, 25}, {58, -80, 25}, {0, -80, 25}}, 1.05f);
    // The pit apron starts at this edge, so the pit area moves with it: here it spans 2500 to 4900
    // right of the centre line.
    d.halfWidth = 1800;
    look(d, {255, 214, 176}, {230, 186, 160}, 1, 0.6f, 0.85f, 1.2f);
    return d;
}

CourseDesc infield() {
    CourseDesc d = base(8, Theme::Oval, u8"オーバル インフィールド", u8"OVAL INFIELD", u8"スタジアムの内側を縫うテクニカルコース", 3);
    d.corners = outline({{0, 40, 14}, {26, 46, 9}, {30, 22, 9}, {14, 10, 8}, {22, -6, 9}, {40, -4, 9}, {44, -30, 10}, {26, -48, 9},
                         {0, -44, 10}}, 1.57f);
    // Equal neighbouring keys give a level road, here from 0.7 over the line to 0.3.
    d.heights = heights({{0, 0}, {0.3f, 0}, {0.5f, 200}, {0.7f, 0}});
    d.stretches = {{0.30f, 0.36f, "w1"}, {0.60f, 0.75f, "r3"}};
    look(d, {255, 224, 190}, {220, 190, 170}, 1, 0.6f, 0.85f, 1.2f);
    return d;
}

// ---- Night highway: sweeping bends, tunnels and street lights; it never rains here ------------

CourseDesc highway(bool full) {
    CourseDesc d = full ? base(10, Theme::NightHighway, u8"ナイトハイウェイ ロング", u8"NIGHT HIGHWAY LONG",
                               u8"凍った山越えの区間を含む、夜の高速ロングコース", 2)
                        : base(9, Theme::NightHighway, u8"ナイトハイウェイ ショート", u8"NIGHT HIGHWAY SHORT",
                               u8"街の灯りの中を駆ける高速コース", 3);
    // Barriers stand this far beyond the road edge. No bend here has a radius under 10000, so no
    // escape run-off is added.
    d.verge = 500;
    if (full) {
        // Bringing a corner closer to another part of the lap can fail the build before the roads
        // touch, because layoutCourse also keeps their barriers and run-off apart.
        d.corners = outline({{0, 40, 18}, {40, 52, 20}, {70, 70, 18}, {104, 56, 18}, {100, 20, 16}, {62, 10, 16}, {56, -10, 20},
                             {74, -40, 16}, {50, -64, 18}, {14, -60, 20}, {0, -40, 18}}, 0.99f);
        d.heights = heights({{0, 0}, {0.12f, 0}, {0.25f, 800}, {0.38f, 1800}, {0.48f, 2600}, {0.58f, 1600}, {0.72f, 600},
                             {0.84f, 900}, {0.94f, 0}});
        d.stretches = {{0.14f, 0.22f, "r3"}, {0.40f, 0.56f, "sn1"}, {0.78f, 0.86f, "r3"}};
        // Lap fractions like the stretches, and clear of them, so no surface changes under a roof.
        d.tunnels = {{0.27f, 0.33f}, {0.62f, 0.68f}};
    } else {
        d.corners = outline({{0, 40, 18}, {40, 52, 20}, {62, 30, 16}, {56, -10, 20}, {70, -36, 16}, {40, -50, 20}, {0, -40, 18}}, 1.35f);
        d.heights = heights({{0, 0}, {0.15f, 0}, {0.3f, 900}, {0.45f, 300}, {0.6f, 1100}, {0.8f, 400}, {0.92f, 0}});
        d.stretches = {{0.35f, 0.50f, "r3"}, {0.62f, 0.67f, "w1"}};
        d.tunnels = {{0.20f, 0.28f}};
    }
    look(d, {120, 130, 170}, {22, 26, 48}, 0);
    return d;
}

// ---- Train road: gravel beside the railway, no pit lane -------------------------------------

CourseDesc trainRoad(bool full) {
    CourseDesc d = full ? base(12, Theme::TrainRoad, u8"トレインロード ロング", u8"TRAIN ROAD LONG",
                               u8"線路ぞいの砂利道と村の舗装路をつなぐロングコース", 2)
                        : base(11, Theme::TrainRoad, u8"トレインロード ショート", u8"TRAIN ROAD SHORT",
                               u8"線路と並んで走る砂利道のコース。ピットはありません", 2);
    d.road = "s1";
    d.kerbs = false;
    // Without pits layoutCourse adds no apron, asks just for room for the grid, and leaves the pit
    // line equal to the drivers' line.
    d.pits = false;
    if (full) {
        d.corners = outline({{0, 46, 12}, {-10, 60, 10}, {-36, 56, 12}, {-60, 70, 10}, {-84, 56, 11}, {-80, 22, 10}, {-56, 10, 9},
                             {-52, -14, 10}, {-40, -40, 10}, {-16, -44, 10}, {0, -20, 10}}, 1.24f);
        // The climb begins at the line itself. Easing is flat at each key, so there is no kink,
        // and halfway to the second key, at 0.075, the height is 100.
        d.heights = heights({{0, 0}, {0.15f, 200}, {0.3f, 800}, {0.45f, 500}, {0.6f, 1100}, {0.78f, 400}, {0.9f, 0}});
        d.stretches = {{0.30f, 0.45f, "r1"}, {0.70f, 0.80f, "s3"}};
    } else {
        d.corners = outline({{0, 46, 12}, {-10, 60, 10}, {-36, 56, 12}, {-40, 20, 12}, {-52, -6, 10}, {-40, -30, 10}, {-16, -34, 10},
                             {0, -20, 10}});
        d.heights = heights({{0, 0}, {0.2f, 300}, {0.4f, 800}, {0.6f, 400}, {0.8f, 600}, {0.92f, 0}});
        d.stretches = {{0.50f, 0.65f, "s3"}};
    }
    look(d, {250, 236, 206}, {214, 206, 190}, 0);
    return d;
}

// ---- Desert: wide sand tracks over the dunes ---------------------------------------------------

CourseDesc desert(bool full) {
    CourseDesc d = full ? base(14, Theme::Desert, u8"デザートラン ロング", u8"DESERT RUN LONG",
                               u8"砂丘と岩山をめぐる、砂漠のロングコース", 2)
                        : base(13, Theme::Desert, u8"デザートラン ショート", u8"DESERT RUN SHORT",
                               u8"どこまでも続く砂の上を走る高速ダート", 3);
    d.road = "s1";
    d.vergeMaterial = "d1";
    d.kerbs = false;
    // Widening the road pushes barriers, pit lane and replay cameras outward, and leaves less room
    // between neighbouring parts of the lap.
    d.halfWidth = 1700;
    if (full) {
        d.corners = outline({{0, 40, 16}, {34, 48, 16}, {60, 68, 14}, {92, 52, 16}, {88, 16, 14}, {60, 8, 12}, {52, -16, 14}, {74, -40, 14},
                             {52, -66, 16}, {16, -62, 16}, {0, -40, 16}}, 1.0f);
        d.heights = heights({{0, 0}, {0.1f, 0}, {0.22f, 700}, {0.35f, 1500}, {0.5f, 500}, {0.62f, 1200}, {0.78f, 300}, {0.92f, 0}});
        d.stretches = {{0.20f, 0.32f, "s2"}, {0.45f, 0.60f, "s3"}, {0.70f, 0.80f, "s2"}};
    } else {
        // At scale 1.4 the cap holds the 16 bends to 20800 instead of 22400, so the straights gain
        // more than the scale alone would give.
        d.corners = outline({{0, 40, 16}, {34, 48, 16}, {52, 24, 14}, {40, 0, 14}, {58, -24, 14}, {30, -46, 16}, {0, -40, 16}}, 1.4f);
        d.heights = heights({{0, 0}, {0.1f, 0}, {0.2f, 500}, {0.35f, 1200}, {0.5f, 400}, {0.65f, 1000}, {0.8f, 300}, {0.92f, 0}});
        d.stretches = {{0.30f, 0.45f, "s2"}, {0.60f, 0.75f, "s3"}};
    }
    look(d, {255, 236, 196}, {232, 204, 158}, 1, 0.6f, 0.85f, 1.1f);
    return d;
}

}  // namespace

// Entries are in number order, so course n sits at index n - 1. The static list outlives its
// callers, which matters because layoutCourse stores the address of the description it is given.
const std::vector<CourseDesc>& courseDescs() {
    static const std::vector<CourseDesc> all = {circuit(false), circuit(true),   lakeside(false), lakeside(true), island(false),
                                                island(true),   oval(),          infield(),       highway(false), highway(true),
                                                trainRoad(false), trainRoad(true), desert(false),  desert(true)};
    return all;
}
