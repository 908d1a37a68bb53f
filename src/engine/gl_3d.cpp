// OpenGL drawing of models, the depth-and-normal pass, particles and the user shader.
#include "engine/gl_renderer.h"
#include "engine/model_internal.h"
#include "engine/postfx_internal.h"

namespace e3d {

void glUploadModel(Model&) {}
void glFreeModel(Model&) {}
void glEnsureScene(int) {}
void glDrawModelPieces(const Model&, const std::vector<int>&, const DrawParams&) {}
void glDrawZandN(int, int, const Model&, const std::vector<int>&, float, int, bool) {}
void glDrawParticles(int, const Emitter&) {}
bool glRunUserShader0(int, const int[4], const glm::vec4[4]) { return true; }
bool glMakeToneMap(ToneMap&) { return true; }
void glFreeToneMap(ToneMap&) {}
void glMeasureToneMap(ToneMap&, int) {}
void glPostPass(PostOp, int, int, int, const ToneMap*, glm::vec4) {}

}  // namespace e3d
