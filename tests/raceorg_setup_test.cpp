// Race set-up and teardown on a small data folder: grids, fields, weather, music, booking,
// records, and the recovery from a set-up that cannot finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/game_state.h"
#include "data/race_car.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "engine/platform.h"
#include "race_org/race_org.h"
#include "raceorg_fixture.h"

namespace {

int liveObjects() {
    // No count can be -1, so a call that leaves n alone can be told from an engine without
    // objects.
    int n = -1;
    E3DGetLiveObjectCount(&n);
    return n;
}

struct SetUpTest : ::testing::Test {
    // One folder serves the whole suite, so a test that renames a file in it must rename it back
    // before the next race needs it.
    static std::string root;
    int baseline = 0;
    static void SetUpTestSuite() { root = raceorg::writeRaceData("raceorg_setup"); }
    void SetUp() override {
        startHeadlessEngine();
        fillCatalog();
        // These globals outlive a test, so they are put back to their defaults here. The game
        // structure is not replaced as a whole: only the fields below are assigned.
        race = RaceState{};
        courseData = CourseData{};
        for (RaceCar& c : raceCars) c = RaceCar{};
        raceorg::useRaceData(root);
        PlayerProgress& p = game.progress;
        // Places improve downwards, so 1000 acts as "not placed yet" and any real finish replaces
        // it.
        for (int i = 0; i < 4; ++i) p.classCPlaces[i] = 1000;
        for (int i = 0; i < 6; ++i) p.classBPlaces[i] = 1000;
        for (int i = 0; i < 7; ++i) p.classAPlaces[i] = 1000;
        for (int c = 0; c < MAX_COURSES; ++c)
            for (int k = 0; k < RECORD_COLUMNS; ++k) {
                // 99 minutes 59.999 seconds is slower than any lap the tests enter, so the first
                // counted lap becomes the record. A 59.999 found afterwards shows that the entry
                // was not touched.
                p.lapRecordMin[c][k] = p.taRecordMin[c][k] = 99;
                p.lapRecordSec[c][k] = p.taRecordSec[c][k] = 59.999f;
            }
        p.currentCar = 40;
        p.paintType[40] = 0;
        // Three different values, so that a mixed-up colour channel shows when the paint is copied
        // to the car.
        p.paintRed[40] = 1;
        p.paintGreen[40] = 2;
        p.paintBlue[40] = 3;
        p.equippedEngine = 4;
        p.equippedTire = 2;
        p.equippedTransmission = 1;
        p.equippedWheel = 1;
        // The gold checks count up from this 500.
        p.gold = 500;
        // Prize tables as start-up fills them, made distinct per race for the checks.
        for (int i = 0; i < 4; ++i) game.prizes.classCPrizes[i][0] = 100 + i;
        // The row number is part of the amount, so a prize taken from the wrong race is visible:
        // class B race 4 is row 3 and pays 203.
        for (int i = 0; i < 6; ++i) game.prizes.classBPrizes[i][0] = 200 + i;
        for (int i = 0; i < 7; ++i) game.prizes.classAPrizes[i][0] = 300 + i;
        // Expected back as racePrize[1] in the Grand Prix test, as the 600 below is as
        // racePrize[0] in the extra race test.
        game.prizes.classAPrizes[0][1] = 800;
        game.prizes.extraPrizes[0] = 600;
        // Taken last, so that whatever the engine start and the data filling created is part of
        // the baseline.
        baseline = liveObjects();
    }
    void TearDown() override { stopEngine(); }

