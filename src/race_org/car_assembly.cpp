// Car assembly: every step in a fixed order, stopping at the first failed engine call. Handles
// are cleared first, so a car that stopped part-way holds only objects made for it (the engine
// reuses freed handle numbers, and a stale one could name another car's object).
#include "race_org/car_assembly.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/catalog.h"
#include "data/game_state.h"
#include "engine/e3d.h"
#include "engine/platform.h"

// Builds a car from its stored part choices and takes it apart again. assembleCar resets the
// record, loads body, shadow and wheels, fills in the starting values, then makes sounds, smoke
// and paint. A step that fails leaves the name of its file or object in g_assemblyFailure and
// returns 1 without undoing the earlier ones; releaseCar then frees whatever handles are not 0. In
// this table each row pairs nine engine speeds with the torque at each of them.
const EngineCurve ENGINE_CURVES[6] = {
    {{0, 1000, 2000, 4000, 5000, 6000, 7000, 8000, 8800}, {0, 8, 11, 14, 15.8f, 9.5f, 6, 3, 0}},
    {{0, 1000, 2000, 4000, 5200, 6000, 7000, 8000, 8800}, {0, 8, 11, 14.5f, 15.2f, 12.5f, 8, 4, 0}},
    {{0, 1000, 2000, 4000, 5200, 6600, 7000, 8000, 8800}, {0, 6, 7, 10, 13, 14, 12, 7, 0}},
    {{0, 1000, 2000, 4000, 5200, 6000, 7000, 8000, 8800}, {0, 6, 7, 10, 13, 13, 13.5f, 11.5f, 0}},
    {{0, 1000, 2000, 4000, 5200, 6000, 7000, 8000, 9300}, {0, 4, 5, 7, 8, 10, 11.5f, 10.8f, 10.1f}},
    {{0, 1000, 2000, 4000, 5200, 6000, 7000, 8500, 11000}, {0, 3, 4, 7.8f, 10, 10.5f, 10.2f, 9.95f, 9.5f}},
};

// Indexed by engineId, which is clamped against ENGINE_COUNT, so the table needs at least that
// many rows in the same order as the engines. A stem may repeat: rows 1 and 3 both play "engine".
const EngineSoundEntry ENGINE_SOUNDS[15] = {
    {"engine13", 4000}, {"engine", 5000},   {"engine2", 5000},  {"engine", 5000},     {"engine3", 3000},
    {"engine5", 7000},  {"engine14", 7000}, {"engine9", 6000},  {"engine8", 5000},    {"engine6", 6000},
    {"engine7", 6500},  {"engine10", 6000}, {"engine10-2", 7000}, {"engine11", 7000}, {"engine99", 2000},
};

namespace {

// The file the last assembly stopped on (or the engine object it could not make).
char g_assemblyFailure[400];

// The text is copied, so callers may pass a local path buffer. The fixed result of 1 lets them
// record the name and fail in a single return statement.
int failedOn(const char* what) {
    std::snprintf(g_assemblyFailure, sizeof g_assemblyFailure, "%s", what);
    return 1;
}

}  // namespace

// Empty after a successful assembly, because assembleCar clears the text at its start. The pointer
// stays valid, but the next assembly overwrites what it points to.
const char* carAssemblyFailure() { return g_assemblyFailure; }

