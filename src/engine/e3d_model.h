// Models, placement, orientation, camera, light, fog, collision, 3D drawing, particles and
// post-processing. Included by e3d.h; game code includes e3d.h only.
//
// ---- World ---------------------------------------------------------------------------------
// Left-handed: X right, Y up, Z forward; angles in degrees; a model faces +Z (its forward axis).
// Rotations (E3DRotateQLocalX/Y/Z, E3DRotateY, E3DSetDir) turn a body about its own axes:
//   local Y by +d turns the nose right: forward (0,0,1) becomes (sin d, 0, cos d);
//   local X by +d raises the nose:      forward becomes (0, sin d, cos d);
//   local Z by +d raises the left side: the left axis (-1,0,0) becomes (-cos d, sin d, 0).
// So, from an identity orientation, forward turned by local Y -90 is the left axis (-1, 0, 0) and
// forward turned by local X -90 is the down axis (0, -1, 0).
// A model's placement is position, orientation (a unit quaternion) and a per-part scale; the
// world position of a model point p is pos + q * (scale * p).
//
// ---- Files (the data builder writes exactly these) -----------------------------------------
// .sig: glTF 2.0 binary (GLB), version 2, one buffer inside the file.
//   - Positions are file units; every load call names a scale, and world = file x scale.
//     Axes as the world above (no axis flip on reading).
//   - Every node is a part; part number = the node's index in the file's node list; it is found
//     with E3DGetPartNoByName by the node's name. Node transforms (matrix or TRS) are applied.
//   - Meshes: TRIANGLES primitives with POSITION (float3), optional NORMAL (float3; computed
//     from the faces when missing) and TEXCOORD_0 (float2, (0,0) = top-left of the picture),
//     indices of unsigned byte, short or int (or none). Face number = the triangle's index
//     within its part, counting the part's primitives in order.
//   - Materials: material number = index in the file's material list; found by name.
//     pbrMetallicRoughness.baseColorFactor is the colour (rgb) and opacity (a);
//     baseColorTexture is the picture: an image with a uri (a file relative to the model's
//     folder; PNG) or embedded in the buffer (bufferView, image/png). alphaMode "BLEND" puts the
//     material in the transparent pass; OPAQUE and MASK are opaque (MASK drops texels with
//     alpha below alphaCutoff). A primitive without a material is white and opaque.
//   - Faces are drawn from both sides. For collision, a triangle (a, b, c) has the normal
//     cross(b - a, c - a) (for a counter-clockwise triangle seen from above, in this
//     left-handed world, that normal points down; ground queries turn it to face the query).
// Body files of cars (.sig) are "beta" encoded: the same GLB bytes, each XORed with a key
// stream (length unchanged; see E3DEncodeBeta for the exact stream). Plain .sig files are
// GLB as they stand.
// .mqo: Metasequoia text documents (read by E3DLoadMQOFileAsGround/AsMovableArea):
//   line 1 "Metasequoia Document", line 2 "Format Text Ver 1.0" or "Ver 1.1"; then chunks:
//   "Material n {" with n lines, each starting with a quoted name ("road" ...), the rest of the
//   line is ignored; "Object "name" {" with "vertex n {" (n lines "x y z") and "face n {" (n
//   lines "3 V(a b c) M(m)" or "4 V(a b c d) M(m)"; a quad is split into (a b c) and (a c d);
//   M is optional, default 0; other attributes such as UV(...) are ignored). Other chunks
//   (Scene, BackImage, ...) and object attributes (visible, shading, ...) are skipped by
//   matching braces. Positions are file units; world = file x the load call's scale. An object
//   whose "visible" line is 0 is still read. Anything else (no header, a count that does not
//   match its lines, an index out of range, a number that does not parse) refuses the whole
//   file with a message on standard error and a non-zero result.
//
// ---- Handles and results -------------------------------------------------------------------
// Models, grounds and wall areas share one handle space: a ground or wall area is a model that
// also has a collision index, and it can be drawn, picked and looked up like any model.
// Every call returns 0 on success and non-zero on a bad handle, a bad argument, a missing or
// malformed file, or a call before E3DInit. Out-parameters are written only on success.
//
// ---- Drawing -------------------------------------------------------------------------------
// Draw calls go into the scene of the last E3DBeginScene (the scene argument must be that
// scene, or any scene when none is open: then it is bound keeping its contents).
// Both back ends run the same core: headless, every E3DRender / E3DRenderZandN /
// E3DRenderParticle is recorded in the frame record (e3d_headless.h) with what it drew.
#pragma once

