// The render passes of a race frame as the draw record shows them: which cars go into the
// depth-and-normal pass, the user shader, wheels, smoke and shadows by place, the HDR chain, the
// presentation sprites, and a frame abandoned at a failing render call.
#include <map>
#include <set>

#include "data/codes.h"
#include "race_scene_fixture.h"

namespace {

using racetest::RaceScene;

struct Drawn {
    std::map<int, int> zandn, opaque, transparent, particles;  // handle -> calls
    int userShader = 0, post = 0;
};

Drawn drawn() {
    Drawn d;
    for (const E3DDrawnModel& m : E3DLastFrame().models) {
        switch (m.kind) {
            case 0: (m.pass ? d.transparent : d.opaque)[m.handle]++; break;
            case 1: d.zandn[m.handle]++; break;
            case 2: d.particles[m.handle]++; break;
            case 3: d.userShader++; break;
            case 4: d.post++; break;
        }
    }
    return d;
}

struct WindowCase {
    int drawAllCars;
    int window;
};

class DrawWindow : public RaceScene, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(DrawWindow, CarsByPlace) {
    const WindowCase k = GetParam();
    game.drawAllCars = k.drawAllCars;
    game.drawPlaceWindow = k.window;
    startRace(MODE_CLASS_C, 1);
    frames(2);  // during the countdown car i is at place i + 1; the player's car 11 is viewed
    const Drawn d = drawn();
    for (int i = 0; i < game.carCount; ++i) {
        const RaceCar& c = raceCars[i];
        const bool near = 11 - i <= k.window;
        SCOPED_TRACE("car " + std::to_string(i));
        EXPECT_EQ(d.zandn.count(c.model), (near || k.drawAllCars) ? 1u : 0u);
        EXPECT_EQ(d.opaque.at(c.model), 1);       // every body, opaque
        EXPECT_EQ(d.transparent.at(c.model), 1);  // and its transparent parts
        for (int w : c.wheelModels) EXPECT_EQ(d.opaque.count(w), near ? 1u : 0u);
        for (int s : c.smokeParticles) EXPECT_EQ(d.particles.count(s), near ? 1u : 0u);
        EXPECT_EQ(d.opaque.count(c.shadowModel) + d.transparent.count(c.shadowModel), near ? 2u : 0u);
    }
    EXPECT_EQ(d.userShader, k.drawAllCars ? 0 : 1);
    EXPECT_EQ(d.opaque.at(raceObjects.skyModel), 1);
    EXPECT_EQ(d.opaque.at(raceObjects.trackGround), 1);
    EXPECT_EQ(d.transparent.at(raceObjects.trackGround), 1);
}

INSTANTIATE_TEST_SUITE_P(Settings, DrawWindow,
                         ::testing::Values(WindowCase{0, 12}, WindowCase{0, 2}, WindowCase{1, 2}, WindowCase{1, 0}));

TEST_F(RaceScene, HdrChainOnlyWhenTheCourseAsksForIt) {
    game.hdrEnabled = 1;
    startRace(MODE_CLASS_C, 1);
    for (int course : {1, 0}) {
        courseData.display.hdrSwitch = course;
        frame();
        const Drawn d = drawn();
        EXPECT_EQ(d.post, course ? 7 : 0);
        std::vector<E3DDrawnSprite> sprites;
        for (const E3DDrawnSprite& s : E3DLastFrame().sprites)
            if (s.scene == game.swapChain) sprites.push_back(s);
        ASSERT_FALSE(sprites.empty());
        EXPECT_EQ(sprites[0].sprite, raceObjects.post.sceneSprite);  // the scene picture first
        int hdrShown = 0;
        for (const E3DDrawnSprite& s : sprites) hdrShown += s.sprite == raceObjects.post.hdrSprite;
        EXPECT_EQ(hdrShown, course) << "course HDR switch " << course;
    }
    // Without the setting, the course's switch does nothing.
    game.hdrEnabled = 0;
    courseData.display.hdrSwitch = 1;
    frame();
    EXPECT_EQ(drawn().post, 0);
}

TEST_F(RaceScene, HdrTuningKeysMoveTheParametersUnclamped) {
    startRace(MODE_CLASS_C, 1);
    const float* p = courseData.display.hdrParams;
    const float start[3] = {p[0], p[1], p[2]};
    frame({VK_Y, VK_J, VK_N});
    EXPECT_FLOAT_EQ(p[0], start[0] + 0.01f);
    EXPECT_FLOAT_EQ(p[1], start[1] - 0.01f);
    EXPECT_FLOAT_EQ(p[2], start[2] + 0.01f);
    for (int i = 0; i < 200; ++i) frame({VK_U});
    EXPECT_LT(p[0], 0.0f);
}

TEST_F(RaceScene, AFailingRenderCallAbandonsTheFrame) {
    startRace(MODE_CLASS_C, 1);
    frames(3);
    const long presents = E3DPresentCount();
    RenderTargetPair& target = raceObjects.post.sceneTarget;
    const RenderTargetPair saved = target;
    target.scene = 999999;  // a scene the engine does not know
    game.menuSubCursor = LEAVE_RACE;
    EXPECT_EQ(raceSceneFrame(), 1);
    EXPECT_EQ(E3DPresentCount(), presents);
    EXPECT_EQ(game.sceneCode, SCENE_RACE);  // nothing after the failure happened: the race is not left
    target = saved;
    EXPECT_EQ(raceSceneFrame(), 0);
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
}

TEST_F(RaceScene, RainOverlayAndItsScroll) {
    startRace(MODE_CLASS_C, 1);
    runToStart();
    frame({VK_P});  // frozen: rain stays where the test puts it
    race.rainFrames = 300;
    race.rainScroll = 0;
    raceCars[race.viewCar].groundMaterial = raceObjects.surfaceMaterials[0];
    frame();
    auto drops = spritesNamed("rain.png");
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].colour.a, 18);  // 300 x 35 / 600, rounded
    EXPECT_EQ(drops[0].y, 30);
    EXPECT_EQ(drops[1].y, 30 - 600);
    race.rainScroll = 601;
    frame();
    EXPECT_EQ(race.rainScroll, 60);  // back to 30, then on by 30
    // Not on the dry road surface under the viewed car.
    raceCars[race.viewCar].groundMaterial = raceObjects.surfaceMaterials[4];
    frame();
    EXPECT_TRUE(spritesNamed("rain.png").empty());
}

