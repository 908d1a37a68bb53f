// Particle emitters: simulated here (the same with and without a window), drawn as billboards.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/e3d_headless.h"
#include "engine/core/frame_record.h"
#include "engine/core/model_internal.h"
#include "engine/core/render_device.h"

namespace e3d {

HandleTable<Emitter>& emitters() {
    static HandleTable<Emitter> t;
    return t;
}

namespace {

float random01(uint32_t& s) {
    // xorshift32: small, fast and the same everywhere.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s >> 8) / float(1u << 24);
}

void advance(Emitter& e, float dt) {
    for (auto& p : e.alive) {
        p.v.y -= e.gravity * dt;
        p.p += p.v * dt;
        p.age += dt;
        p.angle += e.rotSpeed * dt;
    }
    e.alive.erase(std::remove_if(e.alive.begin(), e.alive.end(), [](const Particle& p) { return p.age >= p.life; }),
                  e.alive.end());
    if (e.life <= 0 || e.emitPerFrame <= 0) {
        e.emitCarry = 0;
        return;
    }
    e.emitCarry += e.emitPerFrame;
    while (e.emitCarry >= 1.0f) {
        e.emitCarry -= 1.0f;
        if (int(e.alive.size()) >= e.maxCount) continue;
        Particle p;
        p.p = e.pos;
        glm::vec3 v;
        for (int k = 0; k < 3; ++k) v[k] = e.vmin[k] + (e.vmax[k] - e.vmin[k]) * random01(e.rng);
        v.y = -v.y;  // vertical quantities of particles count downwards
        p.v = v;
        p.age = 0;
        p.life = e.life;
        p.angle = 0;
        p.serial = e.births++;
        e.alive.push_back(p);
    }
}

bool finite3(E3DVec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace
}  // namespace e3d

using namespace e3d;

int E3DCreateParticle(int maxCount, const char* picture, float width, float height, int blend, int alwaysOnTop, int,
                      int* particle) {
    if (!picture || !particle || !core().initialised) return 1;
    if (maxCount < 1 || maxCount > 1000 || !(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return 1;
    int texture = 0;
    if (E3DCreateTexture(picture, 0, 0, &texture) != 0) return 1;
    int h = emitters().create();
    Emitter* e = emitters().get(h);
    e->maxCount = maxCount;
    e->texture = texture;
    e->width = width;
    e->height = height;
    e->blend = blend == 2 ? 2 : 1;
    e->alwaysOnTop = alwaysOnTop != 0;
    e->rng = 0x9E3779B9u ^ uint32_t(h) * 2654435761u;
    if (e->rng == 0) e->rng = 1;
    e->alive.reserve(size_t(maxCount));
    *particle = h;
    return 0;
}

int E3DDestroyParticle(int particle) {
    Emitter* e = emitters().get(particle);
    if (!e) return 1;
    E3DDestroyTexture(e->texture);
    emitters().destroy(particle);
    return 0;
}

int E3DSetParticlePos(int particle, E3DVec3 pos) {
    Emitter* e = emitters().get(particle);
    if (!e || !finite3(pos)) return 1;
    e->pos = {pos.x, pos.y, pos.z};
    return 0;
}

int E3DSetParticleGravity(int particle, float gravity) {
    Emitter* e = emitters().get(particle);
    if (!e || !std::isfinite(gravity)) return 1;
    e->gravity = gravity;
    return 0;
}

int E3DSetParticleLife(int particle, float seconds) {
    Emitter* e = emitters().get(particle);
    if (!e || !std::isfinite(seconds)) return 1;
    e->life = std::max(0.0f, seconds);
    return 0;
}

int E3DSetParticleEmitNum(int particle, float perFrame) {
    Emitter* e = emitters().get(particle);
    if (!e || !std::isfinite(perFrame)) return 1;
    e->emitPerFrame = std::clamp(perFrame, 0.0f, 1000.0f);
    return 0;
}

int E3DSetParticleVel0(int particle, E3DVec3 minVel, E3DVec3 maxVel) {
    Emitter* e = emitters().get(particle);
    if (!e || !finite3(minVel) || !finite3(maxVel)) return 1;
    e->vmin = {minVel.x, minVel.y, minVel.z};
    e->vmax = {maxVel.x, maxVel.y, maxVel.z};
    return 0;
}

int E3DSetParticleRotation(int particle, float degreesPerSecond) {
    Emitter* e = emitters().get(particle);
    if (!e || !std::isfinite(degreesPerSecond)) return 1;
    e->rotSpeed = degreesPerSecond;
    return 0;
}

int E3DRenderParticle(int scene, int particle, int fps, int noAdvance) {
    Core& c = core();
    Emitter* e = emitters().get(particle);
    if (!c.initialised || !e || !scenes().get(scene)) return 1;
    profileMark("particles");
    if (!noAdvance) advance(*e, 1.0f / float(fps > 0 ? fps : 60));
    const int n = int(e->alive.size());
    frameRecordCurrent().models.push_back({scene, 2, particle, 0, n, n * 2});
    if (n > 0) renderer().drawParticles(scene, *e);
    return 0;
}

int E3DGetParticleCount(int particle, int* count) {
    Emitter* e = emitters().get(particle);
    if (!e || !count) return 1;
    *count = int(e->alive.size());
    return 0;
}
