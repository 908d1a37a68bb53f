#include "engine/core/box_text.h"

namespace e3d {

namespace {

// The bytes of the UTF-8 character that starts at s[i] (1 for a stray byte).
size_t charBytes(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + n > s.size()) n = 1;
    return n;
}

}  // namespace

std::string wrapBoxText(const std::string& utf8, int columns) {
    if (columns < 2) columns = 2;
    std::string out, line;
    int width = 0;
    size_t breakAt = std::string::npos;  // in line: where the next line may start
    int widthAtBreak = 0;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = charBytes(utf8, i);
        const std::string ch = utf8.substr(i, n);
        i += n;
        if (ch == "\n") {
            out += line + "\n";
            line.clear();
            width = 0;
            breakAt = std::string::npos;
            continue;
        }
        const int w = n >= 3 ? 2 : 1;
        if (ch == " " && width + w > columns) {
            // A space where the line is full is the break itself.
            out += line + "\n";
            line.clear();
            width = 0;
            breakAt = std::string::npos;
            continue;
        }
        while (width + w > columns && !line.empty()) {
            if (breakAt == std::string::npos || breakAt == 0) {
                breakAt = line.size();
                widthAtBreak = width;
            }
            std::string head = line.substr(0, breakAt), rest = line.substr(breakAt);
            if (!head.empty() && head.back() == ' ') head.pop_back();  // the space becomes the break
            out += head + "\n";
            line = rest;
            width -= widthAtBreak;
            breakAt = std::string::npos;
        }
        line += ch;
        width += w;
        if (ch == " " || ch == "/" || w == 2) {
            breakAt = line.size();
            widthAtBreak = width;
        }
    }
    return out + line;
}

}  // namespace e3d
