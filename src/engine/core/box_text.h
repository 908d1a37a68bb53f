// Message box texts broken into lines a small desktop has room for: a box is as wide as its
// longest line, and a long file path on one line makes it wider than the screen.
#pragma once

#include <string>

namespace e3d {

// The UTF-8 text with every line longer than columns broken: after the last space, '/' or wide
// (CJK) character that keeps the line within columns, else at columns. A wide character counts as
// two columns, any other as one; the line breaks already there stay.
std::string wrapBoxText(const std::string& utf8, int columns);

}  // namespace e3d
