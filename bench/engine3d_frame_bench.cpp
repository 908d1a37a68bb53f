// One 800 x 600 race frame in the GL back end: a 30,000-triangle course, twelve cars with
// wheels, smoke and shadows, every pass the race draws (depth-and-normal, user shader, opaque,
// transparent, particles) and optionally the HDR chain. Run under a virtual X server, e.g.
//   LP_NUM_THREADS=2 xvfb-run -a build/bench/engine3d_frame_bench [frames] [data folder] [course]
// With a data folder (build/data) the course, sky, car bodies, wheels, shadow and smoke are the
// game's own; without it, synthetic ones of the stated sizes.
#include <time.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "engine3d_course.h"
#include "race_org/car_assembly.h"
#include "cli_args.h"

// Draws a moving pack of twelve cars through the full sequence of race passes and reports wall
// time, CPU time and triangle counts. The models come either from a data folder or from generated
// files, and both routes fill the same handles and the same driving line, so the frame loop does
// not care which was used. The loop runs twice, first without and then with the HDR chain. Within
// a frame later passes read what earlier ones drew, and an optional stage timer is called between
// them by index, so passes and indices must stay in step.
static double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// CPU time of the whole process (every rasteriser thread), steadier than wall time on a busy
// machine: with two free cores a frame takes about half of it.
static double cpuNow() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// CPU time of this thread alone: the GL calls' own work (vertex shading, set-up, binning) in
// software GL, without the rasteriser threads.
static double threadCpuNow() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Writes a 64 x 64 picture of one colour; the last argument, 256, is the length of a row in bytes.
static void png(const std::string& path, unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    std::vector<unsigned char> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    stbi_write_png(path.c_str(), 64, 64, 4, px.data(), 256);
}