    // Sets up one race and requires success. An ASSERT inside a helper returns only from the
    // helper, so the calling test goes on after a failure here. Tests that expect a failed set-up
    // call setUpRace or dispatchScene themselves.
    void race1(int mode, int course) {
        game.raceMode = mode;
        game.courseNumber = course;
        ASSERT_EQ(setUpRace(), 0);
        ASSERT_EQ(race.setUpFailed, 0);
    }
    // The fixture's courses have their grid origin at x = course number, y = 1 and z = 2, in units
    // of WORLD_SCALE. Since x differs per course, a grid built from another course's data fails
    // the position checks.
    float originX(int course) { return float(course) * WORLD_SCALE; }
    // The Grand Prix result screen frees the menu music a Grand Prix teardown loads.
    void freeMenuMusic() {
        // Zero means no music is loaded, so this may follow the teardown of any kind of race, as
        // in the weather test.
        if (raceObjects.gpMenuMusic) E3DDestroySound(raceObjects.gpMenuMusic);
        raceObjects.gpMenuMusic = 0;
    }
};
std::string SetUpTest::root;

TEST_F(SetUpTest, TimeAttackIsOneCarOneLap) {
    race1(10, 4);
    EXPECT_EQ(game.carCount, 1);
    EXPECT_EQ(game.playerCar, 0);
    EXPECT_EQ(game.lapCount, 1);
    const RaceCar& c = raceCars[0];
    // The first slot is on the +970 side: course 4 gives 4 * WORLD_SCALE + 970.
    EXPECT_FLOAT_EQ(c.prevPos[0], originX(4) + 970.0f);
    EXPECT_FLOAT_EQ(c.prevPos[1], 1 * WORLD_SCALE + 250.0f);
    EXPECT_FLOAT_EQ(c.prevPos[2], 2 * WORLD_SCALE + 200.0f);
    EXPECT_FLOAT_EQ(c.pos[0], c.prevPos[0]);
    // From here on the values are those the fixture put into the player's progress, which shows
    // that the player's car is built from the progress and not from a table of computer cars.
    EXPECT_EQ(c.bodyId, 40);
    EXPECT_EQ(c.engineId, 4);
    EXPECT_EQ(c.wheelId, 1);
    EXPECT_EQ(c.paintColour[2], 3);
    // Driver kind 0 is the player and 1 the computer, as the class race and ending run tests also
    // expect.
    EXPECT_EQ(c.driverKind, 0);
    EXPECT_EQ(c.aiType, 9);
    EXPECT_EQ(race.viewCar, 0);
    EXPECT_EQ(raceCars[1].model, 0);  // no computer cars
    tearDownRace();
    EXPECT_EQ(liveObjects(), baseline);
}

TEST_F(SetUpTest, ClassRaceFieldAndGrid) {
    race1(1, 12);  // class B race 4
    EXPECT_EQ(game.carCount, 12);
    // The player has the last index, so the computer cars fill 0 to 10.
    EXPECT_EQ(game.playerCar, 11);
    EXPECT_EQ(game.lapCount, 2);
    EXPECT_EQ(game.racePrize[0], 203);
    for (int h = 0; h < 12; ++h) {
        SCOPED_TRACE(h);
        const RaceCar& c = raceCars[h];
        EXPECT_EQ(c.carNo, h);
        // The slots alternate sides and each lies one GRID_SPACING further along z: car 3 is at x
        // - 970 and z + 200 + 3 * GRID_SPACING.
        EXPECT_FLOAT_EQ(c.prevPos[0], originX(12) + (h % 2 ? -970.0f : 970.0f));
        EXPECT_FLOAT_EQ(c.prevPos[2], 2 * WORLD_SCALE + 200.0f + GRID_SPACING * float(h));
        EXPECT_NE(c.model, 0);
        EXPECT_EQ(c.driverKind, h == 11 ? 0 : 1);
        // Only an upper limit is checked, and it grows with the index: below 200 for car 0, below
        // 1300 for car 11.
        EXPECT_LT(c.aiMistakeTimer, (h + 2) * 100);
        // In UTF-8 the longest name is six characters of three bytes and two digits, 20 bytes and
        // the terminator, so 40 is ample.
        char want[40];
        std::snprintf(want, sizeof want, "試験走行車%d号", h);
        EXPECT_STREQ(c.driverName, want);
    }
    EXPECT_EQ(raceCars[3].wheelId, 0);   // course 12 changes
    EXPECT_EQ(raceCars[0].engineId, 8);  // base table
    EXPECT_EQ(raceCars[11].bodyId, 40);  // the player's own car
    EXPECT_EQ(race.viewCar, 11);
    tearDownRace();
    EXPECT_EQ(liveObjects(), baseline);
}

TEST_F(SetUpTest, GrandPrixOrderAndTies) {
    // The exchange sort does not keep the car order among equal points, so only the leading
    // positions (and that every car appears once) are fixed.
    struct Case {
        const char* name;
        int points[12];
        // How many leading positions are checked one by one; the rest only have to make the set of
        // cars complete.
        int lead;
        // Expected car for each position. Entries left out become 0, which after the first
        // position means "not fixed". The rows also show two rules for equal points: with all
        // points at zero the player stays last, but on a level score above zero the player goes
        // ahead of the others.
        int order[12];
    } cases[] = {
        {"new series: car order, the player last", {0}, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"player level with car 3 goes ahead of it", {0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 20, 9}, 3, {10, 11, 3}},
        {"player level with several", {4, 0, 4, 0, 0, 4, 0, 0, 0, 0, 0, 4}, 4, {11}},
        {"player alone in front", {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30}, 2, {11, 0}},
    };
    // buildGpOrder is called below without a race set-up, so the field size and the player's index
    // have to be given by hand.
    game.carCount = 12;
    game.playerCar = 11;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int i = 0; i < 12; ++i) game.progress.gpPoints[i] = k.points[i];
        buildGpOrder();
        // One bit per car: twelve different cars give 0xFFF, while a car listed twice leaves
        // another car's bit clear.
        int seen = 0;
        for (int i = 0; i < 12; ++i) seen |= 1 << game.gpOrder[i];
        EXPECT_EQ(seen, 0xFFF);
        for (int i = 0; i < k.lead; ++i) {
            // A 0 is compared only in the first position. Further down it counts as an unlisted
            // entry, and the position is covered by the points comparison below.
            if (k.order[i] || i == 0) {
                EXPECT_EQ(game.gpOrder[i], k.order[i]) << i;
            }
            // Whatever the order among equals, points must not rise from one position to the next.
            if (i > 0) {
                EXPECT_GE(k.points[game.gpOrder[i - 1]], k.points[game.gpOrder[i]]) << i;
            }
        }
    }
    // The grid follows the standings: the player takes car 3's slot 2 and car 3 slot 3.
    for (int i = 0; i < 12; ++i) game.progress.gpPoints[i] = cases[1].points[i];
    // Rounds count from 0, so this is round 4.
    game.progress.gpRound = 3;
    race1(3, 12);
    // In a Grand Prix carNo is the grid slot, not the index into raceCars. Car 10 leads with 20
    // points and takes slot 0; the player and car 3 both have 9, so the player gets slot 1 and car
    // 3 slot 2.
    EXPECT_EQ(raceCars[11].carNo, 1);
    EXPECT_EQ(raceCars[3].carNo, 2);
    EXPECT_EQ(raceCars[10].carNo, 0);
    EXPECT_FLOAT_EQ(raceCars[10].prevPos[0], originX(12) + 970.0f);
    // Slot 1 is odd, so the player stands on the -970 side; the side follows the slot, not car
    // index 11.
    EXPECT_FLOAT_EQ(raceCars[11].prevPos[0], originX(12) - 970.0f);
    // Grand Prix cars are placed 700 above the grid origin, where the other kinds of race use 250.
    EXPECT_FLOAT_EQ(raceCars[11].prevPos[1], WORLD_SCALE + 700.0f);
    EXPECT_FLOAT_EQ(raceCars[3].prevPos[2], 2 * WORLD_SCALE + 200.0f + GRID_SPACING * 2);
    EXPECT_EQ(game.lapCount, 3);
    EXPECT_EQ(game.racePrize[1], 800);
    EXPECT_EQ(raceCars[0].tireId, 9);  // round 4 changes
    tearDownRace();
    freeMenuMusic();
}

