// zk-model body: a car body from a modder's file, checked and written where the game reads it.
#include <stb_image.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model_files.h"
#include "model_tool.h"
#include "race_org/car_assembly.h"

namespace {

// Both the size check on a supplied picture and the writePng call use this, so a buffer that
// paintPicture accepts holds 512 x 512 x 4 = 1048576 bytes.
constexpr int PAINT_SIZE = 512;  // the paint pictures fill the body's 512 x 512 paint target

// The body's paint pictures: DIR/body.png, DIR/bodycolor.png and DIR/bodysp.png when given, else
// plain ones (a grey base, a colour layer that takes the paint everywhere, a striped special).
bool paintPicture(const char* dir, const char* name, int kind, std::vector<unsigned char>& rgba, std::string& error) {
    // A picture that cannot be opened falls through to the plain one without a message; one that
    // opens but cannot be decoded, or has the wrong size, is an error.
    if (dir) {
        const std::string path = std::string(dir) + "/" + name;
        std::ifstream probe(path);
        if (probe) {
            int w = 0, h = 0, ch = 0;
            // The final 4 makes stb return RGBA whatever channels the file has, which the w * h *
            // 4 copy below depends on.
            unsigned char* px = stbi_load(path.c_str(), &w, &h, &ch, 4);
            if (!px) {
                error = path + ": not a picture stb can read";
                return false;
            }
            // The pixels are copied before the size check so that stb's buffer is freed on both
            // outcomes. After a size error rgba still holds the wrong-sized picture, so callers
            // must go by the return value.
            rgba.assign(px, px + size_t(w) * size_t(h) * 4);
            stbi_image_free(px);
            if (w != PAINT_SIZE || h != PAINT_SIZE) {
                error = path + ": " + std::to_string(w) + " x " + std::to_string(h) + " pixels, the paint pictures are 512 x 512";
                return false;
            }
            return true;
        }
    }
    // Starts as opaque white. Kind 1 stays that way; kinds 0 and 2 overwrite only the colour
    // bytes, so alpha remains 255.
    rgba.assign(size_t(PAINT_SIZE) * PAINT_SIZE * 4, 255);
    for (int y = 0; y < PAINT_SIZE; ++y)
        for (int x = 0; x < PAINT_SIZE; ++x) {
            unsigned char* p = &rgba[(size_t(y) * PAINT_SIZE + size_t(x)) * 4];
            if (kind == 0) p[0] = p[1] = p[2] = 150;
            if (kind == 2) {
                static const unsigned char stripes[4][3] = {{230, 40, 40}, {250, 250, 250}, {30, 60, 200}, {250, 200, 30}};
                // Bands are 32 rows high and repeat every 128 rows: y = 100 gives 100 / 32 = 3,
                // the fourth colour, and y = 128 is back at the first.
                const unsigned char* c = stripes[(y / 32) % 4];
                p[0] = c[0], p[1] = c[1], p[2] = c[2];
            }
        }
    return true;
}

// A missing file and one that doesn't start with a number both give -1. Zero or a negative number
// is returned as read, and bodyCommand refuses anything below 1.
int readBodyCount(const std::string& data) {
    std::ifstream in(data + "/model/car/carnum.ini");
    int n = -1;
    if (!(in >> n)) return -1;
    return n;
}

}  // namespace

