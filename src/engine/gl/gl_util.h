// Small OpenGL helpers for the 3D and post-processing modules.
#pragma once

#include <epoxy/gl.h>

namespace e3d {

// Compiles and links a program; 0 (with the log on standard error) when it fails.
GLuint glBuildProgram(const char* vertex, const char* fragment, const char* what);
// A vertex shader drawing one triangle over the whole target, with vUv 0..1.
extern const char* const kFullScreenVertex;
// Draws that triangle (a bound program expected).
void glDrawFullScreen();
// The bound 2D texture sampled linearly and clamped at its edges (no mipmaps).
void glLinearClampTexture();
// A texture (RGBA8) to copy a target into when a pass reads the target it writes.
GLuint glScratchCopy(GLuint fbo, int width, int height, bool floatFormat);
// The scene's FBO bound for drawing, viewport set.
void glBindSceneForDraw(int scene);

}  // namespace e3d
