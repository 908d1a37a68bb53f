// Camera, lights, fog, the view-volume test, screen positions and picking.
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstring>

#include "engine/core/model_internal.h"
#include "engine/sound/sound_internal.h"

namespace e3d {

// Built at the first call, so it does not depend on the order in which static objects of other
// source files are set up.
HandleTable<Light>& lights() {
    static HandleTable<Light> t;
    return t;
}

Camera& camera() {
    static Camera c;
    return c;
}

static bool finite3(E3DVec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
static glm::vec3 g3(E3DVec3 v) { return {v.x, v.y, v.z}; }

namespace {

// Builds the left-handed view matrix, replacing directions too short to normalise: a target on the
// camera looks along +Z, and a missing up vector becomes +Y.
glm::mat4 computeView(const Camera& c) {
    glm::vec3 f = c.target - c.pos;
    if (glm::length(f) < 1e-6f) f = glm::vec3(0, 0, 1);
    f = glm::normalize(f);
    glm::vec3 up = glm::length(c.up) > 1e-6f ? glm::normalize(c.up) : glm::vec3(0, 1, 0);
    // Both vectors have length 1, so the cross product's length is the sine of the angle between
    // them. Near zero they are parallel and lookAtLH would have no right axis to build from.
    if (glm::length(glm::cross(up, f)) < 1e-4f) {
        // Looking along the up vector: the heading of the last E3DSetCameraDeg is the top.
        const float h = c.headingDeg * 3.14159265358979f / 180.0f;
        // Heading 0 puts +Z at the top of the picture and heading 90 puts +X there, the same
        // directions E3DSetCameraDeg uses.
        up = glm::vec3(std::sin(h), 0, std::cos(h));
        if (glm::length(glm::cross(up, f)) < 1e-4f) up = glm::vec3(0, 0, 1);
    }
    return glm::lookAtLH(c.pos, c.pos + f, up);
}

// A frame asks for the same view and projection many times between two camera moves (every view
// test, draw, screen position and pick), so each matrix is kept with the inputs it was worked out
// from. The inputs are compared bit for bit, so a kept matrix is exactly the one a fresh
// computation would give, whichever call changed the camera or the projection.
struct ViewInputs {
    // The camera counts only for the combined matrix; sameProjection leaves it out, so moving the
    // camera does not rebuild the projection.
    Camera cam;
    float aspect = 0, fov = 0, nearPlane = 0, farPlane = 0;
};

// Holds one entry per matrix, so asking for two aspects in turn rebuilds the projection each time.
// The inverse and the frustum belong to viewProj and are valid only for the one now stored.
struct ViewCache {
    Camera viewCam;
    bool haveView = false;
    glm::mat4 view{1};
    ViewInputs projIn;
    bool haveProj = false;
    glm::mat4 proj{1};
    ViewInputs vpIn;
    bool haveViewProj = false, haveInverse = false, haveFrustum = false;
    glm::mat4 viewProj{1}, inverseViewProj{1};
    Frustum frustum;  // of viewProj, in world space
};

ViewCache& viewCache() {
    static ViewCache v;
    return v;
}

// Compares field by field, which leaves out any padding. A Camera field that computeView starts to
// read must be added here, or a stale view is returned. With memcmp, 0 and -0 differ, which costs
// just a rebuild.
bool sameCamera(const Camera& a, const Camera& b) {
    return std::memcmp(&a.pos, &b.pos, sizeof a.pos) == 0 && std::memcmp(&a.target, &b.target, sizeof a.target) == 0 &&
           std::memcmp(&a.up, &b.up, sizeof a.up) == 0 && std::memcmp(&a.headingDeg, &b.headingDeg, sizeof(float)) == 0;
}

bool sameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameProjection(const ViewInputs& a, float aspect) {
    const Core& k = core();
    return sameFloat(a.aspect, aspect) && sameFloat(a.fov, k.fovDegrees) && sameFloat(a.nearPlane, k.nearPlane) &&
           sameFloat(a.farPlane, k.farPlane);
}

ViewInputs currentInputs(float aspect) {
    const Core& k = core();
    ViewInputs in;
    in.cam = camera();
    in.aspect = aspect;
    in.fov = k.fovDegrees;
    in.nearPlane = k.nearPlane;
    in.farPlane = k.farPlane;
    return in;
}

}  // namespace

// The reference points into the cache and its contents change at the first call after a camera
// change, so copy the matrix to keep an older one.
const glm::mat4& viewMatrix() {
    ViewCache& v = viewCache();
    if (!v.haveView || !sameCamera(v.viewCam, camera())) {
        v.view = computeView(camera());
        v.viewCam = camera();
        v.haveView = true;
    }
    return v.view;
}

const glm::mat4& projectionMatrix(float aspect) {
    ViewCache& v = viewCache();
    if (!v.haveProj || !sameProjection(v.projIn, aspect)) {
        const Core& k = core();
        // The NO form maps depth to -1 at the near plane and 1 at the far plane. Frustum::from and
        // the ray in E3DPickFace rely on that range.
        v.proj = glm::perspectiveLH_NO(glm::radians(k.fovDegrees), aspect, k.nearPlane, k.farPlane);
        v.projIn = currentInputs(aspect);
        v.haveProj = true;
    }
    return v.proj;
}

const glm::mat4& viewProjMatrix(float aspect) {
    ViewCache& v = viewCache();
    if (!v.haveViewProj || !sameProjection(v.vpIn, aspect) || !sameCamera(v.vpIn.cam, camera())) {
        // The view stands on the right because it is applied to a point first, then the
        // projection.
        v.viewProj = projectionMatrix(aspect) * viewMatrix();
        v.vpIn = currentInputs(aspect);
        v.haveViewProj = true;
        // The inverse and the frustum were derived from the old product; they are worked out again
        // only when somebody asks.
        v.haveInverse = false;
        v.haveFrustum = false;
    }
    return v.viewProj;
}

const Frustum& viewFrustum(float aspect) {
    // This call has to come before the flag is read: it clears haveFrustum when the camera or the
    // projection has changed.
    const glm::mat4& vp = viewProjMatrix(aspect);
    ViewCache& v = viewCache();
    if (!v.haveFrustum) {
        v.frustum.from(vp);
        v.haveFrustum = true;
    }
    return v.frustum;
}

const glm::mat4& inverseViewProjMatrix(float aspect) {
    // As in viewFrustum, refreshing the product first is what clears an outdated haveInverse.
    const glm::mat4& vp = viewProjMatrix(aspect);
    ViewCache& v = viewCache();
    if (!v.haveInverse) {
        v.inverseViewProj = glm::inverse(vp);
        v.haveInverse = true;
    }
    return v.inverseViewProj;
}

float sceneAspect(int scene) {
    Scene* s = scenes().get(scene);
    // An unknown scene, or one without height, gets the screen's shape, which also avoids dividing
    // by zero.
    if (!s || s->height <= 0) return float(SCREEN_W) / float(SCREEN_H);
    return float(s->width) / float(s->height);
}

glm::mat4 modelMatrix(const Model& m, int part) {
    glm::mat4 t = glm::translate(glm::mat4(1), m.position) * glm::mat4_cast(m.rot);
    // A part number out of range, such as -1, gives the model's placement without scale. The scale
    // is multiplied on last so that it acts on a vertex first, before rotation and position.
    if (part >= 0 && part < int(m.parts.size())) t = glm::scale(t, m.parts[size_t(part)].scale);
    return t;
}

// Takes the six planes out of a clip matrix. After the transpose t[i] is row i, and a point is
// inside when -w <= x <= w and likewise for y and z, so row 3 plus or minus each other row is a
// plane that is positive inside. The planes lie in whatever space the matrix maps from: world
// space for viewProj, a part's own space when its placement is multiplied in.
void Frustum::from(const glm::mat4& clip) {
    glm::mat4 t = glm::transpose(clip);
    plane[0] = t[3] + t[0];
    plane[1] = t[3] - t[0];
    plane[2] = t[3] + t[1];
    plane[3] = t[3] - t[1];
    plane[4] = t[3] + t[2];
    plane[5] = t[3] - t[2];
    // Dividing by the normal's length makes a plane's value at a point a real distance, which can
    // be compared with a sphere's radius.
    for (auto& p : plane) p /= glm::length(glm::vec3(p));
}


PartVolumes::PartVolumes(const Model& m, const glm::mat4& viewProj) : PartVolumes(m, viewProj, m.position, m.rot) {}

// Takes the pose separately so that settleViewTest can test with the one the model had earlier.
PartVolumes::PartVolumes(const Model& m, const glm::mat4& viewProj, glm::vec3 position, glm::quat rot)
    : model(m), viewProj(viewProj), position(position), rot(rot) {}

// Gives the view volume in the part's own space, so its bounds can be tested as loaded. Parts in a
// row with the same scale share one volume; a part with another scale overwrites it, so use the
// reference before asking for the next part.
const Frustum& PartVolumes::of(int part) {
    const glm::vec3& s = model.parts[size_t(part)].scale;
    if (!have || std::memcmp(&s, &scale, sizeof s) != 0) {
        // Worked out at the first part asked for: a pass may draw none of the model's pieces.
        if (!have) placement = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rot);
        // As modelMatrix(model, part): the placement, then the part's scale.
        volume.from(viewProj * glm::scale(placement, s));
        scale = s;
        have = true;
    }
    return volume;
}

// Tests the sphere around the part's bounding box: centre in the middle, radius half the diagonal.
// A 2 x 2 x 1 box has a diagonal of 3 and a radius of 1.5. The sphere is larger than the box, so a
// part just outside the view may still count as visible; one without triangles does not.
static bool partInView(const Model& m, int part, PartVolumes& volumes) {
    const Part& p = m.parts[size_t(part)];
    if (p.triCount == 0) return false;
    glm::vec3 c = (p.bmin + p.bmax) * 0.5f;
    return volumes.of(part).sphereVisible(c, glm::length(p.bmax - p.bmin) * 0.5f);
}

// Goes on after the first visible part, because E3DGetInViewFlag later reads the flag of each
// part.
static int testParts(Model& m, PartVolumes& volumes) {
    int any = 0;
    for (size_t i = 0; i < m.parts.size(); ++i) {
        m.parts[i].inView = partInView(m, int(i), volumes);
        any |= m.parts[i].inView ? 1 : 0;
    }
    return any;
}

// Carries out a test that E3DChkInView put off, with the matrix and pose stored then, so that
// moving the camera or the model in between does not change the answer.
void settleViewTest(Model& m) {
    if (!m.viewTestPending) return;
    m.viewTestPending = false;
    PartVolumes volumes(m, m.viewTestClip, m.viewTestPosition, m.viewTestRot);
    testParts(m, volumes);
}

// The listener follows the camera: every change is passed on to the sound module.
static void cameraChanged() {
    const Camera& c = camera();
    glm::vec3 f = c.target - c.pos;
    glm::vec3 up = c.up;
    if (glm::length(glm::cross(glm::length(up) > 1e-6f ? glm::normalize(up) : glm::vec3(0, 1, 0),
                                glm::length(f) > 1e-6f ? glm::normalize(f) : glm::vec3(0, 0, 1))) < 1e-4f) {
        // Row 1 of the view's rotation is the camera's up axis in world space, so the listener
        // gets the top the picture really has.
        glm::mat4 v = viewMatrix();
        up = glm::vec3(v[0][1], v[1][1], v[2][1]);
    }
    soundSetCameraPose({c.pos.x, c.pos.y, c.pos.z}, {f.x, f.y, f.z}, {up.x, up.y, up.z});
}

}  // namespace e3d