TEST_F(SetUpTest, WeatherRules) {
    struct Case {
        int mode, course, extraWeather, gpRainRoll;
        int enabled;
        int chanceMax;  // the chance lies in 0..chanceMax (or equals -chanceMax - 1 when negative)
    } cases[] = {
        {MODE_CLASS_C, 9, 0, 0, 0, -101},   // courses 9 and 10 never rain: the chance is left as it was
        {MODE_GRAND_PRIX, 10, 0, 77, 0, -78},  // a Grand Prix takes its own roll, still without rain on course 10
        {MODE_CLASS_B, 4, 0, 0, 1, 59},
        {MODE_GRAND_PRIX, 6, 0, 42, 1, -43},
        {MODE_EXTRA_RACE, 5, 0, 0, 0, -1},
        {MODE_EXTRA_RACE, 5, 1, 0, 1, 49},
        {MODE_EXTRA_RACE, 5, 2, 0, 1, 98},
        {MODE_EXTRA_RACE, 9, 2, 0, 0, 98},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.mode << " course " << k.course << " weather " << k.extraWeather);
        // 100 lies above every rolled range in the table, so a chance that was left alone can be
        // recognised. The 5 frames are there to be cleared by the set-up.
        race.rainChance = 100;
        race.rainFrames = 5;
        game.progress.gpRainRoll = k.gpRainRoll;
        extraRace.extraWeather = k.extraWeather;
        extraRace.extraEntrants = 4;
        extraRace.extraLaps = 2;
        extraRace.extraBgm = 4;
        race1(k.mode, k.course);
        EXPECT_EQ(race.rainEnabled, k.enabled);
        EXPECT_EQ(race.rainFrames, 0);
        tearDownRace();
        freeMenuMusic();
        // Read after the teardown, so these checks also need tearDownRace to leave the chance as
        // the set-up made it.
        if (k.chanceMax >= 0) {
            EXPECT_GE(race.rainChance, 0);
            EXPECT_LE(race.rainChance, k.chanceMax);
        } else {
            // Undoes the encoding of the table: -78 stands for exactly 77, -43 for 42 and -1 for
            // 0. The offset of one lets an exact 0 be written as a negative number.
            EXPECT_EQ(race.rainChance, -k.chanceMax - 1);
        }
    }
    EXPECT_EQ(liveObjects(), baseline);
}

