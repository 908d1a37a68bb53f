// Screenshots of the built data in the real window: every course seen from the chase camera
// behind a car on the first grid slot, and the garage with three different bodies. Each picture
// is checked for being a scene (not blank, not one flat colour, the car in front of the camera).
// Arguments: the data folder, a folder for the pictures, and optionally course numbers.
// Exit code 0 when every view loads and looks like a scene.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "race_org/car_assembly.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "engine/platform.h"
#include "shots.h"
#include "cli_args.h"

namespace {

using namespace shots;

// main fills both before the window exists. g_data already ends in a slash, so paths are added
// straight onto it, while g_out has none and each picture name brings its own.
std::string g_data, g_out;

void pump() {
    while (platformPeekMessage()) {
    }
}

// Bodies come in two kinds. From FIRST_PLAIN_BODY up the model file is loaded as it lies on disk;
// lower numbers are decoded into memory first and loaded from there. Either way 0 means the load
// failed, which both views test before they use the handle.
int loadBody(int n) {
    char path[512], folder[512];
    std::snprintf(folder, sizeof folder, "%smodel/car/%d/", g_data.c_str(), n);
    std::snprintf(path, sizeof path, "%scar.sig", folder);
    int model = 0;
    if (n >= FIRST_PLAIN_BODY) {
        if (E3DSigLoad(path, 0, 0.3f, &model) != 0) return 0;
        return model;
    }
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    // The file is opened here only to learn its length. It is closed again before E3DDecodeBeta,
    // which takes the path and not the handle, and the buffer gets exactly that many bytes.
    std::fseek(f, 0, SEEK_END);
    const long len = std::ftell(f);
    std::fclose(f);
    std::vector<unsigned char> buf(static_cast<size_t>(len));
    if (E3DDecodeBeta(path, modelDecodeKey, buf.data(), int(len)) != 0) return 0;
    if (E3DSigLoadFromBuf(folder, buf.data(), int(len), 0, 0.3f, &model) != 0) return 0;
    return model;
}

// The body texture as the game composes it: base picture, then the colour layer tinted.
void paintBody(int model, int n, E3DColor4UC colour, bool special) {
    // The negative start value doubles as "not found": a model without a material called "body"
    // leaves here untouched and keeps the texture it was loaded with.
    int mat = -3;
    E3DGetMaterialNoByName(model, "body", &mat);
    if (mat < 0) return;
    char base[512], layer[512];
    std::snprintf(base, sizeof base, "%smodel/car/%d/body%d.png", g_data.c_str(), n, n);
    // A special body takes its own layer in place of the tintable one: number 17 special reads
    // model/car/17/bodysp17.png, number 1 plain reads model/car/1/bodycolor1.png. The special
    // layer is drawn with white further down, so the colour argument has no effect on it.
    std::snprintf(layer, sizeof layer, "%smodel/car/%d/%s%d.png", g_data.c_str(), n, special ? "bodysp" : "bodycolor", n);
    int sb = 0, sc = 0, scene = 0, tex = 0, st = 0;
    if (E3DCreateSprite(base, 0, nullptr, &sb) != 0 || E3DCreateSprite(layer, 0, nullptr, &sc) != 0) return;
    E3DCreateRenderTargetTexture({512, 512}, 22, &scene, &tex, &st, 1);
    E3DBeginScene(scene, 0, -1);
    E3DBeginSprite();
    E3DSetSpriteARGB(sb, {255, 255, 255, 255});
    E3DRenderSprite(sb, 1, 1, {0, 0, 0});
    E3DSetSpriteARGB(sc, special ? E3DColor4UC{255, 255, 255, 255} : colour);
    E3DRenderSprite(sc, 1, 1, {0, 0, 0});
    E3DEndSprite();
    E3DEndScene();
    // From here the material draws from the render target's texture, so the target has to stay
    // alive as long as the model is shown.
    E3DSetTextureToMaterial(model, mat, tex);
}

// design counts from 0 but folders and files count from 1: design 0 with k = 1 gives
// model/tire/normal1/f-r1.sig. The order of the names goes round the car and must stay the same as
// the wheel offsets in courseView. Returns 0 when the load fails.
int loadWheel(int design, int k) {
    static const char* names[4] = {"f-l", "f-r", "r-r", "r-l"};
    char path[512];
    std::snprintf(path, sizeof path, "%smodel/tire/normal%d/%s%d.sig", g_data.c_str(), design + 1, names[k], design + 1);
    int m = 0;
    return E3DSigLoad(path, 0, 0.3f, &m) == 0 ? m : 0;
}

// Lines count from 1, and the file is read afresh on each call. A missing file, a line past the
// end or text that is no number all give 0. Lines must fit the buffer: anything beyond 127
// characters would be counted as a further line and shift the numbers after it.
float readLine(const std::string& path, int line) {
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return 0;
    char buf[128];
    float v = 0;
    for (int i = 1; std::fgets(buf, sizeof buf, f); ++i)
        if (i == line) v = float(std::atof(buf));
    std::fclose(f);
    return v;
}

// Loads one course, finds the road under the first grid slot, puts a car there, places the camera
// by the car and draws a single frame. The car's height comes from the road hit, so the camera,
// the sky, the wheels and the shadow can only be placed after it.
void courseView(int swapChain, int course) {
    const std::string dir = g_data + "model/course/" + std::to_string(course) + "/";
    int track = 0, road = 0, sky = 0, light = 0;
    const bool loaded = E3DLoadSigFileAsGround((dir + "track.sig").c_str(), 200, 0, &track) == 0 &&
                        E3DLoadMQOFileAsGround((dir + "road.mqo").c_str(), 200, 0, 0, &road) == 0 &&
                        E3DSigLoad((dir + "sky.sig").c_str(), 0, 30, &sky) == 0;
    check(loaded, "course " + std::to_string(course) + " models load");
    if (!loaded) return;
    E3DSetScale(sky, -1, {1, 1.5f, 1}, 0);
    const E3DColor4UC lightColour{255, (unsigned char)readLine(dir + "mset.tdf", 6), (unsigned char)readLine(dir + "mset.tdf", 7),
                                  (unsigned char)readLine(dir + "mset.tdf", 8)};
    const E3DColor4UC fog{255, (unsigned char)readLine(dir + "mset.tdf", 9), (unsigned char)readLine(dir + "mset.tdf", 10),
                          (unsigned char)readLine(dir + "mset.tdf", 11)};
    E3DCreateLight(&light);
    E3DSetDirectionalLight(light, {0, -1, 0.8f}, lightColour);
    // The leading 1 switches the fog on for the track and the 0 keeps it off the sky, which would
    // otherwise be tinted with the same colour.
    E3DSetLinearFogParams(1, fog, 20000, 65000, track);
    E3DSetLinearFogParams(0, fog, 20000, 65000, sky);
    // The leader's grid slot: (origin x + 970, origin y + 250, origin z + 200), dropped onto the road.
    const float gx = readLine(dir + "sset.tdf", 13) * 20, gy = readLine(dir + "sset.tdf", 14) * 20, gz = readLine(dir + "sset.tdf", 15) * 20;
    E3DVec3 car{gx + 970, gy + 250, gz + 200};
    int hit = 0;
    E3DVec3 ground{}, normal{};
    // The probe runs from 200 above the slot to 2000 below it and tests the road model, not the
    // visible track.
    E3DChkConfGroundVec({car.x, car.y + 200, car.z}, {car.x, car.y - 2000, car.z}, road, 0, 0, -100, &hit, &ground, &normal);
    check(hit == 1, "course " + std::to_string(course) + " grid slot 0 stands on the road");
    car.y = ground.y + 98.74f;
    // Spreads the courses over different bodies within 1 to 39: course 1 gets body 4, course 2
    // body 7, course 13 body 1 (39 % 39 is 0), and course 14 comes round to body 4 again.
    const int body = 1 + (course * 3) % 39;
    const int model = loadBody(body);
    int wheels[4] = {};
    int shadow = 0;
    E3DSigLoad((g_data + "model/other/shadow.sig").c_str(), 0, 0.3f, &shadow);
    if (model) {
        E3DSetShaderType(model, 7);
        paintBody(model, body, {255, 220, 40, 30}, false);
        E3DSetPos(model, car);
        // Offsets from the car's centre, in the order front left, front right, rear right, rear
        // left that loadWheel uses for k. With the car 98.74 above the road, the wheel centres end
        // up 78.74 above it.
        const E3DVec3 wp[4] = {{-130, -20, 110}, {130, -20, 110}, {130, -20, -130}, {-130, -20, -130}};
        for (int k = 0; k < 4; ++k) {
            wheels[k] = loadWheel(course % 3, k);
            E3DSetPos(wheels[k], {car.x + wp[k].x, car.y + wp[k].y, car.z + wp[k].z});
        }
        // Lifted 10 above the road so that the two surfaces do not lie in the same plane and fight
        // over the depth test.
        E3DSetPos(shadow, {car.x, ground.y + 10, car.z});
    }
    E3DSetProjection(10, 100000, 70);
    // The car faces +z, so the camera stands 800 behind it. It aims 300 above the car, which puts
    // the car below the middle of the picture; the height range in the last check allows for that.
    E3DSetCameraPos({car.x, car.y + 450, car.z - 800});
    E3DSetCameraTarget({car.x, car.y + 300, car.z}, {0, 1, 0});
    E3DSetPos(sky, {car.x, car.y + 4000, car.z});
    E3DChkInView(swapChain, track);
    E3DBeginScene(swapChain, 0, -1);
    // The opaque passes (fourth argument 0) of all models come first and the transparent ones (1)
    // after them, because blending needs the finished picture behind it. The shadow has only a
    // transparent pass and goes last, over the track.
    E3DRender(swapChain, sky, 0, 1, 0, 0);
    E3DRender(swapChain, track, 0, 1, 0, 0);
    for (int w : wheels)
        if (w) E3DRender(swapChain, w, 0, 1, 0, 0);
    if (model) {
        E3DRender(swapChain, model, 0, 1, 0, 0);
        E3DRender(swapChain, model, 1, 1, 1, 0);
    }
    E3DRender(swapChain, track, 1, 1, 1, 0);
    if (shadow) E3DRender(swapChain, shadow, 1, 1, 1, 0);
    const std::string shot = g_out + "/course" + std::to_string(course) + ".png";
    // Taken before E3DPresent, since the back buffer's content cannot be relied on after a swap.
    E3DSaveScreenshot(shot.c_str());
    E3DEndScene();
    E3DPresent(swapChain);
    pump();
    // The night highway (courses 9 and 10) is dark blues and greys under its night sky: fewer colour
    // groups there than by day (three), still far from the one a failed draw leaves.
    const bool night = course == 9 || course == 10;
    Picture picture;
    std::string why = "no picture";
    // When the picture cannot be loaded the second test is skipped and why keeps its "no picture".
    // The result gets a statement of its own so that why is filled in before the message is put
    // together.
    const bool scene = load(shot, picture) && boxLooksLikeScene(picture, 0, 0, picture.w, picture.h, why, 0.8, night ? 3 : 4);
    check(scene, "course " + std::to_string(course) + " chase view (" + why + ")");
    E3DVec2 s{};
    int inFront = 0;
    E3DGetScreenPos3FVec(swapChain, car, &s, &inFront);
    check(inFront == 1 && s.x > 300 && s.x < 500 && s.y > 250 && s.y < 500, "course " + std::to_string(course) + " car in the middle of the view");
    for (int w : wheels)
        if (w) E3DDestroyHandlerSet(w);
    if (model) E3DDestroyHandlerSet(model);
    if (shadow) E3DDestroyHandlerSet(shadow);
    E3DDestroyHandlerSet(track);
    E3DDestroyHandlerSet(road);
    E3DDestroyHandlerSet(sky);
    E3DDestroyLight(light);
}

// design picks the room by position, not by the number in its name: design 1 is Showroom3.sig and
// design 2 is Showroom2.sig.
void garageView(int swapChain, int body, int design, bool special, float angle) {
    static const char* rooms[3] = {"Showroom.sig", "Showroom3.sig", "Showroom2.sig"};
    int room = 0, light = 0;
    check(E3DSigLoad((g_data + "model/other/garage/" + rooms[design]).c_str(), 0, 0.3f, &room) == 0, std::string("showroom ") + rooms[design]);
    const int model = loadBody(body);
    check(model != 0, "body " + std::to_string(body) + " loads");
    if (!room || !model) return;
    E3DSetShaderType(model, 7);
    paintBody(model, body, {255, 30, 110, 230}, special);
    E3DCreateLight(&light);
    E3DSetDirectionalLight(light, {0.5f, -0.5f, 0.5f}, {255, 255, 255, 255});
    E3DSetProjection(10, 60000, 60);
    E3DSetCameraPos({1000, 400, -800});
    E3DSetCameraTarget({0, 200, 0}, {0, 1, 0});
    // The camera stays fixed, and the room and the car are turned by the same angle, so the car
    // keeps its place in the room while the view of both changes.
    E3DSetDir(room, {0, angle, 0});
    E3DSetDir(model, {0, angle, 0});
    E3DSetPos(model, {0, 0, 0});
    E3DBeginScene(swapChain, 0, -1);
    E3DRender(swapChain, room, 0, 1, 0, 0);
    E3DRender(swapChain, model, 0, 1, 0, 0);
    E3DRender(swapChain, room, 1, 1, 1, 0);
    E3DRender(swapChain, model, 1, 1, 1, 0);
    const std::string shot = g_out + "/garage_body" + std::to_string(body) + ".png";
    E3DSaveScreenshot(shot.c_str());
    E3DEndScene();
    E3DPresent(swapChain);
    pump();
    std::string why;
    check(fileLooksLikeScene(shot, why), "garage with body " + std::to_string(body) + " (" + why + ")");
    E3DDestroyHandlerSet(model);
    E3DDestroyHandlerSet(room);
    E3DDestroyLight(light);
}

}  // namespace

