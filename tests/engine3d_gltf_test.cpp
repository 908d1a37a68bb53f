// The glTF reader: files come in as the modelling tool shows them (glTF's right-handed frame
// turned into the game's left-handed one), and the reader keeps what the file says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/core/model_internal.h"
#include "gltf_doc.h"
#include "support/test_support.h"

namespace {

const std::string FIXTURES = std::string(ZK_SOURCE_DIR) + "/tests/fixtures/gltf/";

class GltfTest : public ::testing::Test {
protected:
    void SetUp() override {
        swapChain = startHeadlessEngine();
        ASSERT_NE(swapChain, 0);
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
    // Loads a fixture made by Blender (tests/fixtures/make_gltf_fixtures.py).
    const e3d::Model* fixture(const std::string& name) {
        if (model) E3DDestroyHandlerSet(model);
        model = 0;
        if (E3DSigLoad((FIXTURES + name).c_str(), 0, 1.0f, &model) != 0) return nullptr;
        return e3d::models().get(model);
    }
    int part(const char* name) {
        int p = -1;
        E3DGetPartNoByName(model, name, &p);
        return p;
    }
    std::string dir;
    int swapChain = 0;
    int model = 0;
};

// Bounds of the faces of a part and of the parts below it.
struct Bounds {
    glm::vec3 lo{1e30f}, hi{-1e30f};
    int faces = 0;
};
Bounds subtree(const e3d::Model& m, int part) {
    Bounds b;
    for (size_t f = 0; f < m.triPart.size(); ++f) {
        bool below = false;
        for (int p = m.triPart[f], steps = 0; p >= 0 && steps < 64; p = m.parts[size_t(p)].parent, ++steps)
            below = below || p == part;
        if (!below) continue;
        ++b.faces;
        for (int k = 0; k < 3; ++k) {
            b.lo = glm::min(b.lo, m.pos[m.tri[f * 3 + size_t(k)]]);
            b.hi = glm::max(b.hi, m.pos[m.tri[f * 3 + size_t(k)]]);
        }
    }
    return b;
}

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

// A block made in Blender with a cube on the model's left side, one at its nose and one on its
// roof comes in with the left cube at the game's left (-X), the nose ahead (+Z) and the roof
// above; so do the same model quantized by gltfpack and quantized and compressed with
// meshoptimizer, which keep its parts in named nodes above unnamed mesh nodes.
TEST_F(GltfTest, BlenderModelsKeepTheirSidesQuantizedOrCompressed) {
    const char* files[] = {"orientation.gltf", "quantized.gltf", "meshopt.gltf"};
    Bounds first[4];
    const char* names[4] = {"body", "left", "nose", "roof"};
    for (const char* f : files) {
        SCOPED_TRACE(f);
        const e3d::Model* m = fixture(f);
        ASSERT_NE(m, nullptr);
        Bounds b[4];
        for (int i = 0; i < 4; ++i) {
            ASSERT_GE(part(names[i]), 0) << names[i];
            b[i] = subtree(*m, part(names[i]));
            EXPECT_EQ(b[i].faces, 12) << names[i];
        }
        EXPECT_NEAR(b[1].hi.x, -1.25f, 0.01f);  // the left cube: Blender x 1.25..1.75
        EXPECT_NEAR(b[1].lo.x, -1.75f, 0.01f);
        EXPECT_NEAR(b[2].lo.z, 1.75f, 0.01f);   // the nose: Blender y -2.25..-1.75
        EXPECT_NEAR(b[3].lo.y, 1.75f, 0.01f);   // the roof: Blender z 1.75..2.25
        EXPECT_NEAR(b[0].hi.x, 0.5f, 0.01f);
        if (f == files[0]) {
            std::copy(b, b + 4, first);
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            expectNear(glm::round(b[i].lo * 100.0f), glm::round(first[i].lo * 100.0f), names[i]);
            expectNear(glm::round(b[i].hi * 100.0f), glm::round(first[i].hi * 100.0f), names[i]);
        }
    }
}

// A cube exported without normals is shaded flat: every corner of a face carries that face's
// normal, pointing out of the cube.
TEST_F(GltfTest, NoNormalsInTheFileMeansFlatFaces) {
    const e3d::Model* m = fixture("flat_normals.gltf");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->tri.size(), 36u);
    for (size_t f = 0; f < 12; ++f) {
        const glm::vec3 n = e3d::faceNormal(*m, int(f));
        glm::vec3 centre(0);
        for (int k = 0; k < 3; ++k) centre += m->pos[m->tri[f * 3 + size_t(k)]] / 3.0f;
        EXPECT_GT(glm::dot(n, centre), 0.5f) << "face " << f << " faces inwards";
        for (int k = 0; k < 3; ++k) expectNear(m->nrm[m->tri[f * 3 + size_t(k)]], n, "corner normal");
    }
}

// COLOR_0 is kept per vertex: the cube's four top corners red, the bottom ones white.
TEST_F(GltfTest, VertexColoursAreKept) {
    const e3d::Model* m = fixture("vertex_colours.gltf");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->col.size(), m->pos.size());
    int red = 0;
    for (size_t i = 0; i < m->pos.size(); ++i) {
        const bool top = m->pos[i].y > 0;
        red += top;
        const glm::vec4 c = m->col[i];
        EXPECT_NEAR(c.r, 1, 1e-3f);
        EXPECT_NEAR(c.g, top ? 0 : 1, 1e-3f);
        EXPECT_NEAR(c.b, top ? 0 : 1, 1e-3f);
        EXPECT_NEAR(c.a, 1, 1e-3f);
    }
    EXPECT_EQ(red, int(m->pos.size()) / 2);
    // A model without colours keeps none (it draws with white).
    ASSERT_NE(fixture("orientation.gltf"), nullptr);
    EXPECT_TRUE(e3d::models().get(model)->col.empty());
}