TEST_F(SetUpTest, ExtraRaceDefinitionHeldInRange) {
    // Every computer car gets the same definition, so checking car 0 is enough. Its body 7 differs
    // from the player's body 40.
    for (ExtraRaceCar& r : extraRace.extraCars) r = ExtraRaceCar{7, 1, 2, 3, 1, 1, 1, 0, 0, 2, 0, 5, 0, 1, 9, 8, 7, 3};
    extraRace.extraBgm = 6;
    extraRace.extraWeather = 0;
    struct Case {
        // Entrants are held to 2..12 and laps to 1..15. The rows go past both ends: 20 entrants
        // become 12 and -5 become 2, 0 laps become 1 and 16 become 15.
        int entrants, laps, wantCars, wantLaps;
    } cases[] = {{12, 20, 12, 15}, {20, 3, 12, 3}, {1, 15, 2, 15}, {-5, 0, 2, 1}, {4, 16, 4, 15}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.entrants << " entrants, " << k.laps << " laps");
        extraRace.extraEntrants = k.entrants;
        extraRace.extraLaps = k.laps;
        race1(11, 3);
        EXPECT_EQ(game.carCount, k.wantCars);
        // The player's index follows the number of entrants after limiting: 20 entrants give 12
        // cars and index 11.
        EXPECT_EQ(game.playerCar, k.wantCars - 1);
        EXPECT_EQ(game.lapCount, k.wantLaps);
        EXPECT_EQ(game.racePrize[0], 600);
        EXPECT_EQ(raceCars[0].bodyId, 7);
        EXPECT_EQ(raceCars[0].paintKind, 10);  // a paint kind above 0 is special paint
        EXPECT_EQ(raceCars[0].paintColour[0], 9);
        EXPECT_EQ(raceCars[0].aiType, 5);
        // The last car comes from the player's progress, not from the extra race's definition.
        EXPECT_EQ(raceCars[k.wantCars - 1].bodyId, 40);
        tearDownRace();
        EXPECT_EQ(liveObjects(), baseline);
    }
}

