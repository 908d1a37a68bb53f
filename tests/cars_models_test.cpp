// The built car models: bodies, wheels, shadow and showrooms, loaded the way the game loads them
// and measured against the car's units (about 300 x 500, wheels 130 to each side, 110 ahead and
// 130 behind the origin, wheel centres 20 below it).
#include <gtest/gtest.h>
#include <stb_image.h>
#include <tiny_gltf.h>

#include <cfloat>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/e3d.h"
#include "race_org/car_assembly.h"
#include "support/test_support.h"

namespace {

const std::string DATA = std::string(ZK_BUILD_DIR) + "/data/";
constexpr float SCALE = 0.3f;

std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> bodyBytes(int n) {
    std::vector<unsigned char> b = fileBytes(DATA + "model/car/" + std::to_string(n) + "/car.sig");
    if (n < FIRST_PLAIN_BODY) E3DEncodeBeta(b.data(), int(b.size()), modelDecodeKey, b.data());
    return b;
}

struct Box {
    float lo[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, hi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    void add(const Box& o) {
        for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], o.lo[a]), hi[a] = std::max(hi[a], o.hi[a]);
    }
    float size(int a) const { return hi[a] - lo[a]; }
    float mid(int a) const { return (hi[a] + lo[a]) / 2; }
};

// World-unit bounds of every part, and of each material, from the GLB's accessors, in the game's
// frame: the file holds glTF's, whose X is the game's mirrored.
struct Parsed {
    tinygltf::Model model;
    std::map<std::string, Box> parts, materials;
    Box all;
};

bool parse(const std::vector<unsigned char>& glb, Parsed& p) {
    tinygltf::TinyGLTF loader;
    // Only the geometry is measured: pictures named by the model are not read.
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; },
                          nullptr);
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&p.model, &err, &warn, glb.data(), unsigned(glb.size()))) return false;
    for (const tinygltf::Node& node : p.model.nodes) {
        if (node.mesh < 0) continue;
        for (const tinygltf::Primitive& prim : p.model.meshes[size_t(node.mesh)].primitives) {
            const tinygltf::Accessor& acc = p.model.accessors[size_t(prim.attributes.at("POSITION"))];
            Box b;
            for (int a = 0; a < 3; ++a) b.lo[a] = float(acc.minValues[size_t(a)]) * SCALE, b.hi[a] = float(acc.maxValues[size_t(a)]) * SCALE;
            std::swap(b.lo[0], b.hi[0]);
            b.lo[0] = -b.lo[0], b.hi[0] = -b.hi[0];
            p.parts[node.name].add(b);
            p.materials[p.model.materials[size_t(prim.material)].name].add(b);
            p.all.add(b);
        }
    }
    return true;
}

bool exists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

class Cars : public ::testing::Test {
  protected:
    void SetUp() override { startHeadlessEngine(); }
    void TearDown() override { stopEngine(); }

    // The model at path loads as the game loads it, and its file parses into p.
    static void loadAndParse(const std::string& path, Parsed& p) {
        int m = 0;
        ASSERT_EQ(E3DSigLoad(path.c_str(), 0, SCALE, &m), 0);
        E3DDestroyHandlerSet(m);
        ASSERT_TRUE(parse(fileBytes(path), p));
    }
};

TEST_F(Cars, EveryBodyLoadsAsTheGameLoadsIt) {
    for (int n = 0; n <= 40; ++n) {
        SCOPED_TRACE("body " + std::to_string(n));
        const std::string folder = DATA + "model/car/" + std::to_string(n) + "/";
        const std::vector<unsigned char> raw = fileBytes(folder + "car.sig");
        ASSERT_GT(raw.size(), 12u);
        // Bodies below 40 are stored encoded, body 40 plain.
        EXPECT_EQ(std::string(raw.begin(), raw.begin() + 4) == "glTF", n >= FIRST_PLAIN_BODY);
        int model = 0;
        if (n < FIRST_PLAIN_BODY) {
            std::vector<unsigned char> buf(raw.size());
            ASSERT_EQ(E3DDecodeBeta((folder + "car.sig").c_str(), modelDecodeKey, buf.data(), int(buf.size())), 0);
            ASSERT_EQ(E3DSigLoadFromBuf(folder.c_str(), buf.data(), int(buf.size()), 0, SCALE, &model), 0);
        } else {
            ASSERT_EQ(E3DSigLoad((folder + "car.sig").c_str(), 0, SCALE, &model), 0);
        }
        expectCarBodyNames(model);
        E3DDestroyHandlerSet(model);
    }
}