// ---- Models ----------------------------------------------------------------------------------

// Loads a .sig (GLB) model. flag: 0 (other values are accepted and mean the same).
// scale: file units to world units (0.3 for cars, 30 for the sky). Textures named by uri are
// read from the model's folder; a missing picture leaves that material untextured (with a
// message on standard error), it does not fail the load.
int E3DSigLoad(const char* path, int flag, float scale, int* model);
// Decodes a beta-encoded body file into buffer: the file's bytes, each XORed with the key
// stream of key (int[10]). bufferSize: bytes the caller allocated; it must be at least the
// file's length (the whole file is decoded, never more than bufferSize bytes are written).
int E3DDecodeBeta(const char* path, const int* key, unsigned char* buffer, int bufferSize);
// Encodes (or, the stream being an XOR, decodes) length bytes from in to out with key
// (int[10]); in and out may be the same buffer. Key stream, byte i = 0, 1, ...:
//   seed = 2166136261; for k in key[0..9]: seed = (seed XOR uint32(k)) * 16777619   (mod 2^32)
//   s = seed; for each byte i: s = s * 1664525 + 1013904223 (mod 2^32);
//   out[i] = in[i] XOR uint8(s >> 24) XOR uint8(key[i mod 10])
int E3DEncodeBeta(const unsigned char* in, int length, const int* key, unsigned char* out);
// Loads a model from GLB bytes in memory (a decoded body file). folder: where the model's
// textures are (ending with '/' or not). flag and scale as E3DSigLoad.
int E3DSigLoadFromBuf(const char* folder, const unsigned char* buffer, int length, int flag, float scale,
                      int* model);
// Destroys a model, ground or wall area (its textures with it; textures set by
// E3DSetTextureToMaterial belong to their owners and stay).
int E3DDestroyHandlerSet(int model);

// Part number of the node with that name, or -1 in partNo when there is none (result 0).
int E3DGetPartNoByName(int model, const char* name, int* partNo);
// flag 1 hides the part (it is neither drawn nor put in the depth-and-normal pass), 0 shows it.
// partNo -1: every part.
int E3DSetInvisibleFlag(int model, int partNo, int flag);
int E3DGetInvisibleFlag(int model, int partNo, int* flag);
// Material number of the material with that name. When no material has the name, materialNo
// receives -3 and the result is still 0 (a course may lack a surface; a car may lack "body").
int E3DGetMaterialNoByName(int model, const char* name, int* materialNo);
// Material of face faceNo of part partNo (as E3DPickFace reports them).
int E3DGetMaterialNo(int model, int partNo, int faceNo, int* materialNo);
// Material alpha, 0..1 (clamped), multiplies the material's own opacity: the material is drawn
// blended with opacity (file alpha x material alpha) in the pass its file gives it (an opaque
// material stays in the opaque pass and still writes depth). Alpha 0 draws nothing.
// materialNo -1: every material of the model. New models start with alpha 1.
int E3DSetMaterialAlpha(int model, int materialNo, float alpha);
// On the full drawing path (E3DSetGraphicsQuality) the model's opaque faces cast the sun's
// shadow. On both paths its glowing faces light what is near them: a ground's lamps (street
// lamps, tunnel lights) pool light on the road where the course light is dim or no sun reaches, a
// car's white lamps throw headlight beams ahead of it; and a ground's roofs (parts named
// "tunnel") keep the sky's light off what stands under them. casts 0 takes that back.
int E3DSetShadowCaster(int model, int casts);
// The material shows that texture (a render target's texture, E3DCreateTexture's, ...) instead
// of its own picture, until another texture is set; texture 0 goes back to its own picture.
int E3DSetTextureToMaterial(int model, int materialNo, int texture);
// Lighting model of every material of the model: 0 (and any unknown value) diffuse lighting
// with ambient; 7 the same plus a white specular highlight (shininess 40), for car paint.
int E3DSetShaderType(int model, int shaderType);
// Loads a picture (PNG) as a texture for materials and shaders. transparent, reserved: pass 0.
int E3DCreateTexture(const char* path, int transparent, int reserved, int* texture);
int E3DDestroyTexture(int texture);

