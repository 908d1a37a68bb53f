// The question before a quit that would lose progress: Esc on the title and the window's close
// button ask only when the progress differs from the save (or a new game was never saved);
// Enter quits without saving, S saves and quits, Backspace returns to the scene that was running.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "data/codes.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "menus_fixture.h"

using namespace menutest;

namespace {


class QuitQuestion : public MenuScenes {
protected:
    void SetUp() override {
        MenuScenes::SetUp();
        game.sceneCode = SCENE_TITLE;
        runTo(21);  // the title takes Esc from its 21st frame
    }
    // Esc on the title, one press.
    void escape() { tap(VK_ESCAPE); }
    bool asking() { return game.quitQuestion == 1; }
};

// Which progress asks: the table gives what happened since the start-up and whether Esc asks.
TEST_F(QuitQuestion, EscOnTheTitleAsksOnlyWhenProgressWouldBeLost) {
    struct Case {
        const char* name;
        void (*happen)();
        bool asks;
    };
    const Case cases[] = {
        {"nothing played", [] {}, false},
        {"a new game, not saved", [] { resetProgress(); markNewGameUnsaved(); }, true},
        {"a new game, saved", [] { resetProgress(); markNewGameUnsaved(); saveProgress(); }, false},
        {"gold won after the save", [] { saveProgress(); game.progress.gold += 300; }, true},
        {"a record set", [] { game.progress.lapRecordSec[1][0] = 31.5f; }, true},
        {"loaded, then nothing", [] { game.progress.gold = 9; saveProgress(); game.progress.gold = 1; loadProgress(); }, false},
        {"changed and changed back", [] { saveProgress(); game.progress.gold += 5; game.progress.gold -= 5; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in a child process: quitting ends it.
        EXPECT_EXIT(
            {
                c.happen();
                escape();
                std::fprintf(stderr, asking() ? "asking\n" : "not asking\n");
                std::exit(3);
            },
            ::testing::ExitedWithCode(c.asks ? 3 : 0), c.asks ? "asking\n$" : "");
    }
}

// The question stands over the title: Backspace returns to it (the title runs on, Esc held from
// before does not ask again), Esc asks again, Enter quits with status 0 and saves nothing.
TEST_F(QuitQuestion, BackspaceReturnsAndEnterQuitsWithoutSaving) {
    resetProgress();
    markNewGameUnsaved();
    escape();
    ASSERT_TRUE(asking());
    const int titleFrames = game.sceneFrames;
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(game.sceneFrames, titleFrames);  // the title waits under the question
    EXPECT_TRUE(DrawnFrame::textStartingWith(u8s(u8"終了しますか？")) != nullptr);
    EXPECT_EQ(tap(VK_BACK), se(SE_BACK));
    EXPECT_FALSE(asking());
    frame();
    EXPECT_EQ(game.sceneFrames, titleFrames + 1);  // the title runs on
    E3DFeedKey(VK_ESCAPE, 1);
    frame();
    EXPECT_TRUE(asking());
    tap(VK_BACK);  // answered while Esc is still held: holding it does not ask again
    frame();
    EXPECT_FALSE(asking());
    E3DFeedKey(VK_ESCAPE, 0);
    frame();
    EXPECT_EQ(game.sceneFrames, titleFrames + 4);
    escape();
    ASSERT_TRUE(asking());
    EXPECT_EXIT(
        {
            tap(VK_RETURN);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(std::fopen("savedata.zkf", "rb"), nullptr);  // quit without saving
}

TEST_F(QuitQuestion, SSavesAndThenQuits) {
    game.progress.gold = 4444;
    escape();
    ASSERT_TRUE(asking());
    EXPECT_EXIT(
        {
            tap(VK_S);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string saved = readFile("savedata.zkf");
    ASSERT_EQ(saved.size(), 3716u);
    EXPECT_EQ(saved.substr(0, 4), std::string("\x5C\x11\x00\x00", 4));  // 4444
}

// A save that fails keeps the question up (the player was told why) and nothing is quit.
TEST_F(QuitQuestion, SWhenTheSaveFailsStaysOnTheQuestion) {
    game.progress.gold = 4444;
    const int held = platformTryLock("savedata.zkf.lock");  // another copy of the game is saving
    ASSERT_GE(held, 0);
    escape();
    ASSERT_TRUE(asking());
    const int messages = platformMessageCount();
    EXPECT_EQ(tap(VK_S), se(SE_REFUSED));
    EXPECT_TRUE(asking());
    EXPECT_EQ(platformMessageCount(), messages + 1);
    platformUnlock(held);
}

// Closing the window in the middle of a scene: with the progress saved the game ends at once;
// unsaved, the scene stops under the question and goes on where it was after Backspace.
TEST_F(QuitQuestion, ClosingTheWindowAsksInAnyScene) {
    game.sceneCode = SCENE_MAIN_MENU;
    game.sceneFrames = 0;
    runTo(30);
    EXPECT_EXIT(
        {
            platformAskClose();
            mainLoopStep();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    game.progress.gold = 800;  // a race won, say
    platformAskClose();
    mainLoopStep();
    ASSERT_TRUE(asking());
    mainLoopStep();
    EXPECT_EQ(game.sceneFrames, 30);
    EXPECT_EQ(game.sceneCode, SCENE_MAIN_MENU);
    tap(VK_BACK);
    EXPECT_FALSE(asking());
    mainLoopStep();
    EXPECT_EQ(game.sceneFrames, 31);
    EXPECT_EQ(game.progress.gold, 800);
}

}  // namespace
