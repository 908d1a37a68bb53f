// The OpenGL renderer as the core's drawing device: the table the windowed back end runs on, and
// the small translations it needs (a picture into a sprite's or a model's texture).
#include <epoxy/gl.h>

#include "engine/core/render_device.h"
#include "engine/gl/gl_renderer.h"

namespace e3d {

namespace {

bool start(void* window, int screenMode) { return window && glRendererInit(window, screenMode); }

// A sprite's picture gets its mipmaps when it is first shown shrunk (gl_sprite.cpp).
bool makeTexture(Texture& t, const uint8_t* rgba) {
    t.glTexture = glMakeTexture(t.width, t.height, rgba, false, false);
    t.needsMipmaps = true;
    return t.glTexture != 0;
}

bool makeModelTexture(Texture& t, const uint8_t* rgba) {
    t.glTexture = glMakeTexture(t.width, t.height, rgba, true);
    if (!t.glTexture) return false;
    // The model file's own sampler, where it names one, over the device's choice.
    const GLenum what[4] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER};
    glBindTexture(GL_TEXTURE_2D, t.glTexture);
    for (int k = 0; k < 4; ++k)
        if (t.sampler[k]) glTexParameteri(GL_TEXTURE_2D, what[k], t.sampler[k]);
    return true;
}

}  // namespace

const RenderDevice glRenderDevice = {
    .start = start,
    .stop = glRendererShutdown,
    .makeTexture = makeTexture,
    .makeModelTexture = makeModelTexture,
    .freeTexture = glFreeTexture,
    .makeTarget = glMakeTarget,
    .freeTarget = glFreeTarget,
    .bindScene = glBindScene,
    .endScene = glFlush2D,
    .present = glPresentScreen,
    .finish = glFinishWork,
    .readScreen = glReadScreen,
    .drawSprite = glDrawSprite,
    .drawText = glDrawTextRun,
    .uploadModel = glUploadModel,
    .freeModel = glFreeModel,
    .drawModel = glDrawModelPieces,
    .drawZandN = glDrawZandN,
    .drawParticles = glDrawParticles,
    .runUserShader0 = glRunUserShader0,
    .makeToneMap = glMakeToneMap,
    .freeToneMap = glFreeToneMap,
    .measureToneMap = glMeasureToneMap,
    .postPass = glPostPass,
};

}  // namespace e3d
