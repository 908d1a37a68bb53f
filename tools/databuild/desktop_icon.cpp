// The desktop icon installed with the game: the team's red badge with "ZK".
#include "databuild.h"
#include "raster.h"

void buildDesktopIcon(BuildContext& ctx) {
    const int n = 128;
    Image icon(n, n);
    fillRoundRect(icon, 4, 4, n - 4, n - 4, 26,
                  linear(0, 0, rgba(235, 60, 45), 0, float(n), rgba(150, 20, 30)));
    strokeRoundRect(icon, 4, 4, n - 4, n - 4, 26, 5, solid(rgba(255, 215, 0)));
    // A checkered band behind the letters.
    for (int i = 0; i < 8; ++i)
        for (int row = 0; row < 2; ++row)
            if ((i + row) % 2 == 0)
                fillRect(icon, 14.0f + i * 12.5f, 92.0f + row * 9, 26.5f + i * 12.5f, 101.0f + row * 9,
                         solid(rgba(255, 255, 255, 220)));
    Mask letters(n, n);
    const float size = 72;
    const float width = textWidth(u8"ZK", size, Face::Gothic);
    addText(letters, u8"ZK", (n - width) / 2, 80, size, Face::Gothic, 0.15f);
    shadow(icon, letters, 3, 3, 3, rgba(0, 0, 0, 140));
    paint(icon, letters, solid(rgba(255, 255, 255)));
    writePng(ctx, "icon/zk.png", icon);
    progress("icon", "icon/zk.png");
}
