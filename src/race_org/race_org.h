// Race organisation: course files, car assembly, computer entrants, race set-up and teardown,
// and the menus that choose a race.
#pragma once

#include "race_org/car_assembly.h"
#include "race_org/course_files.h"
#include "race_org/entrants.h"
#include "race_org/grand_prix.h"
#include "race_org/race_lists.h"
#include "race_org/race_menus.h"
#include "race_org/race_setup.h"

// Derives classCGrade, classBGrade and classAGrade from the best places of the class races
// (1-based, 1000 for no result). The rules of each class run in order, a later rule overriding an
// earlier one, so a later race placed can lift a grade that an unfinished early race held at 0.
void computeClassGrades();
