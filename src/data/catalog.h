// The parts catalog: every part that can be bought and equipped, in fixed tables indexed from 0.
// Built once at start-up by fillCatalog and read-only afterwards. PlayerProgress and the race
// cars refer to entries by their index.
#pragma once

constexpr int ENGINE_COUNT = 15;
constexpr int TIRE_COUNT = 15;
constexpr int TRANSMISSION_COUNT = 11;
constexpr int BRAKE_COUNT = 5;
constexpr int STEERING_COUNT = 5;
constexpr int TANK_COUNT = 4;
constexpr int TURBO_COUNT = 4;
constexpr int TUNING_COUNT = 3;
constexpr int WHEEL_COUNT = 3;
constexpr int ASSIST_COUNT = 3;
constexpr int MAX_GEARS = 7;

constexpr int PART_NAME_BYTES = 30;
constexpr int PART_TEXT_BYTES = 100;

// PartRank: 0 C, 1 B, 2 A, 3 S, 4 Z.
constexpr int RANK_C = 0, RANK_B = 1, RANK_A = 2, RANK_S = 3, RANK_Z = 4;
constexpr int RANK_COUNT = 5;

// The columns every part has.
struct PartEntry {
    char name[PART_NAME_BYTES];         // CP932, zero-terminated
    char description[PART_TEXT_BYTES];  // one line shown in the shop and the customize scene
    int rank;                           // PartRank
    int price;                          // Gold
};

struct EngineSpec : PartEntry {
    float powerFactor;  // engine size; also the strength of engine braking
    int torqueCurve;    // which of the six torque-curve shapes, 0..5
    float durability;   // starting engine condition
    float fuelUse;      // fuel per unit of engine speed each frame
};

struct TireSpec : PartEntry {
    float muPeakRoad, muSlideRoad, steerGripRoad;
    float muPeakSand, muSlideSand, steerGripSand;
    float muPeakSnow, muSlideSnow, steerGripSnow;
    float muPeakWet, muSlideWet, steerGripWet;
    float slideLimit;  // base of the slide limit on every surface
    float slideDrag;   // cornering drag while the car slides sideways
    float slipWear;    // wear per frame while slipping or sliding, and on sand
};

struct TransmissionSpec : PartEntry {
    float topSpeed;   // shown in the shop and the car selection only
    float automatic;  // 1 automatic, 0 manual
    int gearCount;    // 4..7
    float finalRatio;
    float gearRatios[MAX_GEARS];  // entries beyond gearCount are 0
};

struct BrakeSpec : PartEntry {
    float brakePower;
};

struct SteeringSpec : PartEntry {
    float steerAngle;
    float steerSpeed;
};

struct TankSpec : PartEntry {
    float capacity;
};

struct TurboSpec : PartEntry {
    float boostRpm;         // engine speed at which full boost is reached
    float boostTopRpm;      // engine speed up to which full boost holds
    float preBoostFactor;   // torque factor below the boost
    float boostFactor;      // torque factor at full boost
    float postBoostFactor;  // torque factor after the boost has fallen off
    float fuelEconomy;      // divisor of the fuel use
    float throttleResponse; // factor on the accelerator release rate
};

struct TuningSpec : PartEntry {
    float lowering;      // ride-height reduction (the lowering, index 1)
    float tuningFactor;  // index 1: the lowering's grip factor; index 2: the flywheel's rev response
};

struct WheelSpec : PartEntry {};   // the wheel model; never counts for the car's rank
struct AssistSpec : PartEntry {};  // index 1 ABS, index 2 TCS

struct PartsCatalog {
    EngineSpec engines[ENGINE_COUNT];
    TireSpec tires[TIRE_COUNT];
    TransmissionSpec transmissions[TRANSMISSION_COUNT];
    BrakeSpec brakes[BRAKE_COUNT];
    SteeringSpec steering[STEERING_COUNT];
    TankSpec tanks[TANK_COUNT];
    TurboSpec turbos[TURBO_COUNT];
    TuningSpec tunings[TUNING_COUNT];
    WheelSpec wheels[WHEEL_COUNT];
    AssistSpec assists[ASSIST_COUNT];
};

extern PartsCatalog catalog;

// The kinds of part, for code that treats every table alike (the shop and the customize lists).
enum PartKind {
    PART_ENGINE,
    PART_TIRE,
    PART_TRANSMISSION,
    PART_BRAKE,
    PART_STEERING,
    PART_TANK,
    PART_TURBO,
    PART_TUNING,
    PART_WHEEL,
    PART_ASSIST,
    PART_KIND_COUNT
};
// Number of entries of a kind (0 for an unknown kind).
int partCount(int kind);
// The common columns of entry index of a kind, or nullptr when either is out of range.
const PartEntry* partEntry(int kind, int index);

// Fills every table. Cannot fail.
void fillCatalog();
// Sets carRank to the highest rank of the equipped engine, tires, transmission, brakes, steering,
// tank, turbo, tuning option and assist; the wheel design does not count. An index outside its
// table counts as rank C.
void computeCarRank();