TEST_F(Cars, BodiesHaveTheCarsSizeAndFaceForward) {
    std::set<std::string> shapes;
    for (int n = 0; n <= 40; ++n) {
        SCOPED_TRACE("body " + std::to_string(n));
        const std::vector<unsigned char> glb = bodyBytes(n);
        Parsed p;
        ASSERT_TRUE(parse(glb, p));
        shapes.insert(std::string(glb.begin(), glb.end()));
        const Box& b = p.all;
        EXPECT_NEAR(b.size(0), 300, 50);
        EXPECT_NEAR(b.size(2), 500, 50);
        EXPECT_GT(b.lo[1], -98.74f) << "body reaches into the ground";
        EXPECT_LT(b.hi[1], 280.0f);
        // Head lamps at the front (+z), the brake lamp at the back.
        ASSERT_TRUE(p.materials.count("light"));
        ASSERT_TRUE(p.parts.count("blight"));
        EXPECT_GT(p.materials["light"].mid(2), 150.0f);
        EXPECT_LT(p.parts["blight"].mid(2), -100.0f);
        // A far model stands in for the shell and the lamps, inside the near one's footprint
        // (the race keeps cars apart by the whole model's box).
        for (const char* part : {"body", "lights"}) {
            SCOPED_TRACE(part);
            ASSERT_TRUE(p.parts.count(part + std::string("_far")));
            const Box& nearBox = p.parts[part];
            const Box& farBox = p.parts[part + std::string("_far")];
            for (int a : {0, 2}) {
                EXPECT_GE(farBox.lo[a], b.lo[a]);
                EXPECT_LE(farBox.hi[a], b.hi[a]);
            }
            EXPECT_NEAR(farBox.size(2), nearBox.size(2), 30.0f);
        }
        // The painted body carries UVs inside the 512 x 512 picture.
        bool bodyUv = false;
        for (const tinygltf::Mesh& mesh : p.model.meshes)
            for (const tinygltf::Primitive& prim : mesh.primitives)
                if (p.model.materials[size_t(prim.material)].name == "body") {
                    const tinygltf::Accessor& uv = p.model.accessors[size_t(prim.attributes.at("TEXCOORD_0"))];
                    const tinygltf::BufferView& view = p.model.bufferViews[size_t(uv.bufferView)];
                    const float* t = reinterpret_cast<const float*>(p.model.buffers[size_t(view.buffer)].data.data() + view.byteOffset +
                                                                    uv.byteOffset);
                    bodyUv = true;
                    for (size_t i = 0; i < uv.count * 2; ++i) {
                        EXPECT_GE(t[i], 0.0f);
                        EXPECT_LE(t[i], 1.0f);
                    }
                }
        EXPECT_TRUE(bodyUv);
    }
    EXPECT_EQ(shapes.size(), 41u) << "every body is its own car";
}

TEST_F(Cars, BodyPicturesAndSpecialPaint) {
    int special = 0;
    for (int n = 0; n <= 40; ++n) {
        SCOPED_TRACE("body " + std::to_string(n));
        const std::string folder = DATA + "model/car/" + std::to_string(n) + "/";
        for (const char* stem : {"body", "bodycolor"}) {
            int w = 0, h = 0, ch = 0;
            unsigned char* px = stbi_load((folder + stem + std::to_string(n) + ".png").c_str(), &w, &h, &ch, 4);
            ASSERT_NE(px, nullptr) << stem;
            EXPECT_EQ(w, 512);
            EXPECT_EQ(h, 512);
            stbi_image_free(px);
        }
        const std::string sp = folder + "bodysp" + std::to_string(n) + ".png";
        if (!exists(sp)) continue;
        special++;
        // A special livery is drawn on its own in the garage and over the base layer in the race:
        // it must cover the picture completely for both to show the same car.
        int w = 0, h = 0, ch = 0;
        unsigned char* px = stbi_load(sp.c_str(), &w, &h, &ch, 4);
        ASSERT_NE(px, nullptr);
        int translucent = 0;
        for (int i = 0; i < w * h; ++i) translucent += px[i * 4 + 3] != 255;
        EXPECT_EQ(translucent, 0);
        stbi_image_free(px);
    }
    // The class A field runs bodies 10 and 17 in special paint; the paint shop must also be able
    // to refuse it on bodies without one.
    EXPECT_TRUE(exists(DATA + "model/car/10/bodysp10.png"));
    EXPECT_TRUE(exists(DATA + "model/car/17/bodysp17.png"));
    EXPECT_GT(special, 2);
    EXPECT_LT(special, 41);
}

