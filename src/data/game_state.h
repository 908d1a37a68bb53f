// The process-wide game state: one zero-filled record, created at start and never freed.
// Scenes talk to each other only through it. PlayerProgress is the part the save file stores,
// its fields in save-file order.
#pragma once

constexpr int MAX_CAR_MODELS = 100;   // per-car-model arrays hold this many bodies
constexpr int MAX_COURSES = 15;       // record tables are indexed by course number 0..14
constexpr int RECORD_COLUMNS = 5;
constexpr int GP_POINT_SLOTS = 15;
constexpr int PAD_BUTTON_SLOTS = 9;
constexpr int EMPTY_PLACE = 1000;     // "no result" in the place tables
constexpr int EMPTY_RECORD_MIN = 99;  // the empty record is 99 minutes 59.999 seconds
constexpr float EMPTY_RECORD_SEC = 59.999f;
constexpr int DEFAULT_PAD_MASK = 999;
constexpr int DEFAULT_CAR_MODELS = 41;  // carModelCount until carnum.ini is read

struct PlayerProgress {
    int gold;
    int classCPlaces[4];
    int classBPlaces[6];
    int classAPlaces[7];
    int classCGrade;
    int classBGrade;
    int classAGrade;
    float lapRecordSec[MAX_COURSES][RECORD_COLUMNS];
    int lapRecordMin[MAX_COURSES][RECORD_COLUMNS];
    float taRecordSec[MAX_COURSES][RECORD_COLUMNS];
    int taRecordMin[MAX_COURSES][RECORD_COLUMNS];
    int paintType[MAX_CAR_MODELS];
    int paintRed[MAX_CAR_MODELS];
    int paintGreen[MAX_CAR_MODELS];
    int paintBlue[MAX_CAR_MODELS];
    int currentCar;
    int equippedEngine;
    int equippedTire;
    int equippedTransmission;
    int equippedBrake;
    int equippedSteering;
    int equippedTank;
    int ownedCars[MAX_CAR_MODELS];
    int ownedEngines[15];
    int ownedTires[15];
    int ownedTransmissions[11];
    int ownedSteering[5];
    int ownedTanks[4];
    int useGamepad;
    int padAssignWaiting;
    int padButtons[PAD_BUTTON_SLOTS];
    int ownedBrakes[5];
    int ownedTurbos[4];
    int ownedTunings[3];
    int ownedWheels[3];
    int ownedAssists[3];
    int equippedTurbo;
    int equippedTuning;
    int equippedWheel;
    int equippedAssist;
    int gpWins;
    int gpRound;
    int gpPoints[GP_POINT_SLOTS];
    int gpRainRoll;
};
static_assert(sizeof(PlayerProgress) == 3716, "PlayerProgress holds the 929 items of the save file");

// The shop lists an item only while its flag is 1; a new game sets every flag to 1.
struct ShopListing {
    int cars[MAX_CAR_MODELS];
    int engines[15];
    int tires[15];
    int transmissions[11];
    int brakes[5];
    int steering[5];
    int tanks[4];
    int turbos[4];
    int tunings[3];
    int wheels[3];
    int assists[3];
};

// The seven fonts made at start-up, in creation order.
struct FontSet {
    int fontSmall;   // 15 / 400: loading screen, HUD and result screens
    int fontMenu;    // 20 / 800: menu items and figures, the pulsing help text
    int fontLabel;   // 17 / 800: Grand Prix standings, HUD
    int fontTitle2;  // 30 / 1000: Grand Prix final, HUD
    int fontLarge;   // 80 / 500: Grand Prix final
    int fontHuge;    // 100 / 1000: paint shop
    int fontHelp;    // 17 / 800: help lines and prompts
    // 17 / 800 at 12 pixels a full-width character (6 a half-width one): labels and lines whose
    // place leaves less room than fontMenu or fontLabel need (the stat labels before their bars,
    // the Grand Prix race lines at the screen's right edge, a long name in the standings)
    int fontNarrow;
};

// Handles of the pictures, models and sounds every scene shares; loaded once at start-up.
struct SharedAssets {
    int back, black, finish, edge, titlePic;
    int titleMenu[4];
    int pauseMenu, pauseMenuPad, rain, logo;  // the pause menu with the keyboard's and the pad's legend
    int cir[2];
    int to;
    int menuTab[5];
    int result, gold, reverse, notice;
    int cc, cb, ca, ta, gp, cex;
    int cinfo1, cinfo2;
    int courseSmall[15];  // c1.png .. c14.png at index 1..14
    int courseLarge[15];  // c1l.png .. c14l.png at index 1..14
    int menuTitle[11];    // menu_title1.png .. menu_title10.png at index 1..10
    int menuTitleEx;
    int bar, bar2;
    int showroom[3];       // Showroom.sig, Showroom3.sig, Showroom2.sig
    int partSetImages[12];  // set_1.png .. set_11.png at index 1..11; 0 stays empty
    int se[9];              // s1.wav .. s8.wav at index 1..8
    int sig1, sig2;
    int bgm;
};

struct PrizeTables {
    int classCPrizes[4][3];
    int classBPrizes[6][3];
    int classAPrizes[7][3];
    int extraPrizes[3];
};

struct GameState {
    PlayerProgress progress;

    // Scene and shared menu state.
    int sceneCode;
    int sceneFrames;
    int menuCursor;
    int menuSubCursor;
    int menuConfirm;
    int menuStamp;
    int carRank;
    ShopListing shopListed;

    // Input, filled once per frame before the scene runs.
    int keyState[256];
    int keyCount[256];
    int padPrevious;
    int joypadCount;
    int classSelectNotice;  // the class selection's notice state; above 0 the pad's cursor buttons are silent

    // Configuration, read once at start-up; the volumes are scaled by the shared-asset loader.
    int lightDrawing;
    double bgmVolume;
    double engineVolume;
    double squealVolume;
    double crashVolume;
    double effectVolume;
    char playerName[32];
    int screenModeArg;
    int drawAllCars;
    int drawPlaceWindow;  // cars within this many places of the viewed car are drawn in full
    int graphicsQuality;  // the player's drawing path: GRAPHICS_AUTO, _LIGHT or _FULL (data/graphics_setting.h)
    int ghostHidden;      // 1: time attack draws no ghost of the best lap (data/ghost_setting.h)

    // Program frame.
    int quitQuestion;        // 1 while the question before a quit that would lose progress is shown
    int quitQuestionFrames;  // frames the question has been shown
    char programDir[260];
    char mediaDir[260];
    int swapChain;
    int hdrEnabled;
    int hdrFormat[2];
    int measuredFps;
    FontSet fonts;

    // Shared assets and counts.
    SharedAssets assets;
    PrizeTables prizes;
    int carModelCount;
    int extraRaceCount;

    // Race parameters, set by the menu that organises a race.
    int raceMode;
    int courseNumber;
    int carCount;
    int playerCar;
    int lapCount;
    int racePrize[3];  // prize money for 1st, 2nd and 3rd place
    int gpOrder[15];
};

extern GameState game;