TEST_F(SetUpTest, EndingRun) {
    // This round value turns a Grand Prix set-up into the ending run, with its own lap count,
    // countdown, music and a computer driver in the player's car.
    game.progress.gpRound = GP_ENDING_RUN;
    game.progress.gpWins = 1;
    race1(3, 10);
    EXPECT_EQ(game.lapCount, 99);
    EXPECT_FLOAT_EQ(race.countdown, 3.1f);
    EXPECT_EQ(raceCars[11].driverKind, 1);
    EXPECT_EQ(raceCars[9].bodyId, 31);  // the first field
    tearDownRace();
    freeMenuMusic();
    // The teardown has to undo the two changes made for the ending run, the short countdown and
    // the computer driver, because both values live in globals that the next race starts from.
    EXPECT_FLOAT_EQ(race.countdown, 8.0f);
    EXPECT_EQ(raceCars[11].driverKind, 0);
    // Its music is 3.ogg: without it the set-up fails, without 9.ogg it does not.
    std::filesystem::rename(root + "bgm/9.ogg", root + "bgm/9.off");
    race1(3, 10);
    tearDownRace();
    freeMenuMusic();
    // Restored before the second file is moved, so the next set-up lacks 3.ogg alone and its
    // failure can have no other cause.
    std::filesystem::rename(root + "bgm/9.off", root + "bgm/9.ogg");
    std::filesystem::rename(root + "bgm/3.ogg", root + "bgm/3.off");
    game.courseNumber = 10;
    // Called directly, because race1 insists on success.
    EXPECT_EQ(setUpRace(), 1);
    // After a failed set-up abandonRace takes the place of tearDownRace: it has to release
    // whatever was loaded before the music failed, which the object count below confirms.
    abandonRace();
    std::filesystem::rename(root + "bgm/3.off", root + "bgm/3.ogg");
    EXPECT_EQ(liveObjects(), baseline);
}

TEST_F(SetUpTest, HdrTargets) {
    // The scene and quarter targets must exist in both passes; the bright and half targets only
    // with HDR on. A zero texture means the target was not made.
    for (int hdr : {0, 1}) {
        game.hdrEnabled = hdr;
        race1(0, 1);
        const PostTargets& p = raceObjects.post;
        EXPECT_NE(p.sceneTarget.texture, 0);
        EXPECT_NE(p.quarterTarget.texture, 0);
        EXPECT_EQ(p.brightTarget.texture != 0, hdr == 1);
        EXPECT_EQ(p.halfTargets[2].texture != 0, hdr == 1);
        EXPECT_NE(p.viewSprites[3], 0);
        EXPECT_NE(p.sphereMap, 0);
        EXPECT_NE(raceObjects.surfaceMaterials[4], -3);  // "r2" is in the fixture's track
        EXPECT_EQ(raceObjects.surfaceMaterials[0], -3);  // "w1" is not
        tearDownRace();
        // Checked inside the loop, so a leak is pinned to the pass with or without HDR.
        EXPECT_EQ(liveObjects(), baseline);
    }
}

