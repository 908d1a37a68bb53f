// The class grades from the best places, rule by rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/game_state.h"
#include "race_org/race_org.h"

namespace {

// Grades rows of finishing places through the shared game state: a case zeroes game, writes one
// class's places, runs computeClassGrades and compares that class's grade. The zeroing keeps a
// case independent of the one before, and it leaves the other classes' places at 0 rather than N,
// so their grades are not checked.
constexpr int N = EMPTY_PLACE;

// K comes from the array itself, so a row of the wrong length fails here before anything is
// copied.
template <size_t K>
void setPlaces(int (&dst)[K], const std::vector<int>& src) {
    ASSERT_EQ(src.size(), K);
    std::copy(src.begin(), src.end(), dst);
}

TEST(ClassGrades, ClassC) {
    struct Case {
        std::vector<int> places;
        int grade;
    };
    // One 4 drops three wins to grade 0, while a single 3 with the rest empty already gives 1.
    const Case cases[] = {
        {{N, N, N, N}, 0}, {{4, 1, 1, 1}, 0}, {{3, N, N, N}, 1}, {{1, 3, 3, N}, 1},
        {{3, 3, 3, 3}, 2}, {{1, 1, 1, 2}, 2}, {{1, 1, 1, 1}, 3},
    };
    for (const Case& c : cases) {
        std::memset(&game, 0, sizeof game);
        setPlaces(game.progress.classCPlaces, c.places);
        computeClassGrades();
        EXPECT_EQ(game.progress.classCGrade, c.grade) << ::testing::PrintToString(c.places);
    }
}

TEST(ClassGrades, ClassB) {
    struct Case {
        std::vector<int> places;
        int grade;
    };
    const Case cases[] = {
        {{N, N, N, N, N, N}, 0}, {{1, 1, 4, N, N, N}, 0}, {{3, 2, 1, N, N, N}, 1}, {{3, 3, 3, 3, 3, 4}, 1},
        {{N, N, N, 2, 2, 2}, 2},  // a later rule overrides the earlier 0
        {{1, 1, 1, 1, 1, 2}, 2},  {{1, 1, 1, 1, 1, 1}, 3},
    };
    for (const Case& c : cases) {
        std::memset(&game, 0, sizeof game);
        setPlaces(game.progress.classBPlaces, c.places);
        computeClassGrades();
        EXPECT_EQ(game.progress.classBGrade, c.grade) << ::testing::PrintToString(c.places);
    }
}

TEST(ClassGrades, ClassA) {
    struct Case {
        std::vector<int> places;
        int grade;
    };
    // The last row earns 2 with its first three races empty, so grade 2 does not build on grade 1.
    const Case cases[] = {
        {{N, N, N, N, N, N, N}, 0}, {{1, 2, 3, N, N, N, N}, 1}, {{1, 2, 3, 3, 3, 3, N}, 2},
        {{N, N, N, N, N, N, 3}, 3},  // the seventh race alone in the top 3 gives grade 3
        {{1, 1, 1, 1, 1, 1, 2}, 3},  {{1, 1, 1, 1, 1, 1, 1}, 4},
        {{N, N, N, 1, 1, 1, 4}, 2},
    };
    for (const Case& c : cases) {
        std::memset(&game, 0, sizeof game);
        setPlaces(game.progress.classAPlaces, c.places);
        computeClassGrades();
        EXPECT_EQ(game.progress.classAGrade, c.grade) << ::testing::PrintToString(c.places);
    }
}

}  // namespace