// ---- Placement -------------------------------------------------------------------------------

int E3DSetPos(int model, E3DVec3 pos);
int E3DGetPos(int model, E3DVec3* pos);
// Orientation from angles in degrees: q = RotY(deg.y) * RotX(deg.x) * RotZ(deg.z) (heading,
// then pitch, then roll about the body's own axes).
int E3DSetDir(int model, E3DVec3 degrees);
// Orientation back to identity (facing +Z).
int E3DRotateInit(int model);
// Turns the model about its own Y axis by degrees (after E3DRotateInit: the heading).
int E3DRotateY(int model, float degrees);
// Moves the model along its forward axis by distance (negative: backwards).
int E3DPosForward(int model, float distance);
// Scale of a part (partNo -1: every part), applied about the model's origin in its own axes,
// on top of the load scale. It changes drawing only; collision keeps the loaded shape.
// flag: 0 (reserved).
int E3DSetScale(int model, int partNo, E3DVec3 scale, int flag);

// Quaternions: handles of their own; a new one is the identity.
int E3DCreateQ(int* q);
int E3DInitQ(int q);  // identity
int E3DDestroyQ(int q);
// Copies the model's orientation into q / sets the model's orientation from q.
int E3DGetDirQ2(int model, int q);
int E3DSetDirQ2(int model, int q);
// q = q * rotation about the body's own X / Y / Z axis by degrees (conventions above).
int E3DRotateQLocalX(int q, float degrees);
int E3DRotateQLocalY(int q, float degrees);
int E3DRotateQLocalZ(int q, float degrees);
// result = a * b (b applied first, in a's frame); result may be a or b.
int E3DMultQ(int result, int a, int b);
int E3DNormalizeQ(int q);
// Turns q so that the body's baseAxis (in its own frame, e.g. up (0,1,0)) points along
// direction (world), by the shortest turn from the identity. divisions: smoothing; q moves
// 1/divisions of the way from its present orientation to that target (1 or less: all the way).
// mode: 0 jumps to the target at once whatever divisions; any other value smooths.
// A zero direction or baseAxis leaves q as it is (result 1).
int E3DLookAtQ(int q, E3DVec3 direction, E3DVec3 baseAxis, int divisions, int mode);

// ---- Camera, light, fog ----------------------------------------------------------------------

// The camera: position, looking at a target point, with an up vector. Setting the position keeps
// looking at the target. Projection: E3DSetProjection (e3d.h), aspect of the scene drawn.
int E3DSetCameraPos(E3DVec3 pos);
// up: the camera's up vector; when the view runs parallel to it (looking straight down), the
// heading of the last E3DSetCameraDeg gives the top of the picture (heading 0: +Z is up on screen).
int E3DSetCameraTarget(E3DVec3 target, E3DVec3 up);
// Looks in a direction instead of at a point: heading degrees about Y (0 looks along +Z, 90
// along +X) and pitch degrees (positive looks up). The target becomes a point 1000 ahead.
int E3DSetCameraDeg(float headingDegrees, float pitchDegrees);
// E3DSetCameraPos(pos), E3DSetCameraDeg(headingDegrees, 0) and E3DSetCameraTarget(target, up) in a
// row, with the same camera and listener afterwards, the listener told once.
int E3DSetCameraPose(E3DVec3 pos, E3DVec3 target, E3DVec3 up, float headingDegrees);
int E3DGetCameraPos(E3DVec3* pos);
// Moves the camera (and its target) along the viewing direction by distance.
int E3DCameraPosForward(float distance);
// Moves the camera (and its target) to the right of the picture by distance.
int E3DCameraShiftRight(float distance);