// Teardown booking: best places only improve, prizes always add, records only when faster.
TEST_F(SetUpTest, TeardownBooksPlacesPrizesAndRecords) {
    struct Lap {
        int min;
        double sec;
    };
    // Stands in for a driven race: sets one up, writes the result into the player's car as if the
    // laps had been run, and lets tearDownRace do the booking. The results go in after the set-up
    // because they belong to the race that has just been prepared.
    auto run = [&](int mode, int course, int place, int prize, std::initializer_list<Lap> laps) {
        race1(mode, course);
        RaceCar& p = raceCars[game.playerCar];
        p.finalPlace = place;
        p.finished = 1;
        int i = 0;
        for (Lap l : laps) {
            p.lapMinutes[i] = l.min;
            p.lapSeconds[i] = l.sec;
            ++i;
        }
        race.prizeAward = prize;
        EXPECT_EQ(tearDownRace(), 0);
    };
    PlayerProgress& pr = game.progress;
    // Course 3 is the second class C race, hence index 1. Gold goes from 500 to 800, and the
    // faster second lap, 1:05.5, becomes the record in column 0.
    run(MODE_CLASS_C, 3, 2, 300, {{1, 5.9}, {1, 5.5}});
    EXPECT_EQ(pr.classCPlaces[1], 2);
    EXPECT_EQ(pr.gold, 800);
    EXPECT_EQ(pr.lapRecordMin[3][0], 1);
    EXPECT_FLOAT_EQ(pr.lapRecordSec[3][0], 5.5f);
    run(MODE_CLASS_C, 3, 5, 0, {{1, 5.9}, {1, 6.0}});  // 5th after 2nd keeps 2nd; 65.9 s does not beat 65.5 s
    EXPECT_EQ(pr.classCPlaces[1], 2);
    EXPECT_FLOAT_EQ(pr.lapRecordSec[3][0], 5.5f);
    // Gold rises to 1250. If the 0:00 lap counted, it would beat every real time and stay the
    // record for good.
    run(MODE_CLASS_C, 3, 1, 450, {{1, 5.4}, {0, 0}});  // the first lap wins; an undriven lap is no lap
    EXPECT_EQ(pr.classCPlaces[1], 1);
    EXPECT_EQ(pr.gold, 1250);
    EXPECT_FLOAT_EQ(pr.lapRecordSec[3][0], 5.4f);
    // The best time is in the third lap, so all three must be searched. Class A records are in
    // column 2, and the prize brings gold to 1750.
    run(MODE_CLASS_A, 8, 3, 500, {{0, 58.25}, {0, 59}, {0, 57}});  // class A race 7, 3 laps
    EXPECT_EQ(pr.classAPlaces[6], 3);
    EXPECT_EQ(pr.lapRecordMin[8][2], 0);
    EXPECT_FLOAT_EQ(pr.lapRecordSec[8][2], 57.0f);
    game.carRank = 3;
    // The rank picks the column, so column 3 changes and column 2 keeps its starting value. Gold
    // stays at 1750 although 999 was awarded.
    run(MODE_TIME_ATTACK, 5, 1, 999, {{0, 44.5}});  // time attack: no prize, record by rank
    EXPECT_EQ(pr.gold, 1750);
    EXPECT_FLOAT_EQ(pr.taRecordSec[5][3], 44.5f);
    EXPECT_FLOAT_EQ(pr.taRecordSec[5][2], 59.999f);
    run(100, 1, 1, 350, {{0, 30}});  // free run: nothing booked
    // 1750 + 600 gives 2350, so the 350 of the free run was not added. The 30 second laps of both
    // races leave the course 1 record alone.
    run(11, 1, 1, 600, {{0, 30}});   // extra race: prize only
    EXPECT_EQ(pr.gold, 2350);
    EXPECT_FLOAT_EQ(pr.lapRecordSec[1][0], 59.999f);
    EXPECT_EQ(liveObjects(), baseline);
}

TEST_F(SetUpTest, GrandPrixTeardownGivesPlacesAndLoadsTheMenuMusic) {
    race1(3, 8);
    // Running places are reversed against the index: car 0 is 12th, car 5 is 7th and car 11 is
    // 1st.
    for (int i = 0; i < 12; ++i) raceCars[i].place = 12 - i;
    raceCars[11].finished = 1;
    // Differs on purpose from car 11's running place of 1. A finished car keeps the final place it
    // has, while unfinished cars take their running place.
    raceCars[11].finalPlace = 2;
    race.prizeAward = 800;
    EXPECT_EQ(tearDownRace(), 0);
    EXPECT_EQ(raceCars[0].finalPlace, 12);
    EXPECT_EQ(raceCars[5].finalPlace, 7);
    EXPECT_EQ(raceCars[11].finalPlace, 2);
    // The starting 500 plus the award of 800.
    EXPECT_EQ(game.progress.gold, 1300);
    EXPECT_NE(raceObjects.gpMenuMusic, 0);
    EXPECT_EQ(liveObjects(), baseline + 1);  // the menu music lives on until the result screen
    E3DDestroySound(raceObjects.gpMenuMusic);
    // The sound is gone, so the handle must not be left pointing at it for the next race.
    raceObjects.gpMenuMusic = 0;

    // Without the menu music the teardown reports it, but still releases the cars.
    std::filesystem::rename(root + "bgm/2.ogg", root + "bgm/2.off");
    race1(3, 8);
    EXPECT_EQ(tearDownRace(), 1);
    std::filesystem::rename(root + "bgm/2.off", root + "bgm/2.ogg");
    // The plain baseline this time, without the extra object, as no music could be loaded.
    EXPECT_EQ(liveObjects(), baseline);
}

