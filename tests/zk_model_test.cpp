// zk-model on the Blender-made example body and course (tests/fixtures/gltf, made by
// scripts/blender-example): what it accepts it writes where the game reads it, and what breaks a
// rule is refused with a message saying which; the body and course it writes race to the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "engine/e3d.h"
#include "race_org/car_assembly.h"
#include "race_org/race_definition.h"
#include "support/test_support.h"

namespace {

const std::string FIXTURES = std::string(ZK_SOURCE_DIR) + "/tests/fixtures/gltf/";
const std::string TOOL = std::string(ZK_BUILD_DIR) + "/zk-model";
const std::string RACE_TOOL = std::string(ZK_BUILD_DIR) + "/zk-race";

// Runs zk-model (or the tool given) with the arguments; its exit status, and what it said on both
// streams.
int run(const std::string& args, std::string& said, const std::string& dir, const std::string& tool = TOOL) {
    const std::string log = dir + "/said.txt";
    const int rc = std::system((tool + " " + args + " > " + log + " 2>&1").c_str());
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
    expectCarBodyNames(model);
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

// What zk-race says of one car: "  car  3 body 41 finished     place  4 race 0:42.617 best 0:19.650 ...".
struct RacedCar {
    int car = -1, body = -1, place = 0;
    bool finished = false;
    double race = 0, best = 0;
};

std::vector<RacedCar> racedCars(const std::string& said) {
    std::vector<RacedCar> cars;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        RacedCar c;
        int raceMin = 0, bestMin = 0;
        const size_t at = line.find(" place ");
        if (std::sscanf(line.c_str(), " car %d body %d", &c.car, &c.body) != 2 || at == std::string::npos ||
            std::sscanf(line.c_str() + at, " place %d race %d:%lf best %d:%lf", &c.place, &raceMin, &c.race, &bestMin,
                        &c.best) != 5)
            continue;
        c.finished = line.find(" finished ") < at;
        c.race += 60.0 * raceMin;
        c.best += 60.0 * bestMin;
        cars.push_back(c);
    }
    return cars;
}

// The modder's whole way, in a copy of the built data folder: the example body added as the next
// body, the example course in place of course 3, and an extra race of twelve cars all on that body
// on that course, raced by zk-race without a window to the finish.
TEST_F(ZkModel, TwelveBlenderBodiesRaceTheBlenderCourseToTheFinish) {
    const std::string built = dir + "/built";
    ASSERT_EQ(std::system(("cp -r " + std::string(ZK_BUILD_DIR) + "/data " + built).c_str()), 0);
    const int body = std::atoi(readFile(built + "/model/car/carnum.ini").c_str());
    ASSERT_GT(body, 0);
    const std::string n = std::to_string(body);
    ASSERT_EQ(run("body " + FIXTURES + "example_car.gltf " + n + " --data " + built, said, dir), 0) << said;
    ASSERT_EQ(run("course " + FIXTURES + "example_course.gltf 3 --data " + built, said, dir), 0) << said;

    // The race: the first shipped extra race with its entrants, course and every car's body
    // changed, written as the next definition.
    std::vector<std::string> rdf;
    {
        std::istringstream in(readFile(built + "/race/exrace0.rdf"));
        for (std::string line; std::getline(in, line);) rdf.push_back(line);
    }
    ASSERT_GE(rdf.size(), size_t(RACE_DEFINITION_LINES));
    rdf[5] = "10";  // entrants, less 2
    rdf[6] = "3";   // the course
    for (int car = 0; car < EXTRA_CARS; ++car) rdf[RACE_DEFINITION_HEAD_LINES + car * RACE_DEFINITION_ROW_LINES] = n;
    std::string text;
    for (const std::string& line : rdf) text += line + "\n";
    const std::string extra = std::to_string(std::atoi(readFile(built + "/race/racenum.ini").c_str()));
    ASSERT_TRUE(writeFile(built + "/race/exrace" + extra + ".rdf", text));

    const int laps = 3;
    const std::string args = "--data " + built + " --mode 11 --extra " + extra + " --laps " + std::to_string(laps) +
                             " --body " + n;
    EXPECT_EQ(run(args, said, dir, RACE_TOOL), 0) << said;
    EXPECT_NE(said.find("race mode 11 course 3 laps 3 seed 1: 12 cars, 12 finished"), std::string::npos) << said;
    const std::vector<RacedCar> cars = racedCars(said);
    ASSERT_EQ(cars.size(), size_t(12)) << said;
    std::set<int> places;
    double fastest = 1e9, slowest = 0;
    for (const RacedCar& c : cars) {
        SCOPED_TRACE("car " + std::to_string(c.car));
        EXPECT_EQ(c.body, body);
        EXPECT_TRUE(c.finished);
        places.insert(c.place);
        // A lap of the example course is a few hundred metres: seconds, not minutes. Race time
        // runs from the car's own first crossing of the line, so it holds its laps and no long
        // stop: at least the laps at the car's best, at most half as long again.
        EXPECT_GT(c.best, 5.0);
        EXPECT_LT(c.best, 120.0);
        EXPECT_GE(c.race, laps * c.best - 0.05);
        EXPECT_LT(c.race, 1.5 * laps * c.best);
        fastest = std::min(fastest, c.race);
        slowest = std::max(slowest, c.race);
    }
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_LT(slowest, 1.5 * fastest);
}

}  // namespace
