// Car assembly from its files and parts, and its release: complete, stopped part-way, painted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/catalog.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "race_org/car_assembly.h"
#include "raceorg_fixture.h"

namespace {

// Tests compare this count before and after a car's life instead of expecting zero, so objects
// that were alive beforehand do not matter. The -1 stands out if the engine leaves n unwritten.
int liveObjects() {
    int n = -1;
    E3DGetLiveObjectCount(&n);
    return n;
}

// The race data folder is written once and shared by all the tests here, while the engine and the
// catalog are set up anew for each one. A test that changes or moves a file in the folder must
// therefore put it back.
struct AssemblyTest : ::testing::Test {
    static std::string root;
    static void SetUpTestSuite() { root = raceorg::writeRaceData("raceorg_assembly"); }
    void SetUp() override {
        startHeadlessEngine();
        fillCatalog();
        raceorg::useRaceData(root);
    }
    void TearDown() override { stopEngine(); }

    // RaceCar c{} zeroes the record, so every handle starts at 0, which the tests read as "not
    // made". The fixed part numbers (transmission 3, steering 2, brake 1, tank 2) are the catalog
    // rows that DriveParametersAndCurvesFromTheParts looks up, so change them in both places.
    RaceCar car(int body, int engine = 0, int wheel = 0, int paintKind = 0) {
        RaceCar c{};
        c.bodyId = body;
        c.engineId = engine;
        c.transmissionId = 3;
        c.steeringId = 2;
        c.brakeId = 1;
        c.tankId = 2;
        c.wheelId = wheel;
        c.paintKind = paintKind;
        c.paintColour[0] = c.paintColour[1] = c.paintColour[2] = 255;
        return c;
    }
    // Moves a file aside for the duration of a case.
    struct Hidden {
        std::string path;
        explicit Hidden(std::string p) : path(std::move(p)) { std::filesystem::rename(path, path + ".off"); }
        // Renaming in the destructor brings the file back even when an ASSERT leaves the test
        // early.
        ~Hidden() { std::filesystem::rename(path + ".off", path); }
    };
};
std::string AssemblyTest::root;

TEST_F(AssemblyTest, EncodedAndPlainBodies) {
    const float start[3] = {100, 200, 300};
    // 39 and 40 lie on the two sides of the limit between encoded and plain body files; 0 and 41
    // are a further body of each kind.
    for (int body : {39, 40, 0, 41}) {
        SCOPED_TRACE(body);
        RaceCar c = car(body);
        EXPECT_EQ(assembleCar(&c, start), 0);
        EXPECT_NE(c.model, 0);
        releaseCar(&c);
    }
    // Bodies below 40 go through the decoder: the same model written plain does not load as body 39.
    std::string path = root + "model/car/39/car.sig";
    // The encoded bytes are kept so that the last line of the test can restore body 39. The checks
    // in between are EXPECTs, which do not return, so the restore is reached even if one fails.
    std::string encoded = readFile(path);
    raceorg::writeBoxModel(path, nullptr, true);
    RaceCar c = car(39);
    EXPECT_EQ(assembleCar(&c, start), 1);
    EXPECT_EQ(c.model, 0);
    releaseCar(&c);
    writeFile(path, encoded);
}

TEST_F(AssemblyTest, DriveParametersAndCurvesFromTheParts) {
    const float start[3] = {1, 2, 3};
    // Each row ties an engine to its sound file stem, the rpm that goes with that sound and its
    // torque curve. Engine number and stem number differ: engine 13 uses "engine11" at 7000 rpm
    // and curve 5.
    struct Case {
        int engine;
        const char* stem;
        float soundRpm;
        int curve;
    } cases[] = {{1, "engine", 5000, 0}, {3, "engine", 5000, 1}, {13, "engine11", 7000, 5}, {14, "engine99", 2000, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.engine);
        RaceCar c = car(5, k.engine);
        // These leftovers must be gone after assembly; the end of the loop expects speed 0, lap
        // -1, lapSeconds[4] 0 and finished 0.
        c.speed = 55;  // race state of an earlier race
        c.lap = 3;
        c.lapSeconds[4] = 12.5;
        c.finished = 1;
        ASSERT_EQ(assembleCar(&c, start), 0);
        EXPECT_EQ(catalog.engines[k.engine].torqueCurve, k.curve);
        for (int i = 0; i < TORQUE_POINTS; ++i) {
            EXPECT_EQ(c.rpmPoints[i], ENGINE_CURVES[k.curve].rpm[i]);
            EXPECT_EQ(c.torquePoints[i], ENGINE_CURVES[k.curve].torque[i]);
        }
        EXPECT_STREQ(c.engineSoundName, k.stem);
        EXPECT_EQ(c.engineSoundRpm, k.soundRpm);
        EXPECT_EQ(c.engineSoundCount, 1);
        EXPECT_EQ(c.powerFactor, catalog.engines[k.engine].powerFactor);
        // The running condition and its starting value both come from the engine's durability, so
        // a new car begins undamaged.
        EXPECT_EQ(c.engineCondition, catalog.engines[k.engine].durability);
        EXPECT_EQ(c.engineConditionStart, catalog.engines[k.engine].durability);
        EXPECT_EQ(c.topGear, catalog.transmissions[3].gearCount);
        EXPECT_EQ(c.ratioGear[2], catalog.transmissions[3].gearRatios[2]);
        EXPECT_EQ(c.finalRatio, catalog.transmissions[3].finalRatio);
        EXPECT_EQ(c.steerLimit, catalog.steering[2].steerAngle);
        // steerRate and steerSpeed are both filled from the one catalog field steerSpeed.
        EXPECT_EQ(c.steerRate, catalog.steering[2].steerSpeed);
        EXPECT_EQ(c.steerSpeed, catalog.steering[2].steerSpeed);
        EXPECT_EQ(c.brakePower, catalog.brakes[1].brakePower);
        EXPECT_EQ(c.fuel, catalog.tanks[2].capacity);
        // The next four values are the same for every engine in the table and are compared with
        // plain numbers, not with catalog entries.
        EXPECT_EQ(c.ratioReverse, -3.0f);
        EXPECT_EQ(c.clutchFall, -10.0f);
        EXPECT_EQ(c.mass, 1620.0f);
        EXPECT_EQ(c.tireWearRear, 100.0f);
        // The race state starts again: lap -1, no place yet, dusty surface assumed.
        EXPECT_EQ(c.lap, -1);
        EXPECT_EQ(c.finalPlace, -1);
        EXPECT_EQ(c.dustSurface, 1);
        EXPECT_EQ(c.finished, 0);
        EXPECT_EQ(c.speed, 0.0f);
        EXPECT_EQ(c.lapSeconds[4], 0.0);
        // The start point has to reach both the car record and the engine's model, so x and z are
        // checked in the record and y on the model.
        EXPECT_EQ(c.pos[0], 1.0f);
        EXPECT_EQ(c.pos[2], 3.0f);
        E3DVec3 p{};
        E3DGetPos(c.model, &p);
        EXPECT_EQ(p.y, 2.0f);
        EXPECT_EQ(c.wheelPos[3][1], 1000.0f);
        EXPECT_GE(c.brakeLampPart, 0);
        EXPECT_GE(c.brakeLampMaterial, 0);
        releaseCar(&c);
    }
}

// Out-of-range part indices (a damaged save, a bad race definition) never read outside the catalog.
TEST_F(AssemblyTest, PartIndicesOutsideTheirTablesTakeEntryZero) {
    // The three bad indices cover a number far too high (99), a negative one (-4) and a tank
    // number of 4. assembleCar writes the corrected 0 back into the record, and the sound stem
    // shows that entry 0 was really used for the engine.
    RaceCar c = car(5, 99);
    c.transmissionId = -4;
    c.tankId = 4;
    const float start[3] = {0, 0, 0};
    ASSERT_EQ(assembleCar(&c, start), 0);
    EXPECT_EQ(c.engineId, 0);
    EXPECT_EQ(c.transmissionId, 0);
    EXPECT_EQ(c.tankId, 0);
    EXPECT_STREQ(c.engineSoundName, "engine13");
    releaseCar(&c);
}

// Whatever step fails, the car keeps what was made and releaseCar frees exactly that.
TEST_F(AssemblyTest, ReleaseBalancesAfterEveryStoppingPoint) {
    // The flags run in the order of assembly, so a missing file leaves its own stage and all later
    // ones false. With clash.wav gone, for example, wheels and quaternions exist but sounds, smoke
    // and texture do not.
    struct Case {
        const char* missing;  // file moved aside, relative to the data folder ("" for none)
        int wheel;
        bool wheelsMade, quatsMade, soundsMade, smokeMade, textureMade;
    } cases[] = {
        {"", 0, true, true, true, true, true},
        {"model/other/shadow.sig", 0, false, false, false, false, false},
        {"model/tire/normal3/r-l3.sig", 2, false, false, false, false, false},
        {"se/clash.wav", 0, true, true, false, false, false},
        {"image/smoke.png", 0, true, true, true, false, false},
        {"model/car/7/bodycolor7.png", 0, true, true, true, true, false},
        {"image/dummy512.png", 0, true, true, true, true, false},
    };
    const float start[3] = {0, 0, 0};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.missing);
        // The pointer stays empty for the row that hides nothing. Otherwise it puts the file back
        // at the end of each pass, before the next row starts.
        std::unique_ptr<Hidden> hidden;
        if (*k.missing) hidden = std::make_unique<Hidden>(root + k.missing);
        int before = liveObjects();
        RaceCar c = car(7, 2, k.wheel);
        EXPECT_EQ(assembleCar(&c, start), *k.missing ? 1 : 0);
        // No row hides the body model itself, so it is present even when assembly stops early.
        EXPECT_NE(c.model, 0);
        EXPECT_EQ(c.wheelModels[3] != 0, k.wheelsMade);
        EXPECT_EQ(c.qSpare != 0, k.quatsMade);
        EXPECT_EQ(c.crashSound != 0, k.soundsMade);
        EXPECT_EQ(c.smokeParticles[1] != 0, k.smokeMade);
        EXPECT_EQ(c.paintSprites[1] != 0, k.textureMade);
        // Without this check the balance below would also hold for a car that had made nothing.
        EXPECT_GT(liveObjects(), before);
        EXPECT_EQ(releaseCar(&c), 0);
        EXPECT_EQ(liveObjects(), before);
        // Release sets the handles back to 0, so the second call finds nothing to free.
        EXPECT_EQ(c.model, 0);
        EXPECT_EQ(c.qBody, 0);
        // A second release, like one of a car that was never built, does nothing.
        releaseCar(&c);
        EXPECT_EQ(liveObjects(), before);
    }
}

