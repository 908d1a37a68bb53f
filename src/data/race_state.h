// Process-wide state refilled by every race set-up: the course tables of the course being raced,
// the race globals the race loop runs on, the engine objects of the race, and the extra-race
// definition last read. The race parameters chosen by the menus (raceMode, courseNumber,
// carCount, playerCar, lapCount, racePrize, gpOrder) live in GameState; the cars in raceCars.
#pragma once

#include "data/game_state.h"
#include "data/race_car.h"

// ---- Course tables ---------------------------------------------------------------------------

constexpr float WORLD_SCALE = 20.0f;  // lset, sset, pset and rset values are multiplied by it
constexpr int COURSE_POINTS = 101;    // capacity of every point list

struct CoursePoint {
    float x, y, z;
};

// Colour record of the engine's layout: alpha, red, green, blue.
struct CourseColour {
    unsigned char a, r, g, b;
};

struct PointList {
    float x[COURSE_POINTS];
    float y[COURSE_POINTS];
    float z[COURSE_POINTS];
};

// A driving line: points with a whole-number cue for the stretch after each point (stored as a
// float, used truncated toward zero).
struct CueList {
    float x[COURSE_POINTS];
    float y[COURSE_POINTS];
    float z[COURSE_POINTS];
    float cue[COURSE_POINTS];
};

// Map placement, light and fog colours and HDR tuning of the course. The start values hold until
// the first course is loaded.
struct CourseDisplay {
    float mapScale = 0.001f;
    float mapImageOrigin[2] = {0.0f, 60.0f};
    float mapScreenOrigin[2] = {20.0f, 450.0f};
    CourseColour lightColour = {255, 255, 255, 255};
    CourseColour fogColour = {255, 255, 255, 255};
    float hdrParams[3] = {0.6f, 0.9f, 1.2f};  // middle grey, bright-pass threshold, offset
    int hdrSwitch = 0;                          // 1: HDR post-process on for this course
};

// Slots beyond a table's last index keep what an earlier course left and are never read.
struct CourseData {
    PointList courseLine;  // checkpoints, a closed chain
    int courseLineLast;    // point count - 1
    CueList aiLine;
    int aiLineLast;
    CueList pitAiLine;
    int pitAiLineLast;
    PointList replayCameras;
    int replayCameraLast;
    // Quadrilaterals on the ground plane, corners low-X/low-Z, high-X/low-Z, high-X/high-Z,
    // low-X/high-Z.
    CoursePoint startArea[4];
    CoursePoint gridOrigin;
    CoursePoint pitArea[4];
    CourseDisplay display;
};

extern CourseData courseData;

// ---- Race globals ----------------------------------------------------------------------------

constexpr int LEAVE_RACE = 1990;      // menuSubCursor value: leave the race after this frame
constexpr int GP_ENDING_RUN = 100;    // gpRound of the ending run after an overall Grand Prix win
constexpr float COUNTDOWN_START = 8.0f;
// The way the course's sunlight travels (down, and along +z); cars' shadows fall along it.
constexpr float SUN_DIRECTION[3] = {0.0f, -1.0f, 0.8f};
// Height of a car's body above the ground where its shadow is cast from.
constexpr float SHADOW_CASTER_HEIGHT = 110.0f;
constexpr float ENDING_RUN_COUNTDOWN = 3.1f;

// Starting grid: slots alternate left and right of the grid origin, one GRID_SPACING apart along Z
// (negative: the leader stands in front, nearest the start line).
constexpr float GRID_LATERAL = 970.0f;
constexpr float GRID_SPACING = -700.0f;

struct RaceState {
    unsigned seed = 0;                // what the set-up seeded the race's generator with
    unsigned long long randomState = 0;  // the race's generator: every draw of the simulation
    int raceFrame = 0;
    int raceStarted = 0;
    float countdown = COUNTDOWN_START;  // seconds to the start signal
    int simFrozen = 0;
    int pauseMenuOpen = 0;
    int viewCar = 0;     // car followed by camera, HUD and listener
    int viewPlace = 0;   // 0-based place used when switching viewCar
    int cameraMode = 0;  // -1 start camera, 0..4 race cameras
    int progressScores[MAX_RACE_CARS] = {};
    int rankToCar[MAX_RACE_CARS] = {};
    int prizeAward = 0;  // prize of the player's result, booked by the teardown
    int prizeDecided = 0;  // 1 once the player's finish (or retirement) has decided prizeAward
    int rainFrames = 0;  // 0 while dry, 1..600 once rain has begun
    int rainScroll = 0;
    int rainChance = 100;
    int rainEnabled = 1;
    int rainRolledMinute = -1;  // car 0's race minute whose 40th second last drew for the rain
    int hudVisible = 0;
    int setUpFailed = 0;  // 1 when the last set-up stopped part-way; the race is then abandoned
    int playerRetired = 0;  // 1 once the player retired: the race books no lap record
};

