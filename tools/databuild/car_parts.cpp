// Wheels, the car shadow, the garage showrooms, and the car stage that writes them with the
// bodies.
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <ctime>

#include "car.h"
#include "race_org/car_assembly.h"
#include "engine/e3d.h"
#include "model_writers.h"
#include "paint2d.h"
#include "textures.h"

namespace {

// Builds the wheel, shadow and showroom models out of code-drawn faces, and runs the stage that
// writes them together with the car bodies. buildCars makes the bodies on a thread pool, checks
// them all for errors, then writes bodies, wheels, shadow and showrooms one after another. The
// wheel drawing is shared: wheelModel places a wheel at the origin for its own file, while
// showroomModel places four where a car's would stand. Textures travel apart from the models,
// which hold only file names, so each picture must be saved under exactly the name its material
// gives. Corners are numbered round the car from front left, so 0 and 3 are the left side
// throughout.
const char* CORNER_NAMES[4] = {"f-l", "f-r", "r-r", "r-l"};

// One wheel centred at the origin, axle along x, its face towards -x (left) or +x (right).
void addWheel(Model& m, const std::string& part, int design, bool leftSide, V3 centre) {
    Material tyre;
    tyre.name = "tyre", tyre.r = tyre.g = 0.09f, tyre.b = 0.1f;
    Material rim;
    rim.name = "rim";
    Material hub;
    hub.name = "hub";
    switch (design) {
        case 0: rim.r = rim.g = 0.72f, rim.b = 0.74f, hub.r = hub.g = hub.b = 0.5f; break;          // plain steel disc
        case 1: rim.r = rim.g = 0.86f, rim.b = 0.88f, hub.r = 0.9f, hub.g = 0.75f, hub.b = 0.3f; break;  // fine spokes
        default: rim.r = 0.2f, rim.g = 0.22f, rim.b = 0.26f, hub.r = 0.85f, hub.g = 0.2f, hub.b = 0.15f; break;  // three fins
    }
    const int mt = m.material(tyre), mr = m.material(rim), mh = m.material(hub);
    const float side = leftSide ? -1.0f : 1.0f;
    const float half = WHEEL_WIDTH / 2;
    Pen t(m.prim(part, mt));
    // Tread and both sidewalls.
    // 20 sides put a vertex straight under the axle, so the tyre touches the ground at its radius.
    t.cylinder(centre + V3{-half, 0, 0}, {1, 0, 0}, WHEEL_RADIUS, WHEEL_WIDTH, 20, true, false);
    // Same count as the tread cylinder's sides, so the sidewalls' outer edge follows the tread's.
    const int sides = 20;
    const float rimR = 52;
    for (int k = 0; k < sides; ++k) {
        const float a0 = 6.2831853f * float(k) / sides, a1 = 6.2831853f * float(k + 1) / sides;
        for (int f = -1; f <= 1; f += 2) {
            const float x = centre.x + half * float(f);
            // Angle 0 points along +z and a quarter turn points up, so k = 15 of 20 (270 degrees)
            // is the lowest point of the ring.
            auto ring = [&](float r, float a, float dx) { return V3{x + dx, centre.y + std::sin(a) * r, centre.z + std::cos(a) * r}; };
            t.quad(ring(rimR, a0, 0), ring(rimR, a1, 0), ring(WHEEL_RADIUS, a1, 0), ring(WHEEL_RADIUS, a0, 0), {float(f), 0, 0});
        }
    }
    // The rim face, set into the outer side.
    Pen r(m.prim(part, mr));
    Pen h(m.prim(part, mh));
    // The rim face lies 6 units inside the outer sidewall. Below, offsets are written as side * n,
    // so a positive n moves towards the viewer on left and right wheels alike.
    const float fx = centre.x + side * (half - 6);
    const V3 out{side, 0, 0};
    auto at = [&](float rr, float a, float dx = 0) { return V3{fx + dx, centre.y + std::sin(a) * rr, centre.z + std::cos(a) * rr}; };
    // Rim lip.
    for (int k = 0; k < sides; ++k) {
        const float a0 = 6.2831853f * float(k) / sides, a1 = 6.2831853f * float(k + 1) / sides;
        // The lip slopes from radius 45 on the rim face out to radius 52 at side * 6, which is
        // exactly the sidewall's plane and inner radius, so it closes the step between the two.
        r.quad(at(rimR - 7, a0), at(rimR - 7, a1), at(rimR, a1, side * 6), at(rimR, a0, side * 6), out);
    }
    // Hub.
    for (int k = 0; k < 8; ++k) {
        const float a0 = 6.2831853f * float(k) / 8, a1 = 6.2831853f * float(k + 1) / 8;
        // The hub stands 3 units in front of the rim face, ahead of the spokes, which start at 2.
        h.tri(at(0, 0, side * 3), at(13, a0, side * 3), at(13, a1, side * 3), out);
    }
    if (design == 0) {
        // A flat disc with five round holes, drawn as a ring of solid sectors between them.
        for (int k = 0; k < 20; ++k) {
            const float a0 = 6.2831853f * float(k) / 20, a1 = 6.2831853f * float(k + 1) / 20;
            // The disc is solid all the way round, from the hub's radius 13 to the lip's inner
            // edge at 45; nothing is cut out of it.
            r.quad(at(13, a0), at(13, a1), at(rimR - 7, a1), at(rimR - 7, a0), out);
            // True for k = 1, 5, 9, 13 and 17, which gives the five evenly spaced holes.
            if (k % 4 == 1) {
                // Hole: a dark patch over the disc.
                const float am = (a0 + a1) / 2;
                // Raised 0.8 above the disc, because a patch in the same plane would flicker
                // against it.
                Pen(m.prim(part, mt)).quad(at(24, am - 0.18f, side * 0.8f), at(24, am + 0.18f, side * 0.8f), at(38, am + 0.14f, side * 0.8f),
                                           at(38, am - 0.14f, side * 0.8f), out);
            }
        }
    } else {
        const int spokes = design == 1 ? 10 : 3;
        // Half width of a spoke as an angle in radians, so a constant value widens outwards: 0.09
        // gives about 2 units across at radius 12 and about 8 at radius 46.
        const float wdt = design == 1 ? 0.09f : 0.38f;
        // Dark well behind the spokes.
        for (int k = 0; k < sides; ++k) {
            const float a0 = 6.2831853f * float(k) / sides, a1 = 6.2831853f * float(k + 1) / sides;
            Pen(m.prim(part, mt)).quad(at(13, a0, -side * 8), at(13, a1, -side * 8), at(rimR - 7, a1, -side * 8), at(rimR - 7, a0, -side * 8), out);
        }
        for (int k = 0; k < spokes; ++k) {
            const float a = 6.2831853f * float(k) / float(spokes);
            // The fins' angle shrinks to 0.171 at the rim; without this they would fan out to
            // about 35 units across instead of about 16.
            const float aw = design == 2 ? wdt * 0.45f : wdt;
            // The inner end at radius 12 tucks behind the hub. The outer end at radius 46 overlaps
            // the lip, which has risen 6/7 of a unit there, so an offset of 1 keeps the spoke just
            // in front.
            r.quad(at(12, a - wdt, side * 2), at(12, a + wdt, side * 2), at(rimR - 6, a + aw, side * 1), at(rimR - 6, a - aw, side * 1), out);
        }
    }
}

}  // namespace

