// The class grades, which open the next class, the Grand Prix and the later races of a list.
// Each class's rules run in order and a later rule that holds overrides an earlier one: a grade
// can rise on a later stage even while an earlier race is unplaced.
#include "data/game_state.h"
#include "race_org/race_org.h"

namespace {

// True when every place in [first, last] is at most the given place.
bool allAtMost(const int* places, int first, int last, int place) {
    for (int i = first; i <= last; ++i)
        if (places[i] > place) return false;
    return true;
}

}  // namespace

void computeClassGrades() {
    PlayerProgress& p = game.progress;

    const int* c = p.classCPlaces;
    int grade = 0;  // race 1 not in the top 3
    if (c[0] <= 3) grade = 1;
    if (allAtMost(c, 0, 3, 3)) grade = 2;
    if (allAtMost(c, 0, 3, 1)) grade = 3;
    p.classCGrade = grade;

    const int* b = p.classBPlaces;
    grade = 0;  // one of races 1 to 3 not in the top 3
    if (allAtMost(b, 0, 2, 3)) grade = 1;
    if (allAtMost(b, 3, 5, 3)) grade = 2;
    if (allAtMost(b, 0, 5, 1)) grade = 3;
    p.classBGrade = grade;

    const int* a = p.classAPlaces;
    grade = 0;
    if (allAtMost(a, 0, 2, 3)) grade = 1;
    if (allAtMost(a, 3, 5, 3)) grade = 2;
    if (a[6] <= 3) grade = 3;
    if (allAtMost(a, 0, 6, 1)) grade = 4;
    p.classAGrade = grade;
}
