// Draws 3D scenes in the real window with the GL back end and checks the screenshots: a lit,
// fogged, textured model where the camera puts it, the transparent pass over the opaque one,
// the depth-and-normal pass, user shader 0, the HDR chain and particles. Exit code 0 when all
// hold. Argument: a folder for its files.
#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "engine/core/sig_writer.h"
#include "cli_args.h"

namespace {

// Set once in main, without a trailing slash. The pictures, the model and the screenshots all go
// into this folder.
std::string g_dir;
int g_failures = 0;

// A failed check is counted and the run goes on, so one run reports all the results; main turns
// the count into the exit code.
void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) g_failures++;
}

// Fills the whole picture with one opaque colour. Flat colours let the checks tell from a single
// pixel which texture reached the screen.
bool writePng(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4) != 0;
}

// A box of half size 1: top face textured (tex.png), sides white; a red half-transparent quad
// in front of it (z = -1.2), part "front", material "glass".
std::string writeModel() {
    using namespace e3d;
    // The order counts: faceMaterials below refers to these by index, 0 for the sides, 1 for the
    // top and 2 for the glass.
    std::vector<SigMaterialDesc> mats(3);
    mats[0].name = "side";
    mats[1].name = "top";
    mats[1].textureUri = "tex.png";
    mats[2].name = "glass";
    // Blending moves the quad out of the opaque pass. Frame 1 relies on this when it expects no
    // red before the transparent pass is drawn.
    mats[2].blend = true;
    mats[2].rgba[0] = 1;
    mats[2].rgba[1] = 0;
    mats[2].rgba[2] = 0;
    mats[2].rgba[3] = 0.5f;
    SigPartDesc box;
    box.name = "box";
    const float c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    // Each row lists the four corners of one face as indices into c, and the row of the same
    // number in normals is its direction. Row 0 is the top: corners 3, 7, 6 and 2 all have y = 1.
    const int quads[6][4] = {{3, 7, 6, 2}, {0, 1, 5, 4}, {0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    const float normals[6][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    for (int q = 0; q < 6; ++q) {
        // Taken before the face's corners are added, so it is the index of the first of them: 0
        // for the first face, 4 for the second, 8 for the third. Corners are not shared between
        // faces (24 in all), because each face needs its own normal and texture coordinates.
        uint32_t base = uint32_t(box.positions.size() / 3);
        for (int k = 0; k < 4; ++k) {
            const float* v = c[quads[q][k]];
            box.positions.insert(box.positions.end(), v, v + 3);
            box.normals.insert(box.normals.end(), normals[q], normals[q] + 3);
            // Walks round the texture with the corners: (0,0), (1,0), (1,1), (0,1).
            box.uvs.insert(box.uvs.end(), {k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f});
        }
        box.indices.insert(box.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        // One material per triangle, so two entries for each face.
        box.faceMaterials.insert(box.faceMaterials.end(), {q == 0 ? 1 : 0, q == 0 ? 1 : 0});
    }
    SigPartDesc front;
    front.name = "front";
    // Loaded at scale 100, the quad reaches 50 to each side of the centre and stands at z = -120,
    // 20 in front of the box's front face at -100.
    front.positions = {-0.5f, -0.5f, -1.2f, 0.5f, -0.5f, -1.2f, 0.5f, 0.5f, -1.2f, -0.5f, 0.5f, -1.2f};
    front.normals = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    front.indices = {0, 1, 2, 0, 2, 3};
    front.faceMaterials = {2, 2};
    std::string error;
    const std::string path = g_dir + "/box.sig";
    // A write error is only printed here. The path is returned all the same, and the "model loads"
    // check in main judges the file.
    if (!writeSig(path, mats, {box, front}, nullptr, error)) std::fprintf(stderr, "%s\n", error.c_str());
    return path;
}

// Owns the pixels stb_image allocated and frees them when it goes out of scope. Pass it by
// reference: a copy would free the same memory a second time. at() gives the four bytes of one
// pixel and does no range check, so it needs a loaded picture and a position inside it.
struct Shot {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    const unsigned char* at(int x, int y) const { return px + (size_t(y) * size_t(w) + size_t(x)) * 4; }
    ~Shot() {
        if (px) stbi_image_free(px);
    }
};

// Has to run before finishFrame, which presents the frame. The picture is forced to four channels,
// the step at() counts on, and any size other than 800 by 600 counts as a failure, since the
// checks use window coordinates directly.
bool shoot(const char* name, Shot& s) {
    const std::string path = g_dir + "/" + name;
    if (E3DSaveScreenshot(path.c_str()) != 0) return false;
    int ch = 0;
    s.px = stbi_load(path.c_str(), &s.w, &s.h, &ch, 4);
    return s.px && s.w == 800 && s.h == 600;
}

// Projects with the camera set at the time of the call, so a result holds only until the camera
// moves.
E3DVec2 screenOf(int swapChain, E3DVec3 p) {
    E3DVec2 s{};
    E3DGetScreenPos3FVec(swapChain, p, &s);
    return s;
}

// Sum of the three channels, 0 for black up to 765 for white; alpha is left out.
int brightness(const unsigned char* p) { return p[0] + p[1] + p[2]; }

// Ends the open scene itself, so callers must not call E3DEndScene for the window's scene first.
void finishFrame(int swapChain) {
    E3DEndScene();
    E3DPresent(swapChain);
    int fps = 0;
    E3DWaitbyFPS(60, &fps);
    while (platformPeekMessage()) {
    }
}

}  // namespace

// Runs the frames in a fixed order on one box: later frames reuse the handles, the sample points
// and the pixels of earlier ones. Returns 2 for bad arguments and 1 when the window or the engine
// does not start or a check failed.
int main(int argc, char** argv) {
    Cli cli{"engine3d_scene", "3D scenes in the real window with the GL back end, screenshots checked.",
            "[OUT_DIR]", nullptr, 0, 0, 1};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    // No options: the arguments are the operands, argv[1] on.
    g_dir = argc > 1 ? argv[1] : ".";
    PlatformWindow window = nullptr;
    if (platformCreateWindow(WINDOW_CAPTION, 800, 600, &window) != 0) return 1;
    int swapChain = 0;
    if (E3DInit(nullptr, window, 0, 32, 0, 1, 1, 1, 0, &swapChain) != 0) return 1;
    // The pictures have to be on disk before the model is loaded, because box.sig names tex.png as
    // the texture of its top.
    writePng(g_dir + "/tex.png", 16, 16, 40, 220, 40);
    writePng(g_dir + "/sphere.png", 64, 64, 255, 200, 0);
    writePng(g_dir + "/smoke.png", 8, 8, 255, 255, 255);
    int box = 0, light = 0;
    // Scale 100 turns the half size 1 into 100, so the top face lies at y = 100 and the front face
    // at z = -100 in the points used below.
    check(E3DSigLoad(writeModel().c_str(), 0, 100.0f, &box) == 0, "model loads");
    E3DSetProjection(10, 10000, 60);
    E3DCreateLight(&light);
    // Shines straight down: the top faces it fully, while the sides stand at right angles to it.
    // The brightness comparison in frame 1 rests on that.
    E3DSetDirectionalLight(light, {0, -1, 0}, {255, 255, 255, 255});
    // Above and in front of the box, looking at it.
    E3DSetCameraPos({0, 250, -500});
    E3DSetCameraTarget({0, 0, 0}, {0, 1, 0});
    E3DSetPos(box, {0, 0, 0});

    // Frame 1: opaque pass only, no fog.
    E3DBeginScene(swapChain, 0, -1);
    E3DRender(swapChain, box, 0, 1, 0, 0);
    Shot opaque;
    check(shoot("engine3d_opaque.png", opaque), "screenshot 1");
    finishFrame(swapChain);
    // The side point is on the front face at x = 60, just outside the glass quad that ends at 50,
    // so the transparent pass does not touch it. These points serve frames 1 to 3, during which
    // the camera stays where it is.
    E3DVec2 top = screenOf(swapChain, {0, 100, 30}), side = screenOf(swapChain, {60, -60, -100});
    E3DVec2 glass = screenOf(swapChain, {0, 0, -120}), corner = screenOf(swapChain, {-200, 0, 0});
    const unsigned char* t = opaque.at(int(top.x), int(top.y));
    const unsigned char* sd = opaque.at(int(side.x), int(side.y));
    check(t[1] > 150 && t[0] < 80 && t[2] < 80, "top face shows its green texture where the camera puts it");
    check(brightness(t) > 0 && brightness(sd) > 0, "side face drawn");
    check(t[1] > sd[1] + 60, "the lit top is brighter than the side the light grazes");
    check(brightness(opaque.at(int(corner.x), int(corner.y))) == 0, "background beside the box stays clear");
    // Here the white front face is seen without the glass before it, so its three channels must be
    // equal.
    const unsigned char* g0 = opaque.at(int(glass.x), int(glass.y));
    check(g0[0] == g0[1] && g0[1] == g0[2], "no red before the transparent pass");

    // Frame 2: then the transparent pass, and fog on the box.
    E3DSetLinearFogParams(1, {255, 255, 0, 0}, 0, 1200, box);
    E3DBeginScene(swapChain, 0, -1);
    E3DRender(swapChain, box, 0, 1, 0, 0);
    E3DRender(swapChain, box, 1, 1, 1, 0);
    Shot both;
    check(shoot("engine3d_transparent.png", both), "screenshot 2");
    finishFrame(swapChain);
    const unsigned char* g1 = both.at(int(glass.x), int(glass.y));
    const unsigned char* sideFog = both.at(int(side.x), int(side.y));
    // Red must lead, but some green has to remain: it comes from the white face behind and shows
    // that the glass was blended and did not simply replace it.
    check(g1[0] > g1[1] + 60 && g1[1] > 20, "red glass blended over the box front (drawn after the opaque pass)");
    check(sideFog[0] > sd[0] + 40 && sideFog[1] < sd[1], "fog turns the side towards the fog colour");

    // Frame 3: the race passes into a render target: depth-and-normal, user shader 0, opaque,
    // transparent, particles, then the HDR chain, shown with sprites.
    E3DSetLinearFogParams(0, {255, 255, 0, 0}, 0, 1200, box);
    int scene = 0, sceneTex = 0, zScene = 0, zTex = 0, nScene = 0, nTex = 0, st = 0;
    E3DCreateRenderTargetTexture({800, 600}, 22, &scene, &sceneTex, &st, 1);
    E3DCreateRenderTargetTexture({800, 600}, 21, &zScene, &zTex, &st, 1);
    E3DCreateRenderTargetTexture({800, 600}, 21, &nScene, &nTex, &st, 1);
    int sphere = 0, smoke = 0, toneMap = 0;
    E3DCreateTexture((g_dir + "/sphere.png").c_str(), 0, 0, &sphere);
    E3DCreateParticle(10, (g_dir + "/smoke.png").c_str(), 80, 80, 1, 0, 0, &smoke);
    E3DSetParticlePos(smoke, {-150, 150, -150});
    E3DSetParticleLife(smoke, 1);
    E3DSetParticleEmitNum(smoke, 1);
    E3DCreateToneMapTexture(4, swapChain, &toneMap, &st);
    int quarter = 0, quarterTex = 0, bright = 0, brightTex = 0, half = 0, halfTex = 0, blur1 = 0, blur1Tex = 0, blur2 = 0,
        blur2Tex = 0;
    // The sizes follow the steps of the chain: 200 by 150 is a quarter of the 800 by 600 scene for
    // the 4x4 reduction, and 100 by 75 is half of that for the 2x2 one.
    E3DCreateRenderTargetTexture({200, 150}, 113, &quarter, &quarterTex, &st, 1);
    E3DCreateRenderTargetTexture({200, 150}, 113, &bright, &brightTex, &st, 1);
    E3DCreateRenderTargetTexture({100, 75}, 113, &half, &halfTex, &st, 1);
    E3DCreateRenderTargetTexture({100, 75}, 113, &blur1, &blur1Tex, &st, 1);
    E3DCreateRenderTargetTexture({100, 75}, 113, &blur2, &blur2Tex, &st, 1);
    int hdr = 0, hdrTex = 0;
    E3DCreateRenderTargetTexture({800, 600}, 21, &hdr, &hdrTex, &st, 1);
    int sceneSprite = 0, normalSprite = 0, hdrSprite = 0;
    // The sprites need some file to be made from. Its pixels are not shown, as each sprite is
    // given a target's texture before it is drawn.
    writePng(g_dir + "/dummy.png", 4, 4, 0, 0, 0);
    E3DCreateSprite((g_dir + "/dummy.png").c_str(), 0, nullptr, &sceneSprite);
    E3DCreateSprite((g_dir + "/dummy.png").c_str(), 0, nullptr, &normalSprite);
    E3DSetTextureToDispObj(-2, sceneSprite, sceneTex);
    E3DSetTextureToDispObj(-2, normalSprite, nTex);
    E3DCreateSprite((g_dir + "/dummy.png").c_str(), 0, nullptr, &hdrSprite);
    E3DSetTextureToDispObj(-2, hdrSprite, hdrTex);
    // Collects the return codes with OR, so one non-zero code from any frame stays visible until
    // the single check at the end.
    int results = 0;
    for (int frame = 0; frame < 3; ++frame) {
        // An empty scene clears the target before the passes add to it.
        results |= E3DBeginScene(scene, 0, -1);
        results |= E3DEndScene();
        // Must come before the user shader, which reads the normals written here from slot 1.
        results |= E3DRenderZandN(zScene, nScene, box, 7, 27);
        E3DShaderConstUserTex(0, sceneTex);
        E3DShaderConstUserTex(1, nTex);
        E3DShaderConstUserTex(2, sphere);
        results |= E3DCallUserShader(0, 0, scene);
        // Begun with 1 this time, not 0 as above: the reflection the shader has just put into this
        // target must stay for the body to be drawn over.
        results |= E3DBeginScene(scene, 1, scene);
        // At 0.8 about a fifth of what lies beneath shows through. From the sphere map's colour
        // (255, 200, 0) that is up to 51 of red and no blue, which the check for 20 more red than
        // blue looks for. The value stays set for the reflection comparison further down.
        E3DSetMaterialAlpha(box, -1, 0.8f);
        results |= E3DRender(scene, box, 0, 1, 0, 0);
        results |= E3DRender(scene, box, 1, 1, 1, 0);
        results |= E3DRenderParticle(scene, smoke, 60, 0);
        results |= E3DEndScene();
        // Each step reads what an earlier one wrote, so the order is fixed: reduce the scene,
        // measure it, keep the bright parts, reduce again, blur, then combine with the scene. The
        // second blur has blur2 as an extra target, and the result is read from blur1Tex.
        results |= E3DDownScaleRTTexture4x4(quarter, sceneTex);
        results |= E3DRenderToneMap(toneMap, quarterTex);
        results |= E3DBrightPassRTTextureHDR(bright, quarterTex, 0.6f, 0.9f, 1.2f, toneMap);
        results |= E3DDownScaleRTTexture2x2(half, brightTex);
        results |= E3DBlurTextureGauss5x5(blur1, halfTex, 10.0f, 0);
        results |= E3DBlurTextureGauss(blur1, blur2, blur1Tex, 1.0f, 0);
        results |= E3DRenderHDRFinal(hdr, sceneTex, blur1Tex, toneMap, 0.6f);
        E3DBeginScene(swapChain, 0, -1);
        E3DBeginSprite();
        E3DRenderSprite(sceneSprite, 1, 1, {0, 0, 0.5f});
        // At a quarter of their size the two targets are 200 by 150 and fill the lower corners,
        // normals right and HDR left. A scene point (x, y) is therefore found at (600 + x / 4, 450
        // + y / 4) and (x / 4, 450 + y / 4).
        E3DRenderSprite(normalSprite, 0.25f, 0.25f, {600, 450, 0});
        E3DRenderSprite(hdrSprite, 0.25f, 0.25f, {0, 450, 0});
        E3DEndSprite();
        Shot chain;
        if (frame == 2) {
            check(shoot("engine3d_passes.png", chain), "screenshot 3");
            const unsigned char* b = chain.at(int(top.x), int(top.y));
            check(b[1] > 60, "the passes put the box on the scene target");
            const unsigned char* r = chain.at(int(side.x), int(side.y));
            check(r[0] > r[2] + 20, "sphere-map reflection shows through the body's material alpha");
            const unsigned char* n = chain.at(600 + int(top.x / 4), 450 + int(top.y / 4));
            const unsigned char* none = chain.at(600 + 5, 450 + 5);
            check(std::abs(n[0] - none[0]) + std::abs(n[1] - none[1]) + std::abs(n[2] - none[2]) > 30,
                  "depth-and-normal target marks the box");
            const unsigned char* h = chain.at(int(top.x / 4), 450 + int(top.y / 4));
            check(brightness(h) > brightness(b), "HDR composition brightens the dark scene");
            E3DVec2 puff = screenOf(swapChain, {-150, 150, -150});
            const unsigned char* p = chain.at(int(puff.x), int(puff.y));
            check(brightness(p) > 300, "particles drawn as billboards");
        }
        finishFrame(swapChain);
    }
    // The reflection drawn by the bodies themselves against the two-pass way (the depth-and-
    // normal targets drawn, then the full-screen pass): the two-pass way is taken when the
    // normal target is used before user shader 0. A sphere map that changes across gives each
    // face of the box its own colour.
    {
        std::vector<unsigned char> grad(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                unsigned char* p = &grad[size_t(y * 64 + x) * 4];
                p[0] = (unsigned char)(x * 4), p[1] = (unsigned char)(y * 4), p[2] = 90, p[3] = 255;
            }
        stbi_write_png((g_dir + "/gradient.png").c_str(), 64, 64, 4, grad.data(), 64 * 4);
        int gradient = 0;
        E3DCreateTexture((g_dir + "/gradient.png").c_str(), 0, 0, &gradient);
        // Moved to the side so that the front, the right and the top face are all in view. The
        // sample points worked out for the earlier frames no longer fit and are not used from here
        // on.
        E3DSetCameraPos({180, 220, -420});
        E3DSetCameraTarget({0, 0, 0}, {0, 1, 0});
        Shot ways[2];
        for (int way = 0; way < 2; ++way) {
            results |= E3DBeginScene(scene, 0, -1);
            results |= E3DEndScene();
            results |= E3DRenderZandN(zScene, nScene, box, 7, 27);
            // The hdr target is only scratch space here; what is drawn into it is not looked at
            // afterwards.
            if (way == 0) {  // the normal target shown first: drawn now, so the two-pass way
                results |= E3DBeginScene(hdr, 0, -1);
                E3DBeginSprite();
                E3DRenderSprite(normalSprite, 0.25f, 0.25f, {0, 0, 0});
                E3DEndSprite();
                results |= E3DEndScene();
            }
            E3DShaderConstUserTex(0, sceneTex);
            E3DShaderConstUserTex(1, nTex);
            E3DShaderConstUserTex(2, gradient);
            results |= E3DCallUserShader(0, 0, scene);
            results |= E3DBeginScene(scene, 1, scene);
            results |= E3DRender(scene, box, 0, 1, 0, 0);
            results |= E3DEndScene();
            E3DBeginScene(swapChain, 0, -1);
            E3DBeginSprite();
            E3DRenderSprite(sceneSprite, 1, 1, {0, 0, 0});
            E3DEndSprite();
            check(shoot(way ? "engine3d_folded.png" : "engine3d_two_pass.png", ways[way]), "reflection screenshot");
            finishFrame(swapChain);
        }
        // boxPixels counts the pixels that are not black in the first picture. Differences are
        // summed over the whole window but divided by the box pixels, so stray drawing outside the
        // box also counts. The last check allows a mean below 2 and fewer than 3 in 100 box pixels
        // off by more than 8: with 100000 box pixels, fewer than 3000.
        long sum = 0, boxPixels = 0, far = 0, worst = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const unsigned char *a = ways[0].at(x, y), *b = ways[1].at(x, y);
                if (!a || !b) continue;
                boxPixels += brightness(a) > 0;
                long d = 0;
                for (int c = 0; c < 3; ++c) d = std::max(d, long(std::abs(a[c] - b[c])));
                sum += d;
                far += d > 8;
                worst = std::max(worst, d);
            }
        std::printf("reflection: two-pass against folded over %ld box pixels: mean %.3f, largest %ld, %ld above 8\n",
                    boxPixels, double(sum) / double(std::max(boxPixels, 1L)), worst, far);
        // Needed for the comparison to mean anything: two black pictures would agree perfectly.
        check(boxPixels > 5000, "the box fills part of the picture");
        // Blending rounds a level apart from the shader's own mix; the edges' pixels sample the
        // sphere map at another detail level (their neighbours lie off the box in the targets).
        check(double(sum) / double(std::max(boxPixels, 1L)) < 2.0 && far * 100 < boxPixels * 3,
              "the reflection drawn by the body matches the two-pass one");
    }
    check(results == 0, "every pass call succeeded");
    // GL holds an error until it is asked for, so one call here can still report a fault from an
    // earlier draw. It must come before E3DBye, while the context exists.
    GLenum err = glGetError();
    check(err == GL_NO_ERROR, "no GL error");
    if (err != GL_NO_ERROR) std::printf("GL error 0x%x\n", err);
    E3DBye();
    platformShutdown();
    std::printf("engine3d_scene: %d failure(s)\n", g_failures);
    return g_failures ? 1 : 0;
}