// The wheel seen from afar: a ten-sided tyre with the rim's colour on its outer face.
void addFarWheel(Model& m, const std::string& part, bool leftSide) {
    // Looks its materials up by name, so addWheel must already have run on the same model.
    const int tyre = m.findMaterial("tyre"), rim = m.findMaterial("rim");
    const float side = leftSide ? -1.0f : 1.0f, half = WHEEL_WIDTH / 2;
    Pen(m.prim(part, tyre)).cylinder({-half, 0, 0}, {1, 0, 0}, WHEEL_RADIUS, WHEEL_WIDTH, 10, true, true);
    Pen r(m.prim(part, rim));
    for (int k = 0; k < 10; ++k) {
        const float a0 = 6.2831853f * float(k) / 10, a1 = 6.2831853f * float(k + 1) / 10;
        // One unit beyond the tyre's side, so the rim colour does not share a plane with the
        // tyre's end.
        const float x = side * (half + 1);
        r.tri({x, 0, 0}, {x, std::sin(a0) * 50, std::cos(a0) * 50}, {x, std::sin(a1) * 50, std::cos(a1) * 50}, {side, 0, 0});
    }
}

// Puts the near and far wheel into one model as separate parts. The order matters: addWheel
// creates the materials that addFarWheel looks up.
Model wheelModel(int design, int corner) {
    Model m;
    addWheel(m, "wheel", design, corner == 0 || corner == 3, {0, 0, 0});
    addFarWheel(m, "wheel_far", corner == 0 || corner == 3);
    return m;
}