// Returns 2 for bad arguments and 1 when the window or the engine does not start or a check
// failed. Two operands are required and up to 32 accepted, which leaves room for 30 course
// numbers; with none given, courses 1 to 14 are drawn.
int main(int argc, char** argv) {
    Cli cli{"course_views", "Pictures of the courses from their cameras in the real window.",
            "DATA_DIR OUT_DIR [COURSE ...]", nullptr, 0, 2, 32};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    // No options: the arguments are the operands, argv[1] on.
    g_data = std::string(argv[1]) + "/";
    g_out = argv[2];
    std::vector<int> courses;
    for (int i = 3; i < argc; ++i) courses.push_back(std::atoi(argv[i]));
    if (courses.empty())
        for (int c = 1; c <= 14; ++c) courses.push_back(c);
    PlatformWindow window = nullptr;
    if (platformCreateWindow(WINDOW_CAPTION, 800, 600, &window) != 0) return 1;
    int swapChain = 0;
    if (E3DInit(nullptr, window, 0, 32, 0, 1, 1, 1, 0, &swapChain) != 0) return 1;
    for (int c : courses) courseView(swapChain, c);
    garageView(swapChain, 1, 0, false, -30);
    garageView(swapChain, 16, 1, false, 20);
    garageView(swapChain, 17, 2, true, -60);
    // The engine is closed before the platform, while the window it draws into still exists.
    E3DBye();
    platformShutdown();
    std::printf("%s\n", failures ? "FAILED" : "all views ok");
    return failures ? 1 : 0;
}
