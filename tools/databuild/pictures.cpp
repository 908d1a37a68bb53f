// The pictures stage: every menu and race picture, drawn and encoded on several threads, then
// written in a fixed order.
#include "pictures.h"

#include <cstdio>
#include <cstdlib>

#include <stb_image_write.h>

#include "jobs.h"

void buildPictures(BuildContext& ctx) {
    std::vector<PictureJob> jobs;
    menuPictureJobs(jobs);
    racePictureJobs(jobs);
    // A lighter deflate setting: files a few percent larger, encoded about twice as fast.
    stbi_write_png_compression_level = 5;
    std::vector<std::string> encoded(jobs.size());
    runParallel(int(jobs.size()), [&](int i) { encoded[size_t(i)] = encodePng(jobs[size_t(i)].make(jobs[size_t(i)].variant)); });
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (encoded[i].empty()) {
            std::fprintf(stderr, "databuild: cannot encode %s\n", jobs[i].path.c_str());
            std::exit(1);
        }
        writeDataFile(ctx, jobs[i].path, encoded[i]);
    }
    progress("pictures", std::to_string(jobs.size()) + " pictures");
}