int main(int argc, char** argv) {
    int frames = 120, courseNo = 1;
    Cli cli{"engine3d_frame_bench", "One race frame in the GL back end, on the data of the game or synthetic; needs a display.",
            "[FRAMES [DATA_DIR [COURSE]]]", nullptr, 0, 0, 3};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    // The numbers are stored inside the condition and only when given, so the defaults survive
    // otherwise. Text that is no number becomes 0 in atoi and is refused with the negatives.
    if ((cli.operandCount > 0 && (frames = std::atoi(cli.operand[0])) <= 0) ||
        (cli.operandCount > 2 && (courseNo = std::atoi(cli.operand[2])) <= 0))
        return cliRefuse(cli, "FRAMES and COURSE are positive numbers");
    PlatformWindow window = nullptr;
    if (platformCreateWindow("bench", 800, 600, &window) != 0) return 1;
    int swapChain = 0;
    if (E3DInit(nullptr, window, 0, 32, 0, 1, 1, 1, 0, &swapChain) != 0) return 1;
    // GL strings can only be read once a context is current, so this follows E3DInit. The name
    // shows whether the figures come from software GL or a graphics card.
    std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    const std::string dir = std::string(ZK_BUILD_DIR) + "/bench-tmp";
    const std::string data = cli.operandCount > 1 ? cli.operand[1] : "";
    std::filesystem::create_directories(dir);
    png(dir + "/tex.png", 200, 200, 200, 255);
    png(dir + "/smoke.png", 220, 220, 220, 120);
    png(dir + "/sphere.png", 120, 160, 255, 255);
    png(dir + "/dummy.png", 0, 0, 0, 255);
    struct Car {
        int body, wheel[4], shadow, smoke[2];
        E3DVec3 pos;
        float heading;
    } cars[12];
    int track = 0, sky = 0, ground = 0;
    std::vector<E3DVec3> path;  // the line the cars drive along
    std::string smokePng = dir + "/smoke.png", spherePng = dir + "/sphere.png";
    // Both branches have to leave track, sky, the twelve cars and path filled. Only the second
    // sets ground, since only there do points have to be dropped onto the road.
    if (data.empty()) {
        // Course: 1500 x 10 quads = 30,000 triangles; sky: a 1,200-triangle dome.
        std::ofstream(dir + "/track.mqo") << bench3d::roadMqo(1500, 10);
        if (E3DLoadMQOFileAsGround((dir + "/track.mqo").c_str(), 1, 0, 0, &track) != 0) return 1;
        std::string error;
        std::vector<e3d::SigMaterialDesc> skyMat(1);
        skyMat[0].name = "sky";
        skyMat[0].textureUri = "tex.png";
        e3d::writeSig(dir + "/sky.sig", skyMat, {bench3d::blob("sky", 1000, 300, 1000, 10, 0)}, nullptr, error);
        // Car: a 1,728-triangle body with an opaque paint, a transparent glass and a brake
        // lamp; wheels of 48 triangles; a shadow quad.
        std::vector<e3d::SigMaterialDesc> carMats(3);
        carMats[0].name = "body";
        carMats[0].textureUri = "tex.png";
        carMats[1].name = "glass";
        carMats[1].blend = true;
        carMats[1].rgba[3] = 0.4f;
        carMats[2].name = "mat_bl";
        carMats[2].blend = true;
        e3d::SigPartDesc body = bench3d::blob("body", 300, 150, 700, 12, 0);
        e3d::SigPartDesc glass = bench3d::blob("glass", 250, 120, 300, 4, 1);
        glass.translation[1] = 150;
        e3d::SigPartDesc lamp = bench3d::blob("blight", 200, 30, 10, 2, 2);
        lamp.translation[2] = -700;
        e3d::writeSig(dir + "/car.sig", carMats, {body, glass, lamp}, nullptr, error);
        std::vector<e3d::SigMaterialDesc> wheelMat(1);
        wheelMat[0].name = "tire";
        e3d::writeSig(dir + "/wheel.sig", wheelMat, {bench3d::blob("tire", 100, 260, 260, 2, 0)}, nullptr, error);
        std::vector<e3d::SigMaterialDesc> shadowMat(1);
        shadowMat[0].name = "shadow";
        shadowMat[0].blend = true;
        // Black at half opacity darkens whatever lies under the quad.
        shadowMat[0].rgba[0] = shadowMat[0].rgba[1] = shadowMat[0].rgba[2] = 0;
        shadowMat[0].rgba[3] = 0.5f;
        e3d::SigPartDesc sq;
        sq.name = "shadow";
        sq.positions = {-300, 0, -700, 300, 0, -700, 300, 0, 700, -300, 0, 700};
        sq.indices = {0, 1, 2, 0, 2, 3};
        sq.faceMaterials = {0, 0};
        e3d::writeSig(dir + "/shadow.sig", shadowMat, {sq}, nullptr, error);
        E3DSigLoad((dir + "/sky.sig").c_str(), 0, 30, &sky);
        // Every car gets handles of its own, since position and heading are set per handle.
        for (Car& c : cars) {
            E3DSigLoad((dir + "/car.sig").c_str(), 0, 0.3f, &c.body);
            for (int& w : c.wheel) E3DSigLoad((dir + "/wheel.sig").c_str(), 0, 0.3f, &w);
            E3DSigLoad((dir + "/shadow.sig").c_str(), 0, 0.3f, &c.shadow);
        }
        // A point every half degree, about 175 units apart, 20 above the road's height.
        for (int i = 0; i < 720; ++i) {
            float a = float(i) / 720 * 6.2831853f;
            path.push_back({bench3d::RING_RADIUS * std::cos(a), bench3d::ringHeight(a) + 20, bench3d::RING_RADIUS * std::sin(a)});
        }
    } else {
        const std::string cd = data + "/model/course/" + std::to_string(courseNo) + "/";
        if (E3DLoadSigFileAsGround((cd + "track.sig").c_str(), 200, 0, &track) != 0) return 1;
        if (E3DLoadMQOFileAsGround((cd + "road.mqo").c_str(), 200, 0, 0, &ground) != 0) return 1;
        if (E3DSigLoad((cd + "sky.sig").c_str(), 0, 30, &sky) != 0) return 1;
        E3DSetScale(sky, -1, {1, 1.5f, 1}, 0);
        for (int i = 0; i < 12; ++i) {
            Car& c = cars[i];
            const std::string body = data + "/model/car/" + std::to_string(i + 1) + "/car.sig";
            // Opened at its end, the stream gives the file's size through tellg. A file that
            // cannot be opened gives -1, which max turns into a one-byte buffer instead of an
            // enormous allocation.
            std::ifstream in(body, std::ios::binary | std::ios::ate);
            std::vector<unsigned char> buf(size_t(std::max<long>(1, long(in.tellg()))));
            // The body is decoded into memory and loaded from there, with no decoded copy written
            // to disk. The || matters: the load runs only after a successful decode.
            if (E3DDecodeBeta(body.c_str(), modelDecodeKey, buf.data(), int(buf.size())) != 0 ||
                E3DSigLoadFromBuf((data + "/model/car/" + std::to_string(i + 1) + "/").c_str(), buf.data(), int(buf.size()),
                                  0, 0.3f, &c.body) != 0)
                return 1;
            // The order counts: the frame loop moves wheels 0 and 1 forward and wheels 2 and 3
            // back.
            const char* names[4] = {"f-l", "f-r", "r-r", "r-l"};
            for (int k = 0; k < 4; ++k)
                if (E3DSigLoad((data + "/model/tire/normal1/" + names[k] + "1.sig").c_str(), 0, 0.3f, &c.wheel[k]) != 0) return 1;
            if (E3DSigLoad((data + "/model/other/shadow.sig").c_str(), 0, 0.3f, &c.shadow) != 0) return 1;
        }
        smokePng = data + "/image/smoke.png";
        spherePng = data + "/image/spheremap.png";
        // The checkpoint line (lset.tdf, world scale 20), put on the road.
        std::ifstream l(cd + "lset.tdf");
        // n stays 0 when the file cannot be read; the path is then empty and the size check below
        // ends the run.
        int n = 0;
        l >> n;
        for (int i = 0; i < n; ++i) {
            float x, y, z;
            l >> x >> y >> z;
            // The probe starts 3000 above the point and goes 20000 down. A stored height of 10
            // becomes 200 and is searched from 3200 to -16800.
            E3DVec3 p{x * 20, y * 20 + 3000, z * 20}, hit{}, nrm{};
            int h = 0;
            E3DChkConfGroundVec(p, {p.x, p.y - 20000, p.z}, ground, 0, 0, -100, &h, &hit, &nrm);
            // Where the probe finds no road, the scaled point itself is used, so the line keeps
            // its place in the sequence.
            path.push_back(h ? E3DVec3{hit.x, hit.y + 20, hit.z} : E3DVec3{x * 20, y * 20, z * 20});
        }
        // One point alone gives no direction to drive in and no length to wrap around.
        if (path.size() < 2) return 1;
    }
    for (Car& c : cars) {
        E3DSetShaderType(c.body, 7);
        for (int& sm : c.smoke) {
            E3DCreateParticle(10, smokePng.c_str(), 500, 500, 1, 0, 0, &sm);
            E3DSetParticleGravity(sm, -87.5f);
            E3DSetParticleLife(sm, 0.3f);
            E3DSetParticleEmitNum(sm, 0.2f);
            E3DSetParticleVel0(sm, {-4, -87.5f, -3.5f}, {4, -75, 3.5f});
        }
    }
    // Arc length along the closed path.
    std::vector<float> arc(path.size() + 1, 0);
    for (size_t i = 0; i < path.size(); ++i) {
        const E3DVec3 &a = path[i], &b = path[(i + 1) % path.size()];
        arc[i + 1] = arc[i] + std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    }
    // Turns a distance into a point on the line and the heading there, in degrees. With arc = 0,
    // 100, 250 a distance of 370 wraps to 120, falls in segment 1 and lies 20 / 150 of the way
    // along it.
    auto along = [&](float s, float& heading) {
        s = std::fmod(s, arc.back());
        // fmod keeps the sign of its first argument, so a negative distance is brought back into
        // the lap here.
        if (s < 0) s += arc.back();
        size_t i = size_t(std::upper_bound(arc.begin(), arc.end(), s) - arc.begin()) - 1;
        // A distance equal to the whole lap, possible through rounding in the line above, would
        // give an index one past the last segment.
        i = std::min(i, path.size() - 1);
        const E3DVec3 &a = path[i], &b = path[(i + 1) % path.size()];
        // The floor avoids a division by zero where two neighbouring points coincide.
        float t = (s - arc[i]) / std::max(arc[i + 1] - arc[i], 1e-3f);
        // With x first and z second, heading 0 points along +z and 90 along +x.
        heading = std::atan2(b.x - a.x, b.z - a.z) * 57.29578f;
        return E3DVec3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    };
    int light = 0;
    E3DCreateLight(&light);
    E3DSetDirectionalLight(light, {0, -1, 0.8f}, {255, 255, 255, 255});
    E3DSetLinearFogParams(1, {255, 200, 210, 230}, 20000, 65000, track);
    E3DSetProjection(10, 100000, 70);
    // The race's targets.
    int scene, sceneTex, zS, zT, nS, nT, st, q, qT, bp, bpT, h, hT, b1, b1T, b2, b2T, toneMap, sphere, sprite;
    // Three targets have the window's size, two have half its sides and three a quarter. The blurs
    // therefore work on 30,000 pixels instead of 480,000.
    E3DCreateRenderTargetTexture({800, 600}, 22, &scene, &sceneTex, &st, 1);
    E3DCreateRenderTargetTexture({800, 600}, 21, &zS, &zT, &st, 1);
    E3DCreateRenderTargetTexture({800, 600}, 21, &nS, &nT, &st, 1);
    E3DCreateRenderTargetTexture({400, 300}, 22, &q, &qT, &st, 1);
    E3DCreateRenderTargetTexture({400, 300}, 21, &bp, &bpT, &st, 1);
    E3DCreateRenderTargetTexture({200, 150}, 21, &h, &hT, &st, 1);
    E3DCreateRenderTargetTexture({200, 150}, 21, &b1, &b1T, &st, 1);
    E3DCreateRenderTargetTexture({200, 150}, 21, &b2, &b2T, &st, 1);
    E3DCreateToneMapTexture(4, swapChain, &toneMap, &st);
    E3DCreateTexture(spherePng.c_str(), 0, 0, &sphere);
    E3DCreateSprite((dir + "/dummy.png").c_str(), 0, nullptr, &sprite);
    // The sprite's own picture only serves to create it; from here on it shows the scene's
    // texture, which is how the finished frame reaches the window.
    E3DSetTextureToDispObj(-2, sprite, sceneTex);

    // With ZK_BENCH_STAGES set, each stage is finished and timed on its own (slower overall).
    const bool stages = std::getenv("ZK_BENCH_STAGES") != nullptr;
    // The names are matched by position to the numbers passed to stage in the frame loop, so a
    // pass added or moved there needs the same change here.
    const char* stageName[] = {"clear", "depth-and-normal", "user shader", "sky+track opaque", "cars opaque",
                               "cars transparent+particles", "track transparent+shadows", "HDR chain", "present"};
    double stageTime[9] = {}, stageOwnCpu[9] = {};
    // Fragment-shader and vertex-shader runs per stage, where the GL can count them (software GL
    // counts a fragment-shader run for every 4 x 4 block it shades, partly covered or not).
    const bool counted = stages && epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    GLuint queries[2] = {};
    if (counted) glGenQueries(2, queries);
    double stageFragments[9] = {}, stageVertices[9] = {};
    double mark = 0, ownMark = 0;
    // GL allows one active query per target, so each start must be matched by a stop before the
    // next start.
    auto startCounting = [&] {
        if (!counted) return;
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[0]);
        glBeginQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB, queries[1]);
    };
    auto stopCounting = [&] {
        if (!counted) return;
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        glEndQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB);
    };
    // Closes stage i and opens the next one. Without stage timing it returns at once, so ordinary
    // runs are not slowed by extra waits.
    auto stage = [&](int i) {
        if (!stages) return;
        // The thread's CPU time is read before glFinish, so what the thread spends in that wait is
        // left out, while the wall time below includes the wait.
        stageOwnCpu[i] += threadCpuNow() - ownMark;
        stopCounting();
        glFinish();
        stageTime[i] += now() - mark;
        if (counted) {
            GLuint64 n[2] = {};
            // The results are read after glFinish, when the counted work is done, and outside the
            // measured time.
            glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &n[0]);
            glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &n[1]);
            stageFragments[i] += double(n[0]);
            stageVertices[i] += double(n[1]);
        }
        startCounting();
        // The clocks are restarted last, so fetching and restarting the queries is not charged to
        // the next stage.
        mark = now();
        ownMark = threadCpuNow();
    };
    for (int withHdr = 0; withHdr < 2; ++withHdr) {
        double total = 0, worst = 0, cpuTotal = 0, ownTotal = 0;
        int bad = 0;
        // Ten extra frames run first and stay out of the frame totals, so first-use work does not
        // weigh on the mean. The stage sums do include them.
        for (int f = 0; f < frames + 10; ++f) {
            double t0 = now(), c0 = cpuNow(), o0 = threadCpuNow();
            // Cars in pairs along the line, as after a start; the chase camera follows car 0, the last.
            const float lead = float(f) * 60.0f;
            // Whole-number division puts two cars at each distance: cars 0 and 1 at lead, cars 10
            // and 11 at lead + 4500. That is why car 0 is at the back.
            for (int i = 0; i < 12; ++i) {
                Car& c = cars[i];
                float heading = 0;
                E3DVec3 p = along(lead + float(i / 2) * 900.0f, heading);
                const float side = (i % 2) ? -300.0f : 300.0f, hr = heading / 57.29578f;
                // The shift is at right angles to the heading: at 0 degrees it falls on x alone,
                // at 90 on z alone.
                c.pos = {p.x + side * std::cos(hr), p.y + 70, p.z - side * std::sin(hr)};
                c.heading = heading;
                E3DSetPos(c.body, c.pos);
                E3DSetDir(c.body, {0, c.heading, 0});
                for (int k = 0; k < 4; ++k) {
                    // Wheels start at the car's position and take its heading before they are
                    // moved, because the move runs along that heading.
                    E3DSetPos(c.wheel[k], c.pos);
                    E3DSetDir(c.wheel[k], {0, c.heading, 0});
                    E3DPosForward(c.wheel[k], k < 2 ? 110.0f : -130.0f);
                }
                E3DSetPos(c.shadow, {c.pos.x, c.pos.y - 60, c.pos.z});
                E3DSetDir(c.shadow, {0, c.heading, 0});
                for (int sm = 0; sm < 2; ++sm) E3DSetParticlePos(c.smoke[sm], {c.pos.x, c.pos.y - 60, c.pos.z});
            }
            const E3DVec3 cp = cars[0].pos;
            // Car 0's body is borrowed to find the camera's place: moved 800 back along its
            // heading, read, and put back before anything is drawn.
            E3DSetPos(cars[0].body, cp);
            E3DPosForward(cars[0].body, -800);
            E3DVec3 behind{};
            E3DGetPos(cars[0].body, &behind);
            E3DSetPos(cars[0].body, cp);
            E3DSetCameraPos({behind.x, behind.y + 450, behind.z});
            E3DSetCameraTarget({cp.x, cp.y + 300, cp.z}, {0, 1, 0});
            // The sky travels with the followed car, so it stays equally far away all around the
            // lap.
            E3DSetPos(sky, {cp.x, cp.y + 4000, cp.z});
            int rc = 0;
            // Set after the placing, so stage 0 is charged only with the clear. The frame's own
            // time, from t0, includes the placing.
            mark = now();
            ownMark = threadCpuNow();
            if (stages) startCounting();
            // An empty scene, begun and ended with nothing drawn, is the clear that the first
            // stage measures.
            rc |= E3DBeginScene(scene, 0, -1);
            rc |= E3DEndScene();
            stage(0);
            for (auto& c : cars) rc |= E3DRenderZandN(zS, nS, c.body, 7, 27);
            stage(1);
            // The shader takes the normals from the pass before, so it cannot run ahead of it.
            E3DShaderConstUserTex(0, sceneTex);
            E3DShaderConstUserTex(1, nT);
            E3DShaderConstUserTex(2, sphere);
            rc |= E3DCallUserShader(0, 0, scene);
            stage(2);
            rc |= E3DBeginScene(scene, 1, scene);
            E3DChkInView(scene, track, nullptr);
            // The third argument chooses the pass: 0 draws the opaque parts, 1 the transparent
            // ones.
            rc |= E3DRender(scene, sky, 0, 1, 0, 0);
            rc |= E3DRender(scene, track, 0, 1, 0, 0);
            stage(3);
            for (auto& c : cars) {
                for (int w : c.wheel) rc |= E3DRender(scene, w, 0, 1, 0, 0);
                E3DSetMaterialAlpha(c.body, -1, 0.8f);
                rc |= E3DRender(scene, c.body, 0, 1, 0, 0);
            }
            stage(4);
            // Transparent parts wait until the track and all twelve cars are drawn opaque, so that
            // they blend over what stands behind them.
            for (auto& c : cars) {
                rc |= E3DRender(scene, c.body, 1, 1, 1, 0);
                for (int s : c.smoke) rc |= E3DRenderParticle(scene, s, 60, 0);
            }
            stage(5);
            rc |= E3DRender(scene, track, 1, 1, 1, 0);
            for (auto& c : cars) {
                rc |= E3DRender(scene, c.shadow, 1, 1, 1, 0);
                rc |= E3DRender(scene, c.shadow, 0, 1, 0, 0);
            }
            rc |= E3DEndScene();
            stage(6);
            // A chain in which each step needs the one before: the scene is reduced, its
            // brightness measured, the bright parts picked out, reduced again and blurred, and the
            // result combined with the scene.
            if (withHdr) {
                rc |= E3DDownScaleRTTexture4x4(q, sceneTex);
                rc |= E3DRenderToneMap(toneMap, qT);
                rc |= E3DBrightPassRTTextureHDR(bp, qT, 0.6f, 0.9f, 1.2f, toneMap);
                rc |= E3DDownScaleRTTexture2x2(h, bpT);
                rc |= E3DBlurTextureGauss5x5(b1, hT, 10.0f, 0);
                rc |= E3DBlurTextureGauss(b1, b2, b1T, 1.0f, 0);
                rc |= E3DRenderHDRFinal(scene, sceneTex, b1T, toneMap, 0.6f);
            }
            // Called in the round without HDR too, where it measures next to nothing, so that the
            // numbers of the stages stay the same.
            stage(7);
            rc |= E3DBeginScene(swapChain, 0, -1);
            E3DBeginSprite();
            E3DRenderSprite(sprite, 1, 1, {0, 0, 0.5f});
            E3DEndSprite();
            E3DEndScene();
            // f == frames + 9 is the last frame of the round. The picture is saved before the
            // present, since a swap may leave the back buffer undefined.
            if (f == frames + 9 && !withHdr) E3DSaveScreenshot((dir + (data.empty() ? "/frame_bench.png" : "/frame_bench_data.png")).c_str());
            E3DPresent(swapChain);
            // GL may still be working when the present returns; waiting here brings the frame's
            // whole drawing inside its measured time.
            glFinish();
            stage(8);
            // stage(8) has just begun another count; it is ended here so that the next frame can
            // begin its own.
            if (stages) stopCounting();
            while (platformPeekMessage()) {
            }
            // A failed call does not stop the round; the bits are gathered and only add a remark
            // to the printed line.
            bad |= rc;
            double dt = now() - t0;
            if (f >= 10) {
                cpuTotal += cpuNow() - c0;
                ownTotal += threadCpuNow() - o0;
                total += dt;
                worst = std::max(worst, dt);
            }
        }
        std::printf("%s: %.2f ms per frame (worst %.2f ms), CPU %.2f ms per frame over all threads (%.2f calling "
                    "thread), %d frames%s\n",
                    withHdr ? "race passes + HDR chain" : "race passes", total / frames * 1000, worst * 1000,
                    cpuTotal / frames * 1000, ownTotal / frames * 1000, frames, bad ? " (a call failed)" : "");
        long tris = 0, course = 0;
        // The record describes the last frame drawn. The track is drawn once opaque and once
        // transparent, so its triangles are summed over both entries.
        for (const auto& d : E3DLastFrame().models) {
            tris += d.triangles;
            if (d.kind == 0 && d.handle == track) course += d.triangles;
        }
        std::printf("  triangles drawn in a frame: %ld (course, both passes: %ld)\n", tris, course);
        if (stages)
            for (int i = 0; i < 9; ++i) {
                // The stage sums cover the ten warm-up frames as well, hence frames + 10 here but
                // frames in the totals above.
                const double per = 1000.0 / (frames + 10);
                std::printf("  %-28s %6.2f ms (calling thread's CPU %5.2f ms)", stageName[i], stageTime[i] * per,
                            stageOwnCpu[i] * per);
                if (counted)
                    std::printf("  fragment blocks x16 %8.0f  vertices %7.0f", stageFragments[i] / (frames + 10),
                                stageVertices[i] / (frames + 10));
                std::printf("\n");
                // The sums are shared by both rounds, so they are cleared once printed.
                stageTime[i] = stageFragments[i] = stageVertices[i] = stageOwnCpu[i] = 0;
            }
    }
    E3DBye();
    platformShutdown();
    return 0;
}