TEST_F(RaceScene, NoRainWithoutChance) {
    struct Case {
        int chance;
        int rains;
    };
    // A chance of 699 lets every draw below 700 start the rain; 0 stops every draw.
    for (const Case k : {Case{0, 0}, Case{699, 1}}) {
        startRace(MODE_CLASS_C, 1);
        runToStart();
        race.rainChance = k.chance;
        race.rainEnabled = 1;
        raceCars[0].lap = 0;
        raceCars[0].raceSeconds = 40.0;
        frames(30);
        EXPECT_EQ(race.rainFrames > 0 ? 1 : 0, k.rains) << "chance " << k.chance;
        frame({VK_ESCAPE});
        frame({VK_RETURN});
        ASSERT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    }
}

}  // namespace

namespace {

// Race frames make no engine objects: everything a race draws was made by its set-up.
using racetest::RaceScene;
TEST_F(RaceScene, RaceFramesMakeNoEngineObjects) {
    startRace(MODE_CLASS_C, 1);
    frames(5);
    int before = -1, after = -2;
    E3DGetLiveObjectCount(&before);
    runToStart();
    frames(300);
    finishPlayer(3);
    frames(400);
    E3DGetLiveObjectCount(&after);
    EXPECT_EQ(after, before);
}

}  // namespace