// Gathers the problems instead of stopping at the first, so one run tells the modder as much as
// possible. bodyCommand writes only when the list is empty, and relies on that for the "body"
// material being present.
std::vector<std::string> bodyProblems(const ModelFile& f) {
    std::vector<std::string> out;
    const e3d::Model& m = f.model;
    // The limits below are in world units, 100 to the metre, so the model's own units are
    // converted first by the factor for its kind of file.
    const float toWorld = f.gameFile ? BODY_LOAD_SCALE : WORLD_PER_METRE;
    const int body = materialNamed(m, "body"), lampMat = materialNamed(m, "mat_bl"), lamp = partNamed(m, "blight");
    if (body < 0) out.push_back("no material \"body\" (the paint goes on it)");
    if (lampMat < 0) out.push_back("no material \"mat_bl\" (the brake lamp's glow)");
    if (lamp < 0) out.push_back("no part \"blight\" (the brake lamp, shown while braking)");
    const Box all = modelBox(m);
    // Without faces there is no extent to measure, so the size, lamp and UV checks are skipped.
    if (!all.faces) {
        out.push_back("no faces");
        return out;
    }
    const glm::vec3 lo = all.lo * toWorld, hi = all.hi * toWorld, size = hi - lo;
    char buf[200];
    if (size.x < 250 || size.x > 350) {
        std::snprintf(buf, sizeof buf, "%.2f m wide; a body is 2.5 to 3.5 m wide (left to right along X)", double(size.x / 100));
        out.push_back(buf);
    }
    if (size.z < 450 || size.z > 550) {
        std::snprintf(buf, sizeof buf, "%.2f m long; a body is 4.5 to 5.5 m long (front to back along Z)", double(size.z / 100));
        out.push_back(buf);
    }
    if (lo.y < -98.0f || hi.y > 280.0f) {
        std::snprintf(buf, sizeof buf, "from %.2f to %.2f m high; a body lies between -0.98 m (the road under its origin) and 2.8 m",
                      double(lo.y / 100), double(hi.y / 100));
        out.push_back(buf);
    }
    // A missing lamp is already reported above. Only the sign of the box's middle Z matters, so it
    // needs no scaling: a lamp from -2.4 to -2.2 has its middle at -2.3 and passes.
    if (lamp >= 0) {
        const Box b = partBox(m, lamp);
        if (!b.faces) out.push_back("part \"blight\" has no faces");
        else if ((b.lo.z + b.hi.z) / 2 > 0)
            out.push_back("the brake lamp is at the front: the body faces backwards (its front goes to -Y in Blender)");
    }
    if (body >= 0) {
        int outside = 0;
        // Each triangle has one material entry and three consecutive indices, so triangle 2 uses
        // indices 6 to 8. Corners are counted, not vertices: a vertex shared by two body triangles
        // counts twice.
        for (size_t t = 0; t < m.triMaterial.size(); ++t) {
            if (m.triMaterial[t] != body) continue;
            for (int k = 0; k < 3; ++k) {
                const glm::vec2 uv = m.uv[m.tri[t * 3 + size_t(k)]];
                // The 0.001 margin lets UVs lying on the picture's edge pass despite rounding.
                if (uv.x < -1e-3f || uv.x > 1.001f || uv.y < -1e-3f || uv.y > 1.001f) ++outside;
            }
        }
        if (outside) {
            std::snprintf(buf, sizeof buf, "%d corners of material \"body\" have UVs outside 0..1 (the paint picture)", outside);
            out.push_back(buf);
        }
        if (!materialBox(m, body).faces) out.push_back("material \"body\" has no faces");
    }
    return out;
}

