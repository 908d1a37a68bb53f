// The null renderer of the headless back end: no window, no GL. Every picture, target and tone
// map is taken without a device object, every draw is dropped (the core has recorded it already),
// and there is no screen picture to read.
#include "engine/core/render_device.h"

namespace e3d {

namespace {

bool start(void*, int) { return true; }
void stop() {}
bool takeTexture(Texture&, const uint8_t*) { return true; }
void freeTexture(unsigned) {}
bool makeTarget(Scene&, Texture&) { return true; }
void freeTarget(Scene&) {}
void bindScene(const Scene&, bool, const Scene*) {}
void endScene() {}
void present(const Scene&) {}
bool readScreen(const Scene&, std::string&) { return false; }
void drawSprite(const E3DDrawnSprite&) {}
void drawText(const TextRun&) {}
void uploadModel(Model&) {}
void freeModel(Model&) {}
void drawModel(const Model&, const std::vector<int>&, const DrawParams&) {}
void drawZandN(int, int, const Model&, const std::vector<int>&, float, int, bool) {}
void drawParticles(int, const Emitter&) {}
bool runUserShader0(int, const int[4], const glm::vec4[4]) { return true; }
bool makeToneMap(ToneMap&) { return true; }
void freeToneMap(ToneMap&) {}
void measureToneMap(ToneMap&, int) {}
void postPass(PostOp, int, int, int, const ToneMap*, glm::vec4) {}

}  // namespace

const RenderDevice nullRenderDevice = {
    .start = start,
    .stop = stop,
    .makeTexture = takeTexture,
    .makeModelTexture = takeTexture,
    .freeTexture = freeTexture,
    .makeTarget = makeTarget,
    .freeTarget = freeTarget,
    .bindScene = bindScene,
    .endScene = endScene,
    .present = present,
    .finish = nullptr,  // nothing is drawn, so there is no work to time
    .readScreen = readScreen,
    .drawSprite = drawSprite,
    .drawText = drawText,
    .uploadModel = uploadModel,
    .freeModel = freeModel,
    .drawModel = drawModel,
    .drawZandN = drawZandN,
    .drawParticles = drawParticles,
    .runUserShader0 = runUserShader0,
    .makeToneMap = makeToneMap,
    .freeToneMap = freeToneMap,
    .measureToneMap = measureToneMap,
    .postPass = postPass,
};

}  // namespace e3d
