// The 3D passes of a race frame into the scene target, and the HDR chain after them.
//
// Cars far from the viewed car in the running order (more than drawPlaceWindow places) are drawn
// without wheels, smoke and shadow and, unless drawAllCars asks for every car, stay out of the
// depth-and-normal pass that feeds the paint reflection.
#include <cstdlib>

#include "data/game_state.h"
#include "data/race_state.h"
#include "engine/e3d.h"
#include "race/ghost.h"
#include "race/race.h"
#include "race/race_draw.h"

namespace {

int fieldSize() { return game.carCount < MAX_RACE_CARS ? (game.carCount < 0 ? 0 : game.carCount) : MAX_RACE_CARS; }

// Lean into the steering and a faint engine shake while the rear wheels are on the ground, and the
// pitch the rules animated; then the body alone (brake lamp hidden) into the depth-and-normal targets.
int depthAndNormalPass() {
    const PostTargets& t = raceObjects.post;
    // The shake is seeded with the race's seed and the frame, and five numbers are passed over.
    unsigned shake = race.seed + unsigned(race.raceFrame);
    for (int k = 0; k < 5; ++k) racedraw::pictureRandom(&shake);
    for (int i = 0; i < fieldSize(); ++i) {
        RaceCar& c = raceCars[i];
        if (c.model <= 0) continue;
        E3DGetDirQ2(c.model, c.qWork);
        if (c.wheelOnGround[2] && c.wheelOnGround[3]) {
            const int r = c.rpm > 0.0f ? int(c.rpm) : 0;
            const int j = racedraw::pictureRandom(&shake) % (r + 1) - r / 2;
            E3DRotateQLocalZ(c.qWork, -c.steer / 10.0f);
            E3DRotateQLocalZ(c.qWork, float(j) * 0.00015f);
        }
        E3DRotateQLocalX(c.qWork, c.bodyPitchAnim);
        E3DSetDirQ2(c.model, c.qWork);
        // Part -1 would mean every part: a body without a lamp keeps all of itself.
        const bool hasLamp = c.brakeLampPart >= 0;
        int lampHidden = 0;
        if (hasLamp) {
            E3DGetInvisibleFlag(c.model, c.brakeLampPart, &lampHidden);
            E3DSetInvisibleFlag(c.model, c.brakeLampPart, 1);
        }
        int rc = 0;
        if (carIsNear(i) || game.drawAllCars == 1)
            rc = E3DRenderZandN(t.zTargets[0].scene, t.zTargets[1].scene, c.model, 7, 27);
        if (hasLamp) E3DSetInvisibleFlag(c.model, c.brakeLampPart, lampHidden);
        if (rc != 0) return 1;
    }
    return 0;
}

int render(int scene, int model, int pass, int lighting, int noDepthWrite) {
    if (model <= 0) return 0;  // an object the set-up could not make is left out, not an error
    return E3DRender(scene, model, pass, lighting, noDepthWrite, 0) != 0 ? 1 : 0;
}

}  // namespace

int carIsNear(int i) {
    const int v = race.viewCar >= 0 && race.viewCar < MAX_RACE_CARS ? race.viewCar : 0;
    return std::abs(raceCars[i].place - raceCars[v].place) <= game.drawPlaceWindow ? 1 : 0;
}

int renderRaceScene() {
    const PostTargets& t = raceObjects.post;
    const int scene = t.sceneTarget.scene;
    const int n = fieldSize();
    if (E3DBeginScene(scene, 0, -1) != 0) return 1;
    E3DEndScene();

    if (depthAndNormalPass()) return 1;

    // The paint reflection over the scene picture, unless every car goes into the depth pass.
    if (game.drawAllCars != 1) {
        E3DShaderConstUserTex(0, t.sceneTarget.texture);
        E3DShaderConstUserTex(1, t.zTargets[1].texture);
        E3DShaderConstUserTex(2, t.sphereMap);
        if (E3DCallUserShader(0, 0, scene) != 0) return 1;
    }

    if (E3DBeginScene(scene, 1, scene) != 0) return 1;
    if (render(scene, raceObjects.skyModel, 0, 1, 0) || render(scene, raceObjects.trackGround, 0, 1, 0)) return 1;

    for (int i = 0; i < n; ++i) {
        const RaceCar& c = raceCars[i];
        if (carIsNear(i))
            for (int w : c.wheelModels)
                if (render(scene, w, 0, 1, 0)) return 1;
        if (c.model > 0) E3DSetMaterialAlpha(c.model, -1, 0.8f);
        if (render(scene, c.model, 0, 1, 0)) return 1;
    }
    for (int i = 0; i < n; ++i) {
        RaceCar& c = raceCars[i];
        if (render(scene, c.model, 1, 1, 1)) return 1;
        if (carIsNear(i))
            for (int s : c.smokeParticles)
                if (s > 0 && E3DRenderParticle(scene, s, game.measuredFps, race.simFrozen) != 0) return 1;
        if (c.model > 0) E3DSetDirQ2(c.model, c.qBody);
    }
    if (render(scene, raceObjects.trackGround, 1, 1, 1)) return 1;
    // The full drawing path casts the sun's shadow itself; the light one lays a blob under each car.
    int quality = 0;
    E3DGetGraphicsQuality(&quality, nullptr);
    for (int i = 0; i < n && quality == 0; ++i) {
        if (!carIsNear(i)) continue;
        const int shadow = raceCars[i].shadowModel;
        if (render(scene, shadow, 1, 1, 1) || render(scene, shadow, 0, 1, 0)) return 1;
    }
    // The time attack ghost last, over everything it stands behind or in.
    if (drawGhostCar(scene)) return 1;
    return E3DEndScene() != 0 ? 1 : 0;
}

int renderRaceHdr(int* ran) {
    *ran = 0;
    if (game.hdrEnabled != 1 || courseData.display.hdrSwitch != 1) return 0;
    const PostTargets& t = raceObjects.post;
    const float* hdr = courseData.display.hdrParams;
    const RenderTargetPair& half = t.halfTargets[0];
    const RenderTargetPair& blur1 = t.halfTargets[1];
    const RenderTargetPair& blur2 = t.halfTargets[2];
    if (E3DDownScaleRTTexture4x4(t.quarterTarget.scene, t.sceneTarget.texture) ||
        E3DRenderToneMap(t.toneMap, t.quarterTarget.texture) ||
        E3DBrightPassRTTextureHDR(t.brightTarget.scene, t.quarterTarget.texture, hdr[0], hdr[1], hdr[2], t.toneMap) ||
        E3DDownScaleRTTexture2x2(half.scene, t.brightTarget.texture) ||
        E3DBlurTextureGauss5x5(blur1.scene, half.texture, 10.0f, 0) ||
        E3DBlurTextureGauss(blur1.scene, blur2.scene, blur1.texture, 1.0f, 0) ||
        E3DRenderHDRFinal(t.sceneTarget.scene, t.sceneTarget.texture, blur1.texture, t.toneMap, hdr[0]))
        return 1;
    *ran = 1;
    return 0;
}
