// The glTF reader: files come in as the modelling tool shows them (glTF's right-handed frame
// turned into the game's left-handed one), and the reader keeps what the file says.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/core/model_internal.h"
#include "gltf_doc.h"
#include "support/test_support.h"

namespace {

class GltfTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        dir = freshTempDir("engine3d_gltf");
    }
    void TearDown() override {
        if (model) E3DDestroyHandlerSet(model);
        stopEngine();
    }
    // Loads text as a model file; the loaded model, or nullptr.
    const e3d::Model* load(const std::string& text, const char* name = "m.gltf") {
        if (model) E3DDestroyHandlerSet(model);
        model = 0;
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(writeFile(path, text));
        if (E3DSigLoad(path.c_str(), 0, 1.0f, &model) != 0) return nullptr;
        return e3d::models().get(model);
    }
    std::string dir;
    int model = 0;
};

void expectNear(glm::vec3 got, glm::vec3 want, const char* what) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-5f) << what << " axis " << k;
}

// One triangle lying flat, counter-clockwise seen from above in glTF's frame (its front is up),
// its corner at +X on the model's left, under the node transforms of each case. The game's X is
// glTF's mirrored: the left corner lands at -X, the front (+Z) stays in front, the face stays
// facing up whatever the transforms (a mirroring node scale included), and the normals turn
// with the positions.
TEST_F(GltfTest, ModelsComeInAsTheModellingToolShowsThem) {
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        std::string nodes;     // the mesh is on node 0; node 0 may be a child of node 1
        glm::vec3 leftCorner;  // where glTF's (1, 0, 0) lands
        glm::vec3 normal;      // where the file's normal (1, 0, 0) lands
    } cases[] = {
        {"no transform", "{\"mesh\":0}", {-1, 0, 0}, {-1, 0, 0}},
        {"moved left and forward", "{\"mesh\":0,\"translation\":[2,0,3]}", {-3, 0, 3}, {-1, 0, 0}},
        {"turned a quarter about up",
         "{\"mesh\":0,\"rotation\":[0," + std::to_string(s) + ",0," + std::to_string(s) + "]}", {0, 0, -1}, {0, 0, -1}},
        {"under a parent", "{\"mesh\":0,\"translation\":[0,1,0]},{\"children\":[0],\"translation\":[1,0,0]}", {-2, 1, 0},
         {-1, 0, 0}},
        {"mirrored by its own scale", "{\"mesh\":0,\"scale\":[-1,1,1]}", {1, 0, 0}, {1, 0, 0}},
        {"as a matrix", "{\"mesh\":0,\"matrix\":[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,5,1]}", {-1, 0, 5}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GltfDoc d;
        const int pos = d.vec3({0, 0, 0, 0, 0, 1, 1, 0, 0});
        const int nrm = d.vec3({1, 0, 0, 1, 0, 0, 1, 0, 0});
        const std::string text = d.text("\"nodes\":[" + c.nodes +
                                        "],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" +
                                        std::to_string(pos) + ",\"NORMAL\":" + std::to_string(nrm) + "}}]}]");
        const e3d::Model* m = load(text);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->tri.size(), 3u);
        // Vertices keep the file's order (only the faces' corner order turns).
        expectNear(m->pos[2], c.leftCorner, "left corner");
        expectNear(m->nrm[0], c.normal, "normal");
        expectNear(e3d::faceNormal(*m, 0), {0, 1, 0}, "face front");
    }
}

}  // namespace