using namespace e3d;

// The target stays where it is, so moving the position alone also turns the view.
int E3DSetCameraPos(E3DVec3 pos) {
    if (!finite3(pos)) return 1;
    camera().pos = g3(pos);
    cameraChanged();
    return 0;
}

int E3DSetCameraTarget(E3DVec3 target, E3DVec3 up) {
    if (!finite3(target) || !finite3(up)) return 1;
    camera().target = g3(target);
    camera().up = g3(up);
    cameraChanged();
    return 0;
}

// Heading 0 looks along +Z, 90 along +X, and a positive pitch looks up. The target is set 1000
// units from the present position: from the origin, heading 90 and pitch 0 give (1000, 0, 0). Set
// the position first, since moving it afterwards changes the direction.
int E3DSetCameraDeg(float headingDegrees, float pitchDegrees) {
    if (!std::isfinite(headingDegrees) || !std::isfinite(pitchDegrees)) return 1;
    Camera& c = camera();
    const float h = glm::radians(headingDegrees), p = glm::radians(pitchDegrees);
    c.headingDeg = headingDegrees;
    c.target = c.pos + glm::vec3(std::sin(h) * std::cos(p), std::sin(p), std::cos(h) * std::cos(p)) * 1000.0f;
    cameraChanged();
    return 0;
}

