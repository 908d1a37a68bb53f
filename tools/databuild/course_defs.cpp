// The fourteen courses as compact descriptions. Each is a turtle path from the start line
// (heading +z): straights and arcs turning right (positive) or left, exactly one full turn in
// all; two straights marked free take up the length that closes the loop.
#include "course.h"

namespace {

CourseDesc circuitShort() {
    CourseDesc d;
    d.number = 1;
    d.name = u8"セントラルサーキット ショート";
    d.english = u8"CENTRAL CIRCUIT SHORT";
    d.blurb = u8"はじめての一周に。ゆったりしたコーナーの短いサーキット";
    d.theme = Theme::Circuit;
    d.segs = {straight(12000), right(90, 9000), straight(9000), right(60, 12000), left(40, 10000), straight(6000, true),
              right(100, 7000), straight(12000, true), left(30, 14000), right(110, 9000), straight(14000), right(70, 11000),
              straight(18000)};
    d.heights = {{0.0f, 0}, {0.12f, 0}, {0.3f, 500}, {0.45f, 900}, {0.6f, 300}, {0.8f, 0}};
    d.laps = 2;
    d.light[0] = 255, d.light[1] = 250, d.light[2] = 240;
    d.fog[0] = 196, d.fog[1] = 214, d.fog[2] = 236;
    d.seed = 11;
    return d;
}

}  // namespace

const std::vector<CourseDesc>& courseDescs() {
    static const std::vector<CourseDesc> all = {circuitShort()};
    return all;
}
