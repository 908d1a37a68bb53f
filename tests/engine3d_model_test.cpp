// Models: loading .sig files, parts and materials by name, flags, the body-file encoding, and
// refusing damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/core/model_internal.h"
#include "engine/core/sig_writer.h"
#include "engine3d_fixtures.h"

namespace {

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(startHeadlessEngine(), 0);
        dir = freshTempDir("engine3d_model");
    }
    void TearDown() override { stopEngine(); }
    std::string dir;
};

const int KEY[10] = {11, -7, 1234567, 42, 0, 99, -100000, 5, 8, 31337};

// A triangle whose finite vertex the node's translation carries to infinity.
std::string farOutSig() {
    e3d::SigPartDesc part;
    part.name = "far";
    part.positions = {3e38f, 0, 0, 0, 0, 1, 1, 0, 0};
    part.indices = {0, 1, 2};
    part.faceMaterials = {0};
    part.translation[0] = 3e38f;
    std::vector<unsigned char> bytes;
    std::string error;
    EXPECT_TRUE(e3d::buildSig({e3d::SigMaterialDesc{}}, {part}, bytes, error)) << error;
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(ModelTest, PartsAndMaterialsByName) {
    int model = 0;
    ASSERT_EQ(E3DSigLoad(writeBoxSig(dir).c_str(), 0, 0.3f, &model), 0);
    int part = 99;
    ASSERT_EQ(E3DGetPartNoByName(model, "blight", &part), 0);
    EXPECT_EQ(part, 1);
    ASSERT_EQ(E3DGetPartNoByName(model, "nothing", &part), 0);
    EXPECT_EQ(part, -1);

    struct Case {
        const char* name;
        int expected;
    } cases[] = {{"side", 0}, {"top", 1}, {"mat_bl", 2}, {"glass", 3}, {"body", -3}, {"", -3}};
    for (const auto& c : cases) {
        int mat = 1234;
        EXPECT_EQ(E3DGetMaterialNoByName(model, c.name, &mat), 0) << c.name;
        EXPECT_EQ(mat, c.expected) << c.name;
    }
    // Face 0 of the box is on its top; face 11 on a side; the lamp's faces are mat_bl.
    int mat = -1;
    ASSERT_EQ(E3DGetMaterialNo(model, 0, 0, &mat), 0);
    EXPECT_EQ(mat, 1);
    ASSERT_EQ(E3DGetMaterialNo(model, 0, 11, &mat), 0);
    EXPECT_EQ(mat, 0);
    ASSERT_EQ(E3DGetMaterialNo(model, 1, 1, &mat), 0);
    EXPECT_EQ(mat, 2);
    EXPECT_NE(E3DGetMaterialNo(model, 0, 12, &mat), 0);
    EXPECT_NE(E3DGetMaterialNo(model, 2, 0, &mat), 0);
}

TEST_F(ModelTest, InvisibleFlagsAndMaterialAlphaDecideWhatIsDrawn) {
    int model = 0;
    ASSERT_EQ(E3DSigLoad(writeBoxSig(dir).c_str(), 0, 100.0f, &model), 0);
    E3DSetCameraPos({0, 300, -1000});
    E3DSetCameraTarget({0, 0, 0}, {0, 1, 0});
    auto drawn = [&](int pass) {
        size_t before = E3DCurrentFrame().models.size();
        EXPECT_EQ(E3DRender(game.swapChain, model, pass, 1, 0, 0), 0);
        const auto& rec = E3DCurrentFrame().models;
        EXPECT_EQ(rec.size(), before + 1);
        return rec.back().triangles;
    };
    // Opaque pass: the box (12 faces); transparent pass: the lamp (2 faces, mat_bl is BLEND).
    EXPECT_EQ(drawn(0), 12);
    EXPECT_EQ(drawn(1), 2);
    int flag = -1;
    ASSERT_EQ(E3DSetInvisibleFlag(model, 1, 1), 0);
    ASSERT_EQ(E3DGetInvisibleFlag(model, 1, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(drawn(1), 0);
    ASSERT_EQ(E3DSetInvisibleFlag(model, 1, 0), 0);
    EXPECT_EQ(drawn(1), 2);
    // Alpha 0 on one material hides its faces, -1 sets every material.
    ASSERT_EQ(E3DSetMaterialAlpha(model, 1, 0.0f), 0);
    EXPECT_EQ(drawn(0), 10);
    ASSERT_EQ(E3DSetMaterialAlpha(model, -1, 0.8f), 0);
    EXPECT_EQ(drawn(0), 12);
    EXPECT_EQ(drawn(1), 2);
    // Bad part and material numbers are refused.
    EXPECT_NE(E3DSetInvisibleFlag(model, 5, 1), 0);
    EXPECT_NE(E3DGetInvisibleFlag(model, -1, &flag), 0);
    EXPECT_NE(E3DSetMaterialAlpha(model, 4, 1.0f), 0);
    EXPECT_NE(E3DSetTextureToMaterial(model, 0, 9999), 0);
}

// A part of n small triangles round the origin, facing the camera on -z.
e3d::SigPartDesc fanPart(const char* name, int n) {
    e3d::SigPartDesc part;
    part.name = name;
    for (int k = 0; k < n; ++k) {
        const float x = float(k) * 12 - 40;
        part.positions.insert(part.positions.end(), {x, 0, 0, x + 10, 0, 0, x, 10, 0});
        part.indices.insert(part.indices.end(), {uint32_t(k * 3), uint32_t(k * 3 + 1), uint32_t(k * 3 + 2)});
        part.faceMaterials.push_back(0);
    }
    return part;
}

TEST_F(ModelTest, FarPartsStandInForTheirNearTwinsBeyondTheLodDistance) {
    // "body" has a far twin; "lamp" has none and always draws; "badge_far" draws only far off.
    const std::string path = dir + "/lod.sig";
    std::string error;
    ASSERT_TRUE(e3d::writeSig(path, {e3d::SigMaterialDesc{}},
                              {fanPart("body", 8), fanPart("body_far", 2), fanPart("lamp", 1), fanPart("badge_far", 4)}, nullptr, error))
        << error;
    int model = 0;
    ASSERT_EQ(E3DSigLoad(path.c_str(), 0, 1.0f, &model), 0);
    E3DSetProjection(10, 200000, 60);
    struct Case {
        const char* what;
        float cameraZ, modelZ;
        int triangles;
    };
    const Case cases[] = {
        {"close by", -500, 0, 8 + 1},
        {"just inside the distance", -(LOD_FAR_DISTANCE - 10), 0, 8 + 1},
        {"just beyond it", -(LOD_FAR_DISTANCE + 10), 0, 2 + 1 + 4},
        {"far off", -20000, 0, 2 + 1 + 4},
        {"the camera near the moved model", LOD_FAR_DISTANCE - 900, LOD_FAR_DISTANCE - 400, 8 + 1},
        {"the model moved away from the camera", -500, LOD_FAR_DISTANCE - 400, 2 + 1 + 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        E3DSetPos(model, {0, 0, k.modelZ});
        E3DSetCameraPos({0, 5, k.cameraZ});
        E3DSetCameraTarget({0, 5, k.modelZ}, {0, 1, 0});
        ASSERT_EQ(E3DRender(game.swapChain, model, 0, 1, 0, 0), 0);
        EXPECT_EQ(E3DCurrentFrame().models.back().triangles, k.triangles);
    }
    // The invisible flag still hides a far part.
    int badge = -1;
    ASSERT_EQ(E3DGetPartNoByName(model, "badge_far", &badge), 0);
    ASSERT_EQ(E3DSetInvisibleFlag(model, badge, 1), 0);
    ASSERT_EQ(E3DRender(game.swapChain, model, 0, 1, 0, 0), 0);
    EXPECT_EQ(E3DCurrentFrame().models.back().triangles, 2 + 1);
    E3DDestroyHandlerSet(model);
}

TEST_F(ModelTest, BetaEncodedBodyDecodesAndLoadsWithItsFolderTextures) {
    ASSERT_TRUE(writeSolidPng(dir + "/tex.png", 8, 4, 255, 0, 0, 255));
    std::vector<unsigned char> plain = boxSigBytes(true);
    std::string error;
    std::vector<e3d::SigMaterialDesc> none;
    std::vector<unsigned char> enc(plain.size());
    ASSERT_EQ(E3DEncodeBeta(plain.data(), int(plain.size()), KEY, enc.data()), 0);
    EXPECT_NE(std::memcmp(enc.data(), plain.data(), 4), 0);  // the GLB magic is hidden
    const std::string path = dir + "/car.sig";
    ASSERT_TRUE(writeFile(path, std::string(enc.begin(), enc.end())));

    std::vector<unsigned char> buf(enc.size());
    ASSERT_EQ(E3DDecodeBeta(path.c_str(), KEY, buf.data(), int(buf.size())), 0);
    EXPECT_EQ(buf, plain);
    int model = 0;
    ASSERT_EQ(E3DSigLoadFromBuf((dir + "/").c_str(), buf.data(), int(buf.size()), 0, 0.3f, &model), 0);
    int mat = -1;
    ASSERT_EQ(E3DGetMaterialNoByName(model, "top", &mat), 0);
    EXPECT_EQ(mat, 1);

    // A short buffer is refused, never overrun; a wrong key gives bytes that do not load.
    std::vector<unsigned char> small(buf.size() - 1);
    EXPECT_NE(E3DDecodeBeta(path.c_str(), KEY, small.data(), int(small.size())), 0);
    int wrong[10] = {};
    ASSERT_EQ(E3DDecodeBeta(path.c_str(), wrong, buf.data(), int(buf.size())), 0);
    int bad = 0;
    EXPECT_NE(E3DSigLoadFromBuf(dir.c_str(), buf.data(), int(buf.size()), 0, 0.3f, &bad), 0);
    EXPECT_NE(E3DDecodeBeta((dir + "/missing.sig").c_str(), KEY, buf.data(), int(buf.size())), 0);
}

TEST_F(ModelTest, DamagedFilesAreRefusedWithoutLeaks) {
    std::vector<unsigned char> good = boxSigBytes();
    std::string goodBytes(good.begin(), good.end());
    std::string flipped = goodBytes;
    flipped[goodBytes.size() / 2] ^= 0x5a;
    flipped[goodBytes.size() / 2 + 1] ^= 0x5a;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not glb", "hello, this is not a model at all"},
        {"truncated", goodBytes.substr(0, goodBytes.size() / 2)},
        {"header only", goodBytes.substr(0, 12)},
        {"node moves a vertex past the float range", farOutSig()},
    };
    int before = 0;
    ASSERT_EQ(E3DGetLiveObjectCount(&before), 0);
    for (const auto& c : cases) {
        const std::string path = dir + "/bad.sig";
        ASSERT_TRUE(writeFile(path, c.bytes));
        int model = 0;
        EXPECT_NE(E3DSigLoad(path.c_str(), 0, 1.0f, &model), 0) << c.what;
        EXPECT_NE(E3DLoadSigFileAsGround(path.c_str(), 1.0f, 0, &model), 0) << c.what;
    }
    // Damage inside the binary chunk may still parse; it must not crash either way.
    ASSERT_TRUE(writeFile(dir + "/flip.sig", flipped));
    int model = 0;
    if (E3DSigLoad((dir + "/flip.sig").c_str(), 0, 1.0f, &model) == 0) E3DDestroyHandlerSet(model);
    EXPECT_NE(E3DSigLoad((dir + "/none.sig").c_str(), 0, 1.0f, &model), 0);
    int after = 0;
    ASSERT_EQ(E3DGetLiveObjectCount(&after), 0);
    EXPECT_EQ(after, before);
    // Destroying a model releases it and its textures; a second destroy is refused.
    ASSERT_TRUE(writeSolidPng(dir + "/tex.png", 4, 4, 0, 255, 0, 255));
    ASSERT_EQ(E3DSigLoad(writeBoxSig(dir, true).c_str(), 0, 1.0f, &model), 0);
    int loaded = 0;
    E3DGetLiveObjectCount(&loaded);
    EXPECT_EQ(loaded, before + 2);  // the model and its picture
    EXPECT_EQ(E3DDestroyHandlerSet(model), 0);
    EXPECT_NE(E3DDestroyHandlerSet(model), 0);
    E3DGetLiveObjectCount(&after);
    EXPECT_EQ(after, before);
}

}  // namespace


namespace {

// A one-triangle model of the one material mat into sig; false (with the reason in error) when
// it cannot be built.
bool buildTriangleSig(const e3d::SigMaterialDesc& mat, std::string& sig, std::string& error) {
    e3d::SigPartDesc part;
    part.name = "tri";
    part.positions = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    part.uvs = {0, 0, 1, 0, 0, 1};
    part.indices = {0, 1, 2};
    part.faceMaterials = {0};
    std::vector<unsigned char> bytes;
    const bool built = e3d::buildSig({mat}, {part}, bytes, error);
    sig.assign(bytes.begin(), bytes.end());
    return built;
}

// A one-triangle model whose material names its picture by uri.
std::string texturedTriangleSig(const std::string& uri) {
    e3d::SigMaterialDesc mat;
    mat.name = "pic";
    mat.textureUri = uri;
    std::string sig, error;
    EXPECT_TRUE(buildTriangleSig(mat, sig, error)) << error;
    return sig;
}

// Pictures come only from the model's folder and the folders below it; a name that climbs out of
// it or names something other than a file leaves the material without a picture.
TEST_F(ModelTest, PicturesAreReadOnlyFromTheModelsFolder) {
    ASSERT_EQ(::mkdir((dir + "/models").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir + "/models/sub").c_str(), 0755), 0);
    ASSERT_TRUE(writeSolidPng(dir + "/outside.png", 4, 4, 255, 0, 0, 255));
    ASSERT_TRUE(writeSolidPng(dir + "/models/beside.png", 4, 4, 0, 255, 0, 255));
    ASSERT_TRUE(writeSolidPng(dir + "/models/sub/below.png", 4, 4, 0, 0, 255, 255));
    const std::string absolute = dir + "/outside.png";
    struct Case {
        const char* what;
        std::string uri;
        bool pictureLoads;
    } cases[] = {
        {"beside the model", "beside.png", true},
        {"in a folder below", "sub/below.png", true},
        {"climbing out with ..", "../outside.png", false},
        {"climbing out from a folder below", "sub/../../outside.png", false},
        {"an absolute path", absolute, false},
        {"a folder", "sub", false},
        {"a device", "../../../../../../../../dev/zero", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/models/m.sig";
        ASSERT_TRUE(writeFile(path, texturedTriangleSig(c.uri)));
        int before = 0, after = 0;
        ASSERT_EQ(E3DGetLiveObjectCount(&before), 0);
        int model = 0;
        ASSERT_EQ(E3DSigLoad(path.c_str(), 0, 1.0f, &model), 0);
        E3DGetLiveObjectCount(&after);
        EXPECT_EQ(after - before, c.pictureLoads ? 2 : 1);  // the model, and its picture when read
        EXPECT_EQ(E3DDestroyHandlerSet(model), 0);
    }
}

}  // namespace

namespace {

// The emissive factor and picture of a material are read as the file gives them: a factor alone
// glows flat, a picture shared with the base colour is read once for both, a picture of its own
// is a texture of the model's (freed with it), a factor out of 0..1 is clamped, and an emissive
// picture that is missing leaves the material without a glow.
TEST_F(ModelTest, EmissiveFactorAndPictureAreRead) {
    ASSERT_TRUE(writeSolidPng(dir + "/base.png", 4, 4, 200, 200, 200, 255));
    ASSERT_TRUE(writeSolidPng(dir + "/glow.png", 4, 4, 255, 240, 160, 255));
    struct Case {
        const char* what;
        float factor[3];
        const char* emissiveUri;
        glm::vec3 emissive;
        bool fromBase, ownPicture;
        int textures;  // live pictures the model holds
    } cases[] = {
        {"a factor alone", {1, 0.5f, 0.25f}, "", {1, 0.5f, 0.25f}, false, false, 1},
        {"the base picture", {1, 1, 1}, "base.png", {1, 1, 1}, true, false, 1},
        {"a picture of its own", {0.8f, 0.8f, 0.8f}, "glow.png", {0.8f, 0.8f, 0.8f}, false, true, 2},
        {"a factor out of range", {2, -1, 0.5f}, "", {1, 0, 0.5f}, false, false, 1},
        {"a missing picture", {1, 1, 1}, "missing.png", {0, 0, 0}, false, false, 1},
        {"no factor, a picture", {0, 0, 0}, "glow.png", {0, 0, 0}, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e3d::SigMaterialDesc mat;
        mat.name = "lamp";
        mat.textureUri = "base.png";
        std::copy(c.factor, c.factor + 3, mat.emissive);
        mat.emissiveUri = c.emissiveUri;
        std::string sig, error;
        ASSERT_TRUE(buildTriangleSig(mat, sig, error)) << error;
        ASSERT_TRUE(writeFile(dir + "/lamp.sig", sig));
        int before = 0, loaded = 0, after = 0;
        ASSERT_EQ(E3DGetLiveObjectCount(&before), 0);
        int model = 0;
        ASSERT_EQ(E3DSigLoad((dir + "/lamp.sig").c_str(), 0, 1.0f, &model), 0);
        E3DGetLiveObjectCount(&loaded);
        EXPECT_EQ(loaded - before, 1 + c.textures);
        const e3d::Model* m = e3d::models().get(model);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->materials.size(), 1u);
        const e3d::Material& got = m->materials[0];
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(got.emissive[k], c.emissive[k]);
        EXPECT_EQ(got.emissiveFromBase, c.fromBase);
        EXPECT_EQ(got.ownEmissiveTexture != 0, c.ownPicture);
        EXPECT_EQ(E3DDestroyHandlerSet(model), 0);
        E3DGetLiveObjectCount(&after);
        EXPECT_EQ(after, before);
    }
}


// A tunnel along z from 0 to 10000, 3600 wide (x -1800..1800) with its roof at 950 over a road at
// 0: the parts named "tunnel" that look down make the ground's shelter, and a point counts as
// under it as the light path's drawing tests it (the cell it falls in, up to just above the roof).
bool underShelter(const e3d::Model& m, float x, float y, float z) {
    const e3d::Model::Shelter& s = m.shelter;
    if (s.roof.empty()) return false;
    const int cx = std::clamp(int(std::floor((x - s.origin.x) / s.cell)), 0, s.nx - 1);
    const int cz = std::clamp(int(std::floor((z - s.origin.y) / s.cell)), 0, s.nz - 1);
    return y < s.roof[size_t(cz) * size_t(s.nx) + size_t(cx)] + 20;
}

e3d::Model tunnelGround(bool roofLooksDown) {
    e3d::Model m;
    m.isGround = true;
    m.castsShadow = true;
    m.parts.resize(2);
    m.parts[0].name = "road";
    m.parts[1].name = "tunnel";
    auto quad = [&](int part, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const uint32_t at = uint32_t(m.pos.size());
        for (const glm::vec3& p : {a, b, c, d}) m.pos.push_back(p);
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.tri.push_back(at + k);
        m.triPart.insert(m.triPart.end(), {part, part});
        m.triMaterial.insert(m.triMaterial.end(), {-1, -1});
    };
    quad(0, {-1800, 0, -20000}, {1800, 0, -20000}, {1800, 0, 30000}, {-1800, 0, 30000});
    if (roofLooksDown)
        quad(1, {-1800, 950, 0}, {1800, 950, 0}, {1800, 950, 10000}, {-1800, 950, 10000});
    // The tunnel's walls: part of it, but no roof.
    quad(1, {-1800, 0, 0}, {-1800, 0, 10000}, {-1800, 950, 10000}, {-1800, 950, 0});
    return m;
}

TEST(ShelterTest, RoofsOfTunnelPartsShelterWhatIsUnderThem) {
    e3d::Model m = tunnelGround(true);
    e3d::findShelter(m);
    ASSERT_FALSE(m.shelter.roof.empty());
    struct Case {
        const char* what;
        glm::vec3 p;
        bool under;
    } cases[] = {
        {"the road in the middle", {0, 0, 5000}, true},
        {"a car's roof in the middle", {300, 160, 5000}, true},
        {"the roof itself", {0, 950, 5000}, true},
        {"the foot of a wall", {-1800, 0, 5000}, true},
        {"the top of the other wall", {1800, 950, 5000}, true},
        {"just inside the mouth", {0, 0, 30}, true},
        {"above the roof", {0, 1200, 5000}, false},
        {"the road before the tunnel", {0, 0, -2000}, false},
        {"the road after it", {0, 0, 12000}, false},
        {"beside it", {-4000, 0, 5000}, false},
        {"far off the grid", {90000, 0, -90000}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(underShelter(m, c.p.x, c.p.y, c.p.z), c.under) << c.what;
}

TEST(ShelterTest, NoShelterWithoutARoofOrOffAGroundThatCastsShadows) {
    struct Case {
        const char* what;
        bool roof, ground, casts;
    } cases[] = {
        {"only the walls", false, true, true},
        {"not a ground", true, false, true},
        {"casting no shadow", true, true, false},
    };
    for (const Case& c : cases) {
        e3d::Model m = tunnelGround(c.roof);
        m.isGround = c.ground;
        m.castsShadow = c.casts;
        e3d::findShelter(m);
        EXPECT_TRUE(m.shelter.roof.empty()) << c.what;
        EXPECT_FALSE(underShelter(m, 0, 0, 5000)) << c.what;
    }
}

}  // namespace
