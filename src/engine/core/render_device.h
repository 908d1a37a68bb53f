// The drawing device under the core. The core checks every call, records what a frame draws and
// decides what each pass draws; the device only carries that out. Two devices fill this table:
// the OpenGL renderer (gl/gl_device.cpp) and the null renderer of the headless back end
// (headless/null_renderer.cpp), which draws nothing and reports success, so both back ends run
// the same core code and record the same frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/e3d_headless.h"
#include "engine/core/engine_core.h"
#include "engine/core/model_internal.h"
#include "engine/core/postfx_internal.h"

namespace e3d {

// A font as the game created it (E3DCreateFont), or E3DDrawText's own face.
struct FontStyle {
    int height = 16, width = 0, weight = 400;
    bool italic = false, underline = false, strikeout = false, proportional = false;
};

// One text to draw at (x, y) of the bound scene, decoded into code points.
struct TextRun {
    FontStyle font;
    float x, y, scale;
    E3DColor4UC colour;
    std::u32string text;
};

struct RenderDevice {
    // Opens the device on the platform's window; false when it cannot draw there.
    bool (*start)(void* window, int screenMode);
    void (*stop)();

    // Pictures (RGBA rows top-down) for sprites and for model materials: fill texture.glTexture
    // where the device keeps one. false: the device could not take it.
    bool (*makeTexture)(Texture& texture, const uint8_t* rgba);
    bool (*makeModelTexture)(Texture& texture, const uint8_t* rgba);
    void (*freeTexture)(unsigned glTexture);

    // Scenes: the screen's target and render targets.
    bool (*makeTarget)(Scene& scene, Texture& texture);
    void (*freeTarget)(Scene& scene);
    void (*bindScene)(const Scene& scene, bool keep, const Scene* depthFrom);
    void (*endScene)();
    void (*present)(const Scene& screen);
    // Waits until the drawing called so far is done (the segment profile's boundaries); null on a
    // device that draws nothing, whose work there is no point in timing.
    void (*finish)();
    // The screen's picture as RGBA rows top-down; false when there is no picture to read.
    bool (*readScreen)(const Scene& screen, std::string& rgbaTopDown);

    // 2D: one sprite, one text, in the pixel space of the bound scene.
    void (*drawSprite)(const E3DDrawnSprite& sprite);
    void (*drawText)(const TextRun& text);

    // 3D: a model's buffers, the pieces a pass draws, particles, user shader 0.
    void (*uploadModel)(Model& model);
    void (*freeModel)(Model& model);
    void (*drawModel)(const Model& model, const std::vector<int>& pieces, const DrawParams& params);
    void (*drawZandN)(int depthScene, int normalScene, const Model& model, const std::vector<int>& pieces,
                      float depthRange, int flags, bool clearFirst);
    void (*drawParticles)(int scene, const Emitter& emitter);
    bool (*runUserShader0)(int scene, const int tex[4], const glm::vec4 consts[4]);

    // The HDR chain.
    bool (*makeToneMap)(ToneMap& toneMap);
    void (*freeToneMap)(ToneMap& toneMap);
    void (*measureToneMap)(ToneMap& toneMap, int srcTexture);
    void (*postPass)(PostOp op, int dstScene, int srcTexture, int secondTexture, const ToneMap* toneMap,
                     glm::vec4 params);
};

extern const RenderDevice glRenderDevice;
extern const RenderDevice nullRenderDevice;

// The device of the back end chosen for this run (E3DUseHeadless).
const RenderDevice& renderer();

}  // namespace e3d