TEST_F(Cars, WheelsShadowAndShowrooms) {
    const char* names[4] = {"f-l", "f-r", "r-r", "r-l"};
    for (int d = 1; d <= 3; ++d)
        for (int k = 0; k < 4; ++k) {
            const std::string path = DATA + "model/tire/normal" + std::to_string(d) + "/" + names[k] + std::to_string(d) + ".sig";
            SCOPED_TRACE(path);
            Parsed p;
            ASSERT_NO_FATAL_FAILURE(loadAndParse(path, p));
            // Centred on its axle (the race turns it about x), the tyre's radius is the ride height.
            EXPECT_NEAR(p.all.size(1) / 2, 78.74f, 1.0f);
            EXPECT_NEAR(p.all.mid(1), 0, 1.0f);
            EXPECT_NEAR(p.all.mid(2), 0, 1.0f);
            EXPECT_NEAR(p.all.mid(0), 0, 1.0f);
            // The rim faces outwards: left wheels (f-l, r-l) towards -x.
            ASSERT_TRUE(p.materials.count("rim"));
            EXPECT_EQ(p.materials["rim"].mid(0) < 0, k == 0 || k == 3);
        }
    {
        Parsed p;
        ASSERT_NO_FATAL_FAILURE(loadAndParse(DATA + "model/other/shadow.sig", p));
        ASSERT_EQ(p.model.materials.size(), 1u);
        EXPECT_EQ(p.model.materials[0].alphaMode, "BLEND");
        // Larger than a body (about 340 x 560): the picture's dark core covers the body's outline
        // and its soft edge falls outside it.
        EXPECT_NEAR(p.all.size(0), 460, 60);
        EXPECT_NEAR(p.all.size(2), 720, 80);
    }
    // Showroom.sig, Showroom3.sig and Showroom2.sig hold wheel designs 0, 1 and 2 where a car at
    // the origin has its wheels.
    const char* rooms[3] = {"Showroom.sig", "Showroom3.sig", "Showroom2.sig"};
    const float wx[4] = {-130, 130, 130, -130}, wz[4] = {110, 110, -130, -130};
    std::set<std::string> looks;
    for (int d = 0; d < 3; ++d) {
        const std::string path = DATA + "model/other/garage/" + rooms[d];
        SCOPED_TRACE(path);
        Parsed p;
        ASSERT_NO_FATAL_FAILURE(loadAndParse(path, p));
        for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(p.parts.count(names[k]));
            EXPECT_NEAR(p.parts[names[k]].mid(0), wx[k], 2);
            EXPECT_NEAR(p.parts[names[k]].mid(1), -20, 2);
            EXPECT_NEAR(p.parts[names[k]].mid(2), wz[k], 2);
        }
        // The camera of the garage scenes, (1000, 400, -800), stands inside the room.
        EXPECT_GT(p.all.hi[0], 1000.0f);
        EXPECT_LT(p.all.lo[2], -800.0f);
        EXPECT_GT(p.all.hi[1], 400.0f);
        for (const tinygltf::Material& mat : p.model.materials)
            if (mat.name == "rim") {
                std::string c;
                for (double v : mat.pbrMetallicRoughness.baseColorFactor) c += std::to_string(v) + ",";
                looks.insert(c);
            }
    }
    EXPECT_EQ(looks.size(), 3u) << "each showroom shows its own wheel design";
}

}  // namespace
