// Model placement and quaternions, in the engine's left-handed conventions (e3d_model.h).
#include <cmath>

#include "engine/core/model_internal.h"

namespace e3d {

HandleTable<Model>& models() {
    static HandleTable<Model> t;
    return t;
}
HandleTable<Quat>& quats() {
    static HandleTable<Quat> t;
    return t;
}

static float rad(float degrees) { return degrees * 3.14159265358979f / 180.0f; }

// glm's angleAxis turns by the right-hand rule; the engine's X and Z turns go the other way so
// that +X raises the nose and +Z raises the left side, while +Y turns the nose right.
glm::quat rotLocalX(float degrees) { return glm::angleAxis(-rad(degrees), glm::vec3(1, 0, 0)); }
glm::quat rotLocalY(float degrees) { return glm::angleAxis(rad(degrees), glm::vec3(0, 1, 0)); }
glm::quat rotLocalZ(float degrees) { return glm::angleAxis(-rad(degrees), glm::vec3(0, 0, 1)); }

static bool finite3(E3DVec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace e3d

using namespace e3d;

int E3DSetPos(int model, E3DVec3 pos) {
    Model* m = models().get(model);
    if (!m || !finite3(pos)) return 1;
    m->position = {pos.x, pos.y, pos.z};
    return 0;
}

int E3DGetPos(int model, E3DVec3* pos) {
    Model* m = models().get(model);
    if (!m || !pos) return 1;
    *pos = {m->position.x, m->position.y, m->position.z};
    return 0;
}

int E3DSetDir(int model, E3DVec3 degrees) {
    Model* m = models().get(model);
    if (!m || !finite3(degrees)) return 1;
    m->rot = rotLocalY(degrees.y) * rotLocalX(degrees.x) * rotLocalZ(degrees.z);
    return 0;
}

int E3DRotateInit(int model) {
    Model* m = models().get(model);
    if (!m) return 1;
    m->rot = glm::quat(1, 0, 0, 0);
    return 0;
}

int E3DRotateY(int model, float degrees) {
    Model* m = models().get(model);
    if (!m || !std::isfinite(degrees)) return 1;
    m->rot = glm::normalize(m->rot * rotLocalY(degrees));
    return 0;
}

int E3DPosForward(int model, float distance) {
    Model* m = models().get(model);
    if (!m || !std::isfinite(distance)) return 1;
    m->position += m->rot * glm::vec3(0, 0, 1) * distance;
    return 0;
}

int E3DSetScale(int model, int partNo, E3DVec3 scale, int) {
    Model* m = models().get(model);
    if (!m || !finite3(scale)) return 1;
    settleViewTest(*m);  // a deferred view test was asked with the old scales
    if (partNo == -1) {
        for (auto& p : m->parts) p.scale = {scale.x, scale.y, scale.z};
        return 0;
    }
    if (partNo < 0 || partNo >= int(m->parts.size())) return 1;
    m->parts[size_t(partNo)].scale = {scale.x, scale.y, scale.z};
    return 0;
}

int E3DCreateQ(int* q) {
    if (!q || !core().initialised) return 1;
    *q = quats().create();
    return 0;
}

int E3DInitQ(int q) {
    Quat* p = quats().get(q);
    if (!p) return 1;
    p->q = glm::quat(1, 0, 0, 0);
    return 0;
}

int E3DDestroyQ(int q) { return quats().destroy(q) ? 0 : 1; }

int E3DGetDirQ2(int model, int q) {
    Model* m = models().get(model);
    Quat* p = quats().get(q);
    if (!m || !p) return 1;
    p->q = m->rot;
    return 0;
}

int E3DSetDirQ2(int model, int q) {
    Model* m = models().get(model);
    Quat* p = quats().get(q);
    if (!m || !p) return 1;
    float len = glm::length(p->q);
    if (!(len > 1e-6f) || !std::isfinite(len)) return 1;
    m->rot = p->q / len;
    return 0;
}

static int rotateLocal(int q, const glm::quat& r) {
    Quat* p = quats().get(q);
    if (!p) return 1;
    p->q = p->q * r;
    return 0;
}

int E3DRotateQLocalX(int q, float degrees) {
    return std::isfinite(degrees) ? rotateLocal(q, rotLocalX(degrees)) : 1;
}
int E3DRotateQLocalY(int q, float degrees) {
    return std::isfinite(degrees) ? rotateLocal(q, rotLocalY(degrees)) : 1;
}
int E3DRotateQLocalZ(int q, float degrees) {
    return std::isfinite(degrees) ? rotateLocal(q, rotLocalZ(degrees)) : 1;
}

int E3DMultQ(int result, int a, int b) {
    Quat* r = quats().get(result);
    Quat* pa = quats().get(a);
    Quat* pb = quats().get(b);
    if (!r || !pa || !pb) return 1;
    r->q = pa->q * pb->q;
    return 0;
}

int E3DNormalizeQ(int q) {
    Quat* p = quats().get(q);
    if (!p) return 1;
    float len = glm::length(p->q);
    p->q = (len > 1e-12f && std::isfinite(len)) ? p->q / len : glm::quat(1, 0, 0, 0);
    return 0;
}

int E3DLookAtQ(int q, E3DVec3 direction, E3DVec3 baseAxis, int divisions, int mode) {
    Quat* p = quats().get(q);
    if (!p || !finite3(direction) || !finite3(baseAxis)) return 1;
    glm::vec3 d(direction.x, direction.y, direction.z), b(baseAxis.x, baseAxis.y, baseAxis.z);
    if (glm::length(d) < 1e-9f || glm::length(b) < 1e-9f) return 1;
    d = glm::normalize(d);
    b = glm::normalize(b);
    // Shortest turn taking b onto d; opposite vectors turn half way round any perpendicular.
    glm::quat target;
    float c = glm::dot(b, d);
    if (c < -0.999999f) {
        glm::vec3 axis = glm::cross(b, glm::vec3(1, 0, 0));
        if (glm::length(axis) < 1e-3f) axis = glm::cross(b, glm::vec3(0, 0, 1));
        target = glm::angleAxis(3.14159265358979f, glm::normalize(axis));
    } else {
        glm::vec3 axis = glm::cross(b, d);
        target = glm::normalize(glm::quat(1 + c, axis.x, axis.y, axis.z));
    }
    if (mode == 0 || divisions <= 1) {
        p->q = target;
    } else {
        glm::quat from = p->q;
        float len = glm::length(from);
        from = len > 1e-6f ? from / len : glm::quat(1, 0, 0, 0);
        p->q = glm::normalize(glm::slerp(from, target, 1.0f / float(divisions)));
    }
    return 0;
}

