// The gauge HUD and the racing text of the viewed car, checked on frozen race frames (the car's
// values stay as the test sets them): speed digits, lap rows, needle, gauges, map dots.
#include <cmath>
#include <limits>

#include "data/codes.h"
#include "race_scene_fixture.h"

namespace {

using racetest::RaceScene;

// Each test writes values into the live race state or presses a camera key, calls frame() to have
// the HUD redrawn, then reads the engine's record of that last frame: sprites by picture name,
// texts by screen position. The lookups see the latest frame only, so frame() has to come between
// a change and its check. The fixture freezes the race beforehand, which keeps the simulation from
// overwriting the values.
class Hud : public RaceScene {
protected:
    // P comes last because a frozen race would not count down to its start. If the assertion
    // fails, googletest skips the test body, so no test runs on a moving race.
    void SetUp() override {
        RaceScene::SetUp();
        startRace(MODE_CLASS_C, 1);
        runToStart();
        frame({VK_P});  // frozen: only the drawing runs
        ASSERT_EQ(race.simFrozen, 1);
    }
    RaceCar& viewed() { return raceCars[race.viewCar]; }
    // The digit pictures drawn, as "m<d>@x".
    static std::vector<std::string> digits() {
        std::vector<std::string> out;
        for (const E3DDrawnSprite& s : E3DLastFrame().sprites) {
            const std::string n = pictureName(s);
            // Six characters, m first and .png from index 2, leave exactly one for the digit;
            // hud_lap.png is passed over.
            if (n.size() == 6 && n[0] == 'm' && n.substr(2) == ".png") {
                EXPECT_EQ(s.y, 492);
                out.push_back(n.substr(0, 2) + "@" + std::to_string(int(s.x)));
            }
        }
        return out;
    }
};

TEST_F(Hud, SpeedDigits) {
    struct Case {
        double kmh;
        std::vector<std::string> drawn;
    };
    // The columns are hundreds at x 620, tens at 640 and units at 660. Fractions are cut, not
    // rounded: 57.9 draws 5 and 7.
    const Case cases[] = {
        {105.2, {"m1@620", "m0@640", "m5@660"}},  // the tens 0 shows when hundreds is not 0
        {5.5, {"m5@660"}},                        // only the units
        {0.0, {"m0@660"}},
        {57.9, {"m5@640", "m7@660"}},
        {999.9, {"m9@620", "m9@640", "m9@660"}},
        {1000.1, {}},  // no digits at all from 1000 km/h on
        {1500.0, {}},
        {-42.0, {"m4@640", "m2@660"}},  // reversing shows the speed
        {std::nan(""), {}},             // a car the physics lost: no digit, and no index from it
        {-std::numeric_limits<double>::infinity(), {}},
    };
    for (const Case& k : cases) {
        // Speed is held in metres per second, so 105.2 km/h is stored as about 29.2.
        viewed().speed = float(k.kmh / 3.6);
        frame();
        EXPECT_EQ(digits(), k.drawn) << k.kmh << " km/h";
    }
}

TEST_F(Hud, LapRowsFollowTheLapCount) {
    for (int laps : {1, 3}) {
        game.lapCount = laps;
        frame();
        const auto rows = spritesNamed("hud_lap.png");
        ASSERT_EQ(int(rows.size()), laps - 1) << laps;
        for (int k = 0; k < laps - 1; ++k) EXPECT_EQ(rows[k].y, 21 * (k + 1));
        // The loop goes one row past the lap count to prove that nothing is drawn there. With 3
        // laps the texts stand at y 67, 88 and 109, and 130 must be empty.
        for (int l = 1; l <= laps + 1; ++l) {
            const E3DDrawnText* row = textAt(626, 67 + 21 * (l - 1));
            if (l <= laps) {
                ASSERT_NE(row, nullptr) << laps << " laps, row " << l;
                EXPECT_EQ(row->text.substr(0, 7), std::to_string(l) + "      ");
            } else {
                EXPECT_EQ(row, nullptr) << laps << " laps, row " << l;
            }
        }
    }
}

TEST_F(Hud, NeedleGaugesAndTexts) {
    RaceCar& c = viewed();
    c.rpm = 4000.0f;
    c.gear = 3;
    c.fuel = catalog.tanks[c.tankId].capacity * 0.25f;
    c.tireWearFront = 50.0f;
    c.tireWearRear = 100.0f;
    c.engineConditionStart = 80.0f;
    c.engineCondition = 20.0f;
    frame();
    const HudSprites& h = raceObjects.hud;
    auto needle = spritesNamed("h1.png");
    ASSERT_EQ(needle.size(), 1u);
    EXPECT_FLOAT_EQ(needle[0].rotDegrees, 45.0f);  // 4 x 22.5 - 45
    EXPECT_FLOAT_EQ(needle[0].rotCenter.x, (h.h1Size[0] * 0.5f - 10.0f) * 0.65f);
    // Position plus pivot gives the point the needle turns about, which must share x 650 with the
    // centre of the dial face.
    EXPECT_FLOAT_EQ(needle[0].x + needle[0].rotCenter.x, 650.0f);
    auto face = spritesNamed("tako.png");
    ASSERT_EQ(face.size(), 1u);
    EXPECT_FLOAT_EQ(face[0].x + h.takoSize[0] * 0.5f * 0.65f, 650.0f);
    EXPECT_FLOAT_EQ(face[0].y + h.takoSize[1] * 0.5f * 0.65f, 500.0f);

    auto bar = spritesNamed("fuel2.png");
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_FLOAT_EQ(bar[0].scaleY, 0.8f * 0.25f);
    // The top edge moves down by the empty three quarters of the height, so the bar drains from
    // the top.
    EXPECT_FLOAT_EQ(bar[0].y, 0.75f * h.fuel1Size[1] * 0.8f + 480.0f);

    auto fills = spritesNamed("tire1.png");
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].colour.a, 128);  // 50 / 100 x 255, rounded
    EXPECT_EQ(fills[1].colour.a, 128);
    EXPECT_EQ(fills[2].colour.a, 255);
    EXPECT_EQ(fills[3].x, 771);
    EXPECT_EQ(fills[3].y, 401);
    auto engine = spritesNamed("enginecnd1.png");
    ASSERT_EQ(engine.size(), 1u);
    // Engine condition is measured against its value at the start, here 80, not against 100.
    EXPECT_EQ(engine[0].colour.a, 64);  // 20 / 80 x 255, rounded

    ASSERT_NE(textAt(715, 560), nullptr);
    EXPECT_EQ(textAt(715, 560)->text, "3");
    EXPECT_EQ(textAt(633, 475)->text, "4000");
    EXPECT_EQ(textAt(72, 123)->text, "12");
    const E3DDrawnText* fps = textAt(10, 580);
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->text.substr(0, 4), "fps:");
    EXPECT_FLOAT_EQ(fps->scale, 1.3f);
}

