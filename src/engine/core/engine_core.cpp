// The engine's start and stop, frame pacing, scenes and the per-frame draw record.
#include <algorithm>
#include <cstdio>

#include "engine/e3d_headless.h"
#include "engine/core/engine_core.h"
#include "engine/core/frame_record.h"
#include "engine/core/platform_device.h"
#include "engine/core/render_device.h"

namespace e3d {

static const RenderDevice* g_renderer = &glRenderDevice;
static const PlatformDevice* g_platform = &sdlPlatformDevice;

const RenderDevice& renderer() { return *g_renderer; }
const PlatformDevice& platformDevice() { return *g_platform; }

int useDevices(const RenderDevice& render, const PlatformDevice& platform) {
    // Devices can be swapped only while the engine is stopped. The choice outlives E3DBye, which
    // resets Core but not these two pointers.
    if (core().initialised) return 1;
    g_renderer = &render;
    g_platform = &platform;
    return 0;
}

Core& core() {
    static Core c;
    return c;
}

static std::vector<TableEntry>& tableRegistry() {
    // A static inside the function is built on first use, so registering works from another file's
    // static initialiser, whatever order those run in. The hook lists below follow the same
    // pattern.
    static std::vector<TableEntry> r;
    return r;
}
void registerTable(TableEntry entry) { tableRegistry().push_back(entry); }

static std::vector<ShutdownHook>& shutdownHooks() {
    static std::vector<ShutdownHook> h;
    return h;
}
void addShutdownHook(ShutdownHook hook) { shutdownHooks().push_back(hook); }

static std::vector<InitHook>& initHooks() {
    static std::vector<InitHook> h;
    return h;
}
void addInitHook(InitHook hook) { initHooks().push_back(hook); }

HandleTable<Texture>& textures() {
    static HandleTable<Texture> t;
    return t;
}
HandleTable<Sprite>& sprites() {
    static HandleTable<Sprite> t;
    return t;
}
HandleTable<Scene>& scenes() {
    static HandleTable<Scene> t;
    return t;
}

void markShownTiles(Texture& t, const std::vector<uint8_t>& rgba) {
    const int T = Texture::TILE;
    t.tilesX = t.tilesY = 0;
    t.tileShown.clear();
    // Pictures under 128 x 64 texels, or with fewer bytes than their size calls for, keep the
    // empty map set just above.
    if (t.width < 4 * T || t.height < 2 * T || rgba.size() < size_t(t.width) * size_t(t.height) * 4) return;
    // Rounded up, so a partial block at the edge counts: a width of 200 gives 7 blocks, the last
    // one 8 texels wide.
    const int tx = (t.width + T - 1) / T, ty = (t.height + T - 1) / T;
    std::vector<uint8_t> shown(size_t(tx) * size_t(ty), 0);
    size_t count = 0;
    for (int y = 0; y < t.height; ++y) {
        const uint8_t* row = rgba.data() + size_t(y) * size_t(t.width) * 4;
        for (int x = 0; x < t.width; ++x) {
            if (row[size_t(x) * 4 + 3] == 0) continue;
            // The texel counts for its own block and, on a block's edge, for the neighbour whose
            // filtered edge pixels may sample it.
            const int bx0 = std::max(0, (x - 1) / T), bx1 = std::min(tx - 1, (x + 1) / T);
            // With 32-texel blocks, x = 32 gives bx0 = 0 and bx1 = 1 and marks both sides of the
            // edge, while x = 33 marks block 1 alone. A texel at a corner can mark four blocks.
            const int by0 = std::max(0, (y - 1) / T), by1 = std::min(ty - 1, (y + 1) / T);
            for (int by = by0; by <= by1; ++by)
                for (int bx = bx0; bx <= bx1; ++bx) {
                    uint8_t& s = shown[size_t(by) * size_t(tx) + size_t(bx)];
                    // Only the first mark of a block is counted, so count equals the number of
                    // blocks that show something and can be compared with the map's size below.
                    count += s == 0;
                    s = 1;
                }
        }
    }
    if (count == shown.size()) return;  // nothing to leave out
    t.tilesX = tx;
    t.tilesY = ty;
    t.tileShown = std::move(shown);
}

void notePictureAlpha(Texture& t, const std::vector<uint8_t>& rgba) {
    // One alpha byte below 255 is enough to set this. An opaque picture also drops any tile map
    // left from the record's earlier picture.
    t.hasAlpha = false;
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) {
            t.hasAlpha = true;
            break;
        }
    if (t.hasAlpha)
        markShownTiles(t, rgba);
    else
        t.tileShown.clear(), t.tilesX = t.tilesY = 0;
}