// The picture placed by a Mapping node (KHR_texture_transform: scale 2, offset 0.25, -1.5) and its
// sampler (clamped, nearest) are what the model gets.
TEST_F(GltfTest, TextureTransformAndSamplerAreKept) {
    const e3d::Model* m = fixture("texture_transform.gltf");
    ASSERT_NE(m, nullptr);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 uv : m->uv) lo = glm::min(lo, uv), hi = glm::max(hi, uv);
    EXPECT_NEAR(lo.x, 0.25f, 1e-4f);
    EXPECT_NEAR(hi.x, 2.25f, 1e-4f);
    EXPECT_NEAR(lo.y, -1.5f, 1e-4f);
    EXPECT_NEAR(hi.y, 0.5f, 1e-4f);
    ASSERT_EQ(m->materials.size(), 1u);
    const e3d::Texture* t = e3d::textures().get(m->materials[0].ownTexture);
    ASSERT_NE(t, nullptr);
    const int want[4] = {33071, 33071, 9984, 9728};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(t->sampler[k], want[k]) << k;
}

// A material's texCoord picks the UV set it reads; the transform's own texCoord overrides it.
TEST_F(GltfTest, TextureCoordinateSetsArePicked) {
    struct Case {
        const char* what;
        std::string info;  // the baseColorTexture object
        float u;           // u of the first vertex
    } cases[] = {
        {"set 0 by default", "{\"index\":0}", 0.1f},
        {"set 1 named", "{\"index\":0,\"texCoord\":1}", 0.7f},
        {"the transform's set wins", "{\"index\":0,\"texCoord\":0,\"extensions\":{\"KHR_texture_transform\":{\"texCoord\":1}}}",
         0.7f},
        {"a set the primitive lacks", "{\"index\":0,\"texCoord\":3}", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GltfDoc d;
        const int pos = d.vec3({0, 0, 0, 0, 0, 1, 1, 0, 0});
        const int uv0 = d.vec2({0.1f, 0, 0.1f, 1, 0.1f, 0});
        const int uv1 = d.vec2({0.7f, 0, 0.7f, 1, 0.7f, 0});
        const e3d::Model* m =
            load(d.text("\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" +
                        std::to_string(pos) + ",\"TEXCOORD_0\":" + std::to_string(uv0) + ",\"TEXCOORD_1\":" +
                        std::to_string(uv1) + "},\"material\":0}]}],\"materials\":[{\"pbrMetallicRoughness\":{" +
                        "\"baseColorTexture\":" + c.info + "}}],\"textures\":[{}]"));
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->uv[0].x, c.u, 1e-6f);
    }
}