namespace {

constexpr E3DColor4UC WHITE = {255, 255, 255, 255};
constexpr int PAINT_TARGET_SIZE = 512;
constexpr int PAINT_TARGET_FORMAT = 22;
constexpr int MATERIAL_ABSENT = -3;

// Returns the caller's own buffer so that the call can stand directly as an argument. The part
// after the media folder is cut at 199 characters. Both numbers are always handed to the format;
// one that uses neither ignores them.
const char* mediaPath(char* buf, size_t size, const char* format, int a = 0, int b = 0) {
    char tail[200];
    std::snprintf(tail, sizeof tail, format, a, b);
    std::snprintf(buf, size, "%s%s", game.mediaDir, tail);
    return buf;
}

// Falls back to entry 0 for an index outside the table, which keeps the later catalogue lookups in
// range. With a count of 15, both -1 and 15 become 0, while 14 stays.
int clampIndex(int index, int count) { return index >= 0 && index < count ? index : 0; }

// The identity of the car survives the reset; everything else, handles included, starts at 0.
void resetKeepingIdentity(RaceCar* car) {
    // The copy is needed because the reset wipes the record that the kept fields are read from. A
    // new field that must outlive an assembly has to be added to the list below.
    RaceCar keep = *car;
    *car = RaceCar{};
    // bodyId and wheelId are taken over unclamped: here they only form file paths and index no
    // table.
    car->bodyId = keep.bodyId;
    car->engineId = clampIndex(keep.engineId, ENGINE_COUNT);
    car->tireId = clampIndex(keep.tireId, TIRE_COUNT);
    car->transmissionId = clampIndex(keep.transmissionId, TRANSMISSION_COUNT);
    car->brakeId = clampIndex(keep.brakeId, BRAKE_COUNT);
    car->steeringId = clampIndex(keep.steeringId, STEERING_COUNT);
    car->tankId = clampIndex(keep.tankId, TANK_COUNT);
    car->turboId = clampIndex(keep.turboId, TURBO_COUNT);
    car->optionId = clampIndex(keep.optionId, TUNING_COUNT);
    car->wheelId = keep.wheelId;
    car->assistKind = keep.assistKind;
    car->paintKind = keep.paintKind;
    std::memcpy(car->paintColour, keep.paintColour, sizeof car->paintColour);
    std::memcpy(car->prevPos, keep.prevPos, sizeof car->prevPos);
    std::memcpy(car->driverName, keep.driverName, sizeof car->driverName);
    // Guarantees a terminator even if the kept name filled the whole array.
    car->driverName[DRIVER_NAME - 1] = 0;
    car->carNo = keep.carNo;
    car->driverKind = keep.driverKind;
    car->aiType = keep.aiType;
    car->aiMistake = keep.aiMistake;
    car->aiPace = keep.aiPace;
    car->aiMistakeTimer = keep.aiMistakeTimer;
    car->pitRequest = keep.pitRequest;
}

// Race state that does not start at 0.
void startRaceState(RaceCar* car) {
    // runTimers returns early on a negative lap, so the lap and race clocks stand still until the
    // count reaches 0.
    car->lap = -1;
    car->finalPlace = -1;
    car->dustSurface = 1;
}

// Mixes values from the chosen parts with constants that are the same for every car, such as mass
// and wheel radius. It must run after the reset, which clamps the ids used as indices here and
// would otherwise clear these fields again.
void setDriveParameters(RaceCar* car) {
    const EngineSpec& engine = catalog.engines[car->engineId];
    const TransmissionSpec& trans = catalog.transmissions[car->transmissionId];
    car->idleRpm = 1000;
    car->restartDelay = 60;
    car->ratioNeutral = car->gearRatio = car->totalRatio = 0;
    car->gear = 0;
    car->topGear = trans.gearCount;
    // Fixed for every transmission, unlike the forward ratios, which come from the catalogue.
    car->ratioReverse = -3.0f;
    for (int g = 0; g < GEAR_SLOTS; ++g) car->ratioGear[g] = trans.gearRatios[g];
    car->finalRatio = trans.finalRatio;
    car->driveEfficiency = 1.0f;
    car->throttleMax = 100;
    car->throttleRise = 100;
    car->throttleFall = 10;
    car->brakeMax = 100;
    car->brakeRise = 20;
    car->brakeFall = 10;
    car->clutchMax = 100;
    car->clutchFall = -10;
    car->revMargin = 2000;
    car->engineRunning = 1;
    car->engineBlown = 0;
    car->rideHeight = 20;
    car->mass = 1620;
    car->brakeTorque = 0.21f;
    car->wheelRadius = 0.3416f;
    car->wheelInertia = 20;
    car->rollingResist = 0.02f;
    car->slipStiffness = 118000;
    car->cornerStiffness = 28000;
    car->muPeak = 0.9f;
    car->muSlide = 0.7f;
    car->fuel = catalog.tanks[car->tankId].capacity;
    car->dragCoef = 0.384f;
    car->slideGrip = 280;
    car->slideMax = 680;
    car->steerLimit = catalog.steering[car->steeringId].steerAngle;
    car->steerRate = car->steerSpeed = catalog.steering[car->steeringId].steerSpeed;
    car->brakePower = catalog.brakes[car->brakeId].brakePower;
    car->powerFactor = engine.powerFactor;
    car->tireWearFront = car->tireWearRear = 100;
    car->engineCondition = car->engineConditionStart = engine.durability;
}

// The name passes through mediaPath as its format, so it must not contain a percent sign. The
// distance is set only after a successful load, since the handle means nothing before that.
int loadEffectSound(const char* name, float distance, int* handle) {
    char path[400];
    if (E3DLoadSound(mediaPath(path, sizeof path, name), 1, 0, 1, handle) != 0) return failedOn(path);
    E3DSet3DSoundEmiDist(*handle, distance);
    return 0;
}

// Each handle goes straight into its field, so after a failure the sounds loaded so far are set
// and the rest are still 0, which is what releaseCar tests for.
int loadSounds(RaceCar* car) {
    const EngineSoundEntry& e = ENGINE_SOUNDS[car->engineId];
    car->engineSoundCount = 1;
    std::snprintf(car->engineSoundName, sizeof car->engineSoundName, "%s", e.stem);
    car->engineSoundRpm = e.rpm;
    char path[400];
    std::snprintf(path, sizeof path, "%smodel/engine/1/%s.wav", game.mediaDir, e.stem);
    if (E3DLoadSound(path, 1, 0, 1, &car->engineSound) != 0) return failedOn(path);
    E3DSet3DSoundDopplerScaler(car->engineSound, 0.7f);
    E3DSet3DSoundEmiDist(car->engineSound, 30000);
    if (loadEffectSound("se/turbo1.wav", 6000, &car->turboSound)) return 1;
    if (loadEffectSound("se/turbo2.wav", 4000, &car->superchargerSound)) return 1;
    if (loadEffectSound("se/skeel.wav", 20000, &car->squealSound)) return 1;
    if (loadEffectSound("se/sand.wav", 6000, &car->sandSound)) return 1;
    if (loadEffectSound("se/grass.wav", 6000, &car->wetSound)) return 1;
    if (loadEffectSound("se/futi.wav", 6000, &car->snowSound)) return 1;
    if (loadEffectSound("se/clash.wav", 4000, &car->crashSound)) return 1;
    // The volumes wait until all eight loads have succeeded, so each handle used here is valid.
    // The engine sound gets no volume at this point.
    E3DSetSoundVolume(float(game.squealVolume), car->squealSound);
    E3DSetSoundVolume(float(game.effectVolume), car->sandSound);
    E3DSetSoundVolume(float(game.effectVolume), car->wetSound);
    E3DSetSoundVolume(float(game.effectVolume), car->snowSound);
    E3DSetSoundVolume(float(game.crashVolume), car->crashSound);
    E3DSetSoundVolume(float(game.effectVolume), car->turboSound);
    E3DSetSoundVolume(float(game.effectVolume), car->superchargerSound);
    return 0;
}

// Two smoke plumes, parked far below the course until the race moves them to the rear wheels.
int createSmoke(RaceCar* car) {
    char path[400];
    mediaPath(path, sizeof path, "image/smoke.png");
    for (int k = 0; k < 2; ++k) {
        // A reference, so the first plume's handle is already in the car if making the second one
        // fails.
        int& h = car->smokeParticles[k];
        if (E3DCreateParticle(10, path, 500, 500, 1, 0, 0, &h) != 0) return failedOn(path);
        E3DSetParticlePos(h, {-5000, -10000, 0});
        E3DSetParticleGravity(h, -87.5f);
        E3DSetParticleLife(h, 0.3f);
        E3DSetParticleEmitNum(h, 0.1f);
        E3DSetParticleVel0(h, {-4, -87.5f, -3.5f}, {4, -75, 3.5f});
        E3DSetParticleRotation(h, 0);
    }
    return 0;
}

// Clearing the handle makes a repeated call harmless: composeBodyTexture frees two of the sprites
// itself, and releaseBodyTexture later passes over them.
void destroySprite(int* h) {
    if (*h) E3DDestroySprite(*h);
    *h = 0;
}

// Slot 0 is what a scene is drawn into and slot 1 is the texture that shows the result. They are
// made by one call and so destroyed by one call.
void destroyTarget(int* pair) {
    if (pair[0] || pair[1]) E3DDestroyRenderTargetTexture(pair[0], pair[1]);
    pair[0] = pair[1] = 0;
}

}  // namespace

