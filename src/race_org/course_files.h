// The seven course data files of a course folder and the reader that fills courseData.
#pragma once

#include "data/race_state.h"

// Reads model/course/<course>/ under mediaDir in the order lset, sset, aiset, pit_aiset, rset,
// mset, pset. Returns 1 when all seven were read; -1 when one cannot be opened: its message box is
// shown and reading stops there (the files read before it have already replaced their tables).
int loadCourseData(int course);

// 1 when (x, z) lies inside a quadrilateral of four corners low-X/low-Z, high-X/low-Z,
// high-X/high-Z, low-X/high-Z. Corner 0's x is a strict bound, the others are inclusive.
int insideCourseArea(const CoursePoint* corners, float x, float z);
