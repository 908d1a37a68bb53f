// Scenes 10001 and 20001: choosing the first body of a new game, and the ready-made car of the
// free run. Both show one of five choices on the turning display, list the five, and confirm
// after a question; both can go back to the title after another.
#include <cstdio>

#include "data/codes.h"
#include "data/game_state.h"
#include "data/text_helpers.h"
#include "garage/garage_common.h"
#include "race_org/car_assembly.h"

using namespace garage_ui;

namespace {

constexpr E3DVec3 SELECT_CAMERA = {1000.0f, 400.0f, -800.0f};
constexpr int CHOICES = 5;
constexpr int ASKING_BODY = 1, ASKING_TITLE = 3;
constexpr int FIRST_BODY = 1;  // the display starts with this body before the first choice is shown
// The working colour of both scenes is the stored colour of body 0.
constexpr int WORKING = 0;

struct Look {
    int body;
    int red, green, blue;
};

struct Preset {
    Look look;
    int engine, tire, transmission, brake, steering, tank, turbo, tuning, wheel, assist;
    const char* description;
};

// The free run's cars. Preset 4 is the off-road car; it keeps the standard ride height (tuning
// option 0), which suits the rough ground it is made for.
const Preset PRESETS[CHOICES] = {
    {{1, 255, 255, 255}, 8, 4, 3, 3, 2, 2, 0, 0, 0, 1, "バランスのいいコーナリングマシン。ABS付で初心者向き。"},
    {{8, 150, 150, 150}, 9, 3, 3, 2, 1, 2, 1, 0, 0, 0, "大排気量ターボエンジン搭載！"},
    {{19, 0, 30, 140}, 7, 7, 6, 2, 1, 2, 0, 2, 0, 0, "唯一のMT車。高回転エンジンを搭載している。"},
    {{38, 0, 30, 20}, 8, 3, 5, 2, 0, 2, 1, 0, 0, 2, "最高速度重視。ターボ付きだが運転はしづらい。"},
    {{16, 200, 0, 0}, 6, 9, 3, 2, 2, 2, 1, 0, 0, 0, "唯一のオフロード車！ターボ付きでバランスが良い。"},
};

// The first bodies of a new game.
const Look BODIES[CHOICES] = {
    {1, 255, 255, 255}, {8, 122, 120, 120}, {9, 200, 200, 0}, {22, 150, 180, 180}, {38, 0, 30, 20},
};

struct Selection {
    bool preset;
    const Look* looks;
    int enterAfter;  // Enter and Backspace act once sceneFrames is past this
    float askX;      // x of the "このボディでOK?" question
};
const Selection PRESET_SELECTION = {true, nullptr, 101, 210.0f};
const Selection BODY_SELECTION = {false, BODIES, 30, 200.0f};

const Look& lookOf(const Selection& s, int choice) { return s.preset ? PRESETS[choice].look : s.looks[choice]; }

void writeWorkingColour(const Look& l) {
    PlayerProgress& p = game.progress;
    p.paintRed[WORKING] = l.red;
    p.paintGreen[WORKING] = l.green;
    p.paintBlue[WORKING] = l.blue;
}

void equipPreset(const Preset& c) {
    PlayerProgress& p = game.progress;
    p.equippedEngine = c.engine;
    p.equippedTire = c.tire;
    p.equippedTransmission = c.transmission;
    p.equippedBrake = c.brake;
    p.equippedSteering = c.steering;
    p.equippedTank = c.tank;
    p.equippedTurbo = c.turbo;
    p.equippedTuning = c.tuning;
    p.equippedWheel = c.wheel;
    p.equippedAssist = c.assist;
    computeCarRank();  // the course list after this shows the records of the car's rank
}

int showWorking(int body, bool rebuild) {
    const PlayerProgress& p = game.progress;
    const int r = p.paintRed[WORKING], g = p.paintGreen[WORKING], b = p.paintBlue[WORKING];
    return rebuild ? garageViewRebuild(body, VIEW_PAINT_NORMAL, r, g, b) : garageViewOpen(body, VIEW_PAINT_NORMAL, r, g, b);
}

float turnAngle(int frames) {
    // Standing for 99 frames, then turning 0.6 degrees a frame from where it stood.
    return frames < 100 ? -29.4f : static_cast<float>(frames - 99) * 0.6f - 30.0f;
}

int blackAlpha(int frames) { return frames < 150 ? static_cast<int>(255.0 - frames * 1.6666666) : 0; }

void keepMusicPlaying() {
    int playing = 0;
    if (E3DIsSoundPlaying(game.assets.bgm, &playing) == 0 && !playing) E3DPlaySound(game.assets.bgm, 0, 0, 255);
}

int drawTexts(const Selection& s) {
    if (game.sceneFrames > 100) {
        char text[32];
        for (int r = 0; r < CHOICES; ++r) {
            std::snprintf(text, sizeof text, "ZK%dごう", lookOf(s, r).body);
            if (drawGarageRow(r, text, r == game.menuSubCursor) != 0) return 1;
        }
        if (drawGarageCursor() != 0) return 1;
        if (s.preset && drawStatLabels() != 0) return 1;
    }
    if (game.menuConfirm == ASKING_TITLE && drawQuestion(200, 500, "タイトル画面にもどる？ Enter / Back")) return 1;
    if (game.menuConfirm == ASKING_BODY && drawQuestion(s.askX, 480, "このボディでOK? Enter / Back")) return 1;
    return 0;
}

int drawSprites(const Selection& s) {
    const SharedAssets& a = game.assets;
    const int header = s.preset ? a.titleMenu[2] : a.titleMenu[0];
    if (E3DBeginSprite() || drawSprite(a.edge, 0, 0) || drawSprite(header, 0, 0)) return 1;
    if (s.preset && game.sceneFrames > 100 && drawStatBars(0, -1)) return 1;
    if (drawSprite(a.black, 0, 0, {.alpha = blackAlpha(game.sceneFrames)}) || E3DEndSprite()) return 1;
    return 0;
}

void leaveTo(int scene) {
    garageViewRelease();
    game.menuConfirm = 0;
    game.sceneFrames = 0;
    game.sceneCode = scene;
}

void confirmChoice(const Selection& s) {
    PlayerProgress& p = game.progress;
    const Look& l = lookOf(s, game.menuSubCursor);
    p.paintType[l.body] = PAINT_NORMAL;  // the colour chosen is the colour raced
    p.paintRed[l.body] = p.paintRed[WORKING];
    p.paintGreen[l.body] = p.paintGreen[WORKING];
    p.paintBlue[l.body] = p.paintBlue[WORKING];
    p.currentCar = l.body;
    p.ownedCars[l.body] = 1;
    playMenuSound(SE_DECIDE);
    if (s.preset) {
        leaveTo(SCENE_FREE_RUN_COURSES);
        return;
    }
    writeWorkingColour(Look{0, 255, 255, 255});
    game.menuSubCursor = 0;
    leaveTo(SCENE_MAIN_MENU);
}

void backToTitle() {
    playMenuSound(SE_BACK);
    game.menuSubCursor = 0;
    leaveTo(SCENE_TITLE);
}

int selectionFrame(const Selection& s) {
    if (game.sceneFrames == 0) game.menuConfirm = 0;  // a visit always starts by choosing
    // A question holds the frame count: the car stops turning and the fades stop.
    if (game.menuConfirm == 0) ++game.sceneFrames;
    const int f = game.sceneFrames;
    if (s.preset) keepMusicPlaying();
    if (f == 1) {
        if (showWorking(FIRST_BODY, false) != 0) return 1;
    }
    if (garageViewDraw(SELECT_CAMERA, turnAngle(f), 0, 0.0f, false) != 0) return 1;
    if (game.menuSubCursor < 0) game.menuSubCursor = 0;
    if (game.menuSubCursor > CHOICES - 1) game.menuSubCursor = CHOICES - 1;
    if (drawTexts(s) != 0 || drawSprites(s) != 0) return 1;
    if (s.preset && f > 100 && drawPulsingText(PRESETS[game.menuSubCursor].description, 50, 560) != 0) return 1;

    const bool cursorKeys = f > 20 && (game.menuConfirm == 0 || (!s.preset && game.menuConfirm == ASKING_BODY));
    bool moved = false;
    if (cursorKeys && keyPressed(VK_UP, AT_ONCE) && game.menuSubCursor > 0) {
        --game.menuSubCursor;
        playMenuSound(SE_CURSOR);
        moved = true;
    }
    if (cursorKeys && keyPressed(VK_DOWN, AT_ONCE) && game.menuSubCursor < CHOICES - 1) {
        ++game.menuSubCursor;
        playMenuSound(SE_CURSOR);
        moved = true;
    }
    const bool showChoice = moved || (s.preset && f == 1);
    if (showChoice) {
        writeWorkingColour(lookOf(s, game.menuSubCursor));
        if (s.preset) equipPreset(PRESETS[game.menuSubCursor]);
    }
    if (E3DEndScene() != 0 || E3DPresent(game.swapChain) != 0) return 1;

    // The choice's body, built after the present: its texture is composed in scenes of its own.
    int result = showChoice ? showWorking(lookOf(s, game.menuSubCursor).body, true) : 0;

    const bool answerKeys = f > s.enterAfter;
    if (answerKeys && keyPressed(VK_BACK, AT_ONCE)) {
        if (game.menuConfirm == ASKING_TITLE) {
            game.menuConfirm = 0;
        } else {
            game.menuConfirm = game.menuConfirm == 0 ? ASKING_TITLE : 0;
            playMenuSound(SE_BACK);
        }
    } else if (answerKeys && keyPressed(VK_RETURN, AT_ONCE) && game.progress.padAssignWaiting != 1) {
        if (game.menuConfirm == ASKING_BODY) {
            confirmChoice(s);
        } else if (game.menuConfirm == 0) {
            game.menuConfirm = ASKING_BODY;
            playMenuSound(SE_DECIDE);
        } else if (game.menuConfirm == ASKING_TITLE) {
            backToTitle();
        }
    }
    return E3DWaitbyFPS(60, &game.measuredFps) != 0 ? 1 : result;
}

}  // namespace

int presetCarSelectionFrame() { return selectionFrame(PRESET_SELECTION); }
int bodySelectionFrame() { return selectionFrame(BODY_SELECTION); }
