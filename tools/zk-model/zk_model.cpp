// zk-model: looks at a modder's glTF model as the game reads it and turns it into game files.
//
//   zk-model info FILE                  one line per part and material; what the game would use
//                                       the file as, and what is missing for that
//   zk-model body FILE N [--paint DIR]  checks a car body and writes data/model/car/N/
//   zk-model course FILE N              checks a course and writes data/model/course/N/
//
// FILE is .gltf or .glb (units: metres, as Blender writes them) or one of the game's own .sig
// files (file units; encoded bodies are decoded). Bounds are printed in the game's axes: +X
// right, +Y up, +Z forward (glTF's and Blender's left side is the game's -X). Exit status 0 on
// success, 1 when the file is refused (the reasons on stderr), 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli_args.h"
#include "engine/e3d.h"
#include "engine/e3d_headless.h"
#include "model_tool.h"

namespace {

std::string boxText(const Box& b) {
    if (!b.faces) return "(no faces)";
    char buf[200];
    std::snprintf(buf, sizeof buf, "(%.3f %.3f %.3f)..(%.3f %.3f %.3f)", double(b.lo.x), double(b.lo.y), double(b.lo.z),
                  double(b.hi.x), double(b.hi.y), double(b.hi.z));
    return buf;
}

const char* alphaMode(const e3d::Material& m) { return m.blend ? "BLEND" : m.mask ? "MASK" : "OPAQUE"; }

void useLine(const char* what, const std::vector<std::string>& problems) {
    if (problems.empty()) {
        std::printf("use: %s: ready\n", what);
        return;
    }
    std::printf("use: %s: missing or wrong:\n", what);
    for (const std::string& p : problems) std::printf("  - %s\n", p.c_str());
}

int infoCommand(const std::string& file) {
    ModelFile f;
    std::string error;
    if (!readModelFile(file, f, error)) {
        std::fprintf(stderr, "zk-model: %s\n", error.c_str());
        return 1;
    }
    const e3d::Model& m = f.model;
    std::printf("%s: %zu parts, %zu materials, %zu triangles, units: %s\n", file.c_str(), m.parts.size(), m.materials.size(),
                m.tri.size() / 3, f.gameFile ? "the game's file units" : "metres");
    for (size_t i = 0; i < m.parts.size(); ++i) {
        const e3d::Part& p = m.parts[i];
        const Box b = partBox(m, int(i));
        std::printf("part \"%s\"%s%s: %u triangles of its own, %d with the parts below, %s\n", p.name.c_str(),
                    p.parent >= 0 ? " under " : "", p.parent >= 0 ? ("\"" + m.parts[size_t(p.parent)].name + "\"").c_str() : "",
                    p.triCount, b.faces, boxText(b).c_str());
    }
    for (size_t i = 0; i < m.materials.size(); ++i) {
        const e3d::Material& mat = m.materials[i];
        std::printf("material \"%s\": colour (%.3f %.3f %.3f %.3f) %s, picture %s, glow (%.3f %.3f %.3f), %d triangles\n",
                    mat.name.c_str(), double(mat.colour.r), double(mat.colour.g), double(mat.colour.b), double(mat.colour.a),
                    alphaMode(mat), mat.ownTexture ? "yes" : "none", double(mat.emissive.r), double(mat.emissive.g),
                    double(mat.emissive.b), materialBox(m, int(i)).faces);
    }
    if (!m.col.empty()) std::printf("vertex colours: yes\n");
    // What the game would take it for: a body when it names a body's parts, a course when it
    // has road surfaces; both verdicts when it is neither.
    const bool bodyLike = materialNamed(m, "body") >= 0 || partNamed(m, "blight") >= 0;
    bool courseLike = false;
    for (size_t i = 0; i < m.parts.size(); ++i) courseLike = courseLike || underNamed(m, int(i), "road");
    if (bodyLike || !courseLike) useLine("car body (zk-model body FILE N)", bodyProblems(f));
    if (courseLike || !bodyLike) useLine("course (zk-model course FILE N)", courseProblems(f));
    e3d::releaseModelTextures(f.model);
    return 0;
}

bool wholeNumber(const char* s, int lo, int hi, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (end == s || *end || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* paint = nullptr;
    const char* dataArg = nullptr;
    CliOption options[] = {
        {"--paint", "DIR", "body: the paint pictures body.png, bodycolor.png, bodysp.png (512 x 512)", nullptr, &paint},
        {"--data", "DIR", "body, course: the game's data folder (the one beside this program)", nullptr, &dataArg},
    };
    Cli cli{"zk-model",
            "Looks at a glTF model as the game reads it and turns it into game files:\n"
            "  info FILE            parts, materials, and what the game would use the file as\n"
            "  body FILE N          a car body: checks it, writes model/car/N/ (car.sig and paint pictures)\n"
            "  course FILE N        a course: checks it, writes model/course/N/ (models and course files)\n"
            "FILE: .gltf or .glb in metres (as Blender writes them), or a game .sig.",
            "COMMAND FILE [N]", options, int(sizeof options / sizeof options[0]), 2, 3};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    const std::string command = cli.operand[0], file = cli.operand[1];
    const std::string data = dataArg ? dataArg : dataBesideProgram();
    int n = -1;
    if (command == "info") {
        if (cli.operandCount != 2) return cliRefuse(cli, "info takes FILE alone");
    } else if (command == "body") {
        if (cli.operandCount != 3 || !wholeNumber(cli.operand[2], 0, 99, n)) return cliRefuse(cli, "body takes FILE and N, 0 to 99");
    } else if (command == "course") {
        if (cli.operandCount != 3 || !wholeNumber(cli.operand[2], 1, 14, n)) return cliRefuse(cli, "course takes FILE and N, 1 to 14");
    } else {
        return cliRefuse(cli, "the command is info, body or course");
    }
    if (paint && command != "body") return cliRefuse(cli, "--paint is for body");
    // The headless engine holds the model's pictures while the file is looked at.
    int swapChain = 0;
    E3DUseHeadless(1);
    if (E3DInit(nullptr, nullptr, 0, 32, 0, 1, 1, 1, 0, &swapChain) != 0) {
        std::fprintf(stderr, "zk-model: the engine does not start\n");
        return 1;
    }
    int rc = 1;
    if (command == "info") rc = infoCommand(file);
    else if (command == "body") rc = bodyCommand(file, n, paint, data);
    else rc = courseCommand(file, n, data);
    E3DBye();
    return rc;
}