extern RaceState race;

// The race's generator (splitmix64): seeded by the set-up, drawn by the set-up (weather, each
// computer driver's first mistake timer) and by the simulation, nothing else, so that a seed and
// the player's keys give the same race whether or not it is drawn.
void seedRaceRandom(unsigned seed);
// The next number of race.randomState, 0 .. 2^31 - 1.
int raceRandom();
// The next number, 0 .. 2^31 - 1, of a splitmix64 generator's state: the race's generator, and a
// menu's draw that must stay apart from it, step one of their own.
int nextRandom(unsigned long long& state);

// The seed the next race set-up takes instead of the clock (tools and tests set it); the set-up
// consumes it.
struct RaceSeedRequest {
    int fixed = 0;
    unsigned seed = 0;
};
extern RaceSeedRequest nextRaceSeed;

// ---- Engine objects of a race ----------------------------------------------------------------

struct RenderTargetPair {
    int scene;
    int texture;
};

// HUD pictures, loaded in this order by the set-up.
struct HudSprites {
    int tako;
    int h1;
    int digits[10];      // m0.png .. m9.png
    int fuel1, fuel2;
    int tire1, tire2;
    int carInfo;
    int engineCnd1, engineCnd2;
    int count[5];        // count[n] is countN.png; loaded count4 first, count0 last
    int hudBase, hudBaseMin, hudLap;
    int takoSize[2];     // width, height
    int h1Size[2];
    int fuel1Size[2];
};

constexpr int SURFACE_MATERIALS = 14;
// Names of the surface materials of track.sig, in the order of RaceObjects::surfaceMaterials.
constexpr const char* SURFACE_MATERIAL_NAMES[SURFACE_MATERIALS] = {
    "w1", "w2", "w3", "r1", "r2", "r3", "s1", "s2", "s3", "sn1", "sn2", "sn3", "d1", "n"};

// Post-processing targets, named by creation order.
struct PostTargets {
    int toneMap;
    RenderTargetPair sceneTarget;     // 800 x 600 format 22: the 3D picture
    RenderTargetPair quarterTarget;   // 400 x 300 format 22
    RenderTargetPair brightTarget;    // 400 x 300 format 21 (HDR only)
    RenderTargetPair halfTargets[3];  // 200 x 150 format 21 (HDR only): half, first and second blur
    RenderTargetPair smallTarget;     // 200 x 150 format 21
    RenderTargetPair wideTarget;      // 800 x 600 format 21
    int sceneSprite;                  // placeholder sprite showing sceneTarget
    int hdrSprite;                    // placeholder sprite showing wideTarget
    int sphereMap;                    // texture of image/spheremap.png
    RenderTargetPair zTargets[3];     // 800 x 600 format 22: depth, normal and a third
    int viewSprites[4];               // showing sceneTarget, wideTarget, zTargets[1], zTargets[2]
};

struct RaceObjects {
    HudSprites hud;
    int trackGround;
    int surfaceMaterials[SURFACE_MATERIALS];  // material numbers in trackGround (-3: absent)
    int roadGround;
    int wallArea;
    int mapSprite;
    int skyModel;
    int courseLight;
    int bgmSound;
    PostTargets post;
    int gpMenuMusic;  // Grand Prix menu music, loaded by the teardown, freed by the result screen
    // The time attack ghost's body and wheels (race/ghost.h): drawn only, never one of raceCars,
    // so the field, the running order and the race's digest never see it.
    RaceCar ghostCar;
};

extern RaceObjects raceObjects;

// ---- Extra race definition -------------------------------------------------------------------

constexpr int EXTRA_CARS = 12;

// One car row of a race definition, in the file's order.
struct ExtraRaceCar {
    int bodyId;
    int tireId;
    int engineId;
    int transmissionId;
    int steeringId;
    int brakeId;
    int tankId;
    int turboId;
    int optionId;
    int wheelId;
    int assistKind;
    int aiType;
    int aiMistake;
    int aiPace;
    int paintRed;
    int paintGreen;
    int paintBlue;
    int paintKind;  // above 0: special paint
};

// The definition last read; it stays until another is read and the set-up of an extra race uses it.
struct ExtraRace {
    char extraName[100];
    char extraText[200];
    int extraLaps;
    int extraWeather;   // 0 dry, 1 rain possible, 2 rain likely
    int extraRankRule;  // 0 none, 1..4 rank C, B, A, S
    int extraEntrants;
    int extraCourse;
    int extraBgm;
    ExtraRaceCar extraCars[EXTRA_CARS];
};

extern ExtraRace extraRace;
