// Internals of the 3D side of the engine: models, their collision indexes, the camera, lights,
// quaternions and particles. Shared by the core modules and the GL drawing; game code never
// includes this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine_core.h"

namespace e3d {

struct Material {
    std::string name;
    glm::vec4 colour{1, 1, 1, 1};  // base colour and opacity from the file
    int ownTexture = 0;           // texture loaded with the model (destroyed with it)
    int setTexture = 0;           // texture set by E3DSetTextureToMaterial (not owned)
    bool blend = false;           // transparent pass
    bool mask = false;
    float cutoff = 0.5f;
    float alpha = 1.0f;           // E3DSetMaterialAlpha
    // Light of its own, added unlit: the emissive factor, times the emissive picture's texel.
    // emissiveFromBase: that picture is the base colour's (one texture read serves both).
    glm::vec3 emissive{0, 0, 0};
    bool emissiveFromBase = false;
    int ownEmissiveTexture = 0;   // an emissive picture of its own (destroyed with the model)
    bool picturesWaiting = false;  // its own pictures are left for its first draw (waitingPicture)
    int texture() const { return setTexture ? setTexture : ownTexture; }
};

// A batch of triangles that is drawn with one call: one part, one material, one patch of space.
struct Piece {
    int part = 0;
    int material = -1;
    uint32_t first = 0, count = 0;  // range of drawIndex (indices, 3 per triangle)
    glm::vec3 centre{0};
    float radius = 0;
};

struct Part {
    std::string name;
    int parent = -1;  // the part whose node holds this one's (hiding it hides this one too)
    bool invisible = false;
    bool inView = true;
    glm::vec3 scale{1, 1, 1};
    uint32_t firstTri = 0, triCount = 0;  // the part's faces in the model's face list
    glm::vec3 bmin{0}, bmax{0};
    // Level of detail: 0 always drawn; 1 drawn near only (a part "X" that has a part "X_far");
    // 2 drawn far only (the part "X_far").
    int lod = 0;
};

// Uniform grid over the x-z plane holding triangle numbers (grounds, picking).
struct TriGrid {
    glm::vec2 origin{0};
    float cell = 1;
    int nx = 1, nz = 1;
    std::vector<uint32_t> cellStart;  // nx*nz+1 offsets into items
    std::vector<uint32_t> items;
    std::vector<uint32_t> stamp;      // per triangle, to test each once per query
    uint32_t query = 0;
};

// The walls of a wall area: face edges seen from above, with the height they span.
struct WallSeg {
    glm::vec2 a, b;
    float ymin, ymax;
};
struct WallIndex {
    std::vector<WallSeg> segs;
    glm::vec2 origin{0};
    float cell = 1;
    int nx = 1, nz = 1;
    std::vector<uint32_t> cellStart;
    std::vector<uint32_t> items;
    std::vector<uint32_t> stamp;
    uint32_t query = 0;
};

struct Model {
    // Vertices in model space with the load scale applied.
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;  // vertex colours, only when the file gives some (else empty)
    // Faces in file order: face f of the model is tri[3f..3f+2]; faces of a part are contiguous.
    std::vector<uint32_t> tri;
    std::vector<int> triMaterial;
    std::vector<int> triPart;
    // Drawing order: triangles regrouped into pieces.
    std::vector<uint32_t> drawIndex;
    std::vector<Piece> pieces;
    std::vector<Part> parts;
    std::vector<Material> materials;
    // Materials drawn with pictures of their own still waiting to be made (see makeWaitingPictures).
    int waitingMaterials = 0;
    glm::vec3 bmin{0}, bmax{0};

    glm::vec3 position{0};
    glm::quat rot{1, 0, 0, 0};
    int shaderType = 0;
    bool fog = false;
    glm::vec4 fogColour{1, 1, 1, 1};
    float fogStart = 0, fogEnd = 1;

    // World to model space for the ground, wall and pick queries, with the placement it was
    // worked out for: a query recomputes it only after the model has moved or turned.
    glm::mat4 toModel{1};
    glm::vec3 toModelPosition{0};
    glm::quat toModelRot{1, 0, 0, 0};

    // A view test asked for without its answer is worked out when a part's flag is read, from
    // the view and placement it was asked with (settleViewTest).
    bool viewTestPending = false;
    glm::mat4 viewTestClip{1};
    glm::vec3 viewTestPosition{0};
    glm::quat viewTestRot{1, 0, 0, 0};

