// The folders stand in floors: each includes only from its own floor and the floors below it, so
// that no include runs upward (a scene folder from the widget floor, the race from the menus).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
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

}  // namespace

TEST(FolderFloors, NoIncludeRunsUpward) {
    const fs::path src = fs::path(ZK_SOURCE_DIR) / "src";
    const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/)re");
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
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string to = m[1];
            if (!folders.count(to)) continue;  // a system or library header
            EXPECT_TRUE(to == top || floor->mayInclude.count(to))
                << "src/" << rel.string() << ":" << n << " includes from " << to << "/, above its floor";
        }
    }
    EXPECT_GT(files, 0) << "no sources under " << src.string();
}