// A set-up that cannot finish shows why, leaves nothing behind and returns to the race's menu.
// Each file a race needs, missing in turn: the set-up stops with one message that names the file
// (and the course), and the menu the race was chosen from comes back with nothing left behind.
TEST_F(SetUpTest, FailedSetUpReturnsToTheMenu) {
    struct Case {
        const char* name;
        int mode, course;
        const char* hide;     // file moved aside
        const char* message;  // the start of the message
        const char* names;    // a part of the message naming the race
        int scene;
    } cases[] = {
        {"missing course file", MODE_CLASS_C, 5, "model/course/5/rset.tdf",
         reinterpret_cast<const char*>(u8"リプレイカメラファイル(rset.tdf)を開けませんでした。"), reinterpret_cast<const char*>(u8"コース5"), SCENE_CLASS_C},
        {"missing course model", MODE_CLASS_B, 6, "model/course/6/wall.mqo",
         reinterpret_cast<const char*>(u8"コースのモデルを読み込めませんでした。"), reinterpret_cast<const char*>(u8"コース6"), SCENE_CLASS_B},
        {"missing course map", MODE_CLASS_B, 6, "model/course/6/map.png",
         reinterpret_cast<const char*>(u8"コースの地図を読み込めませんでした。"), reinterpret_cast<const char*>(u8"コース6"), SCENE_CLASS_B},
        {"missing HUD picture", MODE_CLASS_A, 4, "image/hud_lap.png",
         reinterpret_cast<const char*>(u8"ファイルを読み込めませんでした。"), reinterpret_cast<const char*>(u8"コース4"), SCENE_CLASS_A},
        {"missing body of the player's car", MODE_CLASS_A, 4, "model/car/41/car.sig",
         reinterpret_cast<const char*>(u8"台目の車を読み込めませんでした。"), reinterpret_cast<const char*>(u8"コース4"), SCENE_CLASS_A},
        {"missing car shadow", MODE_CLASS_C, 3, "model/other/shadow.sig",
         reinterpret_cast<const char*>(u8"1台目の車を読み込めませんでした。"), reinterpret_cast<const char*>(u8"コース3"), SCENE_CLASS_C},
        {"missing wheel", MODE_CLASS_C, 3, "model/tire/normal1/f-l1.sig",
         reinterpret_cast<const char*>(u8"台目の車を読み込めませんでした。"), reinterpret_cast<const char*>(u8"コース3"), SCENE_CLASS_C},
        {"missing time attack course", MODE_TIME_ATTACK, 7, "model/course/7/pset.tdf",
         reinterpret_cast<const char*>(u8"ピットエリアデータファイル(pset.tdf)を開けませんでした。"), reinterpret_cast<const char*>(u8"コース7"), SCENE_TIME_ATTACK},
        {"course music", MODE_CLASS_C, 3, "bgm/6.ogg", reinterpret_cast<const char*>(u8"BGMデータを読み込めませんでした。"),
         reinterpret_cast<const char*>(u8"コース3"), SCENE_CLASS_C},
        {"extra race music", MODE_EXTRA_RACE, 2, "bgm/11.ogg", reinterpret_cast<const char*>(u8"BGMデータを読み込めませんでした。"),
         reinterpret_cast<const char*>(u8"エクストラレース"), SCENE_EXTRA_RACES},
        {"extra race course out of range", MODE_EXTRA_RACE, 15, "", reinterpret_cast<const char*>(u8"コース番号15のコースはありません。"), "",
         SCENE_EXTRA_RACES},
        {"free run", MODE_FREE_RUN, 9, "model/course/9/sky.sig", reinterpret_cast<const char*>(u8"コースのモデルを読み込めませんでした。"),
         reinterpret_cast<const char*>(u8"コース9"), SCENE_FREE_RUN_COURSES},
    };
    extraRace.extraEntrants = 4;
    extraRace.extraLaps = 2;
    // Has to match the bgm/11.ogg that one row moves aside, or that extra race would set up
    // normally.
    extraRace.extraBgm = 11;
    game.progress.currentCar = 41;  // a plain body no computer car drives here
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (*k.hide) std::filesystem::rename(root + k.hide, root + k.hide + ".off");
        // Compared byte for byte after the failure: an abandoned race may book no place, prize or
        // record.
        PlayerProgress before = game.progress;
        // The count before the race is also the index of the next message, which is how the text
        // is fetched below.
        int messages = platformMessageCount();
        game.raceMode = k.mode;
        game.courseNumber = k.course;
        game.sceneCode = SCENE_RACE_SET_UP;
        // Goes through the scene dispatcher, since the return to the menu belongs to the set-up
        // scene and would not be seen by calling setUpRace alone.
        dispatchScene();
        // Put back before the checks, because the ASSERT further down can leave the test and the
        // other tests share the folder.
        if (*k.hide) std::filesystem::rename(root + k.hide + ".off", root + k.hide);
        EXPECT_EQ(game.sceneCode, k.scene);
        EXPECT_EQ(game.menuCursor, 1);
        // The failure flag must be cleared again, or it would still be set when the next race is
        // chosen.
        EXPECT_EQ(race.setUpFailed, 0);
        EXPECT_EQ(liveObjects(), baseline);
        EXPECT_EQ(std::memcmp(&before, &game.progress, sizeof before), 0);
        // An ASSERT, because the text read next exists only if a message was added. Exactly one is
        // allowed, so a failure may not be reported twice.
        ASSERT_EQ(platformMessageCount(), messages + 1);
        const std::string said = platformMessageText(messages);
        EXPECT_NE(said.find(k.message), std::string::npos) << said;
        if (*k.hide) {
            EXPECT_NE(said.find(k.hide), std::string::npos) << said;
        }
        EXPECT_NE(said.find(k.names), std::string::npos) << said;
    }
}