    std::unique_ptr<TriGrid> grid;     // built for grounds at load, for others at first pick
    std::unique_ptr<WallIndex> walls;  // wall areas
    bool isGround = false;
    std::string path;

    unsigned glVao = 0, glVbo = 0, glIbo = 0, glCbo = 0;

    // The full drawing path's light (E3DSetShadowCaster): whether the model casts the sun's
    // shadow, and the lamps found in its glowing faces, in model space: w is LAMP_STREET,
    // LAMP_TUNNEL or LAMP_HEAD.
    bool castsShadow = false;
    std::vector<glm::vec4> lamps;
    // Where a ground's roofs (the downward faces of its parts named "tunnel") keep the sky off:
    // the roof's height in model space over each cell of a grid on x and z, SHELTER_OPEN where
    // none covers it; empty when the ground has no roof. glShelter is its GL texture, or 0.
    struct Shelter {
        std::vector<float> roof;
        int nx = 0, nz = 0;
        glm::vec2 origin{0};
        float cell = 1;
    } shelter;
    unsigned glShelter = 0;
};
constexpr float LAMP_STREET = 0, LAMP_TUNNEL = 1, LAMP_HEAD = 2;
constexpr float SHELTER_OPEN = -1e9f;
// Finds the lamps of a model's glowing faces (see Model::lamps).
void findLamps(Model& m);
// Fills a ground's shelter grid from its roofs (see Model::shelter); cleared for other models.
void findShelter(Model& m);

struct Quat {
    glm::quat q{1, 0, 0, 0};
};

struct Light {
    glm::vec3 dir{0, -1, 0};
    glm::vec3 colour{1, 1, 1};
};

struct Camera {
    glm::vec3 pos{0, 0, 0};
    glm::vec3 target{0, 0, 1000};
    glm::vec3 up{0, 1, 0};
    float headingDeg = 0;
};

struct Particle {
    glm::vec3 p, v;
    float age, life, angle;
    uint32_t serial = 0;  // its place in the emitter's births
};
struct Emitter {
    int maxCount = 10;
    int texture = 0;
    float width = 1, height = 1;
    int blend = 1;
    bool alwaysOnTop = false;
    glm::vec3 pos{0};
    float gravity = 0;
    float life = 1;
    float emitPerFrame = 0;
    float emitCarry = 0;
    uint32_t births = 0;
    glm::vec3 vmin{0}, vmax{0};
    float rotSpeed = 0;
    uint32_t rng = 1;
    std::vector<Particle> alive;
};

HandleTable<Model>& models();
HandleTable<Quat>& quats();
HandleTable<Light>& lights();
HandleTable<Emitter>& emitters();
Camera& camera();

// Rotation helpers following the engine's conventions (see e3d_model.h).
glm::quat rotLocalX(float degrees);
glm::quat rotLocalY(float degrees);
glm::quat rotLocalZ(float degrees);

// View and projection of the current camera for a scene of the given size. The view is
// left-handed: view-space +Z looks forward, +X right, +Y up. The matrices are kept until the
// camera or the projection changes; a reference stays valid only until the next camera move.
const glm::mat4& viewMatrix();
const glm::mat4& projectionMatrix(float aspect);
// projectionMatrix(aspect) * viewMatrix(), and its inverse (screen to world).
const glm::mat4& viewProjMatrix(float aspect);
const glm::mat4& inverseViewProjMatrix(float aspect);
glm::mat4 modelMatrix(const Model& m, int part);
// The inverse of modelMatrix(m, -1), kept in the model until its placement changes.
const glm::mat4& worldToModel(Model& m);
float sceneAspect(int scene);

// Builds the model's pieces, bounds and draw order after its faces are filled.
void finishModel(Model& m, bool splitForCulling);
// Builds the triangle grid of a model (model space).
void buildTriGrid(Model& m);
// Segment a -> b (model space) against the model's faces; returns the face and t in [0,1].
// faceFilter: 0 all faces; 1 only visible parts. Returns -1 without a hit.
struct SegHit {
    int face = -1;
    float t = 2;
};
SegHit segmentAgainstModel(Model& m, glm::vec3 a, glm::vec3 b, bool visibleOnly, bool highest, bool facingOnly,
                           float floorY);
glm::vec3 faceNormal(const Model& m, int face);

// GLB and MQO readers (model_load.cpp, mqo_reader.cpp). Fill m's faces and materials.
bool readGlb(Model& m, const unsigned char* bytes, size_t size, const std::string& folder, float scale,
             std::string& error);
bool readMqo(Model& m, const std::string& path, float scale, bool flip, std::string& error);
void releaseModelTextures(Model& m);

// A texture handle for decoded pixels, handed to the drawing device; taken tells whether the device
// took them.
// sampler: the file's wrap S, wrap T, min and mag filter as GL numbers, 0 each for the device's
// own choice (nullptr: all of them).
int uploadPicture(int w, int h, const std::vector<uint8_t>& rgba, const std::string& name, bool* taken = nullptr,
                  const int* sampler = nullptr);
// A texture handle for an opaque material's picture that is made (decoded with full alpha and
// handed to the device) only when a draw first shows it: encoded holds the file's bytes, w x h the
// picture's size from its header.
int waitingPicture(int w, int h, const std::vector<uint8_t>& encoded, const std::string& name, const int* sampler);
// Makes the waiting pictures of the materials these pieces draw with, before they are drawn.
void makeWaitingPictures(Model& m, const std::vector<int>& pieces);
// Counts the model's materials whose waiting pictures a draw would show (after load and when a
// material's texture is set).
void countWaitingMaterials(Model& m);

// True when the part or a part above it is hidden.
inline bool partHidden(const Model& m, int part) {
    for (size_t steps = 0; part >= 0 && size_t(part) < m.parts.size() && steps <= m.parts.size(); ++steps) {
        if (m.parts[size_t(part)].invisible) return true;
        part = m.parts[size_t(part)].parent;
    }
    return false;
}

// The six planes of a view volume; a sphere is outside when it lies wholly behind one plane.
struct Frustum {
    glm::vec4 plane[6];
    void from(const glm::mat4& clip);
    // Inline: it runs for every piece of every draw.
    bool sphereVisible(glm::vec3 c, float r) const {
        for (const auto& p : plane)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};
// The view volume of the current camera for a scene of the given aspect, in world space; kept
// with the view-projection matrix until the camera or the projection changes.
const Frustum& viewFrustum(float aspect);
// The view volumes of one model's parts in model space. Parts of the same scale share their
// model matrix and so their volume, which is worked out once for a run of them.
struct PartVolumes {
    PartVolumes(const Model& m, const glm::mat4& viewProj);
    PartVolumes(const Model& m, const glm::mat4& viewProj, glm::vec3 position, glm::quat rot);
    const Frustum& of(int part);

private:
    const Model& model;
    glm::mat4 viewProj;
    glm::vec3 position;
    glm::quat rot;
    glm::mat4 placement{1};
    glm::vec3 scale{1, 1, 1};
    bool have = false;
    Frustum volume;
};
// Works out the per-part view flags of a deferred E3DChkInView; call before reading a flag or
// changing what the test depends on besides the placement (the part scales).
void settleViewTest(Model& m);
// The model's pieces that a pass draws: visible parts, materials of the pass with some opacity,
// inside the view volume of the current camera for the scene.
void piecesToDraw(const Model& m, int scene, int pass, bool skipBlend, std::vector<int>& out);

// The OpenGL device's 3D drawing (gl_3d.cpp, gl_post.cpp); the core reaches it through the
// render device (render_device.h).
void glUploadModel(Model& m);
void glFreeModel(Model& m);
struct DrawParams {
    int scene = 0;
    int pass = 0;          // 0 opaque, 1 transparent
    bool lighting = true;
    bool depthWrite = true;
    bool fog = true;
};
void glDrawModelPieces(const Model& m, const std::vector<int>& pieces, const DrawParams& p);
void glDrawZandN(int depthScene, int normalScene, const Model& m, const std::vector<int>& pieces, float depthRange,
                 int flags, bool clearFirst);
void glDrawParticles(int scene, const Emitter& e);
bool glRunUserShader0(int scene, const int tex[4], const glm::vec4 consts[4]);
// Makes sure the scene is the bound draw target (binding it keeping its contents if needed).
void glEnsureScene(int scene);

}  // namespace e3d