// Directional lights (up to 4 take part; further ones are kept but not used). A new light is
// white and shines straight down. Ambient light is 0.35 of white, fixed.
int E3DCreateLight(int* light);
// direction: the way the light travels (need not be unit length); colour: its rgb (alpha unused).
int E3DSetDirectionalLight(int light, E3DVec3 direction, E3DColor4UC colour);
int E3DDestroyLight(int light);
// Linear fog of one model (model -1: every model loaded so far). enable 1: the colour is mixed
// towards colour from 0 at distance start to 1 at distance end (camera distance); 0: no fog.
int E3DSetLinearFogParams(int enable, E3DColor4UC colour, float start, float end, int model);

// View-volume test of a model's parts against the current camera and projection (with the
// aspect of scene). Stores, per part, whether any of it is in view (E3DGetInViewFlag reads it);
// inView (may be nullptr) receives 1 when any part is. Drawing always culls its pieces against
// the camera at draw time, so a stale test never hides or shows the wrong thing.
int E3DChkInView(int scene, int model, int* inView = nullptr);
int E3DGetInViewFlag(int model, int partNo, int* inView);
// World point to the pixel of scene (origin top-left, y down) through the current camera.
// inFront (may be nullptr) receives 1 when the point lies before the camera (beyond the near
// plane), 0 when behind it (the pixel is then meaningless).
int E3DGetScreenPos3FVec(int scene, E3DVec3 pos, E3DVec2* screen, int* inFront = nullptr);
// The ray from the camera through pixel (of scene) against the model's visible faces, up to
// maxDistance from the camera. On a hit partNo and faceNo name the nearest face, hitPos and
// distance (both may be nullptr) where; without a hit partNo = faceNo = -1. Result 0 either way.
int E3DPickFace(int scene, int model, E3DVec2i pixel, float maxDistance, int* partNo, int* faceNo,
                E3DVec3* hitPos = nullptr, float* distance = nullptr);

// ---- Collision -------------------------------------------------------------------------------

// A .sig file as a ground (drawable and with a collision index). scale: file to world
// (200 for courses). flag: 0 (reserved).
int E3DLoadSigFileAsGround(const char* path, float scale, int flag, int* ground);
// A .mqo file as a ground. flipFaces: 1 reverses the winding (normals); reserved: pass 0.
int E3DLoadMQOFileAsGround(const char* path, float scale, int flipFaces, int reserved, int* ground);
// A .mqo file as a wall area (the walls cars slide along).
int E3DLoadMQOFileAsMovableArea(const char* path, float scale, int* area);

// The segment from -> to against the ground's faces. faceSide: 0 faces count from either side;
// 1 only faces whose normal points towards from. pick: 0 the hit nearest to from; 1 the highest
// hit (largest y). floorY: hits below this height do not count (-100 for courses: nothing a
// car drives on lies below it). hit receives 1 and point / normal the hit point and the face's
// unit normal turned to face from; hit 0 and the outputs untouched when nothing is hit.
int E3DChkConfGroundVec(E3DVec3 from, E3DVec3 to, int ground, int faceSide, int pick, float floorY, int* hit,
                        E3DVec3* point, E3DVec3* normal);
// A body moving from -> to against a wall area, keeping distance from every wall. Walls are the
// area's faces seen from above: each face's edges, in the x-z plane, where the face spans the
// moving body's height (from's and to's y, widened by distance). The body is a circle of radius
// distance; the movement is swept, so a long step cannot pass a wall. A body that starts closer
// than distance is pushed out to distance first; then the movement stops at distance from the
// first wall in its way and the remainder slides along it (up to four contacts per call; y
// follows the movement). hit = 1 only when the walls changed the path: adjusted, where the body
// may go, lies away from to by more than some ten float steps of the coordinates (5e-6 of their
// size, at least 0.01: under 0.5 units on a course of 100000). Otherwise hit = 0 (adjusted is
// to, or the walls' rounding of it); so a body running along a wall at the distance (past the
// joints of its faces too) or moving away from it makes no hit.
int E3DChkConfWallVec(E3DVec3 from, E3DVec3 to, int area, float distance, int* hit, E3DVec3* adjusted);
// The number of wall edges of a wall area (as E3DChkConfWallVec sees them) that the straight
// path from -> to crosses in the x-z plane, where the edge's face spans the path's height. A
// point lying on an edge's line is on neither side. Moves nothing.
int E3DCountWallCrossings(E3DVec3 from, E3DVec3 to, int area, int* crossings);
// Two bodies as footprints on the x-z plane: each footprint is the rectangle of the model's
// bounding box seen from above (its x and z extents about the box centre), turned by the model's
// heading. When they are closer than distance apart (overlapping counts as closer), both are
// moved apart along the axis of least overlap by what their gap lacks of distance, half each, but
// in one call each body by at most |distance| / 2 along its own forward axis and |distance| / 5
// across it (a deeper overlap is worked off over the next calls). Each move is swept against every loaded wall area (E3DLoadMQOFileAsMovableArea) as a
// circle of half the footprint's shorter side, stopping at a wall and sliding along it, so a push
// never carries a body's position across a wall edge; what a wall holds back of one body's half
// is given to the other, within the same limits. Only x and z of the model positions change (read
// them back with E3DGetPos). moved (may be nullptr) receives 1 when they were moved.
int E3DSeparateFrom(int model1, int model2, float distance, int* moved = nullptr);