TEST_F(SetUpTest, SceneHundredStartsTheRaceWithTheMenuMusicStopped) {
    std::string bgm = root + "bgm/1.ogg";
    ASSERT_EQ(E3DLoadSound(bgm.c_str(), 0, 0, 1, &game.assets.bgm), 0);
    E3DPlaySound(game.assets.bgm, 0, 0, 255);
    // Taken again because the menu music was loaded after the fixture's count. The scene stops
    // that sound but keeps it loaded, so it is still counted at the end.
    baseline = liveObjects();
    game.raceMode = MODE_CLASS_C;
    game.courseNumber = 1;
    // Any value but 1 would do; it shows that the scene resets the cursor.
    game.menuCursor = 3;
    game.sceneCode = SCENE_RACE_SET_UP;
    EXPECT_EQ(sceneExists(SCENE_RACE_SET_UP), 1);
    EXPECT_EQ(dispatchScene(), 0);
    EXPECT_EQ(game.sceneCode, SCENE_RACE);
    EXPECT_EQ(game.menuCursor, 1);
    // Starts as playing, so a call that writes nothing cannot pass for a stopped sound.
    int playing = 1;
    E3DIsSoundPlaying(game.assets.bgm, &playing);
    EXPECT_EQ(playing, 0);
    EXPECT_NE(raceCars[11].model, 0);
    tearDownRace();
    EXPECT_EQ(liveObjects(), baseline);
}

}  // namespace
