// zk-model's commands.
#pragma once

#include <string>
#include <vector>

#include "model_files.h"

// What keeps the file from being a car body; empty when it is one.
std::vector<std::string> bodyProblems(const ModelFile& f);
// Writes data/model/car/N/ from the file; 0 on success, 1 with messages on stderr.
int bodyCommand(const std::string& file, int n, const char* paintDir, const std::string& data);

// What keeps the file from being a course; empty when it is one.
std::vector<std::string> courseProblems(const ModelFile& f);
// Writes data/model/course/N/'s models and course files from the file.
int courseCommand(const std::string& file, int n, const std::string& data);