// Bodies numbered from FIRST_PLAIN_BODY up are loaded straight from car.sig. Lower ones are
// measured, decoded into memory and then loaded from that buffer. Either way the model handle ends
// up in car->model and a failure names the car.sig path.
int loadCarBody(RaceCar* car) {
    char path[400];
    mediaPath(path, sizeof path, "model/car/%d/car.sig", car->bodyId);
    if (car->bodyId >= FIRST_PLAIN_BODY) return E3DSigLoad(path, 0, CAR_MODEL_SCALE, &car->model) != 0 ? failedOn(path) : 0;
    // Encoded body: decoded into a buffer that lives only for this load.
    FILE* f = platformReadableAsFile(path) ? std::fopen(path, "rb") : nullptr;
    if (!f) return failedOn(path);
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    // The file was opened only to learn its length; the decoder takes the path, not this stream.
    std::fclose(f);
    // One test covers an empty file, the -1 left by a failed seek or ftell, and a length that
    // would not fit the int casts below.
    if (length <= 0 || length > 0x7FFFFFFF) return failedOn(path);
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(size_t(length)));
    if (!buffer) return failedOn(path);
    char folder[400];
    // A model in memory has no path of its own, so the loader is given its folder separately.
    mediaPath(folder, sizeof folder, "model/car/%d/", car->bodyId);
    int result = E3DDecodeBeta(path, modelDecodeKey, buffer, int(length));
    if (result == 0) result = E3DSigLoadFromBuf(folder, buffer, int(length), 0, CAR_MODEL_SCALE, &car->model);
    // Both calls report through one variable, so the buffer is freed here whether the decode, the
    // load or neither failed.
    std::free(buffer);
    return result != 0 ? failedOn(path) : 0;
}

