// The scene log a windowed key-driving script follows: one line per dispatched frame, in order,
// with the scene that ran and its frame count after the frame; nothing for a code without a scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/game_state.h"
#include "support/test_support.h"

namespace {

struct Line {
    long frame;
    int scene, sceneFrames;
};

TEST(SceneLog, EveryDispatchedFrameIsOneLineInOrder) {
    const std::string path = freshTempDir("app_scene_log") + "/scene.log";
    // Read once, at the first dispatched frame of the process: set before the game starts.
    ASSERT_EQ(setenv("ZK_SCENE_LOG", path.c_str(), 1), 0);
    ASSERT_EQ(startGameOnBuild(ZK_BUILD_DIR), "");

    std::vector<Line> expected;
    game.sceneCode = 0;  // the title
    game.sceneFrames = 0;
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(dispatchScene(), 0);
        expected.push_back({long(expected.size()) + 1, game.sceneCode, game.sceneFrames});
    }
    game.sceneCode = 9;  // no scene: nothing ran, nothing is logged
    EXPECT_EQ(dispatchScene(), 1);
    game.sceneCode = 0;
    ASSERT_EQ(dispatchScene(), 0);
    expected.push_back({long(expected.size()) + 1, game.sceneCode, game.sceneFrames});
    stopEngine();

    std::ifstream in(path);
    std::vector<Line> got;
    Line l{};
    while (in >> l.frame >> l.scene >> l.sceneFrames) got.push_back(l);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(got[i].frame, expected[i].frame);
        EXPECT_EQ(got[i].scene, expected[i].scene);
        EXPECT_EQ(got[i].sceneFrames, expected[i].sceneFrames);
    }
    // The title counts its frames, so the log shows a scene's progress, not only that it ran.
    EXPECT_GT(got.back().sceneFrames, got.front().sceneFrames);
}

}  // namespace