Image shadowPicture() { return shadowTexture(128); }

// A flat blended quad facing up. Its texture name has to match the shadow.png that buildCars saves
// beside shadow.sig.
Model shadowModel() {
    Model m;
    Material mat;
    mat.name = "shadow";
    mat.texture = "shadow.png";
    mat.blend = true;
    const int id = m.material(mat);
    // Larger than the body, whose outline its dark core follows; the picture fades out round it.
    Pen(m.prim("shadow", id)).quad({-230, 0, -360}, {230, 0, -360}, {230, 0, 360}, {-230, 0, 360}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
                                     {0, 1, 0});
    return m;
}

// The design must be 0 to 2, as it indexes the colour tables. The room's pictures are appended to
// the list for the caller to save; their names carry the design number, so three rooms can share
// one folder.
Model showroomModel(int design, std::vector<std::pair<std::string, Image>>& pictures) {
    Model m;
    const float floorY = CAR_GROUND_Y;
    // Room colours differ by design so each wheel style has its own room.
    static const Rgb wall[3] = {{70, 80, 110}, {110, 70, 70}, {60, 100, 90}};
    static const Rgb panel[3] = {{120, 190, 255}, {255, 170, 90}, {120, 240, 180}};
    Material floorMat;
    floorMat.name = "floor";
    floorMat.texture = "floor" + std::to_string(design) + ".png";
    const int mf = m.material(floorMat);
    pictures.push_back({floorMat.texture, [&] {
                            Image img(128, 128);
                            for (int y = 0; y < 128; ++y)
                                for (int x = 0; x < 128; ++x) {
                                    // Squares of 64 pixels make a two by two check, which
                                    // continues unbroken when the picture is repeated.
                                    const bool dark = ((x / 64) + (y / 64)) % 2;
                                    const float n = tileFbm(float(x) / 16, float(y) / 16, 8, 3, uint32_t(design) + 40) * 20;
                                    setPixel(img, x, y, dark ? rgb(48 + n, 50 + n, 58 + n) : rgb(92 + n, 96 + n, 108 + n));
                                }
                            return img;
                        }()});
    Material wallMat;
    wallMat.name = "wall";
    wallMat.texture = "wall" + std::to_string(design) + ".png";
    const int mw = m.material(wallMat);
    pictures.push_back({wallMat.texture, facadeTexture(wall[design], rgb(panel[design].r * 0.5f, panel[design].g * 0.5f, panel[design].b * 0.5f),
                                                       false, uint32_t(design) + 7)});
    Material lampMat;
    // Picture colours run up to 255 and material colours up to 1, hence the division.
    lampMat.name = "lamp", lampMat.r = panel[design].r / 255, lampMat.g = panel[design].g / 255, lampMat.b = panel[design].b / 255;
    lampMat.emissive = 1;
    const int ml = m.material(lampMat);
    Material standMat;
    standMat.name = "turntable", standMat.r = standMat.g = 0.8f, standMat.b = 0.82f;
    const int mt = m.material(standMat);

    const float R = 2600, H = 2200;
    Pen f(m.prim("room", mf));
    // The picture repeats 8 times over 5200 units, so one repeat covers 650 and one check 325.
    f.quad({-R, floorY - 2, -R}, {R, floorY - 2, -R}, {R, floorY - 2, R}, {-R, floorY - 2, R}, {0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 1, 0});
    Pen w(m.prim("room", mw));
    const V3 c[4] = {{-R, 0, -R}, {R, 0, -R}, {R, 0, R}, {-R, 0, R}};
    for (int k = 0; k < 4; ++k) {
        const V3 a = c[k], b = c[(k + 1) % 4];
        // The normal points from the middle of the wall to the room's centre: for k = 0 the
        // corners average to (0, 0, -2600), giving (0, 0, 2600). The v coordinate is 4 at the
        // floor and 0 at the ceiling, so the picture stands upright.
        w.quad({a.x, floorY, a.z}, {b.x, floorY, b.z}, {b.x, floorY + H, b.z}, {a.x, floorY + H, a.z}, {0, 4}, {6, 4}, {6, 0}, {0, 0},
               V3{0, 0, 0} - (a + b) * 0.5f);
    }
    w.quad({-R, floorY + H, -R}, {R, floorY + H, -R}, {R, floorY + H, R}, {-R, floorY + H, R}, {0, -1, 0});
    // Light strips round the walls and over the car.
    Pen l(m.prim("room", ml));
    for (int k = 0; k < 4; ++k) {
        // Pulled in to 2548, 52 units clear of the walls, so the strips are not buried in them.
        const V3 a = c[k] * 0.98f, b = c[(k + 1) % 4] * 0.98f;
        l.quad({a.x, floorY + 1500, a.z}, {b.x, floorY + 1500, b.z}, {b.x, floorY + 1560, b.z}, {a.x, floorY + 1560, a.z},
               V3{0, 0, 0} - (a + b) * 0.5f);
    }
    for (float x : {-500.0f, 0.0f, 500.0f}) l.quad({x - 60, floorY + H - 4, -900}, {x + 60, floorY + H - 4, -900}, {x + 60, floorY + H - 4, 900},
                                                   {x - 60, floorY + H - 4, 900}, {0, -1, 0});
    // Turntable under the car.
    Pen tt(m.prim("room", mt));
    // Starts level with the floor, 2 below ground height, and is 4 thick, so its top stands 2
    // above ground height.
    tt.cylinder({0, floorY - 2, 0}, {0, 1, 0}, 520, 4, 32, false, true);
    // The four wheels where the car's wheels stand.
    const V3 pos[4] = {{-WHEEL_X, WHEEL_Y, WHEEL_FRONT_Z}, {WHEEL_X, WHEEL_Y, WHEEL_FRONT_Z}, {WHEEL_X, WHEEL_Y, WHEEL_REAR_Z},
                       {-WHEEL_X, WHEEL_Y, WHEEL_REAR_Z}};
    // The positions follow the order of CORNER_NAMES, so each wheel becomes a part named after the
    // corner it stands at.
    for (int k = 0; k < 4; ++k) addWheel(m, CORNER_NAMES[k], design, k == 0 || k == 3, pos[k]);
    return m;
}

