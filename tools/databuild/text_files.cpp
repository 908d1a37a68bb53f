// Text files the game reads: the default config.ini. (Counts and race definitions join here.)
#include "databuild.h"

void buildTextFiles(BuildContext& ctx) {
    // Nine positional lines: light drawing off, full volumes, the player's name, window mode 0,
    // draw-all-cars off. CRLF line ends, as a settings file edited on any system may have.
    writeProgramFile(ctx, "config.ini", "0\r\n700\r\n250\r\n250\r\n250\r\n250\r\nPLAYER\r\n0\r\n0\r\n");
    progress("text", "config.ini");
}
