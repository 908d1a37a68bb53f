// The scene log a windowed key-driving script follows: one line per dispatched frame, in order,
// with the scene that ran, its frame count and the menu's cursors after the frame; nothing for a
// code without a scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "engine/e3d.h"
#include "support/test_support.h"

namespace {

struct Line {
    long frame;
    int scene, sceneFrames, cursor, subCursor, confirm, stamp, held;
};

Line now(size_t lines) {
    int held = 0;
    for (int k = 255; k >= 1; --k)
        if (game.keyState[k] == 1) held = k;
    return {long(lines) + 1, game.sceneCode, game.sceneFrames, game.menuCursor, game.menuSubCursor, game.menuConfirm,
            game.menuStamp, held};
}

TEST(SceneLog, EveryDispatchedFrameIsOneLineInOrder) {
    const std::string path = freshTempDir("app_scene_log") + "/scene.log";
    // Read once, at the first dispatched frame of the process: set before the game starts.
    ASSERT_EQ(setenv("ZK_SCENE_LOG", path.c_str(), 1), 0);
    ASSERT_EQ(startGameOnBuild(ZK_BUILD_DIR), "");

    std::vector<Line> expected;
    game.sceneCode = SCENE_TITLE;  // the title
    game.sceneFrames = 0;
    for (int i = 0; i < 40; ++i) {
        // Enter opens the title's menu once it takes keys, then Down moves its cursor.
        if (i == 30 || i == 34) {
            E3DFeedKey(i == 30 ? 13 : 40, 1);
            E3DFeedKey(i == 30 ? 13 : 40, 0);
        }
        ASSERT_EQ(dispatchScene(), 0);
        expected.push_back(now(expected.size()));
    }
    game.sceneCode = 9;  // no scene: nothing ran, nothing is logged
    EXPECT_EQ(dispatchScene(), 1);
    game.sceneCode = SCENE_TITLE;
    ASSERT_EQ(dispatchScene(), 0);
    expected.push_back(now(expected.size()));
    stopEngine();

    std::ifstream in(path);
    std::vector<Line> got;
    Line l{};
    while (in >> l.frame >> l.scene >> l.sceneFrames >> l.cursor >> l.subCursor >> l.confirm >> l.stamp >> l.held) got.push_back(l);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(got[i].frame, expected[i].frame);
        EXPECT_EQ(got[i].scene, expected[i].scene);
        EXPECT_EQ(got[i].sceneFrames, expected[i].sceneFrames);
        EXPECT_EQ(got[i].cursor, expected[i].cursor);
        EXPECT_EQ(got[i].subCursor, expected[i].subCursor);
        EXPECT_EQ(got[i].confirm, expected[i].confirm);
        EXPECT_EQ(got[i].stamp, expected[i].stamp);
        EXPECT_EQ(got[i].held, expected[i].held);
    }
    // The keys show in the log: the title's menu opened (stamp 1) and its cursor moved down.
    EXPECT_EQ(got[29].stamp, 0);
    EXPECT_EQ(got[31].stamp, 1);
    EXPECT_EQ(got[31].subCursor, 0);
    EXPECT_EQ(got.back().subCursor, 1);
    // The frame that read a key down names it: Enter (13), then Down (40).
    EXPECT_EQ(got[30].held, 13);
    EXPECT_EQ(got[34].held, 40);
    EXPECT_EQ(got[35].held, 0);
    // The title counts its frames, so the log shows a scene's progress, not only that it ran.
    EXPECT_GT(got.back().sceneFrames, got.front().sceneFrames);
}

}  // namespace