TEST_F(Hud, MapDotsRedForTheViewedCar) {
    const CourseDisplay& d = courseData.display;
    raceCars[0].pos[0] = 1000.0f;
    raceCars[0].pos[2] = 2000.0f;
    frame();
    int green = 0, red = 0;
    bool carZero = false;
    for (const E3DDrawnText& t : E3DLastFrame().texts) {
        if (t.text != racetest::u8s(u8"●")) continue;
        if (t.colour.r == 255 && t.colour.g == 0) ++red;
        if (t.colour.g == 255 && t.colour.r == 0) ++green;
        // World x is mirrored on the map while z runs down the screen; both are scaled, then
        // shifted by -5 and the map's origin.
        if (std::fabs(t.x - (-1000.0f * d.mapScale - 5.0f + d.mapScreenOrigin[0])) < 1e-3f &&
            std::fabs(t.y - (2000.0f * d.mapScale - 5.0f + d.mapScreenOrigin[1])) < 1e-3f)
            carZero = true;
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 11);
    EXPECT_TRUE(carZero);
    auto map = spritesNamed("map.png");
    ASSERT_EQ(map.size(), 1u);
    EXPECT_FLOAT_EQ(map[0].x, d.mapScreenOrigin[0] - d.mapImageOrigin[0]);
}

TEST_F(Hud, FarCameraHidesTheGaugesAndText) {
    // Camera modes count from 0, so key 5 selects mode 4.
    frame({VK_0 + 5});
    EXPECT_EQ(race.cameraMode, 4);
    EXPECT_EQ(race.hudVisible, 0);
    EXPECT_TRUE(spritesNamed("hud_base.png").empty());
    EXPECT_EQ(textAt(60, 67), nullptr);
    frame({VK_0 + 1});
    EXPECT_EQ(race.hudVisible, 1);
    EXPECT_FALSE(spritesNamed("hud_base.png").empty());
}

TEST_F(Hud, ReverseWarningAfterSixtyFrames) {
    // The limit is exclusive: 60 frames draw nothing, 61 bring up the warning.
    viewed().reverseFrames = 60;
    frame();
    EXPECT_TRUE(spritesNamed("reverse.png").empty());
    viewed().reverseFrames = 61;
    frame();
    auto warn = spritesNamed("reverse.png");
    ASSERT_EQ(warn.size(), 1u);
    EXPECT_EQ(warn[0].x, 272);
    EXPECT_EQ(warn[0].y, 172);
}

}  // namespace