// Checks the model and the body number before touching the data folder, then writes the model, the
// paint pictures and, last, the count. Returns 0 on success and 1 on failure.
int bodyCommand(const std::string& file, int n, const char* paintDir, const std::string& data) {
    ModelFile f;
    std::string error;
    if (!readModelFile(file, f, error)) {
        std::fprintf(stderr, "zk-model: %s\n", error.c_str());
        return 1;
    }
    const std::vector<std::string> problems = bodyProblems(f);
    for (const std::string& p : problems) std::fprintf(stderr, "zk-model: %s: %s\n", file.c_str(), p.c_str());
    if (!problems.empty()) return 1;
    const int count = readBodyCount(data);
    if (count < 1) {
        std::fprintf(stderr, "zk-model: %s/model/car/carnum.ini: no body count (build the data first, or give --data)\n", data.c_str());
        return 1;
    }
    // A number equal to the count adds a body and a lower one replaces a body. With 5 bodies, 0 to
    // 4, number 5 is accepted and 6 is refused.
    if (n > count) {
        std::fprintf(stderr, "zk-model: the game has bodies 0 to %d: body %d would leave a gap (give %d at most)\n", count - 1, n, count);
        return 1;
    }
    const std::string folder = data + "/model/car/" + std::to_string(n);
    if (!makeFolders(folder)) {
        std::fprintf(stderr, "zk-model: %s: cannot make the folder\n", folder.c_str());
        return 1;
    }
    // One entry per material, in the same order. Only the "body" entry gets a picture name, which
    // must match the name the paint loop below writes.
    std::vector<std::string> uri(f.model.materials.size());
    const int body = materialNamed(f.model, "body");
    uri[size_t(body)] = "body" + std::to_string(n) + ".png";
    // This is only a warning; the model is still written.
    for (size_t i = 0; i < f.model.materials.size(); ++i)
        if (int(i) != body && f.model.materials[i].ownTexture)
            std::fprintf(stderr, "zk-model: %s: the picture of material \"%s\" is not carried over; it shows its colour\n",
                         file.c_str(), f.model.materials[i].name.c_str());
    // Chosen so that file units * scale * BODY_LOAD_SCALE come out as world units. For a game file
    // the two factors cancel and the scale is 1.
    const float scale = (f.gameFile ? BODY_LOAD_SCALE : WORLD_PER_METRE) / BODY_LOAD_SCALE;
    const std::string sig = folder + "/car.sig";
    // Bodies numbered below FIRST_PLAIN_BODY are written with the key, the others with none. The
    // closing message repeats this test for "(encoded)", so change both together.
    if (!writeModelSig(sig, f.model, scale, uri, n < FIRST_PLAIN_BODY ? modelDecodeKey : nullptr, error)) {
        std::fprintf(stderr, "zk-model: %s: %s\n", sig.c_str(), error.c_str());
        return 1;
    }
    // The order matters, since the index is also the kind that picks paintPicture's plain picture:
    // grey, white, stripes. Source names carry no number but written ones do: for body 7, body.png
    // becomes body7.png.
    const char* names[3] = {"body", "bodycolor", "bodysp"};
    for (int k = 0; k < 3; ++k) {
        std::vector<unsigned char> rgba;
        if (!paintPicture(paintDir, (std::string(names[k]) + ".png").c_str(), k, rgba, error)) {
            std::fprintf(stderr, "zk-model: %s\n", error.c_str());
            return 1;
        }
        const std::string path = folder + "/" + names[k] + std::to_string(n) + ".png";
        if (!writePng(path, PAINT_SIZE, PAINT_SIZE, rgba)) {
            std::fprintf(stderr, "zk-model: %s: cannot be written\n", path.c_str());
            return 1;
        }
    }
    // The count grows only for an added body, and only after its model and pictures are written,
    // so an earlier failure leaves the old count standing. Replacing a body leaves the file alone.
    if (n == count) {
        std::ofstream out(data + "/model/car/carnum.ini");
        out << count + 1 << "\n";
        if (!out) {
            std::fprintf(stderr, "zk-model: %s/model/car/carnum.ini: cannot be written\n", data.c_str());
            return 1;
        }
    }
    // The model is measured in its own units, so this takes the full factor to world units, not
    // the scale given to writeModelSig; dividing by 100 then gives metres.
    const glm::vec3 size = modelBox(f.model).size() * (f.gameFile ? BODY_LOAD_SCALE : WORLD_PER_METRE);
    std::printf("body %d: %s%s, paint pictures body%d.png bodycolor%d.png bodysp%d.png; %.2f x %.2f x %.2f m, %zu triangles\n", n,
                sig.c_str(), n < FIRST_PLAIN_BODY ? " (encoded)" : "", n, n, n, double(size.x / 100), double(size.y / 100),
                double(size.z / 100), f.model.tri.size() / 3);
    e3d::releaseModelTextures(f.model);
    return 0;
}