int createPictureTexture(int w, int h, const std::vector<uint8_t>& rgba, const std::string& name) {
    const int th = textures().create();
    Texture* t = textures().get(th);
    t->width = w;
    t->height = h;
    t->name = name;
    // The size must be stored before this call, because markShownTiles uses t.width and t.height
    // to find its rows.
    notePictureAlpha(*t, rgba);
    return th;
}

// Handles start at 1, so 0 can mean that no scene is open. Before E3DInit both fields are 0 and so
// is the result.
int activeScene() { return core().currentScene ? core().currentScene : core().swapChain; }

}  // namespace e3d

using namespace e3d;

// Returns 0 on success and 1 on failure, including a second call while the engine runs. An unknown
// screen mode is not an error but falls back to 0. Core counts as initialised only once the
// renderer and the screen target both exist, so a failed start can be tried again.
int E3DInit(void*, void* window, int screenMode, int, int, int, int, int, int, int* swapChain) {
    if (!swapChain) return 1;
    Core& c = core();
    if (c.initialised) return 1;
    c.window = window;
    c.screenMode = (screenMode >= 0 && screenMode <= 4) ? screenMode : 0;
    c.autoQuality = 0;  // the GL renderer raises it on a real GPU
    if (!renderer().start(window, c.screenMode)) return 1;
    // Read after start(), which may have raised autoQuality.
    c.quality = c.autoQuality;
    // Touch the tables so they exist before the screen scene's handle is taken.
    textures();
    sprites();
    int sceneHandle = scenes().create();
    Scene* screen = scenes().get(sceneHandle);
    screen->isScreen = true;
    screen->format = 22;
    int texHandle = textures().create();
    Texture* tex = textures().get(texHandle);
    tex->width = SCREEN_W;
    tex->height = SCREEN_H;
    tex->ownedByTarget = true;
    tex->flipV = true;
    tex->name = "<screen>";
    screen->texture = texHandle;
    // On failure the renderer is stopped and the two records made above are dropped, so no
    // half-made screen is left behind.
    if (!renderer().makeTarget(*screen, *tex)) {
        renderer().stop();
        scenes().clearAll();
        textures().clearAll();
        return 1;
    }
    c.swapChain = sceneHandle;
    c.currentScene = 0;
    c.frameCounter = 0;
    platformDevice().startFrames();
    // Set before the init hooks run, so that they can call engine functions that refuse to work
    // until this is true.
    c.initialised = true;
    frameRecordReset();
    *swapChain = sceneHandle;
    for (InitHook hook : initHooks()) hook();
    return 0;
}

int E3DBye() {
    Core& c = core();
    if (!c.initialised) return 0;
    // Hooks run in reverse order of registration, so a module added later is released before the
    // ones it may build on.
    for (auto it = shutdownHooks().rbegin(); it != shutdownHooks().rend(); ++it) (*it)();
    // Device objects are freed while the renderer still runs and the records still hold their
    // names; only then are the tables cleared and the renderer stopped.
    scenes().forEach([](int, Scene& s) { renderer().freeTarget(s); });
    textures().forEach([](int, Texture& t) {
        if (t.glTexture && !t.ownedByTarget) renderer().freeTexture(t.glTexture);
    });
    for (auto& e : tableRegistry()) e.clear(e.table);
    renderer().stop();
    keyReset();
    // Back to the defaults, projection included. The registered tables and hooks stay, so a later
    // E3DInit runs the same hooks again.
    c = Core{};
    return 0;
}

