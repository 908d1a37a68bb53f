// The race's keys into a replay and back: recording, playback, the header from the race just set
// up and the set-up of the race a replay holds.
#include "race/replay.h"

#include <cstdio>
#include <ctime>

#include "data/codes.h"
#include "data/fnv.h"
#include "data/game_state.h"
#include "data/race_state.h"
#include "race/race.h"
#include "race_org/race_definition.h"
#include "race_org/race_org.h"

// Turns a race into its starting conditions plus one word of keys per frame, and runs it again
// from them. Recording fills a header from the race already set up, then raceInputStep appends
// each frame's keys until finishReplayRecording adds the result and digest. Playback lends the
// header's car and progress to the game, sets the race up with the recorded seed, refuses it if
// the field differs, and then has raceInputStep overwrite the key state. replaySession carries the
// mode and position between calls, while kept holds the player's own state until endReplayRace.
ReplaySession replaySession;

namespace {

// The initialisers are positional, so their order must follow the members of ReplayCar.
ReplayCar carOf(const RaceCar& c) {
    return ReplayCar{c.bodyId,   c.paintKind, c.paintColour[0], c.paintColour[1], c.paintColour[2],
                     c.engineId, c.tireId,    c.transmissionId, c.brakeId,        c.steeringId,
                     c.tankId,   c.turboId,   c.optionId,       c.wheelId,        c.assistKind};
}

bool sameCar(const ReplayCar& a, const ReplayCar& b) {
    // Both arrays must list the same members in the same order. A part added to one side only
    // would be compared with its neighbour.
    const int x[] = {a.body, a.paintKind, a.paintRed, a.paintGreen, a.paintBlue, a.engine, a.tire, a.transmission,
                     a.brake, a.steering, a.tank, a.turbo, a.tuning, a.wheel, a.assist};
    const int y[] = {b.body, b.paintKind, b.paintRed, b.paintGreen, b.paintBlue, b.engine, b.tire, b.transmission,
                     b.brake, b.steering, b.tank, b.turbo, b.tuning, b.wheel, b.assist};
    for (size_t i = 0; i < sizeof x / sizeof x[0]; ++i)
        if (x[i] != y[i]) return false;
    return true;
}

uint64_t identityOfField(int course, int extra, const ReplayCar* cars, int count) {
    int bodies[MAX_RACE_CARS];
    for (int i = 0; i < count; ++i) bodies[i] = cars[i].body;
    return raceDataIdentity(course, extra, bodies, count);
}

// What a played race borrowed from the player: put back whole when it ends.
struct Kept {
    // 1 between keepPlayersOwn and putPlayersOwnBack, which makes a second putting back do
    // nothing.
    int held = 0;
    PlayerProgress progress;
    int raceMode, courseNumber;
    int gpOrder[15];
};
Kept kept;

// Must run before lendPlayersCar and the set-up change anything. A second call while a replay
// still holds the game would keep the lent values in place of the player's.
void keepPlayersOwn() {
    kept.held = 1;
    kept.progress = game.progress;
    kept.raceMode = game.raceMode;
    kept.courseNumber = game.courseNumber;
    for (int i = 0; i < 15; ++i) kept.gpOrder[i] = game.gpOrder[i];
}

void putPlayersOwnBack() {
    if (!kept.held) return;
    game.progress = kept.progress;
    game.raceMode = kept.raceMode;
    game.courseNumber = kept.courseNumber;
    for (int i = 0; i < 15; ++i) game.gpOrder[i] = kept.gpOrder[i];
    kept.held = 0;
}

// The player's car of the replay as the set-up takes it from the progress.
void lendPlayersCar(const ReplayHeader& h) {
    PlayerProgress& p = game.progress;
    const ReplayCar& c = h.cars[h.playerCar];
    p.currentCar = c.body;
    p.equippedEngine = c.engine;
    p.equippedTire = c.tire;
    p.equippedTransmission = c.transmission;
    p.equippedBrake = c.brake;
    p.equippedSteering = c.steering;
    p.equippedTank = c.tank;
    p.equippedTurbo = c.turbo;
    p.equippedTuning = c.tuning;
    p.equippedWheel = c.wheel;
    p.equippedAssist = c.assist;
    // The paint arrays have one entry per car model, so a body outside that range lends its parts
    // but no paint.
    if (c.body >= 0 && c.body < MAX_CAR_MODELS) {
        p.paintType[c.body] = c.paintKind;
        p.paintRed[c.body] = c.paintRed;
        p.paintGreen[c.body] = c.paintGreen;
        p.paintBlue[c.body] = c.paintBlue;
    }
    p.useGamepad = h.useGamepad;
    p.gpRound = h.gpRound;
    p.gpWins = h.gpWins;
    p.gpRainRoll = h.gpRainRoll;
    for (int i = 0; i < GP_POINT_SLOTS && i < MAX_RACE_CARS; ++i) p.gpPoints[i] = h.gpPoints[i];
}

// Why the race set up from h is not the race h was recorded from, or nullptr.
const char* fieldDiffers(const ReplayHeader& h) {
    // Checked first, so that the loop below compares the same number of cars on both sides.
    if (game.carCount != h.carCount || game.playerCar != h.playerCar) return "its field has another size";
    for (int i = 0; i < h.carCount; ++i)
        if (!sameCar(carOf(raceCars[i]), h.cars[i])) return "its cars are not the ones this data gives";
    if (race.rainChance != h.rainChance || race.rainEnabled != h.rainEnabled) return "its weather differs";
    return nullptr;
}

}  // namespace