// ---- 3D drawing ------------------------------------------------------------------------------

// Draws a model into scene (see Drawing above), lit by the lights and fogged by its fog.
// transparentPass: 0 the opaque pass (materials that are not BLEND; depth tested and written);
//   1 the transparent pass (BLEND materials, after the opaque ones; depth tested, not written).
// lighting: 1 lit; 0 drawn at full brightness.
// noDepthWrite: 1 never writes depth (whatever the pass); 0 as the pass says.
// noFog: 1 draws without the model's fog.
// Invisible parts and pieces outside the view volume are skipped. Level of detail: a part named
// "X_far" is drawn instead of the part "X" when the camera is more than LOD_FAR_DISTANCE from
// the model's position, and not at all when it is nearer (E3DRenderZandN does the same).
constexpr float LOD_FAR_DISTANCE = 3000.0f;
int E3DRender(int scene, int model, int transparentPass, int lighting, int noDepthWrite, int noFog);
// Draws a model's visible parts into the depth-and-normal targets (both the same size; they
// are cleared by the first call after each E3DPresent, to "nothing drawn").
//   normalScene (the texture shader 0 reads): r, g = the view-space unit normal's x, y
//     (x 0.5 + 0.5; z faces the camera); b, a = the stored depth as a 16-bit fraction (b high
//     byte, a low byte). A pixel never drawn holds r = g = 0.5 and depth 1 (b = a = 1).
//   depthScene: the stored depth in r, g and b (8 bits, for display); a = 1.
//   Either scene may be -1 to skip it.
// depthRange: stored depth = view depth / (depthRange x 1000) world units, clamped to 0..1
//   (7: surfaces up to 7000 ahead); a surface at stored depth 1 counts as nothing drawn.
// flags: bit 0 (1) write depth (without it the stored depth is 0 for every surface drawn),
//   bit 1 (2) write normals (without it normals are stored as (0, 0, 1)), bit 3 (8) leave out
//   BLEND materials, bit 4 (16) keep the nearest surface (depth test; without it the last drawn
//   wins). 27 = all four.
int E3DRenderZandN(int depthScene, int normalScene, int model, int depthRange, int flags);
// Texture slots 0..3 and float4 constants 0..3 of the user shaders.
int E3DShaderConstUserTex(int slot, int texture);
int E3DShaderConstUserFL4(int slot, E3DVec4 value);
// Runs user shader `shader` over the whole of scene. variant: 0 (reserved).
// Shader 0, the paint reflection: texture 0 = the scene picture, 1 = a depth-and-normal texture
// (E3DRenderZandN's normal target, drawn with the same camera), 2 = a sphere map. Where texture
// 1 holds a surface, the pixel becomes the sphere-map colour looked up by the surface's normal
// (u = nx x 0.5 + 0.5, v = 0.5 - ny x 0.5), mixed over texture 0 by constant 0's x (strength,
// default 1), and that surface's depth is written into scene's depth buffer (slightly behind the
// surface), so the track drawn afterwards stays behind it while the body itself, drawn with
// material alpha 0.8, lets a fifth of the reflection show through. Elsewhere texture 0 is copied.
// Constant 0: x strength (default 1), y, z, w unused.
int E3DCallUserShader(int shader, int variant, int scene);

