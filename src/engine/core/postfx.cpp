// User shaders and the HDR chain: argument checks and records here, the drawing in gl_post.cpp.
#include <cmath>

#include "engine/e3d_headless.h"
#include "engine/core/frame_record.h"
#include "engine/core/model_internal.h"
#include "engine/core/postfx_internal.h"
#include "engine/core/render_device.h"

namespace e3d {

// Checks the arguments of the user shader and HDR calls, keeps the state they share and hands the
// drawing to the render device. Shader textures and constants are stored slot by slot and read
// together when the shader is called. Tone maps live in a handle table: creating one yields the
// handle that the measuring, bright and final passes look up again. A pass that gets through its
// checks is recorded for the frame and marked for the profile before the device draws it, while a
// refused call returns 1 and records nothing.
HandleTable<ToneMap>& toneMaps() {
    static HandleTable<ToneMap> t;
    return t;
}

UserShaderState& userShader() {
    static UserShaderState s;
    return s;
}

namespace {

// The screen's own scene is refused along with unknown handles, so these passes draw only into
// render targets.
bool targetOk(int scene) {
    Scene* s = scenes().get(scene);
    return s && !s->isScreen;
}
bool textureOk(int texture) { return textures().get(texture) != nullptr; }

// The last three values stand where E3DRender puts pass, piece count and triangle count: a
// full-screen pass counts as pass 0, one piece, two triangles.
void record(int scene, int kind, int handle) { frameRecordCurrent().models.push_back({scene, kind, handle, 0, 1, 2}); }

}  // namespace
}  // namespace e3d

using namespace e3d;

int E3DShaderConstUserTex(int slot, int texture) {
    // Texture 0 is let through without a lookup and empties the slot; E3DCallUserShader then fails
    // if that slot is one of the first three.
    if (slot < 0 || slot > 3 || (texture != 0 && !textureOk(texture))) return 1;
    userShader().tex[slot] = texture;
    return 0;
}

int E3DShaderConstUserFL4(int slot, E3DVec4 value) {
    if (slot < 0 || slot > 3 || !std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z) ||
        !std::isfinite(value.w))
        return 1;
    userShader().constant[slot] = glm::vec4(value.x, value.y, value.z, value.w);
    // Remembers that the slot was set at all, so that a constant deliberately set to zero is told
    // apart from one never given.
    userShader().constantSet[slot] = true;
    return 0;
}

int E3DCallUserShader(int shader, int, int scene) {
    if (!core().initialised || shader != 0 || !targetOk(scene)) return 1;
    const UserShaderState& u = userShader();
    // Slots 0 to 2 must hold live textures at the time of the call, since one may have been
    // destroyed after it was set. Slot 3 is passed on unchecked.
    for (int k = 0; k < 3; ++k)
        if (!textureOk(u.tex[k])) return 1;
    record(scene, 3, shader);
    profileMark("user shader 0 (reflection)");
    glm::vec4 consts[4];
    for (int k = 0; k < 4; ++k) consts[k] = u.constant[k];
    // Works on the local copy, so the default for slot 0 never enters the stored state.
    if (!u.constantSet[0]) consts[0] = glm::vec4(1, 0, 0, 0);
    if (!renderer().runUserShader0(scene, u.tex, consts)) return 1;
    return 0;
}

int E3DCreateToneMapTexture(int levels, int scene, int* toneMap, int* status) {
    if (status) *status = 0;
    // The upper limit of 8 is the size of the texture and framebuffer arrays in ToneMap.
    if (!core().initialised || !toneMap || !scenes().get(scene) || levels < 1 || levels > 8) return 1;
    int h = toneMaps().create();
    ToneMap* t = toneMaps().get(h);
    t->levels = levels;
    // The device fills the record in place, so the handle has to exist first; when the device
    // fails, the handle is given back and the caller's toneMap stays untouched.
    if (!renderer().makeToneMap(*t)) {
        toneMaps().destroy(h);
        return 1;
    }
    *toneMap = h;
    if (status) *status = 1;
    return 0;
}

int E3DDestroyToneMapTexture(int toneMap) {
    ToneMap* t = toneMaps().get(toneMap);
    if (!t) return 1;
    // The device goes first because the names of its objects are kept in the record that destroy
    // drops.
    renderer().freeToneMap(*t);
    toneMaps().destroy(toneMap);
    return 0;
}

