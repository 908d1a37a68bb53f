// The menu and race pictures: one generator per file, run by the pictures stage.
#pragma once

#include <string>
#include <vector>

#include "raster.h"

struct PictureJob {
    std::string path;      // relative to the data folder
    Image (*make)(int);    // generator
    int variant;           // passed to the generator (item number, digit, ...)
};

// Appends the jobs of each group.
void menuPictureJobs(std::vector<PictureJob>& jobs);
void racePictureJobs(std::vector<PictureJob>& jobs);
