// The race frame through the dispatcher: countdown and start lights, the running order, freezing,
// the view keys, lap clocks.
#include <cmath>
#include <cstdlib>

#include "data/codes.h"
#include "race_scene_fixture.h"

namespace {

using racetest::RaceScene;

TEST_F(RaceScene, CountdownCamerasLightsAndGo) {
    startRace(MODE_CLASS_C, 1);
    int lastStartCamera = 0, firstChase = 0;
    std::vector<std::string> lights;
    int beepFrames = 0, goFrames = 0;
    for (int f = 1; race.raceStarted == 0 && f < 1000; ++f) {
        ASSERT_EQ(frame(), 0);
        if (race.cameraMode == -1) lastStartCamera = f;
        if (race.cameraMode == 0 && !firstChase) firstChase = f;
        // Whatever the scores, every car holds the place of its index during the countdown.
        for (int i = 0; i < game.carCount && race.raceStarted == 0; ++i) {
            ASSERT_EQ(raceCars[i].place, i + 1) << "frame " << f;
            ASSERT_EQ(race.rankToCar[i], i);
        }
        for (const char* n : {"count3.png", "count2.png", "count1.png"})
            if (!spritesNamed(n).empty() && (lights.empty() || lights.back() != n)) lights.push_back(n);
        int beeping = 0;
        E3DIsSoundPlaying(game.assets.sig1, &beeping);
        if (beeping) ++beepFrames;
        if (race.countdown > 0.0f) {
            EXPECT_TRUE(spritesNamed("count0.png").empty());
        }
    }
    ASSERT_EQ(race.raceStarted, 1);
    EXPECT_EQ(game.sceneFrames, 0);
    // The start camera holds while more than 5 s are left; the chase camera takes over on the
    // last frame above 5 s.
    EXPECT_EQ(lastStartCamera + 1, firstChase);
    EXPECT_NEAR(8.0f - firstChase / 60.0f, 5.0f, 1.0f / 60.0f);
    EXPECT_EQ(lights, (std::vector<std::string>{"count3.png", "count2.png", "count1.png"}));
    EXPECT_GT(beepFrames, 0);
    int signal = 0, music = 0;
    E3DIsSoundPlaying(game.assets.sig2, &signal);
    E3DIsSoundPlaying(raceObjects.bgmSound, &music);
    EXPECT_TRUE(signal);
    EXPECT_TRUE(music);
    // "GO" shows until the last car of the field has crossed the start line, at most 4 s.
    for (int f = 0; f < 300; ++f) {
        frame();
        if (!spritesNamed("count0.png").empty()) {
            ++goFrames;
            EXPECT_EQ(raceCars[race.rankToCar[game.carCount - 1]].lapStarted, 0);
        }
    }
    EXPECT_GT(goFrames, 0);
    EXPECT_LE(goFrames, 241);
}

TEST_F(RaceScene, FadeInAndHudDuringTheCountdown) {
    startRace(MODE_CLASS_C, 1);
    frame();
    auto black = spritesNamed("black.png");
    ASSERT_EQ(black.size(), 1u);
    EXPECT_EQ(black[0].colour.a, 245);  // 255 - 10 x raceFrame
    EXPECT_TRUE(spritesNamed("hud_base.png").empty());
    EXPECT_EQ(race.hudVisible, 0);
    while (race.raceFrame < 26) frame();
    EXPECT_TRUE(spritesNamed("black.png").empty());
    while (race.countdown >= 4.0f) frame();
    frame();
    EXPECT_EQ(race.hudVisible, 1);
    EXPECT_EQ(spritesNamed("hud_base.png").size(), 1u);
    EXPECT_NE(textAt(60, 67), nullptr);  // the race time
}

// Cars at chosen progress, their scores entered as the simulation would have stored them; the
// frame sorts them and hands out the places. The simulation is frozen so nothing moves them.
struct Progress {
    int coursePoint;
    float pointDistance;
    int lap;
    int finished;
};

TEST_F(RaceScene, PlacesFromTheSortedScoresTiesShareAPlace) {
    startRace(MODE_CLASS_C, 1);
    runToStart();
    frame({VK_P});
    ASSERT_EQ(race.simFrozen, 1);
    const Progress field[4] = {
        {5, 100.0f, 0, 0},  // car 0
        {7, 100.0f, 0, 0},  // car 1: ahead of car 0
        {5, 100.0f, 0, 0},  // car 2: level with car 0
        {1, 10.0f, 1, 0},   // car 3: a lap further, ahead of all
    };
    game.carCount = 4;
    for (int i = 0; i < 4; ++i) {
        RaceCar& c = raceCars[i];
        c.coursePoint = field[i].coursePoint;
        c.pointDistance = field[i].pointDistance;
        c.lap = field[i].lap;
        c.lapArmed = 0;
        c.finished = field[i].finished;
        race.progressScores[i] = progressScore(c);
        race.rankToCar[i] = -1;
    }
    frame();
    EXPECT_EQ(raceCars[3].place, 1);
    EXPECT_EQ(raceCars[1].place, 2);
    EXPECT_EQ(raceCars[0].place, 3);
    EXPECT_EQ(raceCars[2].place, 3);
    EXPECT_EQ(race.rankToCar[0], 3);
    EXPECT_EQ(race.rankToCar[1], 1);
    EXPECT_EQ(race.rankToCar[2], 2);  // the later of the two tied cars writes the shared slot
    EXPECT_EQ(race.rankToCar[3], -1);  // and the slot behind them stays as it was
}

TEST_F(RaceScene, AFinishedCarKeepsItsPlaceAndStaysAhead) {
    startRace(MODE_CLASS_C, 1);
    runToStart();
    frame({VK_P});
    game.carCount = 3;
    RaceCar& done = raceCars[2];
    done.coursePoint = 0;
    done.pointDistance = 900.0f;
    done.lap = 0;
    done.finished = 1;
    done.place = 1;
    for (int i = 0; i < 2; ++i) {
        raceCars[i].coursePoint = 60;
        raceCars[i].lap = 1;
        raceCars[i].lapArmed = 1;
        raceCars[i].finished = 0;
    }
    raceCars[1].coursePoint = 61;
    for (int i = 0; i < 3; ++i) race.progressScores[i] = progressScore(raceCars[i]);
    frame();
    EXPECT_EQ(race.progressScores[0], progressScore(done));  // first of the sorted scores
    EXPECT_EQ(done.place, 1);
    EXPECT_EQ(raceCars[1].place, 2);
    EXPECT_EQ(raceCars[0].place, 3);
    // Its place stays whatever the order does later.
    done.place = 2;
    frame();
    EXPECT_EQ(done.place, 2);
}

TEST_F(RaceScene, WhatStillActsWhileFrozen) {
    startRace(MODE_CLASS_C, 1);
    frames(30);
    frame({VK_P});
    ASSERT_EQ(race.simFrozen, 1);
    const float countdown = race.countdown;
    const RaceCar before = raceCars[3];
    frames(20);
    EXPECT_EQ(race.countdown, countdown);
    EXPECT_EQ(raceCars[3].pos[2], before.pos[2]);
    // Camera keys and the developer keys still act.
    frame({VK_0 + 3});
    EXPECT_EQ(race.cameraMode, 2);
    const float grey = courseData.display.hdrParams[0];
    frame({VK_Y});
    EXPECT_FLOAT_EQ(courseData.display.hdrParams[0], grey + 0.01f);
    frame({VK_O});
    EXPECT_EQ(raceCars[race.viewCar].aiMistake, 1);
    frame({VK_0});
    EXPECT_FLOAT_EQ(race.countdown, 3.2f);  // the countdown skip, still not running
    frames(5);
    EXPECT_FLOAT_EQ(race.countdown, 3.2f);
    frame({VK_P});
    EXPECT_EQ(race.simFrozen, 0);
    frame();
    EXPECT_LT(race.countdown, 3.2f);
}

TEST_F(RaceScene, ViewKeysWalkThroughTheRunningOrder) {
    startRace(MODE_CLASS_C, 1);
    while (race.countdown >= 4.0f) frame();  // the HUD shows from 4 s before the start
    // Places are index + 1 during the countdown: car k is at place k + 1.
    ASSERT_EQ(race.viewCar, 11);
    frame({VK_W});
    EXPECT_EQ(race.viewCar, 10);
    frame({VK_Q});
    EXPECT_EQ(race.viewCar, 11);
    frame({VK_Q});  // the last car stays viewed
    EXPECT_EQ(race.viewCar, 11);
    for (int i = 0; i < 12; ++i) frame({VK_W});
    EXPECT_EQ(race.viewCar, 0);  // and so does the leader
    // The HUD follows the viewed car: its place is printed.
    const E3DDrawnText* place = textAt(40, 117);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->text, "1");
}