// Blender writes the alpha of the base colour for opaque materials too: an opaque material is
// drawn opaque, in the opaque pass; blended and clipped ones keep their alpha.
TEST_F(GltfTest, OnlyBlendAndMaskMaterialsUseAlpha) {
    const e3d::Model* m = fixture("alpha_modes.gltf");
    ASSERT_NE(m, nullptr);
    struct Case {
        const char* name;
        float alpha;
        bool blend, mask;
        int pass;
    } cases[] = {{"opaque", 1, false, false, 0}, {"blended", 0.5f, true, false, 1}, {"clipped", 0.5f, false, true, 0}};
    E3DSetPos(model, {0, 0, 20});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int no = -3;
        E3DGetMaterialNoByName(model, c.name, &no);
        ASSERT_GE(no, 0);
        const e3d::Material& mat = m->materials[size_t(no)];
        EXPECT_FLOAT_EQ(mat.colour.a, c.alpha);
        EXPECT_EQ(mat.blend, c.blend);
        EXPECT_EQ(mat.mask, c.mask);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> drawn;
            e3d::piecesToDraw(*m, swapChain, pass, false, drawn);
            const bool found = std::any_of(drawn.begin(), drawn.end(), [&](int i) { return m->pieces[size_t(i)].material == no; });
            EXPECT_EQ(found, pass == c.pass) << "pass " << pass;
        }
    }
}

// A picture's alpha does not make an opaque material see-through either.
TEST_F(GltfTest, OpaqueMaterialsIgnoreTheirPicturesAlpha) {
    ASSERT_TRUE(writeSolidPng(dir + "/half.png", 2, 2, 255, 0, 0, 128));
    for (const char* mode : {"OPAQUE", "BLEND"}) {
        SCOPED_TRACE(mode);
        GltfDoc d;
        const int pos = d.vec3({0, 0, 0, 0, 0, 1, 1, 0, 0});
        const e3d::Model* m = load(d.text(
            "\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(pos) +
            "},\"material\":0}]}],\"materials\":[{\"alphaMode\":\"" + mode +
            "\",\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":0}}}],\"textures\":[{\"source\":0}],"
            "\"images\":[{\"uri\":\"half.png\"}]"));
        ASSERT_NE(m, nullptr);
        const e3d::Texture* t = e3d::textures().get(m->materials[0].ownTexture);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->hasAlpha, std::strcmp(mode, "BLEND") == 0);
    }
}