int loadCarShadow(RaceCar* car) {
    char path[400];
    mediaPath(path, sizeof path, "model/other/shadow.sig");
    return E3DSigLoad(path, 0, CAR_MODEL_SCALE, &car->shadowModel) != 0 ? failedOn(path) : 0;
}

int loadCarWheels(RaceCar* car) {
    // The order runs round the car, so index 2 is r-r and index 3 is r-l, not the other way about.
    static const char* const NAMES[4] = {"f-l", "f-r", "r-r", "r-l"};
    // File numbers are one above wheelId: wheelId 3 loads model/tire/normal4/f-l4.sig and its
    // three companions.
    int n = car->wheelId + 1;
    for (int k = 0; k < 4; ++k) {
        char path[400];
        std::snprintf(path, sizeof path, "%smodel/tire/normal%d/%s%d.sig", game.mediaDir, n, NAMES[k], n);
        if (E3DSigLoad(path, 0, CAR_MODEL_SCALE, &car->wheelModels[k]) != 0) return failedOn(path);
        car->wheelPos[k][0] = 0;
        car->wheelPos[k][1] = 1000;
        car->wheelPos[k][2] = 0;
        E3DRotateInit(car->wheelModels[k]);
    }
    return 0;
}

// Draws the body picture and the colour layer once into a render target and hangs that texture on
// the model. Other paint kinds return 0 at once and the model keeps the texture it was loaded
// with. The model must be loaded first, because its material is looked up by name.
int composeBodyTexture(RaceCar* car) {
    if (car->paintKind != PAINT_NORMAL && car->paintKind != PAINT_SPECIAL) return 0;
    E3DGetMaterialNoByName(car->model, "body", &car->bodyMaterial);
    // A missing material is reported but does not fail the assembly: the paint is still composed,
    // and only the step that puts it on the model is skipped.
    if (car->bodyMaterial == MATERIAL_ABSENT) platformMessageBox("マテリアルbodyがありません", "");
    char path[400];
    const E3DColor4UC* noKey = nullptr;
    mediaPath(path, sizeof path, "model/car/%d/body%d.png", car->bodyId, car->bodyId);
    if (E3DCreateSprite(path, 0, noKey, &car->bodySprite) != 0) return failedOn(path);
    mediaPath(path, sizeof path,
              car->paintKind == PAINT_NORMAL ? "model/car/%d/bodycolor%d.png" : "model/car/%d/bodysp%d.png",
              car->bodyId, car->bodyId);
    if (E3DCreateSprite(path, 0, noKey, &car->colourSprite) != 0) return failedOn(path);
    int status = 0;
    const E3DVec2i size = {PAINT_TARGET_SIZE, PAINT_TARGET_SIZE};
    if (E3DCreateRenderTargetTexture(size, PAINT_TARGET_FORMAT, &car->paintTarget[0], &car->paintTarget[1], &status,
                                     1) != 0)
        return failedOn("(a paint render target)");
    if (E3DCreateRenderTargetTexture(size, PAINT_TARGET_FORMAT, &car->paintTarget2[0], &car->paintTarget2[1],
                                     &status, 1) != 0)
        return failedOn("(a paint render target)");
    mediaPath(path, sizeof path, "image/dummy512.png");
    for (int k = 0; k < 2; ++k)
        if (E3DCreateSprite(path, 0, noKey, &car->paintSprites[k]) != 0) return failedOn(path);
    // The dummy picture only serves to create the sprites. Their texture is replaced by that of a
    // paint target, so both targets must exist by now.
    E3DSetTextureToDispObj(-2, car->paintSprites[0], car->paintTarget[1]);
    E3DSetTextureToDispObj(-2, car->paintSprites[1], car->paintTarget2[1]);

    // Base layer in white, then the colour layer tinted by the paint (special paint untinted).
    E3DColor4UC tint = WHITE;
    // Only the low byte of each paint value is used: 255 stays 255, but 300 would become 44.
    if (car->paintKind == PAINT_NORMAL)
        tint = {255, (unsigned char)(car->paintColour[0] & 0xFF), (unsigned char)(car->paintColour[1] & 0xFF),
                (unsigned char)(car->paintColour[2] & 0xFF)};
    if (E3DBeginScene(car->paintTarget[0], 0, -1) != 0) return failedOn("(a paint render target)");
    E3DBeginSprite();
    E3DSetSpriteARGB(car->bodySprite, WHITE);
    E3DRenderSprite(car->bodySprite, 1, 1, {0, 0, 0});
    E3DSetSpriteARGB(car->colourSprite, tint);
    E3DRenderSprite(car->colourSprite, 1, 1, {0, 0, 0});
    E3DEndSprite();
    E3DEndScene();
    // An empty scene on the swap chain, so that the paint target is not left as the last scene
    // drawn to.
    E3DBeginScene(game.swapChain, 0, -1);
    E3DEndScene();
    // The pictures the paint was composed from are not shown again: their memory goes back now.
    destroySprite(&car->bodySprite);
    destroySprite(&car->colourSprite);
    if (car->bodyMaterial != MATERIAL_ABSENT) E3DSetTextureToMaterial(car->model, car->bodyMaterial, car->paintTarget[1]);
    return 0;
}

