// Post-processing internals shared by postfx.cpp (checks, records) and gl_post.cpp (drawing).
#pragma once

#include "engine/core/model_internal.h"

namespace e3d {

struct ToneMap {
    int levels = 4;
    unsigned glTex[8] = {};   // luminance reduction chain, the last one 1 x 1
    unsigned glFbo[8] = {};
    unsigned glAdapted[2] = {};  // adapted luminance, ping-pong
    unsigned glAdaptedFbo[2] = {};
    int current = 0;
    bool first = true;
};
HandleTable<ToneMap>& toneMaps();

struct UserShaderState {
    int tex[4] = {};
    glm::vec4 constant[4] = {};
    bool constantSet[4] = {};
};
UserShaderState& userShader();

enum class PostOp { Down4, Down2, Bright, Gauss5, GaussH, GaussV, Final };

bool glMakeToneMap(ToneMap& t);
void glFreeToneMap(ToneMap& t);
void glMeasureToneMap(ToneMap& t, int srcTexture);
// One full-screen pass from src (and second) into dst with the op's parameters.
void glPostPass(PostOp op, int dstScene, int srcTexture, int secondTexture, const ToneMap* toneMap, glm::vec4 params);

}  // namespace e3d