// Handles left in the record by an earlier, released race are not taken as this car's objects.
TEST_F(AssemblyTest, StaleHandlesAreNotReleasedAgain) {
    const float start[3] = {0, 0, 0};
    // This car stays alive throughout, and its objects are part of the count taken next.
    RaceCar other = car(8);
    ASSERT_EQ(assembleCar(&other, start), 0);
    int before = liveObjects();
    RaceCar c = car(9);
    c.qBody = other.qBody;  // a handle number the engine has given to another car
    c.engineSound = other.engineSound;
    {
        // Without the shadow model, assembly stops before it makes quaternions or sounds of its
        // own, so nothing would overwrite the two borrowed handles. If they survived, releaseCar
        // would free the other car's objects and the count would fall below before.
        Hidden shadow(root + "model/other/shadow.sig");
        EXPECT_EQ(assembleCar(&c, start), 1);
    }
    releaseCar(&c);
    EXPECT_EQ(liveObjects(), before);
    int playing = -1;
    EXPECT_EQ(E3DIsSoundPlaying(other.engineSound, &playing), 0);  // still alive
    releaseCar(&other);
}

TEST_F(AssemblyTest, BodyTextureComposition) {
    // Special paint (kind 10) uses the bodysp picture with a white tint. Normal paint tints
    // bodycolor with the low 8 bits of each value, so 300 becomes 300 - 256 = 44. The tint is
    // written alpha first, then red, green and blue.
    struct Case {
        const char* name;
        int paintKind;
        int rgb[3];
        const char* layer;  // colour layer picture, "" when nothing is composed
        E3DColor4UC tint;
    } cases[] = {
        {"normal white", 0, {255, 255, 255}, "bodycolor6.png", {255, 255, 255, 255}},
        {"normal tinted, low bits", 0, {10, 20, 300}, "bodycolor6.png", {255, 10, 20, 44}},
        {"special ignores the colour", 10, {10, 20, 30}, "bodysp6.png", {255, 255, 255, 255}},
        {"other kind keeps the model's texture", 3, {10, 20, 30}, "", {0, 0, 0, 0}},
    };
    const float start[3] = {0, 0, 0};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RaceCar c = car(6, 0, 0, k.paintKind);
        for (int i = 0; i < 3; ++i) c.paintColour[i] = k.rgb[i];
        // Sprites pile up in the current frame over the cases, so the number already there is the
        // index of the first one this car draws.
        size_t drawnBefore = E3DCurrentFrame().sprites.size();
        ASSERT_EQ(assembleCar(&c, start), 0);
        const auto& drawn = E3DCurrentFrame().sprites;
        if (!*k.layer) {
            EXPECT_EQ(c.bodySprite, 0);
            EXPECT_EQ(c.paintTarget[1], 0);
            EXPECT_EQ(drawn.size(), drawnBefore);
        } else {
            // Exactly two sprites are expected, in this order: the untinted body picture, then the
            // colour layer over it, both drawn into the car's own paint target and not the screen.
            ASSERT_EQ(drawn.size(), drawnBefore + 2);
            const E3DDrawnSprite& base = drawn[drawnBefore];
            const E3DDrawnSprite& colour = drawn[drawnBefore + 1];
            EXPECT_EQ(base.scene, c.paintTarget[0]);
            EXPECT_EQ(colour.scene, c.paintTarget[0]);
            EXPECT_NE(base.picture.find("body6.png"), std::string::npos);
            EXPECT_NE(colour.picture.find(k.layer), std::string::npos);
            EXPECT_EQ(base.colour.r, 255);
            EXPECT_EQ(base.colour.b, 255);
            EXPECT_EQ(std::memcmp(&colour.colour, &k.tint, 4), 0)
                << int(colour.colour.r) << "," << int(colour.colour.g) << "," << int(colour.colour.b);
            EXPECT_GE(c.bodyMaterial, 0);
        }
        releaseCar(&c);
    }
}

TEST_F(AssemblyTest, MissingBodyMaterialIsReportedAndAssemblyGoesOn) {
    std::string path = root + "model/car/41/car.sig";
    raceorg::writeBoxModel(path, nullptr, false);
    // The count before the call is also the index of the next message, which is how the text is
    // fetched below.
    int before = platformMessageCount();
    RaceCar c = car(41);
    const float start[3] = {0, 0, 0};
    EXPECT_EQ(assembleCar(&c, start), 0);
    ASSERT_EQ(platformMessageCount(), before + 1);
    EXPECT_STREQ(platformMessageText(before), reinterpret_cast<const char*>(u8"マテリアルbodyがありません"));
    // The failed lookup leaves a negative number in bodyMaterial, yet the paint sprites are still
    // made and assembleCar returns 0.
    EXPECT_EQ(c.bodyMaterial, -3);
    EXPECT_NE(c.paintSprites[1], 0);
    releaseCar(&c);
    // Body 41 gets its body material back because EncodedAndPlainBodies loads the same file from
    // the shared folder.
    raceorg::writeBoxModel(path, nullptr, true, "body41.png");
}

}  // namespace