// releaseCar calls this after destroying the model, whose body material may still use the texture
// of paintTarget. A car without paint passes through unchanged, as the helpers skip handles that
// are 0.
void releaseBodyTexture(RaceCar* car) {
    destroySprite(&car->bodySprite);
    destroySprite(&car->colourSprite);
    destroyTarget(car->paintTarget);
    destroyTarget(car->paintTarget2);
    destroySprite(&car->paintSprites[0]);
    destroySprite(&car->paintSprites[1]);
}

// Returns 0 on success and 1 on failure, with the reason in carAssemblyFailure. The reset zeroes
// handles without freeing them, so a car that was assembled before must go through releaseCar
// first. After a failure the caller still has to release the car.
int assembleCar(RaceCar* car, const float startPos[3]) {
    g_assemblyFailure[0] = '\0';
    resetKeepingIdentity(car);
    if (loadCarBody(car)) return 1;
    if (loadCarShadow(car)) return 1;
    E3DRotateInit(car->model);
    startRaceState(car);
    E3DSetShaderType(car->model, 7);
    for (int i = 0; i < 3; ++i) car->pos[i] = startPos[i];
    E3DSetPos(car->model, {car->pos[0], car->pos[1], car->pos[2]});
    if (loadCarWheels(car)) return 1;
    // On the full drawing path body and wheels cast the sun's shadow, and the head lamps light
    // the road at night; the light path draws the blob shadow instead.
    E3DSetShadowCaster(car->model, 1);
    for (int w : car->wheelModels) E3DSetShadowCaster(w, 1);
    int* quats[5] = {&car->qBody, &car->qWork, &car->qShadowLook, &car->qShadow, &car->qSpare};
    for (int* q : quats)
        if (E3DCreateQ(q) != 0) return failedOn("(a rotation record)");
    E3DInitQ(car->qBody);
    E3DInitQ(car->qWork);
    E3DInitQ(car->qSpare);
    int curve = catalog.engines[car->engineId].torqueCurve;
    // A curve number outside 0 to 5 copies nothing, and the points stay at the 0 the reset gave
    // them.
    if (curve >= 0 && curve < 6) {
        std::memcpy(car->rpmPoints, ENGINE_CURVES[curve].rpm, sizeof car->rpmPoints);
        std::memcpy(car->torquePoints, ENGINE_CURVES[curve].torque, sizeof car->torquePoints);
    }
    setDriveParameters(car);
    if (loadSounds(car)) return 1;
    if (createSmoke(car)) return 1;
    // These lookups do not count as steps that can fail, so a body without the named part or
    // material still assembles.
    E3DGetPartNoByName(car->model, "blight", &car->brakeLampPart);
    E3DGetMaterialNoByName(car->model, "mat_bl", &car->brakeLampMaterial);
    return composeBodyTexture(car);
}

