// Courses from compact descriptions. A course is a closed centre line made of straights and
// arcs (a turtle path starting on the start line at the origin, heading +z), with a height
// profile, paved widths, the surface of each stretch and a theme for its scenery and light.
// Everything the game reads about a course (road and wall meshes, the visible course, the seven
// course files, the map and the pictures) is derived from one `CourseLayout`, so they agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/race_state.h"
#include "databuild.h"
#include "mesh.h"

// World units: a car is about 300 wide and 500 long and covers speed x 2.2 units per frame, so
// 132 units make a metre of the game's speedometer.
constexpr float UNITS_PER_METRE = 132.0f;
// WORLD_SCALE (lset/sset/pset/rset values are multiplied by it), GRID_LATERAL and GRID_SPACING
// come from the game's course tables.
constexpr int GRID_SLOTS = 12;
constexpr float COURSE_LOAD_SCALE = 200.0f;  // scale the game passes when it loads course models
constexpr float SKY_LOAD_SCALE = 30.0f;
constexpr int MAX_LINE_POINTS = 101;     // capacity of every point table of the course files
constexpr float CHECKPOINT_REACH = 5500.0f;  // a car takes a checkpoint this close
constexpr float AI_REACH = 3400.0f;          // a computer car takes a line point this close
constexpr float AI_FAR = 5000.0f;            // beyond this the computer drivers go flat out
constexpr int AI_PIT_DECISION_POINT = 6;     // line point where a computer car decides to pit
constexpr int AI_PIT_LEAVE_POINT = 5;        // pit-line point where it goes back to the main line

enum class Theme { Circuit, Lakeside, Island, Oval, NightHighway, TrainRoad, Desert };

// One piece of the centre line: a straight of `length`, or an arc turning by `angle` degrees
// (positive to the right, the heading's sense) on `radius`.
struct Seg {
    float length = 0;  // straights
    float angle = 0;   // arcs
    float radius = 0;
    bool free = false; // straights whose length closes the loop (exactly two per course)
};
inline Seg straight(float len, bool free = false) { return Seg{len, 0, 0, free}; }
inline Seg right(float angle, float radius) { return Seg{0, angle, radius, false}; }
inline Seg left(float angle, float radius) { return Seg{0, -angle, radius, false}; }

// A stretch of the course (from..to as fractions of the lap, from the start line) with a
// surface other than the course's main one.
struct Stretch {
    float from = 0, to = 0;
    const char* material = "r1";
};
// Height keys: fraction of the lap, height in world units. Heights are eased between keys.
struct HeightKey {
    float at = 0, y = 0;
};
// A stretch with a roof over the road (tunnel): the roof's faces carry the sheltered road
// material, so a car under it counts as dry.
struct Tunnel {
    float from = 0, to = 0;
};

// A corner of the course's outline: the road runs straight from corner to corner and turns
// through each on an arc of `radius` tangent to both straights. The outline starts on the start
// line at the origin heading +z: its first corner lies straight ahead on the z axis and its last
// one straight behind, so the start straight runs along +z.
struct Corner {
    float x = 0, z = 0, radius = 0;
};

struct CourseDesc {
    int number = 0;
    const char8_t* name = u8"";     // shown on the course pictures
    const char8_t* english = u8"";
    const char8_t* blurb = u8"";    // one line of character for the title picture
    Theme theme = Theme::Circuit;
    std::vector<Corner> corners;     // the outline (turned into `segs` by the layout)
    std::vector<Seg> segs;           // or straights and arcs given directly
    float halfWidth = 1500;          // paved half width
    float verge = 700;               // unpaved strip between the paved edge and the wall
    const char* road = "r1";         // main surface
    const char* vergeMaterial = "n"; // verge surface
    bool kerbs = true;               // kerbs (d1) on the edges through corners
    std::vector<Stretch> stretches;
    std::vector<HeightKey> heights;
    std::vector<Tunnel> tunnels;
    bool pits = true;                // false: no pit area, pit line = main line
    int laps = 3;                    // laps of a typical race here (for the title picture)
    uint8_t light[3] = {255, 255, 255};
    uint8_t fog[3] = {200, 210, 230};
    float hdr[3] = {0.6f, 0.9f, 1.2f};
    int hdrOn = 0;
    uint32_t seed = 1;               // scenery placement
};

// A sample of the centre line at distance s from the start line.
struct CentreSample {
    float s = 0;
    float x = 0, y = 0, z = 0;
    float heading = 0;    // degrees, 0 = +z, 90 = +x
    float curvature = 0;  // 1/radius, positive turning right
    float left = 0, right = 0;  // paved extent to each side of the centre (right includes the pit apron)
    float vergeLeft = 0, vergeRight = 0;  // unpaved run-off between the paved edge and the wall
};

struct LinePoint {
    float x = 0, y = 0, z = 0;
    int cue = 4;
};

