// zk-model on the Blender-made example body and course (tests/fixtures/gltf, made by
// scripts/blender-example): what it accepts it writes where the game reads it, and what breaks a
// rule is refused with a message saying which.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "engine/e3d.h"
#include "race_org/car_assembly.h"
#include "support/test_support.h"

namespace {

const std::string FIXTURES = std::string(ZK_SOURCE_DIR) + "/tests/fixtures/gltf/";
const std::string TOOL = std::string(ZK_BUILD_DIR) + "/zk-model";

// Runs zk-model with the arguments; its exit status, and what it said on both streams.
int run(const std::string& args, std::string& said, const std::string& dir) {
    const std::string log = dir + "/said.txt";
    const int rc = std::system((TOOL + " " + args + " > " + log + " 2>&1").c_str());
    said = readFile(log);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A fixture changed by edit, written into dir.
std::string edited(const std::string& fixture, const std::string& dir, void (*edit)(nlohmann::json&)) {
    nlohmann::json doc = nlohmann::json::parse(readFile(FIXTURES + fixture));
    edit(doc);
    const std::string path = dir + "/" + fixture;
    EXPECT_TRUE(writeFile(path, doc.dump()));
    return path;
}

nlohmann::json* node(nlohmann::json& doc, const std::string& name) {
    for (auto& n : doc["nodes"])
        if (n.value("name", "") == name) return &n;
    return nullptr;
}

class ZkModel : public ::testing::Test {
protected:
    void SetUp() override {
        dir = freshTempDir("zk_model");
        data = dir + "/data";
        ASSERT_EQ(std::system(("mkdir -p " + data + "/model/car " + data + "/model/course/3").c_str()), 0);
        ASSERT_TRUE(writeFile(data + "/model/car/carnum.ini", "41\n"));
    }
    std::string dir, data, said;
};

TEST_F(ZkModel, AnswersHelpAndRefusesBadArguments) {
    EXPECT_EQ(run("--help", said, dir), 0);
    for (const char* bad : {"", "info", "paint x.glb", "body x.glb", "body x.glb 100", "course x.glb 15", "info x --paint d",
                            "info x --bogus"})
        EXPECT_EQ(run(bad, said, dir), 2) << bad;
}

TEST_F(ZkModel, WritesABodyTheGameLoads) {
    ASSERT_EQ(run("body " + FIXTURES + "example_car.gltf 39 --data " + data, said, dir), 0) << said;
    const std::string folder = data + "/model/car/39/";
    for (const char* f : {"car.sig", "body39.png", "bodycolor39.png", "bodysp39.png"})
        EXPECT_FALSE(readFile(folder + f).empty()) << f;
    // Encoded as bodies below 40 are, and loaded as the race loads it: its names are there and
    // it has the game's size (the file is in metres; the game loads bodies at 0.3).
    ASSERT_NE(startHeadlessEngine(), 0);
    const std::string raw = readFile(folder + "car.sig");
    EXPECT_NE(raw.substr(0, 4), "glTF");
    std::vector<unsigned char> buf(raw.size());
    ASSERT_EQ(E3DDecodeBeta((folder + "car.sig").c_str(), modelDecodeKey, buf.data(), int(buf.size())), 0);
    int model = 0;
    ASSERT_EQ(E3DSigLoadFromBuf(folder.c_str(), buf.data(), int(buf.size()), 0, CAR_MODEL_SCALE, &model), 0);
    int body = -3, lamp = -3, lampPart = -1;
    E3DGetMaterialNoByName(model, "body", &body);
    E3DGetMaterialNoByName(model, "mat_bl", &lamp);
    E3DGetPartNoByName(model, "blight", &lampPart);
    EXPECT_GE(body, 0);
    EXPECT_GE(lamp, 0);
    EXPECT_GE(lampPart, 0);
    E3DDestroyHandlerSet(model);
    stopEngine();
    // The next number adds a body.
    ASSERT_EQ(run("body " + FIXTURES + "example_car.gltf 41 --data " + data, said, dir), 0) << said;
    EXPECT_EQ(readFile(data + "/model/car/carnum.ini"), "42\n");
    EXPECT_EQ(run("body " + FIXTURES + "example_car.gltf 43 --data " + data, said, dir), 1) << said;
}

TEST_F(ZkModel, RefusesBodiesThatBreakARule) {
    struct Case {
        const char* what;
        void (*edit)(nlohmann::json&);
        const char* says;
    } cases[] = {
        {"no brake lamp", [](nlohmann::json& d) { (*node(d, "blight"))["name"] = "lamp"; }, "\"blight\""},
        {"turned round", [](nlohmann::json& d) { (*node(d, "blight"))["translation"] = {0, 0, 5.06}; }, "faces backwards"},
        {"twice the size", [](nlohmann::json& d) { for (auto& n : d["nodes"]) n["scale"] = {2, 2, 2}; }, "m wide"},
        {"no body material", [](nlohmann::json& d) { d["materials"][0]["name"] = "paint"; }, "\"body\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = edited("example_car.gltf", dir, c.edit);
        EXPECT_EQ(run("body " + file + " 5 --data " + data, said, dir), 1);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_NE(said.find(file), std::string::npos) << said;
    }
    // The file in place is refused whole: nothing was written.
    EXPECT_TRUE(readFile(data + "/model/car/5/car.sig").empty());
}

TEST_F(ZkModel, WritesACourseAndRefusesOneThatBreaksARule) {
    ASSERT_EQ(run("course " + FIXTURES + "example_course.gltf 3 --data " + data, said, dir), 0) << said;
    for (const char* f : {"track.sig", "road.mqo", "wall.mqo", "lset.tdf", "sset.tdf", "aiset.tdf", "pit_aiset.tdf",
                          "rset.tdf", "mset.tdf", "pset.tdf", "map.png"})
        EXPECT_FALSE(readFile(data + "/model/course/3/" + f).empty()) << f;
    struct Case {
        const char* what;
        void (*edit)(nlohmann::json&);
        const char* says;
    } cases[] = {
        {"a checkpoint off the road", [](nlohmann::json& d) { (*node(d, "checkpoint.005"))["translation"] = {200, 0, 0}; },
         "not closed"},
        {"no walls", [](nlohmann::json& d) {
             for (auto& n : d["nodes"])
                 if (n.value("name", "").rfind("wall", 0) == 0) n["name"] = "fence";
         }, "no walls"},
        {"the start the wrong way", [](nlohmann::json& d) {
             for (auto& n : d["nodes"]) {
                 const std::string name = n.value("name", "");
                 if (name.rfind("checkpoint.", 0) == 0) n["name"] = "checkpoint." + std::to_string(999 - std::stoi(name.substr(11)));
             }
         }, "towards +Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = edited("example_course.gltf", dir, c.edit);
        EXPECT_EQ(run("course " + file + " 3 --data " + data, said, dir), 1);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
    EXPECT_EQ(run("info " + FIXTURES + "example_course.gltf", said, dir), 0);
    EXPECT_NE(said.find("use: course (zk-model course FILE N): ready"), std::string::npos) << said;
}

}  // namespace