// Works on a complete car and on one that stopped part-way, since each handle is tested before it
// is freed and then cleared; a second call finds nothing to do. The identity fields are left
// alone, so the same record can be assembled again. The result is always 0.
int releaseCar(RaceCar* car) {
    int* models[6] = {&car->model, &car->shadowModel, &car->wheelModels[0], &car->wheelModels[1],
                      &car->wheelModels[2], &car->wheelModels[3]};
    for (int* m : models) {
        if (*m) E3DDestroyHandlerSet(*m);
        *m = 0;
    }
    // Has to come before the loop below, which destroys these records and clears their handles.
    if (car->qBody) E3DInitQ(car->qBody);
    if (car->qWork) E3DInitQ(car->qWork);
    if (car->qSpare) E3DInitQ(car->qSpare);
    int* quats[5] = {&car->qBody, &car->qWork, &car->qShadowLook, &car->qShadow, &car->qSpare};
    for (int* q : quats) {
        if (*q) E3DDestroyQ(*q);
        *q = 0;
    }
    int* sounds[8] = {&car->engineSound, &car->squealSound, &car->sandSound,  &car->wetSound,
                      &car->snowSound,   &car->crashSound,  &car->turboSound, &car->superchargerSound};
    for (int* s : sounds) {
        if (*s) E3DDestroySound(*s);
        *s = 0;
    }
    for (int& p : car->smokeParticles) {
        if (p) E3DDestroyParticle(p);
        p = 0;
    }
    releaseBodyTexture(car);
    return 0;
}
