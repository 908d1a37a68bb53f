// The Grand Prix ending run: a veiled race the computer drives, the credits at their frames, the
// cameras taking turns, and the way back to the main menu.
#include "data/codes.h"
#include "race_scene_fixture.h"

namespace {

using racetest::RaceScene;
using racetest::u8s;

// Drives the ending run through the real dispatcher, one frame at a time, and checks it from the
// draw record, the sound states and the game state. Each test starts from the same set-up race and
// steps until the race frame counter reaches the moment of interest, so a check describes the
// frame just drawn.
class EndingRun : public RaceScene {
protected:
    void SetUp() override {
        RaceScene::SetUp();
        // Must precede startRace, which runs the set-up scene inside the call.
        game.progress.gpRound = GP_ENDING_RUN;
        startRace(MODE_GRAND_PRIX, 10);
    }
    // Alpha of the text, or -1 when it is not drawn in the last frame.
    static int alphaOf(const std::string& utf8) {
        const E3DDrawnText* t = text(utf8);
        return t ? t->colour.a : -1;
    }
};

TEST_F(EndingRun, CreditsAtTheirFrames) {
    const std::string header = u8s(u8"～ZK制作メンバー～");
    const std::string program = u8s(u8"プログラム・その他");
    const std::string graphics = u8s(u8"グラフィック全般");
    const std::string music = u8s(u8"BGM委託");
    const std::string thanks = "Thank You For Playing!";
    const std::string back = u8s(u8"ENTERでもどる");
    struct Line {
        int frame;
        const std::string& text;
        int alpha;  // -1: not shown
    };
    // Rows stay in ascending frame order because the loop only steps forward; a late row would be
    // checked against the wrong frame. Role lines lose 2 alpha a frame: 901 gives 255 - 2 = 253,
    // 1019 gives 255 - 238 = 17, and at 1020 the text is no longer drawn. The header vanishes at
    // 2700 without fading.
    const Line lines[] = {
        {60, header, -1},    {61, header, 255},    {480, program, -1},   {481, program, 255},
        {900, program, 255}, {901, program, 253},  {1019, program, 17},  {1020, program, -1},
        {1320, graphics, -1}, {1321, graphics, 255}, {1741, graphics, 253}, {1859, graphics, 17},
        {1860, graphics, -1}, {2161, music, 255},  {2581, music, 253},   {2699, music, 17},
        {2699, header, 255}, {2700, header, -1},   {2700, music, -1},    {3240, thanks, -1},
        {3241, thanks, 255}, {3480, back, -1},     {3481, back, 255},
    };
    for (const Line& l : lines) {
        while (race.raceFrame < l.frame) frame();
        EXPECT_EQ(alphaOf(l.text), l.alpha) << "frame " << l.frame;
        if (l.frame == 2581) {
            // The name lines go with their roles, one line below and fading with them.
            const E3DDrawnText* studio = textAt(590, 270);
            ASSERT_NE(studio, nullptr);
            EXPECT_EQ(studio->text.substr(0, 12), "Oxbow Studio");
            EXPECT_EQ(studio->colour.a, 253);
            EXPECT_EQ(textAt(570, 230)->text, music);
        }
    }
}

TEST_F(EndingRun, VeiledSilentComputerDrivenAndCamerasTakeTurns) {
    EXPECT_EQ(player().driverKind, 1);
    EXPECT_EQ(game.lapCount, 99);
    int sounds = 0;
    // -2 matches no camera mode, so the first frame after the start counts as a switch.
    int lastCamera = -2, switches = 0;
    for (int f = 1; f <= 1500; ++f) {
        frame();
        auto veil = spritesNamed("black.png");
        ASSERT_FALSE(veil.empty());
        // The fade-in of a race uses the same picture, so the last match is taken as the veil.
        EXPECT_EQ(veil.back().colour.a, 150);
        for (int n = 0; n <= 4; ++n) EXPECT_TRUE(spritesNamed("count" + std::to_string(n) + ".png").empty());
        EXPECT_TRUE(spritesNamed("hud_base.png").empty());
        EXPECT_EQ(textAt(60, 67), nullptr);
        int beep = 0, signal = 0;
        E3DIsSoundPlaying(game.assets.sig1, &beep);
        E3DIsSoundPlaying(game.assets.sig2, &signal);
        sounds += beep + signal;
        if (race.raceStarted && race.cameraMode != lastCamera) {
            ++switches;
            lastCamera = race.cameraMode;
            // Integer division makes 600-frame turns: 599 / 600 = 0 gives camera 3, 600 / 600 = 1
            // gives camera 2.
            EXPECT_EQ(race.cameraMode, (game.sceneFrames / 600) % 2 == 0 ? 3 : 2) << game.sceneFrames;
        }
    }
    EXPECT_EQ(sounds, 0);
    EXPECT_GE(switches, 3);  // 3, then 2 from 600 frames, then 3 again from 1200
}

TEST_F(EndingRun, EnterLeavesOnlyAfterTheCredits) {
    while (race.raceFrame < 3000) frame();
    frame({VK_RETURN});
    EXPECT_EQ(game.sceneCode, SCENE_RACE);
    while (race.raceFrame < 3240) frame();
    // This press lands in frame 3241, the first to show the thanks line and well before the return
    // prompt at 3481.
    frame({VK_RETURN});
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    EXPECT_EQ(game.raceMode, MODE_ENDING_RUN_LEFT);
    EXPECT_EQ(game.progress.gpRound, 0);
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_EQ(race.raceFrame, 0);
}

TEST_F(EndingRun, ThePauseMenuDoesNotRetire) {
    while (race.raceStarted == 0) frame();
    frame({VK_ESCAPE});
    // Without an open menu the Enter below would prove nothing; in an ordinary race it retires to
    // the main menu.
    ASSERT_EQ(race.pauseMenuOpen, 1);
    frame({VK_RETURN});
    EXPECT_EQ(game.sceneCode, SCENE_RACE);
    EXPECT_EQ(player().finished, 0);
}

}  // namespace