// Sets the whole pose with a single listener update, where the three separate calls would pass on
// half-finished poses too.
int E3DSetCameraPose(E3DVec3 pos, E3DVec3 target, E3DVec3 up, float headingDegrees) {
    // The listener keeps parts of an earlier pose when the last one has no forward or no up of
    // its own: such a pose, and bad input, takes the three steps one by one.
    const glm::vec3 f = g3(target) - g3(pos);
    const float forward = glm::length(f), upLength = glm::length(g3(up));
    // The negated comparisons are also true for NaN, and the check on forward catches finite
    // points so far apart that their distance overflows.
    if (!finite3(pos) || !finite3(target) || !finite3(up) || !std::isfinite(headingDegrees) || !std::isfinite(forward) ||
        !(forward > 1e-3f) || !(upLength > 1e-3f)) {
        // The order matters: E3DSetCameraDeg computes a target from the position, and
        // E3DSetCameraTarget then replaces it, leaving the heading stored for a view along the up
        // vector.
        E3DSetCameraPos(pos);
        E3DSetCameraDeg(headingDegrees, 0.0f);
        return E3DSetCameraTarget(target, up);
    }
    Camera& c = camera();
    c.pos = g3(pos);
    c.headingDeg = headingDegrees;
    c.target = g3(target);
    c.up = g3(up);
    cameraChanged();
    return 0;
}

