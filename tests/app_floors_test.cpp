// The folders stand in floors: each includes only from its own floor and the floors below it, so
// that no include runs upward (a scene folder from the widget floor, the race from the menus).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Floor {
    const char* folder;
    std::set<std::string> mayInclude;  // besides itself
};

const Floor FLOORS[] = {
    {"engine", {}},
    {"data", {"engine"}},
    {"ui", {"engine", "data"}},
    {"race_org", {"engine", "data", "ui"}},
    {"race", {"engine", "data", "ui", "race_org"}},
    {"menus", {"engine", "data", "ui", "race_org"}},
    {"garage", {"engine", "data", "ui", "race_org"}},
    {"app", {"engine", "data", "ui", "race_org", "race", "menus", "garage"}},
};

// The folder a project include names ("race/race.h" -> "race"), or "" for any other line.
// Plain parsing, because std::regex trips a false uninitialised warning in sanitized builds.
std::string includedFolder(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') return "";
    const size_t start = i + 1;
    size_t end = start;
    while (end < line.size() && (std::islower(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
    if (end == start || end >= line.size() || line[end] != '/') return "";
    return line.substr(start, end - start);
}

}  // namespace

TEST(FolderFloors, IncludeLinesNameTheirFolder) {
    const struct {
        const char* line;
        const char* folder;
    } cases[] = {
        {"#include \"race/race.h\"", "race"},
        {"  #  include   \"race_org/gp.h\"", "race_org"},
        {"#include <SDL2/SDL.h>", ""},
        {"#include \"local.h\"", ""},
        {"// #include \"menus/x.h\"", ""},
        {"#includes \"ui/x.h\"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(includedFolder(c.line), c.folder) << c.line;
}

TEST(FolderFloors, NoIncludeRunsUpward) {
    const fs::path src = fs::path(ZK_SOURCE_DIR) / "src";
    std::set<std::string> folders;
    for (const Floor& f : FLOORS) folders.insert(f.folder);
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), src);
        const std::string top = rel.begin()->string();
        const Floor* floor = nullptr;
        for (const Floor& f : FLOORS)
            if (top == f.folder) floor = &f;
        ASSERT_NE(floor, nullptr) << "src/" << top << " stands on no floor: add it to the table";
        ++files;
        std::ifstream in(e.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::string to = includedFolder(line);
            if (!folders.count(to)) continue;  // a system or library header, or no include
            EXPECT_TRUE(to == top || floor->mayInclude.count(to))
                << "src/" << rel.string() << ":" << n << " includes from " << to << "/, above its floor";
        }
    }
    EXPECT_GT(files, 0) << "no sources under " << src.string();
}