TEST_F(RaceScene, LapSecondsRollOverAtSixty) {
    startRace(MODE_CLASS_C, 1);
    runToStart();
    RaceCar& c = player();
    c.lap = 0;
    c.finished = 0;
    c.lapSeconds[0] = 59.99;  // reaches 60.0067 in this frame
    c.lapMinutes[0] = 0.0;
    c.raceSeconds = 59.99;
    c.raceMinutes = 2.0;
    frame();
    EXPECT_EQ(c.lapMinutes[0], 1.0);
    EXPECT_EQ(c.lapSeconds[0], 0.0);  // the fraction above 60 is dropped
    EXPECT_EQ(c.raceMinutes, 3.0);
    EXPECT_EQ(c.raceSeconds, 0.0);
    // The HUD prints the times as they stand.
    const E3DDrawnText* raceTime = textAt(60, 67);
    ASSERT_NE(raceTime, nullptr);
    EXPECT_EQ(raceTime->text, "3.0.000 ");
    const E3DDrawnText* lap1 = textAt(626, 67);
    ASSERT_NE(lap1, nullptr);
    EXPECT_EQ(lap1->text, "1      1.0.000 ");
}

}  // namespace

namespace {

using racetest::RaceScene;

TEST_F(RaceScene, CarsInContactArePushedApartWithTheCrashSound) {
    startRace(MODE_CLASS_C, 1);
    runToStart();
    frames(3);
    if (race.raceFrame % 2 == 0) frame();  // the next frame is an even one, when contact is tested
    const int a = game.playerCar;
    int b = -1, far = -1;
    for (int i = 0; i < game.carCount; ++i) {
        const int d = std::abs(raceCars[i].place - raceCars[a].place);
        if (i != a && d >= 1 && d <= 2 && b < 0) b = i;
    }
    ASSERT_GE(b, 0);
    for (int i = 0; i < game.carCount; ++i)
        if (std::abs(raceCars[i].place - raceCars[a].place) > 2 && std::abs(raceCars[i].place - raceCars[b].place) > 2)
            far = i;
    ASSERT_GE(far, 0);
    // b sits right beside the player's car; the far-placed car sits on top of it too.
    auto put = [](int i, float x, float y, float z) {
        RaceCar& c = raceCars[i];
        c.pos[0] = c.prevPos[0] = x;
        c.pos[1] = c.prevPos[1] = y;
        c.pos[2] = c.prevPos[2] = z;
        E3DSetPos(c.model, {x, y, z});
    };
    const RaceCar& p = raceCars[a];
    put(b, p.pos[0] + 40.0f, p.pos[1], p.pos[2]);
    put(far, p.pos[0], p.pos[1], p.pos[2] + 20.0f);
    frame();
    EXPECT_EQ(raceCars[a].contact, 1);
    EXPECT_EQ(raceCars[b].contact, 1);
    EXPECT_EQ(raceCars[far].contact, 0);  // more than two places away: not tested against
    const float gap = std::hypot(raceCars[b].pos[0] - raceCars[a].pos[0], raceCars[b].pos[2] - raceCars[a].pos[2]);
    EXPECT_GT(gap, 60.0f);  // pushed apart from 40 (across their headings 14 each in one call)
    int crash = 0;
    E3DIsSoundPlaying(raceCars[a].crashSound, &crash);
    EXPECT_EQ(crash, 1);
    // The flags are cleared every third frame.
    while (race.raceFrame % 3 != 2) frame();
    put(b, raceCars[a].pos[0] + 3000.0f, raceCars[a].pos[1], raceCars[a].pos[2]);
    frame();
    EXPECT_EQ(raceCars[b].contact, 0);
}

struct PadCase {
    int useGamepad;
    int open, resume, retire;
};

class PauseKeys : public RaceScene, public ::testing::WithParamInterface<PadCase> {};

// With the pad in use, P is the pause key and X and C stand beside Backspace and Enter.
TEST_P(PauseKeys, OpenResumeRetire) {
    const PadCase k = GetParam();
    game.progress.useGamepad = k.useGamepad;
    startRace(MODE_CLASS_C, 1);
    runToStart();
    frame({k.open});
    ASSERT_EQ(race.pauseMenuOpen, 1);
    EXPECT_EQ(race.simFrozen, 1);
    frame({k.resume});
    EXPECT_EQ(race.pauseMenuOpen, 0);
    EXPECT_EQ(race.simFrozen, 0);
    frame({k.open});
    frame({k.retire});
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(player().finalPlace, 12);
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseKeys,
                         ::testing::Values(PadCase{0, VK_ESCAPE, VK_BACK, VK_RETURN},
                                           PadCase{1, 'P', 'X', 'C'}, PadCase{1, 'P', VK_BACK, VK_RETURN}));

TEST_F(RaceScene, WithoutThePadPFreezesButOpensNoMenu) {
    game.progress.useGamepad = 0;
    startRace(MODE_CLASS_C, 1);
    runToStart();
    frame({VK_P});
    EXPECT_EQ(race.simFrozen, 1);
    EXPECT_EQ(race.pauseMenuOpen, 0);
    EXPECT_TRUE(spritesNamed("pausemenu.png").empty());
    frame({VK_RETURN});  // no menu, no retiring
    EXPECT_EQ(game.sceneCode, SCENE_RACE);
}

}  // namespace