// Bit k says key k is held, and bit 16 + k that it was pressed freshly (count below 2). Key 2
// gives 4 + 262144 = 262148 on its first frame and 4 while it stays down. The two halves stay
// apart only with at most 16 keys.
uint32_t currentReplayKeys() {
    uint32_t keys = 0;
    for (int k = 0; k < REPLAY_KEY_COUNT; ++k) {
        const int vk = REPLAY_KEY_CODES[k];
        if (game.keyState[vk] != 1) continue;
        keys |= 1u << k;
        if (game.keyCount[vk] < 2) keys |= 1u << (16 + k);
    }
    return keys;
}

void applyReplayKeys(uint32_t keys) {
    for (int k = 0; k < REPLAY_KEY_COUNT; ++k) {
        const int vk = REPLAY_KEY_CODES[k];
        const bool held = (keys >> k) & 1u, fresh = (keys >> (16 + k)) & 1u;
        game.keyState[vk] = held ? 1 : 0;
        // Only fresh or not was recorded, so a key held for long plays back with a count of 2 on
        // each later frame, not its growing count.
        game.keyCount[vk] = held ? (fresh ? 1 : 2) : 0;
    }
}

void raceInputStep() {
    ReplaySession& s = replaySession;
    if (s.playing) {
        uint32_t keys = 0;
        const auto& runs = s.played.runs;
        // Keys are stored as runs of equal frames. With runs of 3 and 2 frames, the fourth call
        // finds inRun at 3 and moves to the second run; the loop also passes over runs of 0
        // frames. Past the last run keys stays 0, which releases every replay key.
        while (s.run < runs.size() && s.inRun >= runs[s.run].frames) {
            s.run += 1;
            s.inRun = 0;
        }
        if (s.run < runs.size()) {
            keys = runs[s.run].keys;
            s.inRun += 1;
        }
        applyReplayKeys(keys);
        s.frame += 1;
    } else if (s.recording) {
        appendReplayFrame(s.recorded, currentReplayKeys());
        s.frame += 1;
    }
}

// Call it after setUpRace and after any change to laps, rain or driver, but before the first
// frame, because the header is read from the live race.
void startReplayRecording() {
    ReplaySession& s = replaySession;
    s = ReplaySession{};
    ReplayHeader& h = s.recorded.header;
    h.mode = game.raceMode;
    h.course = game.courseNumber;
    h.extra = game.raceMode == MODE_EXTRA_RACE ? extraRaceIndex : 0;
    h.laps = game.lapCount;
    h.seed = race.seed;
    h.rainChance = race.rainChance;
    h.rainEnabled = race.rainEnabled;
    h.rainFromStart = race.rainFrames > 0 ? 1 : 0;
    h.useGamepad = game.progress.useGamepad;
    h.gpRound = game.progress.gpRound;
    h.gpWins = game.progress.gpWins;
    h.gpRainRoll = game.progress.gpRainRoll;
    for (int i = 0; i < GP_POINT_SLOTS && i < MAX_RACE_CARS; ++i) h.gpPoints[i] = game.progress.gpPoints[i];
    h.carCount = game.carCount < MAX_RACE_CARS ? game.carCount : MAX_RACE_CARS;
    h.playerCar = game.playerCar;
    h.stamp = unsigned(std::time(nullptr));
    for (int i = 0; i < h.carCount; ++i) h.cars[i] = carOf(raceCars[i]);
    // Outside an extra race the identity is taken with -1, although the header stores 0.
    // setUpReplayRace makes the same choice, and the two must agree or the replay is refused.
    h.dataIdentity = identityOfField(h.course, h.mode == MODE_EXTRA_RACE ? h.extra : -1, h.cars, h.carCount);
    s.recording = 1;
}