// An opaque material's picture is made when a draw first shows it: one given another texture
// before then (a car body's paint) never makes its own, and gets it back when the texture is
// taken away again; a picture whose data is damaged past its header leaves the material
// untextured at that draw, without failing it.
TEST_F(GltfTest, OpaquePicturesAreMadeWhenFirstDrawn) {
    ASSERT_TRUE(writeSolidPng(dir + "/red.png", 4, 4, 255, 0, 0, 255));
    ASSERT_TRUE(writeSolidPng(dir + "/blue.png", 4, 4, 0, 0, 255, 255));
    std::string damaged = readFile(dir + "/red.png");
    ASSERT_GT(damaged.size(), 40u);
    for (size_t i = 33; i < damaged.size() - 12; ++i) damaged[i] = char(0x5A);  // past the header chunk
    ASSERT_TRUE(writeFile(dir + "/damaged.png", damaged));
    int other = 0;
    ASSERT_EQ(E3DCreateTexture((dir + "/blue.png").c_str(), 0, 0, &other), 0);
    struct Case {
        const char* picture;
        bool replacedFirst;
    };
    for (const Case& c : {Case{"red.png", false}, Case{"red.png", true}, Case{"damaged.png", false}}) {
        SCOPED_TRACE(std::string(c.picture) + (c.replacedFirst ? " replaced before its first draw" : ""));
        GltfDoc d;
        const int pos = d.vec3({0, 0, 0, 0, 0, 1, 1, 0, 0});
        const e3d::Model* m = load(d.text(
            "\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(pos) +
            "},\"material\":0}]}],\"materials\":[{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":0}}}],"
            "\"textures\":[{\"source\":0}],\"images\":[{\"uri\":\"" + std::string(c.picture) + "\"}]"));
        ASSERT_NE(m, nullptr);
        E3DSetPos(model, {0, 0, 20});
        auto waiting = [&] { return !e3d::textures().get(m->materials[0].ownTexture)->waitingPicture.empty(); };
        auto draw = [&] {
            ASSERT_EQ(E3DBeginScene(swapChain, 0, -1), 0);
            EXPECT_EQ(E3DRender(swapChain, model, 0, 1, 0, 0), 0);
            ASSERT_EQ(E3DEndScene(), 0);
        };
        std::vector<int> seen;
        e3d::piecesToDraw(*m, swapChain, 0, false, seen);
        ASSERT_FALSE(seen.empty()) << "the triangle is in view";
        ASSERT_TRUE(waiting()) << "made at load";
        if (c.replacedFirst) {
            ASSERT_EQ(E3DSetTextureToMaterial(model, 0, other), 0);
            draw();
            EXPECT_TRUE(waiting()) << "the picture shown instead does not make the material's own";
            ASSERT_EQ(E3DSetTextureToMaterial(model, 0, 0), 0);
        }
        draw();
        EXPECT_FALSE(waiting()) << "the first draw of its own picture makes it";
        draw();
    }
}

// A part is its node with the nodes below it: hiding the door hides its handle; hiding the
// handle leaves the door.
TEST_F(GltfTest, HidingAPartHidesThePartsBelowIt) {
    const e3d::Model* m = fixture("hierarchy.gltf");
    ASSERT_NE(m, nullptr);
    const int door = part("door"), handle = part("handle");
    ASSERT_GE(door, 0);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(m->parts[size_t(handle)].parent, door);
    E3DSetPos(model, {0, 0, 20});
    struct Case {
        int hidden;
        bool doorDrawn, handleDrawn;
    } cases[] = {{-2, true, true}, {door, false, false}, {handle, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        E3DSetInvisibleFlag(model, -1, 0);
        if (c.hidden != -2) E3DSetInvisibleFlag(model, c.hidden, 1);
        std::vector<int> drawn;
        e3d::piecesToDraw(*m, swapChain, -1, false, drawn);
        auto drawnPart = [&](int p) {
            return std::any_of(drawn.begin(), drawn.end(), [&](int i) { return m->pieces[size_t(i)].part == p; });
        };
        EXPECT_EQ(drawnPart(door), c.doorDrawn);
        EXPECT_EQ(drawnPart(handle), c.handleDrawn);
    }
}

// A file that needs an extension the game does not read is refused, and the message names the
// extension and the file.
TEST_F(GltfTest, RequiredExtensionsTheGameDoesNotReadAreNamed) {
    struct Case {
        const char* file;
        const char* extension;
    } cases[] = {
        {"requires_draco.gltf", "KHR_draco_mesh_compression"},
        {"requires_lights.gltf", "KHR_lights_punctual"},
        {"requires_unknown.gltf", "EXT_made_up_by_a_modder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing::internal::CaptureStderr();
        const e3d::Model* m = fixture(c.file);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m, nullptr);
        EXPECT_NE(said.find(c.extension), std::string::npos) << said;
        EXPECT_NE(said.find(FIXTURES + c.file), std::string::npos) << said;
    }
    // The extensions it reads are no reason to refuse.
    for (const char* f : {"quantized.gltf", "meshopt.gltf", "texture_transform.gltf"}) EXPECT_NE(fixture(f), nullptr) << f;
}

}  // namespace