int E3DGetCameraPos(E3DVec3* pos) {
    if (!pos) return 1;
    *pos = {camera().pos.x, camera().pos.y, camera().pos.z};
    return 0;
}

int E3DCameraPosForward(float distance) {
    if (!std::isfinite(distance)) return 1;
    Camera& c = camera();
    glm::vec3 f = c.target - c.pos;
    // With the target on the camera there is no forward direction; the call succeeds without
    // moving.
    if (glm::length(f) < 1e-6f) return 0;
    f = glm::normalize(f) * distance;
    c.pos += f;
    // Moving the target along by the same step keeps the viewing direction; a negative distance
    // goes backwards.
    c.target += f;
    cameraChanged();
    return 0;
}

int E3DCameraShiftRight(float distance) {
    if (!std::isfinite(distance)) return 1;
    Camera& c = camera();
    glm::mat4 v = viewMatrix();
    // Row 0 of the view's rotation is the camera's right axis in world space.
    glm::vec3 right(v[0][0], v[1][0], v[2][0]);
    c.pos += right * distance;
    c.target += right * distance;
    cameraChanged();
    return 0;
}

int E3DCreateLight(int* light) {
    if (!light || !core().initialised) return 1;
    *light = lights().create();
    return 0;
}

int E3DSetDirectionalLight(int light, E3DVec3 direction, E3DColor4UC colour) {
    Light* l = lights().get(light);
    if (!l || !finite3(direction)) return 1;
    glm::vec3 d = g3(direction);
    // A direction of no length cannot be normalised; the light then keeps its earlier direction
    // and colour.
    if (glm::length(d) < 1e-9f) return 1;
    l->dir = glm::normalize(d);
    l->colour = glm::vec3(colour.r, colour.g, colour.b) / 255.0f;
    return 0;
}

int E3DDestroyLight(int light) { return lights().destroy(light) ? 0 : 1; }

int E3DSetLinearFogParams(int enable, E3DColor4UC colour, float start, float end, int model) {
    if (!std::isfinite(start) || !std::isfinite(end)) return 1;
    auto apply = [&](Model& m) {
        m.fog = enable != 0;
        m.fogColour = glm::vec4(colour.r, colour.g, colour.b, colour.a) / 255.0f;
        m.fogStart = start;
        // An end at or before the start is moved one unit past it: 50 and 20 become 50 to 51.
        m.fogEnd = end > start ? end : start + 1.0f;
    };
    // Model -1 applies the fog to the models that exist now; one created later does not get it
    // from this call.
    if (model == -1) {
        models().forEach([&](int, Model& m) { apply(m); });
        return 0;
    }
    Model* m = models().get(model);
    if (!m) return 1;
    apply(*m);
    return 0;
}

// Tests the model's parts against the scene's view. With inView given the answer comes at once;
// without it the test is only noted down, and settleViewTest does it when a flag is read.
int E3DChkInView(int scene, int model, int* inView) {
    Model* m = models().get(model);
    if (!m || !scenes().get(scene)) return 1;
    const glm::mat4& clip = viewProjMatrix(sceneAspect(scene));
    if (!inView) {
        // No answer wanted now: keep what the test depends on and work the flags out only when
        // one is read (a caller that tests every model each frame may never read one).
        m->viewTestPending = true;
        m->viewTestClip = clip;
        m->viewTestPosition = m->position;
        m->viewTestRot = m->rot;
        return 0;
    }
    // Drops a test still waiting; settled later, it would overwrite these newer flags with an
    // older answer.
    m->viewTestPending = false;
    PartVolumes volumes(*m, clip);
    *inView = testParts(*m, volumes);
    return 0;
}