void finishReplayRecording() {
    ReplaySession& s = replaySession;
    if (!s.recording) return;
    ReplayHeader& h = s.recorded.header;
    const RaceCar& p = raceCars[h.playerCar];
    h.finalPlace = p.finished == 1 ? p.finalPlace : p.place;
    h.raceMinutes = int(p.raceMinutes);
    // Whole minutes here and only the seconds part in raceMillis, rounded to the nearest: 12.3456
    // s becomes 12346.
    h.raceMillis = int(p.raceSeconds * 1000.0 + 0.5);
    h.finalDigest = raceStateDigest();
    s.recording = 0;
}

void stopReplaySession() {
    replaySession.recording = 0;
    replaySession.playing = 0;
}

// The hash depends on the order as well as the values. Adding, dropping or moving a field changes
// the digest, and replays already recorded would no longer match theirs.
uint64_t raceStateDigest() {
    Fnv f;
    for (int i = 0; i < game.carCount; ++i) {
        const RaceCar& c = raceCars[i];
        f.add(c.pos, sizeof c.pos);
        f.put(c.speed);
        f.put(c.heading);
        f.put(c.slide);
        f.put(c.rpm);
        f.put(c.gear);
        f.put(c.lap);
        f.put(c.finished);
        f.put(c.finalPlace);
        f.put(c.place);
        f.put(c.fuel);
        f.put(c.tireWearFront);
        f.put(c.tireWearRear);
        f.put(c.engineCondition);
        f.add(c.lapSeconds, sizeof c.lapSeconds);
        f.add(c.lapMinutes, sizeof c.lapMinutes);
        f.put(c.raceSeconds);
        f.put(c.raceMinutes);
        f.put(c.aiMistakeTimer);
        f.put(c.aiStuckFrames);
        f.put(c.aiEscapeFrames);
        f.put(c.aiEscapeDir);
        f.put(c.aiEscapeHeading);
    }
    return f.h;
}

int setUpReplayRace(const Replay& r, const char* name, std::string* message) {
    const ReplayHeader& h = r.header;
    auto refuse = [message, name](const std::string& why) {
        if (message) *message = std::string("The replay ") + name + " cannot be played: " + why + ".";
        return 0;
    };
    const int extra = h.mode == MODE_EXTRA_RACE ? h.extra : -1;
    // Tested before anything is changed, so this refusal has nothing to put back.
    if (identityOfField(h.course, extra, h.cars, h.carCount) != h.dataIdentity)
        return refuse("it was recorded on other game data (another version of the courses or cars)");
    stopReplaySession();
    keepPlayersOwn();
    game.raceMode = h.mode;
    game.courseNumber = h.course;
    if (h.mode == MODE_EXTRA_RACE && readRaceDefinition(h.extra) != 1) {
        putPlayersOwnBack();
        return refuse("its race definition is missing");
    }
    lendPlayersCar(h);
    // The seed has to be fixed before setUpRace, which draws the field and weather from it.
    seedRaceRun(h.seed);
    if (setUpRace() != 0) {
        abandonRace();
        putPlayersOwnBack();
        return refuse("its race could not be set up");
    }
    game.lapCount = h.laps;
    // Must precede fieldDiffers: it raises a rain chance of 0 to 1, and runRace records the chance
    // after the same raise, so comparing earlier would refuse a matching race.
    if (h.rainFromStart) rainFromTheStart();
    if (const char* why = fieldDiffers(h)) {
        abandonRace();
        putPlayersOwnBack();
        return refuse(std::string("it was recorded on other game data (") + why + ")");
    }
    replaySession = ReplaySession{};
    replaySession.played = r;
    replaySession.playing = 1;
    return 1;
}

// While a replay is loaded the progress holds the recorded gamepad setting, so the player's own
// comes from kept.
int playersOwnGamepad() { return kept.held ? kept.progress.useGamepad : game.progress.useGamepad; }

// The race is torn down while the lent progress is still in place; the player's state returns
// last.
void endReplayRace() {
    stopReplaySession();
    tearDownRace();
    putPlayersOwnBack();
}