// Runs in strict phases: make all bodies, stop on an error, then write. Since errors are checked
// before the first write, a failed body ends the program with none of this stage's files written.
void buildCars(BuildContext& ctx) {
    timespec t0{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    // Bodies are independent: make them on a few threads, write them in order.
    std::vector<BodyOutput> bodies(BODY_COUNT);
    // Encoded pictures of each body: base, colour, special. An empty third entry means the body
    // has no special picture and no file is written for it.
    std::vector<std::array<std::string, 3>> png(BODY_COUNT);
    {
        std::atomic<int> next{0};
        std::vector<std::thread> pool;
        // hardware_concurrency may return 0 when the count is unknown, so at least one thread is
        // forced; 16 cores still give only 6.
        const unsigned n = std::max(1u, std::min(6u, std::thread::hardware_concurrency()));
        for (unsigned t = 0; t < n; ++t)
            pool.emplace_back([&] {
                // The atomic counter hands each index to one thread. Threads write only to their
                // own index in vectors sized beforehand, so no lock is needed, but neither vector
                // may be resized while they run.
                for (int i = next++; i < BODY_COUNT; i = next++) {
                    BodyOutput& b = bodies[size_t(i)];
                    b = makeBody(i);
                    png[size_t(i)] = {encodePng(b.base), encodePng(b.colour), b.special.width > 0 ? encodePng(b.special) : std::string()};
                }
            });
        // All threads must finish before the results are read below, and before the counter they
        // share goes out of scope.
        for (std::thread& t : pool) t.join();
    }
    size_t triangles = 0;
    for (const BodyOutput& b : bodies)
        if (!b.error.empty()) {
            std::fprintf(stderr, "databuild: %s\n", b.error.c_str());
            std::exit(1);
        }
    for (int i = 0; i < BODY_COUNT; ++i) {
        const BodyOutput& b = bodies[size_t(i)];
        const std::string dir = "model/car/" + std::to_string(i) + "/";
        std::string glb = glbBytes(b.model, CAR_LOAD_SCALE);
        // Only bodies below FIRST_PLAIN_BODY are encoded. It happens in place, with the same
        // buffer as source and target, so the file keeps its length.
        if (i < FIRST_PLAIN_BODY)
            E3DEncodeBeta(reinterpret_cast<const unsigned char*>(glb.data()), int(glb.size()), modelDecodeKey,
                          reinterpret_cast<unsigned char*>(glb.data()));
        writeDataFile(ctx, dir + "car.sig", glb);
        writeDataFile(ctx, dir + "body" + std::to_string(i) + ".png", png[size_t(i)][0]);
        writeDataFile(ctx, dir + "bodycolor" + std::to_string(i) + ".png", png[size_t(i)][1]);
        if (!png[size_t(i)][2].empty()) writeDataFile(ctx, dir + "bodysp" + std::to_string(i) + ".png", png[size_t(i)][2]);
        triangles += b.model.triangleCount();
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d bodies, %zu triangles in all", BODY_COUNT, triangles);
    progress("cars", buf);
    for (int d = 0; d < 3; ++d)
        for (int k = 0; k < 4; ++k)
            writeDataFile(ctx, "model/tire/normal" + std::to_string(d + 1) + "/" + CORNER_NAMES[k] + std::to_string(d + 1) + ".sig",
                          glbBytes(wheelModel(d, k), CAR_LOAD_SCALE));
    writeDataFile(ctx, "model/other/shadow.sig", glbBytes(shadowModel(), CAR_LOAD_SCALE));
    writePng(ctx, "model/other/shadow.png", shadowPicture());
    // Designs 1 and 2 map to file numbers 3 and 2, but the textures keep the design number:
    // Showroom3.sig uses floor1.png and wall1.png.
    const char* rooms[3] = {"Showroom.sig", "Showroom3.sig", "Showroom2.sig"};  // wheel designs 0, 1, 2
    for (int d = 0; d < 3; ++d) {
        std::vector<std::pair<std::string, Image>> pics;
        const Model room = showroomModel(d, pics);
        writeDataFile(ctx, std::string("model/other/garage/") + rooms[d], glbBytes(room, CAR_LOAD_SCALE));
        for (auto& p : pics) writePng(ctx, "model/other/garage/" + p.first, p.second);
    }
    timespec t1{};
    clock_gettime(CLOCK_MONOTONIC, &t1);
    // The nanosecond difference may be negative and the sum still holds: from 10.9 s to 12.1 s is
    // 2 - 0.8 = 1.2 s. The time covers the whole stage, bodies included.
    std::snprintf(buf, sizeof buf, "wheels, shadow, showrooms; all cars in %.2f s",
                  double(t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9);
    progress("cars", buf);
}