int E3DGetInViewFlag(int model, int partNo, int* inView) {
    Model* m = models().get(model);
    if (!m || !inView || partNo < 0 || partNo >= int(m->parts.size())) return 1;
    // Must run before the flag is read, which may otherwise date from before the last
    // E3DChkInView.
    settleViewTest(*m);
    *inView = m->parts[size_t(partNo)].inView ? 1 : 0;
    return 0;
}

int E3DGetScreenPos3FVec(int scene, E3DVec3 pos, E3DVec2* screen, int* inFront) {
    Scene* s = scenes().get(scene);
    if (!s || !screen || !finite3(pos)) return 1;
    glm::vec4 clip = viewProjMatrix(sceneAspect(scene)) * glm::vec4(g3(pos), 1);
    // For this projection clip.w is the depth in front of the camera. The factor 0.999 lets a
    // point on the near plane count as in front despite rounding.
    const bool front = clip.w > core().nearPlane * 0.999f;
    // A point level with the camera would divide by zero. One behind it still gets coordinates,
    // but mirrored, so callers need inFront to tell them apart.
    const float w = std::fabs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    // Maps -1..1 to pixels, with y turned over because screen rows run downwards: in a 640 x 480
    // scene the middle of the view is (320, 240) and its top edge is y 0.
    screen->x = (clip.x / w * 0.5f + 0.5f) * float(s->width);
    screen->y = (0.5f - clip.y / w * 0.5f) * float(s->height);
    if (inFront) *inFront = front ? 1 : 0;
    return 0;
}

// Finds the face under a pixel. A miss returns 0 with *partNo and *faceNo at -1, so the result 1
// means bad arguments and not an empty spot.
int E3DPickFace(int scene, int model, E3DVec2i pixel, float maxDistance, int* partNo, int* faceNo, E3DVec3* hitPos,
                float* distance) {
    Scene* s = scenes().get(scene);
    Model* m = models().get(model);
    // Written as a negated comparison so that a NaN distance is refused as well.
    if (!s || !m || !partNo || !faceNo || !(maxDistance > 0)) return 1;
    *partNo = -1;
    *faceNo = -1;
    // The ray through the pixel's centre, from the camera.
    const glm::mat4& inv = inverseViewProjMatrix(sceneAspect(scene));
    // The half moves from the pixel's corner to its centre: in a scene 4 pixels wide, pixel 0
    // gives -0.75 and pixel 3 gives 0.75.
    const float nx = (float(pixel.x) + 0.5f) / float(s->width) * 2.0f - 1.0f;
    const float ny = 1.0f - (float(pixel.y) + 0.5f) / float(s->height) * 2.0f;
    // The same pixel on the near and the far plane; after dividing by w, the line between the two
    // points is the viewing direction.
    glm::vec4 nearP = inv * glm::vec4(nx, ny, -1, 1), farP = inv * glm::vec4(nx, ny, 1, 1);
    glm::vec3 dir = glm::vec3(farP) / farP.w - glm::vec3(nearP) / nearP.w;
    if (glm::length(dir) < 1e-9f) return 0;
    dir = glm::normalize(dir);
    // The segment starts at the camera, not at the near plane, so the distance reported is
    // measured from the camera.
    const glm::vec3 a = camera().pos, b = a + dir * maxDistance;
    // Into model space (the part scale is a drawing matter; faces keep their loaded shape).
    const glm::mat4& toModel = worldToModel(*m);
    glm::vec3 ma = glm::vec3(toModel * glm::vec4(a, 1)), mb = glm::vec3(toModel * glm::vec4(b, 1));
    SegHit h = segmentAgainstModel(*m, ma, mb, true, false, false, -1e30f);
    if (h.face < 0) return 0;
    // The hit's face number counts through the whole model; taking off the part's first triangle
    // gives the number within the part. Face 130 in a part that starts at 120 is face 10.
    const int part = m->triPart[size_t(h.face)];
    *partNo = part;
    *faceNo = h.face - int(m->parts[size_t(part)].firstTri);
    // h.t is a fraction of the segment, so the value found in model space serves for the world
    // points too: 0.25 with a maxDistance of 200 is a hit 50 units away.
    glm::vec3 p = a + (b - a) * h.t;
    if (hitPos) *hitPos = {p.x, p.y, p.z};
    if (distance) *distance = h.t * maxDistance;
    return 0;
}
