// The 3D draw calls: what each pass draws is decided here, in the core, so that the headless
// back end records exactly what the GL renderer draws.
#include <algorithm>
#include <cmath>

#include "engine/e3d_headless.h"
#include "engine/core/frame_record.h"
#include "engine/core/model_internal.h"
#include "engine/core/render_device.h"

namespace e3d {

void piecesToDraw(const Model& m, int scene, int pass, bool skipBlend, std::vector<int>& out) {
    out.clear();
    // Pieces' bounding spheres are placed in the world and tested against the view's one volume,
    // which is worked out once per camera and not once per model.
    const Frustum& f = viewFrustum(sceneAspect(scene));
    const glm::mat3 turn = glm::mat3_cast(m.rot);
    int lastPart = -1;
    glm::mat3 partTurn(1);
    float radiusScale = 1;
    // Seen from further than LOD_FAR_DISTANCE a model with far parts draws those instead of
    // their near twins.
    const glm::vec3 d = camera().pos - m.position;
    const int skipLod = glm::dot(d, d) > LOD_FAR_DISTANCE * LOD_FAR_DISTANCE ? 1 : 2;
    for (size_t i = 0; i < m.pieces.size(); ++i) {
        const Piece& p = m.pieces[i];
        const Part& part = m.parts[size_t(p.part)];
        if (partHidden(m, p.part) || part.lod == skipLod) continue;
        const Material& mat = m.materials[size_t(p.material)];
        if (pass >= 0 && (mat.blend ? 1 : 0) != pass) continue;
        if (skipBlend && mat.blend) continue;
        if (mat.alpha * mat.colour.a <= 0.0f) continue;
        if (p.part != lastPart) {
            // As modelMatrix(model, part): the placement, then the part's scale.
            partTurn = glm::mat3(turn[0] * part.scale.x, turn[1] * part.scale.y, turn[2] * part.scale.z);
            const glm::vec3 s = glm::abs(part.scale);
            radiusScale = std::max({s.x, s.y, s.z});
            lastPart = p.part;
        }
        if (!f.sphereVisible(m.position + partTurn * p.centre, p.radius * radiusScale)) continue;
        out.push_back(int(i));
    }
}

namespace {

std::vector<int>& pieceScratch() {
    static std::vector<int> v;
    return v;
}

int trianglesOf(const Model& m, const std::vector<int>& list) {
    int n = 0;
    for (int i : list) n += int(m.pieces[size_t(i)].count / 3);
    return n;
}

long g_zandnClearedAt = -1;

}  // namespace
}  // namespace e3d

using namespace e3d;

int E3DRender(int scene, int model, int transparentPass, int lighting, int noDepthWrite, int noFog) {
    Core& c = core();
    if (!c.initialised || !scenes().get(scene)) return 1;
    Model* m = models().get(model);
    if (!m) return 1;
    profileMarkModel(model, "other models");
    const int pass = transparentPass ? 1 : 0;
    auto& list = pieceScratch();
    piecesToDraw(*m, scene, pass, false, list);
    frameRecordCurrent().models.push_back({scene, 0, model, pass, int(list.size()), trianglesOf(*m, list)});
    if (!list.empty()) {
        DrawParams p;
        p.scene = scene;
        p.pass = pass;
        p.lighting = lighting != 0;
        p.depthWrite = pass == 0 && noDepthWrite == 0;
        p.fog = noFog == 0;
        makeWaitingPictures(*m, list);
        renderer().drawModel(*m, list, p);
    }
    return 0;
}

int E3DRenderZandN(int depthScene, int normalScene, int model, int depthRange, int flags) {
    Core& c = core();
    if (!c.initialised) return 1;
    Model* m = models().get(model);
    if (!m || (depthScene == -1 && normalScene == -1)) return 1;
    Scene* ds = depthScene == -1 ? nullptr : scenes().get(depthScene);
    Scene* ns = normalScene == -1 ? nullptr : scenes().get(normalScene);
    if ((depthScene != -1 && !ds) || (normalScene != -1 && !ns)) return 1;
    if ((ds && ds->isScreen) || (ns && ns->isScreen)) return 1;
    if (ds && ns && (ds->width != ns->width || ds->height != ns->height)) return 1;
    if (depthRange <= 0) depthRange = 1;
    profileMark("depth-and-normal pass");
    const int ref = ns ? normalScene : depthScene;
    auto& list = pieceScratch();
    piecesToDraw(*m, ref, -1, (flags & 8) != 0, list);
    const bool clearFirst = g_zandnClearedAt != E3DPresentCount();
    g_zandnClearedAt = E3DPresentCount();
    frameRecordCurrent().models.push_back({ref, 1, model, 0, int(list.size()), trianglesOf(*m, list)});
    renderer().drawZandN(depthScene, normalScene, *m, list, float(depthRange) * 1000.0f, flags, clearFirst);
    return 0;
}