int E3DRenderToneMap(int toneMap, int srcTexture) {
    ToneMap* t = toneMaps().get(toneMap);
    if (!t || !textureOk(srcTexture)) return 1;
    // Recorded under scene 0 because the measurement goes into the tone map and not into a scene
    // of the caller's.
    record(0, 4, toneMap);
    profileMark("HDR chain");
    renderer().measureToneMap(*t, srcTexture);
    return 0;
}

int E3DDownScaleRTTexture4x4(int dstScene, int srcTexture) {
    if (!targetOk(dstScene) || !textureOk(srcTexture)) return 1;
    record(dstScene, 4, 0);
    profileMark("HDR chain");
    renderer().postPass(PostOp::Down4, dstScene, srcTexture, 0, 0, glm::vec4(0));
    return 0;
}

int E3DDownScaleRTTexture2x2(int dstScene, int srcTexture) {
    if (!targetOk(dstScene) || !textureOk(srcTexture)) return 1;
    record(dstScene, 4, 0);
    profileMark("HDR chain");
    renderer().postPass(PostOp::Down2, dstScene, srcTexture, 0, 0, glm::vec4(0));
    return 0;
}

int E3DBrightPassRTTextureHDR(int dstScene, int srcTexture, float middleGrey, float threshold, float offset,
                              int toneMap) {
    ToneMap* t = toneMaps().get(toneMap);
    if (!t || !targetOk(dstScene) || !textureOk(srcTexture) || !std::isfinite(middleGrey) || !std::isfinite(threshold) ||
        !std::isfinite(offset))
        return 1;
    record(dstScene, 4, 0);
    profileMark("HDR chain");
    renderer().postPass(PostOp::Bright, dstScene, srcTexture, 0, t, glm::vec4(middleGrey, threshold, offset, 0));
    return 0;
}

int E3DBlurTextureGauss5x5(int dstScene, int srcTexture, float deviation, int add) {
    if (!targetOk(dstScene) || !textureOk(srcTexture) || !std::isfinite(deviation)) return 1;
    record(dstScene, 4, 0);
    profileMark("HDR chain");
    // The deviation is held at 0.01 or more, so 0 or -2 both arrive as 0.01 and the device never
    // gets a zero or negative width.
    renderer().postPass(PostOp::Gauss5, dstScene, srcTexture, 0, 0, glm::vec4(deviation > 0.01f ? deviation : 0.01f, add ? 1 : 0, 0, 0));
    return 0;
}

int E3DBlurTextureGauss(int dstScene, int workScene, int srcTexture, float spread, int add) {
    // The blur runs in two passes through workScene, which therefore must differ from the
    // destination.
    if (!targetOk(dstScene) || !targetOk(workScene) || dstScene == workScene || !textureOk(srcTexture) ||
        !std::isfinite(spread))
        return 1;
    Scene* work = scenes().get(workScene);
    // The source may not be the work scene's own texture, or the first pass would read the picture
    // it is writing.
    if (work->texture == srcTexture) return 1;
    record(dstScene, 4, 0);
    profileMark("HDR chain");
    renderer().postPass(PostOp::GaussH, workScene, srcTexture, 0, 0, glm::vec4(spread, 0, 0, 0));
    // The second pass reads what the first left in the work scene, so the order is fixed. Only
    // this one carries the add flag, as the first result is just an intermediate. The pair counts
    // as one entry in the frame's record.
    renderer().postPass(PostOp::GaussV, dstScene, work->texture, 0, 0, glm::vec4(spread, add ? 1 : 0, 0, 0));
    return 0;
}

int E3DRenderHDRFinal(int dstScene, int srcTexture, int bloomTexture, int toneMap, float middleGrey) {
    ToneMap* t = toneMaps().get(toneMap);
    if (!t || !targetOk(dstScene) || !textureOk(srcTexture) || !textureOk(bloomTexture) || !std::isfinite(middleGrey))
        return 1;
    record(dstScene, 4, 0);
    profileMark("HDR chain");
    renderer().postPass(PostOp::Final, dstScene, srcTexture, bloomTexture, t, glm::vec4(middleGrey, 0, 0, 0));
    return 0;
}