// ---- HDR and post-processing -----------------------------------------------------------------
// Inputs are texture handles, outputs scenes (render targets); an output may be the scene
// whose texture is an input (the input is copied first). Each call draws the whole output.

// Tone-map texture: the scene's average luminance, measured by down-sampling in `levels` steps
// of 4 (4: 64 x 64, 16 x 16, 4 x 4, 1 x 1) and adapted over frames. scene: the picture's scene
// (its size is read). status receives 1 when made.
int E3DCreateToneMapTexture(int levels, int scene, int* toneMap, int* status);
int E3DDestroyToneMapTexture(int toneMap);
// Measures srcTexture's average log-luminance into the tone map; the adapted value moves 1/30
// of the way towards it per call.
int E3DRenderToneMap(int toneMap, int srcTexture);
// Averages 4 x 4 (2 x 2) source texels into each output pixel (the output is stretched to dst).
int E3DDownScaleRTTexture4x4(int dstScene, int srcTexture);
int E3DDownScaleRTTexture2x2(int dstScene, int srcTexture);
// Bright pass: colour scaled by middleGrey / (adapted luminance + 0.001), minus threshold,
// clamped at 0, then divided by (offset + that), as in Reinhard's bright pass.
int E3DBrightPassRTTextureHDR(int dstScene, int srcTexture, float middleGrey, float threshold, float offset,
                              int toneMap);
// 5 x 5 Gaussian blur (standard deviation `deviation` source pixels). add: 1 adds to dst's
// contents, 0 replaces them.
int E3DBlurTextureGauss5x5(int dstScene, int srcTexture, float deviation, int add);
// Separable 9-tap Gaussian: horizontal from srcTexture into workScene, vertical from workScene's
// texture into dstScene (dst may be src's own scene). spread: tap spacing in source pixels.
// add as above.
int E3DBlurTextureGauss(int dstScene, int workScene, int srcTexture, float spread, int add);
// Final composition: src tone-mapped (colour x middleGrey / adapted luminance, then
// c / (1 + c)) plus the bloom, into dstScene.
int E3DRenderHDRFinal(int dstScene, int srcTexture, int bloomTexture, int toneMap, float middleGrey);

// ---- Particles -------------------------------------------------------------------------------

// An emitter of textured billboards. maxCount: particles alive at most (1..1000). picture: the
// billboard's texture. width, height: billboard size in world units. blend: 1 alpha blending,
// 2 additive. alwaysOnTop: 1 ignores depth; 0 nearer geometry hides them. reserved: pass 0.
int E3DCreateParticle(int maxCount, const char* picture, float width, float height, int blend, int alwaysOnTop,
                      int reserved, int* particle);
int E3DDestroyParticle(int particle);
// Where new particles start.
int E3DSetParticlePos(int particle, E3DVec3 pos);
// Vertical quantities of particles count downwards: gravity g changes each particle's vertical
// velocity by g per second towards -Y (g < 0 lifts, as for smoke).
int E3DSetParticleGravity(int particle, float gravity);
// Seconds a particle lives (it fades out over its life); 0 stops emitting.
int E3DSetParticleLife(int particle, float seconds);
// Particles emitted per frame; fractions accumulate (0.1: one every ten frames); 0 stops.
int E3DSetParticleEmitNum(int particle, float perFrame);
// Start velocity, world units per second, drawn per axis between minVel and maxVel; the y
// component counts downwards like gravity (negative rises).
int E3DSetParticleVel0(int particle, E3DVec3 minVel, E3DVec3 maxVel);
// Degrees per second each billboard turns on screen.
int E3DSetParticleRotation(int particle, float degreesPerSecond);
// Advances the emitter by one frame of 1/fps seconds (fps <= 0: 1/60), emitting and ageing its
// particles, and draws them into scene as billboards facing the camera. noAdvance: 1 draws
// without advancing. The simulation is the same with and without a window (seeded per emitter).
int E3DRenderParticle(int scene, int particle, int fps, int noAdvance);
// Particles alive now (for tests and tools).
int E3DGetParticleCount(int particle, int* count);