struct Quad2 {
    float x[4], y[4], z[4];  // corners: low-x/low-z, high-x/low-z, high-x/high-z, low-x/high-z
};

struct CourseLayout {
    const CourseDesc* desc = nullptr;
    float length = 0;
    std::vector<Seg> segs;                 // with the closing lengths filled in
    std::vector<CentreSample> samples;     // along the lap, the last one equal to the first
    std::vector<LinePoint> checkpoints;    // lset
    std::vector<LinePoint> aiLine;         // aiset
    std::vector<LinePoint> pitLine;        // pit_aiset
    std::vector<LinePoint> cameras;        // rset
    Quad2 startArea{}, pitArea{};
    V3 gridOrigin{};
    float pitApron = 0;                    // extra paved width on the right along the start straight
    // Extra run-off on the outside of tight bends, per ESCAPE_STEP units of the lap.
    std::vector<float> escapeLeft, escapeRight;
    float pitFrom = 0, pitTo = 0;          // the apron's stretch: s in [length - pitFrom, length) or [0, pitTo)
    // Map placement (mset) and the picture's size.
    float mapScale = 0.001f;
    float mapImageOrigin[2] = {0, 60};
    float mapScreenOrigin[2] = {20, 450};
    int mapWidth = 0, mapHeight = 0;
};

// All fourteen course descriptions, index = course number - 1.
const std::vector<CourseDesc>& courseDescs();

// Derives the layout; on a description that cannot make a valid course (loop does not close,
// road meets itself, too many points) prints the reason and returns false.
bool layoutCourse(const CourseDesc& desc, CourseLayout& out);

// Centre-line pose at distance s (wrapped into the lap).
CentreSample sampleAt(const CourseLayout& c, float s);
// Point at lateral offset (positive right) from the centre at s, on the road surface.
V3 roadPoint(const CourseLayout& c, float s, float lateral);
// The surface material of the paved road at s.
const char* surfaceAt(const CourseDesc& d, float fraction);
// Wall offsets (negative left, positive right) at s.
float leftWallAt(const CourseLayout& c, const CentreSample& cs);
float rightWallAt(const CourseLayout& c, const CentreSample& cs);
// Drivable surface behind each barrier, so that wheels stay on the ground wherever the body is
// held off the barrier; at SAFETY_FENCE behind it a second, unseen wall keeps a car that has
// somehow got behind the barrier on the course instead of letting it drive off the world.
constexpr float RUNOFF_BEYOND_WALL = 900.0f;
constexpr float SAFETY_FENCE = 800.0f;

// Scenery clearance: the road corridor reaches CORRIDOR_MARGIN beyond each barrier and up to
// CHASE_CLEARANCE above the road (the chase camera rides 450 above a car, itself about 100 above
// the road, and its view reaches a little higher over crests); no scenery may stand closer than
// CAMERA_CLEARANCE to a replay camera's two viewpoints (500 and 1000 above its point).
constexpr float CORRIDOR_MARGIN = 300.0f;
constexpr float CHASE_CLEARANCE = 1000.0f;
constexpr float REPLAY_CAMERA_LOW = 500.0f, REPLAY_CAMERA_HIGH = 1000.0f;
constexpr float CAMERA_CLEARANCE = 600.0f;
// Empty when no face of the track model's scenery parts (every part but the road, verges,
// barriers, tunnels, marks, terrain and water) enters the road corridor or a replay camera's
// clearance; otherwise which part, where and why.
std::string sceneryClearance(const CourseLayout& c, const Model& track);
// False for the parts that are the course itself (road, verges, barriers, tunnels, marks,
// terrain, water), true for the scenery standing beside it.
bool isSceneryPart(const std::string& part);

// The seven course files as text.
std::string lsetText(const CourseLayout& c);
std::string ssetText(const CourseLayout& c);
std::string aisetText(const std::vector<LinePoint>& line);
std::string rsetText(const CourseLayout& c);
std::string msetText(const CourseLayout& c);
std::string psetText(const CourseLayout& c);

// Models.
Model courseRoadModel(const CourseLayout& c);   // road.mqo: the drivable surface
Model courseWallModel(const CourseLayout& c);   // wall.mqo: barriers
// track.sig: the visible course with its surface materials and scenery; the pictures its
// materials name are added to `textures` (file name beside the model, picture).
struct NamedImage {
    std::string name;
    Image image;
};
Model courseTrackModel(const CourseLayout& c, std::vector<NamedImage>& textures);
Model courseSkyModel(const CourseLayout& c, std::vector<NamedImage>& textures);  // sky.sig
// The race lists' pictures of the course: image/c<n>.png (the course drawn from above) and
// image/c<n>l.png (its title).
std::vector<std::pair<std::string, Image>> coursePictures(const CourseLayout& c);