int E3DSetGraphicsQuality(int quality) {
    Core& c = core();
    if (!c.initialised || quality < -1 || quality > 1) return 1;
    // -1 returns to the path the renderer chose at start.
    c.quality = quality == -1 ? c.autoQuality : quality;
    return 0;
}

int E3DGetGraphicsQuality(int* quality, int* automatic) {
    const Core& c = core();
    if (!c.initialised) return 1;
    if (quality) *quality = c.quality;
    if (automatic) *automatic = c.autoQuality;
    return 0;
}

int E3DSetProjection(float nearPlane, float farPlane, float fovDegrees) {
    // The tests are written as negations so that a NaN, which fails every comparison, is refused
    // as well.
    if (!(nearPlane > 0) || !(farPlane > nearPlane) || !(fovDegrees > 0 && fovDegrees < 180)) return 1;
    core().nearPlane = nearPlane;
    core().farPlane = farPlane;
    core().fovDegrees = fovDegrees;
    return 0;
}

int E3DWaitbyFPS(int fps, int* measuredFps) {
    Core& c = core();
    if (!c.initialised) return 1;
    if (fps <= 0) fps = 60;
    c.frameCounter++;
    c.measuredFps = platformDevice().paceFrame(fps);
    if (measuredFps) *measuredFps = c.measuredFps;
    return 0;
}

int E3DPresent(int swapChain) {
    Core& c = core();
    if (!c.initialised || swapChain != c.swapChain) return 1;
    // An open sprite batch is ended first, so that its sprites belong to the frame about to be
    // shown.
    if (c.inSpriteBatch) E3DEndSprite();
    Scene* screen = scenes().get(swapChain);
    if (!screen) return 1;
    profileMark("present");
    renderer().present(*screen);
    c.presented++;
    profilePresented();
    profileMark("game between frames");
    framePresented();
    releaseIdlePictures();
    return 0;
}

int E3DDbgOut(const char* text) {
    if (!text) return 1;
    std::fputs(text, stderr);
    return 0;
}

int E3DChkHDR(int* supported, int* formatHdr, int* formatHdrAlpha) {
    if (!supported || !formatHdr || !formatHdrAlpha) return 1;
    // GL 3.3 core always has half-float colour targets.
    *supported = 1;
    *formatHdr = 113;
    *formatHdrAlpha = 113;
    return 0;
}

int E3DBeginScene(int scene, int keepContents, int depthScene) {
    Core& c = core();
    if (!c.initialised) return 1;
    Scene* s = scenes().get(scene);
    if (!s) return 1;
    const Scene* depth = nullptr;
    // -1 means no borrowed depth buffer. Any other value must be a live scene of exactly the same
    // size; 0 is not a handle and is refused.
    if (depthScene != -1) {
        depth = scenes().get(depthScene);
        if (!depth || depth->width != s->width || depth->height != s->height) return 1;
    }
    // The batch is ended before currentScene changes, while the scene its sprites were meant for
    // is still the current one.
    if (c.inSpriteBatch) E3DEndSprite();
    profileMark("scene begin (clear)");
    c.currentScene = scene;
    renderer().bindScene(*s, keepContents != 0, depth);
    frameRecordCurrent().sceneBegins++;
    return 0;
}

int E3DEndScene() {
    Core& c = core();
    if (!c.initialised) return 1;
    if (c.inSpriteBatch) E3DEndSprite();
    profileMark("scene end (held draw, 2D)");
    renderer().endScene();
    // From here activeScene() falls back to the screen.
    c.currentScene = 0;
    return 0;
}

int E3DGetLiveObjectCount(int* count) {
    if (!count) return 1;
    int n = 0;
    // With nothing alive but the screen's scene and texture the sum is 2, which is reported as 0.
    for (auto& e : tableRegistry()) n += e.count(e.table);
    // The screen's scene and texture belong to E3DInit, not to the game.
    if (core().initialised) n -= 2;
    *count = n;
    return 0;
}
